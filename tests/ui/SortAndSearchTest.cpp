// The sort combo of a list (its entries, labels and icons) and the search
// box that follows the sort field's type.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QtTest/QTest>

#include "business/catalogue/CDepot.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"

namespace {

enum : uint32_t { kCode = 1367, kLibelle = 1000479, kVille = 1000483, kPrincipal = 1000485, kDate = 1000486, kNumero = 1000488 };

class SortAndSearch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dossier.IsReady()); }
  DRubricTable* Rubric() { return m_depots.GetRubric(); }
  int EntryOf(const CTriVariableCombo& combo, uint32_t field) {
    for (int i = 0; i < combo.count(); ++i)
      if (combo.GetIndex(i)->GetField(0) == field) return i;
    return -1;
  }
  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
  CDepot m_depots;
};

TEST_F(SortAndSearch, EntriesAreTheKeysThenFieldsCompletedByKeyZero) {
  QWidget form;
  CTriVariableCombo combo(5538, &form);
  combo.AttachTable(Rubric(), &m_depots);
  // A declared key: fast, its own segments.
  const int code = EntryOf(combo, kCode), label = EntryOf(combo, kLibelle), town = EntryOf(combo, kVille);
  ASSERT_GE(code, 0);
  ASSERT_GE(label, 0);
  ASSERT_GE(town, 0);
  EXPECT_EQ(combo.itemText(code), QStringLiteral("Code"));
  EXPECT_EQ(combo.GetIndex(code)->KeyNumber(), 0);
  EXPECT_EQ(combo.GetIcon(code), int(CTriVariableCombo::kIconFast));
  EXPECT_EQ(combo.GetIndex(label)->KeyNumber(), 1);
  // A field no key begins with: itself then the code, to be built.
  EXPECT_EQ(combo.itemText(town), QStringLiteral("Ville"));
  EXPECT_EQ(combo.GetIndex(town)->Fields(), (std::vector<uint32_t>{kVille, kCode}));
  EXPECT_EQ(combo.GetIcon(town), int(CTriVariableCombo::kIconToBuild));
  EXPECT_EQ(combo.currentIndex(), 0);
  // Choosing an order, then refilling, keeps it.
  combo.SelectIndex(combo.GetIndex(town), true);
  EXPECT_EQ(combo.currentIndex(), town);
  combo.Refill();
  EXPECT_EQ(combo.currentText(), QStringLiteral("Ville"));
  // An empty index selects the first entry without index, or entry 0.
  combo.SelectIndex(nullptr, true);
  EXPECT_EQ(combo.currentIndex(), 0);

  // Excluded keys and variables are never offered.
  CTriVariableCombo restricted(5538, &form);
  restricted.SetExcludedKeys({1});
  restricted.SetExcludedVariables({kVille});
  restricted.AttachTable(Rubric(), &m_depots);
  EXPECT_EQ(EntryOf(restricted, kVille), -1);
  EXPECT_EQ(EntryOf(restricted, kLibelle), -1);
  EXPECT_GE(EntryOf(restricted, kCode), 0);
}

TEST_F(SortAndSearch, AnIndexBuiltInTheFileMakesItsEntryFast) {
  EDataTable own(CDepot::kTableId, Chaine(), -1, 0, false, false, nullptr);
  ASSERT_EQ(own.IsError(), 0);
  QWidget form;
  CTriVariableCombo combo(5538, &form);
  combo.AttachTable(own.GetRubric(), &own);
  const int town = EntryOf(combo, kVille);
  ASSERT_GE(town, 0);
  const EIxIndex wanted = *combo.GetIndex(town);
  ASSERT_TRUE(own.CreateIndex({kVille, kCode}, {0x11, 0x01}));
  combo.MarkIndexBuilt(wanted, own.GetRubric()->GetNbKeys());
  EXPECT_EQ(combo.GetIcon(town), int(CTriVariableCombo::kIconFast));
  EXPECT_EQ(combo.GetIndex(town)->KeyNumber(), own.GetRubric()->GetNbKeys());
}

TEST_F(SortAndSearch, SearchBoxFollowsTheTypeOfTheSortField) {
  QWidget form;
  EEditVariable box(5539, &form);
  form.show();
  const struct {
    uint32_t field;
    const char* typed;
    const char* kept;     // what the text editor keeps; null: no text editor
    int editor;
  } cases[] = {
      {kLibelle, "Depot du port de commerce de Brest", "Depot du port de commerce de Br", EEditVariable::kText},
      {kNumero, "-12a3", "-123", EEditVariable::kText},
      {kPrincipal, "x7", "7", EEditVariable::kText},
      {kDate, nullptr, nullptr, EEditVariable::kDate},
  };
  for (const auto& c : cases) {
    const EIxIndex index(-1, {c.field, kCode});
    box.AdaptToIndex(&index, 0, Rubric());
    ASSERT_TRUE(box.GetActiveEditor());
    EXPECT_EQ(box.GetActiveEditor()->objectName(), QStringLiteral("ctl%1").arg(c.editor)) << c.field;
    EXPECT_TRUE(box.GetActiveEditor()->isVisible());
    if (c.kept) {
      QTest::keyClicks(box.GetTextEditor(), ToQString(Chaine(c.typed)));
      EXPECT_EQ(box.GetValue().toString(), ToQString(Chaine(c.kept))) << c.field;
    } else {
      EXPECT_FALSE(box.GetTextEditor()->isVisible());
      EXPECT_FALSE(box.IsEmpty());
    }
  }
  // A position past the last segment is the first one.
  const EIxIndex index(-1, {kDate, kCode});
  box.AdaptToIndex(&index, 5, Rubric());
  EXPECT_EQ(box.GetActiveEditor()->objectName(), QStringLiteral("ctl%1").arg(int(EEditVariable::kDate)));
  EXPECT_TRUE(box.IsEmpty() == false);
}

}  // namespace
