// The archive wizard on a real X server: each page fits the screen and
// shows its texts whole; a person walks it with clicks and keys: Next,
// a name typed in the file field without its extension, Finish; the
// archive is written under the typed name with ".zip", and the one-table
// mode opens on its file page with the table chosen by keys.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWizard>
#include <filesystem>
#include <string>

#include "base/AppIdentity.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/maintenance/archive/CWizArchivage.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/management/app/DossierFixture.h"

namespace archivage_screen_test {
namespace {

namespace fs = std::filesystem;

// The faults of the window at the screen, once its events are through.
void ArchScreenMeasure(QWidget* window) {
  e2e::Settle();
  accounting_screen::MeasureAtScreen(window);
}

class ArchivageAtScreen : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    size = accounting_screen::OpenScreen();
    if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    SetAppShortName("DF");
    SpecialZelkPath::Set(34, (m_root + "/archives").c_str());
  }
  void TearDown() override {
    SpecialZelkPath::Reset();
    if (m_app) Dossier::TearDown();
  }
  QString size;
};

TEST_F(ArchivageAtScreen, TheWholeDossierIsArchivedUnderATypedNameByClicksAndKeys) {
  fs::create_directories(m_root + "/jean.dupont");
  const QString typed = QString::fromStdString(m_root + "/jean.dupont/arch");
  accounting_screen::WhenShown<CWizArchivage>(size, [&](CWizArchivage& w) {
    EXPECT_EQ(w.GetActivePage(), w.GetAccueil());
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return w.GetActivePage() == w.GetFichier(); }, 3000));
    ArchScreenMeasure(&w);
    QLineEdit* edit = w.GetFichier()->GetFichierEdit();
    EXPECT_TRUE(edit->text().endsWith(QStringLiteral(".zip")));
    ASSERT_TRUE(e2e::ClickAt(edit));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::PressKey(Qt::Key_Delete);
    e2e::TypeKeys(typed);
    e2e::PressKey(Qt::Key_Tab);
    ASSERT_TRUE(e2e::WaitFor([&] { return edit->text() == typed + QStringLiteral(".zip"); }, 3000))
        << edit->text().toStdString();
    ASSERT_TRUE(e2e::WaitFor([&] { return w.button(QWizard::CustomButton3)->isEnabled(); }, 3000));
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  m_app->ExecuteCommand(CTralonApp::ID_ARCHIVAGE);
  EXPECT_TRUE(fs::exists(m_root + "/jean.dupont/arch.zip"));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconInformation);
}

TEST_F(ArchivageAtScreen, OneTableIsChosenByKeysOnTheFilePage) {
  accounting_screen::WhenShown<CWizArchivage>(size, [&](CWizArchivage& w) {
    EXPECT_EQ(w.GetActivePage(), w.GetFichier());
    QComboBox* combo = w.GetFichier()->GetTableCombo();
    ASSERT_TRUE(e2e::ClickAt(combo));
    e2e::PressKey(Qt::Key_Home);
    e2e::PressKey(Qt::Key_Down);
    e2e::PressKey(Qt::Key_Return);
    ASSERT_TRUE(e2e::WaitFor([&] { return combo->currentIndex() == 1; }, 3000));
    ASSERT_TRUE(e2e::WaitFor(
        [&] { return w.GetFichier()->GetFichierEdit()->text().contains(combo->currentText() + QStringLiteral("-DF-")); },
        3000));
    ArchScreenMeasure(&w);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  m_app->ExecuteCommand(CTralonApp::ID_EXPORT_L2153);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(dossier_fixture::EventKinds().find("215;"), std::string::npos);
}

// The progress dialog of the writing: on the screen, its texts whole, its
// Cancel clicked kept as a cancel request.
TEST_F(ArchivageAtScreen, TheProgressShowsWholeAndItsCancelIsKept) {
  CWizArchivage wizard(false, nullptr);
  CArchivageDlg progress(wizard);
  ASSERT_TRUE(progress.Create(nullptr));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress, e2e::kTimeout));
  EXPECT_EQ(progress.windowTitle(), QStringLiteral("Archivage des données en cours..."));
  ArchScreenMeasure(&progress);
  progress.SetPos(50);
  ASSERT_TRUE(e2e::ClickAt(progress.findChild<QPushButton*>(QStringLiteral("ctl2"))));
  EXPECT_TRUE(e2e::WaitFor([&] { return progress.IsCancelled(); }, 3000));
  EXPECT_TRUE(progress.isVisible());
  progress.DestroyWindow();
}

}  // namespace
}  // namespace archivage_screen_test
