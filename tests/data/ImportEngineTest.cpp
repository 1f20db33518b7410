#include "data/ImportEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RecordDossier.h"
#include "base/ELoc.h"
#include "base/sDate.h"
#include "data/EAuxImport.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/GDataTable.h"
#include "data/ImportDestinationTable.h"
#include "framework/fennick/CsvReader.h"
#include "TralonDossier.h"
#include "tests/fixtures/FrenchFormats.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

namespace {

constexpr int kContact = 900;
constexpr int kJournal = 910;

// A value of the contact record (tests/fixtures/import/Contact.tbl) at
// its offset.
template <class T>
T ImportTestValue(const void* record, int offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
  return value;
}

// The Windows-1252 text of this file's literals as UTF-8 (their accented
// letters are all in the range Latin-1 shares).
std::string ImportTestUtf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string ImportTestText(const void* record, int offset) {
  return std::string(static_cast<const char*>(record) + offset);
}

class ImportEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsOpen());
    m_format.name = "Contacts";
    m_format.separator = ';';
    m_format.header = true;
    m_format.columns = {{0, "Code"}, {1, "Nom"}, {2, "Naissance"}, {3, "Montant"}};
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = m_tmp.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  void AddContact(GDataTable& table, const char* code, const char* nom) {
    table.InitBuffer();
    std::strncpy(static_cast<char*>(table.GetBuffer()), code, 10);
    std::strncpy(static_cast<char*>(table.GetBuffer()) + 11, nom, 30);
    ASSERT_NE(table.Insert(), -1);
  }
  // The name of the contact `code`, empty when there is none.
  std::string NameOf(GDataTable& table, const char* code) {
    char key[11] = {};
    std::strncpy(key, code, 10);
    if (table.GetEqual(0, key, 11) < 0) return std::string();
    return ImportTestText(table.GetBuffer(), 11);
  }
  // Runs the whole import of `path` in batches of 2; gives InitImport's
  // answer, and EndImport's in `ended`.
  bool Run(ImportEngine& engine, ImportDestinationTable& destination, EAuxImport& aux, const std::string& path,
           bool* ended = nullptr) {
    engine.SetDestination(&destination);
    engine.SetInfos(&aux);
    EXPECT_TRUE(engine.SetFormat(m_format));
    EXPECT_TRUE(engine.SetSource(Chaine("File#") + path.c_str()));
    if (!engine.InitImport()) return false;
    while (!engine.IsFinished())
      if (!engine.DoImport(0, 2)) break;
    const bool end = engine.EndImport();
    if (ended) *ended = end;
    return true;
  }

  FrenchFormats m_french;
  RecordDossier m_dossier{IMPORT_DICTIONARY};
  TempFolder m_tmp;
  CsvFormat m_format;
};

// The contacts of the examples: 3 new ones, one known by its code, one
// born on a day that does not exist.
const char kContactsCsv[] =
    "Code;Nom;Naissance;Montant\r\n"
    "C1;Hélène Durand;31/12/2024;1 234,50\r\n"
    "C2;\"Lefèvre; père\";29/02/2024;12\r\n"
    "C3;\"Noël \"\"le grand\"\"\";;\r\n"
    "C9;Zoé Martin;01/01/2025;3.5\r\n"
    "C4;Ève;31/02/2025;1\r\n";

