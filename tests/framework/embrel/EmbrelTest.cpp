// The popups of the desktop's corner and their manager, and the sound
// events.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QtTest/QTest>

#include "framework/embrel/EPopupControlManager.h"
#include "framework/embrel/ESound.h"
#include "tests/fixtures/QtWindows.h"

namespace embrel_test {

// A popup that says which of its items were clicked.
class Popup : public EPopupControl {
 public:
  explicit Popup(std::vector<int>* clicks) : m_clicks(clicks) {
    SetPopupSize(QSize(329, 74));
    SetPopupAnimation(kAnimationFade);
    SetAnimateDelay(50);
    SetTransparency(200);
    AddTextItem(QRect(70, 29, 200, 25), u"Pièces en attente"_qs, 11);
    AddButtonItem(QRect(308, 14, 16, 16), QIcon(), kCloseItem);
  }

 protected:
  void OnItemClick(int id) override {
    m_clicks->push_back(id);
    EPopupControl::OnItemClick(id);
  }

 private:
  std::vector<int>* m_clicks;
};

TEST(PopupManager, EachKindOnceStackedInTheCornerAboveTheTaskBar) {
  EnsureQt();
  std::vector<int> clicks;
  EPopupControlManager manager;
  EXPECT_EQ(manager.ShowPopup("PopupFacture"), nullptr) << "a kind nobody registered";
  manager.AddPopupType("PopupFacture", [&clicks] { return new Popup(&clicks); }, true);
  manager.AddPopupType("Libre", [&clicks] { return new Popup(&clicks); }, false);
  QPointer<EPopupControl> first = manager.ShowPopup("PopupFacture");
  ASSERT_TRUE(first);
  EXPECT_EQ(manager.ShowPopup("PopupFacture"), nullptr) << "a single kind shown twice";
  QPointer<EPopupControl> second = manager.ShowPopup("Libre");
  QPointer<EPopupControl> third = manager.ShowPopup("Libre");
  ASSERT_TRUE(second && third);
  EXPECT_EQ(manager.GetPopup("Libre"), third.data());

  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (EPopupControl* popup : {first.data(), second.data(), third.data()}) {
    EXPECT_TRUE(area.contains(popup->geometry()));
    EXPECT_EQ(popup->size(), QSize(329, 74));
    EXPECT_GE(popup->geometry().right(), area.right() - 10);
    // Never activated, never taking the focus, above the others.
    EXPECT_TRUE(popup->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(popup->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
  }
  EXPECT_GE(first->geometry().bottom(), area.bottom() - 10);
  EXPECT_LT(second->geometry().bottom(), first->geometry().top());
  EXPECT_LT(third->geometry().bottom(), second->geometry().top());
  // Faded in up to its transparency.
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(first->windowOpacity() - 200 / 255.0) < 0.01; }, 3000))
      << first->windowOpacity();

  // Its text item, then its close button.
  QTest::mouseClick(first->findChild<QWidget*>(u"ctl11"_qs), Qt::LeftButton);
  EXPECT_TRUE(first);
  first->findChild<QToolButton*>(u"ctl1"_qs)->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 3000));
  EXPECT_EQ(clicks, (std::vector<int>{11, 1}));
  EXPECT_EQ(manager.GetPopup("PopupFacture"), nullptr);
  // Its kind may show again, in the room left.
  QPointer<EPopupControl> again = manager.ShowPopup("PopupFacture");
  ASSERT_TRUE(again);
  EXPECT_LT(again->geometry().bottom(), third->geometry().top());
  manager.CloseAll();
  EXPECT_TRUE(second.isNull() && third.isNull() && again.isNull());
}

TEST(Sound, EventsPlayWhatTheirFileHoldsOrNothing) {
  EnsureQt();
  EXPECT_FALSE(ESound::PlaySoundA("Inconnu", true, false));
  ESound::RegisterEvent("Absent", "Son absent", "absent.wav");
  Chaine label, file;
  ASSERT_TRUE(ESound::GetEvent("Absent", label, file));
  EXPECT_EQ(label, Chaine("Son absent"));
  EXPECT_EQ(file, Chaine("absent.wav"));
  EXPECT_FALSE(ESound::PlaySoundA("Absent", false, false));
  // A recorder in place of the audio output, then the output again.
  std::vector<std::string> played;
  const ESound::Player before = ESound::SetPlayer([&played](const Chaine& name) {
    played.emplace_back(name.GetString());
    return true;
  });
  EXPECT_TRUE(ESound::PlaySoundA("Absent", true, false));
  ESound::SetPlayer(before);
  EXPECT_FALSE(ESound::PlaySoundA("Absent", true, false));
  EXPECT_EQ(played, std::vector<std::string>{"Absent"});
}

}  // namespace embrel_test
