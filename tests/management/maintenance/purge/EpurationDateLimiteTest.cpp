// The limit date of a purge: six years before the last transferred
// invoice, supplier invoice or ticket, the day before that month's last
// day (February and year ends), and the day shown after it.
#include "management/maintenance/purge/EpurationDateLimite.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/ELoc.h"
#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/Piece.h"
#include "tests/management/app/DossierFixture.h"

namespace {

namespace P = dict::Piece;

TEST(PurgeLimitDate, SixYearsBeforeTheDayBeforeTheMonthsLastDay) {
  const struct {
    EDate last, limit;
  } cases[] = {
      {EDate(2020, 3, 15), EDate(2014, 3, 30)}, {EDate(2024, 2, 29), EDate(2018, 2, 27)},
      {EDate(2022, 2, 1), EDate(2016, 2, 28)},  {EDate(2024, 12, 31), EDate(2018, 12, 30)},
      {EDate(2025, 1, 1), EDate(2019, 1, 30)},  {EDate(), EDate()},
  };
  for (const auto& c : cases) EXPECT_EQ(EpurationDateLimiteDepuis(c.last), c.limit) << c.last.DateToString();
  const uint32_t old = ELoc::GetFormatLCID();
  ELoc::SetFormatLCID(0x040C);
  EXPECT_EQ(std::string(EpurationDateAffichee(EDate(2018, 2, 27)).GetString()), "28/02/2018");
  EXPECT_EQ(std::string(EpurationDateAffichee(EDate(2018, 12, 30)).GetString()), "31/12/2018");
  ELoc::SetFormatLCID(old);
}

class PurgeLimitDossier : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
  }
  void Add(uint8_t type, int32_t number, const EDate& date, uint8_t state) {
    GDataTable pieces(P::kTableId);
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[P::TypePiece.offset] = type;
    RecordPutText(r, P::PrefixePiece.offset, P::PrefixePiece.width, "FA");
    RecordPut<int32_t>(r, P::NumeroPiece.offset, number);
    RecordPut<EDate>(r, P::DatePiece.offset, date);
    r[P::Cloture.offset] = state;
    ASSERT_GE(pieces.Insert(), 0);
  }
};

TEST_F(PurgeLimitDossier, TheLatestTransferredInvoiceSupplierInvoiceOrTicketGivesIt) {
  EDate limit(2000, 1, 1);
  EXPECT_FALSE(CalculerDateLimiteEpuration(limit));
  EXPECT_TRUE(limit.IsEmpty());
  // Not transferred, closed only, or of another kind: none counts.
  Add(23, 1, EDate(2026, 6, 1), 0);
  Add(24, 2, EDate(2026, 6, 2), 1);
  Add(20, 3, EDate(2026, 6, 3), 2);
  Add(22, 4, EDate(2026, 6, 4), 2);
  EXPECT_FALSE(CalculerDateLimiteEpuration(limit));
  // A transferred ticket alone, then a later supplier invoice, and an
  // earlier invoice that changes nothing.
  Add(24, 5, EDate(2024, 2, 29), 2);
  ASSERT_TRUE(CalculerDateLimiteEpuration(limit));
  EXPECT_EQ(limit, EDate(2018, 2, 27));
  Add(12, 6, EDate(2024, 12, 31), 2);
  Add(23, 7, EDate(2021, 5, 10), 2);
  ASSERT_TRUE(CalculerDateLimiteEpuration(limit));
  EXPECT_EQ(limit, EDate(2018, 12, 30));
}

}  // namespace
