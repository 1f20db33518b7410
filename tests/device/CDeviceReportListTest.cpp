#include "device/CDeviceReportList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/device/TemplateFiles.h"

namespace {

class Folders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"systeme", "partages", "anciens"}) std::filesystem::create_directory(root.path / sub);
    folders = {{CDeviceReportList::DirSystem, root / "systeme"},
               {CDeviceReportList::DirShared, root / "partages"},
               {CDeviceReportList::DirLegacy, root / "anciens"}};
  }
  // A template file below the root.
  Chaine Template(const std::string& file, const std::string& family, const std::string& name) {
    const Chaine path = root / file;
    WriteFile(path, TemplateText(family, name));
    return path;
  }
  static std::vector<std::string> Names(const CDeviceReportList& list, const char* family) {
    std::vector<Chaine> names;
    list.GetListeModele(names, family);
    std::vector<std::string> texts;
    for (const Chaine& name : names) texts.emplace_back(name.GetString());
    return texts;
  }

  TemplateFolder root;
  CDeviceReportList::Folders folders;
};

}  // namespace

TEST_F(Folders, ListsTemplatesByFamilyAndName) {
  Template("systeme/Ticket # Caisse.krd", "Ticket", "Caisse");
  Template("partages/a.krv", "Ticket", "Retour");
  Template("partages/b.KRV", "Ticket", "retour");
  Template("partages/c.krv", "Afficheur", "Client");
  Template("partages/d.txt", "Ticket", "Texte");
  Template("partages/e.krd", "Ticket", "Mal placé");
  WriteFile(root / "partages/f.krv", "[KRD]\r\nModele=Sans famille\r\nVersion=2\r\n");
  const Chaine readOnlyShared = Template("partages/g.krv", "Ticket", "Protégé");
  const Chaine readOnlyLegacy = Template("anciens/h.krv", "Ticket", "Ancien protégé");
  Template("anciens/i.krv", "Ticket", "Ancien");
  chmod(ToNativePath(readOnlyShared).c_str(), 0444);
  chmod(ToNativePath(readOnlyLegacy).c_str(), 0444);
  std::filesystem::create_directories(root.path / "partages/sous/x.krv");
  Template("partages/sous/y.krv", "Ticket", "Dessous");

  CDeviceReportList list(folders, false);
  EXPECT_EQ(list.IsModelNameAvailable("Caisse", "Ticket"), 1) << "no Update yet";
  EXPECT_TRUE(list.GetListeModele()->empty());
  list.Update();
  EXPECT_EQ(list.IsModelNameAvailable("CAISSE", "Ticket"), 0);
  EXPECT_EQ(list.IsModelNameAvailable("Caisse", "Afficheur"), 1);
  EXPECT_EQ(list.IsModelNameAvailable("Caisse", "Inconnue"), 1);
  // Sorted, without repeats, the first spelling kept.
  EXPECT_EQ(Names(list, "Ticket"),
            (std::vector<std::string>{"Ancien", "Caisse", "Mal placé", "Protégé", "Retour"}));
  EXPECT_EQ(Names(list, "Afficheur"), std::vector<std::string>{"Client"});
  EXPECT_TRUE(Names(list, "Inconnue").empty());
  ASSERT_EQ(list.GetListeModele()->size(), 2u);
  EXPECT_EQ(list.GetListeModele()->begin()->first, "Afficheur");

  EXPECT_EQ(list.GetModelePathName("ticket", "protégé"), readOnlyShared);
  EXPECT_EQ(list.GetModelePathName("Ticket", "Ancien protégé"), "");
  EXPECT_EQ(list.GetModelePathName("Ticket", "ancien"), root / "anciens/i.krv");
  EXPECT_EQ(list.GetModelePathName("Ticket", "retour"), root / "partages/a.krv");
  EXPECT_EQ(list.GetModelePathName("Ticket", ""), "");
  EXPECT_EQ(list.GetModelePathName("Ticket", "Dessous"), "");

  CDeviceReportList users(folders, true, false);
  EXPECT_EQ(Names(users, "Ticket"), (std::vector<std::string>{"Ancien", "Protégé", "Retour"}));
}

