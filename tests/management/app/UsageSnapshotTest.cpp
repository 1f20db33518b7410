// The usage snapshot of a dossier: the documents counted per type, in all
// and since 2018, written to the usage log once the count is complete.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/Piece.h"
#include "framework/crandel/EStatsLog.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CTralonLogSnapshot.h"
#include "tests/management/app/DossierFixture.h"

namespace {

class UsageSnapshot : public dossier_fixture::Dossier {
 protected:
  void Piece(uint8_t type, int32_t numero, EDate date) {
    GDataTable pieces(dict::Piece::kTableId);
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[dict::Piece::TypePiece.offset] = type;
    RecordPut<int32_t>(r, dict::Piece::NumeroPiece.offset, numero);
    RecordPut<EDate>(r, dict::Piece::DatePiece.offset, date);
    ASSERT_GE(pieces.Insert(), 0);
  }
  std::map<std::string, uint64_t> Take(bool stop = false) {
    struct Stopped : CTralonLogSnapshot {
      using CTralonLogSnapshot::CTralonLogSnapshot;
      bool stop = false;
      void AddCounters() override {
        CTralonLogSnapshot::AddCounters();
        if (stop) GetThread()->RequestStop();
      }
    };
    ESchema* schema = ESchema::GetCurrent();
    Stopped snapshot(m_log, schema->GetPathFile(), schema->GetDico());
    snapshot.stop = stop;
    EXPECT_EQ(snapshot.Run(), !stop);
    return snapshot.GetValues();
  }
  std::string Log() const {
    std::ifstream file(m_logPath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  std::string m_logPath = m_root + "/usage.log";
  EStatsLog m_log{Chaine(m_logPath.c_str())};
};

TEST_F(UsageSnapshot, DocumentsAreCountedPerTypeInAllAndSince2018) {
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Take().empty()) << "no document, no value";
  EXPECT_EQ(Log(), "");

  Piece(24, 1, EDate(2017, 12, 31));
  Piece(7, 2, EDate(2020, 5, 1));
  EXPECT_EQ(Take(), (std::map<std::string, uint64_t>{{"Piece_07_2018", 1},
                                                      {"Piece_07_TOTAL", 1},
                                                      {"Piece_TicketCaisse_2018", 0},
                                                      {"Piece_TicketCaisse_TOTAL", 1}}));
  Piece(24, 3, EDate(2018, 1, 1));
  Piece(23, 4, EDate(2024, 3, 1));
  const auto values = Take();
  EXPECT_EQ(values.at("Piece_TicketCaisse_TOTAL"), 2u);
  EXPECT_EQ(values.at("Piece_TicketCaisse_2018"), 1u);
  EXPECT_EQ(values.at("Piece_Vente_TOTAL"), 1u);
  EXPECT_NE(Log().find("\tPiece_Vente_2018=1\n"), std::string::npos) << Log();

  // Asked to stop: no value is set or written.
  std::remove(m_logPath.c_str());
  EXPECT_TRUE(Take(true).empty());
  EXPECT_EQ(Log(), "");
}

TEST_F(UsageSnapshot, AnInteractiveOpeningHasOneOfItsDossierUntilItCloses) {
  ASSERT_TRUE(Open());
  Piece(23, 1, EDate(2024, 3, 1));
  ASSERT_NE(m_app->GetUsageSnapshot(), nullptr);
  ASSERT_TRUE(m_app->GetUsageSnapshot()->Run());
  EXPECT_EQ(m_app->GetUsageSnapshot()->GetValues().at("Piece_Vente_TOTAL"), 1u);
  std::ifstream file(m_root + "/home/tralon/usage.log");
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("\t-20\t"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\tPiece_Vente_TOTAL=1\n"), std::string::npos) << text.str();
  m_app->CloseAllFiles();
  EXPECT_EQ(m_app->GetUsageSnapshot(), nullptr);
}

}  // namespace
