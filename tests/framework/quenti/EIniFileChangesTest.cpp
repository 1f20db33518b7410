// Files opened for changes and written whole by Close.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/quenti/EIniFile.h"
#include "tests/ReadOnlyFolder.h"

namespace {

namespace fs = std::filesystem;

class EIniFileChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/ini-changes-XXXXXX";
    m_folder = mkdtemp(name);
    m_path = m_folder + "/Prefs001.ini";
  }
  void TearDown() override { fs::remove_all(m_folder); }
  void Write(const std::string& text) const { std::ofstream(m_path, std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(m_path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  ino_t Inode() const {
    struct stat st;
    return stat(m_path.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  int Files() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(m_folder)) n += entry.is_regular_file();
    return n;
  }
  std::string m_folder, m_path;
};

// A file opened for changes and closed keeps every byte but the changed
// value's: its comment, its template lines, the Windows-1252 bytes of its
// accented keys, its line ends and its last line without an end.
TEST_F(EIniFileChanges, ClosingWritesOnlyWhatChanged) {
  for (const char* end : {"\r\n", "\n"}) {
    for (bool lastEnd : {true, false}) {
      const std::string e = end;
      const std::string head = "; R\xE9glages de la caisse" + e + "[Reglements]" + e + "Mode r\xE8glement Esp\xE8" "ces=ES" + e +
                               "{Ligne de ticket}" + e + "  ${#Gras#}Total" + e + "Arrondi = ";
      const std::string tail = e + e + "[Ventes]" + e + "Saisir Code Vendeur=1" + (lastEnd ? e : "");
      Write(head + "0" + tail);
      EIniFile ini;
      ASSERT_TRUE(ini.Open(Chaine(m_path.c_str()), false));
      EXPECT_STREQ(ini.Section("REGLEMENTS")["mode R\xC8GLEMENT esp\xE8" "ces"], "ES");
      ASSERT_TRUE(ini.Section("Reglements").SetValue("arrondi", "5"));
      EXPECT_TRUE(ini.Close());
      EXPECT_EQ(Read(), head + "5" + tail) << (lastEnd ? "" : "no last line end ") << (e.size() == 2 ? "CRLF" : "LF");
      EXPECT_EQ(Files(), 1);
    }
  }
}

TEST_F(EIniFileChanges, ReadOnlyIsNeverWrittenAndReopeningReadsTheDisk) {
  Write("[Ventes]\r\nSaisir Code Vendeur=0\r\n");
  const ino_t before = Inode();
  EIniFile reader;
  ASSERT_TRUE(reader.Open(Chaine(m_path.c_str()), true));
  // A change in memory of a file opened read-only never reaches it.
  EXPECT_TRUE(reader.Section("Ventes").SetValue("Saisir Code Vendeur", "1"));
  EXPECT_TRUE(reader.Close());
  EXPECT_EQ(Inode(), before);
  EXPECT_EQ(Read(), "[Ventes]\r\nSaisir Code Vendeur=0\r\n");

  // Two objects on one file, as the writing protocol has them: the
  // reader opened again sees what the writer closed meanwhile.
  ASSERT_TRUE(reader.Open(Chaine(m_path.c_str()), true));
  EIniFile writer;
  ASSERT_TRUE(writer.Open(Chaine(m_path.c_str()), false));
  ASSERT_TRUE(writer.Section("Caisse").SetValue("Theme EDV", "Bleu"));
  ASSERT_TRUE(writer.Close());
  EXPECT_STREQ(reader.GetString("Caisse", "Theme EDV"), "");
  ASSERT_TRUE(reader.Open(false));
  EXPECT_STREQ(reader.GetString("Caisse", "Theme EDV"), "Bleu");
  ASSERT_TRUE(reader.Section("Ventes").SetValue("Saisir Code Vendeur", "1"));
  ASSERT_TRUE(reader.Close());
  EXPECT_EQ(Read(), "[Ventes]\r\nSaisir Code Vendeur=1\r\n[Caisse]\r\nTheme EDV=Bleu\r\n");

  // A missing file opens empty and Close makes it.
  fs::remove(m_path);
  ASSERT_TRUE(writer.Open(Chaine(m_path.c_str()), false));
  ASSERT_TRUE(writer.Section("Ventes").SetValue("Clavier Tactile", "1"));
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(Read(), "[Ventes]\r\nClavier Tactile=1\r\n");
}

TEST_F(EIniFileChanges, AFailedCloseSaysSoAndKeepsTheOldFile) {
  Write("[Ventes]\r\nSaisir Code Vendeur=0\r\n");
  EIniFile ini;
  ASSERT_TRUE(ini.Open(Chaine(m_path.c_str()), false));
  ASSERT_TRUE(ini.Section("Ventes").SetValue("Saisir Code Vendeur", "1"));
  {
    ReadOnlyFolder readOnly(m_folder);
    if (!readOnly.Active()) GTEST_SKIP() << "no folder can be made read-only here";
    EXPECT_FALSE(ini.Close());
  }
  EXPECT_EQ(Read(), "[Ventes]\r\nSaisir Code Vendeur=0\r\n");
  EXPECT_EQ(Files(), 1);
}

TEST_F(EIniFileChanges, SectionsAndLinesByPosition) {
  Write("[GENERAL]\r\nVersion=2\r\nName = Epson\r\n[CODES]\r\n; commandes\r\nInit=1B40\r\nGras=1B45\r\n"
        "[LIGNES]\r\nBonjour\r\n\r\n${#Gras#}Merci\r\nRemise=0\r\n");
  EIniFile ini;
  ASSERT_TRUE(ini.Open(Chaine(m_path.c_str()), false));
  ASSERT_EQ(ini.GetSectionNB(), 3);
  EXPECT_STREQ(ini.GetSectionName(0), "GENERAL");
  EXPECT_STREQ(ini.GetSectionName(2), "LIGNES");

  EIniFile::SectionDesc& codes = ini.SectionAt(1);
  ASSERT_EQ(codes.GetNamedLinesNB(), 2);
  EXPECT_STREQ(codes.GetLineName(1), "Gras");
  EXPECT_STREQ(codes.GetLineValue(1), "1B45");
  EXPECT_STREQ(codes.GetLineName(2), "");
  EXPECT_STREQ(ini["general"].GetLineName(1), "Name");
  EXPECT_STREQ(ini["general"].GetLineValue(1), "Epson");
  EXPECT_TRUE(codes.NamedLine("Coupure"));
  EXPECT_TRUE(codes.Exist("Coupure"));
  EXPECT_TRUE(codes.NamedLine("init"));
  EXPECT_STREQ(codes["Init"], "1B40");
  EXPECT_FALSE(codes.NamedLine("a=b"));
  EXPECT_TRUE(codes.RemoveLine("Gras"));

  EIniFile::SectionDesc& lignes = ini["LIGNES"];
  EXPECT_EQ(lignes.GetUnNamedLines(), (std::vector<Chaine>{"Bonjour", "${#Gras#}Merci"}));
  // Lines that would read back as something else are refused whole.
  for (const char* bad : {"[KRD]", "a=b", "; note", "", "x\r\ny"})
    EXPECT_FALSE(lignes.SetUnNamedLines({"Salut", bad})) << bad;
  EXPECT_EQ(lignes.GetUnNamedLines().size(), 2u);
  ASSERT_TRUE(lignes.SetUnNamedLines({"Salut", "${#CommandeDriver(Gras)#}Merci"}));
  ASSERT_TRUE(ini["GENERAL"].SetValue("Version", "3"));
  ASSERT_TRUE(ini.Close());
  EXPECT_EQ(Read(),
            "[GENERAL]\r\nVersion=3\r\nName = Epson\r\n[CODES]\r\n; commandes\r\nInit=1B40\r\nCoupure=\r\n"
            "[LIGNES]\r\nSalut\r\n\r\n${#CommandeDriver(Gras)#}Merci\r\nRemise=0\r\n");

  // Another number of lines goes where the first one stood.
  ASSERT_TRUE(ini.Open(false));
  ASSERT_TRUE(ini["LIGNES"].SetUnNamedLines({"Un", "Deux", "Trois"}));
  ASSERT_TRUE(ini["CODES"].SetUnNamedLines({"Fin"}));
  ASSERT_TRUE(ini.Close());
  EXPECT_EQ(Read(),
            "[GENERAL]\r\nVersion=3\r\nName = Epson\r\n[CODES]\r\n; commandes\r\nInit=1B40\r\nCoupure=\r\nFin\r\n"
            "[LIGNES]\r\nUn\r\nDeux\r\nTrois\r\n\r\nRemise=0\r\n");
}

}  // namespace
