// DeleteOne with its default position deletes the current record with
// everything that hangs on it, as it does when given the position.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/CGamme.h"
#include "dict/Images.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamFrn.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace delete_at_current_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// A record of table `id` whose first bytes are `key` (then `kind` at
// `kindOffset` when given).
void AddDependent(uint32_t id, const void* key, size_t size, int kindOffset = -1, uint8_t kind = 0) {
  GDataTable table(static_cast<int>(id));
  table.InitBuffer();
  std::memcpy(R(table), key, size);
  if (kindOffset >= 0) R(table)[kindOffset] = kind;
  ASSERT_GE(table.Insert(), 0) << id;
}

struct Case {
  const char* name;
  std::function<std::unique_ptr<GDataTable>()> make;
  // Fills the record before its insertion.
  std::function<void(GDataTable&)> fill;
  // Adds what hangs on the inserted (current) record; the ids of the tables
  // that must be empty once it is deleted.
  std::function<std::vector<uint32_t>(GDataTable&)> dependents;
};

}  // namespace

TEST(DeleteAtCurrent, TheDefaultPositionIsTheCurrentRecord) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  const auto none = [](GDataTable&) { return std::vector<uint32_t>{}; };
  const Case cases[] = {
      {"CFamille", [] { return std::make_unique<CFamille>(); },
       [](GDataTable& t) { std::strcpy(reinterpret_cast<char*>(R(t) + CFamille::kCode), "FAM"); },
       [](GDataTable&) {
         AddDependent(dict::StatFamArt::kTableId, "FAM", 4);
         AddDependent(dict::Images::kTableId, "FAM", 4, 32, 11);
         return std::vector<uint32_t>{dict::StatFamArt::kTableId, dict::Images::kTableId};
       }},
      {"CFamilleFourn", [] { return std::make_unique<CFamilleFourn>(); },
       [](GDataTable& t) { std::strcpy(reinterpret_cast<char*>(R(t) + CFamilleFourn::kCode), "FF"); },
       [](GDataTable&) {
         AddDependent(dict::StatFamFrn::kTableId, "FF", 3);
         return std::vector<uint32_t>{dict::StatFamFrn::kTableId};
       }},
      {"CGamme1", [] { return std::make_unique<CGamme1>(); },
       [](GDataTable& t) { std::strcpy(reinterpret_cast<char*>(R(t) + CGamme1::kCode), "LL"); },
       [](GDataTable& t) {
         AddDependent(dict::Images::kTableId, R(t) + CGamme1::kCodeImage, CGamme1::kCodeImageSize, 32,
                      CGamme1::kImageValeur);
         return std::vector<uint32_t>{dict::Images::kTableId};
       }},
      {"CArticle", [] { return std::make_unique<CArticle>(); },
       [](GDataTable& t) { std::strcpy(reinterpret_cast<char*>(R(t) + CArticle::kCodeArt), "A1"); }, none},
      {"CArtMaster", [] { return std::make_unique<CArtMaster>(); },
       [](GDataTable& t) { std::strcpy(reinterpret_cast<char*>(R(t) + CArtMaster::kCode), "M1"); }, none},
      {"CDepot", [] { return std::make_unique<CDepot>(); },
       [](GDataTable& t) {
         std::strcpy(reinterpret_cast<char*>(R(t) + CDepot::kCode), "2");
         std::strcpy(reinterpret_cast<char*>(R(t) + CDepot::kLibelle), "Annexe");
       },
       none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<GDataTable> table = c.make();
    const long before = table->GetNbTotalDatas(true);
    table->InitBuffer();
    c.fill(*table);
    const long pos = table->Insert();
    ASSERT_GE(pos, 0);
    ASSERT_GE(table->RePos(pos), 0);
    const std::vector<uint32_t> dependents = c.dependents(*table);
    ASSERT_GE(table->RePos(pos), 0);
    EXPECT_TRUE(table->DeleteOne());
    EXPECT_EQ(table->GetNbTotalDatas(true), before);
    for (uint32_t id : dependents) EXPECT_EQ(GDataTable(static_cast<int>(id)).GetNbTotalDatas(true), 0) << id;
  }
}

}  // namespace delete_at_current_test