TEST_F(ImportEngineTest, NewKnownAndIncorrectRowsAreCountedAndLogged) {
  GDataTable table(kContact);
  AddContact(table, "C9", "Ancien nom");
  const std::string path = Write("contacts.csv", "\xEF\xBB\xBF" + ImportTestUtf8(kContactsCsv));
  ImportEData destination(&table);
  EAuxImport aux;
  ImportEngine engine;
  bool ended = false;
  ASSERT_TRUE(Run(engine, destination, aux, path, &ended));
  EXPECT_TRUE(ended);
  EXPECT_EQ(aux.m_nCounters[0], 3);  // inserted
  EXPECT_EQ(aux.m_nCounters[1], 1);  // updated
  EXPECT_EQ(aux.m_nCounters[2], 0);
  EXPECT_EQ(aux.m_nCounters[3], 1);  // incorrect
  EXPECT_EQ(engine.GetRecordsRead(), 5);
  EXPECT_EQ(engine.GetSourcePercentage(), 0);  // the reader is gone with the import's end
  ASSERT_EQ(engine.GetLogLines().size(), 1u);
  EXPECT_STREQ(engine.GetLogLines()[0], "contacts.csv, ligne 6, colonne 3 (Naissance) : valeur incorrecte \"31/02/2025\"");

  EXPECT_EQ(table.GetNbDatas(true), 4);
  EXPECT_EQ(NameOf(table, "C1"), "H\xE9l\xE8ne Durand");
  const sDate born = ImportTestValue<sDate>(table.GetBuffer(), 42);
  EXPECT_EQ(born.day, 31);
  EXPECT_EQ(born.month, 12);
  EXPECT_EQ(born.year, 2024);
  EXPECT_DOUBLE_EQ(ImportTestValue<double>(table.GetBuffer(), 46), 1234.5);
  EXPECT_EQ(NameOf(table, "C2"), "Lef\xE8vre; p\xE8re");
  EXPECT_EQ(ImportTestValue<sDate>(table.GetBuffer(), 42).day, 29);
  EXPECT_EQ(NameOf(table, "C3"), "No\xEBl \"le grand\"");
  EXPECT_EQ(NameOf(table, "C9"), "Zo\xE9 Martin");
  EXPECT_DOUBLE_EQ(ImportTestValue<double>(table.GetBuffer(), 46), 3.5);
  EXPECT_EQ(NameOf(table, "C4"), "");
}

TEST_F(ImportEngineTest, AWindows1252FileReadsTheSameNames) {
  // The same file as Windows-1252 bytes, without mark: the source of this
  // test is compiled as Windows-1252, so the literal is those bytes.
  GDataTable table(kContact);
  const std::string path = Write("contacts-1252.csv", kContactsCsv);
  ImportEData destination(&table);
  EAuxImport aux;
  ImportEngine engine;
  ASSERT_TRUE(Run(engine, destination, aux, path));
  EXPECT_EQ(aux.m_nCounters[0], 4);
  EXPECT_EQ(aux.m_nCounters[3], 1);
  EXPECT_EQ(NameOf(table, "C1"), "H\xE9l\xE8ne Durand");
  EXPECT_EQ(NameOf(table, "C9"), "Zo\xE9 Martin");
}

TEST_F(ImportEngineTest, AFaultyLineStopsTheImportThereKeepingTheRowsBefore) {
  std::string manyCells = "C7";
  for (int i = 1; i < 10000; ++i) manyCells += ";x";
  const std::string longLine = "C8;" + std::string(CsvReader::kMaxRecordLength, 'a');
  const char kKept[] = ", l'import s'arr\xEAte \xE0 cette ligne, les lignes pr\xE9" "c\xE9" "dentes sont gard\xE9" "es";
  struct Case {
    const char* name;
    std::string bytes;
    int kept;  // rows imported before the fault
    const char* line;
  } cases[] = {
      {"cells", std::string("Code;Nom\nC1;Un\nC2;Deux\n") + manyCells + "\nC3;Trois\n", 2,
       "cells, ligne 4 : plus de 1024 colonnes"},
      {"long", std::string("Code;Nom\nC1;Un\n") + longLine + "\nC3;Trois\n", 1, "long, ligne 3 : ligne trop longue"},
      {"nul", std::string("Code;Nom\nC1;Un\nC2;D\0ux\nC3;Trois\n", 32), 1, "nul, ligne 3 : caract\xE8re nul"},
      {"quote", "Code;Nom\nC1;Un\nC2;\"Deux\nC3;Trois\n", 1, "quote, ligne 3 : guillemet non referm\xE9"},
      {"header", std::string("Code;N\0m\nC1;Un\n", 15), 0, "header, ligne 1 : caract\xE8re nul"},
  };
  GDataTable table(kContact);
  AddContact(table, "C0", "D\xE9j\xE0 l\xE0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportEData destination(&table);
    EAuxImport aux;
    ImportEngine engine;
    bool ended = false;
    ASSERT_TRUE(Run(engine, destination, aux, Write(c.name, c.bytes), &ended));
    EXPECT_TRUE(ended);
    ASSERT_EQ(engine.GetLogLines().size(), 1u);
    EXPECT_EQ(std::string(engine.GetLogLines()[0]), std::string(c.line) + kKept);
    EXPECT_EQ(engine.GetStopLine(), std::atoi(std::strstr(c.line, "ligne ") + 6));
    EXPECT_EQ(aux.m_nCounters[0], c.kept);
    EXPECT_EQ(table.GetNbDatas(true), 1 + c.kept);
    EXPECT_EQ(NameOf(table, "C1").empty(), c.kept == 0);
    EXPECT_EQ(NameOf(table, "C3"), "");  // nothing after the fault
    EXPECT_FALSE(table.IsInTransaction());
    // The next case starts again from C0 alone.
    char key[11] = {};
    for (const char* code : {"C1", "C2"}) {
      std::strncpy(key, code, 10);
      if (table.GetEqual(0, key, 11) >= 0) {
        ASSERT_TRUE(table.DeleteOne());
      }
    }
  }
  // A file missing is refused before any write.
  ImportEData destination(&table);
  EAuxImport aux;
  ImportEngine engine;
  EXPECT_FALSE(Run(engine, destination, aux, m_tmp.Path() + "/absent.csv"));
  ASSERT_EQ(engine.GetLogLines().size(), 1u);
  EXPECT_STREQ(engine.GetLogLines()[0], "absent.csv : fichier introuvable ou illisible, le fichier n'est pas import\xE9");
  EXPECT_FALSE(table.IsInTransaction());
}

