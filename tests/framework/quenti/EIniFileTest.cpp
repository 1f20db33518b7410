#include "framework/quenti/EIniFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(EIniFile, ReadsWithoutCaseFirstMatchAndDefaults) {
  char name[] = "/tmp/ini-XXXXXX";
  const fs::path folder = mkdtemp(name);
  const fs::path path = folder / "dossier.fenk";
  std::ofstream(path) << "; comment\r\n[General]\r\nApplication = Fenk\r\napplication=Other\r\n"
                         "Model=\"Modèle\"\r\n\r\n[Exercices]\r\nFenk.0=Fenk.0\r\n";
  EIniFile ini(Chaine(path.c_str()));
  EXPECT_EQ(ini.GetString("general", "APPLICATION"), "Fenk");
  EXPECT_EQ(ini.GetString("General", "Model"), "Modèle");
  EXPECT_EQ(ini.GetString("General", "Missing", "def"), "def");
  EXPECT_EQ(ini.GetString("Nowhere", "Application", "def"), "def");
  char buffer[4];
  EXPECT_EQ(ini.GetPrivateProfileStringA("General", "Application", "", buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "Fen");
  ASSERT_EQ(ini.GetKeys("exercices").size(), 1u);

  // Writes reach the disk at once; a new key lands in its section.
  ASSERT_TRUE(ini.WritePrivateProfileStringA("General", "Key", "42"));
  ASSERT_TRUE(ini.WritePrivateProfileStringA("Exercices", "Fenk.0", nullptr));
  ASSERT_TRUE(ini.WritePrivateProfileStringA("Autre", "Valeur", "1"));
  // A value cannot slip lines of its own into the file.
  EXPECT_FALSE(ini.WritePrivateProfileStringA("General", "Model", "x\r\nKey=1"));
  EIniFile again(Chaine(path.c_str()));
  EXPECT_EQ(again.GetString("General", "Key"), "42");
  EXPECT_EQ(again.GetString("General", "Application"), "Fenk");
  EXPECT_EQ(again.GetString("General", "Model"), "Modèle");
  EXPECT_TRUE(again.GetKeys("Exercices").empty());
  EXPECT_EQ(again.GetString("Autre", "Valeur"), "1");

  EIniFile missing(Chaine((folder / "absent.ini").c_str()));
  EXPECT_EQ(missing.GetString("General", "Application", "none"), "none");
  fs::remove_all(folder);
}

TEST(EIniFile, AKeyOfALaterSectionIsNotThisSections) {
  char name[] = "/tmp/ini-XXXXXX";
  const fs::path folder = mkdtemp(name);
  struct Cleanup {
    fs::path folder;
    ~Cleanup() { fs::remove_all(folder); }
  } cleanup{folder};
  const fs::path path = folder / "params.ini";
  std::ofstream(path) << "[Caisse]\r\nNumero=1\r\n\r\n[Imprimante]\r\nPort=COM1\r\n";
  EIniFile ini(Chaine(path.c_str()));
  EXPECT_EQ(ini.GetString("Caisse", "Port", "aucun"), "aucun");

  ASSERT_TRUE(ini.WritePrivateProfileStringA("Caisse", "Port", "USB"));
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "[Caisse]\r\nNumero=1\r\nPort=USB\r\n\r\n[Imprimante]\r\nPort=COM1\r\n");
}

