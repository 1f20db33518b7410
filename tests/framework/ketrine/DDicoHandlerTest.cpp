#include "framework/ketrine/DDicoHandler.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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
  ASSERT_EQ(dico->GetNbRubrics(), 4);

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

// The macros of a table go through the file; those of an item of a
// temporary table, which is not written, do not refuse it.
TEST(DDicoHandler, TheMacrosOfItemsAreSavedAndLoaded) {
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load(TEST_DICTIONARY));
  handler.GetItem(200)->SetMacros("BO,FenkVO");
  DDicoBase* temporary = handler.GetDico()->CreateChild(DDicoBase::kindTable, "Passage", 1);
  temporary->SetMacros("FO");
  std::vector<uint8_t> bytes;
  handler.SaveBuffer(bytes);
  DDicoHandler loaded;
  ASSERT_TRUE(loaded.LoadBuffer(bytes.data(), bytes.size(), "macros.dic")) << loaded.GetLoadError().GetString();
  EXPECT_EQ(loaded.GetItem(200)->GetMacros(), Chaine("BO,FenkVO"));
  EXPECT_TRUE(loaded.GetItem(300)->GetMacros().IsEmpty());
  PTableau<Chaine> macros;
  macros.Add("fenkvo");
  EXPECT_TRUE(loaded.GetItem(200)->IsForOneMacroOf(macros));
  macros.RemoveAll();
  macros.Add("FO");
  EXPECT_FALSE(loaded.GetItem(200)->IsForOneMacroOf(macros));
  EXPECT_TRUE(loaded.GetItem(300)->IsForOneMacroOf(macros));  // no macros: every one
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
  EXPECT_EQ(copy.GetDico()->GetNbRubrics(), 4);
  EXPECT_EQ(copy.GetDico()->FindRubric("tmpReport"), nullptr);
  EXPECT_EQ(copy.GetItem(303)->GetName(), "Qty");
  EXPECT_EQ(static_cast<DVariable*>(copy.GetItem(303))->GetDecimals(), 3);
  EXPECT_TRUE(copy.GetItem(own->GetAccelerator())->GetInternalFlag(DDicoBase::internalCreated));
  EXPECT_FALSE(copy.GetItem(303)->GetInternalFlag(DDicoBase::internalCreated));

  uint32_t id = temporary->GetAccelerator();
  EXPECT_TRUE(handler.GetDico()->DeleteChild(temporary));
  EXPECT_EQ(handler.GetItem(id), nullptr);
}

TEST(DDicoHandler, NewFieldsGoAfterTheRecordsBytes) {
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load(TEST_DICTIONARY));
  // The table's fields end with Count, 4 bytes repeated 3 times from offset
  // 32; its record keeps 4 bytes more, which code may use.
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
  EXPECT_EQ(rates->GetOffset(), 48);
  EXPECT_EQ(note->GetOffset(), 64);
  EXPECT_EQ(line->GetRecordSize(), 68);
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
  // A folder or a device is refused like any file that is no dictionary.
  std::filesystem::create_directories(dir / "tralon.dic");
  for (const std::string& path : {dir / "tralon.dic", std::string("/dev/null")}) {
    EXPECT_FALSE(handler.Load(path.c_str())) << path;
    EXPECT_NE(std::string(handler.GetLoadError().GetString()).find(path), std::string::npos);
  }
}

