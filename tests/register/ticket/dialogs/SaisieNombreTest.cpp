// The register's number keypad: what typing gives in each mode, the keys
// it disables, the keyboard, and the placement kept per title.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "register/ticket/dialogs/CSaisieNbFO.h"
#include "register/ticket/dialogs/CSaisieNombre.h"
#include "tests/register/ticket/dialogs/Toucher.h"
#include "tests/register/touch/TouchFixture.h"

namespace saisie_nombre_test {

namespace {

// Types `touches` ("0"-"9", "," or "E" for the clear key) and gives the
// display after each key.
std::vector<std::string> Taper(CSaisieNombre& saisie, const std::string& touches) {
  std::vector<std::string> affichages;
  for (char c : touches) {
    if (c == ',') saisie.Virgule();
    else if (c == 'E') saisie.Effacer();
    else saisie.Chiffre(c - '0');
    affichages.push_back(saisie.GetAffichage().GetString());
  }
  return affichages;
}

std::string Actifs(const CSaisieNombre& saisie) {
  std::string actifs;
  for (int d = 0; d < 10; ++d)
    if (saisie.IsChiffreActif(d)) actifs += static_cast<char>('0' + d);
  return actifs;
}

}  // namespace

TEST(SaisieNombre, WhatEachModeMakesOfTheKeys) {
  const struct {
    double initial;
    bool decimal;
    std::string touches;
    std::vector<std::string> affichages;
    double valeur;
    std::string actifs;
  } cas[] = {
      {0, true, "12,5", {"1", "12", "12.0", "12.5"}, 12.5, "0123456789"},
      {0, true, "1,05", {"1", "1.0", "1.0", "1.05"}, 1.05, "0123456789"},
      // A second separator is ignored.
      {0, true, "1,0,5", {"1", "1.0", "1.0", "1.0", "1.05"}, 1.05, "0123456789"},
      // The separator first keeps the initial value; the next digit still
      // replaces the entry.
      {0, true, ",5", {"0.0", "5"}, 5, "0123456789"},
      // The first digit replaces the initial value.
      {3, false, "7", {"7"}, 7, "0123456789"},
      {0, false, "25", {"2", "25"}, 25, "012345"},
      {0, false, "26", {"2", "26"}, 26, ""},
      {0, false, "255", {"2", "25", "255"}, 255, ""},
      // A separator in whole-number mode shows one decimal only.
      {0, false, "4,2", {"4", "4.0", "42"}, 42, ""},
      // The clear key empties the whole entry and enables every digit.
      {0, false, "26E", {"2", "26", "0"}, 0, "0123456789"},
      {0, true, "1,5E3", {"1", "1.0", "1.5", "0", "3"}, 3, "0123456789"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.touches);
    CSaisieNombre saisie(c.initial, c.decimal);
    EXPECT_EQ(Taper(saisie, c.touches), c.affichages);
    EXPECT_DOUBLE_EQ(saisie.GetValeur(), c.valeur);
    EXPECT_EQ(Actifs(saisie), c.actifs);
  }
  // A disabled digit is not taken: the value never wraps past 255.
  CSaisieNombre saisie(0, false);
  Taper(saisie, "26");
  EXPECT_FALSE(saisie.Chiffre(1));
  EXPECT_DOUBLE_EQ(saisie.GetValeur(), 26);
  // Nothing typed: the initial value.
  EXPECT_DOUBLE_EQ(CSaisieNombre(3, false).GetValeur(), 3);
  EXPECT_EQ(CSaisieNombre(3, false).GetAffichage(), Chaine("3"));
}

class Clavier : public TouchFixture {};

TEST_F(Clavier, KeysAndKeyboardReachTheEntry) {
  {
    CSaisiePxUnitaireDlg dialogue(nullptr);
    dialogue.show();
    ASSERT_TRUE(dialogue.GetVirgule()->isVisible());
    // The clear key leaves the separator its place, right edge kept.
    EXPECT_EQ(dialogue.GetEffacer()->width(), dialogue.GetVirgule()->width());
    EXPECT_FALSE(dialogue.GetEffacer()->geometry().intersects(dialogue.GetVirgule()->geometry()));
    Toucher(dialogue.GetTouche(1));
    Toucher(dialogue.GetVirgule());
    QTest::keyClick(&dialogue, Qt::Key_0);
    QTest::keyClick(dialogue.GetTouche(3), Qt::Key_5);  // wherever the focus is
    EXPECT_DOUBLE_EQ(dialogue.GetValeur(), 1.05);
    QTest::keyClick(&dialogue, Qt::Key_Comma);
    EXPECT_DOUBLE_EQ(dialogue.GetValeur(), 1.05);
    EXPECT_EQ(dialogue.GetSaisie().GetAffichage(), Chaine("1.05"));
    QTest::keyClick(&dialogue, Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(dialogue.GetValeur(), 0);
    EXPECT_EQ(dialogue.GetSaisie().GetAffichage(), Chaine("0"));
    // Space is no click of the focused key.
    dialogue.GetTouche(7)->setFocus();
    QTest::keyClick(dialogue.GetTouche(7), Qt::Key_Space);
    EXPECT_DOUBLE_EQ(dialogue.GetValeur(), 0);
  }
  CNbPartageProduitDlg partage(4, "Pizza", nullptr);
  partage.show();
  EXPECT_EQ(partage.windowTitle(), QStringLiteral("Partage : Pizza"));
  EXPECT_FALSE(partage.GetVirgule()->isVisible());
  QTest::keyClick(&partage, Qt::Key_2);
  Toucher(partage.GetTouche(6));
  for (int d = 0; d < 10; ++d) EXPECT_FALSE(partage.GetTouche(d)->isEnabled()) << d;
  QTest::keyClick(&partage, Qt::Key_1);
  EXPECT_DOUBLE_EQ(partage.GetValeur(), 26);
  QTest::keyClick(&partage, Qt::Key_Backspace);
  for (int d = 0; d < 10; ++d) EXPECT_TRUE(partage.GetTouche(d)->isEnabled()) << d;
  EXPECT_DOUBLE_EQ(partage.GetValeur(), 0);
}

TEST_F(Clavier, ValidatingAtOnceGivesTheInitialValue) {
  CSaisiePxUnitaireDlg prix(nullptr);
  QTimer::singleShot(0, &prix, [&] { QTest::mouseClick(prix.GetOkButton(), Qt::LeftButton); });
  EXPECT_EQ(prix.exec(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(prix.GetValeur(), 0);
  CNbPartageProduitDlg partage(3, "Pizza", nullptr);
  QTimer::singleShot(0, &partage, [&] { QTest::mouseClick(partage.GetOkButton(), Qt::LeftButton); });
  EXPECT_EQ(partage.exec(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(partage.GetValeur(), 3);
}

TEST_F(Clavier, EachTitleKeepsItsOwnPlacement) {
  const auto ouvrir = [](const char* titre, QPoint ou) {
    CSaisieAcompteDlg dialogue(titre, nullptr);
    QTimer::singleShot(0, &dialogue, [&] {
      if (!ou.isNull()) dialogue.move(ou);
      dialogue.reject();
    });
    dialogue.exec();
    return dialogue.pos();
  };
  ouvrir("Acompte : Vélo", QPoint(40, 30));
  ouvrir("Acompte : Casque", QPoint(300, 200));
  EXPECT_EQ(ouvrir("Acompte : Vélo", QPoint()), QPoint(40, 30));
  EXPECT_EQ(ouvrir("Acompte : Casque", QPoint()), QPoint(300, 200));
  // The placement goes under the title's own layout key.
  EXPECT_EQ(CSaisieAcompteDlg("Acompte : Vélo", nullptr).GetCleLayout(), Chaine("Acompte : Vélo"));
  EXPECT_EQ(CSaisiePxUnitaireDlg(nullptr).GetCleLayout(), Chaine(CSaisieNbFO::kCleDefaut));
}

}  // namespace saisie_nombre_test
