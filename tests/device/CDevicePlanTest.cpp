#include "device/CDevicePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/EAppServices.h"
#include "tests/device/TemplateFiles.h"

namespace {

class Plan : public ::testing::Test {
 protected:
  // The plan `text` read for `family`.
  void Read(const std::string& text, const char* family) {
    WriteFile(folder / "Caisse.msv", text);
    plan.SetPath(FromNativePath(folder.path.string()));
    ASSERT_EQ(plan.ReadPlan(family), 1);
  }
  std::vector<std::string> Collecs(const char* section) { return Texts(plan.sectionCollecs[section]); }
  std::vector<std::string> Sections(const char* family) { return Texts(plan.familySections[family]); }

  TemplateFolder folder;
  CDevicePlan plan;
};

const char kPlan[] =
    "# Plan des modèles\r\n"
    "{ 12Ticket : les tickets de vente\r\n"
    "Avant toute section\r\n"
    ">Entete \t\r\n"
    "\tSociete\t\r\n"
    "  * commentaire\r\n"
    "  Ticket [remarque]\r\n"
    "#Numero\r\n"
    "  Prix$Unitaire\r\n"
    ">\tLignes\r\n"
    "  >X\r\n"
    "  Ligne\tTicket  \r\n"
    "  Note*1\r\n"
    "}\r\n"
    "{Afficheur[x]\r\n"
    ">Texte\r\n"
    "Afficheur\r\n"
    "}\r\n"
    "{ticket:\r\n"
    ">Pied\r\n"
    "Total\r\n"
    ">Entete\r\n"
    "Suite\r\n"
    "}\r\n"
    "$\r\n"
    "{Apres\r\n"
    ">Rien\r\n"
    "}\r\n";

}  // namespace

TEST_F(Plan, BlocksSectionsAndCollections) {
  Read(kPlan, "TICKET");
  EXPECT_EQ(Texts(plan.familyNames), (std::vector<std::string>{"Ticket", "Afficheur", "ticket"}));
  EXPECT_EQ(Sections("Ticket"), (std::vector<std::string>{"Entete", "\tLignes"}));
  EXPECT_EQ(Sections("ticket"), (std::vector<std::string>{"Pied", "Entete"}));
  EXPECT_EQ(Sections("Afficheur"), std::vector<std::string>{"Texte"});
  EXPECT_EQ(plan.familySections.count("Apres"), 0u);
  // Both blocks named like the family give their records; a "$" inside a
  // block and a "#" beginning one of its lines are ordinary characters.
  EXPECT_EQ(Collecs("Entete"), (std::vector<std::string>{"Societe", "Ticket", "#Numero", "Prix$Unitaire", "Suite"}));
  EXPECT_EQ(Collecs("\tLignes"), (std::vector<std::string>{">X", "Ligne Ticket", "Note*1"}));
  EXPECT_EQ(Collecs("Pied"), std::vector<std::string>{"Total"});
  EXPECT_EQ(plan.sectionCollecs.count("Texte"), 0u);

  // Read again for another family: the records are that family's only.
  ASSERT_EQ(plan.ReadPlan("Afficheur"), 1);
  EXPECT_EQ(plan.familyNames.GetSize(), 3);
  EXPECT_EQ(plan.sectionCollecs.size(), 1u);
  EXPECT_EQ(Collecs("Texte"), std::vector<std::string>{"Afficheur"});
  // The family found without case selects the records, not the sections.
  ASSERT_EQ(plan.ReadPlan("AFFICHEUR"), 1);
  EXPECT_EQ(Collecs("Texte"), std::vector<std::string>{"Afficheur"});
  EXPECT_EQ(plan.familySections.count("AFFICHEUR"), 0u);
}

// Odd plans are read within their bytes: single "\n" line ends, a block
// left open (a "{" inside it is text), over-long names, a header without
// a letter.
TEST_F(Plan, BrokenPlansStayWithinTheirBytes) {
  Read("{Ticket\n>Entete\nSociete\n}\n{\r\n>Vide\r\n}\r\n{" + std::string(400, 'N') + "\r\n>" +
           std::string(300, 'S') + "\r\n{Ouvert\r\n>Fin",
       "Ticket");
  EXPECT_EQ(Collecs("Entete"), std::vector<std::string>{"Societe"});
  EXPECT_EQ(Sections(""), std::vector<std::string>{"Vide"});
  ASSERT_EQ(plan.familyNames.GetSize(), 3);
  EXPECT_EQ(plan.familyNames[2].GetLength(), CDevicePlan::kMaxLine);
  const std::vector<std::string> open = Texts(plan.familySections[plan.familyNames[2]]);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].size(), CDevicePlan::kMaxLine - 1u);
  EXPECT_EQ(open[1], "Fin");
}

// A plan that cannot be read, or is too long, changes nothing; the long one
// is named in a message.
TEST_F(Plan, APlanThatIsNotReadChangesNothing) {
  Read(kPlan, "Ticket");
  EMessageRecorder messages;
  std::string large = kPlan;
  large.resize(40000, ' ');
  WriteFile(folder / "Caisse.msv", large);
  EXPECT_EQ(plan.ReadPlan("Afficheur"), 0);
  ASSERT_EQ(messages.Messages().size(), 1u);
  const Chaine path = folder / "Caisse.msv";
  EXPECT_NE(messages.Messages()[0].content.Find(path), -1) << messages.Messages()[0].content.GetString();
  EXPECT_NE(messages.Messages()[0].content.Find("32766"), -1);
  EXPECT_EQ(Collecs("Entete").size(), 5u);

  // At the bound exactly, the plan is read.
  large.resize(CDevicePlan::kMaxSize);
  WriteFile(folder / "Caisse.msv", large);
  EXPECT_EQ(plan.ReadPlan("Afficheur"), 1);
  EXPECT_EQ(Collecs("Texte"), std::vector<std::string>{"Afficheur"});

  std::filesystem::remove(folder.path / "Caisse.msv");
  EXPECT_EQ(plan.ReadPlan("Ticket"), 0);
  EXPECT_EQ(Collecs("Texte"), std::vector<std::string>{"Afficheur"});
  EXPECT_EQ(messages.Messages().size(), 1u);
}
