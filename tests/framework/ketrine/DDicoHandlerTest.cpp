#include "framework/ketrine/DDicoHandler.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/ketrine/DicoLimits.h"

namespace {

class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/ketrine-XXXXXX";
    m_path = mkdtemp(name);
  }
  ~TempDir() { std::filesystem::remove_all(m_path); }
  std::string operator/(const std::string& file) const { return m_path + "/" + file; }

 private:
  std::string m_path;
};

TEST(DDicoHandler, LoadsTheCompiledTables) {
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load(TEST_DICTIONARY));
  DDico* dico = handler.GetDico();
  ASSERT_EQ(dico->GetNbRubrics(), 3);

  DRubricTable* line = dico->FindRubric("line");  // names ignore case
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetAccelerator(), 300u);
  EXPECT_EQ(line->GetFileName(), "Line table");
  EXPECT_EQ(line->GetRecordSize(), 48);
  EXPECT_TRUE(line->IsForGlobalMacros());
  EXPECT_EQ(handler.GetItem(300), line);

  DVariable* count = line->FindVariable("Count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetType(), 1);
  EXPECT_EQ(count->GetOffset(), 32);
  EXPECT_EQ(count->GetRepetitions(), 3);
  EXPECT_EQ(count->GetSubRoot(), line);
  EXPECT_EQ(handler.GetItem(307), count);
  char record[48] = {};
  EXPECT_EQ(count->GetFieldAdrInMappedRecord(record, 2), record + 40);
  EXPECT_EQ(count->GetFieldAdrInMappedRecord(record, 3), nullptr);
  EXPECT_TRUE(line->FindVariable("Total")->IsDicoCalc());

  // Header texts arrive in Windows-1252.
  Chaine header = handler.GetItem(100)->GetHeader();
  EXPECT_EQ(header, "Échantillons");
  EXPECT_EQ(handler.GetItem(202)->GetHeader(), "Libellé");

  DLink* link = static_cast<DLink*>(handler.GetItem(309));
  ASSERT_EQ(link->GetKind(), DDicoBase::kindLink);
  EXPECT_EQ(link->GetVariable(), line->FindVariable("Family"));
  EXPECT_EQ(link->GetLinkedKey(), dico->FindRubric("Family")->GetKey(0));

  DKey* key = line->GetKey(0);
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->IsUnique());
  EXPECT_FALSE(key->IsModifiable());
  ASSERT_EQ(key->GetNbSegments(), 2);
  EXPECT_EQ(key->GetSegment(1).variable, line->FindVariable("Number"));
  EXPECT_EQ(key->GetLength(), 8);
  DKey* span = line->GetKey(1);
  EXPECT_FALSE(span->IsUnique());
  EXPECT_EQ(span->GetSegment(0).variable, nullptr);
  EXPECT_EQ(span->GetSegment(0).offset, 8);
  EXPECT_EQ(span->GetSegment(0).type, 2);

  DKey* nullable = dico->FindRubric("Sample")->GetKey(19);
  EXPECT_TRUE(nullable->IsNullable());
  DKey* mixed = dico->FindRubric("Sample")->GetKey(18);
  EXPECT_FALSE(mixed->GetSegment(0).descending);
  EXPECT_TRUE(mixed->GetSegment(1).descending);
  EXPECT_TRUE(mixed->GetSegment(1).noCase);
}

TEST(DDicoHandler, DefaultsAreTheBytesOfTheValue) {
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load(TEST_DICTIONARY));
  DRubricTable* line = handler.GetDico()->FindRubric("Line");

  double qty;
  std::memcpy(&qty, line->FindVariable("Qty")->GetDefault().GetString(), 8);
  EXPECT_EQ(qty, 1.5);
  int64_t price;
  std::memcpy(&price, line->FindVariable("Price")->GetDefault().GetString(), 8);
  EXPECT_EQ(price, 25000000);  // ten-millionths
  const unsigned char* since =
      reinterpret_cast<const unsigned char*>(line->FindVariable("Since")->GetDefault().GetString());
  EXPECT_EQ(since[0], 29);
  EXPECT_EQ(since[1], 2);
  EXPECT_EQ(since[2] | since[3] << 8, 2020);
  const unsigned char* at = reinterpret_cast<const unsigned char*>(line->FindVariable("At")->GetDefault().GetString());
  EXPECT_EQ(at[0], 78);
  EXPECT_EQ(at[3], 12);
  int32_t count;
  std::memcpy(&count, line->FindVariable("Count")->GetDefault().GetString(), 4);
  EXPECT_EQ(count, -7);
  const Chaine& label = handler.GetDico()->FindRubric("Family")->FindVariable("Label")->GetDefault();
  EXPECT_EQ(label.GetLength(), 31);
  EXPECT_STREQ(label.GetString(), "Sans nom");
  // No default: zero bytes of the width.
  const Chaine& none = line->FindVariable("Family")->GetDefault();
  ASSERT_EQ(none.GetLength(), 6);
  EXPECT_EQ(none.GetString()[0], 0);
}

