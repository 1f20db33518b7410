// Serial driver files: where they are found, what they read, and the codes
// of the older files' display names.
#include "device/CCOMDriver.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class COMDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char base[] = "/tmp/tralon-drivers-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    m_folder = base;
    CCOMDriver::SetDriversFolder(base);
  }
  void TearDown() override {
    CCOMDriver::SetDriversFolder(Chaine());
    fs::remove_all(m_folder);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(m_folder / name, std::ios::binary) << text; }
  fs::path m_folder;
};

std::string Hex(const SCOMCommand& command) {
  std::string out;
  char text[4];
  for (int i = 0; i < command.bytes.GetSize(); ++i) {
    std::snprintf(text, sizeof text, "%02X", command.bytes[i]);
    out += (out.empty() ? "" : " ") + std::string(text);
  }
  return out;
}

const char* kDriver =
    "[GENERAL]\r\nNAME=Imprimante ticket\r\nTYPE=1073741832\r\nVERSION=2\r\n"
    "[CONNEXION]\r\nSPEED= 9600\r\nBIT=8\r\nPARITY=\r\nBITSTOP=0\r\nHANDSHAKING=1\r\n"
    "[TIMEOUT]\r\nTIMEOUT_PH1_ACK=1200\r\n"
    "[CODES]\r\nSouligne=27 45 1\r\nsouligne=27 45 2\r\nVidangeBuffer=10#2#2#8\r\n"
    "Tiroir=27 112 0 25 250\r\nDetecteCheque=16 4 4#1#1#32\r\nLarge=27 300\r\nVide=\r\nEspaces=  7  \r\n";

