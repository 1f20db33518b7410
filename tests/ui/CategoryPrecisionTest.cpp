// The decimals of the categories of numeric fields: what the grid shows,
// what counts as a change and what it writes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>
#include <map>
#include <memory>
#include <stdlib.h>

#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/grid/ECategoryEditorCtrl.h"

namespace {

class Dictionary : public ICategoryDictionary {
 public:
  std::vector<std::pair<std::string, int>> categories;
  std::map<std::string, int> written;
  Chaine GetCategoryID(int index) const override {
    return index < int(categories.size()) ? Chaine(categories[index].first.c_str()) : Chaine();
  }
  Chaine GetCategoryDisplayName(const Chaine& id) const override { return Chaine("Nom ") + id; }
  int GetPrecision(const Chaine& id) const override {
    for (const auto& c : categories)
      if (c.first == id.GetString()) return c.second;
    return -1;
  }
  void SetPrecision(const Chaine& id, int precision) override { written[id.GetString()] = precision; }
};

class CategoryPrecision : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
  }
  void TearDown() override {
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  // Chooses item `index` of the precision list on row `row`.
  static void Choose(ECategoryEditorCtrl& ctrl, int row, int index) {
    EGrid& grid = ctrl.GetGrid();
    ASSERT_TRUE(grid.SetFocus(row, ECategoryEditorCtrl::kColPrecision));
    ASSERT_TRUE(grid.EditCurrent());
    auto* combo = qobject_cast<QComboBox*>(grid.GetEditor());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 7);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  std::string m_root = "/tmp/precision-test-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
};

TEST_F(CategoryPrecision, NoCategoriesNoChange) {
  Dictionary dictionary;
  ECategoryEditorCtrl ctrl;
  ctrl.Init(&dictionary);
  EXPECT_EQ(ctrl.GetGrid().GetNbRows(), 0);
  EXPECT_FALSE(ctrl.IsModified());
}

TEST_F(CategoryPrecision, ParDefautWritesMinusOne) {
  Dictionary dictionary;
  dictionary.categories = {{"QTE", 2}, {"PRIX", -1}};
  ECategoryEditorCtrl ctrl;
  ctrl.resize(400, 200);
  ctrl.show();
  ctrl.Init(&dictionary);
  ASSERT_EQ(ctrl.GetRows().size(), 2u);
  EXPECT_EQ(ctrl.GetRows()[0].choice, 3);
  EXPECT_STREQ(ctrl.GetRows()[0].name, "Nom QTE");
  EXPECT_FALSE(ctrl.IsModified());
  Choose(ctrl, 0, 0);  // "Par défaut"
  EXPECT_TRUE(ctrl.IsModified());
  EXPECT_EQ(ctrl.GetRows()[0].choice, 0);
  Choose(ctrl, 0, 3);  // back to 2 decimals: no change
  EXPECT_FALSE(ctrl.IsModified());
  Choose(ctrl, 0, 0);
  Choose(ctrl, 1, 1);  // "Aucun chiffre"
  ctrl.Save();
  EXPECT_EQ(dictionary.written["QTE"], -1);
  EXPECT_EQ(dictionary.written["PRIX"], 0);
}

}  // namespace
