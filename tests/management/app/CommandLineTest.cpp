// The command line: the run mode and the job's parameters that each
// argument sets, and the dossier that no job parameter swallows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "management/app/CTralonApp.h"
#include "management/app/GCommandLineInfo.h"
#include "tests/fixtures/QtWindows.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;
  std::vector<std::string> arguments;  // "$D" an existing dossier file, "$F" an existing folder
  // What differs from a fresh reading, as "key=value;...": mode, open (the
  // shell command FileOpen), file, number1, number2, folder, kind, prefix,
  // number, param, extra, reorg, transfer.
  const char* expected;
};

std::map<std::string, std::string> Fields(const std::string& text) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    const size_t equal = item.find('=');
    fields[item.substr(0, equal)] = equal == std::string::npos ? "" : item.substr(equal + 1);
    start = end + 1;
  }
  return fields;
}

class CommandLine : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    EnsureQt();
    char name[] = "/tmp/command-line-XXXXXX";
    m_root = mkdtemp(name);
    m_folder = m_root + "/Exports";
    fs::create_directories(m_folder);
    m_dossier = m_root + "/Boutique.fenk";
    std::ofstream(m_dossier) << "[General]\n";
  }
  void TearDown() override { fs::remove_all(m_root); }

  std::string Expand(const std::string& text) const {
    std::string result = text;
    for (auto [mark, value] : {std::pair{"$D", m_dossier}, std::pair{"$F", m_folder}})
      for (size_t at; (at = result.find(mark)) != std::string::npos;) result.replace(at, 2, value);
    return result;
  }

  std::string m_root, m_folder, m_dossier;
};

TEST_P(CommandLine, SetsTheRunModeAndTheJobParameters) {
  const Case& c = GetParam();
  CTralonApp app;
  std::vector<Chaine> arguments;
  for (const std::string& argument : c.arguments) arguments.push_back(Expand(argument).c_str());
  app.SetCommandLine(arguments);
  GCommandLineInfo info;
  app.ParseCommandLine(info);
  std::map<std::string, std::string> e = Fields(c.expected);
  const auto number = [&e](const char* key) { return e.count(key) ? std::stoi(e[key]) : 0; };
  const auto text = [&](const char* key) { return Chaine(Expand(e[key]).c_str()); };
  EXPECT_EQ(info.m_nRunMode, number("mode"));
  EXPECT_EQ(app.GetRunMode(), number("mode"));
  EXPECT_EQ(info.m_nShellCommand, e.count("open") ? CCommandLineInfo::FileOpen : CCommandLineInfo::FileNothing);
  EXPECT_EQ(info.m_strFileName, text("file"));
  EXPECT_EQ(info.m_nNumber1, number("number1"));
  EXPECT_EQ(info.m_nNumber2, number("number2"));
  EXPECT_EQ(info.m_strFolder, text("folder"));
  EXPECT_EQ(info.m_nKind, number("kind"));
  EXPECT_STREQ(info.m_szPrefix, e["prefix"].c_str());
  EXPECT_EQ(info.m_nNumber, number("number"));
  EXPECT_EQ(info.m_strParam, text("param"));
  EXPECT_EQ(info.m_strExtra, text("extra"));
  EXPECT_EQ(info.m_strReorgFolder, text("reorg"));
  EXPECT_EQ(info.m_strTransferFolder, text("transfer"));
}