std::vector<uint8_t> CompiledBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file's last four bytes made the CRC-32 of the others again, as a
// file written so would carry.
void Reseal(std::vector<uint8_t>& bytes) {
  const uLong crc = crc32(0L, bytes.data(), static_cast<uInt>(bytes.size() - 4));
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

TEST(DDicoHandler, ADamagedFileOrANewerFormatIsRefused) {
  std::vector<uint8_t> good = CompiledBytes(TEST_DICTIONARY);
  ASSERT_GT(good.size(), 12u);
  // The trailer is the plain CRC-32 of what precedes it.
  std::vector<uint8_t> resealed = good;
  Reseal(resealed);
  EXPECT_EQ(resealed, good);

  DDicoHandler handler;
  std::vector<uint8_t> damaged = good;
  damaged[damaged.size() / 2] ^= 0x01;
  EXPECT_FALSE(handler.LoadBuffer(damaged.data(), damaged.size(), "damaged.dic"));
  EXPECT_NE(handler.GetLoadError().Find("damaged.dic: "), -1) << handler.GetLoadError().GetString();
  EXPECT_NE(handler.GetLoadError().Find("checksum"), -1) << handler.GetLoadError().GetString();
  EXPECT_EQ(handler.GetDico()->GetNbRubrics(), 0);

  // A well-sealed file of a later format: nothing of it is read.
  std::vector<uint8_t> newer = good;
  newer[7] = static_cast<uint8_t>(newer[7] + 1);
  Reseal(newer);
  EXPECT_FALSE(handler.LoadBuffer(newer.data(), newer.size(), "newer.dic"));
  EXPECT_NE(handler.GetLoadError().Find("format 8 is newer"), -1) << handler.GetLoadError().GetString();
  EXPECT_EQ(handler.GetItem(100), nullptr);

  ASSERT_TRUE(handler.LoadBuffer(good.data(), good.size(), "good.dic"));
  EXPECT_TRUE(handler.GetLoadError().IsEmpty());
  EXPECT_NE(handler.GetItem(100), nullptr);
}

// Files written before the checksum still load, checked all the same; a
// checksummed file read as one of them is refused for its trailing bytes.
TEST(DDicoHandler, AFileOfTheFormerFormatLoadsWithoutChecksum) {
  std::vector<uint8_t> bytes = CompiledBytes(TEST_DICTIONARY);
  bytes[7] = 2;
  DDicoHandler handler;
  EXPECT_FALSE(handler.LoadBuffer(bytes.data(), bytes.size(), "former.dic"));
  EXPECT_NE(handler.GetLoadError().Find("bytes after the last table"), -1) << handler.GetLoadError().GetString();
  // Without the checksum, the categories (the default precision and a
  // count of 0), the variables of a category and the items of some macros
  // (counts of 0).
  bytes.resize(bytes.size() - 4 - 5 - 4 - 4);
  ASSERT_TRUE(handler.LoadBuffer(bytes.data(), bytes.size(), "former.dic")) << handler.GetLoadError().GetString();
  EXPECT_EQ(handler.GetDico()->GetNbRubrics(), 4);
  // A dictionary of before the categories has none, and the default
  // precision of 2.
  EXPECT_TRUE(handler.GetCategoryID(0).IsEmpty());
  EXPECT_EQ(handler.GetDefaultPrecision(), 2);
  EXPECT_EQ(handler.GetPrecision("Prix", 0), DDico::kPrecisionNotSet);
}

// A small dictionary, its table, and the file it saves to.
struct Crafted {
  Crafted() {
    table = static_cast<DRubricTable*>(handler.GetDico()->AddChild(std::make_unique<DRubricTable>(1, "T")));
    table->SetFileName("T");
    table->SetRecordSize(24);
    a = Add(2, "A", 1, 0, 4);
    b = Add(3, "B", 0, 4, 12);
    c = Add(4, "C", 2, 16, 8);
    auto k = std::make_unique<DKey>(0, "k0");
    DKeySegment seg;
    seg.variable = a;
    seg.length = 4;
    seg.type = 1;
    k->AddSegment(seg);
    key = static_cast<DKey*>(table->AddChild(std::move(k)));
  }
  DVariable* Add(uint32_t id, const char* name, int16_t type, int offset, int width, DRubricTable* in = nullptr) {
    auto v = std::make_unique<DVariable>(id, name);
    v->SetType(type);
    v->SetOffset(offset);
    v->SetSize(width);
    return static_cast<DVariable*>((in ? in : table)->AddChild(std::move(v)));
  }
  DKeySegment& Segment() { return const_cast<DKeySegment&>(key->GetSegment(0)); }
  std::vector<uint8_t> Bytes() {
    std::vector<uint8_t> bytes;
    handler.SaveBuffer(bytes);
    return bytes;
  }
  DDicoHandler handler;
  DRubricTable* table;
  DVariable *a, *b, *c;
  DKey* key;
};

// The categories keep their decimals through a save; a precision is set
// within 0 to 5 or back to the default, and a file whose categories are
// faulty is refused.
TEST(DDicoHandler, CategoriesAndTheirPrecisions) {
  Crafted crafted;
  DDico& dico = *crafted.handler.GetDico();
  dico.SetDefaultPrecision(4);
  dico.GetCategories().push_back({"Prix", "Prix", 2});
  dico.GetCategories().push_back({"Poids", "Poids unitaire", DDico::kPrecisionNotSet});
  DDicoHandler& handler = crafted.handler;
  EXPECT_TRUE(handler.SetPrecision("Prix", 3));
  EXPECT_FALSE(handler.SetPrecision("Prix", 6));
  EXPECT_FALSE(handler.SetPrecision("Prix", -2));
  EXPECT_FALSE(handler.SetPrecision("Inconnue", 1));
  EXPECT_EQ(handler.GetPrecision("Prix", 0), 3);

  std::vector<uint8_t> bytes = crafted.Bytes();
  DDicoHandler loaded;
  ASSERT_TRUE(loaded.LoadBuffer(bytes.data(), bytes.size(), "categories.dic")) << loaded.GetLoadError().GetString();
  EXPECT_EQ(loaded.GetCategoryID(0), "Prix");
  EXPECT_EQ(loaded.GetCategoryID(1), "Poids");
  EXPECT_TRUE(loaded.GetCategoryID(2).IsEmpty());
  EXPECT_EQ(loaded.GetCategoryDisplayName("Poids"), "Poids unitaire");
  EXPECT_EQ(loaded.GetPrecision("Prix", 0), 3);
  EXPECT_EQ(loaded.GetPrecision("Poids", 0), DDico::kPrecisionNotSet);
  EXPECT_EQ(loaded.GetDefaultPrecision(), 4);
  // "Par défaut" gives the default back.
  EXPECT_TRUE(loaded.SetPrecision("Prix", -1));
  EXPECT_EQ(loaded.GetPrecision("Prix", 0), DDico::kPrecisionNotSet);

  // Only the categories a dictionary lacks are taken from another.
  DDicoHandler other;
  other.GetDico()->GetCategories().push_back({"Prix", "Prix", 5});
  other.GetDico()->GetCategories().push_back({"Taux", "Taux", 1});
  loaded.AddMissingCategories(other);
  EXPECT_EQ(loaded.GetPrecision("Prix", 0), DDico::kPrecisionNotSet);
  EXPECT_EQ(loaded.GetPrecision("Taux", 0), 1);

  const struct {
    std::function<void(DDico&)> change;
    const char* fault;
  } faults[] = {
      {[](DDico& d) { d.GetCategories()[0].precision = 6; }, "category Prix: precision 6 out of range"},
      {[](DDico& d) { d.GetCategories()[1].id = "Prix"; }, "category Prix given twice"},
      {[](DDico& d) { d.GetCategories()[1].id = ""; }, "a category has no id"},
      {[](DDico& d) { d.SetDefaultPrecision(9); }, "default precision 9 out of range"},
  };
  for (const auto& f : faults) {
    Crafted faulty;
    faulty.handler.GetDico()->GetCategories() = dico.GetCategories();
    f.change(*faulty.handler.GetDico());
    std::vector<uint8_t> wrong = faulty.Bytes();
    DDicoHandler refused;
    EXPECT_FALSE(refused.LoadBuffer(wrong.data(), wrong.size(), "wrong.dic")) << f.fault;
    EXPECT_NE(refused.GetLoadError().Find(f.fault), -1) << refused.GetLoadError().GetString();
    EXPECT_TRUE(refused.GetCategoryID(0).IsEmpty());
  }
}

// A number of a category is shown with the category's decimals as the
// dictionary holds them now, the default precision when they are not set,
// and keeps its category through a save; a field of none keeps its own.
// A file that gives a category to what cannot take one is refused.
TEST(DDicoHandler, AVariableTakesTheDecimalsOfItsCategory) {
  Crafted crafted;
  DDico& dico = *crafted.handler.GetDico();
  dico.SetDefaultPrecision(4);
  dico.GetCategories().push_back({"Prix", "Prix", 2});
  dico.GetCategories().push_back({"Quantit\xE9", "Quantit\xE9", 3});
  crafted.c->SetCategory("Quantit\xE9");
  crafted.c->SetDecimals(1);
  crafted.a->SetDecimals(1);
  EXPECT_TRUE(DDicoHandler::Check(dico).IsEmpty());
  EXPECT_EQ(crafted.c->GetPrecision(nullptr, 0), 3);
  EXPECT_EQ(crafted.c->GetControlSize(nullptr), 19);
  EXPECT_EQ(crafted.a->GetPrecision(nullptr, 0), 1);
  // The preferences change the decimals of the dossier.
  ASSERT_TRUE(crafted.handler.SetPrecision("Quantit\xE9", 0));
  EXPECT_EQ(crafted.c->GetPrecision(nullptr, 0), 0);
  EXPECT_EQ(crafted.c->GetControlSize(nullptr), 15);
  ASSERT_TRUE(crafted.handler.SetPrecision("Quantit\xE9", -1));
  EXPECT_EQ(crafted.c->GetPrecision(nullptr, 0), 4);

  std::vector<uint8_t> bytes = crafted.Bytes();
  DDicoHandler loaded;
  ASSERT_TRUE(loaded.LoadBuffer(bytes.data(), bytes.size(), "categories.dic")) << loaded.GetLoadError().GetString();
  auto* c = static_cast<DVariable*>(loaded.GetItem(4));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetCategory(), "Quantit\xE9");
  EXPECT_EQ(c->GetPrecision(nullptr, 0), 4);
  EXPECT_TRUE(static_cast<DVariable*>(loaded.GetItem(2))->GetCategory().IsEmpty());
  // Out of a dictionary a variable has only its own decimals.
  DVariable alone(9, "Seule");
  alone.SetType(2);
  alone.SetDecimals(1);
  alone.SetCategory("Prix");
  EXPECT_EQ(alone.GetPrecision(nullptr, 0), 1);

  const struct {
    std::function<void(Crafted&)> change;
    const char* fault;
  } faults[] = {
      {[](Crafted& f) { f.c->SetCategory("Poids"); }, "names category Poids, which the dictionary does not hold"},
      {[](Crafted& f) { f.b->SetCategory("Prix"); }, "variable B has a category but holds no number"},
  };
  for (const auto& f : faults) {
    Crafted faulty;
    faulty.handler.GetDico()->GetCategories() = dico.GetCategories();
    f.change(faulty);
    EXPECT_NE(DDicoHandler::Check(*faulty.handler.GetDico()).Find(f.fault), -1) << f.fault;
  }
  {
    Crafted faulty;
    faulty.handler.GetDico()->GetCategories() = dico.GetCategories();
    faulty.b->SetCategory("Prix");
    std::vector<uint8_t> wrong = faulty.Bytes();
    DDicoHandler refused;
    EXPECT_FALSE(refused.LoadBuffer(wrong.data(), wrong.size(), "wrong.dic"));
    EXPECT_NE(refused.GetLoadError().Find("holds no number"), -1) << refused.GetLoadError().GetString();
  }
  // The block of the variables' categories names a category or a variable
  // that is not there: the last bytes before the count of the items of
  // some macros (0) and the checksum are the index.
  std::vector<uint8_t> wrong = bytes;
  wrong[wrong.size() - 10] = 7;
  Reseal(wrong);
  DDicoHandler refused;
  EXPECT_FALSE(refused.LoadBuffer(wrong.data(), wrong.size(), "wrong.dic"));
  EXPECT_NE(refused.GetLoadError().Find("category 7 out of range"), -1) << refused.GetLoadError().GetString();
  wrong = bytes;
  wrong[wrong.size() - 14] = 99;
  Reseal(wrong);
  EXPECT_FALSE(refused.LoadBuffer(wrong.data(), wrong.size(), "wrong.dic"));
  EXPECT_NE(refused.GetLoadError().Find("variable 99, which no table holds"), -1) << refused.GetLoadError().GetString();
}

