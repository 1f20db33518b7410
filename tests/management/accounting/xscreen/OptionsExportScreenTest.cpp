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
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/fixtures/XScreen.h"
#include "tests/walk/Checks.h"

namespace options_export_screen_test {

class OptionsExportAtScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    m_size = accounting_screen::OpenScreen();
    if (m_size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    Cle().Delete();
  }
  void TearDown() override { Cle().Delete(); }
  static ERegKey Cle() { return ERegKey(CExportComptaExpertExerciceDlg::kCle); }

  template <class D>
  void QuandOuvert(const std::function<void(D&)>& act) {
    accounting_screen::WhenShown<D>(m_size, act);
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
