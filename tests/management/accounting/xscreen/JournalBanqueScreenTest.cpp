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
#include "tests/walk/Checks.h"
#include "ui/browse/EEditTableCombos.h"
#include "tests/fixtures/XScreen.h"

namespace journal_banque_screen_test {

class JournalBanqueAtScreen : public TransfertFixture {
 protected:
  void SetUp() override {
    const char* size = std::getenv("TRALON_TOUCH_SCREEN");
    m_size = QString::fromLatin1(size ? size : "1366x768");
    // Left out without its X server, failed where the servers are required.
    const std::string display = XScreenDisplay(m_size.toStdString());
    if (display.empty()) GTEST_SKIP() << "no X server of " << m_size.toStdString() << " (tools/x-screens.sh)";
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    e2e::WorkAtScreen();
    TransfertFixture::SetUp();
  }

  // Runs `act` when the run's question shows: measured, then answered.
  void WhenAsked(const std::function<void(CTransfertCptJlBqDlg&)>& act) {
    QTimer::singleShot(0, [this, act] {
      auto* dialog = dynamic_cast<CTransfertCptJlBqDlg*>(QApplication::activeModalWidget());
      if (!dialog && !e2e::WaitFor([&] {
            return (dialog = dynamic_cast<CTransfertCptJlBqDlg*>(QApplication::activeModalWidget())) != nullptr;
          })) {
        ADD_FAILURE() << "the question did not show";
        return;
      }
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, e2e::kTimeout));
      e2e::WaitFor([&] { return dialog->frameGeometry() != dialog->geometry(); }, 3000);
      e2e::Settle();
      EXPECT_EQ(QStringLiteral("%1x%2").arg(dialog->screen()->geometry().width()).arg(dialog->screen()->geometry().height()),
                m_size);
      const std::set<QString> identifiers =
          walk::DictionaryIdentifiers(QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"),
                                      QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
      walk::Inspector inspector(dialog->screen()->availableGeometry(), &identifiers);
      for (const walk::Fault& fault : inspector.Inspect(dialog))
        ADD_FAILURE() << walk::CheckName(fault.check) << ": " << fault.detail.toStdString();
      act(*dialog);
      if (!e2e::WaitFor([&] { return QApplication::activeModalWidget() != dialog; }, 3000)) {
        ADD_FAILURE() << "the question stayed open";
        dialog->reject();
      }
    });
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