const Case kCases[] = {
    {"Nothing", {}, ""},
    {"DossierAlone", {"$D"}, "open;file=$D"},
    {"TransferEachNumberOverwrites", {"/Transfer", "12", "34", "$D"}, "mode=1;open;file=$D;number2=34"},
    {"TransferSignedWithBlanks", {"-transfer", " -12 ", "$D"}, "mode=1;open;file=$D;number2=-12"},
    {"TransferTenDigitsIsTheLargestInt", {"/Transfer", "2147483647", "$D"}, "mode=1;open;file=$D;number2=2147483647"},
    {"TransferBeyondAnIntIsNoNumber", {"/Transfer", "2147483648"}, "mode=1;open;file=2147483648"},
    {"TransferElevenDigitsIsNoNumber", {"/Transfer", "00000000001"}, "mode=1;open;file=00000000001"},
    {"TransferDossierBeforeItsSwitch", {"$D", "/Transfer"}, "mode=1;open;file=$D"},
    {"PrintFolderAndNumber", {"/PrintFact", "$F", "5", "$D"}, "mode=2;open;file=$D;number2=5;folder=$F"},
    {"PrintMissingFolderIsTheFile", {"/PrintFact", "$F/Absent", "5"}, "mode=2;open;file=$F/Absent;number2=5"},
    {"WebDownload", {"/WebDownload", "7", "$D"}, "mode=3;open;file=$D;number1=7"},
    {"CreatePieceKindAndParameter", {"/CreatePiece", "devis", "C001", "$D"}, "mode=4;open;file=$D;kind=20;param=C001"},
    {"CreatePieceDossierFirst", {"/CreatePiece", "$D", "Vente", "C002"}, "mode=4;open;file=$D;kind=23;param=C002"},
    {"ExportExtraAndPdf", {"/QVExport", "a", "b", "$D", "/PDF"}, "mode=5;open;file=$D;extra=ab/PDF"},
    {"OpenPieceKindPrefixNumber", {"/OpenPiece", "Vente", "ABC", "1024", "$D"}, "mode=6;open;file=$D;kind=23;prefix=ABC;number=1024"},
    {"OpenPiecePrefixCutToThree", {"/OpenPiece", "Achat", "ABCD", "1", "$D"}, "mode=6;open;file=$D;kind=12;prefix=ABC;number=1"},
    {"OpenPieceUnknownWordsAreSwallowed", {"/OpenPiece", "Rien", "ABC", "12"}, "mode=6"},
    {"OpenPieceUnknownWordKeepsTheDossier", {"/OpenPiece", "Rien", "$D", "ABC"}, "mode=6;open;file=$D"},
    {"OpenPieceMissingDossierStillNamed", {"/OpenPiece", "Rien", "$F/Absent.fenk"}, "mode=6;open;file=$F/Absent.fenk"},
    {"AnalyseOnlyInItsOwnCase", {"/qvanalyse", "$D"}, "open;file=$D"},
    {"Analyse", {"/QVAnalyse", "$D"}, "mode=7;open;file=$D"},
    {"ReorgFoldersInCapitals", {"/REORGFOLDERS:/srv/a:b"}, "mode=8;reorg=/srv/a:b"},
    {"TransferFolders", {"-transfertauto:$F"}, "mode=9;transfer=$F"},
    {"PdfTwice", {"/PDF", "/pdf"}, "extra=/PDF/PDF"},
    {"RemindersDossierThenDate", {"--relances", "$D", "31/12/2024"}, "mode=14;open;file=$D;param=31/12/2024"},
    {"RemindersDateFirst", {"--relances", "2024-12-31", "$D"}, "mode=14;open;file=$D;param=2024-12-31"},
    {"QuietDossierLast", {"/Transfer", "/Quiet", "$D"}, "mode=1;open;file=$D"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CommandLineSwitches, InstallKindsQuietAndTheStandardSwitches) {
  EnsureQt();
  CTralonApp app;
  app.SetCommandLine({"/Devis", "-ACHAT", "/Quiet", "/Recalcul", "/uninstall", "/dde"});
  GCommandLineInfo info;
  app.ParseCommandLine(info);
  EXPECT_EQ(info.m_KindSwitches[0], 20);
  EXPECT_EQ(info.m_KindSwitches[7], 12);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(info.m_KindSwitches[i], 0) << i;
  EXPECT_EQ(info.m_bQuiet, 1);
  EXPECT_EQ(info.m_bRecalcul, 1);
  EXPECT_EQ(info.m_nInstall, 1);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileDDE);
  GCommandLineInfo fresh;
  EXPECT_EQ(fresh.m_nInstall, 2);
}

TEST(CommandLineSwitches, AnAbsolutePathIsNoSwitch) {
  EXPECT_TRUE(GCommandLineInfo::IsSwitch("/Transfer"));
  EXPECT_TRUE(GCommandLineInfo::IsSwitch("-Transfer"));
  EXPECT_TRUE(GCommandLineInfo::IsSwitch("/reorgfolders:/home/x"));
  EXPECT_FALSE(GCommandLineInfo::IsSwitch("/home/x/Boutique.fenk"));
  EXPECT_FALSE(GCommandLineInfo::IsSwitch("/tmp"));  // an existing folder
  EXPECT_FALSE(GCommandLineInfo::IsSwitch("/"));
  EXPECT_FALSE(GCommandLineInfo::IsSwitch("Transfer"));
}

TEST(CommandLineSwitches, EachRunModePostsItsCommand) {
  const std::pair<int, int> kCommands[] = {{0, 0},     {1, 5755},  {2, 6227}, {3, 6315}, {4, 5541}, {5, 20714},
                                           {6, 5541},  {7, 20726}, {8, 0},    {9, 5755}, {10, 20341}, {11, 20341},
                                           {12, 20342}, {13, 6191}, {14, 20602}, {15, 0}, {-1, 0}};
  for (auto [mode, command] : kCommands) EXPECT_EQ(GCommandLineInfo::RunModeCommand(mode), command) << mode;
}

}  // namespace
