// The transfer document made from quantities chosen per depot: numbered,
// its lines written with their stock moved, and nothing left by a refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

using Dossier = DocumentsDossier;

long NewArticle(const char* code) {
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(static_cast<char*>(articles.GetBuffer()), code);
  return articles.Insert();
}

// The stock of the article in a depot, -999 when the article is missing.
double StockDepot(const char* code, const char* depot) {
  CArticle articles;
  char key[CArticle::kCodeArtSize] = {};
  std::strcpy(key, code);
  if (articles.GetEqual(0, key, sizeof key) < 0) return -999;
  return articles.GetStockDepot(depot);
}

int CountRecords(GDataTable& table) {
  int n = 0;
  for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) ++n;
  return n;
}

class TransfertDepots : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_GE(m_dossier.AddDepot("2", "Entrepôt"), 0);
    ASSERT_GE(m_dossier.AddDepot("3", "Magasin"), 0);
    ASSERT_GE(NewArticle("A1"), 0);
    ASSERT_GE(NewArticle("B2"), 0);
  }
  Dossier m_dossier;
};

TEST_F(TransfertDepots, OneDocumentMovesTheStockBetweenDepots) {
  CPiece pieces;
  const std::vector<CPiece::LigneTransfert> lignes = {
      {"A1", "2", "1", 4}, {"B2", "3", "1", 0}, {"B2", "2", "1", 1.5}};
  const long pos = pieces.CreerTransfertDepots(lignes, EDate(2024, 6, 12), EDate(2024, 6, 14));
  ASSERT_GE(pos, 0);
  const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
  EXPECT_EQ(e[CPiece::kTypePiece], TypePiece::kTransfertDepots);
  const int32_t numero = RecordGet<int32_t>(e, CPiece::kNumeroPiece);
  EXPECT_GT(numero, 0);
  EXPECT_EQ(RecordGet<EDate>(e, CPiece::kDatePiece), EDate(2024, 6, 12));
  // One source and one destination: both header depots.
  EXPECT_STREQ(reinterpret_cast<const char*>(e + CPiece::kCodeDepot), "2");
  EXPECT_STREQ(reinterpret_cast<const char*>(e + CPiece::kCodeDepotDest), "1");

  // The line of no quantity is left out; the others keep their order.
  pieces.SetKeyRangeLignes();
  CLigne& l = *pieces.GetLignes();
  std::vector<std::string> vues;
  for (long p = l.GetFirst(CLigne::kCleLigne); p >= 0; p = l.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(l.GetBuffer());
    vues.push_back(std::to_string(RecordGet<int32_t>(r, CLigne::kGroupe)) + " " +
                   reinterpret_cast<const char*>(r + CLigne::kCodeArticle) + " " +
                   reinterpret_cast<const char*>(r + CLigne::kCodeDepot) + ">" +
                   reinterpret_cast<const char*>(r + CLigne::kCodeDepotDest));
    EXPECT_EQ(RecordGet<EDate>(r, CLigne::kDatePiece), EDate(2024, 6, 12));
  }
  EXPECT_EQ(vues, (std::vector<std::string>{"1 A1 2>1", "2 B2 2>1"}));
  EXPECT_DOUBLE_EQ(StockDepot("A1", "2"), -4);
  EXPECT_DOUBLE_EQ(StockDepot("A1", "1"), 4);
  EXPECT_DOUBLE_EQ(StockDepot("B2", "1"), 1.5);

  // The counter moved on; several sources keep the first met.
  CPiece autres;
  ASSERT_GE(autres.CreerTransfertDepots({{"A1", "3", "2", 1}, {"B2", "1", "2", 1}}, EDate(), EDate()), 0);
  const auto* a = static_cast<const uint8_t*>(autres.GetBuffer());
  EXPECT_EQ(RecordGet<int32_t>(a, CPiece::kNumeroPiece), numero + 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(a + CPiece::kCodeDepot), "3");
  EXPECT_STREQ(reinterpret_cast<const char*>(a + CPiece::kCodeDepotDest), "2");
  EDate today;
  today.Today();
  EXPECT_EQ(RecordGet<EDate>(a, CPiece::kDatePiece), today);
}

// Nothing to move, or a line that cannot be made: no document, no line,
// no stock moved and no number taken.
TEST_F(TransfertDepots, ARefusalLeavesNothing) {
  CPiece pieces;
  EXPECT_LT(pieces.CreerTransfertDepots({{"A1", "2", "1", 0}}, EDate(), EDate()), 0);
  EXPECT_LT(pieces.CreerTransfertDepots({{"A1", "2", "1", 3}, {"ZZ9", "2", "1", 1}}, EDate(), EDate()), 0);
  CPiece relues;
  EXPECT_EQ(CountRecords(relues), 0);
  CLigne lignes;
  EXPECT_EQ(CountRecords(lignes), 0);
  EXPECT_DOUBLE_EQ(StockDepot("A1", "2"), 0);
  EXPECT_DOUBLE_EQ(StockDepot("A1", "1"), 0);

  ASSERT_GE(pieces.CreerTransfertDepots({{"A1", "2", "1", 3}}, EDate(), EDate()), 0);
  const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
  EXPECT_EQ(RecordGet<int32_t>(e, CPiece::kNumeroPiece), 1) << "the refused document took no number";
}

}  // namespace
