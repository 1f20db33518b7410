#include "framework/palvik/ERegKey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "framework/palvik/ERegValue.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own settings root.
class ERegKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/palvik-XXXXXX";
    m_root = mkdtemp(pattern);
    setenv("TRALON_SETTINGS_ROOT", m_root.c_str(), 1);
    ERegKey::SetDefaultRoot("Tessary", "");
  }
  void TearDown() override {
    fs::remove_all(m_root);
    unsetenv("TRALON_SETTINGS_ROOT");
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(m_root + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string m_root;
};

TEST_F(ERegKeyTest, MissingValuesGiveTheDefaults) {
  ERegKey key("Vistrel");
  EXPECT_FALSE(key["EnableTrace"].Exist());
  EXPECT_EQ(key["EnableTrace"].Get(7u), 7u);
  EXPECT_STREQ(key["TracePath"].Get(Chaine("none")), "none");
  Chaine kept("kept");
  EXPECT_FALSE(key["TracePath"].Read(kept));
  EXPECT_STREQ(kept, "kept");
  std::vector<unsigned char> bytes{1, 2};
  EXPECT_FALSE(key["Layout"].GetBinary(bytes));
  EXPECT_EQ(bytes.size(), 2u);
  EXPECT_FALSE(fs::exists(m_root + "/CurrentUser.ini"));
}

TEST_F(ERegKeyTest, ValuesRoundTripThroughTheUserFile) {
  ERegKey key("Vistrel");
  EXPECT_TRUE(key["EnableTrace"].Set(1u));
  EXPECT_TRUE(key["Big"].Set(0xFFFFFFF0u));
  EXPECT_TRUE(key["TracePath"].Set(Chaine("/tmp/Dépôt/trace €.txt")));
  const unsigned char raw[] = {0, 1, 0xA4, 0xFF};
  EXPECT_TRUE(key["Layout"].Set(raw, 4));

  ERegKey again("Vistrel");
  EXPECT_TRUE(again["EnableTrace"].Exist());
  EXPECT_EQ(again["EnableTrace"].Get(0u), 1u);
  EXPECT_EQ(again["Big"].Get(0u), 0xFFFFFFF0u);
  EXPECT_STREQ(again["TracePath"].Get(Chaine()), "/tmp/Dépôt/trace €.txt");
  Chaine read("former");
  EXPECT_TRUE(again["TracePath"].Read(read));
  EXPECT_STREQ(read, "/tmp/Dépôt/trace €.txt");
  EXPECT_TRUE(again["Empty"].Set(Chaine()));
  EXPECT_TRUE(again["Empty"].Read(read)) << "an empty value is there";
  EXPECT_STREQ(read, "");
  std::vector<unsigned char> bytes;
  EXPECT_TRUE(again["Layout"].GetBinary(bytes));
  EXPECT_EQ(bytes, std::vector<unsigned char>(raw, raw + 4));

  // The file is text in UTF-8, under the program's prefix.
  const std::string text = ReadFile("CurrentUser.ini");
  EXPECT_NE(text.find("Tessary"), std::string::npos);
  EXPECT_NE(text.find("EnableTrace=1"), std::string::npos);
  EXPECT_NE(text.find("D\xC3\xA9p\xC3\xB4t"), std::string::npos);
}

TEST_F(ERegKeyTest, RootsAndPaths) {
  ERegKey::SetDefaultRoot("Korvane", "Zelk");
  ERegKey program("Ecran de Ventes");
  EXPECT_STREQ(program.SubKey("Paramétrage Ecran").GetStorePath(),
               "Software/Zelk/Korvane/Ecran de Ventes/Paramétrage Ecran");
  EXPECT_STREQ(ERegKey("A\\B", EREG_ROOT_USER).GetStorePath(), "A/B");
  EXPECT_STREQ(ERegKey("X", EREG_ROOT_MACHINE).GetStoreFile(),
               Chaine(m_root.c_str()) + "/LocalMachine.ini");
  EXPECT_STREQ(ERegKey("X", EREG_ROOT_PROGRAM_MACHINE).GetStorePath(), "Software/Zelk/Korvane/X");

  // A value written through a sub-key is the value of the full path.
  EXPECT_TRUE(program.SubKey("Paramétrage Ecran")["Taille"].Set(12u));
  EXPECT_EQ(ERegKey("Ecran de Ventes\\Paramétrage Ecran")["Taille"].Get(0u), 12u);
  EXPECT_EQ(ERegKey("Software\\Zelk\\Korvane\\Ecran de Ventes/Paramétrage Ecran",
                    EREG_ROOT_USER)["Taille"].Get(0u), 12u);
  EXPECT_FALSE(ERegKey("Ecran de Ventes", EREG_ROOT_PROGRAM_MACHINE)["Taille"].Exist());
}

// A key made once and kept (a window's) follows the settings folder and
// the program's prefix set after it was made, reading and writing alike.
TEST_F(ERegKeyTest, AKeptKeyFollowsTheFolderAndPrefixSetAfterIt) {
  const ERegKey kept("Liste");
  ASSERT_TRUE(kept["Tri"].Set(1u));
  char pattern[] = "/tmp/palvik-other-XXXXXX";
  const std::string other = mkdtemp(pattern);
  setenv("TRALON_SETTINGS_ROOT", other.c_str(), 1);
  EXPECT_FALSE(kept["Tri"].Exist());
  ASSERT_TRUE(kept["Tri"].Set(2u));
  EXPECT_TRUE(fs::exists(other + "/CurrentUser.ini"));
  setenv("TRALON_SETTINGS_ROOT", m_root.c_str(), 1);
  EXPECT_EQ(kept["Tri"].Get(0u), 1u);
  ERegKey::SetDefaultRoot("Korvane", "Zelk");
  EXPECT_FALSE(kept["Tri"].Exist());
  ASSERT_TRUE(kept["Tri"].Set(3u));
  EXPECT_EQ(ERegKey("Software\\Zelk\\Korvane\\Liste", EREG_ROOT_USER)["Tri"].Get(0u), 3u);
  ERegKey::SetDefaultRoot("Tessary", "");
  EXPECT_EQ(kept["Tri"].Get(0u), 1u);
  fs::remove_all(other);
}

TEST_F(ERegKeyTest, NumbersReadFromText) {
  ERegKey key("Vistrel");
  struct Case { const char* text; uint32_t expected; } cases[] = {
      {"12", 12}, {" 3 ", 3}, {"-1", 0xFFFFFFFFu}, {"abc", 99}, {"", 99}, {"99999999999", 99},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(key["N"].Set(Chaine(c.text)));
    EXPECT_EQ(key["N"].Get(99u), c.expected) << c.text;
  }
}

TEST_F(ERegKeyTest, AFailedWriteSaysSo) {
  ERegKey key("Vistrel");
  ASSERT_TRUE(key["TracePath"].Set(Chaine("/var/trace.txt")));
  // A settings root below a file cannot be made, whatever the rights.
  const std::string below = m_root + "/CurrentUser.ini/settings";
  setenv("TRALON_SETTINGS_ROOT", below.c_str(), 1);
  EXPECT_FALSE(key["TracePath"].Set(Chaine("/elsewhere.txt")));
  EXPECT_NE(ReadFile("CurrentUser.ini").find("/var/trace.txt"), std::string::npos);
}

// Within a batch, values and keys written read back at once and reach
// the file when the outermost batch ends, in one write; a batch whose file
// cannot be written says so when it ends, and the file keeps what it held.
TEST_F(ERegKeyTest, ABatchWritesItsValuesOnceAtItsEnd) {
  ERegKey key("Grille");
  ASSERT_TRUE(key["Kept"].Set(1u));
  ASSERT_TRUE(key.SubKey("Gone")["Value"].Set(2u));
  {
    ERegBatch batch;
    for (unsigned n = 1; n <= 300; ++n) EXPECT_TRUE(key[Chaine(("Column" + std::to_string(n)).c_str())].Set(n));
    EXPECT_EQ(key["Column300"].Get(0u), 300u);
    EXPECT_TRUE(key.SubKey("Gone").Delete());
    EXPECT_FALSE(key.SubKey("Gone").Exist());
    {
      ERegBatch inner;
      EXPECT_TRUE(key["Inner"].Set(Chaine("dedans")));
      EXPECT_TRUE(inner.Close());
    }
    // Nothing of it in the file yet.
    EXPECT_EQ(ReadFile("CurrentUser.ini").find("Column1"), std::string::npos);
    EXPECT_EQ(ReadFile("CurrentUser.ini").find("dedans"), std::string::npos);
    EXPECT_TRUE(batch.Close());
  }
  const std::string text = ReadFile("CurrentUser.ini");
  EXPECT_NE(text.find("Column300=300"), std::string::npos);
  EXPECT_NE(text.find("Inner=dedans"), std::string::npos);
  EXPECT_EQ(text.find("Gone"), std::string::npos);
  EXPECT_EQ(ERegKey("Grille")["Kept"].Get(0u), 1u);
  // After the batch, each write goes at once again.
  EXPECT_TRUE(key["After"].Set(3u));
  EXPECT_NE(ReadFile("CurrentUser.ini").find("After=3"), std::string::npos);

  const std::string below = m_root + "/CurrentUser.ini/settings";
  setenv("TRALON_SETTINGS_ROOT", below.c_str(), 1);
  ERegBatch failing;
  EXPECT_TRUE(key["Kept"].Set(9u));
  EXPECT_FALSE(failing.Close());
  setenv("TRALON_SETTINGS_ROOT", m_root.c_str(), 1);
  EXPECT_EQ(ERegKey("Grille")["Kept"].Get(0u), 1u);
}

}  // namespace