// A destination whose rule writes the row, then refuses it.
class ImportTestRefusingDestination : public ImportEData {
 public:
  using ImportEData::ImportEData;
  bool OnImporte(ErFieldComposite& fields, EAuxImport* aux) override {
    const bool written = ImportEData::OnImporte(fields, aux);
    const int code = fields.IndexOf("Code");
    if (code >= 0 && fields.GetAt(code).GetBuffer()->GetText() == "C2") {
      if (written) --aux->m_nCounters[0];
      ++aux->m_nCounters[3];
      return false;
    }
    return written;
  }
};

TEST_F(ImportEngineTest, ARowTheDestinationRefusesLeavesNothingWhileTheOthersGoOn) {
  GDataTable table(kContact);
  ImportTestRefusingDestination destination(&table);
  EAuxImport aux;
  ImportEngine engine;
  bool ended = false;
  ASSERT_TRUE(Run(engine, destination, aux, Write("contacts.csv", kContactsCsv), &ended));
  EXPECT_TRUE(ended);
  EXPECT_EQ(aux.m_nCounters[0], 3);  // C1, C3, C9
  EXPECT_EQ(aux.m_nCounters[3], 2);  // C2 refused, C4 incorrect
  EXPECT_EQ(NameOf(table, "C2"), "");
  EXPECT_EQ(NameOf(table, "C3"), "No\xEBl \"le grand\"");
  EXPECT_EQ(table.GetNbDatas(true), 3);
  ASSERT_EQ(engine.GetLogLines().size(), 2u);
  EXPECT_STREQ(engine.GetLogLines()[0], "contacts.csv, ligne 3 : enregistrement refus\xE9");
  EXPECT_FALSE(table.IsInTransaction());
}

TEST_F(ImportEngineTest, ACancelOrAnEarlyEndLeavesNothing) {
  GDataTable table(kContact);
  AddContact(table, "C9", "Ancien nom");
  const std::string path = Write("contacts.csv", kContactsCsv);
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    ImportEData destination(&table);
    EAuxImport aux;
    {
      ImportEngine engine;
      engine.SetDestination(&destination);
      engine.SetInfos(&aux);
      ASSERT_TRUE(engine.SetFormat(m_format));
      ASSERT_TRUE(engine.SetSource(Chaine("File#") + path.c_str()));
      ASSERT_TRUE(engine.InitImport());
      ASSERT_TRUE(engine.DoImport(0, 3));
      EXPECT_EQ(aux.m_nCounters[0], 3);
      EXPECT_GT(engine.GetSourcePercentage(), 0);
      EXPECT_LT(engine.GetSourcePercentage(), 100);
      if (way == 0) engine.CancelImport();
      if (way == 1) {
        EXPECT_FALSE(engine.EndImport());  // not read to its end
      }
      // way 2: the engine deleted before its end.
    }
    EXPECT_EQ(aux.m_nCounters[0], 0);
    EXPECT_EQ(aux.m_nCounters[1], 0);
    EXPECT_FALSE(table.IsInTransaction());
    EXPECT_EQ(table.GetNbDatas(true), 1);
    EXPECT_EQ(NameOf(table, "C9"), "Ancien nom");
  }
}

