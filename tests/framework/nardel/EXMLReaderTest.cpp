#include "framework/nardel/EXMLReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/nardel/EXMLData.h"
#include "tests/ReadOnlyFolder.h"

namespace {

namespace fs = std::filesystem;

class EXMLReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nardel-XXXXXX";
    m_dir = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string Path(const char* name) const { return m_dir + "/" + name; }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string m_dir;
};

TEST(EXMLDataTest, ValidNames) {
  struct Case { const char* text; const char* name; } cases[] = {
      {"Imprimante POS", "Imprimante_20POS"},
      {"/dev/ttyUSB0", "_2Fdev_2FttyUSB0"},
      {"COM2", "COM2"},
      {"", "_"},
      {"1er", "_1er"},
      {"-x", "_-x"},
      {"a:b", "a_3Ab"},
      {"Périphérique OPOS", "Périphérique_20OPOS"},
      {"_2F", "_2F"},
      {"<&>\"'", "_3C_26_3E_22_27"},
  };
  for (const Case& c : cases) {
    const Chaine name = EXMLData::GenerateValidName(c.text);
    EXPECT_STREQ(name, c.name) << c.text;
    EXPECT_TRUE(EXMLData::IsValidName(name)) << c.text;
    EXPECT_STREQ(EXMLData::GenerateValidName(name), name) << c.text;
  }
  EXPECT_STRNE(EXMLData::GenerateValidName("/dev/ttyUSB0"), EXMLData::GenerateValidName("/dev/ttyUSB1"));
  // Every byte: the rule keeps its results and adds no accent to a text
  // without one.
  for (int b = 1; b < 256; ++b) {
    const char text[] = {'a', static_cast<char>(b), 0};
    const Chaine name = EXMLData::GenerateValidName(text);
    EXPECT_STREQ(EXMLData::GenerateValidName(name), name) << b;
    if (b < 0x80) {
      for (int i = 0; i < name.GetLength(); ++i) EXPECT_LT(static_cast<unsigned char>(name[i]), 0x80) << b;
    }
  }
  EXPECT_FALSE(EXMLData::IsValidName("a b"));
  EXPECT_FALSE(EXMLData::IsValidName(""));
  EXPECT_STREQ(EXMLData::LocalPartFromQualifiedName("ns:Caisse_201"), "Caisse_201");
  EXPECT_STREQ(EXMLData::LocalPartFromQualifiedName("Caisse"), "Caisse");
}

TEST_F(EXMLReaderTest, ElementsByNameIndexAndPrefix) {
  EXMLReader doc;
  EXPECT_TRUE(doc.Data().IsNull());
  EXPECT_FALSE(doc.Create("a b"));
  ASSERT_TRUE(doc.Create("Device"));
  EXMLElement root = doc.Data();
  EXPECT_STREQ(root.GetName(), "Device");
  EXMLElement first = root.Add("Ports_20COM");
  root.Add("p", "Imprimante");
  EXMLElement second = root.Add("Ports_20COM");
  EXPECT_TRUE(root.Add("a b").IsNull());
  EXPECT_TRUE(root.Add("a b", "c").IsNull());
  EXPECT_EQ(root.Size(), 3);

  EXPECT_TRUE(root.Exist("Ports_20COM"));
  EXPECT_TRUE(root.Exist("Ports_20COM", 1));
  EXPECT_FALSE(root.Exist("Ports_20COM", 2));
  EXPECT_TRUE(root.Sub("Ports_20COM", 0) == first);
  EXPECT_TRUE(root.Sub("Ports_20COM", -1) == second);
  EXPECT_TRUE(root.Sub("Ports_20COM", 2).IsNull());
  EXPECT_TRUE(root.Exist("p", "Imprimante"));
  EXPECT_FALSE(root.Exist("Imprimante"));
  EXPECT_FALSE(root.Exist("q", "Imprimante"));
  EXPECT_STREQ(root[1].GetName(), "p:Imprimante");
  EXPECT_TRUE(root[3].IsNull());
  EXPECT_TRUE(root[-1].IsNull());

  // A value set twice is one text, the last one.
  first.SetValue(EVariant(int64_t{-9223372034707292160}));
  first.SetValue(EVariant("19200"));
  EXPECT_STREQ(first.GetValue().AsChaine(), "19200");
  second.SetValue(EVariant(true));
  EXPECT_STREQ(second.GetValue().AsChaine(), "true");
  EXPECT_EQ(second.GetValue().GetType(), EVariant::kTypeText);

  // A null element does nothing.
  EXMLElement none = root.Sub("absent");
  EXPECT_FALSE(none.Exist("x"));
  EXPECT_TRUE(none.Add("x").IsNull());
  EXPECT_EQ(none.Size(), 0);
  none.SetValue(EVariant("x"));
  EXPECT_STREQ(none.GetValue().AsChaine(), "");
}

