#include "management/app/CTralonApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QtTest/QTest>
#include <thread>

#include "data/GDataTable.h"
#include "framework/palvik/ECancellableThread.h"
#include "framework/qt/QtText.h"
#include "RecordDossier.h"

namespace c_tralon_app_test {

namespace {

constexpr int kArticle = 500;

QApplication& App() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process: Qt must outlive every static object.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

TEST(CTralonApp, TransactionsAreCountedAcrossTables) {
  RecordDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  CTralonApp app;
  EXPECT_EQ(CTralonApp::GetApp(), &app);
  EXPECT_FALSE(app.IsInTransaction());
  GDataTable articles(kArticle), families(600);
  ASSERT_TRUE(articles.StartTransaction());
  ASSERT_TRUE(families.StartTransaction());
  families.CloseTransaction();
  EXPECT_TRUE(app.IsInTransaction());  // the articles' transaction is still open
  articles.AbortTransaction();
  EXPECT_FALSE(app.IsInTransaction());
  articles.CloseTransaction();  // nothing open: the count stays at zero
  ASSERT_TRUE(articles.StartTransaction());
  EXPECT_TRUE(app.IsInTransaction());
  EXPECT_TRUE(articles.StartTransaction());
  articles.CloseTransaction();
  EXPECT_TRUE(app.IsInTransaction());
  articles.CloseTransaction();
  EXPECT_FALSE(app.IsInTransaction());

  ASSERT_TRUE(articles.StartTransaction());
  app.CloseAllFiles();
  EXPECT_FALSE(app.IsInTransaction());
}

class LongOperation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsOpen());
    m_window.show();
    QApplication::setActiveWindow(&m_window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    Chaine text;
    ASSERT_TRUE(text.LoadString(GDataTable::kLongOperationText));
    m_text = ToQString(text);
  }
  void PressCtrlBreak() {
    QApplication::postEvent(&m_window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Pause, Qt::ControlModifier));
  }
  QString Status() const { return m_window.statusBar()->currentMessage(); }

  QApplication& m_qt = App();
  RecordDossier m_dossier;
  CTralonApp m_app;
  QMainWindow m_window;
  QString m_text;
};

TEST_F(LongOperation, ShowsTheTextOnceAndStopsOnCtrlBreak) {
  GDataTable table(kArticle);
  EXPECT_TRUE(table.OnLongOperationDetected(1000));
  EXPECT_EQ(Status(), m_text);
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  m_window.statusBar()->clearMessage();
  EXPECT_TRUE(table.OnLongOperationDetected(1500));
  EXPECT_TRUE(Status().isEmpty());  // shown once only

  PressCtrlBreak();
  EXPECT_FALSE(table.OnLongOperationDetected(2000));
  table.OnLongOperationEnded();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  EXPECT_TRUE(table.OnLongOperationDetected(1000));  // a new operation shows again
  EXPECT_EQ(Status(), m_text);
  table.OnLongOperationEnded();
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LongOperation, SilentAndRefusingModes) {
  GDataTable table(kArticle);
  table.SetLongOperationMode(GDataTable::longSilent);
  PressCtrlBreak();
  EXPECT_TRUE(table.OnLongOperationDetected(1000));
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  table.SetLongOperationMode(2);
  EXPECT_FALSE(table.OnLongOperationDetected(1000));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QCoreApplication::processEvents();
}

TEST_F(LongOperation, CancellableWorkerShowsNothing) {
  bool result = false;
  GDataTable table(kArticle);
  std::thread worker([&] {
    ECancellableThread task;
    result = table.OnLongOperationDetected(1000);
  });
  worker.join();
  EXPECT_TRUE(result);
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Answers the message box that opens next with a key, as a user would.
void PressOnNextMessage(int key) {
  QTimer::singleShot(0, [key] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, static_cast<Qt::Key>(key));
  });
}

TEST(CTralonApp, TaskMessageBoxAnswersWithTheButtonChosen) {
  App();
  CTralonApp app;
  using S = EAppServices;
  // Escape on Yes/No without Cancel answers No; with Cancel, Cancel.
  PressOnNextMessage(Qt::Key_Escape);
  EXPECT_EQ(app.TaskMessageBox(nullptr, "Supprimer ?", S::kTaskButtonYes | S::kTaskButtonNo, "", 0, 0), S::kIdNo);
  PressOnNextMessage(Qt::Key_Escape);
  EXPECT_EQ(app.TaskMessageBox(nullptr, "Enregistrer ?", S::kTaskButtonYes | S::kTaskButtonNo | S::kTaskButtonCancel,
                               "", 0, 0),
            S::kIdCancel);
  // Enter takes the default button: 4 selects No.
  PressOnNextMessage(Qt::Key_Return);
  EXPECT_EQ(app.TaskMessageBox(nullptr, "Continuer ?", S::kTaskButtonYes | S::kTaskButtonNo, "", 0, S::kTaskButtonNo),
            S::kIdNo);
  PressOnNextMessage(Qt::Key_Return);
  EXPECT_EQ(app.TaskMessageBox(nullptr, "Erreur", S::kTaskButtonOk, "Texte", S::kTaskIconError, 0), S::kIdOk);
  // A batch run shows nothing and takes the default answer.
  app.SetRunMode(8);
  EXPECT_EQ(app.TaskMessageBox(nullptr, "Continuer ?", S::kTaskButtonYes | S::kTaskButtonNo, "", 0, 0), S::kIdYes);
}

}  // namespace

// Documents open through the desktop's opener, which never elevates: a
// missing file and a request of a program come back as the shell's codes.
TEST(CTralonApp, DocumentsOpenThroughTheDesktopsOpener) {
  CTralonApp app;
  EXPECT_EQ(EAppServices::Get()->OpenWithDesktop("/tmp/tralon-no-such-folder-xyz/facture.pdf"), 3);
  EXPECT_EQ(app.OpenWithDesktop("/tmp/tralon-no-such-file-xyz.pdf"), 2);
  EXPECT_EQ(app.OpenWithDesktop("/bin/sh"), 5);
}

}  // namespace c_tralon_app_test
