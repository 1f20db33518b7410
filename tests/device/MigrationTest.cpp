// The conversion of older driver files and ticket templates: what the text
// becomes, and which files are written, kept or left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "device/CDeviceModele.h"
#include "device/migration/CMigrationDriver.h"
#include "device/migration/CMigrationModele.h"
#include "framework/quenti/EIniFile.h"
#include "tests/device/TemplateFiles.h"

namespace MigrationTest {

namespace fs = std::filesystem;

const char* const kOlderDriver =
    "[GENERAL]\r\nPERIPHERIQUE=Epsilon TM\r\nTYPE= 1 \r\nFICHIER=tm.drv\r\nDelay=10\r\n"
    "[CONNEXION]\r\nSpeed=9600\r\nBit=\r\nParity=PAIRE\r\nBitStop=1,5\r\nHandShaking=mat\xE9riel (rts/cts)\r\n"
    "[CODES]\r\nTiroir=27 112\r\nDblTaille=29 33 17\r\nLangage=27 116 1\r\nLangue=27 116 2\r\nPerso=1 2\r\n"
    "tiroir=9\r\n";

std::string Value(const std::string& text, const char* section, const char* key) {
  EIniFile ini(Chaine(), text);
  return ini.GetString(section, key).GetString();
}

TEST(MigrationDriver, ConvertsTheOlderLinesAndCommandNames) {
  std::string out;
  ASSERT_EQ(CMigrationDriver::ConvertText(kOlderDriver, out), CMigrationBase::kConverted);
  EIniFile ini(Chaine(), out);
  EXPECT_EQ(ini.GetString("GENERAL", "Version"), "2");
  EXPECT_EQ(ini.GetString("GENERAL", "TYPE"), "4611686018435776512");
  EXPECT_EQ(ini.GetString("GENERAL", "Name"), "Epsilon TM");
  for (const char* gone : {"PERIPHERIQUE", "FICHIER", "Delay"})
    EXPECT_EQ(ini.FindSectionDesc("GENERAL")->Exist(gone), false) << gone;
  const struct {
    const char* key;
    const char* value;
  } connexion[] = {{"Speed", "9600"}, {"Bit", "-1"}, {"Parity", "2"}, {"BitStop", "-1"}, {"HandShaking", "1"}};
  for (const auto& c : connexion) EXPECT_EQ(ini.GetString("CONNEXION", c.key), c.value) << c.key;
  const EIniFile::SectionDesc& codes = *ini.FindSectionDesc("CODES");
  // The current name that is the older one stays, whatever its case; the
  // later of two older names of one current name wins.
  EXPECT_EQ(codes.GetValue("Tiroir"), "27 112");
  EXPECT_EQ(codes.GetValue("DoubleLargeurHauteur"), "29 33 17");
  EXPECT_FALSE(codes.Exist("DblTaille"));
  EXPECT_EQ(codes.GetValue("CodePage"), "27 116 2");
  EXPECT_FALSE(codes.Exist("Langage"));
  EXPECT_FALSE(codes.Exist("Langue"));
  EXPECT_EQ(codes.GetValue("Perso"), "1 2");
  EXPECT_EQ(codes.GetKeys().size(), 5u);
  // A second run finds the file current.
  std::string again;
  EXPECT_EQ(CMigrationDriver::ConvertText(out, again), CMigrationBase::kCurrent);
}

TEST(MigrationDriver, DisplayTextsAndTypeCodes) {
  const struct {
    const char* line;
    const char* key;
    const char* code;
  } cases[] = {
      {"Parity=Aucune", "Parity", "0"},     {"Parity=espace", "Parity", "4"},
      {"Parity=Paire ", "Parity", "2"},     {"Parity=Paires", "Parity", "-1"},
      {"BitStop=1", "BitStop", "0"},        {"BitStop=1.5", "BitStop", "1"},
      {"BitStop=2", "BitStop", "2"},        {"BitStop=1,5", "BitStop", "-1"},
      {"HandShaking=Aucun", "HandShaking", "0"},
      {"HandShaking=Logiciel (xon/xoff)", "HandShaking", "2"},
      {"HandShaking=Logiciel", "HandShaking", "-1"},
      {"Speed=", "Speed", "-1"},            {"Speed=19200", "Speed", "19200"},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_EQ(CMigrationDriver::ConvertText(std::string("[GENERAL]\nTYPE=3\n[CONNEXION]\n") + c.line + "\n", out),
              CMigrationBase::kConverted);
    EXPECT_EQ(Value(out, "CONNEXION", c.key), c.code) << c.line;
  }
  EXPECT_EQ(OlderDeviceType(" 2 "), 0x4000000000008000LL);
  EXPECT_EQ(OlderDeviceType("3"), 0x4000000000000040LL);
  for (const char* unknown : {"", "0", "4", "-1", "11", "x", "99999999999999999999"})
    EXPECT_EQ(OlderDeviceType(unknown), 0) << unknown;
  // "02" is not the current version: converted again.
  std::string out;
  EXPECT_EQ(CMigrationDriver::ConvertText("[GENERAL]\nVersion=02\nTYPE=2\n", out), CMigrationBase::kConverted);
  EXPECT_EQ(CMigrationDriver::ConvertText("[GENERAL]\nVersion=02\nTYPE=7\n", out), CMigrationBase::kUnknownType);
}

// The file itself: a current file and a file of unknown type are left byte
// for byte; a converted one gets no backup; a missing one fails.
TEST(MigrationDriver, FileIsRewrittenOnlyWhenConverted) {
  TemplateFolder folder;
  const Chaine current = folder / "current.ini";
  const std::string currentText = "[GENERAL]\r\nVersion=2\r\nTYPE=1\r\nNAME=x\r\n";
  WriteFile(current, currentText);
  CMigrationDriver driver(current);
  EXPECT_TRUE(driver.Migrate());
  EXPECT_EQ(driver.GetState(), CMigrationBase::kCurrent);
  EXPECT_EQ(ReadFile(current), currentText);

  const Chaine unknown = folder / "unknown.ini";
  const std::string unknownText = "[GENERAL]\r\nPERIPHERIQUE=x\r\nTYPE=9\r\n";
  WriteFile(unknown, unknownText);
  driver.SetPath(unknown);
  EXPECT_FALSE(driver.Migrate());
  EXPECT_EQ(driver.GetState(), CMigrationBase::kUnknownType);
  EXPECT_EQ(ReadFile(unknown), unknownText);
  // Once its type is known, the next run converts it.
  WriteFile(unknown, "[GENERAL]\r\nPERIPHERIQUE=x\r\nTYPE=2\r\n");
  EXPECT_TRUE(driver.Migrate());
  EXPECT_EQ(driver.GetState(), CMigrationBase::kConverted);
  EXPECT_EQ(Value(ReadFile(unknown), "GENERAL", "Version"), "2");
  EXPECT_EQ(driver.GetWorkingPath(), unknown);
  EXPECT_EQ(fs::directory_iterator(folder.path) == fs::directory_iterator(), false);
  for (const auto& entry : fs::directory_iterator(folder.path))
    EXPECT_NE(entry.path().extension(), ".old") << entry.path();

  driver.SetPath(folder / "absent.ini");
  EXPECT_FALSE(driver.Migrate());
  EXPECT_EQ(driver.GetState(), CMigrationBase::kMissing);
  EXPECT_FALSE(fs::exists(folder.path / "absent.ini"));
}

TEST(MigrationModele, CommandVariablesAreRenamedAndTheTextKept) {
  const std::string older =
      "[KRD]\r\nFamille=Ticket\r\nModele=Caisse\r\n[Entete]\r\n"
      "*${#gras#}Total : ${Total,T:8} ${#Inconnu#}fin$ ${#}${##}\r\nAvant=${#Gras#}\r\n";
  std::string out;
  ASSERT_EQ(CMigrationModele::ConvertText(older, out), CMigrationBase::kConverted);
  EIniFile ini(Chaine(), out);
  EXPECT_EQ(ini.GetString("KRD", "Version"), "2");
  const std::vector<Chaine> lines = ini.FindSectionDesc("Entete")->GetUnNamedLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "*${#Gras#}Total : ${Total,T:8} ${#CommandeDriver;Inconnu#}fin$ ${#}${#CommandeDriver;#}");
  // Named lines are no template text.
  EXPECT_EQ(ini.GetString("Entete", "Avant"), "${#Gras#}");
  std::string again;
  EXPECT_EQ(CMigrationModele::ConvertText(out, again), CMigrationBase::kCurrent);
}

