// "Régler" and the surplus question, offscreen over a dossier: the cash
// mode a refund starts with, OK refused and the dialog kept, OK written.
#include "register/payment/CReglerTicket.h"
#include "register/payment/CReglerTicketAvance.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "tests/register/payment/settlement/SettlementDossier.h"
#include "ui/grid/CGridCtrl.h"

namespace ReglerTicketDlgTest {

using D = SettlementDossier;

class ReglerTicketDlgTest : public ::testing::Test {
 protected:
  static QPushButton* Ok(QDialog& d) { return d.findChild<QPushButton*>(QStringLiteral("ctl1")); }
  D dossier;
};

TEST_F(ReglerTicketDlgTest, ARefundStartsInCashAndAnotherKindKeepsTheDialogOpen) {
  const long retour = D::Ouvert(1, -20);
  CSaisieReglementsModele vue(Chaine("C1"));
  vue.Actualiser();
  vue.SelectionnerTickets({0});
  CReglerTicket dialogue(vue);
  dialogue.show();
  QApplication::processEvents();
  EXPECT_EQ(dialogue.GetMode()->currentData().toString(), ToQString(CSaisieReglementsModele::ModeEspeces()));
  EXPECT_EQ(dialogue.GetTotal()->text(), QStringLiteral("-20.00"));
  dialogue.GetMode()->setCurrentIndex(dialogue.GetMode()->findData(QStringLiteral("CHQ")));
  QTest::mouseClick(Ok(dialogue), Qt::LeftButton);
  EXPECT_TRUE(dialogue.isVisible());
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_TRUE(D::Paiements().empty());
  dialogue.GetMode()->setCurrentIndex(0);  // no mode: nothing happens
  QTest::mouseClick(Ok(dialogue), Qt::LeftButton);
  EXPECT_TRUE(dialogue.isVisible());
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
  dialogue.GetMode()->setCurrentIndex(dialogue.GetMode()->findData(QStringLiteral("ESP")));
  QTest::mouseClick(Ok(dialogue), Qt::LeftButton);
  EXPECT_FALSE(dialogue.isVisible());
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(D::Reste(retour), 0);
}

TEST_F(ReglerTicketDlgTest, TheSurplusIsKeptUnlessTheCreditNoteIsChosen) {
  CReglerTicketExcedent dialogue;
  dialogue.show();
  EXPECT_FALSE(dialogue.IsAvoir());
  QApplication::processEvents();
  QTest::mouseClick(dialogue.GetAvoir(), Qt::LeftButton, {}, QPoint(6, dialogue.GetAvoir()->height() / 2));
  EXPECT_TRUE(dialogue.IsAvoir());
  EXPECT_FALSE(dialogue.GetConserver()->isChecked());
}

}  // namespace ReglerTicketDlgTest