// Each refused name was written once and then never found again: every
// later write added another copy, and a key "[x]" ended its section for
// the keys after it.
TEST(EIniFile, NamesThatWouldNotReadBackAreRefused) {
  char name[] = "/tmp/ini-XXXXXX";
  const fs::path folder = mkdtemp(name);
  const fs::path path = folder / "param.ini";
  const std::string original = "[General]\r\nA=1\r\n";
  std::ofstream(path, std::ios::binary) << original;
  const auto content = [&path] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EIniFile ini(Chaine(path.c_str()));
  const struct {
    const char* section;
    const char* key;
  } refused[] = {
      {"Gen]eral", "K"}, {"General]", "K"}, {" General", "K"}, {"General\t", "K"},
      {"General", ""},   {"General", " "},  {"General", "a=b"}, {"General", "="},
      {"General", "[x]"}, {"General", "[x"}, {"General", ";k"}, {"General", " K"}, {"General", "K\t"},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(ini.WritePrivateProfileStringA(r.section, r.key, "v")) << r.section << "/" << r.key;
    EXPECT_FALSE(ini.WritePrivateProfileStringA(r.section, r.key, nullptr)) << r.section << "/" << r.key;
  }
  EXPECT_EQ(content(), original);

  // Brackets, blanks and signs inside a name read back.
  ASSERT_TRUE(ini.WritePrivateProfileStringA("Mon [dossier", "x]", "1"));
  ASSERT_TRUE(ini.WritePrivateProfileStringA("General", "a b;c[d", "2"));
  ASSERT_TRUE(ini.WritePrivateProfileStringA("General", "a b;c[d", "3"));
  ASSERT_TRUE(ini.WritePrivateProfileStringA("General", "B", "4"));
  EIniFile again(Chaine(path.c_str()));
  EXPECT_EQ(again.GetString("Mon [dossier", "x]"), "1");
  EXPECT_EQ(again.GetString("General", "a b;c[d"), "3");
  const std::vector<Chaine> keys = again.GetKeys("General");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[2], "B");
  fs::remove_all(folder);
}

TEST(EIniFile, ReadsATextHeldInMemoryAsAFile) {
  const EIniFile ini(Chaine(), "; c\r\n[S]\r\nk = v\r\n[T]\nx=1\ny=\"2\"");
  EXPECT_EQ(ini.GetString("s", "K"), "v");
  const std::vector<Chaine> keys = ini.GetKeys("T");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(ini.GetString("T", "y"), "2");
}

// A path that is no regular file, or a file too large for parameters,
// reads as empty without an exception, says why, and is never written
// over; a missing file may still be made.
TEST(EIniFile, WhatIsNoParameterFileReadsAsEmptyAndIsNotWritten) {
  char name[] = "/tmp/ini-XXXXXX";
  const fs::path folder = mkdtemp(name);
  struct Cleanup {
    fs::path folder;
    ~Cleanup() { fs::remove_all(folder); }
  } cleanup{folder};
  fs::create_directories(folder / "Boutique.fenk");
  ASSERT_EQ(mkfifo((folder / "tube.fenk").c_str(), 0600), 0);
  const std::string large = "[General]\r\nKey=1\r\n" + std::string(EIniFile::kMaxSize, ';');
  std::ofstream(folder / "large.fenk", std::ios::binary) << large;
  struct Case {
    fs::path path;
    int error;
    bool writable;
  };
  for (const Case& c : {Case{folder, EISDIR, false}, Case{folder / "Boutique.fenk", EISDIR, false},
                        Case{"/dev/null", ENODEV, false}, Case{folder / "tube.fenk", ENODEV, false},
                        Case{folder / "large.fenk", EFBIG, false}, Case{folder / "absent.fenk", ENOENT, true}}) {
    SCOPED_TRACE(c.path.string());
    EIniFile ini(Chaine(c.path.c_str()));
    EXPECT_EQ(ini.GetReadError(), c.error);
    EXPECT_EQ(ini.GetString("General", "Key", "none"), "none");
    EXPECT_EQ(ini.WritePrivateProfileStringA("General", "Key", "2"), c.writable);
  }
  // The large file is as it was.
  std::ifstream in(folder / "large.fenk", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), large);
  EXPECT_TRUE(fs::is_directory(folder / "Boutique.fenk"));
  EXPECT_TRUE(fs::is_fifo(folder / "tube.fenk"));
}

