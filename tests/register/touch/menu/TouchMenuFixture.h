#pragma once
// What the tests of touch menu windows share: an empty settings store, the
// dialogs' font set to a known one, the touch theme current, and the
// checks that a menu's window mirrors its items.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPixmap>
#include <cstring>
#include <filesystem>
#include <string>

#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/menu/ETactileMenu.h"
#include "register/touch/menu/ETactileMenuIcons.h"
#include "register/touch/menu/ETactileMenuWindow.h"
#include "register/touch/menu/MenuTheme.h"
#include "tests/fixtures/QtWindows.h"

class TouchMenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    char name[] = "/tmp/touch-menu-XXXXXX";
    m_folder = mkdtemp(name);
    setenv("TRALON_SETTINGS_ROOT", (m_folder + "/settings").c_str(), 1);
    touch_menu::ResetSettings();
    touch_menu::ResetEnvironment();
    touch_menu::Environment().paletteColours = false;
    touch_menu::InstallTouchTheme();
    screen_store::LogFont font;
    font.height = -14;
    font.weight = 400;
    std::strcpy(font.faceName, "DejaVu Sans");
    ASSERT_TRUE(screen_store::WriteFont(Pane(), "Bouton Police", font));
  }
  void TearDown() override {
    unsetenv("TRALON_SETTINGS_ROOT");
    std::filesystem::remove_all(m_folder);
    touch_menu::ResetEnvironment();
  }
  static ERegKey Pane() { return screen_store::PaneKey("Boîtes de dialogue"); }
  static QFont DialogFont(bool bold = false) {
    screen_store::LogFont font;
    screen_store::ReadFont(Pane(), "Bouton Police", font);
    QFont qt = screen_store::FontFromLogFont(font);
    if (bold) qt.setWeight(QFont::Bold);
    return qt;
  }
  static int Extent(const char* text, bool bold = false) {
    return QFontMetrics(DialogFont(bold)).horizontalAdvance(ToQString(text));
  }
  static QPixmap Solid(int w, int h, QColor colour) {
    QPixmap pixmap(w, h);
    pixmap.fill(colour);
    return pixmap;
  }
  // The window's actions are the menu's items, in order.
  static void ExpectMirrors(ETactileMenu& menu) {
    auto* window = static_cast<ETactileMenuWindow*>(menu.GetMenuWidget());
    const QList<QAction*> actions = window->actions();
    ASSERT_EQ(actions.size(), menu.GetItemCount());
    for (int i = 0; i < menu.GetItemCount(); ++i) {
      const ETactileMenuItemData* data = menu.GetItemAt(i);
      EXPECT_EQ(window->ItemOf(actions[i]), data) << i;
      EXPECT_EQ(actions[i]->isSeparator(), data->IsSeparator()) << i;
      if (!data->IsSeparator()) {
        EXPECT_EQ(actions[i]->text(), ToQString(data->GetItemText(nullptr))) << i;
      }
      EXPECT_EQ(actions[i]->menu() != nullptr, data->m_subMenu != nullptr) << i;
    }
  }

  std::string m_folder;
};