TEST_F(EXMLReaderTest, WrittenAndReadBackWithAccentsAndMarkup) {
  EXMLReader doc;
  ASSERT_TRUE(doc.Create("Device"));
  EXMLElement element = doc.Data().Add("Périphérique_20OPOS", "Caisse_201");
  element.Add("Périphérique_20OPOS", "DeviceName").SetValue(EVariant("Caisse é <1> & \"2\""));
  const std::string path = Path("device.xml");
  ASSERT_TRUE(doc.Write(path.c_str()));
  // UTF-8 on disk.
  EXPECT_NE(ReadFile(path).find("P\xC3\xA9riph\xC3\xA9rique"), std::string::npos);

  EXMLReader again;
  ASSERT_TRUE(again.Read(path.c_str()));
  EXMLElement back = again.Data().Sub("Périphérique_20OPOS", "Caisse_201");
  ASSERT_FALSE(back.IsNull());
  EXPECT_STREQ(back.Sub("Périphérique_20OPOS", "DeviceName").GetValue().AsChaine(), "Caisse é <1> & \"2\"");
}

// Written under a declaration of its encoding, with every prefix its
// names use bound once on the root, whether the names are elements' or
// attributes', in ASCII or not; a prefix the file binds itself keeps its
// own declaration.
TEST_F(EXMLReaderTest, WrittenWithItsEncodingDeclaredAndEveryPrefixBound) {
  const std::string path = Path("device.xml");
  WriteFile(path, "<Device xmlns:b=\"urn:own\"><a:X b:y=\"1\"><Périphérique:Z/></a:X><c:W/></Device>");
  EXMLReader doc;
  ASSERT_TRUE(doc.Read(path.c_str()));
  ASSERT_TRUE(doc.Data().Sub("a", "X").SetAttribute("d:e", EVariant("2")) == false);  // no valid name
  for (int write = 0; write < 2; ++write) ASSERT_TRUE(doc.Write(path.c_str()));
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Device xmlns:b=\"urn:own\" "
                       "xmlns:a=\"urn:tralon:xml:a\" xmlns:P\xC3\xA9riph\xC3\xA9rique=\"urn:tralon:xml:P%C3%A9riph%C3%A9rique\" "
                       "xmlns:c=\"urn:tralon:xml:c\">",
                       0),
            0u)
      << text;
  EXMLReader again;
  ASSERT_TRUE(again.Read(path.c_str()));
  EXPECT_FALSE(again.Data().Sub("a", "X").Sub("Périphérique", "Z").IsNull());
  EXPECT_STREQ(again.Data().Sub("a", "X").GetAttribute("b:y").AsChaine(), "1");
}

