// The options of the CEGID and Coala Expert exports: what an opening
// starts from, the checks of "OK" (which keep the dialog open and store
// nothing), and the values stored under "Transfert en comptabilité".
#include "management/accounting/CExportComptaExpertDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "tests/fixtures/FrenchFormats.h"
#include "ui/controls/CDateEdit.h"

namespace c_export_compta_expert_dlg_test {

void Application() {
  static int argc = 1;
  static char name[] = "test_management_accounting";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class OptionsExport : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    Cle().Delete();
  }
  void TearDown() override { Cle().Delete(); }
  static ERegKey Cle() { return ERegKey(CExportComptaExpertExerciceDlg::kCle); }
  static Chaine Stocke(const char* nom) { return ERegValue(Cle(), nom).Get(Chaine("-")); }
  template <class W>
  static W* Ctl(QWidget* dialog, int id) {
    return dialog->findChild<W*>(QStringLiteral("ctl%1").arg(id));
  }
  // Clicks "OK"; the warning of a refused value, if any, is closed and its
  // text returned.
  static QString Ok(QWidget* dialog) {
    QString avertissement;
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        avertissement = box->text();
        box->accept();
      }
    });
    QTest::mouseClick(Ctl<QPushButton>(dialog, CExportComptaExpertExerciceDlg::IDOK), Qt::LeftButton);
    QApplication::processEvents();
    return avertissement;
  }

  FrenchFormats m_formats;
};

// The CEGID options: the defaults, then the account length and the
// dossier number checked on "OK"; a refusal keeps the dialog open and
// stores nothing, an accepted value is stored with all the others and
// comes back at the next opening.
TEST_F(OptionsExport, CegidChecksAndStoresItsValues) {
  struct Cas {
    const char* dossier;
    const char* longueur;
    bool accepte;
  };
  for (const Cas& c : {Cas{"12", "5", false}, Cas{"12", "11", false}, Cas{"123456", "8", false},
                       Cas{"12", "abc", false}, Cas{"12", "6", true}, Cas{"00042", "10", true}}) {
    SCOPED_TRACE(std::string(c.dossier) + " " + c.longueur);
    Cle().Delete();
    CExportComptaExpertCEGIDDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(FromQString(Ctl<QLineEdit>(&dialog, CExportComptaExpertCEGIDDlg::IDC_DOSSIER)->text()), "1");
    EXPECT_EQ(FromQString(Ctl<QLineEdit>(&dialog, CExportComptaExpertCEGIDDlg::IDC_LONGUEUR)->text()), "10");
    EDate today;
    today.Today();
    EXPECT_EQ(Ctl<GDateEdit>(&dialog, CExportComptaExpertExerciceDlg::IDC_DEBUT)->GetDate(), today);
    // The line edit's own limit would stop the typing: the value is set.
    auto* dossier = Ctl<QLineEdit>(&dialog, CExportComptaExpertCEGIDDlg::IDC_DOSSIER);
    dossier->setMaxLength(32767);
    dossier->setText(c.dossier);
    Ctl<QLineEdit>(&dialog, CExportComptaExpertCEGIDDlg::IDC_LONGUEUR)->setText(c.longueur);
    Ctl<QLineEdit>(&dialog, CExportComptaExpertCEGIDDlg::IDC_RACINE_CLIENT)->setText("411");
    Ctl<QLineEdit>(&dialog, CExportComptaExpertCEGIDDlg::IDC_RACINE_FOURNISSEUR)->setText("401");
    Ctl<GDateEdit>(&dialog, CExportComptaExpertExerciceDlg::IDC_DEBUT)->SetDate(EDate(2026, 1, 1));
    Ctl<GDateEdit>(&dialog, CExportComptaExpertExerciceDlg::IDC_FIN)->SetDate(EDate(2026, 12, 31));
    const QString avertissement = Ok(&dialog);
    EXPECT_EQ(avertissement.isEmpty(), c.accepte) << avertissement.toStdString();
    EXPECT_EQ(dialog.isVisible(), !c.accepte);
    if (!c.accepte) {
      EXPECT_FALSE(Cle().Exist() && !Cle().GetValueNames().empty());
      continue;
    }
    EXPECT_EQ(Stocke("Numéro de dossier"), c.dossier);
    EXPECT_EQ(Stocke("Longueur comptes"), c.longueur);
    EXPECT_EQ(Stocke("Date début exercice"), "01/01/2026");
    EXPECT_EQ(Stocke("Date fin exercice"), "31/12/2026");
    EXPECT_EQ(Stocke("Racine compte client"), "411");
    EXPECT_EQ(Stocke("Racine compte fournisseur"), "401");
    CExportComptaExpertCEGIDDlg suivant(nullptr);
    EXPECT_EQ(suivant.GetDossier(), c.dossier);
    EXPECT_EQ(suivant.GetLongueur(), std::atoi(c.longueur));
    EXPECT_EQ(suivant.GetDebut(), EDate(2026, 1, 1));
    EXPECT_EQ(suivant.GetRacineFournisseur(), "401");
  }
}

// The Coala Expert options: the fiscal year stored on "OK"; closing the
// dialog otherwise stores nothing, and a stored text that is no date
// opens on today.
TEST_F(OptionsExport, CoalaExpertStoresTheFiscalYear) {
  {
    CExportComptaExpertCoalaExpertDlg dialog(nullptr);
    dialog.show();
    Ctl<GDateEdit>(&dialog, CExportComptaExpertExerciceDlg::IDC_DEBUT)->SetDate(EDate(2025, 7, 1));
    dialog.reject();
  }
  EXPECT_EQ(Stocke("Date début exercice"), "-");
  CExportComptaExpertCoalaExpertDlg dialog(nullptr);
  dialog.show();
  Ctl<GDateEdit>(&dialog, CExportComptaExpertExerciceDlg::IDC_DEBUT)->SetDate(EDate(2025, 7, 1));
  Ctl<GDateEdit>(&dialog, CExportComptaExpertExerciceDlg::IDC_FIN)->SetDate(EDate(2026, 6, 30));
  EXPECT_TRUE(Ok(&dialog).isEmpty());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(Stocke("Date début exercice"), "01/07/2025");
  EXPECT_EQ(Stocke("Date fin exercice"), "30/06/2026");
  EXPECT_FALSE(ERegValue(Cle(), "Numéro de dossier").Exist());
  ERegValue(Cle(), "Date fin exercice").Set(Chaine("31/02/2026"));
  CExportComptaExpertCoalaExpertDlg suivant(nullptr);
  EXPECT_EQ(suivant.GetDebut(), EDate(2025, 7, 1));
  EDate today;
  today.Today();
  EXPECT_EQ(suivant.GetFin(), today);
}

}  // namespace c_export_compta_expert_dlg_test