// Files written with a sound checksum but describing what the engine
// cannot hold are refused, naming the file and the fault; each limit
// itself is accepted.
TEST(DDicoHandler, RefusesWhatTheEngineCannotHold) {
  const struct {
    const char* name;
    std::function<void(Crafted&)> change;
    const char* fault;  // null: accepted
  } cases[] = {
      {"as built, a field to the last byte", [](Crafted&) {}, nullptr},
      {"negative record size", [](Crafted& d) { d.table->SetRecordSize(-5); }, "record size"},
      {"empty record", [](Crafted& d) { d.table->SetRecordSize(0); }, "record size"},
      {"largest record", [](Crafted& d) { d.table->SetRecordSize(DICO_MAX_RECORD_SIZE); }, nullptr},
      {"record too large", [](Crafted& d) { d.table->SetRecordSize(DICO_MAX_RECORD_SIZE + 1); }, "record size"},
      {"field past the last byte", [](Crafted& d) { d.c->SetOffset(17); }, "variable C lies outside the record"},
      {"occurrences past the record", [](Crafted& d) { d.b->SetRepetitions(2); }, "variable B lies outside"},
      {"offset overflowing", [](Crafted& d) { d.c->SetOffset(0x7FFFFFFC); }, "variable C lies outside"},
      {"width overflowing", [](Crafted& d) { d.b->SetSize(0x7FFFFFF0); }, "variable B has a width out of range"},
      {"negative offset", [](Crafted& d) { d.b->SetOffset(-1); }, "variable B lies outside"},
      {"zero width", [](Crafted& d) { d.b->SetSize(0); }, "width out of range"},
      {"reserved type", [](Crafted& d) { d.b->SetType(3); }, "no field type 3"},
      {"default of another width", [](Crafted& d) { d.a->SetDefault(Chaine("12")); }, "default of another width"},
      {"blob with a default", [](Crafted& d) {
         d.c->SetType(33);
         d.c->SetDefault(Chaine("\x01\0\0\0\0\0\0\0", 8));
       }, "variable C is a blob with a default value"},
      {"blob with zeros", [](Crafted& d) {
         d.c->SetType(33);
         d.c->SetDefault(Chaine(std::string(8, '\0').data(), 8));
       }, nullptr},
      {"segment past the record", [](Crafted& d) { d.Segment() = {nullptr, 22, 4, 1}; }, "lies outside the record"},
      {"segment to the last byte", [](Crafted& d) { d.Segment() = {nullptr, 20, 4, 1}; }, nullptr},
      {"8-byte integer segment", [](Crafted& d) { d.Segment() = {nullptr, 16, 8, 26}; }, nullptr},
      {"16-byte integer segment", [](Crafted& d) { d.Segment() = {nullptr, 4, 16, 26}; }, "cannot be ordered on 16"},
      {"4-byte double segment", [](Crafted& d) { d.Segment() = {nullptr, 0, 4, 2}; }, nullptr},
      {"2-byte double segment", [](Crafted& d) { d.Segment() = {nullptr, 22, 2, 2}; }, "cannot be ordered on 2"},
      {"6-byte date segment", [](Crafted& d) { d.Segment() = {nullptr, 0, 6, 4}; }, "cannot be ordered on 6"},
      {"blob segment", [](Crafted& d) { d.Segment() = {nullptr, 16, 8, 33}; }, "cannot be ordered"},
      {"segment unlike its field", [](Crafted& d) { d.Segment().length = 2; }, "differs from its variable A"},
      {"counting key on a 32-bit integer", [](Crafted& d) { d.key->SetKeyFlags(DKey::keyAutoIncrement); }, nullptr},
      {"counting key on a 2-byte integer", [](Crafted& d) {
         d.key->SetKeyFlags(DKey::keyAutoIncrement);
         d.a->SetSize(2);
         d.Segment().length = 2;
       }, "key 0 counts by itself but is not one 32-bit integer"},
      {"counting key on an 8-byte integer", [](Crafted& d) {
         d.key->SetKeyFlags(DKey::keyAutoIncrement);
         d.Segment() = {nullptr, 16, 8, 26};
       }, "key 0 counts by itself but is not one 32-bit integer"},
      {"counting key on an unsigned integer", [](Crafted& d) {
         d.key->SetKeyFlags(DKey::keyAutoIncrement);
         d.Segment() = {nullptr, 0, 4, 6};
       }, "key 0 counts by itself but is not one 32-bit integer"},
      {"counting key of two segments", [](Crafted& d) {
         d.key->SetKeyFlags(DKey::keyAutoIncrement);
         d.key->AddSegment({nullptr, 20, 4, 1});
       }, "key 0 counts by itself but is not one 32-bit integer"},
      {"segment of another table", [](Crafted& d) {
         auto* other = static_cast<DRubricTable*>(d.handler.GetDico()->AddChild(std::make_unique<DRubricTable>(9, "U")));
         other->SetFileName("U");
         other->SetRecordSize(4);
         d.Segment().variable = d.Add(10, "X", 1, 0, 4, other);
       }, "not in the table"},
      {"key longer than a record may be", [](Crafted& d) {
         d.table->SetRecordSize(DICO_MAX_RECORD_SIZE);
         d.b->SetSize(DICO_MAX_RECORD_SIZE - 4);
         d.Segment() = {d.b, 4, DICO_MAX_RECORD_SIZE - 4, 0};
         d.key->AddSegment({nullptr, 0, 8, 7});
       }, "key 0 is longer than a record may be"},
      {"key without segment", [](Crafted& d) {
         auto k = std::make_unique<DKey>(0, "k1");
         k->SetNumber(1);
         d.table->AddChild(std::move(k));
       }, "key 1 has no segment"},
      {"field named twice", [](Crafted& d) { d.Add(5, "a", 1, 0, 4); }, "variable a named twice"},
      {"id used twice", [](Crafted& d) { d.Add(3, "D", 1, 0, 4); }, "id 3 used twice"},
      {"bounds of an integer", [](Crafted& d) { d.a->SetMinMax(-5, 5); }, nullptr},
      {"one value allowed", [](Crafted& d) { d.c->SetMinMax(2.5, 2.5); }, nullptr},
      {"minimum above maximum", [](Crafted& d) { d.c->SetMinMax(2.5, 2.4); }, "variable C has its minimum above"},
      {"bounds of a text", [](Crafted& d) { d.b->SetMinMax(0, 1); }, "variable B has bounds but holds no number"},
      {"infinite bound", [](Crafted& d) { d.c->SetMinMax(0, HUGE_VAL); }, "variable C has a bound that is no number"},
      {"bound that is no number", [](Crafted& d) { d.a->SetMinMax(std::nan(""), 1); }, "variable A has a bound"},
      {"file of another table", [](Crafted& d) {
         auto* other = static_cast<DRubricTable*>(d.handler.GetDico()->AddChild(std::make_unique<DRubricTable>(9, "U")));
         other->SetFileName("t");
         other->SetRecordSize(4);
       }, "file name t taken"},
  };
  for (const auto& c : cases) {
    Crafted dico;
    c.change(dico);
    std::vector<uint8_t> bytes = dico.Bytes();
    DDicoHandler handler;
    const bool loaded = handler.LoadBuffer(bytes.data(), bytes.size(), "crafted.dic");
    if (!c.fault) {
      EXPECT_TRUE(loaded) << c.name << ": " << handler.GetLoadError().GetString();
      continue;
    }
    EXPECT_FALSE(loaded) << c.name;
    const std::string error = handler.GetLoadError().GetString();
    EXPECT_EQ(error.rfind("crafted.dic: table ", 0), 0u) << c.name << ": " << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(handler.GetDico()->GetNbRubrics(), 0) << c.name;
  }
}