TEST_F(EXMLReaderTest, AFileThatCannotBeReadLeavesNoDocument) {
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<a>";
  for (int i = 0; i < 300; ++i) deep += "</a>";
  std::string many = "<r>";
  for (int i = 0; i < 100; ++i) many += "<e/>";
  many += "</r>";
  EXMLReader::Limits small;
  small.elements = 100;
  EXMLReader::Limits shortValues;
  shortValues.attribute = 8;
  struct Case { std::string text; int error; EXMLReader::Limits limits; } cases[] = {
      {"<Device><a>", EBADMSG, {}},
      {"", EBADMSG, {}},
      {"just text", EBADMSG, {}},
      {"<a/><b/>", EBADMSG, {}},
      {deep, EFBIG, {}},
      {many, EFBIG, small},
      {"<r><e a=\"123456789\"/></r>", EFBIG, shortValues},
      {"<r><e a=\"1\" b=\"2\" a=\"3\"/></r>", EBADMSG, {}},
      {std::string(9 << 20, ' ') + "<a/>", EFBIG, {}},
  };
  const std::string path = Path("in.xml");
  for (const Case& c : cases) {
    WriteFile(path, c.text);
    EXMLReader doc;
    ASSERT_TRUE(doc.Create("Device"));
    EXPECT_FALSE(doc.Read(path.c_str(), c.limits)) << c.text.substr(0, 40);
    EXPECT_EQ(doc.GetReadError(), c.error) << c.text.substr(0, 40);
    EXPECT_TRUE(doc.Data().IsNull());
    EXPECT_FALSE(doc.Write(path.c_str()));
    EXPECT_EQ(ReadFile(path), c.text);
  }
  EXMLReader doc;
  EXPECT_FALSE(doc.Read(Path("absent.xml").c_str()));
  EXPECT_EQ(doc.GetReadError(), ENOENT);
  EXPECT_FALSE(doc.Read(m_dir.c_str()));
  // One element fewer than the bound is read.
  small.elements = 101;
  WriteFile(path, many);
  EXPECT_TRUE(doc.Read(path.c_str(), small));
  EXPECT_EQ(doc.Data().Size(), 100);
}

TEST_F(EXMLReaderTest, AttributesSetReadRemovedAndWrittenBack) {
  EXMLReader doc;
  ASSERT_TRUE(doc.Create("root"));
  EXMLElement button = doc.Data().Add("Bouton");
  EXPECT_TRUE(button.SetAttribute("n", EVariant(0)));
  EXPECT_TRUE(button.SetAttribute("Code", "Thé & café \"vert\""));
  EXPECT_TRUE(button.SetAttribute("bImage", EVariant(true)));
  EXPECT_FALSE(button.SetAttribute("2x", "refused"));
  EXPECT_FALSE(button.HasAttribute("2x"));
  EXPECT_TRUE(button.SetAttribute("n", EVariant(3)));
  button.Add("child");
  const std::string path = Path("buttons.xml");
  ASSERT_TRUE(doc.Write(path.c_str()));

  EXMLReader again;
  ASSERT_TRUE(again.Read(path.c_str()));
  EXMLElement back = again.Data().Sub("Bouton");
  EXPECT_EQ(back.GetAttribute("n").AsInt64(), 3);
  EXPECT_STREQ(back.GetAttribute("Code").AsChaine(), "Thé & café \"vert\"");
  EXPECT_TRUE(back.GetAttribute("bImage").AsBool());
  EXPECT_FALSE(back.HasAttribute("Donnee"));
  EXPECT_STREQ(back.GetAttribute("Donnee").AsChaine(), "");
  back.RemoveAttribute("Code");
  EXPECT_FALSE(back.HasAttribute("Code"));
  EXPECT_TRUE(back.HasAttribute("n"));
  back.RemoveAll();
  EXPECT_FALSE(back.HasAttribute("n"));
  EXPECT_EQ(back.Size(), 0);
  EXPECT_FALSE(EXMLElement().HasAttribute("n"));
  EXPECT_FALSE(EXMLElement().SetAttribute("n", "1"));
}

TEST_F(EXMLReaderTest, AFailedWriteSaysSoAndKeepsTheOldFile) {
  const std::string path = Path("device.xml");
  WriteFile(path, "<Device><old/></Device>");
  EXMLReader doc;
  ASSERT_TRUE(doc.Create("Device"));
  {
    ReadOnlyFolder readOnly(m_dir);
    if (!readOnly.Active()) GTEST_SKIP() << "no folder can be made read-only here";
    EXPECT_FALSE(doc.Write(path.c_str()));
    EXPECT_EQ(ReadFile(path), "<Device><old/></Device>");
  }
  EXPECT_TRUE(doc.Write(path.c_str()));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(m_dir)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);  // no new file left beside it
}

}  // namespace