TEST_F(ImportEngineTest, OneRecordStaysInTheDestinationsBuffer) {
  GDataTable table(kContact);
  const std::string path = Write("contacts.csv", kContactsCsv);
  ImportEData destination(&table);
  ImportEngine engine;
  engine.SetDestination(&destination);
  ASSERT_TRUE(engine.SetFormat(m_format));
  ASSERT_TRUE(engine.SetSource(Chaine("File#") + path.c_str()));
  ASSERT_TRUE(engine.InitImport()) << (engine.GetLogLines().empty() ? "" : (const char*)engine.GetLogLines()[0]);
  ASSERT_TRUE(engine.DoImport(1, 0));
  EXPECT_EQ(ImportTestText(table.GetBuffer(), 0), "C1");
  EXPECT_EQ(ImportTestText(table.GetBuffer(), 11), "H\xE9l\xE8ne Durand");
  EXPECT_FALSE(engine.IsFinished());
  while (!engine.IsFinished()) ASSERT_TRUE(engine.DoImport(1, 0));
  EXPECT_EQ(engine.GetSourcePercentage(), 100);
  EXPECT_TRUE(engine.EndImport());
  EXPECT_EQ(engine.GetInfos()->m_nCounters[0], 4);  // its own counters without SetInfos
  EXPECT_EQ(table.GetNbDatas(true), 4);
}

TEST_F(ImportEngineTest, TheLogFileAndTheSetupRefusals) {
  GDataTable table(kContact);
  ImportEData destination(&table);
  ImportEngine engine;
  EXPECT_FALSE(engine.SetSource("C:/contacts.csv"));
  EXPECT_FALSE(engine.SetSource("File#"));
  EXPECT_FALSE(engine.SetFormat("Aucun format de ce nom"));
  EXPECT_FALSE(engine.InitImport());  // no destination, format or file

  // A field the destination lacks refuses the import before any write.
  CsvFormat unknown = m_format;
  unknown.columns.push_back({4, "Inconnu"});
  engine.SetDestination(&destination);
  ASSERT_TRUE(engine.SetFormat(unknown));
  ASSERT_TRUE(engine.SetSource(Chaine("File#") + Write("contacts.csv", kContactsCsv).c_str()));
  EXPECT_FALSE(engine.InitImport());
  EXPECT_FALSE(table.IsInTransaction());
  EXPECT_FALSE(engine.InitImport());

  const std::string log = m_tmp.Path() + "/import.log";
  ASSERT_TRUE(engine.SetFormat(m_format));
  ASSERT_TRUE(engine.InitImport());
  ASSERT_TRUE(engine.OpenLog(log.c_str()));
  EXPECT_STREQ(engine.GetLogName(), log.c_str());
  ASSERT_TRUE(engine.DoImport(0, 0));
  EXPECT_TRUE(engine.EndImport());
  std::ifstream in(log, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "contacts.csv, ligne 6, colonne 3 (Naissance) : valeur incorrecte \"31/02/2025\"\n");
  EXPECT_FALSE(engine.OpenLog((m_tmp.Path() + "/absent/import.log").c_str()));
}