TEST_F(Folders, ASystemTemplateHidesAUserTemplateOfTheSameName) {
  const Chaine system = Template("systeme/s.krd", "Ticket", "Caisse");
  const Chaine shared = Template("partages/p.krv", "TICKET", "caisse");
  EXPECT_EQ(CDeviceReportList(folders, false).GetModelePathName("Ticket", "Caisse"), system);
  EXPECT_EQ(CDeviceReportList(folders, false, false).GetModelePathName("Ticket", "Caisse"), shared);
  // A folder that is not known is not searched.
  folders.erase(CDeviceReportList::DirSystem);
  EXPECT_EQ(CDeviceReportList(folders, false).GetModelePathName("Ticket", "Caisse"), shared);
}

TEST_F(Folders, NewTemplatesGetAFreeNameInsideTheirFolder) {
  const CDeviceReportList list(folders, false);
  const Chaine first = list.GenerateModelePath("", "", false);
  EXPECT_EQ(first, root / "partages/Mod # 0000.krv");
  WriteFile(first, "");
  EXPECT_EQ(list.GenerateModelePath("", "", false), root / "partages/Mod # 0000 (1).krv");
  std::filesystem::create_directory(root.path / "partages/Mod # 0000 (1).krv");
  EXPECT_EQ(list.GenerateModelePath("", "", false), root / "partages/Mod # 0000 (2).krv");
  EXPECT_EQ(list.GenerateModelePath("Caisse\tdu\r\njour", "Ticket", true), root / "systeme/Ticket # Caisse du jour.krd");
  // A name never leads out of the folder.
  for (const char* name : {"../x", "..", "/etc/passwd", "a/../../b"}) {
    const Chaine path = list.GenerateModelePath(name, "../..", false);
    EXPECT_EQ(path.GetDirectory(), root / "partages") << name;
    EXPECT_TRUE(path.IsInside(root / "partages")) << name;
  }
  EXPECT_EQ(list.GenerateModelePath("../x", "Ticket", false), root / "partages/Ticket # ..x.krv");
  // A name the file system cannot hold gives no path at once.
  EXPECT_EQ(list.GenerateModelePath(Chaine(std::string(300, 'n').c_str()), "Ticket", false), "");
  folders.erase(CDeviceReportList::DirShared);
  EXPECT_EQ(CDeviceReportList(folders, false).GenerateModelePath("x", "Ticket", false), "");
}

TEST_F(Folders, MovingATemplateNeverReplacesAFile) {
  const Chaine path = Template("partages/p.krv", "Ticket", "Caisse");
  const std::string text = ReadFile(path);
  const Chaine other = root / "partages/Occupé.krv";
  WriteFile(other, "autre");
  const CDeviceReportList list(folders, false);
  EXPECT_EQ(list.ChangeModelePath(other.GetString(), "Caisse", "Ticket", false), 0);
  EXPECT_EQ(ReadFile(path), text);
  EXPECT_EQ(ReadFile(other), "autre");
  EXPECT_EQ(list.ChangeModelePath("", "Caisse", "Ticket", false), 0);
  EXPECT_EQ(list.ChangeModelePath((root / "partages/x").GetString(), "Absent", "Ticket", false), 0);

  // Another extension gets the template's own after it.
  EXPECT_EQ(list.ChangeModelePath((root / "partages/Nouveau.txt").GetString(), "Caisse", "Ticket", false), 1);
  EXPECT_FALSE(std::filesystem::exists(ToNativePath(path)));
  EXPECT_EQ(ReadFile(root / "partages/Nouveau.txt.krv"), text);
  EXPECT_EQ(list.ChangeModelePath((root / "partages/Final.KRV").GetString(), "Caisse", "Ticket", false), 1);
  EXPECT_EQ(ReadFile(root / "partages/Final.KRV"), text);
}
