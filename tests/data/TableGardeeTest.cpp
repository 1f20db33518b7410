#include "data/TableGardee.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "RecordDossier.h"
#include "data/GDataTable.h"

namespace table_gardee_test {

namespace {

constexpr int kArticle = 500;

struct Articles : GDataTable {
  Articles() : GDataTable(kArticle) {}
};

// A mark left in the kept table's buffer: there while the same table is
// kept, gone from a table built anew.
void Marquer(Articles& t) { std::memset(t.GetBuffer(), 0x5A, 4); }
bool Marquee(Articles& t) {
  const unsigned char marque[4] = {0x5A, 0x5A, 0x5A, 0x5A};
  return std::memcmp(t.GetBuffer(), marque, 4) == 0;
}

}  // namespace

// The same table from one use to the next; a new one, on the dossier of the
// moment, once a dossier was opened or made current, or once given up.
TEST(TableGardee, KeptUntilTheDossierChangesOrItIsGivenUp) {
  auto premier = std::make_unique<RecordDossier>();
  ASSERT_TRUE(premier->IsOpen());
  TableGardee<Articles> gardee;
  EXPECT_EQ(gardee.Get().GetSchema(), premier->Schema());
  Marquer(gardee.Get());
  EXPECT_TRUE(Marquee(gardee.Get()));

  gardee.Oublier();
  EXPECT_FALSE(Marquee(gardee.Get()));
  EXPECT_EQ(gardee.Get().GetSchema(), premier->Schema());
  Marquer(gardee.Get());

  RecordDossier second;
  ASSERT_TRUE(second.IsOpen());
  EXPECT_FALSE(Marquee(gardee.Get()));
  EXPECT_EQ(gardee.Get().GetSchema(), second.Schema());
  Marquer(gardee.Get());
  EXPECT_TRUE(Marquee(gardee.Get()));
  // The first dossier, still open, made current again.
  ESchema::SetCurrent(premier->Schema());
  EXPECT_FALSE(Marquee(gardee.Get()));
  EXPECT_EQ(gardee.Get().GetSchema(), premier->Schema());
  ESchema::SetCurrent(second.Schema());
}

}  // namespace table_gardee_test