// The bounds of a number field go through a save; a field without them
// has none. A file of before the bounds cannot carry their flag, and bytes
// in their place that are no bounds are refused.
TEST(DDicoHandler, BoundsOfAValueAreKeptAndChecked) {
  Crafted crafted;
  crafted.a->SetMinMax(-12, 40);
  crafted.c->SetMinMax(0.25, 99.75);
  const std::vector<uint8_t> bytes = crafted.Bytes();
  DDicoHandler loaded;
  ASSERT_TRUE(loaded.LoadBuffer(bytes.data(), bytes.size(), "bounds.dic")) << loaded.GetLoadError().GetString();
  auto* a = static_cast<DVariable*>(loaded.GetItem(2));
  auto* b = static_cast<DVariable*>(loaded.GetItem(3));
  auto* c = static_cast<DVariable*>(loaded.GetItem(4));
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(a->HasMinMax());
  EXPECT_EQ(a->GetFlags(), 128u);
  EXPECT_EQ(a->GetMin(), -12);
  EXPECT_EQ(a->GetMax(), 40);
  EXPECT_EQ(c->GetMin(), 0.25);
  EXPECT_EQ(c->GetMax(), 99.75);
  EXPECT_FALSE(b->HasMinMax());
  c->ClearMinMax();
  EXPECT_FALSE(c->HasMinMax());
  EXPECT_EQ(c->GetMax(), 0);

  // The bytes of a bound, found in the file and replaced.
  const auto replaced = [&bytes](double from, double to) {
    std::vector<uint8_t> changed = bytes;
    uint8_t pattern[8], value[8];
    std::memcpy(pattern, &from, 8);
    std::memcpy(value, &to, 8);
    auto at = std::search(changed.begin(), changed.end(), std::begin(pattern), std::end(pattern));
    EXPECT_NE(at, changed.end());
    if (at != changed.end()) std::copy(std::begin(value), std::end(value), at);
    Reseal(changed);
    return changed;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    const char* fault;
  } refused[] = {
      {"a maximum below the minimum", replaced(99.75, 0.125), "variable C has its minimum above its maximum"},
      {"a minimum that is no number", replaced(-12, std::nan("")), "variable A has a bound that is no number"},
      {"a maximum that is infinite", replaced(40, HUGE_VAL), "variable A has a bound that is no number"},
      {"a file of format 4", [&bytes] {
         std::vector<uint8_t> older = bytes;
         older[7] = 4;
         Reseal(older);
         return older;
       }(), "variable A has bounds before format 5"},
      {"a file cut in a bound", [&bytes] {
         // Half of the first minimum, then the checksum.
         const double min = -12;
         uint8_t pattern[8];
         std::memcpy(pattern, &min, 8);
         auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
         std::vector<uint8_t> cut(bytes.begin(), at + 4);
         cut.insert(cut.end(), 4, 0);
         Reseal(cut);
         return cut;
       }(), "ends early"},
  };
  for (const auto& r : refused) {
    DDicoHandler handler;
    EXPECT_FALSE(handler.LoadBuffer(r.file.data(), r.file.size(), "bounds.dic")) << r.name;
    EXPECT_NE(handler.GetLoadError().Find(r.fault), -1) << r.name << ": " << handler.GetLoadError().GetString();
    EXPECT_EQ(handler.GetDico()->GetNbRubrics(), 0) << r.name;
    EXPECT_EQ(handler.GetItem(2), nullptr) << r.name;
  }
}

