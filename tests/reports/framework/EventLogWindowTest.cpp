// The event log window: the kinds of the dossier's log listed and ticked,
// the preview of the events of the kinds ticked, and the preview's panes
// on the status bar while the window is active.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <memory>

#include "framework/heddon/EEventLog.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CPrintEventLogFrame.h"
#include "tests/reports/framework/PageTestBase.h"
#include "tests/fixtures/PdfText.h"
#include "ui/GStatusBar.h"

namespace {

class EventLogWindow : public PageTestBase {
 protected:
  void SetUp() override {
    PageTestBase::SetUp();
    m_main = std::make_unique<QWidget>();
    m_bar = new GStatusBar(m_main.get());
  }
  static void AddEvent(const char* kind, const char* text) {
    EEventLog log(ESchema::GetCurrent()->GetDico()->GetDico()->FindRubric("EventLog"));
    ASSERT_TRUE(log.AddEvent(kind, text, ""));
  }
  std::unique_ptr<CPrintEventLogFrame> Open() {
    auto frame = std::make_unique<CPrintEventLogFrame>(nullptr, m_bar);
    EXPECT_TRUE(frame->OnCreateClient());
    frame->show();
    QCoreApplication::processEvents();
    return frame;
  }
  QString Preview(CPrintEventLogFrame& frame) {
    const QString pdf = m_dir.filePath(QStringLiteral("journal.pdf"));
    if (!frame.GetView()->WritePdf(pdf)) return QString();
    return PdfText(pdf);
  }

  std::unique_ptr<QWidget> m_main;
  GStatusBar* m_bar = nullptr;
};

TEST_F(EventLogWindow, AnEmptyLogOpensWithNoKindAndNoEvent) {
  auto frame = Open();
  EXPECT_EQ(frame->windowTitle(), ToQString(Chaine("Journal des événements")));
  EXPECT_EQ(frame->GetForm()->GetList()->count(), 0);
  EXPECT_EQ(frame->GetView()->GetEventCount(), 0);
  EXPECT_LE(frame->GetView()->GetPageCount(), 1);
  // The title's address for the frame's two title messages.
  EXPECT_EQ(SendWindowMessage(frame.get(), CPrintEventLogFrame::WM_GET_TITLE),
            reinterpret_cast<intptr_t>(&frame->GetTitle()));
  EXPECT_EQ(SendWindowMessage(frame.get(), CPrintEventLogFrame::WM_GET_TITLE_2),
            reinterpret_cast<intptr_t>(&frame->GetTitle()));
}

TEST_F(EventLogWindow, ThePreviewShowsTheEventsOfTheKindsTicked) {
  AddEvent("SUP", "Suppression du règlement 12");
  AddEvent("TAR", "Mise à jour des tarifs");
  AddEvent("SUP", "Suppression du règlement 14");
  auto frame = Open();
  QListWidget* kinds = frame->GetForm()->GetList();
  ASSERT_EQ(kinds->count(), 2);
  EXPECT_EQ(kinds->item(0)->text(), QStringLiteral("SUP"));
  EXPECT_EQ(kinds->item(1)->text(), QStringLiteral("TAR"));
  EXPECT_EQ(frame->GetView()->GetEventCount(), 3);
  QString text = Preview(*frame);
  EXPECT_TRUE(text.contains(ToQString(Chaine("Suppression du règlement 12")))) << text.toStdString();
  EXPECT_TRUE(text.contains(ToQString(Chaine("Mise à jour des tarifs")))) << text.toStdString();
  kinds->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(frame->GetView()->GetEventCount(), 2);
  text = Preview(*frame);
  EXPECT_FALSE(text.contains(ToQString(Chaine("Mise à jour des tarifs")))) << text.toStdString();
  EXPECT_TRUE(text.contains(ToQString(Chaine("Suppression du règlement 14")))) << text.toStdString();
}

TEST_F(EventLogWindow, ActiveWindowCarriesThePreviewPanes) {
  auto frame = Open();
  frame->OnActivateView(true);
  ASSERT_NE(m_bar->FindPane(GStatusBar::ID_PANE_PREVIEW_PAGE), nullptr);
  ASSERT_NE(m_bar->FindPane(GStatusBar::ID_PANE_PREVIEW_ZOOM), nullptr);
  EXPECT_EQ(m_bar->FindPane(GStatusBar::ID_PANE_PREVIEW_PAGE)->width(), 150);
  EXPECT_EQ(m_bar->FindPane(GStatusBar::ID_PANE_PREVIEW_ZOOM)->width(), 120);
  frame->OnActivateView(false);
  EXPECT_EQ(m_bar->FindPane(GStatusBar::ID_PANE_PREVIEW_PAGE), nullptr);
  EXPECT_EQ(m_bar->FindPane(GStatusBar::ID_PANE_PREVIEW_ZOOM), nullptr);
  // A window closed while active takes its panes away.
  frame->OnActivateView(true);
  frame.reset();
  EXPECT_EQ(m_bar->FindPane(GStatusBar::ID_PANE_PREVIEW_PAGE), nullptr);
}

TEST_F(EventLogWindow, ASecondOpeningComesBackAtTheSavedPlacement) {
  {
    QWidget placed;
    placed.setGeometry(40, 50, 700, 420);
    GLayoutSettings settings;
    settings.Load(CPrintEventsView::kKey);
    settings.SaveWindowPlacement(&placed, CPrintEventsView::kKey);
  }
  auto frame = Open();
  EXPECT_EQ(frame->geometry().size(), QSize(700, 420));
}

}  // namespace