namespace ReglerTicketDlgTest {

// "Règlements multiples" driven by keys and clicks: the amount typed,
// a mode button, the surplus question, "Valider".
TEST_F(ReglerTicketDlgTest, TheAdvancedDialogTakesKeyedPaymentsAndAsksAboutTheSurplus) {
  const long t1 = D::Ouvert(1, 30), t2 = D::Ouvert(2, 20);
  CSaisieReglementsModele vue(Chaine("C1"));
  vue.Actualiser();
  vue.SelectionnerTickets({0, 1});
  CReglerTicketAvance dialogue(vue);
  int questions = 0;
  dialogue.SetExcedent([&](QWidget*, CReglerTicketAvanceModele::Excedent& choix) {
    choix = CReglerTicketAvanceModele::Excedent::avoir;
    return ++questions > 1;  // Annuler first: back to the entry
  });
  dialogue.show();
  QApplication::processEvents();
  EXPECT_EQ(dialogue.GetReste()->text(), QStringLiteral("50.00"));
  QTest::keyClicks(&dialogue, QStringLiteral("40"));
  EXPECT_EQ(dialogue.GetSaisie()->text(), QStringLiteral("40"));
  QPushButton* especes = nullptr;
  for (int id = CReglerTicketAvance::IDC_MODE1; id < CReglerTicketAvance::IDC_MODE1 + 4; ++id)
    if (dialogue.Bouton(id)->text() == QStringLiteral("Carte bancaire")) especes = dialogue.Bouton(id);
  ASSERT_TRUE(especes) << "the first page shows the card mode";
  QTest::mouseClick(especes, Qt::LeftButton);
  EXPECT_EQ(dialogue.GetListe()->topLevelItemCount(), 1);
  EXPECT_EQ(dialogue.GetReste()->text(), QStringLiteral("10.00"));
  QTest::keyClicks(&dialogue, QStringLiteral("15"));
  QTest::mouseClick(especes, Qt::LeftButton);  // 5 above what remains: the company does not allow it
  EXPECT_EQ(dialogue.GetListe()->topLevelItemCount(), 1);
  QTest::keyClick(&dialogue, Qt::Key_Backspace);
  EXPECT_EQ(dialogue.GetSaisie()->text(), QStringLiteral("0"));
  CModeRegl modes;
  ASSERT_GE(modes.GetEqual(0, "ESP", 4), 0);
  QPushButton* liquide = nullptr;
  for (int page = 0; page < 5 && !liquide; ++page) {
    for (int id = CReglerTicketAvance::IDC_MODE1; id < CReglerTicketAvance::IDC_MODE1 + 4; ++id)
      if (dialogue.Bouton(id)->isVisible() && dialogue.Bouton(id)->text() == QStringLiteral("Esp\u00E8ces"))
        liquide = dialogue.Bouton(id);
    if (!liquide) QTest::mouseClick(dialogue.Bouton(CReglerTicketAvance::IDC_MODES_SUIVANTS), Qt::LeftButton);
  }
  ASSERT_TRUE(liquide);
  QTest::keyClicks(&dialogue, QStringLiteral("15"));
  QTest::mouseClick(liquide, Qt::LeftButton);
  EXPECT_EQ(dialogue.GetListe()->topLevelItemCount(), 2);
  QTest::mouseClick(dialogue.Bouton(1), Qt::LeftButton);
  EXPECT_TRUE(dialogue.isVisible());
  QTest::mouseClick(dialogue.Bouton(1), Qt::LeftButton);
  EXPECT_FALSE(dialogue.isVisible());
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(D::Reste(t1), 0);
  EXPECT_DOUBLE_EQ(D::Reste(t2), 0);
  const auto paiements = D::Paiements();
  ASSERT_EQ(paiements.size(), 2u);
  EXPECT_DOUBLE_EQ(paiements[0].montant + paiements[1].montant, 50);
}

// Several credit notes chosen at once in the chooser: one line each, in
// the order they were selected.
TEST_F(ReglerTicketDlgTest, EveryCreditNoteChosenTogetherBecomesALine) {
  D::Ouvert(1, 30);
  std::vector<uint32_t> numeros;
  for (double montant : {4.0, 6.0}) numeros.push_back(D::Avoir(montant));
  CSaisieReglementsModele vue(Chaine("C1"));
  vue.Actualiser();
  vue.SelectionnerTickets({0});
  CReglerTicketAvance dialogue(vue);
  dialogue.show();
  QApplication::processEvents();
  int lignes = -1;
  QTimer::singleShot(0, [&lignes] {
    auto* liste = dynamic_cast<CBrowseDlgCaisse*>(QApplication::activeModalWidget());
    ASSERT_TRUE(liste && liste->GetGrid());
    CGridCtrl* grille = liste->GetGrid();
    lignes = grille->model()->rowCount();
    for (int l : {1, 0})
      grille->selectionModel()->select(grille->model()->index(l, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    liste->accept();
  });
  QTest::mouseClick(dialogue.Bouton(CReglerTicketAvance::IDC_AVOIRS), Qt::LeftButton);
  ASSERT_EQ(lignes, 2);
  const auto& choisies = dialogue.GetModele().GetLignes();
  ASSERT_EQ(choisies.size(), 2u);
  EXPECT_EQ(choisies[0].numero, numeros[1]);
  EXPECT_EQ(choisies[1].numero, numeros[0]);
  EXPECT_EQ(dialogue.GetReste()->text(), QStringLiteral("20.00"));
  dialogue.reject();
}

}  // namespace ReglerTicketDlgTest
