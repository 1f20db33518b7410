// The labels dialog on a real X server, at the screen size that
// TRALON_TOUCH_SCREEN names ("1366x768" or "1024x768", its display
// exported by tools/x-screens.sh as TRALON_X_<size>): it fits the screen
// and shows its texts whole, and a person sets it with the mouse and the
// keyboard alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <cstdlib>
#include <memory>

#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/documents/PrintDocumentLabels.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/e2e/Driver.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/XScreen.h"
#include "tests/walk/Checks.h"

namespace LabelsDialogScreenTest {

// The middle of the spin box's up arrow, where a person clicks it.
QPoint UpArrow(QSpinBox* spin) {
  QStyleOptionSpinBox option;
  option.initFrom(spin);
  option.subControls = QStyle::SC_SpinBoxUp;
  option.buttonSymbols = spin->buttonSymbols();
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  option.frame = spin->hasFrame();
  return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin).center();
}

// The middle of the check box's square.
QPoint Indicator(QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
}

TEST(LabelsDialogAtScreen, FitsTheScreenAndIsSetByClicksAndKeys) {
  const char* size = std::getenv("TRALON_TOUCH_SCREEN");
  const QString screenSize = QString::fromLatin1(size ? size : "1366x768");
  const std::string xDisplay = XScreenDisplay(screenSize.toStdString());
  const char* display = xDisplay.c_str();
  if (!*display) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  setenv("DISPLAY", display, 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  QTemporaryDir dir;
  ScopedEnv settings("TRALON_SETTINGS_ROOT", dir.filePath(QStringLiteral("reglages")).toUtf8());
  ObjLib library(FromQString(dir.path()), "FR");
  const SPrintOption::Services saved = SPrintOption::GetServices();
  SPrintOption::GetServices().modelLibrary = [&library] { return &library; };
  const std::set<QString> identifiers = walk::DictionaryIdentifiers(
      QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"), QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));

  e2e::WorkAtScreen();
  auto provider = std::make_unique<SPreparePrintEtiquettesMvt>();
  provider->SetModelFamily("Articles!Etiquettes");
  CPrintEtiquettesMvt dialog(provider.get());
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, e2e::kTimeout));
  e2e::WaitFor([&] { return dialog.frameGeometry() != dialog.geometry(); }, 3000);
  e2e::Settle();
  ASSERT_EQ(QStringLiteral("%1x%2").arg(dialog.screen()->geometry().width()).arg(dialog.screen()->geometry().height()),
            screenSize);

  walk::Inspector inspector(dialog.screen()->availableGeometry(), &identifiers);
  for (const walk::Fault& fault : inspector.Inspect(&dialog))
    ADD_FAILURE() << walk::CheckName(fault.check) << ": " << fault.detail.toStdString();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Impression des étiquettes articles"));
  // The program's label model is offered.
  EXPECT_EQ(dialog.GetModelCombo()->currentText(), QStringLiteral("Standard"));

  // The up arrow, then the packaging box, by the mouse.
  QSpinBox* copies = dialog.GetCopies();
  ASSERT_TRUE(e2e::ClickAt(copies, UpArrow(copies)));
  EXPECT_TRUE(e2e::WaitFor([&] { return provider->m_nbCopies == 2; }, 3000)) << provider->m_nbCopies;
  ASSERT_TRUE(e2e::ClickAt(dialog.GetColisage(), Indicator(dialog.GetColisage())));
  EXPECT_TRUE(e2e::WaitFor([&] { return provider->m_colisage; }, 3000));
  // The copies by the caption's mnemonic and the keyboard.
  e2e::PressKey(Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(e2e::WaitFor([&] { return copies->hasFocus(); }, 3000));
  e2e::TypeKeys(QStringLiteral("12"));
  EXPECT_TRUE(e2e::WaitFor([&] { return provider->m_nbCopies == 12; }, 3000)) << provider->m_nbCopies;

  // "Aperçu" ends the dialog with the preview.
  QAbstractButton* preview = dialog.findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(int(ID_REPORT_PREVIEW)));
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(e2e::ClickAt(preview));
  EXPECT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }, 3000));
  EXPECT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PREVIEW));
  EXPECT_EQ(provider->GetModelName(), Chaine("Standard"));
  SPrintOption::GetServices() = saved;
}

}  // namespace LabelsDialogScreenTest