TEST_F(ImportEngineTest, EachCellIsConvertedByItsFieldsBufferAndKeptWithinIt) {
  const Chaine yes = ELoc::GetYesNoWord(true), no = ELoc::GetYesNoWord(false);
  const char* kYes = yes;
  const char* kNo = no;
  struct Case {
    int type, width;
    const char* cell;
    bool converts;
    const char* text;  // the field's text afterwards
  } cases[] = {
      {4, 4, "31/01/2025", true, "31/01/2025"}, {4, 4, "28/02/2025", true, "28/02/2025"},
      {4, 4, "29/02/2025", false, ""},          {4, 4, "29/02/2024", true, "29/02/2024"},
      {4, 4, "31/12/2025", true, "31/12/2025"}, {4, 4, "32/12/2025", false, ""},
      {4, 4, "31/04/2025", false, ""},          {4, 4, " ", true, ""},
      {4, 4, "demain", false, ""},              {15, 2, "32767", true, "32767"},
      {15, 2, "32768", false, "0"},             {15, 2, "-32768", true, "-32768"},
      {15, 2, "12,00", true, "12"},             {15, 2, "12,5", false, "0"},
      {1, 4, "1 234", true, "1234"},            {1, 4, "99999999999999999999999", false, "0"},
      {1, 4, "12a", false, "0"},                {14, 1, "-1", false, "0"},
      {2, 8, "-1 234,56", true, "-1234.56"},    {2, 8, "1,", false, "0"},
      {2, 8, ",5", false, "0"},                 {2, 8, "1e400", false, "0"},
      {19, 1, "oui", true, kYes},               {19, 1, "Non", true, kNo},
      {19, 1, "peut-\xEAtre", false, kNo},      {0, 6, "abcdefghij", true, "abcde"},
      {0, 6, "  ab ", true, "  ab "},           {16, 2, "65535", true, "65535"},
      {16, 2, "65536", false, "0"},             {18, 4, "-5", false, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " type " + std::to_string(c.type));
    ErFieldLocal field(c.type, c.width, 0);
    EXPECT_EQ(ImportEngine::ConvertCell(field, c.cell), c.converts);
    EXPECT_STREQ(field.GetBuffer()->GetText(), c.text);
  }
}

TEST_F(ImportEngineTest, TheDestinationBuildsItsFieldsOnceForTheSameFlags) {
  GDataTable contacts(kContact), journal(kJournal);
  ImportEData destination(&contacts), lines(&journal);
  EXPECT_EQ(destination.GetBuildFlags(), -1);
  EXPECT_EQ(destination.GetKeyIndex(), -1);
  ErFieldComposite& fields = destination.GetFields(0);
  EXPECT_EQ(fields.GetSize(), 5);
  EXPECT_TRUE(fields.Exist("Naissance"));
  EXPECT_FALSE(fields.Exist("Secret"));  // kept out of exports, and of imports
  EXPECT_EQ(destination.GetKeyIndex(), 0);
  fields.RemoveField("Nom");
  EXPECT_EQ(destination.GetFields(0).GetSize(), 4);  // not built again
  EXPECT_EQ(destination.GetFields(ImportDestinationTable::buildPlain).GetSize(), 6);
  EXPECT_EQ(destination.GetBuildFlags(), ImportDestinationTable::buildPlain);
  EXPECT_STREQ(destination.GetTitle(), "Contacts");
  EXPECT_STREQ(destination.GetFileName(), "Contact");

  EXPECT_EQ(lines.GetFields(0).GetSize(), 2);
  EXPECT_EQ(lines.GetKeyIndex(), -1);  // every key allows duplicates
  EXPECT_STREQ(lines.GetTitle(), "Journal");  // no header: the file name
}

TEST_F(ImportEngineTest, AKeptFormatComesBackWithItsUserText) {
  CsvFormat format = m_format;
  format.separator = ',';
  format.header = false;
  format.userText = "0,1,1";
  ASSERT_TRUE(format.Save());
  // A format saved again keeps only its new values.
  format.columns.pop_back();
  ASSERT_TRUE(format.Save());

  CsvFormat read;
  ASSERT_TRUE(read.Load("Contacts"));
  EXPECT_EQ(read.separator, ',');
  EXPECT_FALSE(read.header);
  EXPECT_STREQ(read.userText, "0,1,1");
  ASSERT_EQ(read.columns.size(), 3u);
  EXPECT_EQ(read.columns[2].column, 2);
  EXPECT_STREQ(read.columns[2].field, "Naissance");
  ImportEngine engine;
  EXPECT_TRUE(engine.SetFormat("Contacts"));
  EXPECT_STREQ(engine.GetFormat().userText, "0,1,1");
  bool listed = false;
  for (const Chaine& name : CsvFormat::Names()) listed |= name == "Contacts";
  EXPECT_TRUE(listed);

  // What reaches the settings file, which the next start of the program
  // reads.
  const char* root = std::getenv("TRALON_SETTINGS_ROOT");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string folder = root  ? std::string(root)
                             : xdg ? std::string(xdg) + "/tralon"
                                   : std::string(std::getenv("HOME")) + "/.config/tralon";
  bool written = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    written |= text.find("UserText=\"0,1,1\"") != std::string::npos || text.find("UserText=0,1,1") != std::string::npos;
  }
  EXPECT_TRUE(written);

  EXPECT_TRUE(CsvFormat::Remove("Contacts"));
  EXPECT_FALSE(read.Load("Contacts"));
  EXPECT_STREQ(read.userText, "0,1,1");  // unchanged by a refused load
}