namespace {

TEST_F(ERegKeyTest, SwitchesAndFixedSizeBinaries) {
  ERegKey key("Ecran");
  struct Case { const char* text; bool def; bool expected; } cases[] = {
      {"1", false, true}, {"0", true, false}, {"-1", false, true}, {"true", false, true},
      {"False", true, false}, {"oui", true, true}, {"oui", false, false}, {"", true, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(key["B"].Set(Chaine(c.text)));
    EXPECT_EQ(key["B"].GetBool(c.def), c.expected) << c.text;
  }
  EXPECT_TRUE(key["Absent"].GetBool(true));
  EXPECT_FALSE(key["Absent"].GetBool(false));
  ASSERT_TRUE(key["S"].SetBool(true));
  EXPECT_EQ(key["S"].Get(0u), 1u);
  ASSERT_TRUE(key["S"].SetBool(false));
  EXPECT_TRUE(key["S"].Exist());
  EXPECT_FALSE(key["S"].GetBool(true));

  // A font of 60 bytes: a missing value, or one of another size, leaves
  // the buffer as it was.
  unsigned char font[60];
  std::memset(font, 0xAB, sizeof font);
  EXPECT_FALSE(key["Bouton Police"].GetBinary(font, 60));
  unsigned char short59[59] = {1};
  ASSERT_TRUE(key["Court"].Set(short59, 59));
  EXPECT_FALSE(key["Court"].GetBinary(font, 60));
  for (unsigned char c : font) ASSERT_EQ(c, 0xAB);
  unsigned char stored[60];
  for (int i = 0; i < 60; ++i) stored[i] = static_cast<unsigned char>(i * 7);
  ASSERT_TRUE(key["Bouton Police"].Set(stored, 60));
  EXPECT_TRUE(key["Bouton Police"].GetBinary(font, 60));
  EXPECT_EQ(std::memcmp(font, stored, 60), 0);
}

TEST_F(ERegKeyTest, SubKeysValuesAndDeletion) {
  ERegKey key("Ecran de Ventes");
  ASSERT_TRUE(key["Zèbre"].Set(1u));
  ASSERT_TRUE(key["Alpha"].Set(2u));
  ASSERT_TRUE(key.SubKey("Paramétrage Ecran").SubKey("Bandeau")["Vitesse"].Set(3u));
  ASSERT_TRUE(key.SubKey("Articles")["Couleur"].Set(4u));
  // A value and a sub-key of one name are apart, as in the registry.
  ASSERT_TRUE(key["Articles"].Set(Chaine("valeur")));

  EXPECT_EQ(key.GetValueNames(), (std::vector<Chaine>{"Alpha", "Articles", "Zèbre"}));
  EXPECT_EQ(key.GetSubKeys(), (std::vector<Chaine>{"Articles", "Paramétrage Ecran"}));
  EXPECT_EQ(key.GetValueNames(), key.GetValueNames());

  EXPECT_TRUE(key.Delete("Articles"));
  EXPECT_FALSE(key["Articles"].Exist());
  EXPECT_EQ(key.SubKey("Articles")["Couleur"].Get(0u), 4u);
  ASSERT_TRUE(key["Articles"].Set(Chaine("valeur")));
  EXPECT_TRUE(key.SubKey("Articles").Delete());
  EXPECT_FALSE(key.SubKey("Articles").Exist());
  EXPECT_STREQ(key["Articles"].Get(Chaine()), "valeur");

  // A key goes with everything below it.
  EXPECT_TRUE(key.SubKey("Paramétrage Ecran").Delete());
  EXPECT_FALSE(key.SubKey("Paramétrage Ecran").SubKey("Bandeau")["Vitesse"].Exist());
  EXPECT_EQ(key.GetSubKeys(), std::vector<Chaine>{});
  EXPECT_EQ(key["Alpha"].Get(0u), 2u);
}

// A key's change stamp moves with every change made to it, below it or to
// a key holding it, and with nothing else: a value written again as it is,
// a neighbour's change, a read.
TEST_F(ERegKeyTest, TheChangeStampFollowsTheKeyAndWhatHoldsIt) {
  const ERegKey listes("Listes");
  const ERegKey liste = listes.SubKey("Liste Articles");
  const ERegKey dessous = liste.SubKey("Colonnes");
  const ERegKey voisine = listes.SubKey("Liste Articles génériques");
  ASSERT_TRUE(liste["Ordre"].Set(1u));
  const struct {
    const char* what;
    std::function<void()> change;
    bool moves;
  } cases[] = {
      {"the same value again", [&] { liste["Ordre"].Set(1u); }, false},
      {"a read", [&] { liste["Ordre"].Get(0u); }, false},
      {"a key whose name begins alike", [&] { voisine["Ordre"].Set(0u); }, false},
      {"another value", [&] { liste["Ordre"].Set(0u); }, true},
      {"a value below", [&] { dessous["Column1"].Set(Chaine("1122,80,0,-1,0l")); }, true},
      {"a value removed", [&] { liste.Delete("Ordre"); }, true},
      {"the key holding it removed", [&] { listes.Delete(); }, true},
  };
  for (const auto& c : cases) {
    const uint64_t before = liste.GetChangeStamp();
    c.change();
    EXPECT_EQ(liste.GetChangeStamp() != before, c.moves) << c.what;
  }
  // Within a batch, as soon as the change is made.
  const uint64_t before = liste.GetChangeStamp();
  ERegBatch batch;
  ASSERT_TRUE(liste["Etat"].Set(2u));
  EXPECT_GT(liste.GetChangeStamp(), before);
}

// A tree with a number, texts that hold the format's own characters and a
// 60-byte value comes back whole from its export, alone or laid end to end
// with the export of another key.
TEST_F(ERegKeyTest, AnExportImportsBackToTheSameValues) {
  ERegKey screen("Ecran de Ventes");
  ERegKey pane = screen.SubKey("Paramétrage Ecran").SubKey("Boîtes de dialogue");
  unsigned char font[60];
  for (int i = 0; i < 60; ++i) font[i] = static_cast<unsigned char>(255 - i * 4);
  ASSERT_TRUE(screen["Taille"].Set(4000000000u));
  ASSERT_TRUE(pane["Bouton Police"].Set(font, 60));
  ASSERT_TRUE(pane["Texte"].Set(Chaine("a=b]c [d]\\n\x01 é")));
  ASSERT_TRUE(pane["Ligne"].Set(Chaine("un\r\ndeux\tfin\\")));
  ASSERT_TRUE(pane["=[;clé"].Set(Chaine("007")));
  ASSERT_TRUE(pane["Vide"].Set(Chaine("")));
  ASSERT_TRUE(pane["Rien"].Set(font, 0));
  ERegKey layout("DockingPaneLayouts\\EditorLayout");
  ASSERT_TRUE(layout["Etat"].Set(font, 16));

  const Chaine text = screen.AsRegFile() + layout.AsRegFile();
  const std::string themes = m_root + "/theme.theme";
  ASSERT_TRUE(text.SaveToFile(themes.c_str()));
  const Chaine before = screen.AsRegFile();
  ASSERT_TRUE(screen.Delete());
  ASSERT_TRUE(layout.Delete());
  EXPECT_FALSE(pane["Texte"].Exist());

  EXPECT_TRUE(ERegKey::LoadRegFile(themes.c_str(), true, {ERegKey("")}));
  EXPECT_STREQ(screen.AsRegFile(), before);
  EXPECT_EQ(screen["Taille"].Get(0u), 4000000000u);
  unsigned char back[60] = {};
  EXPECT_TRUE(pane["Bouton Police"].GetBinary(back, 60));
  EXPECT_EQ(std::memcmp(back, font, 60), 0);
  EXPECT_STREQ(pane["Texte"].Get(Chaine()), "a=b]c [d]\\n\x01 é");
  EXPECT_STREQ(pane["Ligne"].Get(Chaine()), "un\r\ndeux\tfin\\");
  EXPECT_STREQ(pane["=[;clé"].Get(Chaine()), "007");
  EXPECT_TRUE(pane["Vide"].Exist());
  std::vector<unsigned char> none{9};
  EXPECT_TRUE(pane["Rien"].GetBinary(none));
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(layout["Etat"].GetBinary(back, 16));

  // Replacing removes what the text does not list; merging keeps it.
  ASSERT_TRUE(pane["Ajout"].Set(1u));
  EXPECT_TRUE(screen.LoadRegFile(themes.c_str(), false) == false);  // the layout lies outside
  EXPECT_TRUE(ERegKey::LoadRegFile(themes.c_str(), false, {screen, layout}));
  EXPECT_TRUE(pane["Ajout"].Exist());
  EXPECT_TRUE(ERegKey::LoadRegFile(themes.c_str(), true, {screen, layout}));
  EXPECT_FALSE(pane["Ajout"].Exist());
  EXPECT_STREQ(screen.AsRegFile(), before);
}

// Whatever is wrong in a text refuses all of it: the settings file keeps
// every byte.
TEST_F(ERegKeyTest, AnImportThatIsRefusedChangesNothing) {
  ERegKey screen("Ecran de Ventes");
  ASSERT_TRUE(screen["Taille"].Set(5u));
  ASSERT_TRUE(ERegKey("Settings")["LastDoc"].Set(Chaine("/dossiers/a.fenk")));
  const std::string good = "@Ecran de Ventes\n[]\nTaille=n:9\n";
  const std::string longLine = "@Ecran de Ventes\n[]\nT=t:" + std::string(ERegKey::kMaxRegFileLine, 'a') + "\n";
  const std::string longBinary =
      "@Ecran de Ventes\n[]\nT=x:" + std::string(2 * (ERegKey::kMaxRegFileBinary + 1), 'A') + "\n";
  std::string manyValues = "@Ecran de Ventes\n[]\n";
  for (int i = 0; i <= ERegKey::kMaxRegFileValues; ++i) manyValues += "V" + std::to_string(i) + "=n:1\n";
  std::string deep = "@Ecran de Ventes\n[";
  for (int i = 0; i < ERegKey::kMaxRegFileDepth; ++i) deep += (i ? "/k" : "k");
  deep += "]\nT=n:1\n";
  const std::string cases[] = {
      good + "@Settings\n[]\nLastDoc=t:/etc/passwd\n",  // a key outside the one imported
      "@Ecran de Ventes2\n[]\nT=n:1\n",                 // a sibling is outside too
      good + "[]\nT=q:1\n",                             // unknown type
      good + "T=x:0G\n", good + "T=x:ABC\n",            // bad bytes
      good + "T=n:-1\n", good + "T=n:4294967296\n", good + "T=n:\n",
      good + "T=t:a\\q\n", good + "T=t:a\\x4\n", good + "T=t:\\x00\n",  // bad escapes, NUL
      "[]\nT=n:1\n" + good,                             // a section before any export
      "@Ecran de Ventes\nT=n:1\n",                      // a value before any section
      good + "[a//b]\nT=n:1\n", good + "[a\\\\b]\nT=n:1\n", good + "[a\n",
      good + "=n:1\n", good + "T\n", good + "a/b=n:1\n",
      longLine, longBinary, manyValues, deep,
  };
  const std::string file = m_root + "/CurrentUser.ini";
  const std::string stored = ReadFile("CurrentUser.ini");
  const std::string path = m_root + "/in.theme";
  for (const std::string& text : cases) {
    ASSERT_TRUE(Chaine(text.data(), static_cast<int>(text.size())).SaveToFile(path.c_str()));
    EXPECT_FALSE(screen.LoadRegFile(path.c_str(), true)) << text.substr(0, 80);
    EXPECT_EQ(ReadFile("CurrentUser.ini"), stored) << text.substr(0, 80);
  }
  // The same text without its fault is taken.
  ASSERT_TRUE(Chaine(good.c_str()).SaveToFile(path.c_str()));
  EXPECT_TRUE(screen.LoadRegFile(path.c_str(), true));
  EXPECT_EQ(screen["Taille"].Get(0u), 9u);
  EXPECT_STREQ(ERegKey("Settings")["LastDoc"].Get(Chaine()), "/dossiers/a.fenk");
  EXPECT_FALSE(screen.LoadRegFile((m_root + "/absent.theme").c_str(), true));
  EXPECT_FALSE(screen.LoadRegFile(m_root.c_str(), true));

  // A file that cannot be written refuses the import, the old tree whole.
  const std::string below = m_root + "/CurrentUser.ini/settings";
  setenv("TRALON_SETTINGS_ROOT", below.c_str(), 1);
  ASSERT_TRUE(Chaine("@Ecran de Ventes\n[]\nTaille=n:77\n").SaveToFile(path.c_str()));
  EXPECT_FALSE(screen.LoadRegFile(path.c_str(), true));
  setenv("TRALON_SETTINGS_ROOT", m_root.c_str(), 1);
  EXPECT_EQ(screen["Taille"].Get(0u), 9u);
}

}  // namespace

// A file of more values than Qt keeps parsed on its own, read again and
// again in this process, then changed and removed by another program:
// each read sees the file as it is.
TEST_F(ERegKeyTest, AFileChangedByAnotherProgramIsReadAsItIsNow) {
  {
    ERegBatch batch;
    ERegKey key("Vistrel");
    for (unsigned i = 0; i < 1000; ++i) ASSERT_TRUE(key[Chaine(("Col" + std::to_string(i)).c_str())].Set(i));
  }
  ERegKey key("Vistrel");
  for (int round = 0; round < 3; ++round) EXPECT_EQ(key["Col500"].Get(0u), 500u);
  std::string text = ReadFile("CurrentUser.ini");
  const size_t at = text.find("Col500=500");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 10, "Col500=123456");
  std::ofstream(m_root + "/CurrentUser.ini", std::ios::trunc) << text;
  EXPECT_EQ(ERegKey("Vistrel")["Col500"].Get(0u), 123456u);
  fs::remove(m_root + "/CurrentUser.ini");
  EXPECT_FALSE(ERegKey("Vistrel")["Col500"].Exist());
}
