#include "TraceTestSupport.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "trace/Vistrel.h"

void TraceTest::SetUp() {
  App();
  m_Waits = std::make_unique<QObject>();
  char pattern[] = "/tmp/trace-XXXXXX";
  m_Folder = mkdtemp(pattern);
  setenv("TRALON_SETTINGS_ROOT", (m_Folder + "/settings").c_str(), 1);
  ERegKey::SetDefaultRoot("Tessary", "");
  m_TracePath = m_Folder + "/trace.txt";
  m_Clock.At(10, 15, 2, 125, 1000);
  ETraceClock::Set(&m_Clock);
}

void TraceTest::TearDown() {
  StopTracing();
  m_Waits.reset();
  ETraceClock::Set(nullptr);
  std::filesystem::remove_all(m_Folder);
  unsetenv("TRALON_SETTINGS_ROOT");
}

QApplication& TraceTest::App() {
  static int argc = 1;
  static char name[] = "test_trace";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void TraceTest::WhenModal(std::function<void(QWidget*)> answer) {
  // Polls until the modal window is up: it opens inside the caller's call.
  auto* timer = new QTimer(m_Waits.get());
  QObject* waits = m_Waits.get();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, waits] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      answer(modal);
      WatchLeftModal(waits);
    }
  });
  timer->start(5);
}

// A window the answer did not close, or one it brought up (a message box
// of a refused choice), would hold the test in its event loop for ever: a
// modal window still up 5 s later fails the test and is closed.
void TraceTest::WatchLeftModal(QObject* waits) {
  auto* watch = new QTimer(waits);
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  QObject::connect(watch, &QTimer::timeout, watch, [watch, since] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      watch->stop();
      watch->deleteLater();
      return;
    }
    if (since->elapsed() < 5000) return;
    QString text = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) text += QStringLiteral(": ") + box->text();
    ADD_FAILURE() << "a modal window was left up: " << modal->metaObject()->className() << " "
                  << text.toStdString();
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
    since->start();
  });
  watch->start(20);
}

void TraceTest::Settings(uint32_t enable, const std::string& path, uint32_t showReader) {
  ERegKey key("Vistrel");
  ASSERT_TRUE(key["EnableTrace"].Set(enable));
  ASSERT_TRUE(key["TracePath"].Set(Chaine(path.c_str())));
  ASSERT_TRUE(key["ShowReader"].Set(showReader));
}

FAssociative<uint16_t, Chaine> TraceTest::Categories() {
  FAssociative<uint16_t, Chaine> table;
  table.SetAt(1, "Ports d'impression");
  table.SetAt(4, "Impressions");
  table.SetAt(8, "Tickets");
  table.SetAt(0x10, "T.P.E.");
  return table;
}

void TraceTest::StartTracing(uint16_t mask) {
  WhenModal([mask](QWidget* dialog) {
    auto* list = dialog->findChild<QListWidget*>("ctl3910");
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toUInt() & mask)
        list->item(i)->setCheckState(Qt::Checked);
    dialog->findChild<QPushButton*>("ctl1")->click();
  });
  InitTrace(Categories());
}

void TraceTest::StopTracing() {
  ERegKey("Vistrel")["EnableTrace"].Set(0u);
  InitTrace(Categories());
}

std::vector<std::string> TraceTest::Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> TraceTest::Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '\xA4') fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}
