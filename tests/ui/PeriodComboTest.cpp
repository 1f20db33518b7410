// The period combo: its entries, the dates of each period, the choice
// saved under the caller's key and the parent told of a new period.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include <algorithm>

#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace period_combo_test {

namespace {

// A combo whose depot answers are the test's.
class Combo : public EComboDefaultDate {
 public:
  Combo(QWidget* parent, const EDate& today, const EDate& inventory = EDate())
      : EComboDefaultDate(12, parent), m_inventaire(inventory) {
    SetToday(today);
  }

 protected:
  EDate LireDernierInventaire() const override { return m_inventaire; }

 private:
  EDate m_inventaire;
};

// The window that receives the combo's 2125.
class Owner : public QWidget {
 public:
  bool event(QEvent* event) override {
    if (EWindowMessage* m = EWindowMessage::From(event)) {
      if (m->message == 2125) told.push_back(static_cast<int>(m->wParam));
      return true;
    }
    return QWidget::event(event);
  }
  std::vector<int> told;
};

class PeriodComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    root = "/tmp/period-combo-XXXXXX";
    ASSERT_TRUE(mkdtemp(root.data()));
    settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (root + "/settings").c_str());
  }
  void TearDown() override {
    settings.reset();
    std::filesystem::remove_all(root);
  }
  static void Flush() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  std::string root;
  std::unique_ptr<ScopedEnv> settings;
  const Chaine key = "Liste Factures";
};

bool Same(const EDate& a, const EDate& b) { return a == b; }

TEST_F(PeriodComboTest, EntriesAndTheDatesOfEachPeriod) {
  Owner owner;
  CDateEdit startEdit(10, &owner), endEdit(11, &owner);
  Combo combo(&owner, EDate(2017, 3, 15));
  EDate start, end;
  combo.SetNotifyAfterInit(false);
  combo.Init(&startEdit, &endEdit, &start, &end, &key, 0, 0, 0, 0, false);
  // No table: no "Toutes"; nothing saved: "Douze derniers mois".
  ASSERT_EQ(combo.count(), 17);
  EXPECT_EQ(combo.itemText(0), ToQString(Chaine("Aujourd'hui")));
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_EQ(combo.itemText(4), ToQString(EDate(2017, 3, 1).DateToString(EDate::formatMonthYear)));
  EXPECT_EQ(combo.itemText(15), ToQString(EDate(2016, 4, 1).DateToString(EDate::formatMonthYear)));
  EXPECT_EQ(combo.itemData(5).toInt(), 2);
  EXPECT_EQ(combo.itemText(16), ToQString(Chaine("Personnalisée")));
  EXPECT_TRUE(owner.told.empty());

  const struct {
    int index;
    EDate start, end;
  } cases[] = {
      {0, EDate(2017, 3, 15), EDate(2017, 3, 15)},  // today
      {2, EDate(2016, 3, 15), EDate(2017, 3, 15)},  // twelve last months
      {1, EDate(2017, 3, 14), EDate(2017, 3, 14)},  // yesterday
      {3, EDate(2017, 1, 1), EDate(2017, 12, 31)},  // this year
      {5, EDate(2017, 2, 1), EDate(2017, 2, 28)},   // February
      {14, EDate(2016, 5, 1), EDate(2016, 5, 31)},  // May, last year
      {16, EDate(2016, 5, 1), EDate(2016, 5, 31)},  // free: the dates of the period before
  };
  for (const auto& c : cases) {
    combo.setCurrentIndex(c.index);
    EXPECT_TRUE(Same(start, c.start)) << c.index << ": " << start.DateToString().GetString();
    EXPECT_TRUE(Same(end, c.end)) << c.index << ": " << end.DateToString().GetString();
    EXPECT_TRUE(Same(startEdit.GetDate(), c.start)) << c.index;
    EXPECT_TRUE(Same(endEdit.GetDate(), c.end)) << c.index;
  }
  Flush();
  ASSERT_EQ(owner.told.size(), std::size(cases));
  EXPECT_EQ(owner.told.front(), 10);  // the start edit's number
}

TEST_F(PeriodComboTest, YesterdayOnTheFirstOfJanuaryIsTheLastDayOfTheYearBefore) {
  QWidget owner;
  Combo combo(&owner, EDate(2017, 1, 1));
  EDate start, end;
  combo.Init(nullptr, nullptr, &start, &end, nullptr, 0, 0, 0, 0, false);
  EXPECT_EQ(combo.currentIndex(), 0);  // no key: "Aujourd'hui"
  combo.setCurrentIndex(1);
  EXPECT_TRUE(Same(start, EDate(2016, 12, 31)));
  EXPECT_TRUE(Same(end, EDate(2016, 12, 31)));
}

