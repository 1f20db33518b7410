// Period combos and the date edits linked to them.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QStatusBar>
#include <QtTest/QTest>

#include "framework/qt/QtText.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

// A combo whose default depot's last inventory is the test's.
class Combo : public EComboDefaultDate {
 public:
  Combo(QWidget* parent, const EDate& inventory) : EComboDefaultDate(12, parent), m_inventaire(inventory) {}

 protected:
  EDate LireDernierInventaire() const override { return m_inventaire; }

 private:
  EDate m_inventaire;
};

TEST(MonthCombo, EachEntryGivesTheFirstDaysOfItsMonths) {
  EnsureQt();
  const EDate today(2024, 3, 15);
  const struct {
    int index;
    EDate start, end;
  } cases[] = {
      {0, EDate(2023, 4, 1), EDate(2024, 3, 1)},   // twelve last months
      {1, EDate(2024, 1, 1), EDate(2024, 12, 1)},  // this year
      {2, EDate(2024, 3, 1), EDate(2024, 3, 1)},   // this month
      {5, EDate(2023, 12, 1), EDate(2023, 12, 1)},  // three months ago, last year
      {13, EDate(2023, 4, 1), EDate(2023, 4, 1)},  // eleven months ago
      {14, EDate(2022, 7, 1), EDate(2024, 3, 1)},  // free: months kept, an invalid date becomes today
  };
  for (const auto& c : cases) {
    QWidget form;
    CDateEdit startEdit(10, &form), endEdit(11, &form);
    EComboDefaultMonth combo(12, &form);
    EDate start(2022, 7, 20), end;
    end.SetEmpty();
    combo.SetToday(today);
    combo.SetNotifyAfterInit(false);
    combo.Init(&startEdit, &endEdit, &start, &end, nullptr, 0, 0, 0, 0, false);
    ASSERT_EQ(combo.count(), 15);
    EXPECT_EQ(combo.currentIndex(), 0);  // nothing saved: "Douze derniers mois"
    combo.setCurrentIndex(-1);
    EXPECT_EQ(combo.itemText(0), ToQString(Chaine("Douze derniers mois")));
    EXPECT_EQ(combo.itemText(14), ToQString(Chaine("Personnalisée")));
    EXPECT_EQ(combo.itemData(2).toInt(), 3);
    combo.setCurrentIndex(c.index);
    EXPECT_EQ(combo.GetCurrentPeriod(), c.index);
    EXPECT_TRUE(start == c.start) << c.index << " " << start.GetYear() << "-" << start.GetMonth();
    EXPECT_TRUE(end == c.end) << c.index;
    EXPECT_TRUE(startEdit.GetDate() == c.start) << c.index;
  }
}

TEST(DateEdit, ADateChangedByHandMovesTheComboToTheFreePeriod) {
  EnsureQt();
  const EDate inventory(2024, 1, 31);
  const struct {
    bool table, offer;
    EDate typed;
    int count, period;
  } cases[] = {
      {true, true, EDate(2024, 2, 2), 19, 17},
      {true, true, inventory, 19, 17},
      {false, true, EDate(2024, 2, 2), 18, 16},
      {false, true, inventory, 18, 17},  // the inventory date itself
      {true, false, EDate(2024, 2, 2), 18, 17},
  };
  for (const auto& c : cases) {
    QWidget form;
    CDateEdit startEdit(10, &form), endEdit(11, &form);
    Combo combo(&form, inventory);
    EDate start, end;
    startEdit.SetPeriodCombo(&combo);
    combo.SetToday(EDate(2024, 3, 15));
    combo.SetNotifyAfterInit(false);
    combo.Init(&startEdit, &endEdit, &start, &end, nullptr, c.table ? 2005 : 0, 0, 0, 0, c.offer);
    ASSERT_EQ(combo.count(), c.count);
    combo.ShowPeriod(3);
    startEdit.setDate(QDate(c.typed.GetYear(), c.typed.GetMonth(), c.typed.GetDay()));
    EXPECT_EQ(combo.currentIndex(), c.period) << c.count;
  }
  // A combo of 14 entries or fewer is no period combo: left alone.
  QWidget form;
  CDateEdit edit(10, &form);
  EComboDefaultMonth small(12, &form);
  small.addItems({QStringLiteral("a"), QStringLiteral("b")});
  small.setCurrentIndex(1);
  edit.SetPeriodCombo(&small);
  edit.setDate(QDate(2024, 2, 2));
  EXPECT_EQ(small.currentIndex(), 1);
}

TEST(DateEdit, OutOfRangeIsKeptAndShownInTheStatusBarForAMoment) {
  EnsureQt();
  QMainWindow main;
  auto* edit = new GDateEdit(10, &main);
  main.setCentralWidget(edit);
  edit->SetLimits(EDate(2024, 1, 1), EDate(2024, 12, 31));
  edit->SetDate(EDate(2025, 6, 1));
  edit->OnKillFocus(nullptr);
  EXPECT_EQ(main.statusBar()->currentMessage(), ToQString(Chaine("Valeur en dehors des limites")));
  EXPECT_TRUE(edit->GetDate() == EDate(2025, 6, 1));
  // The message goes by itself, without holding the window up.
  QTest::qWait(GDateEdit::kRangeMessageMs + 200);
  EXPECT_TRUE(main.statusBar()->currentMessage().isEmpty());
  // An empty date is in range.
  edit->SetDate(EDate());
  EXPECT_TRUE(edit->GetDate().IsEmpty());
  EXPECT_TRUE(edit->IsInMinMax());
}

}  // namespace
