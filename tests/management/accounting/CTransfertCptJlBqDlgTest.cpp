// The question of a missing bank journal: its text, "&Créer" that takes
// the journal typed, "&Ne plus me demander" that stops the run's question.
#include "management/accounting/CTransfertCptJlBqDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "framework/qt/QtText.h"
#include "tests/business/accounting/AccountingDossier.h"
#include "ui/browse/EEditTableCombos.h"

namespace c_transfert_cpt_jl_bq_dlg_test {

void Application() {
  static int argc = 1;
  static char name[] = "test_management_accounting";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class JournalBanque : public TransfertFixture {
 protected:
  void SetUp() override {
    Application();
    TransfertFixture::SetUp();
  }
  static QPushButton* Button(QWidget* dialog, int id) {
    return dialog->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id));
  }
};

TEST_F(JournalBanque, TheTextNamesTheLineAndCreerTakesTheJournalTyped) {
  EcritureTransfert line;
  line.SetLibelle("Remise N° RB 12 du 05/03/2024");
  CTransfertCptJlBqDlg dialog(line, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Transfert des pièces en comptabilité"));
  EXPECT_EQ(dialog.GetMessage()->text(),
            QStringLiteral("Aucun journal de banque n'a été trouvé pour le Remise N° RB 12 du 05/03/2024."));
  // Nothing typed: "&Créer" does nothing.
  QTest::mouseClick(Button(&dialog, CTransfertCptJlBqDlg::IDOK), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_STREQ(line.Journal(), "");
  dialog.GetJournal()->setFocus();
  QTest::keyClicks(dialog.GetJournal(), QStringLiteral("BQ5"));
  QTest::mouseClick(Button(&dialog, CTransfertCptJlBqDlg::IDOK), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_STREQ(line.Journal(), "BQ5");

  // A line without label is named by its piece number.
  EcritureTransfert payment;
  payment.SetPiece("RG8");
  CTransfertCptJlBqDlg other(payment, nullptr);
  EXPECT_EQ(other.GetMessage()->text(), QStringLiteral("Aucun journal de banque n'a été trouvé pour le Règlement N°RG8."));
}

// The run asks through the dialog: "&Créer" once, then "&Ne plus me
// demander", after which the bank lines keep an empty journal unasked.
TEST_F(JournalBanque, TheRunAsksThroughTheDialogUntilTheUserStops) {
  SetSociete(dict::Societe::CodeJournal3, "");
  m_run->SetQuestionJournalBanque(CTransfertCptJlBqDlg::Question(nullptr));
  int shown = 0;
  const auto answer = [&](bool create) {
    QTimer::singleShot(0, [&, create] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ++shown;
      if (create) QTest::keyClicks(dialog->findChild<EEditCodejal*>(), QStringLiteral("BQ"));
      QTest::mouseClick(Button(dialog, create ? CTransfertCptJlBqDlg::IDOK : CTransfertCptJlBqDlg::IDCANCEL),
                        Qt::LeftButton);
    });
  };
  const CTransfertComptable::RefPiece piece{"RG", 8};
  const auto init = [&] {
    return m_run->InitEcriture(CTransfertComptable::kLigneBanque, sDate(5, 3, 2024), "EUR", &piece, Chaine(), false,
                               false, Chaine(), Chaine(), Chaine());
  };
  answer(true);
  ASSERT_TRUE(init());
  EXPECT_STREQ(m_run->GetLigne().Journal(), "BQ");
  answer(false);
  ASSERT_TRUE(init());
  EXPECT_STREQ(m_run->GetLigne().Journal(), "");
  ASSERT_TRUE(init());
  EXPECT_STREQ(m_run->GetLigne().Journal(), "");
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace c_transfert_cpt_jl_bq_dlg_test