TEST_F(PeriodComboTest, SavedChoiceRestoredAppliedOnceAndSavedAgain) {
  // An index out of range reads as the first entry.
  ERegKey(key)["Période"].Set(19u);
  {
    Owner owner;
    Combo combo(&owner, EDate(2017, 3, 15));
    EDate start, end;
    combo.Init(nullptr, nullptr, &start, &end, &key, 0, 0, 0, 0, false);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(start.IsEmpty());  // applied only once the caller is done
    Flush();
    EXPECT_TRUE(Same(start, EDate(2017, 3, 15)));
    EXPECT_EQ(owner.told, std::vector<int>{12});  // no start edit: the combo's own number
  }
  // "Personnalisée" saved: the saved dates come back, an unreadable one
  // keeps the caller's date.
  ERegKey(key)["Période"].Set(16u);
  ERegKey(key)["Date Début"].Set(Chaine("02/01/2017"));
  ERegKey(key)["Date Fin"].Set(Chaine("31/04/2017"));  // no such day
  EDate start(2016, 6, 1), end(2016, 6, 30);
  {
    QWidget owner;
    Combo combo(&owner, EDate(2017, 3, 15));
    combo.Init(nullptr, nullptr, &start, &end, &key, 0, 0, 0, 0, false);
    Flush();
    EXPECT_TRUE(Same(start, EDate(2017, 1, 2)));
    EXPECT_TRUE(Same(end, EDate(2016, 6, 30)));
    combo.setCurrentIndex(5);  // February
  }
  // Saved when the combo goes.
  EXPECT_EQ(ERegKey(key)["Période"].Get(0u), 5u);
  // Day first whatever the user's locale.
  EXPECT_EQ(ERegKey(key)["Date Début"].Get(Chaine()), Chaine("01/02/2017"));
  EXPECT_EQ(ERegKey(key)["Date Fin"].Get(Chaine()), Chaine("28/02/2017"));
}

// A list kept between openings sets its combo up again: the saved period
// is read again and the entries made again for another day.
TEST_F(PeriodComboTest, SetUpAgainReadsTheSavedPeriodAndTheMonthsOfTheDay) {
  Owner owner;
  CDateEdit startEdit(10, &owner), endEdit(11, &owner);
  Combo combo(&owner, EDate(2017, 3, 15));
  combo.SetNotifyAfterInit(false);
  EDate start, end;
  combo.Init(&startEdit, &endEdit, &start, &end, &key, 0, 0, 0, 0, false);
  const QString mars = combo.itemText(4);
  ERegKey(key)["Période"].Set(6u);
  combo.setCurrentIndex(9);
  combo.Init(&startEdit, &endEdit, &start, &end, &key, 0, 0, 0, 0, false);
  EXPECT_EQ(combo.currentIndex(), 6);
  EXPECT_EQ(combo.itemText(4), mars);
  EXPECT_EQ(combo.count(), 17);
  combo.SetToday(EDate(2017, 4, 2));
  combo.Init(&startEdit, &endEdit, &start, &end, &key, 0, 0, 0, 0, false);
  EXPECT_EQ(combo.count(), 17);
  EXPECT_NE(combo.itemText(4), mars);
  EXPECT_EQ(combo.itemText(5), mars);
  EXPECT_EQ(combo.itemData(5).toInt(), 3);
}

// Measured from the first time its size is asked: as wide as its longest
// entry, and wider when a longer one comes.
TEST_F(PeriodComboTest, AsWideAsItsLongestEntryFromTheFirstMeasure) {
  Owner owner;
  CDateEdit startEdit(10, &owner), endEdit(11, &owner);
  Combo combo(&owner, EDate(2017, 3, 15));
  combo.SetNotifyAfterInit(false);
  EDate start, end;
  combo.Init(&startEdit, &endEdit, &start, &end, &key, 0, 0, 0, 0, false);
  int longest = 0;
  for (int i = 0; i < combo.count(); ++i)
    longest = std::max(longest, combo.fontMetrics().horizontalAdvance(combo.itemText(i)));
  EXPECT_GE(combo.sizeHint().width(), longest);
  EXPECT_GE(combo.minimumSizeHint().width(), longest);
  const QString longer(60, QChar('W'));
  combo.addItem(longer);
  EXPECT_GE(combo.sizeHint().width(), combo.fontMetrics().horizontalAdvance(longer));
}

TEST(PeriodComboDates, SavedFormIsReadStrictly) {
  EXPECT_EQ(EComboDefaultDate::DateEnTexte(EDate(2017, 3, 5)), Chaine("05/03/2017"));
  const struct {
    const char* text;
    bool read;
    EDate date;
  } cases[] = {
      {"05/03/2017", true, EDate(2017, 3, 5)},   {" 5/3/2017 ", true, EDate(2017, 3, 5)},
      {"29/02/2016", true, EDate(2016, 2, 29)},  {"29/02/2017", false, EDate()},
      {"00/03/2017", false, EDate()},            {"05/13/2017", false, EDate()},
      {"2017-03-05", false, EDate()},            {"05/03/17/1", false, EDate()},
      {"05/03/20177", false, EDate()},           {"+5/03/2017", false, EDate()},
      {"", false, EDate()},
  };
  for (const auto& c : cases) {
    EDate date(2000, 1, 1);
    EXPECT_EQ(EComboDefaultDate::TexteEnDate(c.text, date), c.read) << c.text;
    EXPECT_TRUE(date == (c.read ? c.date : EDate(2000, 1, 1))) << c.text;  // unchanged when refused
  }
}

