// The options of the CEGID and Coala Expert exports on a real X server, at
// the screen size that TRALON_TOUCH_SCREEN names: they fit the screen and
// show their texts whole, and a person fills them with the keyboard and
// the mouse alone; a refused account length keeps the dialog open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <functional>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "management/accounting/CExportComptaExpertDlg.h"
#include "tests/e2e/Driver.h"
#include "tests/fixtures/XScreen.h"
#include "tests/walk/Checks.h"

namespace options_export_screen_test {

class OptionsExportAtScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* size = std::getenv("TRALON_TOUCH_SCREEN");
    m_size = QString::fromLatin1(size ? size : "1366x768");
    const std::string display = XScreenDisplay(m_size.toStdString());
    if (display.empty()) GTEST_SKIP() << "no X server of " << m_size.toStdString() << " (tools/x-screens.sh)";
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    e2e::WorkAtScreen();
    Cle().Delete();
  }
  void TearDown() override { Cle().Delete(); }
  static ERegKey Cle() { return ERegKey(CExportComptaExpertExerciceDlg::kCle); }

  // Runs `act` on the dialog of class D once it shows, after measuring it.
  template <class D>
  void QuandOuvert(const std::function<void(D&)>& act) {
    QTimer::singleShot(0, [this, act] {
      D* dialog = nullptr;
      if (!e2e::WaitFor([&] { return (dialog = dynamic_cast<D*>(QApplication::activeModalWidget())) != nullptr; })) {
        ADD_FAILURE() << "the dialog did not show";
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
        ADD_FAILURE() << "the dialog stayed open";
        dialog->reject();
      }
    });
  }
  template <class W>
  static W* Ctl(QWidget* dialog, int id) {
    return dialog->findChild<W*>(QStringLiteral("ctl%1").arg(id));
  }
  // Replaces the text of the field that has the focus.
  static void Taper(const QString& texte) {
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(texte);
  }

  QString m_size;
};

TEST_F(OptionsExportAtScreen, CegidFilledByKeysAndClicks) {
  QuandOuvert<CExportComptaExpertCEGIDDlg>([](CExportComptaExpertCEGIDDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options pour l'Export au format CEGID"));
    auto* dossier = Ctl<QLineEdit>(&dialog, CExportComptaExpertCEGIDDlg::IDC_DOSSIER);
    auto* longueur = Ctl<QLineEdit>(&dialog, CExportComptaExpertCEGIDDlg::IDC_LONGUEUR);
    ASSERT_TRUE(e2e::ClickAt(dossier));
    EXPECT_TRUE(e2e::WaitFor([&] { return dossier->hasFocus(); }, 3000));
    Taper(QStringLiteral("42"));
    e2e::PressKey(Qt::Key_Tab);
    EXPECT_TRUE(e2e::WaitFor([&] { return longueur->hasFocus(); }, 3000));
    Taper(QStringLiteral("5"));
    // Enter presses "OK": the length is refused with a warning, which
    // Enter closes, and the dialog stays with the focus on the length.
    // The warning runs its own loop: a watch inside it answers it.
    QWidget* avertissement = nullptr;
    QTimer guet;
    guet.setInterval(50);
    QObject::connect(&guet, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == &dialog) return;
      avertissement = modal;
      guet.stop();
      e2e::PressKeyFor(modal, Qt::Key_Return);
    });
    guet.start();
    e2e::PressKey(Qt::Key_Return);
    EXPECT_TRUE(e2e::WaitFor([&] { return avertissement != nullptr; }, 5000));
    EXPECT_TRUE(e2e::WaitFor([&] { return QApplication::activeModalWidget() == &dialog; }, 3000));
    EXPECT_NE(avertissement, nullptr);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(ERegValue(Cle(), "Longueur comptes").Exist());
    EXPECT_TRUE(e2e::WaitFor([&] { return longueur->hasFocus(); }, 3000));
    Taper(QStringLiteral("8"));
    ASSERT_TRUE(e2e::ClickAt(Ctl<QLineEdit>(&dialog, CExportComptaExpertCEGIDDlg::IDC_RACINE_CLIENT)));
    e2e::TypeKeys(QStringLiteral("411"));
    ASSERT_TRUE(e2e::ClickAt(Ctl<QPushButton>(&dialog, CExportComptaExpertExerciceDlg::IDOK)));
  });
  CExportComptaExpertCEGIDDlg dialog(nullptr);
  dialog.exec();
  EXPECT_EQ(ERegValue(Cle(), "Numéro de dossier").Get(Chaine()), "42");
  EXPECT_EQ(ERegValue(Cle(), "Longueur comptes").Get(0u), 8u);
  EXPECT_EQ(ERegValue(Cle(), "Racine compte client").Get(Chaine()), "411");
}

TEST_F(OptionsExportAtScreen, CoalaExpertFitsAndClosesByOk) {
  QuandOuvert<CExportComptaExpertCoalaExpertDlg>([](CExportComptaExpertCoalaExpertDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options pour l'Export au format Expert (COALA)"));
    ASSERT_TRUE(e2e::ClickAt(Ctl<QPushButton>(&dialog, CExportComptaExpertExerciceDlg::IDOK)));
  });
  CExportComptaExpertCoalaExpertDlg dialog(nullptr);
  dialog.exec();
  EXPECT_TRUE(ERegValue(Cle(), "Date début exercice").Exist());
}

}  // namespace options_export_screen_test
