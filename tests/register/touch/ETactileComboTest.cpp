#include "register/touch/ETactileCombo.h"

#include <QMenu>
#include <QTest>
#include <memory>

#include "tests/register/touch/TouchFixture.h"
#include "tests/ui/CommandPage.h"

namespace {

class ETactileComboTest : public TouchFixture {
 protected:
  void SetUp() override {
    TouchFixture::SetUp();
    m_page = std::make_unique<CommandPage>();
    m_page->resize(400, 300);
    m_combo = new ETactileCombo(m_page.get());
    m_combo->Create(QStringLiteral("Choisir"), false, QRect(20, 20, 160, 50), m_page.get(), 27400);
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
  }
  void TearDown() override {
    m_page.reset();
    TouchFixture::TearDown();
  }
  // Taps the combo; `step` runs on the menu it opens, which it must close.
  // The number of items the menu showed, -1 when none showed.
  int Tap(std::function<void(QMenu*)> step) {
    int shown = -1;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      timer.stop();
      shown = menu->actions().size();
      if (shown > 0) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
      }
      step(menu);
    });
    timer.start();
    QTest::mouseClick(m_combo, Qt::LeftButton, {}, QPoint(80, 25));
    timer.stop();
    return shown;
  }

  std::unique_ptr<CommandPage> m_page;
  ETactileCombo* m_combo = nullptr;
};

}  // namespace

TEST_F(ETactileComboTest, AComboWithoutItemsOpensAnEmptyMenuAndSendsNothing) {
  const int shown = Tap([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
  EXPECT_LE(shown, 0);
  EXPECT_TRUE(m_page->commands.empty());
  EXPECT_EQ(m_combo->GetCurSel(), -1);
  EXPECT_EQ(m_combo->text(), QStringLiteral("Choisir"));
}

TEST_F(ETactileComboTest, TheChosenItemBecomesTheCaptionAndTheParentHearsOnce) {
  for (const char* text : {"Espèces", "Chèque", "Carte"}) m_combo->AddString(QString::fromLatin1(text));
  m_combo->SetItemData(1, 42);
  QPoint where;
  const int shown = Tap([&](QMenu* menu) {
    // The menu opens under the button.
    where = menu->pos();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
  });
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(where, m_combo->mapToGlobal(QPoint(0, m_combo->height())));
  EXPECT_EQ(m_combo->GetCurSel(), 1);
  EXPECT_EQ(m_combo->text(), m_combo->GetLBText(1));
  EXPECT_EQ(m_combo->GetItemData(1), 42);
  ASSERT_EQ(m_page->commands.size(), 1u);
  EXPECT_EQ(m_page->commands[0], CommandWParam(27400, 1));

  // Item 0 is a selection change too, not command 48000.
  m_page->commands.clear();
  Tap([](QMenu* menu) { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center()); });
  ASSERT_EQ(m_page->commands.size(), 1u);
  EXPECT_EQ(m_page->commands[0], CommandWParam(27400, 1));
  EXPECT_EQ(m_combo->GetCurSel(), 0);

  // Leaving the menu changes nothing.
  m_page->commands.clear();
  Tap([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
  EXPECT_TRUE(m_page->commands.empty());
  EXPECT_EQ(m_combo->GetCurSel(), 0);
}

TEST_F(ETactileComboTest, SelectionPastTheItemsAndReset) {
  m_combo->AddString(QStringLiteral("Un"));
  m_combo->AddString(QStringLiteral("Deux"));
  EXPECT_EQ(m_combo->SetCurSel(1), 1);
  EXPECT_EQ(m_combo->text(), QStringLiteral("Deux"));
  // At the count: nothing selected, the caption as it was.
  EXPECT_EQ(m_combo->SetCurSel(2), -1);
  EXPECT_EQ(m_combo->GetCurSel(), -1);
  EXPECT_EQ(m_combo->text(), QStringLiteral("Deux"));
  EXPECT_EQ(m_combo->GetItemData(7), 0);  // an unknown item is made with 0
  m_combo->SetCurSel(0);
  m_combo->ResetContent();
  EXPECT_EQ(m_combo->GetCount(), 0);
  EXPECT_EQ(m_combo->text(), QString());
  EXPECT_EQ(m_combo->GetCurSel(), 0);  // the selection is not reset
  EXPECT_EQ(m_combo->GetLBText(0), QString());
}