TEST_F(PeriodComboTest, SavedEntryBeyondTheListSelectsNothingAndChangesNothing) {
  ERegKey(key)["Période"].Set(17u);  // "Dernier Inventaire", not offered here
  Owner owner;
  Combo combo(&owner, EDate(2017, 3, 15));
  EDate start(2016, 1, 1), end(2016, 1, 2);
  combo.Init(nullptr, nullptr, &start, &end, &key, 0, 0, 0, 0, true);
  Flush();
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_TRUE(Same(start, EDate(2016, 1, 1)));
  EXPECT_TRUE(owner.told.empty());
}

TEST_F(PeriodComboTest, LastInventoryOfferedWithAValidDate) {
  const struct {
    EDate inventory;
    int count;
    EDate start, end;
  } cases[] = {
      {EDate(2017, 1, 31), 18, EDate(2017, 1, 31), EDate(2017, 3, 15)},
      {EDate(2017, 4, 2), 18, EDate(2017, 4, 2), EDate(2017, 4, 2)},  // in the future
      {EDate(), 17, EDate(), EDate()},                                 // none: not offered
  };
  for (const auto& c : cases) {
    QWidget owner;
    Combo combo(&owner, EDate(2017, 3, 15), c.inventory);
    EDate start, end;
    combo.SetNotifyAfterInit(false);
    combo.Init(nullptr, nullptr, &start, &end, nullptr, 0, 0, 0, 0, true);
    ASSERT_EQ(combo.count(), c.count);
    if (c.count < 18) continue;
    EXPECT_EQ(combo.itemText(17), ToQString(Chaine("Dernier Inventaire")));
    combo.setCurrentIndex(17);
    EXPECT_TRUE(Same(start, c.start));
    EXPECT_TRUE(Same(end, c.end));
  }
}

// With "Toutes" and "Dernier Inventaire" the list has 19 entries: the
// highest index saved (18, "Dernier Inventaire") is taken again, one above
// it reads as the first entry.
TEST_F(PeriodComboTest, TheHighestSavedIndexIsTheLastInventory) {
  // "Toutes" reads no table here.
  class AvecToutes : public Combo {
   public:
    using Combo::Combo;
    void CalcPeriodeToutes(long, long, int) override {}
  };
  for (const uint32_t saved : {18u, 19u}) {
    SCOPED_TRACE(saved);
    ERegKey(key)["Période"].Set(saved);
    QWidget owner;
    AvecToutes combo(&owner, EDate(2017, 3, 15), EDate(2017, 1, 31));
    EDate start, end;
    combo.SetNotifyAfterInit(false);
    combo.Init(nullptr, nullptr, &start, &end, &key, 1190, 0, 0, 0, true);
    ASSERT_EQ(combo.count(), 19);
    EXPECT_EQ(combo.itemText(18), ToQString(Chaine("Dernier Inventaire")));
    EXPECT_EQ(combo.currentIndex(), saved == 18 ? 18 : 0);
    if (saved != 18) continue;
    ASSERT_TRUE(combo.AppliquerPeriode());
    EXPECT_TRUE(Same(start, EDate(2017, 1, 31)));
    EXPECT_TRUE(Same(end, EDate(2017, 3, 15)));
  }
}

// Set up again, the combo makes its entries again whenever what they come
// from changed since: "Toutes" offered or not, the last inventory offered
// or not, its entries taken away.
TEST_F(PeriodComboTest, SetUpAgainFromOtherSourcesMakesItsEntriesAgain) {
  QWidget owner;
  Combo combo(&owner, EDate(2017, 3, 15), EDate(2017, 1, 31));
  combo.SetNotifyAfterInit(false);
  EDate start, end;
  const struct {
    int table;
    bool inventory;
    int count;
    const char *first, *last;
  } cases[] = {
      {0, false, 17, "Aujourd'hui", "Personnalisée"},
      {1190, false, 18, "Toutes", "Personnalisée"},
      {1190, true, 19, "Toutes", "Dernier Inventaire"},
      {0, true, 18, "Aujourd'hui", "Dernier Inventaire"},
      {0, false, 17, "Aujourd'hui", "Personnalisée"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    combo.Init(nullptr, nullptr, &start, &end, nullptr, c.table, 0, 0, 0, c.inventory);
    ASSERT_EQ(combo.count(), c.count);
    EXPECT_EQ(combo.itemText(0), ToQString(Chaine(c.first)));
    EXPECT_EQ(combo.itemText(c.count - 1), ToQString(Chaine(c.last)));
  }
  combo.clear();
  combo.Init(nullptr, nullptr, &start, &end, nullptr, 0, 0, 0, 0, false);
  EXPECT_EQ(combo.count(), 17);
}

}  // namespace

}  // namespace period_combo_test
