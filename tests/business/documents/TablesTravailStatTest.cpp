// The statistics work tables: the comparative rows' periods and their
// evolutions, the collection rows' remainders, and the sales by tariff
// sorted by turnover.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CStatParTarif.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CTQstat.h"
#include "business/documents/CTQstatColl.h"
#include "dict/Ligne.h"
#include "dict/TQstat.h"
#include "dict/TQstatColl.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace tables_travail_stat_test {

namespace {

namespace Q = dict::TQstatColl;

double Get(const void* r, int offset) { return RecordGet<double>(static_cast<const uint8_t*>(r), offset); }

}  // namespace

// Four periods added into a total row: each period's evolution on the one
// before, 0 where either is 0; a row's own evolutions with its number.
TEST(CTQstat, PeriodsAndTheirEvolutions) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CTQstat rows;
  struct Cas {
    std::array<double, 4> periodes;
    std::array<double, 3> ratios;
  };
  for (const Cas& c : {Cas{{40, 50, 60, 30}, {0.25, 0.2, -0.5}}, Cas{{40, 0, 20, 20}, {0, 0, 0}},
                       Cas{{0, 10, 20, 0}, {0, 1, 0}}}) {
    rows.InitBuffer();
    auto* r = static_cast<uint8_t*>(rows.GetBuffer());
    for (int k = 0; k < 4; ++k) RecordPut(r, CTQstat::kPeriodes + 8 * k, c.periodes[static_cast<size_t>(k)]);
    RecordPut(r, CTQstat::kTotal, c.periodes[0] + c.periodes[1] + c.periodes[2] + c.periodes[3]);
    std::vector<uint8_t> total(static_cast<size_t>(rows.GetSizeBuffer()), 0);
    rows.AjouterPeriodes(total.data());
    rows.AjouterPeriodes(total.data());
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(Get(total.data(), CTQstat::kRatios + 8 * k), c.ratios[static_cast<size_t>(k)]) << k;
    EXPECT_DOUBLE_EQ(Get(total.data(), CTQstat::kTotal), 2 * RecordGet<double>(r, CTQstat::kTotal));
    rows.SetPeriode(3);
    EXPECT_EQ(RecordGet<int32_t>(r, CTQstat::kNumeroPeriode), 3);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(Get(r, CTQstat::kRatios + 8 * k), c.ratios[static_cast<size_t>(k)]);
    rows.ClearPeriods();
    EXPECT_EQ(Get(r, CTQstat::kTotal), 0);
  }

  // Lines cumulated by party, in thousands, one row per party.
  std::vector<uint8_t> ligne(static_cast<size_t>(dict::Ligne::kSize), 0);
  std::strcpy(reinterpret_cast<char*>(ligne.data() + dict::Ligne::CodeTiers.offset), "C1");
  RecordPut(ligne.data(), dict::Ligne::MontantHTNet.offset, 1500.0);
  ASSERT_GE(rows.CumulLigne(0, ligne.data(), true, false), 0);
  ASSERT_GE(rows.CumulLigne(2, ligne.data(), true, false), 0);
  ASSERT_GE(rows.CumulLigne(2, ligne.data(), true, false), 0);
  ASSERT_GE(rows.GetEqual(CTQstat::kCleCode, "C1", 3), 0);
  EXPECT_DOUBLE_EQ(Get(rows.GetBuffer(), CTQstat::kPeriodes), 1.5);
  EXPECT_DOUBLE_EQ(Get(rows.GetBuffer(), CTQstat::kPeriodes + 16), 3);
  EXPECT_DOUBLE_EQ(Get(rows.GetBuffer(), CTQstat::kTotal), 4.5);
  EXPECT_EQ(rows.GetNbTotalDatas(false), 1);

  // A row of a month shows its month; one of a date its week.
  namespace T = dict::TQstat;
  rows.InitBuffer();
  auto* m = static_cast<uint8_t*>(rows.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(m), "M");
  RecordPut<uint16_t>(m, T::Annee.offset, 2025);
  RecordPut<int16_t>(m, T::Mois.offset, 6);
  const long mois = rows.Insert();
  ASSERT_GE(mois, 0);
  ASSERT_GE(rows.GetEqual(CTQstat::kCleCode, "M", 2), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m + T::LibelleMois.offset)),
            EDate(2025, 6, 1).DateToString(EDate::formatMonthYear).GetString());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m + T::LibelleSemaine.offset)), "");
  RecordPut(m, T::Date147.offset, EDate(2025, 6, 10));
  ASSERT_GE(rows.Update(mois), 0);
  ASSERT_GE(rows.GetEqual(CTQstat::kCleCode, "M", 2), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m + T::LibelleSemaine.offset)), "Semaine 24");
}