struct TemplateFolders {
  TemplateFolder system;
  TemplateFolder user;
};

const std::string kOlderTemplate = "[KRD]\r\nFamille=Ticket\r\nModele=x\r\n[Corps]\r\n*${#DblTaille#}x\r\n";

// A read-only system template is left byte for byte; the conversion goes
// to the user folder with its backup, and that file is what opens.
TEST(MigrationModele, SystemTemplateIsNeverChanged) {
  TemplateFolders folders;
  const Chaine krd = folders.system / "x.krd";
  WriteFile(krd, kOlderTemplate);
  ASSERT_EQ(chmod(ToNativePath(krd).c_str(), 0444), 0);
  CMigrationModele migration(krd, folders.user / "");
  ASSERT_TRUE(migration.Migrate());
  EXPECT_EQ(migration.GetState(), CMigrationBase::kConverted);
  EXPECT_EQ(ReadFile(krd), kOlderTemplate);
  struct stat info {};
  ASSERT_EQ(stat(ToNativePath(krd).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0444u);
  EXPECT_EQ(migration.GetWorkingPath(), folders.user / "x.krv");
  EXPECT_EQ(ReadFile(folders.user / "x.old"), kOlderTemplate);
  EXPECT_NE(ReadFile(folders.user / "x.krv").find("*${#DoubleLargeurHauteur#}x"), std::string::npos);

  // A second run finds its own conversion and makes no other copy.
  CMigrationModele again(krd, folders.user / "");
  ASSERT_TRUE(again.Migrate());
  EXPECT_EQ(again.GetWorkingPath(), folders.user / "x.krv");
  EXPECT_EQ(std::distance(fs::directory_iterator(folders.user.path), fs::directory_iterator()), 2);
}

TEST(MigrationModele, ExistingUserTemplateIsKept) {
  TemplateFolders folders;
  const Chaine krd = folders.system / "x.krd";
  WriteFile(krd, kOlderTemplate);
  const std::string mine = TemplateText("Ticket", "x", "[Corps]\r\n*le mien\r\n");
  WriteFile(folders.user / "x.krv", mine);
  CMigrationModele migration(krd, folders.user / "");
  ASSERT_TRUE(migration.Migrate());
  EXPECT_EQ(ReadFile(folders.user / "x.krv"), mine);
  EXPECT_FALSE(fs::exists(folders.user.path / "x.old"));
  EXPECT_EQ(migration.GetWorkingPath(), folders.user / "x-2.krv");
  EXPECT_EQ(ReadFile(folders.user / "x-2.old"), kOlderTemplate);
  EXPECT_EQ(ReadFile(krd), kOlderTemplate);
}

// A user template is converted in place after its backup; one that cannot
// be written stays as it was and the conversion fails.
TEST(MigrationModele, UserTemplateConvertedInPlaceWithBackup) {
  TemplateFolder folder;
  const Chaine krv = folder / "Ticket.krv";
  WriteFile(krv, kOlderTemplate);
  CDeviceModele modele;
  ASSERT_TRUE(modele.Open(krv, false));
  EXPECT_EQ(modele.GetVersion(), 2u);
  EXPECT_EQ(ReadFile(folder / "Ticket.old"), kOlderTemplate);
  EXPECT_NE(ReadFile(krv).find("*${#DoubleLargeurHauteur#}x"), std::string::npos);

  if (geteuid() != 0) {
    const Chaine locked = folder / "locked/Ticket.krv";
    WriteFile(locked, kOlderTemplate);
    ASSERT_EQ(chmod((folder.path / "locked").c_str(), 0555), 0);
    CMigrationModele migration(locked);
    EXPECT_FALSE(migration.Migrate());
    EXPECT_EQ(migration.GetState(), CMigrationBase::kFailed);
    EXPECT_EQ(ReadFile(locked), kOlderTemplate);
    chmod((folder.path / "locked").c_str(), 0755);
  }
}

}  // namespace MigrationTest