// The options of an import's pages kept in the format's user text, and the
// named values of the auxiliary data.
TEST(ImportUserFlags, ReadFieldByFieldAMissingOrEmptyFieldBeingZero) {
  const struct {
    const char* text;
    std::vector<int> flags;
  } cases[] = {
      {"0,1", {0, 1, 0}}, {"1", {1, 0, 0}}, {"", {0, 0, 0}}, {"1,,1", {1, 0, 1}},
      {"2,0,x", {1, 0, 0}}, {"1,1,1,1", {1, 1, 1}}, {",1", {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CsvFormat::UserFlagsFrom(c.text, 3), c.flags);
  }
  CsvFormat format;
  format.userText = "0,1";
  const std::vector<int> read = format.ReadUserFlags(3);
  format.WriteUserFlags(read);
  EXPECT_STREQ(format.userText, "0,1,0");  // three flags, five characters
  format.WriteUserFlags({});
  EXPECT_TRUE(format.userText.IsEmpty());

  EAuxImport aux;
  EXPECT_EQ(aux.GetInt("MajTarifs", 7), 7);
  aux.SetInt("MajTarifs", 1);
  aux.SetInt("CodeAuto", -3);
  EXPECT_EQ(aux.GetInt("majtarifs", 0), 1);
  EXPECT_EQ(aux.GetInt("CODEAUTO", 0), -3);
  aux.SetInt("MajTarifs", 0);
  EXPECT_EQ(aux.GetInt("MajTarifs", 1), 0);
  EXPECT_EQ(aux.nbInserted() + aux.nbUpdated() + aux.nbUnchanged() + aux.nbIncorrect(), 0);
}

TEST_F(ImportEngineTest, AFormatOutOfBoundsIsNeitherSavedNorRead) {
  CsvFormat format = m_format;
  for (const char* name : {"", ".", "..", "a/b", "a\\b", "tab\there"}) {
    format.name = name;
    EXPECT_FALSE(format.Save()) << name;
    EXPECT_FALSE(format.Load(name)) << name;
  }
  format.name = std::string(65, 'x').c_str();
  EXPECT_FALSE(format.IsValid());
  format = m_format;
  format.separator = '\t';
  EXPECT_FALSE(format.IsValid());
  format = m_format;
  format.columns.push_back({0, "Qte"});  // a column twice
  EXPECT_FALSE(format.IsValid());
  format = m_format;
  format.columns.push_back({5, "code"});  // a field twice
  EXPECT_FALSE(format.IsValid());
  format = m_format;
  format.columns.push_back({CsvReader::kMaxCells, "Qte"});
  EXPECT_FALSE(format.IsValid());
  format = m_format;
  format.columns.push_back({4, "Qte;Nom"});
  EXPECT_FALSE(format.IsValid());

  // A store holding a malformed format: refused whole.
  const ERegKey key = ERegKey("Fennick\\Formats").SubKey("Abîmé");
  ASSERT_TRUE(key["Separator"].Set(Chaine(";")));
  ASSERT_TRUE(key["Columns"].Set(Chaine("0=Code;x=Nom")));
  CsvFormat read;
  EXPECT_FALSE(read.Load("Abîmé"));
  ASSERT_TRUE(key["Columns"].Set(Chaine("0=Code;0=Nom")));
  EXPECT_FALSE(read.Load("Abîmé"));
  ASSERT_TRUE(key["Columns"].Set(Chaine("0=Code;1=Nom")));
  ASSERT_TRUE(key["Separator"].Set(Chaine("|")));
  EXPECT_FALSE(read.Load("Abîmé"));
  ASSERT_TRUE(key["Separator"].Set(Chaine(",")));
  EXPECT_TRUE(read.Load("Abîmé"));
  EXPECT_TRUE(CsvFormat::Remove("Abîmé"));
}

}  // namespace
