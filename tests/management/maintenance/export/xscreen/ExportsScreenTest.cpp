// The configurable exports on a real X server: the selection sheet, the
// axis dialog and the export wizard fit the screen and show their texts
// whole; a person exports customers from a code to a code, and the values
// of the second variant axis from a code on, by clicks and keys.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <cstring>
#include <string>

#include "dict/Client.h"
#include "dict/Gamme2.h"
#include "framework/orvasse/EDataTable.h"
#include "management/maintenance/export/CExportGammes.h"
#include "reports/framework/CExportPropSheet.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/ExportWizard.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/controls/EEditCombos.h"

namespace exports_screen_test {
namespace {

// Runs `act` on the modal dialog of class D once it shows at the screen,
// after measuring it; the watch polls, so that the watches of the windows
// a command opens one after the other can all be set before it runs.
template <class D>
void ExportsScreenWhen(const QString& size, std::function<void(D&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, size, act] {
    auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, e2e::kTimeout));
    e2e::WaitFor([&] { return dialog->frameGeometry() != dialog->geometry(); }, 3000);
    e2e::Settle();
    EXPECT_EQ(QStringLiteral("%1x%2").arg(dialog->screen()->geometry().width()).arg(dialog->screen()->geometry().height()),
              size);
    accounting_screen::MeasureAtScreen(dialog);
    act(*dialog);
  });
  timer->start();
}

class ExportsAtScreen : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    size = accounting_screen::OpenScreen();
    if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    for (const char* code : {"C1", "C2", "C3"}) Add(dict::Client::kTableId, code);
    for (const char* code : {"L", "M", "S"}) Add(dict::Gamme2::kTableId, code);
  }
  void TearDown() override {
    if (m_app) Dossier::TearDown();
  }
  static void Add(uint32_t table, const char* code) {
    EDataTable data(table, nullptr);
    data.InitBuffer();
    std::strcpy(static_cast<char*>(data.GetBuffer()), code);
    ASSERT_GE(data.Insert(), 0) << code;
  }
  // Clicks into `edit`, replaces its text by `text` and leaves it by Tab.
  static void TypeInto(QWidget* edit, const QString& text) {
    ASSERT_TRUE(e2e::ClickAt(edit));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::PressKey(Qt::Key_Delete);
    e2e::TypeKeys(text);
    e2e::PressKey(Qt::Key_Tab);
  }
  // The wizard writes every offered field to `path` by its Export button.
  static void ExportTo(ExportWizard& w, const QString& path) {
    TypeInto(w.GetPathEdit(), path);
    ASSERT_TRUE(e2e::ClickAt(w.findChild<QPushButton*>(QStringLiteral("ctlExport"))));
  }
  static QPushButton* ButtonOf(QWidget* window, const QString& text) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
      if (button->text().remove('&') == text) return button;
    return nullptr;
  }
  static QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  QString size;
};

TEST_F(ExportsAtScreen, CustomersFromACodeToACodeAreExportedByClicksAndKeys) {
  const QString path = QString::fromStdString(m_root + "/clients.csv");
  ExportsScreenWhen<CExportPropSheet>(size, [&](CExportPropSheet& sheet) {
    COptionClient* page = sheet.GetClientPage();
    ASSERT_NE(page, nullptr);
    TypeInto(page->GetFrom(COptionClient::rangeCode), QStringLiteral("C2"));
    TypeInto(page->GetTo(COptionClient::rangeCode), QStringLiteral("C3"));
    ASSERT_TRUE(e2e::WaitFor([&] { return COptionRanges::GetBound(page->GetTo(COptionClient::rangeCode)) == "C3"; }, 3000));
    ASSERT_TRUE(e2e::ClickAt(ButtonOf(&sheet, QStringLiteral("OK"))));
  });
  ExportsScreenWhen<ExportWizard>(size, [&](ExportWizard& w) { ExportTo(w, path); });
  m_app->RunExportCommand(CTralonApp::ID_EXPORT_CLIENTS);
  const QStringList lines = Lines(path);
  ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("C2;")));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("C3;")));
}

TEST_F(ExportsAtScreen, TheSecondAxisFromACodeOnIsExportedByClicksAndKeys) {
  const QString path = QString::fromStdString(m_root + "/gammes.csv");
  ExportsScreenWhen<CExportGammes>(size, [&](CExportGammes& d) {
    ASSERT_TRUE(e2e::ClickAt(d.GetAxeButton(2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return d.GetAxe() == 2 && d.GetCodeA() == "S"; }, 3000));
    TypeInto(d.GetComboDe(), QStringLiteral("M"));
    ASSERT_TRUE(e2e::WaitFor([&] { return d.GetCodeDe() == "M"; }, 3000));
    ASSERT_TRUE(e2e::ClickAt(d.findChild<QPushButton*>(QStringLiteral("ctl1"))));
  });
  ExportsScreenWhen<ExportWizard>(size, [&](ExportWizard& w) { ExportTo(w, path); });
  m_app->RunExportCommand(CTralonApp::ID_EXPORT_GAMMES);
  const QStringList lines = Lines(path);
  ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("M;")));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("S;")));
}

}  // namespace
}  // namespace exports_screen_test
