#include "reports/documents/JournalBreaks.h"

#include <gtest/gtest.h>
#include <locale.h>

namespace {

using journal::VatLine;

TEST(JournalBreaks, WeekEndsOnTheChosenDayInEitherOrder) {
  EXPECT_EQ(journal::WeekDay(EDate(2024, 3, 10)), 7);  // a Sunday
  EXPECT_EQ(journal::WeekDay(EDate(2024, 3, 11)), 1);
  struct Case {
    EDate previous, current;
    int weekDay;
    bool breaks;
    EDate subtotal;
  };
  const Case cases[] = {
      {EDate(2024, 3, 10), EDate(2024, 3, 11), 7, true, EDate(2024, 3, 10)},
      {EDate(2024, 3, 10), EDate(2024, 3, 11), 1, false, EDate(2024, 3, 11)},
      {EDate(2024, 3, 1), EDate(2024, 3, 11), 3, true, EDate(2024, 3, 6)},  // ten days apart
      {EDate(2024, 3, 12), EDate(2024, 3, 13), 7, false, EDate(2024, 3, 17)},
      // Read in descending order: Monday then the Sunday before.
      {EDate(2024, 3, 11), EDate(2024, 3, 10), 7, true, EDate(2024, 3, 17)},
      {EDate(2024, 3, 11), EDate(2024, 3, 10), 1, false, EDate(2024, 3, 11)},
  };
  for (const Case& c : cases) {
    EDate subtotal;
    EXPECT_EQ(journal::WeekBreaks(c.previous, c.current, c.weekDay, &subtotal), c.breaks)
        << c.previous.GetDay() << " " << c.current.GetDay() << " " << c.weekDay;
    EXPECT_EQ(subtotal, c.subtotal) << c.previous.GetDay() << " " << c.current.GetDay();
  }
}

TEST(JournalBreaks, MonthBreakComparesYearAndMonth) {
  EXPECT_TRUE(journal::MonthBreaks(EDate(2024, 3, 15), EDate(2024, 4, 15)));
  EXPECT_FALSE(journal::MonthBreaks(EDate(2024, 3, 1), EDate(2024, 3, 31)));
  EXPECT_TRUE(journal::MonthBreaks(EDate(2023, 1, 10), EDate(2024, 1, 10)));
  EXPECT_TRUE(journal::MonthBreaks(EDate(2024, 4, 1), EDate(2024, 3, 31)));
}

TEST(JournalBreaks, BreakdownCodesAndLabels) {
  {
    // The codes keep their point in a French process, as the journal's
    // fixed format has it.
    const locale_t french = newlocale(LC_NUMERIC_MASK, "fr_FR.UTF-8", nullptr);
    ASSERT_NE(french, locale_t(nullptr)) << "the fr_FR.UTF-8 locale is missing (tools/setup.sh makes it)";
    const locale_t previous = uselocale(french);
    EXPECT_STREQ(journal::RateCode(20, 2).GetString(), " 20.00");
    EXPECT_STREQ(journal::RateCode(5.5, 2).GetString(), "  5.50");
    EXPECT_STREQ(journal::RateCode(5.5, 1).GetString(), "   5.5");
    uselocale(previous);
    freelocale(french);
  }
  EXPECT_DOUBLE_EQ(journal::ShippingBase(10.00, 5, 2), 9.50);
  EXPECT_DOUBLE_EQ(journal::ShippingBase(10.01, 5, 2), 9.51);
  EXPECT_STREQ(journal::ShippingLabel(false, 0, 2).GetString(), "Frais de Port Exo.");
  EXPECT_STREQ(journal::ShippingLabel(true, 20, 2).GetString(), "Frais de Port Exo.");
  EXPECT_STREQ(journal::ShippingLabel(false, 20, 2).GetString(), " 20.00");
  EXPECT_STREQ(journal::ExemptLabel(1).GetString(), "U.E.");
  EXPECT_STREQ(journal::ExemptLabel(2).GetString(), "Export");
  EXPECT_STREQ(journal::ExemptLabel(0).GetString(), "Exo");
  EXPECT_STREQ(journal::ExemptLabel(5).GetString(), "Exo");
}

TEST(JournalBreaks, RoundingDifferenceGoesToTheFirstLineForSalesTheLastForPurchases) {
  const std::vector<VatLine> lines{{" 20.00", 33.33, 6.67}, {"  5.50", 10.00, 0.55}};
  std::vector<VatLine> sales = lines;
  journal::AdjustRounding(sales, 43.34, 7.22, true, 2);
  EXPECT_DOUBLE_EQ(sales[0].base, 33.34);
  EXPECT_DOUBLE_EQ(sales[1].base, 10.00);
  EXPECT_DOUBLE_EQ(sales[0].vat, 6.67);
  std::vector<VatLine> purchases = lines;
  journal::AdjustRounding(purchases, 43.34, 7.22, false, 2);
  EXPECT_DOUBLE_EQ(purchases[0].base, 33.33);
  EXPECT_DOUBLE_EQ(purchases[1].base, 10.01);
  std::vector<VatLine> none;
  journal::AdjustRounding(none, 1, 1, true, 2);
  EXPECT_TRUE(none.empty());
}

}  // namespace