// A text length read from a damaged file is never allocated beyond what
// the file holds: the load fails within a small address space.
TEST(DDicoHandler, TextLengthsAreBoundByTheFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address-space limit does not hold under the sanitizer";
#endif
  std::vector<uint8_t> bytes = CompiledBytes(TEST_DICTIONARY);
  // The first table's name, after the magic, the version, the count and
  // the table's id, claims 2 GiB.
  const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F};
  bytes.erase(bytes.begin() + 20, bytes.begin() + 21);
  bytes.insert(bytes.begin() + 20, std::begin(huge), std::end(huge));
  Reseal(bytes);
  auto loadInASmallSpace = [&bytes] {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256u << 20);
    const rlimit limit{room, room};
    setrlimit(RLIMIT_AS, &limit);
    DDicoHandler handler;
    const bool loaded = handler.LoadBuffer(bytes.data(), bytes.size(), "long.dic");
    std::exit(!loaded && handler.GetLoadError().Find("ends early") != -1 ? 0 : 1);
  };
  EXPECT_EXIT(loadInASmallSpace(), ::testing::ExitedWithCode(0), "");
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

// The categories come from a source without a table.
TEST(Dicc, CategoriesOfTheDictionary) {
  TempDir dir;
  std::ofstream(dir / "c.tbl") << "precision 3\ncategory \"Prix\" decimals 4\ncategory \"Poids\" \"Poids net\"\n";
  // A field names its category before the source that gives it is read.
  std::ofstream(dir / "t.tbl") << "table 1 A\nsize 12\nvar 2 X type 1 offset 0 width 4\n"
                                  "var 3 Px type 2 offset 4 width 8 decimals 1 category \"Prix\"\n";
  std::string command = std::string(DICC) + " " + (dir / "out.dic") + " " + (dir / "t.tbl") + " " + (dir / "c.tbl");
  ASSERT_EQ(std::system(command.c_str()), 0);
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load((dir / "out.dic").c_str())) << handler.GetLoadError().GetString();
  EXPECT_EQ(static_cast<DVariable*>(handler.GetItem(3))->GetCategory(), "Prix");
  EXPECT_EQ(static_cast<DVariable*>(handler.GetItem(3))->GetPrecision(nullptr, 0), 4);
  EXPECT_TRUE(static_cast<DVariable*>(handler.GetItem(2))->GetCategory().IsEmpty());
  EXPECT_EQ(handler.GetDefaultPrecision(), 3);
  EXPECT_EQ(handler.GetPrecision("Prix", 0), 4);
  EXPECT_EQ(handler.GetPrecision("Poids", 0), DDico::kPrecisionNotSet);
  EXPECT_EQ(handler.GetCategoryDisplayName("Poids"), "Poids net");
}