TEST_F(COMDriverTest, ReadsTheSectionsAndTheCodes) {
  Write("EPSON.INI", kDriver);
  CCOMDriver driver;
  ASSERT_TRUE(driver.OpenDriver("epson.ini"));  // the file name is found without case
  EXPECT_STREQ(driver.GetName(), "Imprimante ticket");
  EXPECT_EQ(driver.GetType(), 1073741832);
  EXPECT_EQ(driver.GetVersion(), 2u);
  EXPECT_EQ(driver.GetSpeed(), 9600);
  EXPECT_EQ(driver.GetBits(), 8);
  EXPECT_EQ(driver.GetParity(), 0);
  EXPECT_EQ(driver.GetHandshaking(), 1);
  EXPECT_EQ(driver.GetTimeoutPh1Ack(), 1200);
  EXPECT_EQ(driver.GetTimeoutPh2Stx(), 2500);
  EXPECT_EQ(driver.GetTimeoutPh2AttenteUtil(), 360000);
  EXPECT_EQ(driver.GetRegisterReturn(), 1);
  EXPECT_TRUE(driver.IsHexadecimalDisplay());

  FDictionnaryNoCase<SCOMCommand> codes = driver.ReadCodes();
  struct Case {
    const char* name;
    const char* bytes;
    int answer, position, mask;
  } cases[] = {
      {"SOULIGNE", "1B 2D 02", 0, 0, 0},  // the later line wins, whatever its case
      {"VidangeBuffer", "0A", 2, 2, 8},
      {"tiroir", "1B 70 00 19 FA", 0, 0, 0},
      {"DetecteCheque", "10 04 04", 1, 1, 32},
      {"Large", "1B 2C", 0, 0, 0},  // 300 keeps its low 8 bits
      {"Vide", "", 0, 0, 0},
      {"Espaces", "07", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const SCOMCommand* command = codes.Lookup(c.name);
    ASSERT_NE(command, nullptr) << c.name;
    EXPECT_EQ(Hex(*command), c.bytes) << c.name;
    EXPECT_EQ(command->answerLength, c.answer) << c.name;
    EXPECT_EQ(command->statusPosition, c.position) << c.name;
    EXPECT_EQ(command->statusMask, c.mask) << c.name;
  }
  EXPECT_EQ(codes.GetSize(), 7);
}

TEST_F(COMDriverTest, ClosedDriverAnswersTheClosedValues) {
  CCOMDriver driver;
  EXPECT_TRUE(driver.GetName().IsEmpty());
  EXPECT_EQ(driver.GetType(), 0);
  EXPECT_EQ(driver.GetVersion(), 1u);
  EXPECT_EQ(driver.GetSpeed(), -1);
  EXPECT_EQ(driver.GetHandshaking(), -1);
  EXPECT_EQ(driver.GetTimeoutPh2Lrc(), 2500);
  EXPECT_TRUE(driver.IsHexadecimalDisplay());
  EXPECT_EQ(driver.ReadCodes().GetSize(), 0);
  driver.SetSpeed(9600);  // does nothing
  EXPECT_EQ(driver.GetSpeed(), -1);
}

TEST_F(COMDriverTest, OnlyABareNameOfARegularFileInTheFolderOpens) {
  Write("ok.ini", kDriver);
  fs::create_directory(m_folder / "dossier.ini");
  fs::create_directory(m_folder / "sub");
  Write("sub/inner.ini", kDriver);
  // A file outside the folder, reached by climbing.
  const fs::path outside = m_folder.parent_path() / ("x-" + m_folder.filename().string() + ".ini");
  std::ofstream(outside) << kDriver;
  const std::string climb = "../" + outside.filename().string();
  for (const std::string& name : {std::string("../../etc/x.ini"), climb, std::string("sub/inner.ini"),
                                  std::string("dossier.ini"), std::string(""), std::string("absent.ini"),
                                  std::string(".."), outside.string()}) {
    CCOMDriver driver;
    EXPECT_FALSE(driver.OpenDriver(name.c_str())) << name;
    EXPECT_FALSE(driver.IsOpen()) << name;
  }
  fs::remove(outside);
  CCOMDriver driver;
  EXPECT_TRUE(driver.OpenDriver("OK.INI"));
  // A file without [GENERAL] NAME and TYPE is not a driver.
  Write("bad.ini", "[GENERAL]\r\nNAME=x\r\n");
  EXPECT_FALSE(driver.OpenDriver("bad.ini"));
}

TEST_F(COMDriverTest, SystemFolderLiesUnderEtc) {
  CCOMDriver::SetDriversFolder(Chaine());
  const Chaine folder = CCOMDriver::GetDriversFolder();
  EXPECT_TRUE(folder.StartsWith("/etc/"));
  EXPECT_TRUE(Chaine(folder).Find("/Drivers/V2") > 0);
}

TEST_F(COMDriverTest, WritesAndReadsBack) {
  Write("new.ini", kDriver);
  CCOMDriver driver;
  ASSERT_TRUE(driver.OpenDriver("new.ini"));
  driver.SetSpeed(19200);
  driver.SetParity(2);
  driver.SetType(-5);
  driver.SetName("Autre");
  driver.SetHexadecimalDisplay(false);
  driver.ClearCodes();
  driver.SetCode("Gras", "27 69 1");
  ASSERT_TRUE(driver.Save());
  CCOMDriver again;
  ASSERT_TRUE(again.OpenDriver("new.ini"));
  EXPECT_EQ(again.GetSpeed(), 19200);
  EXPECT_EQ(again.GetParity(), 2);
  EXPECT_EQ(again.GetType(), -5);
  EXPECT_STREQ(again.GetName(), "Autre");
  EXPECT_FALSE(again.IsHexadecimalDisplay());
  FDictionnaryNoCase<SCOMCommand> codes = again.ReadCodes();
  ASSERT_EQ(codes.GetSize(), 1);
  EXPECT_EQ(Hex(*codes.Lookup("gras")), "1B 45 01");
}

TEST(OldDriverNames, ComparedAsWindows1252BytesWholeAndExact) {
  struct Case {
    int (*function)(const Chaine&);
    const char* text;
    int code;
  } cases[] = {
      {ParityFromName, "Aucune", 0},     {ParityFromName, "Impaire", 1},  {ParityFromName, "Paire", 2},
      {ParityFromName, "Marque", 3},     {ParityFromName, "Espace", 4},   {ParityFromName, "aucune", -1},
      {ParityFromName, "Paire ", -1},    {ParityFromName, "", -1},        {BitStopFromName, "1", 0},
      {BitStopFromName, "1.5", 1},       {BitStopFromName, "2", 2},       {BitStopFromName, "1,5", -1},
      {HandshakingFromName, "Aucun", 0}, {HandshakingFromName, "Logiciel (Xon / Xoff)", 2},
      {HandshakingFromName, "Mat\xE9riel (RTS/CTS)", 1},   // the accented letter is one byte
      {HandshakingFromName, "Mat\xC3\xA9riel (RTS/CTS)", -1},  // the same text in UTF-8 is not it
      {HandshakingFromName, "Materiel (RTS/CTS)", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.function(c.text), c.code) << c.text;
  EXPECT_EQ(HandshakingFromName("Matériel (RTS/CTS)"), 1);  // the source's literal, in the execution character set
}

}  // namespace
