#include "framework/fennick/CsvReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// All the records of `bytes`, each as its line and cells joined by '|'.
std::vector<std::string> CsvTestRecords(CsvReader& reader, const std::string& bytes, char separator = ';') {
  std::vector<std::string> records;
  if (!reader.OpenBytes(bytes, separator)) return records;
  std::vector<Chaine> cells;
  while (reader.Next(cells)) {
    std::string one = std::to_string(reader.Line()) + ":";
    for (size_t i = 0; i < cells.size(); ++i) one += (i ? "|" : "") + std::string(cells[i]);
    records.push_back(one);
  }
  return records;
}

TEST(CsvReaderTest, QuotedCellsHoldSeparatorsLineBreaksAndQuotes) {
  CsvReader reader;
  const auto records = CsvTestRecords(reader,
                                      "a;b;c\r\n"
                                      "\"x;y\";\"deux\r\nlignes\";\"un \"\"mot\"\"\"\r\n"
                                      "\r\n"
                                      ";;\n"
                                      "fin sans retour");
  const std::vector<std::string> expected = {"1:a|b|c", "2:x;y|deux\r\nlignes|un \"mot\"", "5:||", "6:fin sans retour"};
  EXPECT_EQ(records, expected);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.Percentage(), 100);
  reader.Rewind();
  std::vector<Chaine> cells;
  ASSERT_TRUE(reader.Next(cells));
  EXPECT_EQ(reader.Line(), 1);

  // The separator is the format's: ';' is then text.
  EXPECT_EQ(CsvTestRecords(reader, "a;b,\"c,d\"\n", ','), (std::vector<std::string>{"1:a;b|c,d"}));
  EXPECT_TRUE(CsvTestRecords(reader, "").empty());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_TRUE(CsvTestRecords(reader, "\r\n\n").empty());
}

TEST(CsvReaderTest, TheEncodingIsDecidedOncePerFile) {
  struct Case {
    const char* name;
    std::string bytes;
    CsvReader::Encoding encoding;
    std::string first;
  } cases[] = {
      {"mark", "\xEF\xBB\xBFH\xC3\xA9l\xC3\xA8ne;\xE2\x82\xAC", CsvReader::Encoding::Utf8Bom, "1:H\xE9l\xE8ne|\x80"},
      {"utf-8", "H\xC3\xA9l\xC3\xA8ne;\xE2\x82\xAC", CsvReader::Encoding::Utf8, "1:H\xE9l\xE8ne|\x80"},
      {"ascii", "Helene;E", CsvReader::Encoding::Utf8, "1:Helene|E"},
      // One byte that is not UTF-8 makes the whole file Windows-1252,
      // the valid UTF-8 sequence before it included.
      {"1252", "H\xC3\xA9l\xE8ne;\x80", CsvReader::Encoding::Windows1252, "1:H\xC3\xA9l\xE8ne|\x80"},
      {"overlong", "\xC0\xAF;x", CsvReader::Encoding::Windows1252, "1:\xC0\xAF|x"},
      {"surrogate", "\xED\xA0\x80;x", CsvReader::Encoding::Windows1252, "1:\xED\xA0\x80|x"},
      {"cut", "x;\xC3", CsvReader::Encoding::Windows1252, "1:x|\xC3"},
      // Outside Windows-1252: '?'.
      {"chinese", "\xE4\xB8\xAD;x", CsvReader::Encoding::Utf8, "1:?|x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CsvReader reader;
    const auto records = CsvTestRecords(reader, c.bytes);
    EXPECT_EQ(reader.GetEncoding(), c.encoding);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], c.first);
  }
}

TEST(CsvReaderTest, EachBoundStopsTheFileAtItsLineAfterTheRecordsBefore) {
  std::string cells1024 = "x";
  for (int i = 1; i < CsvReader::kMaxCells; ++i) cells1024 += ";x";
  const std::string longest(CsvReader::kMaxRecordLength, 'a');
  struct Case {
    const char* name;
    std::string bytes;
    int records;  // handed out before the fault, or all of them
    int line;
    const char* error;
  } cases[] = {
      {"1024 cells", "a\n" + cells1024 + "\n", 2, 0, ""},
      {"1025 cells", "a\n" + cells1024 + ";x\nb\n", 1, 2, "plus de 1024 colonnes"},
      {"longest line", "a\n" + longest + "\n", 2, 0, ""},
      {"line too long", "a\n" + longest + "a\nb\n", 1, 2, "ligne trop longue"},
      {"quoted line too long", "a\n\"" + longest + "\"\n", 1, 2, "ligne trop longue"},
      // The NUL's own line, inside a record begun on line 3.
      {"NUL in a record", std::string("a\nb\n\"c\nd\0\"", 10), 2, 4, "caract\xE8re nul"},
      {"NUL at a line's start", std::string("a\nb\n\0c\n", 7), 2, 3, "caract\xE8re nul"},
      {"NUL in the first line", std::string("a\0\nb\n", 5), 0, 1, "caract\xE8re nul"},
      {"open quote", "a\n\"b\nc\n", 1, 2, "guillemet non referm\xE9"},
      {"fault after blank lines", "a\n\n\n\"b\n", 1, 4, "guillemet non referm\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CsvReader reader;
    ASSERT_TRUE(reader.OpenBytes(c.bytes, ';'));
    EXPECT_EQ(reader.ErrorLine(), c.line);
    EXPECT_STREQ(reader.Error(), c.error);
    std::vector<Chaine> cells;
    int records = 0;
    while (reader.Next(cells)) ++records;
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(reader.Stopped(), c.line > 0);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Percentage(), 100);
    EXPECT_FALSE(reader.Next(cells));
    // Read again from the start: the same records, the same stop.
    reader.Rewind();
    EXPECT_FALSE(reader.Stopped());
    records = 0;
    while (reader.Next(cells)) ++records;
    EXPECT_EQ(records, c.records);
  }
}

TEST(CsvReaderTest, AFileIsReadWholeWithinItsSize) {
  const std::string folder = ::testing::TempDir() + "csv-reader";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/clients.csv";
  std::ofstream(path, std::ios::binary) << "Code;Nom\nC1;Un\n";
  CsvReader reader;
  ASSERT_TRUE(reader.Open(path.c_str(), ';'));
  std::vector<Chaine> cells;
  ASSERT_TRUE(reader.Next(cells));
  EXPECT_EQ(reader.Percentage(), 60);  // 9 bytes of 15
  EXPECT_FALSE(reader.Open((folder + "/absent.csv").c_str(), ';'));
  EXPECT_STREQ(reader.Error(), "fichier introuvable ou illisible");
  // One byte beyond the bound, as a sparse file.
  std::filesystem::resize_file(path, CsvReader::kMaxFileSize + 1);
  EXPECT_FALSE(reader.Open(path.c_str(), ';'));
  EXPECT_STREQ(reader.Error(), "fichier de plus de 64 Mo");
  EXPECT_EQ(reader.ErrorLine(), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