namespace {

struct TempFolder {
  fs::path path;
  TempFolder() {
    char name[] = "/tmp/ini-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempFolder() { fs::remove_all(path); }
};

std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Opened for changes and closed, the file keeps every line as written
// (comments, blank lines, lines without "=", accented keys) and changes only
// where asked.
TEST(EIniFile, SectionsKeepEveryLineAsWritten) {
  TempFolder folder;
  const fs::path path = folder.path / "Ticket.krv";
  const std::string original =
      "; en-tête\r\n[KRD]\r\nFamille=Ticket\r\n Version = 1\r\n\r\n[ Entete ]\r\n*${#Gras#}Bonjour\r\n"
      "*Total = ${Ticket.Total}\r\n; note\r\n\r\n[krd]\r\nFamille=Autre\r\nMode règlement Espèces=ES\r\n";
  std::ofstream(path, std::ios::binary) << original;

  EIniFile ini;
  ASSERT_TRUE(ini.Open(Chaine(path.c_str()), false));
  ASSERT_EQ(ini.GetSectionNB(), 3);
  EXPECT_EQ(ini.GetSectionName(1), "Entete");
  // A repeated name is listed again; look-ups find the first.
  EXPECT_EQ(ini.GetSectionName(2), "krd");
  EXPECT_EQ(ini.FindSectionDesc("krd")->GetValue("Famille"), "Ticket");
  EXPECT_EQ(ini.GetString("KRD", "version"), "1");
  EXPECT_EQ(ini.GetSectionAt(2).GetValue("mode règlement espèces"), "ES");
  const EIniFile::SectionDesc* entete = ini.FindSectionDesc(" entete");
  ASSERT_NE(entete, nullptr);
  const std::vector<Chaine> content = entete->GetContentLines();
  ASSERT_EQ(content.size(), 2u);
  EXPECT_EQ(content[1], "*Total = ${Ticket.Total}");
  EXPECT_EQ(entete->GetLines().size(), 4u);
  EXPECT_EQ(ini.GetPreamble().GetLines().size(), 1u);

  ASSERT_TRUE(ini.Section("KRD").SetValue("Version", "2"));
  ASSERT_TRUE(ini.Section("Entete").AddLine("*Merci"));
  ASSERT_TRUE(ini.Section("Pied").AddLine("*\"\""));
  EXPECT_EQ(Content(path), original) << "nothing is written before Close";
  ASSERT_TRUE(ini.Close());
  EXPECT_FALSE(ini.IsOpen());
  EXPECT_EQ(ini.GetSectionNB(), 0);
  EXPECT_EQ(Content(path),
            "; en-tête\r\n[KRD]\r\nFamille=Ticket\r\n Version = 2\r\n\r\n[ Entete ]\r\n*${#Gras#}Bonjour\r\n"
            "*Total = ${Ticket.Total}\r\n; note\r\n*Merci\r\n\r\n[krd]\r\nFamille=Autre\r\n"
            "Mode règlement Espèces=ES\r\n[Pied]\r\n*\"\"\r\n");

  // Opened read-only, the file is not written again.
  const std::string written = Content(path);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  ASSERT_TRUE(ini.Open(Chaine(path.c_str()), true));
  ini.Section("KRD").SetValue("Famille", "Changée");
  EXPECT_FALSE(ini.WritePrivateProfileStringA("KRD", "Famille", "Changée"));
  EXPECT_TRUE(ini.Close());
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Content(path), written);
}

TEST(EIniFile, SectionLinesThatWouldNotReadBackAreRefused) {
  TempFolder folder;
  const fs::path path = folder.path / "pilote.ini";
  std::ofstream(path, std::ios::binary) << "[GENERAL]\r\nNom=Pilote\r\n";
  EIniFile ini;
  ASSERT_TRUE(ini.Open(Chaine(path.c_str()), false));
  EIniFile::SectionDesc& general = ini.Section("General");
  EXPECT_FALSE(general.AddLine("*a\r\n[CODES]"));
  EXPECT_FALSE(general.AddLine(" [CODES] "));
  EXPECT_FALSE(general.SetValue("Nom", "a\nb"));
  EXPECT_FALSE(general.SetValue("=", "1"));
  EXPECT_FALSE(general.RemoveLine("Absent"));
  EXPECT_TRUE(general.AddLine("[x"));
  EXPECT_EQ(general.GetLines().size(), 2u);
  // A section whose name would end at its "]" is not written at all.
  ini.Section("Tot]al").AddLine("*1");
  EXPECT_FALSE(ini.Close());
  EXPECT_EQ(Content(path), "[GENERAL]\r\nNom=Pilote\r\n");

  // A missing file opens empty and is made by Close; a folder does not open.
  EIniFile made;
  ASSERT_TRUE(made.Open(Chaine((folder.path / "neuf.ini").c_str()), false));
  made.Section("S").SetValue("k", "v");
  ASSERT_TRUE(made.Close());
  EXPECT_EQ(Content(folder.path / "neuf.ini"), "[S]\r\nk=v\r\n");
  EXPECT_FALSE(made.Open(Chaine(folder.path.c_str()), false));
  EXPECT_EQ(made.GetReadError(), EISDIR);
  made.Section("S").SetValue("k", "v");
  EXPECT_TRUE(made.Close());
  EXPECT_TRUE(fs::is_directory(folder.path));
}
