// The dictionary of the programs against every place where the system reads
// or writes a table field: tests/fixtures/tables/mentions.tsv lists, one
// line each, the table's dictionary id, the field's offset, its width (0:
// not given) and type id (-99: not given), and how the dictionary holds it:
//   0  a variable begins there with that width (of one occurrence or of all)
//      and that type;
//   1  a wider variable covers it (a repeated block, or a field whose width
//      or type was settled otherwise), and it lies inside the record;
//   2  it describes another record than the table's own (a selection or a
//      block read relative to an entry); the table exists and the offset
//      lies inside its record.
// An offset of -1 only names the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

namespace {

struct Mention {
  int table, offset, width, type, flag;
};

std::vector<Mention> ReadMentions() {
  std::vector<Mention> out;
  std::ifstream in(TABLE_MENTIONS);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    Mention m;
    s >> m.table >> m.offset >> m.width >> m.type >> m.flag;
    if (s) out.push_back(m);
  }
  return out;
}

std::vector<DVariable*> Variables(const DRubricTable* table) {
  std::vector<DVariable*> out;
  for (int i = 0; i < table->GetChildCount(); ++i)
    if (table->GetChild(i)->GetKind() == DDicoBase::kindVariable) out.push_back(static_cast<DVariable*>(table->GetChild(i)));
  return out;
}

int Extent(const DVariable* v) { return v->GetSize() * v->GetRepetitions(); }

class Dictionary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_handler = new DDicoHandler;
    s_loaded = s_handler->Load(TRALON_DIC);
  }
  static void TearDownTestSuite() {
    delete s_handler;
    s_handler = nullptr;
  }
  DRubricTable* Table(int id) const {
    DDicoBase* item = s_handler->GetItem(static_cast<uint32_t>(id));
    return item && item->GetKind() == DDicoBase::kindTable ? static_cast<DRubricTable*>(item) : nullptr;
  }
  static DDicoHandler* s_handler;
  static bool s_loaded;
};

DDicoHandler* Dictionary::s_handler = nullptr;
bool Dictionary::s_loaded = false;

TEST_F(Dictionary, HoldsEveryFieldWhereTheSystemUsesIt) {
  ASSERT_TRUE(s_loaded);
  std::vector<Mention> mentions = ReadMentions();
  ASSERT_GT(mentions.size(), 1000u);
  for (const Mention& m : mentions) {
    SCOPED_TRACE("table " + std::to_string(m.table) + " offset " + std::to_string(m.offset) + " width " +
                 std::to_string(m.width) + " type " + std::to_string(m.type));
    DRubricTable* table = Table(m.table);
    ASSERT_NE(table, nullptr);
    if (m.offset < 0) continue;
    std::vector<DVariable*> vars = Variables(table);
    switch (m.flag) {
      case 0: {
        auto it = std::find_if(vars.begin(), vars.end(), [&](const DVariable* v) {
          return v->GetOffset() == m.offset && (m.width == 0 || v->GetSize() == m.width || Extent(v) == m.width) &&
                 (m.type == -99 || v->GetType() == m.type);
        });
        EXPECT_NE(it, vars.end());
        break;
      }
      case 1: {
        auto it = std::find_if(vars.begin(), vars.end(), [&](const DVariable* v) {
          return v->GetOffset() <= m.offset && m.offset < v->GetOffset() + Extent(v);
        });
        EXPECT_NE(it, vars.end());
        EXPECT_LE(m.offset + std::max(m.width, 1), table->GetRecordSize());
        break;
      }
      default:
        EXPECT_LT(m.offset, table->GetRecordSize());
    }
  }
}

// Every table's variables lie inside its record without sharing a byte, and
// every key has segments.
// Lists, sort choices and record sheets name a field by its caption: every
// field has one, and it is no field name.
TEST_F(Dictionary, GivesEveryFieldACaption) {
  ASSERT_TRUE(s_loaded);
  DDico* dico = s_handler->GetDico();
  for (int i = 0; i < dico->GetChildCount(); ++i) {
    if (dico->GetChild(i)->GetKind() != DDicoBase::kindTable) continue;
    auto* table = static_cast<DRubricTable*>(dico->GetChild(i));
    for (const DVariable* variable : Variables(table)) {
      const std::string name = variable->GetName().GetString(), caption = variable->GetCaption().GetString();
      EXPECT_FALSE(caption.empty()) << table->GetName().GetString() << "." << name;
      const bool inner = std::adjacent_find(caption.begin(), caption.end(), [](char a, char b) {
                           return std::islower(static_cast<unsigned char>(a)) && std::isupper(static_cast<unsigned char>(b));
                         }) != caption.end();
      EXPECT_FALSE(caption == name && inner) << table->GetName().GetString() << "." << name;
    }
  }
}

TEST_F(Dictionary, LaysOutEachRecordWithoutOverlap) {
  ASSERT_TRUE(s_loaded);
  DDico* dico = s_handler->GetDico();
  ASSERT_GT(dico->GetNbRubrics(), 100);
  for (int i = 0; i < dico->GetChildCount(); ++i) {
    if (dico->GetChild(i)->GetKind() != DDicoBase::kindTable) continue;
    auto* table = static_cast<DRubricTable*>(dico->GetChild(i));
    SCOPED_TRACE(table->GetName().GetString());
    std::vector<DVariable*> vars = Variables(table);
    std::sort(vars.begin(), vars.end(), [](const DVariable* a, const DVariable* b) { return a->GetOffset() < b->GetOffset(); });
    for (size_t k = 0; k < vars.size(); ++k) {
      EXPECT_LE(vars[k]->GetOffset() + Extent(vars[k]), table->GetRecordSize()) << vars[k]->GetName().GetString();
      if (k + 1 < vars.size()) {
        EXPECT_LE(vars[k]->GetOffset() + Extent(vars[k]), vars[k + 1]->GetOffset()) << vars[k]->GetName().GetString();
      }
    }
    for (int n = 0; n < table->GetChildCount(); ++n) {
      if (table->GetChild(n)->GetKind() == DDicoBase::kindKey) {
        EXPECT_GT(static_cast<DKey*>(table->GetChild(n))->GetNbSegments(), 0);
      }
    }
  }
}

// The tables the system reaches by name.
TEST_F(Dictionary, NamesTheTablesAsTheSystemDoes) {
  ASSERT_TRUE(s_loaded);
  const struct {
    const char* name;
    int id;
    int size;
  } cases[] = {{"Article", 1116, 4133}, {"Piece", 2005, 0}, {"Famille", 1379, 0}, {"Depot", 1362, 0},
               {"ArtFourn", 1097, 0},   {"Contacts", 14979, 0}, {"Adresses", 22765, 0}, {"DescArt", 14497, 0},
               {"EcoMobilier", 27941, 0}, {"SocieteCompta", 29157, 0}, {"ArticleOffertFideli", 28774, 0}};
  for (const auto& c : cases) {
    DRubricTable* table = s_handler->GetDico()->FindRubric(c.name);
    ASSERT_NE(table, nullptr) << c.name;
    EXPECT_EQ(table->GetAccelerator(), static_cast<uint32_t>(c.id)) << c.name;
    if (c.size) {
      EXPECT_EQ(table->GetRecordSize(), c.size) << c.name;
    }
  }
}

}  // namespace
