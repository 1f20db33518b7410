// The cash-movement entry window over its grid: lines typed in the grid
// are checked and kept until OK; Cancel leaves the movements as they were.
#include "register/till/CMvtCaisseDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "dict/MvtCaisse.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "register/settings/CRegisterSettings.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/till/TillDossier.h"
#include "ui/layout/GGridWnd.h"

namespace {

using T = TillDossier;

class CMvtCaisseDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    ASSERT_GE(T::Mouvement("001", T::kInit, 100, T::Local(2020, 1, 1, 9, 0, 0)), 0);
  }
  static int Stockes() {
    CMvtCaisse mouvements;
    int n = 0;
    for (long p = mouvements.GetFirst(CMvtCaisse::kCleNumero); p >= 0; p = mouvements.GetNext()) ++n;
    return n;
  }
  // Types a line in the grid's new-line row and leaves it.
  static bool Saisir(CMvtCaisseDlg& dlg, int32_t type, double montant) {
    EGrid& grille = dlg.GetGrille();
    grille.OnMoveFocus(EGrid::moveNewLine);
    auto* r = static_cast<uint8_t*>(grille.GetBuffer());
    RecordPut<int32_t>(r, CMvtCaisse::kIdType, type);
    RecordPut<double>(r, CMvtCaisse::kMontant, montant);
    grille.SetModifyLineState(true);
    grille.GetMsg()->SetModifyLine(true);
    return grille.SaveCurrent();
  }
  QTemporaryDir reglages;
  QTemporaryDir dossierReglages;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  TillDossier dossier;
};

TEST_F(CMvtCaisseDlgTest, LinesAreCheckedInTheGridAndWrittenOnlyAtOk) {
  const int avant = Stockes();
  CMvtCaisseDlg dlg;
  dlg.show();
  QApplication::processEvents();
  EXPECT_TRUE(dlg.GetTexteCaisse()->text().startsWith("100.00"));
  const int lignes = dlg.GetGrille().GetNbRows();
  QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
  QApplication::sendEvent(dlg.GetFenetreGrille(), &insert);
  EXPECT_EQ(dlg.GetGrille().GetNbRows(), lignes);

  EXPECT_TRUE(Saisir(dlg, T::kEntree, 30));
  EXPECT_TRUE(dlg.GetTexteCaisse()->text().startsWith("130.00"));
  EXPECT_FALSE(Saisir(dlg, T::kSortie, 500));
  ASSERT_FALSE(dossier.Messages().Messages().empty());
  EXPECT_EQ(dossier.Messages().Messages().back().content,
            Chaine("Vous ne pouvez pas sortir de votre caisse 500.00 \x80.\nVotre caisse ne contient que 130.00 \x80."));
  dlg.GetGrille().CancelCurrent();
  EXPECT_FALSE(Saisir(dlg, T::kSortie, 0));  // a zero line is not written
  dlg.GetGrille().CancelCurrent();
  EXPECT_TRUE(Saisir(dlg, T::kSortie, 20));
  EXPECT_TRUE(dlg.GetTexteCaisse()->text().startsWith("110.00"));
  // Each line shows its type by its label.
  {
    EGrid& grille = dlg.GetGrille();
    int colonne = -1;
    for (int c = 0; c < grille.GetNbCols(); ++c)
      if (grille.GetColId(c) == dict::MvtCaisse::IdType.id) colonne = c;
    ASSERT_GE(colonne, 0);
    QStringList types;
    for (int r = 0; r < grille.GetNbRows(); ++r)
      if (!grille.GetCellText(r, colonne).IsEmpty()) types << ToQString(grille.GetCellText(r, colonne)).trimmed();
    EXPECT_EQ(types, (QStringList{QStringLiteral("Entrée"), QStringLiteral("Sortie")}));
  }
  EXPECT_EQ(Stockes(), avant);
  EXPECT_EQ(dlg.GetModele().GetLignes().size(), 2u);

  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Stockes(), avant + 2);
}

TEST_F(CMvtCaisseDlgTest, CancelAfterTwoLinesLeavesTheMovementsAsTheyWere) {
  const int avant = Stockes();
  {
    CMvtCaisseDlg dlg;
    dlg.show();
    QApplication::processEvents();
    EXPECT_TRUE(Saisir(dlg, T::kEntree, 10));
    EXPECT_TRUE(Saisir(dlg, T::kSortie, 5));
    dlg.reject();
  }
  EXPECT_EQ(Stockes(), avant);
}

TEST_F(CMvtCaisseDlgTest, OkRefusesANegativeCashAndStaysOpen) {
  CMvtCaisseDlg dlg;
  dlg.show();
  QApplication::processEvents();
  ASSERT_TRUE(Saisir(dlg, T::kEntree, 50));
  ASSERT_TRUE(Saisir(dlg, T::kSortie, 140));
  // The entry deleted: the cash goes below zero.
  dlg.GetGrille().SetFocus(0);
  ASSERT_TRUE(dlg.GetGrille().OnDelete());
  EXPECT_TRUE(dlg.GetTexteCaisse()->text().startsWith("-40.00"));
  const int avant = Stockes();
  dlg.accept();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dossier.Messages().Messages().back().content,
            Chaine("Vous ne pouvez pas valider ces mouvements. Le r\xE9sultat est n\xE9gatif (-40.00)"));
  EXPECT_EQ(Stockes(), avant);
}

}  // namespace

namespace {

TEST_F(CMvtCaisseDlgTest, WithoutACashPaymentModeTheCommandOnlyAsksForOne) {
  CRegisterSettings reglages;
  ASSERT_TRUE(reglages.Open(Chaine(dossierReglages.path().toUtf8().constData()), 1));
  EXPECT_FALSE(CMvtCaisseDlg::Ouvrir(reglages, nullptr));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(dossier.Messages().Messages()[0].content, Chaine("Vous devez saisir un mode de r\xE8glement de type esp\xE8" "ces"));
  {
    CRegisterSettings::Writer ecriture(reglages);
    ASSERT_TRUE(ecriture.Set("Caisse", "Mode r\xE8glement Esp\xE8" "ces", "ESP"));
    ASSERT_TRUE(ecriture.Commit());
  }
  QTimer::singleShot(0, [] {
    if (QWidget* fenetre = QApplication::activeModalWidget()) fenetre->close();
  });
  EXPECT_TRUE(CMvtCaisseDlg::Ouvrir(reglages, nullptr));
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
}

}  // namespace
