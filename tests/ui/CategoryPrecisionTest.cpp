// The decimals of the categories of numeric fields: what the grid shows,
// what counts as a change and what it writes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>
#include <memory>
#include <stdlib.h>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/grid/ECategoryEditorCtrl.h"

namespace {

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
  DDicoHandler dictionary;
  ECategoryEditorCtrl ctrl;
  ctrl.Init(&dictionary);
  EXPECT_EQ(ctrl.GetGrid().GetNbRows(), 0);
  EXPECT_FALSE(ctrl.IsModified());
}

// A category without a precision of its own shows "Par défaut"; going back
// to the first choice is no change; "Par défaut" gives the default back.
TEST_F(CategoryPrecision, ParDefautWritesMinusOne) {
  DDicoHandler dictionary;
  dictionary.GetDico()->GetCategories().push_back({"QTE", "Nom QTE", 2});
  dictionary.GetDico()->GetCategories().push_back({"PRIX", "Nom PRIX", DDico::kPrecisionNotSet});
  ECategoryEditorCtrl ctrl;
  ctrl.resize(400, 200);
  ctrl.show();
  ctrl.Init(&dictionary);
  ASSERT_EQ(ctrl.GetRows().size(), 2u);
  EXPECT_EQ(ctrl.GetRows()[0].choice, 3);
  EXPECT_STREQ(ctrl.GetRows()[0].name, "Nom QTE");
  EXPECT_EQ(ctrl.GetRows()[1].choice, 0);
  EXPECT_FALSE(ctrl.IsModified());
  Choose(ctrl, 0, 0);  // "Par défaut"
  EXPECT_TRUE(ctrl.IsModified());
  EXPECT_EQ(ctrl.GetRows()[0].choice, 0);
  Choose(ctrl, 0, 3);  // back to 2 decimals: no change
  EXPECT_FALSE(ctrl.IsModified());
  Choose(ctrl, 0, 0);
  Choose(ctrl, 1, 1);  // "Aucun chiffre"
  ctrl.Save();
  EXPECT_EQ(dictionary.GetPrecision("QTE", 0), DDico::kPrecisionNotSet);
  EXPECT_EQ(dictionary.GetPrecision("PRIX", 0), 0);
}

// The editor over the program's own dictionary: every category with its
// precision, and what is saved is what the dictionary handler then gives.
TEST_F(CategoryPrecision, TheDictionarysCategories) {
  DDicoHandler dictionary;
  ASSERT_TRUE(dictionary.Load(TRALON_DIC)) << dictionary.GetLoadError().GetString();
  ECategoryEditorCtrl ctrl;
  ctrl.resize(400, 300);
  ctrl.show();
  ctrl.Init(&dictionary);
  const std::vector<ECategoryEditorCtrl::Row>& rows = ctrl.GetRows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_TRUE(dictionary.GetCategoryID(int(rows.size())).IsEmpty());
  EXPECT_EQ(ctrl.GetGrid().GetNbRows(), int(rows.size()));
  int prix = -1, quantite = -1;
  for (int i = 0; i < int(rows.size()); ++i) {
    const Chaine id = dictionary.GetCategoryID(i);
    EXPECT_EQ(Chaine(rows[i].id), id);
    EXPECT_EQ(Chaine(rows[i].name), dictionary.GetCategoryDisplayName(id));
    EXPECT_EQ(rows[i].choice, dictionary.GetPrecision(id, 0) + 1) << id.GetString();
    if (id == "Prix") prix = i;
    if (id == "Quantité") quantite = i;
  }
  ASSERT_GE(prix, 0);
  ASSERT_GE(quantite, 0);
  std::vector<int> before;
  for (const auto& row : rows) before.push_back(dictionary.GetPrecision(row.id, 0));

  Choose(ctrl, prix, 4);      // "3 chiffres"
  Choose(ctrl, quantite, 0);  // "Par défaut"
  EXPECT_TRUE(ctrl.IsModified());
  ctrl.Save();
  for (int i = 0; i < int(rows.size()); ++i) {
    const int expected = i == prix ? 3 : i == quantite ? int(DDico::kPrecisionNotSet) : before[i];
    EXPECT_EQ(dictionary.GetPrecision(rows[i].id, 0), expected) << rows[i].id;
  }
  // Shown again, the saved precisions are the first choices.
  ctrl.Init(&dictionary);
  EXPECT_EQ(ctrl.GetRows()[prix].choice, 4);
  EXPECT_EQ(ctrl.GetRows()[quantite].choice, 0);
  EXPECT_FALSE(ctrl.IsModified());
}

}  // namespace