// The compiler refuses a faulty source and names the line.
TEST(Dicc, RefusesFaultySources) {
  const struct {
    const char* source;
    const char* message;
    const char* other = nullptr;  // a second source, compiled first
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
      {"category \"Prix\" decimals 6\n", "decimals out of range"},
      {"category \"Prix\"\ncategory \"Prix\"\n", "category given twice"},
      {"category Prix\n", "named by a text"},
      {"precision 2\nprecision 3\n", "precision is given twice"},
      {"table 1 A\nsize 4\ncategory \"Prix\"\n", "no place in a table's file"},
      // A field's category: a text, on a number, one of the dictionary's.
      {"table 1 A\nsize 8\nvar 2 X type 2 offset 0 width 8 category Prix\n", "named by a text", "category \"Prix\"\n"},
      {"table 1 A\nsize 8\nvar 2 X type 0 offset 0 width 8 category \"Prix\"\n", "only a number takes a category",
       "category \"Prix\"\n"},
      {"table 1 A\nsize 8\nvar 2 X type 2 offset 0 width 8 category \"Poids\"\n",
       "category \"Poids\" is none of the dictionary's", "category \"Prix\"\n"},
      // Numbers that do not fit the compiled file, and sums that overflow.
      {"table 1 A\nsize 4\nvar 2 X type 1 offset 2147483000 width 4\n", "offset out of range"},
      {"table 1 A\nsize 4\nvar 2 X type 1 offset 0 width 2147483000\n", "width out of range"},
      {"table 1 A\nsize 8\nvar 2 X type 1 offset 4 width 4 repeat 65536\n", "repeat out of range"},
      {"table 1 A\nsize 8\nvar 2 X type 1 offset 4 width 4 repeat 2\n", "outside the record"},
      {"table 1 A\nsize 1048577\n", "record size out of range"},
      {"table 1 A\nsize 4\nvar 2 X type 1 offset 0 width 4\nkey 65536\nseg X\n", "key number out of range"},
      {"table 4294967297 A\nsize 4\n", "dictionary id out of range"},
      {"table 1 A\nsize 99999999999999999999\n", "number expected"},
      // The record size comes once, before the fields.
      {"table 1 A\nsize 4\nvar 2 X type 1 offset 0 width 4\nsize 2\n", "size is given twice"},
      {"table 1 A\nvar 2 X type 1 offset 0 width 4\nsize 4\n", "size must come before"},
      // Segments the stored order cannot keep.
      {"table 1 A\nsize 16\nvar 2 X type 26 offset 0 width 16\nkey 0\nseg X\n", "cannot be ordered on 16 bytes"},
      {"table 1 A\nsize 16\nvar 2 X type 1 offset 0 width 4\nkey 0\nseg offset 0 length 2 type 2\n",
       "cannot be ordered on 2 bytes"},
      {"table 1 A\nsize 4\nvar 2 X type 1 offset 0 width 4\nkey 0\nseg offset 2 length 4 type 7\n",
       "segment outside the record"},
      {"table 1 A\nsize 8\nvar 2 X type 33 offset 0 width 8 default \"5\"\n", "a blob field takes no default"},
      {"table 1 A\nsize 16\nvar 2 X type 1 offset 0 width 16 default \"5\"\n", "fits no field wider than 8 bytes"},
      {"table 1 A\nfile Shared\nsize 4\n", "file name Shared taken by table B", "table 2 B\nfile shared\nsize 4\n"},
      {"table 1 A\nsize 4\n", "table named twice", "table 2 a\nsize 4\n"},
      // Bounds of a value: both, numbers, in order, on a number field.
      {"table 1 A\nsize 4\nvar 2 X type 1 offset 0 width 4 min 1\n", "min and max go together"},
      {"table 1 A\nsize 4\nvar 2 X type 1 offset 0 width 4 max 1\n", "min and max go together"},
      {"table 1 A\nsize 4\nvar 2 X type 1 offset 0 width 4 min 5 max 4\n", "min 5 above max 4"},
      {"table 1 A\nsize 8\nvar 2 X type 2 offset 0 width 8 min 0 max 1,5\n", "number expected as bound: 1,5"},
      {"table 1 A\nsize 8\nvar 2 X type 2 offset 0 width 8 min -inf max 0\n", "number expected as bound: -inf"},
      {"table 1 A\nsize 8\nvar 2 X type 2 offset 0 width 8 min nan max 0\n", "number expected as bound: nan"},
      {"table 1 A\nsize 8\nvar 2 X type 2 offset 0 width 8 min 0 max 1e999\n", "number expected as bound"},
      {"table 1 A\nsize 8\nvar 2 X type 0 offset 0 width 8 min 0 max 1\n", "only a number takes min and max"},
      {"table 1 A\nsize 4\nvar 2 X type 1 offset 0 width 4 flags 128\n", "given by min and max, not by flags"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    std::ofstream(dir / "t.tbl") << c.source;
    std::ofstream(dir / "o.tbl") << (c.other ? c.other : "version 1\n");
    std::string command = std::string(DICC) + " " + (dir / "out.dic") + " " + (dir / "o.tbl") + " " +
                          (dir / "t.tbl") + " 2>" + (dir / "err");
    int rc = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << c.source;
    std::ifstream err(dir / "err");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_NE(text.find("t.tbl:"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dic")) << c.source;
  }
}

// The bounds of a source reach the compiled file; a field without them
// has none.
TEST(Dicc, BoundsOfAValue) {
  TempDir dir;
  std::ofstream(dir / "t.tbl") << "table 1 A\nsize 24\n"
                                  "var 2 Qte type 1 offset 0 width 4 min -10 max 250 flags 32\n"
                                  "var 3 Taux type 2 offset 4 width 8 max 100 min 0.5 default \"19.6\"\n"
                                  "var 4 Seul type 2 offset 12 width 8 min 7 max 7\n"
                                  "var 5 Libre type 1 offset 20 width 4\n";
  std::string command = std::string(DICC) + " " + (dir / "out.dic") + " " + (dir / "t.tbl");
  ASSERT_EQ(std::system(command.c_str()), 0);
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load((dir / "out.dic").c_str())) << handler.GetLoadError().GetString();
  const struct {
    uint32_t id;
    bool bounded;
    double min, max;
    uint32_t flags;
  } expected[] = {{2, true, -10, 250, 160}, {3, true, 0.5, 100, 128}, {4, true, 7, 7, 128}, {5, false, 0, 0, 0}};
  for (const auto& e : expected) {
    auto* v = static_cast<DVariable*>(handler.GetItem(e.id));
    ASSERT_NE(v, nullptr) << e.id;
    EXPECT_EQ(v->HasMinMax(), e.bounded) << e.id;
    EXPECT_EQ(v->GetMin(), e.min) << e.id;
    EXPECT_EQ(v->GetMax(), e.max) << e.id;
    EXPECT_EQ(v->GetFlags(), e.flags) << e.id;
  }
  double taux;
  std::memcpy(&taux, static_cast<DVariable*>(handler.GetItem(3))->GetDefault().GetString(), 8);
  EXPECT_DOUBLE_EQ(taux, 19.6);
}

// What lies exactly on the limits compiles, and loads.
TEST(Dicc, AcceptsTheLimits) {
  TempDir dir;
  std::ofstream(dir / "t.tbl") << "table 1 A\nsize 1048576\n"
                                  "var 2 I type 26 offset 0 width 8\n"
                                  "var 3 D type 2 offset 8 width 8\n"
                                  "var 4 M type 33 offset 16 width 8\n"
                                  "var 5 T type 7 offset 24 width 1048552\n"
                                  "var 6 R type 1 offset 1048572 width 4\n"
                                  "key 0 unique\nseg I\n"
                                  "key 1\nseg offset 8 length 4 type 2\nseg offset 1048568 length 8 type 7\n"
                                  "key 65535\nseg R\n";
  std::string command = std::string(DICC) + " " + (dir / "out.dic") + " " + (dir / "t.tbl");
  ASSERT_EQ(std::system(command.c_str()), 0);
  DDicoHandler handler;
  ASSERT_TRUE(handler.Load((dir / "out.dic").c_str())) << handler.GetLoadError().GetString();
  EXPECT_NE(handler.GetDico()->FindRubric("A")->GetKey(65535), nullptr);
}

}  // namespace
