// The editor's command line, read without a window: what the register's
// launcher writes comes back whole, and each rule of the switches.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "editor/CPMCommandLineInfo.h"
#include "editor/CPMParams.h"
#include "register/till/EditeurModeles.h"

namespace command_line_test {

using DirType = CDeviceReportList::DirType;

// The arguments as the program receives them: each QString the launcher
// hands to the process arrives as its UTF-8 bytes.
std::vector<Chaine> Received(const QStringList& arguments) {
  std::vector<Chaine> received;
  for (const QString& argument : arguments) received.push_back(FromNativePath(argument.toUtf8().toStdString()));
  return received;
}

CPMCommandLineInfo Parsed(const std::vector<const char*>& arguments) {
  std::vector<Chaine> texts(arguments.begin(), arguments.end());
  CPMCommandLineInfo info;
  info.ParseCommandLine(texts);
  return info;
}

std::vector<std::string> Macros(const CPMParams& params) {
  std::vector<std::string> names;
  for (int i = 0; i < params.m_macros.GetSize(); ++i) names.emplace_back(params.m_macros[i].GetString());
  return names;
}

TEST(PlemoraCommandLine, TheRegistersArgumentsGiveBackWhatItAsked) {
  LancementEditeur asked;
  asked.DossierSysteme = "/srv/modeles système";
  asked.DossierPartage = "/home/caisse/.local/share/Fenk/Modeles";
  asked.DossierAncien = "/home/caisse/.local/share/Fenk/Anciens modeles";
  asked.Dictionnaire = "/home/caisse/Boutique/Données:2024/tralon.dic";
  asked.Pays = "FR";
  asked.Macros = {Chaine("CAISSE"), Chaine("Fidelite")};
  asked.Famille = "Ticket";
  asked.Modele = "Ticket du soir";
  CPMCommandLineInfo info;
  info.ParseCommandLine(Received(ArgumentsEditeurModeles(asked)));
  EXPECT_EQ(info.Folder(CDeviceReportList::DirSystem), asked.DossierSysteme);
  EXPECT_EQ(info.Folder(CDeviceReportList::DirShared), asked.DossierPartage);
  EXPECT_EQ(info.Folder(CDeviceReportList::DirLegacy), asked.DossierAncien);
  EXPECT_EQ(info.m_dicoPath, asked.Dictionnaire);
  EXPECT_EQ(info.m_country, "FR");
  EXPECT_EQ(Macros(info), (std::vector<std::string>{"CAISSE", "Fidelite"}));
  EXPECT_EQ(info.m_template, "Ticket@Ticket du soir");
  EXPECT_TRUE(info.m_hasDico && info.m_hasSystem && info.m_hasCountry && info.m_hasMacros);
  EXPECT_EQ(info.m_pending, CPMCommandLineInfo::kPendingNone);

  Chaine family, name;
  info.SplitTemplate(family, name);
  EXPECT_EQ(family, "Ticket");
  EXPECT_EQ(name, "Ticket du soir");
}

TEST(PlemoraCommandLine, SwitchRules) {
  // Names without case; "/" begins a path, not a switch.
  for (const char* name : {"-dico", "-DICO", "-Dico"}) {
    const CPMCommandLineInfo info = Parsed({name, "/d/x.dic"});
    EXPECT_TRUE(info.m_hasDico) << name;
    EXPECT_EQ(info.m_dicoPath, "/d/x.dic") << name;
    EXPECT_TRUE(info.m_template.IsEmpty()) << name;
  }
  EXPECT_EQ(Parsed({"-ModelesSys", "/srv/modeles"}).m_folders.at(CDeviceReportList::DirSystem), "/srv/modeles");
  // An unknown switch leaves nothing pending: what follows is the template.
  {
    const CPMCommandLineInfo info = Parsed({"-Dictionary", "/d/x.dic"});
    EXPECT_FALSE(info.m_hasDico);
    EXPECT_EQ(info.m_template, "/d/x.dic");
  }
  // A switch as the last argument is ignored; the default dictionary
  // beside the program never counts as given.
  {
    const CPMCommandLineInfo info = Parsed({"Ticket@A", "-Dico"});
    EXPECT_FALSE(info.m_hasDico);
    EXPECT_TRUE(info.m_dicoPath.GetFileName() == "Dico.dic");
    EXPECT_EQ(info.m_template, "Ticket@A");
  }
  // A value is the next argument whatever it holds, but for its leading
  // "-"; the later of two values wins.
  {
    const CPMCommandLineInfo info = Parsed({"-Dico", "-x.dic", "-Country", "-Macro", "-Country", "BE", "a@b", "c@d"});
    EXPECT_EQ(info.m_dicoPath, "x.dic");
    EXPECT_EQ(info.m_country, "BE");
    EXPECT_FALSE(info.m_hasMacros);
    EXPECT_EQ(info.m_template, "c@d");
  }
  // Macros add up, one entry per name whatever its case, the last
  // spelling kept; pieces are kept as they stand.
  EXPECT_EQ(Macros(Parsed({"-Macro", "A,B", "-Macro", "b,C"})), (std::vector<std::string>{"A", "b", "C"}));
  EXPECT_EQ(Macros(Parsed({"-Macro", " A,B "})), (std::vector<std::string>{" A", "B "}));
  // The shared and legacy folders set no flag of their own.
  {
    const CPMCommandLineInfo info = Parsed({"-ModelesSha", "/p", "-ModelesLeg", "/l"});
    EXPECT_FALSE(info.m_hasSystem);
    EXPECT_EQ(info.m_folders.at(CDeviceReportList::DirShared), "/p");
    EXPECT_EQ(info.m_folders.at(CDeviceReportList::DirLegacy), "/l");
  }
}

TEST(PlemoraCommandLine, TheTemplateArgumentSplitsAtItsFirstSeparator) {
  const struct {
    const char* argument;
    const char* family;
    const char* name;
  } cases[] = {{"Ticket@Standard", "Ticket", "Standard"},
               {"Ticket", "Ticket", ""},
               {"XZ de Caisse@Z@soir", "XZ de Caisse", "Z@soir"},
               {"@Standard", "", "Standard"},
               {"Chèque:1@A:B", "Chèque:1", "A:B"}};
  for (const auto& c : cases) {
    CPMParams params;
    params.m_template = c.argument;
    Chaine family = "x", name = "y";
    params.SplitTemplate(family, name);
    EXPECT_EQ(family, c.family) << c.argument;
    EXPECT_EQ(name, c.name) << c.argument;
  }
}

TEST(PlemoraCommandLine, CountryNormalisation) {
  const struct {
    const char* code;
    const char* ignoringCase;
    const char* exactly;
  } cases[] = {{"BE", "BE", "BE"},   {"es", "ESP", "es"},  {"ES", "ESP", "ESP"}, {"NC", "FRA", "FRA"},
               {"gp", "FRA", "gp"},  {"REU", "FRA", "FRA"}, {"Ch", "CHE", "Ch"}, {"FRA", "FRA", "FRA"},
               {"", "", ""},         {"MYT", "FRA", "FRA"}, {"FRX", "FRX", "FRX"}};
  for (const auto& c : cases) {
    EXPECT_EQ(NormaliserPays(c.code, true), c.ignoringCase) << c.code;
    EXPECT_EQ(NormaliserPays(c.code, false), c.exactly) << c.code;
  }
}

}  // namespace command_line_test