TEST(DDicoHandler, WalksChildrenByKind) {
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load(TEST_DICTIONARY));
  DRubricTable* line = handler.GetDico()->FindRubric("Line");
  handler.Lock(1);
  int variables = 0, links = 0, all = 0;
  for (DDicoBase* item = line->GetFirstChild(DDicoBase::browseVariables); item; item = item->GetNextItem()) ++variables;
  for (DDicoBase* item = line->GetFirstChild(DDicoBase::browseLinks); item; item = item->GetNextItem()) ++links;
  for (DDicoBase* item = line->GetFirstChild(DDicoBase::browseAll); item; item = item->GetNextItem()) ++all;
  handler.UnLock(1);
  EXPECT_EQ(variables, 8);
  EXPECT_EQ(links, 1);
  EXPECT_EQ(all, 11);
}

TEST(DDicoHandler, CountryOfItems) {
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load(TEST_DICTIONARY));
  DDicoBase* family = handler.GetItem(200);
  handler.SetCountry("BE");
  EXPECT_TRUE(family->IsForCurrentCountry());
  handler.SetCountry("CH");
  EXPECT_FALSE(family->IsForCurrentCountry());
  EXPECT_TRUE(handler.GetItem(300)->IsForCurrentCountry());  // no country: all
}

TEST(DDicoHandler, SaveKeepsEverythingButTemporaryItems) {
  TempDir dir;
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load(TEST_DICTIONARY));
  handler.SetUserVersion(42);
  // A run-time table, as reports build them, is not written.
  DDicoBase* temporary = handler.GetDico()->CreateChild(DDicoBase::kindTable, "tmpReport", 1);
  ASSERT_NE(temporary, nullptr);
  EXPECT_TRUE(temporary->IsTemporary());
  EXPECT_EQ(handler.GetItem(temporary->GetAccelerator()), temporary);
  DDicoBase* variable = temporary->CreateChild(DDicoBase::kindVariable, "Amount", 0);
  static_cast<DVariable*>(variable)->SetType(2);
  static_cast<DVariable*>(variable)->SetSize(8);
  static_cast<DRubricTable*>(temporary)->Complete();
  EXPECT_EQ(static_cast<DVariable*>(variable)->GetOffset(), 0);
  EXPECT_EQ(static_cast<DRubricTable*>(temporary)->GetRecordSize(), 8);
  EXPECT_EQ(temporary->CreateChild(DDicoBase::kindTable, "nested", 0), nullptr);

  // A field added at run time to a stored table is written, known as such.
  DDicoBase* own = handler.GetItem(300)->CreateChild(DDicoBase::kindVariable, "Perso", 0);
  static_cast<DVariable*>(own)->SetType(1);
  static_cast<DVariable*>(own)->SetSize(4);
  static_cast<DRubricTable*>(handler.GetItem(300))->Complete();

  ASSERT_TRUE(handler.Save(16, (dir / "copy.dic").c_str(), 11));
  DDicoHandler copy;
  ASSERT_TRUE(copy.Load((dir / "copy.dic").c_str()));
  EXPECT_EQ(copy.GetUserVersion(), 42u);
  EXPECT_EQ(copy.GetDico()->GetNbRubrics(), 3);
  EXPECT_EQ(copy.GetDico()->FindRubric("tmpReport"), nullptr);
  EXPECT_EQ(copy.GetItem(303)->GetName(), "Qty");
  EXPECT_EQ(static_cast<DVariable*>(copy.GetItem(303))->GetDecimals(), 3);
  EXPECT_TRUE(copy.GetItem(own->GetAccelerator())->GetInternalFlag(DDicoBase::internalCreated));
  EXPECT_FALSE(copy.GetItem(303)->GetInternalFlag(DDicoBase::internalCreated));

  uint32_t id = temporary->GetAccelerator();
  EXPECT_TRUE(handler.GetDico()->DeleteChild(temporary));
  EXPECT_EQ(handler.GetItem(id), nullptr);
}

