// The button layout file of the pads: its buttons written and read back,
// its sections, and what happens to a file that cannot be read or written.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "data/EAppServices.h"
#include "register/settings/CBouton.h"
#include "register/settings/CFichierBoutons.h"
#include "register/settings/CParamBtnsXML.h"
#include "tests/ReadOnlyFolder.h"

namespace {

namespace fs = std::filesystem;
using screen_store::LogFont;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

LogFont Arial12Bold() {
  LogFont f;
  f.height = -16;
  f.weight = 700;
  f.outPrecision = 3;
  f.clipPrecision = 2;
  f.quality = 1;
  f.pitchAndFamily = 34;
  std::strcpy(f.faceName, "Arial");
  return f;
}

SBoutonCaisse Full() {
  SBoutonCaisse b;
  b.code = "CAFE-é";
  b.faceColour = 0x53A8F4;
  b.font = Arial12Bold();
  b.captionColour = 0xFFFFFFFF;
  b.pictureShown = true;
  b.pictureFile = "/images/café <1>.bmp";
  b.left = 0.1f;
  b.top = -3.5e-7f;
  b.right = 1e30f;
  b.bottom = 12345.678f;
  b.captionHidden = true;
  b.data = "CB & \"carte\"";
  return b;
}

bool Same(const SBoutonCaisse& a, const SBoutonCaisse& b) {
  return a.code == b.code && a.faceColour == b.faceColour && !std::memcmp(&a.font, &b.font, sizeof a.font) &&
         a.captionColour == b.captionColour && a.pictureShown == b.pictureShown && a.pictureFile == b.pictureFile &&
         a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
         a.captionHidden == b.captionHidden && a.data == b.data;
}

class ButtonLayoutFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/button-layout-XXXXXX";
    m_folder = mkdtemp(name);
    m_path = CFichierBoutons::BuildPath(Chaine(m_folder.c_str()), "001");
  }
  void TearDown() override { fs::remove_all(m_folder); }
  std::string Path() const { return m_path.GetString(); }

  std::string m_folder;
  Chaine m_path;
  EMessageRecorder m_messages;
};

