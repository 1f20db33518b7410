// The article statistics of a period, computed from the records kept per
// article, depot and year.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_stat_art_periode_test {

namespace S = dict::StatArt;

class StatArtPeriode : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    m_article.assign(dict::Article::kSize, 0);
    std::strcpy(reinterpret_cast<char*>(m_article.data()), "A1");
    // The price a stock valued below zero falls back on.
    RecordPut<double>(m_article.data(), dict::Article::PxRevient.offset, 2.5);
  }
  // Month `month` (1 to 12) of the year's record of depot `depot`: the
  // quantities and values of its entries, exits and sales.
  void Mois(const char* depot, int year, int month, double entries, double exits, double sold = 0,
            double entriesValue = 0, double exitsValue = 0) {
    CStatArt stats;
    uint8_t key[S::Annee.End()] = {};
    std::strcpy(reinterpret_cast<char*>(key), "A1");
    std::strcpy(reinterpret_cast<char*>(key + S::CodeDepot.offset), depot);
    RecordPut<uint16_t>(key, S::Annee.offset, static_cast<uint16_t>(year));
    long pos = stats.GetEqual(0, key, sizeof key);
    if (pos < 0) {
      stats.InitBuffer();
      std::memcpy(stats.GetBuffer(), key, sizeof key);
    }
    auto* r = static_cast<uint8_t*>(stats.GetBuffer());
    const int m = month - 1;
    RecordPut<double>(r, S::EntreesMois.offset + 16 * m, entries);
    RecordPut<double>(r, S::EntreesMois.offset + 16 * m + 8, entriesValue);
    RecordPut<double>(r, S::SortiesMois.offset + 16 * m, exits);
    RecordPut<double>(r, S::SortiesMois.offset + 16 * m + 8, exitsValue);
    RecordPut<double>(r, S::VentesMois.offset + 16 * m, sold);
    ASSERT_GE(pos < 0 ? stats.Insert() : stats.Update(pos), 0);
  }
  double D(const CStatArt& stats, int offset) const {
    return RecordGet<double>(static_cast<const uint8_t*>(stats.GetBuffer()), offset);
  }
  std::string Label(const CStatArt& stats, int slot) const {
    return reinterpret_cast<const char*>(stats.GetBuffer()) + S::SerieLibelleMois.offset + S::SerieLibelleMois.width * slot;
  }

  static std::string MonthYear(int year, int month) {
    return EDate(year, month, 1).DateToString(EDate::formatMonthYear).GetString();
  }

  CatalogueDossier m_dossier;
  std::vector<uint8_t> m_article;
};