TEST(DDicoHandler, NewFieldsGoAfterTheLastRepetition) {
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load(TEST_DICTIONARY));
  // The table ends with Count, 4 bytes repeated 3 times from offset 32.
  auto* line = static_cast<DRubricTable*>(handler.GetItem(300));
  const auto add = [&](const char* name, int16_t type, int size, int repetitions) {
    auto* variable = static_cast<DVariable*>(line->CreateChild(DDicoBase::kindVariable, name, 0));
    variable->SetType(type);
    variable->SetSize(size);
    variable->SetRepetitions(repetitions);
    return variable;
  };
  DVariable* rates = add("Rates", 2, 8, 2);
  DVariable* note = add("Note", 1, 4, 1);
  line->Complete();
  EXPECT_EQ(rates->GetOffset(), 44);
  EXPECT_EQ(note->GetOffset(), 60);
  EXPECT_EQ(line->GetRecordSize(), 64);
}

TEST(DDicoHandler, RefusesWhatIsNotADictionary) {
  TempDir dir;
  DDicoHandler handler;
  EXPECT_FALSE(handler.Load((dir / "missing.dic").c_str()));
  std::ofstream(dir / "bad.dic") << "not a dictionary";
  EXPECT_FALSE(handler.Load((dir / "bad.dic").c_str()));
  // A truncated file fails whole.
  std::ifstream in(TEST_DICTIONARY, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(dir / "cut.dic", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  EXPECT_FALSE(handler.Load((dir / "cut.dic").c_str()));
  EXPECT_EQ(handler.GetDico()->GetNbRubrics(), 0);
  EXPECT_EQ(handler.GetItem(100), nullptr);
}

TEST(DicoLimits, MinimumNotAboveMaximum) {
  EXPECT_LE(DICO_MIN_DATE, DICO_MAX_DATE);
  EXPECT_LE(DICO_MIN_TIME, DICO_MAX_TIME);
  EXPECT_LE(DICO_MIN_DECIMAL32, DICO_MAX_DECIMAL32);
  EXPECT_LE(DICO_MIN_DECIMAL64, DICO_MAX_DECIMAL64);
}

// The data version comes from a source of its own.
TEST(Dicc, VersionOfTheData) {
  TempDir dir;
  std::ofstream(dir / "v.tbl") << "# data\nversion 7991\n";
  std::ofstream(dir / "t.tbl") << "table 1 A\nsize 4\nvar 2 X type 1 offset 0 width 4\n";
  std::string command = std::string(DICC) + " " + (dir / "out.dic") + " " + (dir / "t.tbl") + " " + (dir / "v.tbl");
  ASSERT_EQ(std::system(command.c_str()), 0);
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load((dir / "out.dic").c_str()));
  EXPECT_EQ(handler.GetUserVersion(), 7991u);
  EXPECT_NE(handler.GetDico()->FindRubric("A"), nullptr);
}

// The compiler refuses a faulty source and names the line.
TEST(Dicc, RefusesFaultySources) {
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"table 1 A\nsize 4\nvar 1 X type 1 offset 0 width 4\n", "used twice"},
      {"table 1 A\nsize 4\nvar 2 X type 1 offset 2 width 4\n", "outside the record"},
      {"table 1 A\nsize 8\nvar 2 X type 33 offset 0 width 8\nkey 0\nseg X\n", "cannot be a segment"},
      {"table 1 A\nsize 4\nvar 2 X type 1 offset 0 width 4\nlink 3 L var X table 99 key 0\n", "no table key"},
      {"table 1 A\nsize 4\nvar 2 X type 4 offset 0 width 4 default \"2020-13-01\"\n", "date out of range"},
      {"table 1 A\nsize 4\nvar 2 X type 3 offset 0 width 4\n", "no field type"},
      {"table 1 A\nsize 4\nkey 0\n", "key without segments"},
      {"size 4\n", "must start with a table"},
      {"version 3\nversion 4\n", "version is given twice"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    std::ofstream(dir / "t.tbl") << c.source;
    std::string command = std::string(DICC) + " " + (dir / "out.dic") + " " + (dir / "t.tbl") + " 2>" + (dir / "err");
    int rc = std::system(command.c_str());
    EXPECT_NE(rc, 0) << c.source;
    std::ifstream err(dir / "err");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_NE(text.find("t.tbl:"), std::string::npos) << text;
  }
}

}  // namespace