TEST_F(ButtonLayoutFileTest, NoFileGivesARootAndDiversAndTheFirstSaveWritesOnlyWhatThePadsMade) {
  CFichierBoutons file;
  file.Load(m_path);
  EXPECT_TRUE(m_messages.Messages().empty());
  ASSERT_STREQ(file.Root().GetName(), "root");
  ASSERT_EQ(file.Root().Size(), 1);
  EXPECT_STREQ(file.Root()[0].GetName(), "Divers");

  CParamBtnsXML pad;
  pad.ReadFromElement(file.HolderFamilles("R01"));
  EXPECT_EQ(pad.GetNbBoutons("Bouton"), 0);
  SBoutonCaisse b;
  b.code = "FAM1";
  pad.AddBouton()->WriteElement(b);
  ASSERT_TRUE(file.Save(true, m_path));
  EXPECT_FALSE(file.Save(false, m_path));

  EXMLReader back;
  ASSERT_TRUE(back.Read(m_path));
  const EXMLElement root = back.Data();
  ASSERT_EQ(root.Size(), 2);
  EXPECT_STREQ(root[0].GetName(), "Divers");
  EXPECT_EQ(root[0].Size(), 0);
  const EXMLElement rayon = root.Sub("Familles").Sub("Rayon");
  EXPECT_STREQ(rayon.GetAttribute("n").AsChaine(), "R01");
  EXPECT_STREQ(rayon.Sub("Bouton").GetAttribute("Code").AsChaine(), "FAM1");
  EXPECT_STREQ(rayon.Sub("Bouton").GetAttribute("n").AsChaine(), "0");
  EXPECT_TRUE(root.Sub("Articles").IsNull());
  EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(ButtonLayoutFileTest, TillsKeepTheirOwnFiles) {
  const Chaine folder(m_folder.c_str());
  EXPECT_EQ(CFichierBoutons::BuildPath(folder, "001"), Chaine((m_folder + "/affichage001.xml").c_str()));
  EXPECT_EQ(CFichierBoutons::BuildPath(folder, ""), Chaine((m_folder + "/affichage.xml").c_str()));
  for (const char* till : {"001", "002"}) {
    CFichierBoutons file;
    file.Load(CFichierBoutons::BuildPath(folder, till));
    CParamBtnsXML pad;
    pad.ReadFromElement(file.HolderDivers());
    SBoutonCaisse b;
    b.code = till;
    pad.AddBouton()->WriteElement(b);
    ASSERT_TRUE(file.Save(true, CFichierBoutons::BuildPath(folder, till)));
  }
  for (const char* till : {"001", "002"}) {
    CFichierBoutons file;
    file.Load(CFichierBoutons::BuildPath(folder, till));
    CParamBtnsXML pad;
    pad.ReadFromElement(file.HolderDivers());
    ASSERT_EQ(pad.GetNbBoutons("Bouton"), 1);
    SBoutonCaisse b;
    pad.GetBouton("Bouton", 0)->ReadElement(b);
    EXPECT_STREQ(b.code, till);
  }
}

TEST_F(ButtonLayoutFileTest, EveryFieldReadsBackAsWritten) {
  CFichierBoutons file;
  file.Load(m_path);
  CParamBtnsXML pad;
  pad.ReadFromElement(file.HolderArticles("R1", "F1"));
  const SBoutonCaisse full = Full();
  pad.AddBouton()->WriteElement(full);
  SBoutonCaisse zeros = full;
  zeros.code = "Z";
  zeros.left = zeros.top = zeros.right = zeros.bottom = 0;
  zeros.pictureFile = zeros.data = "";
  zeros.pictureShown = zeros.captionHidden = false;
  CBouton* second = pad.AddBouton();
  second->WriteElement(zeros);
  // Values left at zero or empty are not written; the switches always are.
  for (const char* absent : {"Left", "Top", "Right", "Bottom", "FichierImage", "Donnee"})
    EXPECT_FALSE(second->GetElement().HasAttribute(absent)) << absent;
  EXPECT_STREQ(second->GetElement().GetAttribute("n").AsChaine(), "1");
  EXPECT_TRUE(second->GetElement().HasAttribute("MasquerTxt"));
  EXPECT_TRUE(second->GetElement().HasAttribute("bImage"));
  ASSERT_TRUE(file.Save(true, m_path));

  CFichierBoutons again;
  again.Load(m_path);
  pad.ReadFromElement(again.HolderArticles("R1", "F1"));
  ASSERT_EQ(pad.GetNbBoutons("Bouton"), 2);
  SBoutonCaisse read;
  pad.GetBouton("Bouton", 0)->ReadElement(read);
  EXPECT_TRUE(Same(read, full));
  SBoutonCaisse readZeros = full;  // what a missing attribute leaves
  pad.GetBouton("Bouton", 1)->ReadElement(readZeros);
  EXPECT_TRUE(Same(readZeros, [&] {
    SBoutonCaisse expected = zeros;
    expected.left = full.left, expected.top = full.top, expected.right = full.right, expected.bottom = full.bottom;
    expected.pictureFile = full.pictureFile, expected.data = full.data;
    return expected;
  }()));
  EXPECT_EQ(pad.GetBouton("Bouton", 2), nullptr);
  EXPECT_EQ(pad.GetNbBoutons("Rayon"), 0);
  EXPECT_EQ(pad.GetBouton("Rayon", 0), nullptr);
}

TEST_F(ButtonLayoutFileTest, ButtonsEqualToThePadsDefaultsFollowThem) {
  CFichierBoutons file;
  file.Load(m_path);
  CParamBtnsXML pad;
  pad.ReadFromElement(file.HolderDivers());
  SBoutonCaisse defaults;
  defaults.faceColour = 0x53A8F4;
  defaults.font = Arial12Bold();
  SBoutonCaisse key = defaults;
  key.code = "6536";
  CBouton* button = pad.AddBouton();
  button->WriteElement(key, &defaults);
  const EXMLElement e = button->GetElement();
  for (const char* absent : {"Couleur", "Police", "CouleurPolice", "bImage", "FichierImage", "Donnee"})
    EXPECT_FALSE(e.HasAttribute(absent)) << absent;
  EXPECT_TRUE(e.HasAttribute("n") && e.HasAttribute("Code") && e.HasAttribute("MasquerTxt"));
  // A later default colour is the button's.
  SBoutonCaisse read = defaults;
  read.faceColour = 0xFF;
  button->ReadElement(read);
  EXPECT_EQ(read.faceColour, 0xFFu);
  // What differs from the defaults is written, and a button that came back
  // to them loses it again.
  key.faceColour = 0x00FF00;
  button->WriteElement(key, &defaults);
  EXPECT_EQ(e.GetAttribute("Couleur").AsInt64(), 0x00FF00);
  key.faceColour = defaults.faceColour;
  button->WriteElement(key, &defaults);
  EXPECT_FALSE(e.HasAttribute("Couleur"));
  // A button without code is an empty element.
  key.code = "";
  button->WriteElement(key, &defaults);
  EXPECT_FALSE(e.HasAttribute("n"));
  EXPECT_FALSE(e.HasAttribute("MasquerTxt"));
}

TEST_F(ButtonLayoutFileTest, PoliceFields) {
  const LogFont arial = CBouton::PoliceFromText("-16|0|0|0|700|0|0|0|0|3|2|1|34|Arial");
  const LogFont expected = Arial12Bold();
  EXPECT_EQ(std::memcmp(&arial, &expected, sizeof arial), 0);
  EXPECT_STREQ(CBouton::PoliceText(Arial12Bold()), "-16|0|0|0|700|0|0|0|0|3|2|1|34|Arial");

  const LogFont six = CBouton::PoliceFromText("-13|0|0|0|400|1");
  EXPECT_EQ(six.height, -13);
  EXPECT_EQ(six.weight, 400);
  EXPECT_EQ(six.italic, 1);
  for (uint8_t v : {six.underline, six.strikeOut, six.charSet, six.outPrecision, six.clipPrecision, six.quality,
                    six.pitchAndFamily})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(six.faceName[0], 0);

  const LogFont odd = CBouton::PoliceFromText("99999999999|-99999999999|x|+5| 7|300|-1|2|||||9|" +
                                              Chaine('F', 40) + "|more");
  EXPECT_EQ(odd.height, INT32_MAX);
  EXPECT_EQ(odd.width, INT32_MIN);
  EXPECT_EQ(odd.escapement, 0);
  EXPECT_EQ(odd.orientation, 5);
  EXPECT_EQ(odd.weight, 7);
  EXPECT_EQ(odd.italic, 255);
  EXPECT_EQ(odd.underline, 0);
  EXPECT_EQ(odd.strikeOut, 2);
  EXPECT_EQ(odd.pitchAndFamily, 9);
  EXPECT_EQ(std::strlen(odd.faceName), 31u);
  const LogFont none = CBouton::PoliceFromText("");
  const LogFont zero;
  EXPECT_EQ(std::memcmp(&none, &zero, sizeof none), 0);
}

TEST_F(ButtonLayoutFileTest, PoliceAndQtFonts) {
  // An unchanged font gives back the same fourteen fields, those Qt does
  // not hold too.
  for (const char* police : {"-16|0|0|0|700|0|0|0|0|3|2|1|34|Arial", "0|0|0|0|0|0|0|0|0|0|0|0|0|", "12|5|9|1|0|0|1|1|2|3|4|5|6|Courier New"}) {
    EXPECT_STREQ(CBouton::PoliceFromFont(CBouton::FontFromPolice(police), police), police) << police;
  }
  QFont font = CBouton::FontFromPolice("-16|0|0|0|700|0|0|0|0|3|2|1|34|Arial");
  EXPECT_EQ(font.pixelSize(), 16);
  EXPECT_EQ(font.weight(), QFont::Bold);
  font.setItalic(true);
  font.setPixelSize(20);
  EXPECT_STREQ(CBouton::PoliceFromFont(font, "-16|0|0|0|700|0|0|0|0|3|2|1|34|Arial"), "-20|0|0|0|700|1|0|0|0|3|2|1|34|Arial");
}

TEST_F(ButtonLayoutFileTest, HoldersAreFoundByExactNumberAndMadeOnce) {
  CFichierBoutons file;
  file.Load(m_path);
  const EXMLElement famille = file.HolderArticles("R1", "F1");
  EXPECT_EQ(file.HolderArticles("R1", "F1"), famille);
  EXPECT_FALSE(file.HolderArticles("r1", "F1") == famille);
  EXPECT_FALSE(file.HolderArticles("R1", "F2") == famille);
  EXPECT_EQ(file.Root().Sub("Articles").Size(), 2);
  EXPECT_EQ(file.Root().Sub("Articles").Sub("Rayon", 0).Size(), 2);
  EXPECT_EQ(file.HolderDivers(), file.Root().Sub("Divers"));
  file.Root().Add("Rayons");
  const EXMLElement last = file.Root().Add("Rayons");
  EXPECT_EQ(file.HolderRayons(), last);
}

TEST_F(ButtonLayoutFileTest, AWriteProtectedFileStaysAsItWasWithNoMessage) {
  CFichierBoutons file;
  file.Load(m_path);
  std::ofstream(Path()) << "<root><Divers/></root>";
  chmod(Path().c_str(), 0444);
  file.HolderRayons();
  EXPECT_FALSE(file.Save(true, m_path));
  EXPECT_EQ(ReadAll(Path()), "<root><Divers/></root>");
  EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(ButtonLayoutFileTest, AFileThatCannotBeOpenedForWritingGivesTheMessage) {
  CFichierBoutons file;
  file.Load(m_path);
  const Chaine elsewhere((m_folder + "/absent/affichage001.xml").c_str());
  EXPECT_FALSE(file.Save(true, elsewhere));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(m_messages.Messages()[0].content.Find("droits d'écriture"), -1);
  EXPECT_NE(m_messages.Messages()[0].content.Find(elsewhere), -1);
  EXPECT_FALSE(fs::exists(m_folder + "/absent"));
  // Nor is anything but a regular file written.
  ASSERT_EQ(mkfifo((m_folder + "/pipe.xml").c_str(), 0600), 0);
  EXPECT_FALSE(file.Save(true, Chaine((m_folder + "/pipe.xml").c_str())));
  EXPECT_EQ(m_messages.Messages().size(), 2u);
}

TEST_F(ButtonLayoutFileTest, AFileOfRandomBytesIsMovedAsideAndBothFilesExistAfterASave) {
  std::mt19937 random(7);
  std::string junk(3000, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  std::ofstream(Path(), std::ios::binary) << junk;

  CFichierBoutons file;
  file.Load(m_path);
  const std::string aside = m_folder + "/affichage001.illisible.xml";
  EXPECT_STREQ(file.GetMovedTo(), aside.c_str());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(m_messages.Messages()[0].content.Find(m_path), -1);
  EXPECT_NE(m_messages.Messages()[0].content.Find(aside.c_str()), -1);
  // The pads start empty.
  ASSERT_EQ(file.Root().Size(), 1);
  EXPECT_EQ(file.Root()[0].Size(), 0);
  EXPECT_FALSE(fs::exists(Path()));
  ASSERT_TRUE(file.Save(true, m_path));
  EXPECT_EQ(ReadAll(aside), junk);
  EXMLReader saved;
  EXPECT_TRUE(saved.Read(m_path));

  // A second unreadable file takes the next name; the first stays.
  std::ofstream(Path(), std::ios::binary) << "<root>";
  CFichierBoutons second;
  second.Load(m_path);
  EXPECT_STREQ(second.GetMovedTo(), (m_folder + "/affichage001.illisible-2.xml").c_str());
  EXPECT_EQ(ReadAll(aside), junk);
  // So does one past the reader's bounds.
  std::string deep = "<root>";
  for (int i = 0; i < 20; ++i) deep += "<a>";
  for (int i = 0; i < 20; ++i) deep += "</a>";
  std::ofstream(Path(), std::ios::binary) << deep + "</root>";
  CFichierBoutons third;
  third.Load(m_path);
  EXPECT_STREQ(third.GetMovedTo(), (m_folder + "/affichage001.illisible-3.xml").c_str());
}

TEST_F(ButtonLayoutFileTest, AnUnreadableFileThatCannotBeMovedIsNeverWrittenOver) {
  std::ofstream(Path(), std::ios::binary) << "not xml";
  ReadOnlyFolder locked(m_folder);
  if (!locked.Active()) GTEST_SKIP() << "no folder can be made read-only here";
  CFichierBoutons file;
  file.Load(m_path);
  EXPECT_TRUE(file.GetMovedTo().IsEmpty());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(m_messages.Messages()[0].content.Find(m_path), -1);
  EXPECT_EQ(file.Root().Size(), 1);
  EXPECT_FALSE(file.Save(true, m_path));
  EXPECT_EQ(ReadAll(Path()), "not xml");
}

}  // namespace
