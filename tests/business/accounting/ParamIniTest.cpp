// "param.ini": the sections read back as written, the flags true only for
// "1", file names refused unless plain, the bounds of the reader, journal
// codes that stay in their section, and a file that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <string>

#include "business/accounting/ParamIni.h"
#include "dict/Societe.h"

namespace {

namespace s = dict::Societe;

// A folder of the test's own, removed after it.
class ParamIniDossier {
 public:
  ParamIniDossier() {
    char name[] = "/tmp/tralon-param-ini-XXXXXX";
    m_path = mkdtemp(name) ? name : "";
  }
  ~ParamIniDossier() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

std::string JournalParamIni(const uint8_t* societe, const DFieldLayout& field) {
  return reinterpret_cast<const char*>(societe + field.offset);
}

TEST(ParamIni, WrittenThenReadBack) {
  ParamIniDossier dir;
  const Chaine dossier(dir.Path().c_str());
  ParamTransfert param;
  param.DateDebTransfert = EDate(2024, 2, 29);
  param.DateFinTransfert = EDate(2024, 12, 31);
  param.TypeTransfert = 7;
  param.Ventes = param.PaiementsCaisse = param.CentralisationCaisse = true;
  param.SetPieceCommune("CAISSES20240229");
  uint8_t societe[s::kSize] = {};
  std::strcpy(reinterpret_cast<char*>(societe + s::CodeJournal2.offset), "VT");
  ASSERT_TRUE(param_ini::Ecrire(dossier, "Mensuel", param, societe, "res.txt", "log.txt", "err.txt"));
  ASSERT_TRUE(param_ini::Ecrire(dossier, "Autre", ParamTransfert(), nullptr, "b.txt", "", ""));
  const param_ini::Lecture lecture = param_ini::Lire(dossier);
  ASSERT_EQ(lecture.sections.size(), 2u);
  EXPECT_TRUE(lecture.refus.empty());
  const param_ini::Section& m = lecture.sections[0];
  EXPECT_STREQ(m.nom.GetString(), "Mensuel");
  EXPECT_EQ(m.param.DateDebTransfert, EDate(2024, 2, 29));
  EXPECT_EQ(m.param.DateFinTransfert, EDate(2024, 12, 31));
  EXPECT_EQ(m.param.DebutExercice, EDate(2024, 1, 1));
  EXPECT_EQ(m.param.FinExercice, EDate(2024, 12, 31));
  EXPECT_EQ(m.param.TypeTransfert, 7);
  EXPECT_TRUE(m.param.Ventes && m.param.PaiementsCaisse && m.param.CentralisationCaisse);
  EXPECT_FALSE(m.param.Achats || m.param.MvtCaisse);
  EXPECT_STREQ(m.param.PieceCommune().GetString(), "CAISSES20240229");
  EXPECT_STREQ(m.journaux[1].GetString(), "VT");
  EXPECT_STREQ(m.fichierResultat.GetString(), "res.txt");
  // Rewriting a test replaces its section only.
  param.Ventes = false;
  ASSERT_TRUE(param_ini::Ecrire(dossier, "Mensuel", param, societe, "res.txt", "log.txt", "err.txt"));
  const param_ini::Lecture encore = param_ini::Lire(dossier);
  ASSERT_EQ(encore.sections.size(), 2u);
  EXPECT_FALSE(encore.sections[0].param.Ventes);

  // A file that cannot be written: nothing saved.
  const std::string ro = dir.Path() + "/ro";
  std::filesystem::create_directory(ro);
  chmod(ro.c_str(), 0500);
  if (access((ro + "/.").c_str(), W_OK) != 0) {
    EXPECT_FALSE(param_ini::Ecrire(Chaine(ro.c_str()), "T", param, societe, "a.txt", "", ""));
    EXPECT_FALSE(std::filesystem::exists(ro + "/param.ini"));
  }
  chmod(ro.c_str(), 0700);
  // A refused name writes nothing either.
  EXPECT_FALSE(param_ini::Ecrire(dossier, "T", param, societe, "../x.txt", "", ""));
  EXPECT_EQ(param_ini::Lire(dossier).sections.size(), 2u);
}

TEST(ParamIni, ValuesFlagsAndFileNames) {
  const param_ini::Lecture lecture = param_ini::LireTexte(
      "[A]\r\nVentes=yes\r\nAchats=11\r\nTicketCaisse=1\r\nFichierResultat=../x.txt\r\nFichierLog=/tmp/l.txt\r\n"
      "FichierErreur=sous\\e.txt\r\nJlVente=VENTESLONGUES\r\n[B]\r\nFichierResultat=ok.txt\r\nDateDebTransfert=rien\r\n");
  ASSERT_EQ(lecture.sections.size(), 2u);
  const param_ini::Section& a = lecture.sections[0];
  EXPECT_FALSE(a.param.Ventes);
  EXPECT_FALSE(a.param.Achats);
  EXPECT_TRUE(a.param.TicketCaisse);
  EXPECT_TRUE(a.fichierResultat.IsEmpty() && a.fichierLog.IsEmpty() && a.fichierErreur.IsEmpty());
  ASSERT_EQ(lecture.refus.size(), 3u);
  EXPECT_STREQ(lecture.refus[0].GetString(),
               "[A] FichierResultat : nom de fichier refusé (dossier, \"..\" ou chemin absolu)");
  EXPECT_STREQ(a.journaux[1].GetString(), "VENTESLO");
  EXPECT_STREQ(lecture.sections[1].fichierResultat.GetString(), "ok.txt");
  EXPECT_FALSE(lecture.sections[1].param.DateDebTransfert.IsValid());
  // Dates day first whatever the locale; a month's and a year's last day.
  const param_ini::Lecture dates =
      param_ini::LireTexte("[D]\nDateDebTransfert=31/03/2024\nDateFinTransfert=31/12/2024\n[E]\nDateDebTransfert=30/02/2024\n");
  ASSERT_EQ(dates.sections.size(), 2u);
  EXPECT_EQ(dates.sections[0].param.DateDebTransfert, EDate(2024, 3, 31));
  EXPECT_EQ(dates.sections[0].param.DateFinTransfert, EDate(2024, 12, 31));
  EXPECT_FALSE(dates.sections[1].param.DateDebTransfert.IsValid());

  // A section's journal reaches the record of that section alone.
  uint8_t premiere[s::kSize] = {}, seconde[s::kSize] = {};
  std::strcpy(reinterpret_cast<char*>(premiere + s::CodeJournal2.offset), "VE");
  std::strcpy(reinterpret_cast<char*>(seconde + s::CodeJournal2.offset), "VE");
  param_ini::AppliquerJournaux(a, premiere);
  param_ini::AppliquerJournaux(lecture.sections[1], seconde);
  EXPECT_EQ(JournalParamIni(premiere, s::CodeJournal2), "VENTESLO");
  EXPECT_EQ(JournalParamIni(seconde, s::CodeJournal2), "VE");

  for (const char* nom : {"", ".", "..", "a/b", "a\\b", "/abs", "x\ty"}) EXPECT_FALSE(param_ini::IsNomSimple(nom)) << nom;
  EXPECT_TRUE(param_ini::IsNomSimple("Transfert 2024.txt"));
}

TEST(ParamIni, Bounds) {
  std::string grand(param_ini::kTailleMax + 1, ';');
  EXPECT_TRUE(param_ini::LireTexte("[A]\n" + grand).sections.empty());
  std::string sections;
  for (int i = 0; i <= param_ini::kSectionsMax; ++i) sections += "[S" + std::to_string(i) + "]\n";
  const param_ini::Lecture lecture = param_ini::LireTexte(sections);
  EXPECT_EQ(lecture.sections.size(), static_cast<size_t>(param_ini::kSectionsMax));
  EXPECT_FALSE(lecture.refus.empty());
  const param_ini::Lecture longue =
      param_ini::LireTexte("[A]\nVentes=1\nFichierLog=" + std::string(param_ini::kLigneMax, 'x') + "\n");
  ASSERT_EQ(longue.sections.size(), 1u);
  EXPECT_TRUE(longue.sections[0].param.Ventes);
  EXPECT_TRUE(longue.sections[0].fichierLog.IsEmpty());

  // A link named "param.ini" is not followed.
  ParamIniDossier dir;
  std::ofstream(dir.Path() + "/autre.ini") << "[A]\nVentes=1\n";
  std::filesystem::create_symlink(dir.Path() + "/autre.ini", dir.Path() + "/param.ini");
  EXPECT_TRUE(param_ini::Lire(Chaine(dir.Path().c_str())).sections.empty());
}

}  // namespace