// What remains of the purchases after each column's sales; rows added up.
TEST(CTQstatColl, RemaindersPerColumnAndSums) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CTQstatColl rows;
  auto* r = static_cast<uint8_t*>(rows.GetBuffer());
  RecordPut(r, Q::QteAchete.offset, 100.0);
  RecordPut(r, Q::MontantAchete.offset, 1000.0);
  RecordPut(r, Q::MontantAchete2.offset, 1200.0);
  for (int c = 0; c < 4; ++c) {
    RecordPut(r, Q::QteVendu.At(c), 10.0 * (c + 1));
    RecordPut(r, Q::MontantVendu.At(c), 120.0 * (c + 1));
    RecordPut(r, Q::MontantVendu2.At(c), 100.0 * (c + 1));
  }
  rows.CalcRestes();
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Get(r, Q::QteReste.At(c)), 100 - 10 * (c + 1)) << c;
    EXPECT_EQ(Get(r, Q::MontantReste.At(c)), 1200 - 120 * (c + 1)) << c;
    EXPECT_EQ(Get(r, Q::MontantReste2.At(c)), 1000 - 100 * (c + 1)) << c;
  }
  std::vector<uint8_t> total(static_cast<size_t>(rows.GetSizeBuffer()), 0);
  rows.AjouterA(total.data());
  rows.AjouterA(total.data());
  EXPECT_EQ(Get(total.data(), Q::QteReste.At(3)), 120);
  EXPECT_EQ(Get(total.data(), Q::MontantAchete2.offset), 2400);
  rows.Raz();
  EXPECT_EQ(Get(r, Q::QteVendu.At(2)), 0);
  EXPECT_EQ(Get(r, Q::MontantAchete.offset), 0);
}

// The tariffs by turnover, the highest first, equal ones in their order;
// the company's names come with a new record; a record read again after an
// update shows the new order.
TEST(CStatParTarif, EntriesSortedByTurnoverStably) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CStatParTarif jours;
  jours.InitBuffer();
  auto* r = static_cast<uint8_t*>(jours.GetBuffer());
  const auto entree = [&](int k) { return r + CStatParTarif::kEntrees + CStatParTarif::kTailleEntree * k; };
  const auto triee = [&](int rang) { return r + CStatParTarif::kTriees + CStatParTarif::kTailleEntree * rang; };
  const double ca[] = {10, 30, 30, 5, 0};
  for (int k = 0; k < 5; ++k) {
    RecordPut<double>(entree(k), CStatParTarif::kCA, ca[k]);
    RecordPut<int32_t>(entree(k), CStatParTarif::kNombre, k + 1);
  }
  EXPECT_EQ(CStatParTarif::Ordre(r), (std::array<int, 5>{1, 2, 0, 3, 4}));
  RecordPut(r, 0, EDate(2025, 6, 10));
  const long pos = jours.Insert();
  ASSERT_GE(pos, 0);
  ASSERT_GE(jours.GetFirst(0), 0);
  EXPECT_EQ(RecordGet<int32_t>(triee(0), CStatParTarif::kNombre), 2);
  EXPECT_EQ(RecordGet<int32_t>(triee(1), CStatParTarif::kNombre), 3);
  EXPECT_EQ(RecordGet<int32_t>(triee(2), CStatParTarif::kNombre), 1);
  EXPECT_EQ(std::strcmp(reinterpret_cast<const char*>(triee(0) + CStatParTarif::kNom),
                        reinterpret_cast<const char*>(entree(1) + CStatParTarif::kNom)), 0);
  RecordPut<double>(entree(3), CStatParTarif::kCA, 99.0);
  ASSERT_GE(jours.Update(pos), 0);
  ASSERT_GE(jours.GetFirst(0), 0);
  EXPECT_EQ(RecordGet<int32_t>(triee(0), CStatParTarif::kNombre), 4);
  EXPECT_EQ(RecordGet<int32_t>(triee(1), CStatParTarif::kNombre), 2);
}

}  // namespace tables_travail_stat_test