TEST_F(StatArtPeriode, WholeMonthsOfThePeriodAfterWhatCameBefore) {
  CStatArt stats;
  EXPECT_FALSE(stats.CalcStats(m_article.data(), Chaine(), EDate(2024, 3, 5), EDate(2024, 3, 5)));
  EXPECT_FALSE(stats.CalcStatsAllDepots(m_article.data(), EDate(2024, 3, 5), EDate(2024, 3, 5)));

  Mois("1", 2023, 11, 100, 0);  // a year before: before the period
  Mois("1", 2024, 1, 10, 4, 4);
  Mois("1", 2024, 2, 0, 6, 6);
  Mois("1", 2024, 3, 5, 1, 1);
  Mois("1", 2024, 4, 50, 0);    // after the period
  struct Case {
    EDate from, to;
    double periodEntries, periodSold, stock;
    std::vector<int> cells;  // the slots holding January, February, March
  };
  const Case cases[] = {
      {EDate(2024, 3, 5), EDate(2024, 3, 5), 5, 1, 104, {-1, -1, 11}},
      {EDate(2024, 1, 31), EDate(2024, 2, 28), 10, 10, 100, {10, 11, -1}},
      {EDate(2024, 1, 15), EDate(2024, 3, 10), 15, 11, 104, {9, 10, 11}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(stats.CalcStats(m_article.data(), Chaine(), c.from, c.to));
    EXPECT_EQ(D(stats, S::QteEntrees3.offset), c.periodEntries) << c.from.DateToString().GetString();
    EXPECT_EQ(D(stats, S::QteVentes3.offset), c.periodSold);
    EXPECT_EQ(D(stats, S::QteStock.offset), c.stock);
    const double entries[] = {10, 0, 5};
    for (int month = 0; month < 3; ++month) {
      if (c.cells[month] < 0) continue;
      EXPECT_EQ(D(stats, S::RRangStockEntrees.offset + 16 * c.cells[month]), entries[month]) << month;
    }
  }
  // Each slot labelled with its month in the current language.
  EXPECT_EQ(Label(stats, 11), MonthYear(2024, 3));
}

TEST_F(StatArtPeriode, EighteenMonthsKeepTheFirstTwelveInTheSeries) {
  for (int month = 1; month <= 12; ++month) Mois("1", 2023, month, month, 0);
  for (int month = 1; month <= 6; ++month) Mois("1", 2024, month, 100 + month, 0);
  CStatArt stats;
  ASSERT_TRUE(stats.CalcStats(m_article.data(), Chaine(), EDate(2023, 1, 1), EDate(2024, 6, 30)));
  EXPECT_EQ(D(stats, S::QteEntrees3.offset), 78 + 621);
  // Slots 6 to 11 hold January to June 2023, 0 to 5 July to December.
  EXPECT_EQ(Label(stats, 6), MonthYear(2023, 1));
  EXPECT_EQ(D(stats, S::RRangStockEntrees.offset + 16 * 6), 1);
  EXPECT_EQ(Label(stats, 0), MonthYear(2023, 7));
  EXPECT_EQ(D(stats, S::RRangStockEntrees.offset), 7);
}

TEST_F(StatArtPeriode, StockValueAndTheSumOverDepots) {
  // A negative value for a positive quantity is valued at the purchase price.
  Mois("1", 2024, 1, 10, 2, 0, 5, 40);
  CStatArt stats;
  ASSERT_TRUE(stats.CalcStats(m_article.data(), Chaine(), EDate(2024, 1, 1), EDate(2024, 1, 31)));
  EXPECT_EQ(D(stats, S::QteStock.offset), 8);
  EXPECT_EQ(D(stats, S::Stock.offset), 8 * 2.5);

  // Two depots: each its own records, the sum over both.
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  Mois("2", 2024, 1, 3, 0);
  ASSERT_TRUE(stats.CalcStats(m_article.data(), "2", EDate(2024, 1, 1), EDate(2024, 1, 31)));
  EXPECT_EQ(D(stats, S::QteStock.offset), 3);
  ASSERT_TRUE(stats.CalcStatsAllDepots(m_article.data(), EDate(2024, 1, 1), EDate(2024, 1, 31)));
  EXPECT_EQ(D(stats, S::QteStock.offset), 11);
  EXPECT_EQ(D(stats, S::QteEntrees3.offset), 13);
}

// The ranking's first pass: the period's sales alone come out as the whole
// computation gives them, rounded alike, in one depot and over all; the
// records read for one depot do not stand for another's.
TEST_F(StatArtPeriode, PeriodSalesAloneAsTheWholeFigures) {
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  // Fractional amounts, a year's end, and more than twelve months.
  const auto ventes = [&](const char* depot, int year, int month, double sold, double net, double margin) {
    Mois(depot, year, month, 0, 0, sold);
    CStatArt stats;
    uint8_t key[S::Annee.End()] = {};
    std::strcpy(reinterpret_cast<char*>(key), "A1");
    std::strcpy(reinterpret_cast<char*>(key + S::CodeDepot.offset), depot);
    RecordPut<uint16_t>(key, S::Annee.offset, static_cast<uint16_t>(year));
    const long pos = stats.GetEqual(0, key, sizeof key);
    ASSERT_GE(pos, 0);
    auto* r = static_cast<uint8_t*>(stats.GetBuffer());
    RecordPut<double>(r, S::MontantVentesNet.At(month - 1), net);
    RecordPut<double>(r, S::Marge.At(month - 1), margin);
    RecordPut<double>(r, S::MontantVentes.At(month - 1), sold);
    ASSERT_GE(stats.Update(pos), 0);
  };
  ventes("1", 2023, 12, 1.5, 10.004, 3.3333);
  ventes("1", 2024, 1, 2, 20.126, -1.005);
  ventes("2", 2023, 12, 0.25, 0.0049, 0.001);
  ventes("2", 2025, 1, 4, 7.777, 2.5);
  using V = CStatArt::VentesPeriode;
  const int series[V::kNombre] = {S::VenduQteMois.offset, S::SerieMontantVentesNet.offset, S::SerieMarge.offset,
                                  S::SerieMontantVentes.offset};
  const int steps[V::kNombre] = {16, 8, 8, 8};
  const int totals[V::kNombre] = {S::QteVentes3.offset, S::MontantVentesNet4.offset, S::Marge4.offset,
                                  S::MontantVentes4.offset};
  struct Case {
    const char* depot;  // null: every depot
    EDate from, to;
  } cases[] = {{"1", EDate(2023, 12, 1), EDate(2024, 1, 31)}, {"2", EDate(2023, 11, 15), EDate(2025, 2, 10)},
               {nullptr, EDate(2023, 11, 1), EDate(2025, 2, 28)}, {"1", EDate(2023, 11, 1), EDate(2025, 2, 28)},
               {nullptr, EDate(2023, 12, 31), EDate(2023, 12, 31)}};
  CStatArt whole, alone;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depot ? c.depot : "all");
    const bool computed = c.depot ? whole.CalcStats(m_article.data(), c.depot, c.from, c.to)
                                  : whole.CalcStatsAllDepots(m_article.data(), c.from, c.to);
    V sales;
    ASSERT_EQ(c.depot ? alone.CalcVentesPeriode(m_article.data(), c.depot, c.from, c.to, sales)
                      : alone.CalcVentesPeriodeAllDepots(m_article.data(), c.from, c.to, sales),
              computed);
    ASSERT_TRUE(computed);
    for (int f = 0; f < V::kNombre; ++f) {
      EXPECT_EQ(sales.total[f], D(whole, totals[f])) << f;
      for (int m = 0; m < 12; ++m) EXPECT_EQ(sales.serie[f][m], D(whole, series[f] + steps[f] * m)) << f << " " << m;
    }
    EXPECT_TRUE(sales.Activite());
  }
  // A depot without records, and a period ending before it starts.
  ASSERT_GE(m_dossier.AddDepot("3", "Vide"), 0);
  V sales;
  EXPECT_FALSE(alone.CalcVentesPeriode(m_article.data(), "3", EDate(2024, 1, 1), EDate(2024, 12, 31), sales));
  EXPECT_FALSE(sales.Activite());
  EXPECT_FALSE(alone.CalcVentesPeriode(m_article.data(), "1", EDate(2024, 2, 1), EDate(2024, 1, 31), sales));
  EXPECT_FALSE(whole.CalcStats(m_article.data(), "3", EDate(2024, 1, 1), EDate(2024, 12, 31)));
}

}  // namespace c_stat_art_periode_test
