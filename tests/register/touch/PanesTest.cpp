#include <gtest/gtest.h>
#include <stdlib.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>

#include "framework/palvik/ERegValue.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/CXTCaptionCaisse.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "tests/register/touch/TouchFixture.h"

namespace {

// Pane contents that record the commands and hold a sub-total view.
class Content : public QWidget, public IPaneCommandTarget, public ISubtotalView {
 public:
  void OnPaneCommand(int id, QWidget* sender) override { commands.push_back({id, sender}); }
  bool IsSubtotalMode() const override { return subtotal; }
  void EnterSubtotalMode() override { subtotal = true; }
  void LeaveSubtotalMode() override { subtotal = false; }
  std::vector<std::pair<int, QWidget*>> commands;
  bool subtotal = false;
};

class PanesTest : public TouchFixture {
 protected:
  void SetUp() override {
    TouchFixture::SetUp();
    m_frame.resize(800, 600);
    m_frame.setCentralWidget(new QWidget);
    m_ticket = m_manager.CreatePane(CXTPDockingPaneCaisse::kTicketPane, QStringLiteral("Ticket"), m_ticketContent,
                                    Qt::LeftDockWidgetArea);
    m_pads = m_manager.CreatePane(6530, QStringLiteral("Articles"), m_padContent, Qt::RightDockWidgetArea);
    m_frame.show();
  }
  QMainWindow m_frame;
  CXTPDockingPaneManagerCaisse m_manager{&m_frame};
  Content* m_ticketContent = new Content;
  Content* m_padContent = new Content;
  CXTPDockingPaneCaisse* m_ticket = nullptr;
  CXTPDockingPaneCaisse* m_pads = nullptr;
};

// Where the caption's text lies, between its "<<" and ">>".
QRect Ink(const QImage& image, QColor background) {
  const int buttons = 2 * (CXTCaptionCaisse::kCaptionHeight - 1);
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = buttons + 1; x < image.width() - buttons - 1; ++x)
      if (image.pixelColor(x, y) != background) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

}  // namespace

TEST_F(PanesTest, ACaptionWithoutPaneMakesNoButton) {
  CXTCaptionCaisse caption(nullptr);
  EXPECT_FALSE(caption.CreateNavigationButtons(true));
  EXPECT_FALSE(caption.CreateSubtotalButton());
  EXPECT_FALSE(caption.EnsureNavigationButtons());
  EXPECT_TRUE(caption.findChildren<CHoverButtonEx*>().isEmpty());
}

