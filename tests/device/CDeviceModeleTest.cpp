#include "device/CDeviceModele.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/device/TemplateFiles.h"

namespace {

PTableau<Chaine> Lines(std::initializer_list<const char*> texts) {
  PTableau<Chaine> lines;
  for (const char* text : texts) lines.Add(text);
  return lines;
}

}  // namespace

// Only a file whose first section is exactly [KRD], with a "Famille", is a
// template; a new file is not checked.
TEST(CDeviceModele, OpensOnlyTemplatesOfTheCurrentVersion) {
  TemplateFolder folder;
  const struct {
    const char* text;
    bool opens;
  } cases[] = {
      {"[KRD]\r\nFamille=Ticket\r\nVersion=2\r\n", true},
      {"; modèle\r\n[KRD]\r\nFamille=Ticket\r\nVersion=2\r\n", true},
      {"[KRD]\r\nModele=Caisse\r\nVersion=2\r\nPrintFormation=1\r\n[Entete]\r\n*x\r\n", false},
      {"[krd]\r\nFamille=Ticket\r\nVersion=2\r\n", false},
      {"[Entete]\r\n*x\r\n[KRD]\r\nFamille=Ticket\r\nVersion=2\r\n", false},
      {"", false},
      // At or above the current version, no conversion; below it, the
      // file is converted and opens (the conversion has its own tests).
      {"[KRD]\r\nFamille=Ticket\r\nVersion=3\r\n", true},
      {"[KRD]\r\nFamille=Ticket\r\nVersion=1\r\n", true},
      {"[KRD]\r\nFamille=Ticket\r\nVersion=deux\r\n", true},
      {"[KRD]\r\nFamille=Ticket\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Chaine path = folder / "Ticket # Caisse.krv";
    WriteFile(path, c.text);
    CDeviceModele modele;
    EXPECT_EQ(modele.Open(path, false), c.opens);
    EXPECT_EQ(modele.IsOpen(), c.opens);
    if (!c.opens) {
      // Closed: the defaults, and nothing can be written.
      EXPECT_EQ(modele.GetFamilly(), "");
      EXPECT_EQ(modele.GetVersion(), 1u);
      EXPECT_TRUE(modele.GetPrintTraining());
      EXPECT_FALSE(modele.SetFamilly("Autre"));
      EXPECT_FALSE(modele.Save());
      EXPECT_EQ(ReadFile(path), c.text);
      EXPECT_TRUE(modele.Open(path, true));
    }
  }
  CDeviceModele missing;
  EXPECT_FALSE(missing.Open(folder / "absent.krv", false));
  EXPECT_FALSE(std::filesystem::exists(folder.path / "absent.krv"));
}

TEST(CDeviceModele, HeaderNamesAndKinds) {
  TemplateFolder folder;
  const Chaine path = folder / "Ticket # Caisse.krv";
  WriteFile(path, "[KRD]\r\nFamille=Afficheur\r\nModele=\r\nVersion=2\r\nPrintFormation=peut-être\r\n");
  CDeviceModele modele;
  ASSERT_TRUE(modele.Open(path, false));
  EXPECT_EQ(modele.GetName(), "Ticket # Caisse");
  EXPECT_EQ(modele.GetDisplayName(), "Afficheur : Ticket # Caisse");
  EXPECT_FALSE(modele.GetPrintTraining());
  ASSERT_TRUE(modele.SetName("Client"));
  EXPECT_EQ(modele.GetDisplayName(), "Afficheur : Client");
  EXPECT_FALSE(modele.SetName("a\r\nFamille=x"));

  for (const auto& [file, system] : {std::pair{"A.KRD", true}, {"A.krd", true}, {"A.krv", false}, {"A", false}}) {
    CDeviceModele kind;
    kind.SetFilePath(folder / file);
    EXPECT_EQ(kind.IsSystem(), system) << file;
  }
}

// Lines are stored after a "*"; an empty part is one empty-line marker;
// SetSection appends, RemoveAllSections empties all but the header.
TEST(CDeviceModele, SectionsOfLines) {
  TemplateFolder folder;
  const Chaine path = folder / "Ticket # Caisse.krv";
  WriteFile(path, TemplateText("Ticket", "Caisse", "[Entete]\r\n**Gras\r\nSans étoile\r\n*Total = ${Ticket.Total}\r\n"
                                                   "\r\n[Autre]\r\n*x\r\n"));
  CDeviceModele modele;
  ASSERT_TRUE(modele.Open(path, false));
  EXPECT_EQ(Texts(modele.GetSection("ENTETE")),
            (std::vector<std::string>{"*Gras", "Sans étoile", "Total = ${Ticket.Total}"}));
  EXPECT_EQ(Texts(modele.GetSection("Pied")), std::vector<std::string>{"\"\""});
  EXPECT_FALSE(modele.SectionExist("Pied"));

  PTableau<Chaine> lines = Lines({"Merci", "${#Coupure#}"});
  ASSERT_TRUE(modele.SetSection("Pied", lines));
  ASSERT_TRUE(modele.SetSection("pied", lines));
  EXPECT_EQ(Texts(modele.GetSection("Pied")),
            (std::vector<std::string>{"Merci", "${#Coupure#}", "Merci", "${#Coupure#}"}));
  PTableau<Chaine> none;
  ASSERT_TRUE(modele.SetSection("Vide", none));
  EXPECT_EQ(Texts(none), std::vector<std::string>{"\"\""});

  modele.RemoveAllSections();
  EXPECT_FALSE(modele.SectionExist("Entete"));
  EXPECT_FALSE(modele.SectionExist("Autre"));
  EXPECT_TRUE(modele.SectionExist("krd"));
  EXPECT_EQ(modele.GetFamilly(), "Ticket");
  EXPECT_EQ(modele.GetName(), "Caisse");
  EXPECT_EQ(modele.GetVersion(), 2u);
  ASSERT_TRUE(modele.Save());
  EXPECT_EQ(ReadFile(path), TemplateText("Ticket", "Caisse"));
}

// The editor's way of making a template: a new file, its header and one
// section, saved, then opened again with the checks.
TEST(CDeviceModele, ANewTemplateIsSavedAndReadBack) {
  TemplateFolder folder;
  const Chaine path = folder / "Ticket # Neuf.krv";
  CDeviceModele made;
  ASSERT_TRUE(made.Open(path, true));
  EXPECT_EQ(made.GetFamilly(), "");
  ASSERT_TRUE(made.SetFamilly("Ticket"));
  ASSERT_TRUE(made.SetName("Neuf"));
  ASSERT_TRUE(made.SetPrintTraining(true));
  ASSERT_TRUE(made.SetVersion(2));
  PTableau<Chaine> lines = Lines({"${#Centre#}Bonjour", ""});
  ASSERT_TRUE(made.SetSection("Entete", lines));
  ASSERT_TRUE(made.Save());
  made.Close(false);

  CDeviceModele read;
  ASSERT_TRUE(read.Open(path, false));
  EXPECT_EQ(read.GetDisplayName(), "Ticket : Neuf");
  EXPECT_TRUE(read.GetPrintTraining());
  EXPECT_EQ(Texts(read.GetSection("Entete")), (std::vector<std::string>{"${#Centre#}Bonjour", ""}));

  // A copy is a template of its own.
  CDeviceModele copy(read);
  ASSERT_TRUE(copy.SetName("Copie"));
  EXPECT_EQ(read.GetName(), "Neuf");

  // Save as another file leaves the path as it was.
  ASSERT_TRUE(copy.SaveAs(folder / "Ticket # Copie.krv"));
  EXPECT_EQ(copy.GetFilePath(), path);
  EXPECT_NE(ReadFile(folder / "Ticket # Copie.krv").find("Modele=Copie"), std::string::npos);
}

// A write that fails says so and leaves both the file and the template in
// memory as they were; Close with save still empties the sections.
TEST(CDeviceModele, AFailedSaveChangesNothing) {
  TemplateFolder folder;
  const Chaine path = folder / "Ticket # Caisse.krv";
  const std::string original = TemplateText("Ticket", "Caisse", "[Entete]\r\n*Bonjour\r\n");
  WriteFile(path, original);
  CDeviceModele modele;
  ASSERT_TRUE(modele.Open(path, false));
  ASSERT_TRUE(modele.SetName("Renommé"));
  std::filesystem::create_directory(folder.path / "dossier.krv");
  EXPECT_FALSE(modele.SaveAs(folder / "dossier.krv"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path / "dossier.krv"));
  EXPECT_FALSE(modele.SaveAs(folder / "absent/Ticket # Caisse.krv"));
  EXPECT_EQ(modele.GetName(), "Renommé");
  EXPECT_EQ(ReadFile(path), original);

  modele.SetFilePath(folder / "dossier.krv");
  modele.Close(true);
  EXPECT_FALSE(modele.IsOpen());
  EXPECT_EQ(modele.GetName(), "");
  EXPECT_EQ(ReadFile(path), original);
}
