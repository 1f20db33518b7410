// The question of a missing bank journal on a real X server, at the screen
// size that TRALON_TOUCH_SCREEN names ("1366x768" or "1024x768", its
// display exported by tools/x-screens.sh as TRALON_X_<size>): it fits the
// screen and shows its texts whole, and a person answers it with the
// keyboard and the mouse alone, as the run asks it for its bank lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <functional>

#include "management/accounting/CTransfertCptJlBqDlg.h"
#include "tests/business/accounting/AccountingDossier.h"
#include "tests/e2e/Driver.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/walk/Checks.h"
#include "ui/browse/EEditTableCombos.h"
#include "tests/fixtures/XScreen.h"

namespace journal_banque_screen_test {

class JournalBanqueAtScreen : public TransfertFixture {
 protected:
  void SetUp() override {
    // Left out without its X server, failed where the servers are required.
    m_size = accounting_screen::OpenScreen();
    if (m_size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    TransfertFixture::SetUp();
  }

  // Runs `act` when the run's question shows: measured, then answered.
  void WhenAsked(const std::function<void(CTransfertCptJlBqDlg&)>& act) {
    accounting_screen::WhenShown<CTransfertCptJlBqDlg>(m_size, act);
  }
  static QPushButton* Button(QWidget* dialog, int id) {
    return dialog->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id));
  }
  bool InitBanque() {
    const CTransfertComptable::RefPiece piece{"RB", 12};
    return m_run->InitEcriture(CTransfertComptable::kLigneBanque, sDate(5, 3, 2024), "EUR", &piece, Chaine(), false,
                               false, Chaine(), Chaine(), Chaine());
  }

  QString m_size;
};

TEST_F(JournalBanqueAtScreen, FitsTheScreenAndIsAnsweredByKeysAndClicks) {
  SetSociete(dict::Societe::CodeJournal3, "");
  SetSociete(dict::Societe::Libelle4, "Remise ");
  SetOption(dict::Societe::Option5, true);
  m_run->SetQuestionJournalBanque(CTransfertCptJlBqDlg::Question(nullptr));

  // The journal typed into the combo, which holds the focus by its
  // caption's mnemonic, then "&Créer" by its own.
  WhenAsked([](CTransfertCptJlBqDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Transfert des pièces en comptabilité"));
    EXPECT_EQ(dialog.GetMessage()->text(), QStringLiteral("Aucun journal de banque n'a été trouvé pour le Remise RB12."));
    e2e::PressKey(Qt::Key_J, Qt::AltModifier);
    EXPECT_TRUE(e2e::WaitFor([&] { return dialog.GetJournal()->hasFocus(); }, 3000));
    e2e::TypeKeys(QStringLiteral("BQ7"));
    EXPECT_TRUE(e2e::WaitFor([&] { return dialog.GetJournal()->text() == QStringLiteral("BQ7"); }, 3000));
    e2e::PressKey(Qt::Key_C, Qt::AltModifier);
  });
  ASSERT_TRUE(InitBanque());
  EXPECT_STREQ(m_run->GetLigne().Journal(), "BQ7");

  // "&Créer" clicked with nothing typed keeps the question; "&Ne plus me
  // demander" clicked ends it for the run.
  WhenAsked([](CTransfertCptJlBqDlg& dialog) {
    ASSERT_TRUE(e2e::ClickAt(Button(&dialog, CTransfertCptJlBqDlg::IDOK)));
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(e2e::ClickAt(Button(&dialog, CTransfertCptJlBqDlg::IDCANCEL)));
  });
  ASSERT_TRUE(InitBanque());
  EXPECT_STREQ(m_run->GetLigne().Journal(), "");
  EXPECT_FALSE(m_run->IsDemandeJournalBanque());
  ASSERT_TRUE(InitBanque());
  EXPECT_STREQ(m_run->GetLigne().Journal(), "");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace journal_banque_screen_test