TEST_F(PanesTest, PanesMoveAndFloatOnlyInLayoutMode) {
  CXTCaptionCaisse* caption = m_ticket->GetCaption();
  EXPECT_EQ(m_ticket->features(), QDockWidget::NoDockWidgetFeatures);
  // No close, float or menu button: the caption is ours and holds none.
  EXPECT_EQ(m_ticket->titleBarWidget(), caption);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 10), caption->mapToGlobal(QPointF(100, 10)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(caption, &press);
  EXPECT_TRUE(press.isAccepted());
  QTest::mouseMove(caption, QPoint(300, 200));
  QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_FALSE(m_ticket->isFloating());
  EXPECT_EQ(m_frame.dockWidgetArea(m_ticket), Qt::LeftDockWidgetArea);

  m_manager.SetLayoutMode(true);
  for (CXTPDockingPaneCaisse* pane : {m_ticket, m_pads})
    EXPECT_EQ(pane->features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  QMouseEvent again(QEvent::MouseButtonPress, QPointF(100, 10), caption->mapToGlobal(QPointF(100, 10)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(caption, &again);
  EXPECT_FALSE(again.isAccepted());  // left to the dock, which drags it
  m_manager.SetLayoutMode(false);
  EXPECT_EQ(m_pads->features(), QDockWidget::NoDockWidgetFeatures);
}

TEST_F(PanesTest, NextStaysAtTheRightEndAfterAResize) {
  CXTCaptionCaisse* caption = m_ticket->GetCaption();
  // Made with the pane.
  ASSERT_NE(caption->GetNextButton(), nullptr);
  ASSERT_TRUE(caption->CreateNavigationButtons(true));
  ASSERT_TRUE(caption->CreateSubtotalButton());
  EXPECT_TRUE(caption->EnsureNavigationButtons());
  const int h = CXTCaptionCaisse::kCaptionHeight - 2;
  for (int width : {260, 410}) {
    m_frame.resizeDocks({m_ticket}, {width}, Qt::Horizontal);
    QApplication::processEvents();
    EXPECT_EQ(caption->GetNextButton()->geometry().topLeft(), QPoint(caption->width() - 2 * (h + 1), 1));
    EXPECT_EQ(caption->GetPreviousButton()->geometry().topLeft(), QPoint(1, 1));
  }
  // A pane narrower than the two buttons side by side narrows them.
  m_frame.resizeDocks({m_ticket}, {100}, Qt::Horizontal);
  QApplication::processEvents();
  ASSERT_LT(caption->width(), 4 * (h + 1));
  const QRect previous = caption->GetPreviousButton()->geometry(), next = caption->GetNextButton()->geometry();
  EXPECT_LT(previous.right(), next.left()) << caption->width();
  EXPECT_EQ(next.right(), caption->width() - 2);
  EXPECT_GE(previous.width(), h);
  EXPECT_EQ(previous.width(), next.width());
  m_frame.resizeDocks({m_ticket}, {410}, Qt::Horizontal);
  QApplication::processEvents();
  EXPECT_EQ(caption->GetNextButton()->geometry(), QRect(caption->width() - 2 * (h + 1), 1, 2 * (h + 1) - 1, h));
  EXPECT_EQ(caption->GetSubtotalButton()->geometry(), QRect(2 * h + 3, 1, h, h));
  EXPECT_EQ(caption->GetNextButton()->GetFaceColor(), screen_store::kOrange);
}

TEST_F(PanesTest, PlusSwitchesTheTicketOnlyAndIsForwardedEverywhere) {
  for (CXTPDockingPaneCaisse* pane : {m_ticket, m_pads}) pane->GetCaption()->CreateSubtotalButton();
  CHoverButtonEx* padPlus = m_pads->GetCaption()->GetSubtotalButton();
  QTest::mouseClick(padPlus, Qt::LeftButton);
  EXPECT_FALSE(m_padContent->subtotal);
  ASSERT_EQ(m_padContent->commands.size(), 1u);
  EXPECT_EQ(m_padContent->commands[0], std::make_pair(CXTCaptionCaisse::kCmdSubtotal, static_cast<QWidget*>(padPlus)));
  EXPECT_TRUE(m_ticketContent->commands.empty());
  EXPECT_EQ(padPlus->text(), QStringLiteral("+"));

  CHoverButtonEx* plus = m_ticket->GetCaption()->GetSubtotalButton();
  QTest::mouseClick(plus, Qt::LeftButton);
  EXPECT_TRUE(m_ticketContent->subtotal);
  EXPECT_EQ(plus->text(), QStringLiteral("-"));
  QTest::mouseClick(plus, Qt::LeftButton);
  EXPECT_FALSE(m_ticketContent->subtotal);
  EXPECT_EQ(plus->text(), QStringLiteral("+"));
  EXPECT_EQ(m_ticketContent->commands.size(), 2u);
  // The navigation buttons forward their commands too.
  m_ticket->GetCaption()->CreateNavigationButtons(true);
  QTest::mouseClick(m_ticket->GetCaption()->GetNextButton(), Qt::LeftButton);
  EXPECT_EQ(m_ticketContent->commands.back().first, CXTCaptionCaisse::kCmdNext);
}

// A title too long for its room takes a smaller font, then two lines,
// before it is cut short; each case on the limit of its branch.
TEST_F(PanesTest, ACaptionTitleShrinksThenTakesTwoLinesBeforeItIsCut) {
  const QFont font = QApplication::font();
  const int pixels = QFontInfo(font).pixelSize();
  const QFontMetrics metrics(font);
  const QString title = QStringLiteral("Pavé numérique");
  const int whole = metrics.horizontalAdvance(title);
  const int word = metrics.horizontalAdvance(QStringLiteral("numérique"));
  const int twoLines = 2 * metrics.height();
  QFont smallest = font;
  smallest.setPixelSize(qMax(8, static_cast<int>(pixels * 0.75 + 0.5)));
  const int twoSmallest = 2 * QFontMetrics(smallest).height();
  struct Case {
    const char* what;
    QString title;
    int length, thickness;
    QString shown;    // empty: cut short with an ellipsis
    bool smaller;     // a smaller font than the caption's
  } cases[] = {
      {"fits", title, whole, 10, title, false},
      {"one pixel short", title, whole - 1, 10, title, true},
      {"two lines", title, word, twoLines, QStringLiteral("Pavé\nnumérique"), false},
      {"two lines, in a smaller font where thinner", title, word, twoLines - 1, QStringLiteral("Pavé\nnumérique"),
       true},
      {"too thin for two lines", title, word, twoSmallest - 1, QString(), false},
      {"no space to break at", QStringLiteral("Pavénumérique"), word, 4 * twoLines, QString(), false},
      {"no room", title, 0, 40, QStringLiteral("-"), false},
  };
  for (const Case& c : cases) {
    const CaptionText fitted = FitCaptionText(c.title, font, c.length, c.thickness);
    const int size = QFontInfo(fitted.font).pixelSize();
    if (c.shown == QStringLiteral("-")) {
      EXPECT_TRUE(fitted.text.isEmpty()) << c.what;
      continue;
    }
    if (c.shown.isEmpty()) {
      EXPECT_TRUE(fitted.text.endsWith(QChar(0x2026))) << c.what << " " << fitted.text.toStdString();
      EXPECT_LE(metrics.horizontalAdvance(fitted.text), c.length) << c.what;
    } else {
      EXPECT_EQ(fitted.text, c.shown) << c.what;
    }
    EXPECT_EQ(fitted.twoLines, fitted.text.contains(QLatin1Char('\n'))) << c.what;
    // Never under three quarters of the caption's font; each line within
    // the room.
    EXPECT_EQ(size < pixels, c.smaller) << c.what << " " << size << " " << pixels;
    EXPECT_GE(size, qMax(8, static_cast<int>(pixels * 0.75 + 0.5))) << c.what;
    for (const QString& line : fitted.text.split(QLatin1Char('\n')))
      EXPECT_LE(QFontMetrics(fitted.font).horizontalAdvance(line), c.length) << c.what;
  }
}

TEST_F(PanesTest, ALongCaptionEndsWithAnEllipsisAndTurnsUpsideDown) {
  m_pads->setWindowTitle(QStringLiteral("Articles de la famille des boissons chaudes et froides du rayon"));
  m_frame.resizeDocks({m_pads}, {200}, Qt::Horizontal);
  QApplication::processEvents();
  CXTCaptionCaisse* caption = m_pads->GetCaption();
  EXPECT_TRUE(caption->ShownText().endsWith(QChar(0x2026)));
  EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->ShownText()), caption->width() - 20);

  m_pads->setWindowTitle(QStringLiteral("Boissons"));
  const QColor background = caption->palette().color(QPalette::Window);
  const QRect upright = Ink(caption->grab().toImage(), background);
  caption->SetUpsideDown(true);
  const QRect turned = Ink(caption->grab().toImage(), background);
  ASSERT_FALSE(upright.isEmpty());
  // Right-aligned upright; turned about the caption, at the left.
  EXPECT_GT(upright.center().x(), caption->width() / 2);
  EXPECT_LT(turned.center().x(), caption->width() / 2);
  EXPECT_LE(std::abs(turned.left() - (caption->width() - 1 - upright.right())), 1);
}

TEST_F(PanesTest, TheLayoutIsSavedAndADamagedOneLeavesTheDefault) {
  EXPECT_FALSE(m_manager.LoadDockingLayout());
  m_frame.addDockWidget(Qt::RightDockWidgetArea, m_ticket);
  ASSERT_TRUE(m_manager.SaveDockingLayout());
  m_frame.addDockWidget(Qt::LeftDockWidgetArea, m_ticket);
  EXPECT_TRUE(m_manager.LoadDockingLayout());
  EXPECT_EQ(m_frame.dockWidgetArea(m_ticket), Qt::RightDockWidgetArea);

  m_frame.addDockWidget(Qt::LeftDockWidgetArea, m_ticket);
  const char damaged[] = "\x00\x00\x00\xFFnot a layout";
  ASSERT_TRUE(CXTPDockingPaneManagerCaisse::LayoutKey()["State"].Set(damaged, sizeof damaged));
  EXPECT_FALSE(m_manager.LoadDockingLayout());
  EXPECT_EQ(m_frame.dockWidgetArea(m_ticket), Qt::LeftDockWidgetArea);
  EXPECT_EQ(m_frame.dockWidgetArea(m_pads), Qt::RightDockWidgetArea);
}
