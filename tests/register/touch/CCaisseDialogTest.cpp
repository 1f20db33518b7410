#include "register/touch/CCaisseDialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <filesystem>

#include "framework/palvik/ERegValue.h"
#include "register/settings/ScreenSettingsStore.h"
#include "tests/register/touch/TouchFixture.h"

namespace {

using namespace screen_store;

class CCaisseDialogTest : public TouchFixture {
 protected:
  static ERegKey Pane() { return PaneKey("Boîtes de dialogue"); }
  // A dialog with touch buttons of the given control numbers.
  template <class Dialog = CCaisseDialog>
  static std::unique_ptr<Dialog> Make(std::initializer_list<int> ids) {
    auto dialog = std::make_unique<Dialog>(100, nullptr);
    dialog->setWindowTitle(QStringLiteral("Règlement"));
    int x = 10;
    for (int id : ids) {
      auto* button = new CHoverButtonEx(dialog.get());
      button->Create(QStringLiteral("B%1").arg(id), false, QRect(x, 120, 80, 40), dialog.get(), id);
      x += 90;
    }
    new QLabel(QStringLiteral("Montant"), dialog.get());
    dialog->resize(360, 220);
    return dialog;
  }
};

bool HasColour(const QImage& image, const QRect& area, QColor colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

}  // namespace

TEST_F(CCaisseDialogTest, OkAndCancelAreThemedAndTheThirdButtonStaysUnbound) {
  ASSERT_TRUE(Pane()["Bouton Couleur"].Set(0x00FF00u));
  auto dialog = Make({1, 2});
  dialog->show();
  ASSERT_NE(dialog->GetOkButton(), nullptr);
  ASSERT_NE(dialog->GetCancelButton(), nullptr);
  EXPECT_EQ(dialog->GetThirdButton(), nullptr);
  for (CHoverButtonEx* b : {dialog->GetOkButton(), dialog->GetCancelButton()}) {
    EXPECT_EQ(b->GetFaceColor(), 0x00FF00u);
    EXPECT_EQ(b->GetTextColor(), 0u);
    EXPECT_EQ(b->GetButtonSize(), QSize(80, 40));  // skinned, no plain button
  }
  // The default colours of an empty store.
  Pane().Delete();
  auto plain = Make({1, 2, 4});
  plain->show();
  ASSERT_NE(plain->GetThirdButton(), nullptr);
  EXPECT_EQ(plain->GetThirdButton()->GetFaceColor(), kOrange);
}

TEST_F(CCaisseDialogTest, WithoutButtonsItStillPaintsItsFrameAndGradient) {
  auto dialog = Make({});
  dialog->show();
  const QImage image = dialog->grab().toImage();
  const QRect client = dialog->ClientRect();
  EXPECT_EQ(image.pixelColor(180, client.top()), ColorFromRef(kOrange));
  EXPECT_EQ(image.pixelColor(180, client.bottom()), ColorFromRef(kCream));
  // The black caption bar with the white title, the black frame.
  EXPECT_EQ(image.pixelColor(20, 8), QColor(Qt::black));
  EXPECT_TRUE(HasColour(image, QRect(100, 0, 160, CCaisseDialog::kFrame + CCaisseDialog::kCaption), Qt::white));
  EXPECT_EQ(image.pixelColor(2, 120), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(180, 217), QColor(Qt::black));
}

TEST_F(CCaisseDialogTest, APaintWithAnEmptyRegionPaintsNothing) {
  auto dialog = Make({1});
  QImage image(dialog->size(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  {
    QPainter painter(&image);
    dialog->Paint(painter, QRegion());
  }
  EXPECT_FALSE(HasColour(image, image.rect(), Qt::black));
  {
    QPainter painter(&image);
    dialog->Paint(painter, QRegion(0, 0, 50, 50));
  }
  EXPECT_EQ(image.pixelColor(20, 8), QColor(Qt::black));
  // Only the region gets the gradient.
  EXPECT_EQ(image.pixelColor(180, dialog->ClientRect().top()), QColor(Qt::magenta));
}

TEST_F(CCaisseDialogTest, TheMaskKeepsRoundedCornersAtEverySize) {
  auto dialog = Make({1, 2});
  dialog->show();
  for (QSize size : {QSize(300, 200), QSize(520, 410)}) {
    dialog->resize(size);
    const QRegion mask = dialog->mask();
    const int r = size.width() - 1, b = size.height() - 1;
    for (QPoint outside : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b)})
      EXPECT_FALSE(mask.contains(outside)) << outside.x() << "," << outside.y();
    for (QPoint inside : {QPoint(20, 20), QPoint(r - 20, 20), QPoint(20, b - 20), QPoint(r - 20, b - 20),
                          QPoint(size.width() / 2, 0), QPoint(0, size.height() / 2)})
      EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
  }
}

TEST_F(CCaisseDialogTest, TheGradientIsReadAtEveryPaint) {
  auto dialog = Make({1});
  dialog->show();
  ASSERT_TRUE(Pane()["Couleur Fond 1"].Set(0x0000FFu));
  const QImage image = dialog->grab().toImage();
  EXPECT_EQ(image.pixelColor(180, dialog->ClientRect().top()), QColor(255, 0, 0));
}

TEST_F(CCaisseDialogTest, ActivationKeepsTheBlackBarAndTheWhiteTitle) {
  auto dialog = Make({1});
  dialog->show();
  for (QEvent::Type type : {QEvent::WindowActivate, QEvent::WindowDeactivate}) {
    QEvent event(type);
    QApplication::sendEvent(dialog.get(), &event);
    const QImage image = dialog->grab().toImage();
    EXPECT_EQ(image.pixelColor(20, 8), QColor(Qt::black));
    EXPECT_TRUE(HasColour(image, QRect(100, 0, 160, CCaisseDialog::kFrame + CCaisseDialog::kCaption), Qt::white));
  }
}

TEST_F(CCaisseDialogTest, DraggingTheCaptionBarMovesTheDialog) {
  auto dialog = Make({1});
  dialog->move(100, 100);
  dialog->show();
  const QPoint before = dialog->pos();
  QTest::mousePress(dialog.get(), Qt::LeftButton, {}, QPoint(60, 10));
  QMouseEvent move(QEvent::MouseMove, QPointF(90, 30), dialog->mapToGlobal(QPointF(90, 30)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dialog.get(), &move);
  QTest::mouseRelease(dialog.get(), Qt::LeftButton, {}, QPoint(90, 30));
  EXPECT_EQ(dialog->pos(), before + QPoint(30, 20));
  // A press in the client area moves nothing.
  QTest::mousePress(dialog.get(), Qt::LeftButton, {}, QPoint(60, 100));
  QMouseEvent inside(QEvent::MouseMove, QPointF(90, 130), dialog->mapToGlobal(QPointF(90, 130)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dialog.get(), &inside);
  EXPECT_EQ(dialog->pos(), before + QPoint(30, 20));
}

TEST_F(CCaisseDialogTest, TheCalendarsOwnButtonsKeepTheirColours) {
  ASSERT_TRUE(Pane()["Bouton Couleur"].Set(0x00FF00u));
  auto dialog = Make<CCalendarTactileDlg>({27371, 28255, 5});
  auto* own = dialog->findChild<CHoverButtonEx*>(QStringLiteral("ctl27371"));
  own->SetFaceColor(0x123456);
  dialog->findChild<CHoverButtonEx*>(QStringLiteral("ctl28255"))->SetFaceColor(0x123456);
  dialog->show();
  EXPECT_EQ(own->GetFaceColor(), 0x123456u);
  EXPECT_EQ(own->GetButtonSize(), QSize(80, 40));
  EXPECT_EQ(dialog->findChild<CHoverButtonEx*>(QStringLiteral("ctl28255"))->GetFaceColor(), 0x123456u);
  EXPECT_EQ(dialog->findChild<CHoverButtonEx*>(QStringLiteral("ctl5"))->GetFaceColor(), 0x00FF00u);
}

TEST_F(CCaisseDialogTest, StaticTextsShowTheGradientThrough) {
  auto dialog = Make({1});
  auto* label = new QLabel(QStringLiteral("Rendu"), dialog.get());
  label->setGeometry(20, 60, 200, 30);
  dialog->show();
  const QImage image = dialog->grab().toImage();
  // Right of the text, inside the label, as outside it on the same row.
  EXPECT_EQ(image.pixelColor(210, 62), image.pixelColor(230, 62));
  EXPECT_NE(image.pixelColor(210, 62), dialog->palette().color(QPalette::Window));
}
