// The files of the quoting product's export: the passes and their summary
// keys, the files found without regard to case (never a link), the files
// deleted after a run (only those read, never through a link), the
// formats that come with the program and the summary lines.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/fennick/CsvFormat.h"
#include "management/maintenance/import/ImportDevisFichiers.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

class ImportDevisFichiersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = "/tmp/import-devis-XXXXXX";
    m_root = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(m_root); }
  std::string Write(const std::string& name, const std::string& text = "Code;Nom\n") const {
    const std::string path = m_root + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  std::string m_root;
};

}  // namespace

TEST_F(ImportDevisFichiersTest, ThePassesComeInTheirOrderWithTheirSummaryKeys) {
  const auto& etapes = ImportDevisFichiers::Etapes();
  ASSERT_EQ(etapes.size(), 13u);
  std::string keys;
  for (const ImportDevisEtape& e : etapes) keys += std::string(ImportDevisFichiers::CleResume(e.fichier, e.table).GetString()) + "|";
  EXPECT_EQ(keys,
            "Familleclient|modereglement|unite|famillearticle|Contacts|Contacts|Contacts|Contacts|Clients|Clients|"
            "Fournisseurs|Articles|Articles|");
  EXPECT_STREQ(etapes.back().format, "DevisTralon-ArticlesCoef");
  EXPECT_STREQ(etapes.back().fichier, "DevisTralon-Articles");
}

TEST_F(ImportDevisFichiersTest, AFileIsFoundWithoutRegardToCaseAndNeverThroughALink) {
  const std::string unite = Write("devistralon-unite.CSV");
  const std::string clients = Write("DevisTralon-Clients.csv");
  Write("notes.txt");
  const std::string ailleurs = m_root + "/ailleurs";
  fs::create_directories(ailleurs);
  std::ofstream(ailleurs + "/contacts.csv") << "x\n";
  fs::create_symlink(ailleurs + "/contacts.csv", m_root + "/DevisTralon-Contacts.csv");
  fs::create_directories(m_root + "/DevisTralon-Articles.csv");
  EXPECT_EQ(std::string(ImportDevisFichiers::Trouver(m_root.c_str(), "DevisTralon-unite").GetString()), unite);
  EXPECT_EQ(std::string(ImportDevisFichiers::Trouver(m_root.c_str(), "DevisTralon-Clients").GetString()), clients);
  // A link, a folder, a missing file: nothing.
  EXPECT_TRUE(ImportDevisFichiers::Trouver(m_root.c_str(), "DevisTralon-Contacts").IsEmpty());
  EXPECT_TRUE(ImportDevisFichiers::Trouver(m_root.c_str(), "DevisTralon-Articles").IsEmpty());
  EXPECT_TRUE(ImportDevisFichiers::Trouver(m_root.c_str(), "DevisTralon-Prospects").IsEmpty());
  EXPECT_TRUE(ImportDevisFichiers::Trouver((m_root + "/absent").c_str(), "DevisTralon-unite").IsEmpty());
  EXPECT_TRUE(ImportDevisFichiers::Trouver("", "DevisTralon-unite").IsEmpty());
  // The exact name wins over another case of it.
  const std::string exact = Write("DevisTralon-unite.csv");
  EXPECT_EQ(std::string(ImportDevisFichiers::Trouver(m_root.c_str(), "DevisTralon-unite").GetString()), exact);
}

TEST_F(ImportDevisFichiersTest, OnlyTheFilesReadAreDeletedAndALinkNever) {
  const std::string unite = Write("devistralon-unite.CSV");
  const std::string clients = Write("DevisTralon-Clients.csv");
  const std::string notes = Write("notes.txt");
  const std::string cible = Write("cible.csv");
  const std::string lien = m_root + "/DevisTralon-Contacts.csv";
  fs::create_symlink(cible, lien);
  // The link came in place of a file read: it is left, and said.
  const std::vector<Chaine> erreurs = ImportDevisFichiers::Supprimer({unite.c_str(), clients.c_str(), unite.c_str(), lien.c_str()});
  ASSERT_EQ(erreurs.size(), 1u);
  EXPECT_NE(std::string(erreurs[0].GetString()).find("DevisTralon-Contacts.csv"), std::string::npos);
  EXPECT_FALSE(fs::exists(unite));
  EXPECT_FALSE(fs::exists(clients));
  EXPECT_TRUE(fs::exists(notes));
  EXPECT_TRUE(fs::is_symlink(lien));
  EXPECT_TRUE(fs::exists(cible));
  // A file gone already is said too.
  EXPECT_EQ(ImportDevisFichiers::Supprimer({unite.c_str()}).size(), 1u);
}

TEST_F(ImportDevisFichiersTest, TheShippedFormatsAreValidAndAUsersOwnFormatIsKept) {
  ScopedEnv settings("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
  const auto& expedies = ImportDevisFormats::Expedies();
  ASSERT_EQ(expedies.size(), 10u);
  for (const ImportDevisEtape& e : ImportDevisFichiers::Etapes()) {
    bool present = false;
    for (const auto& x : expedies) present = present || std::string(x.nom) == e.format;
    EXPECT_TRUE(present) << e.format;
  }
  for (const auto& x : expedies) {
    CsvFormat format;
    EXPECT_TRUE(ImportDevisFormats::Lire(x.nom, x.texte, format)) << x.nom;
    EXPECT_EQ(format.separator, ';');
    EXPECT_TRUE(format.header);
  }
  // A user's own change of a format is kept; a missing one comes back.
  CsvFormat mien;
  mien.name = "DevisTralon-unite";
  mien.columns = {{1, "CodeUnite"}};
  ASSERT_TRUE(mien.Save());
  ASSERT_TRUE(ImportDevisFormats::Installer());
  CsvFormat lu;
  ASSERT_TRUE(lu.Load("DevisTralon-unite"));
  ASSERT_EQ(lu.columns.size(), 1u);
  EXPECT_EQ(lu.columns[0].column, 1);
  ASSERT_TRUE(lu.Load("DevisTralon-Articles"));
  EXPECT_EQ(lu.columns[0].field, Chaine("CodeArt"));
  // Texts that are not a format.
  CsvFormat f;
  for (const char* texte : {"", "Separator=;\nHeader=1\n", "Separator=|\nColumns=0=Code\n", "Header=2\nColumns=0=Code\n",
                            "Columns=0=Code;0=Nom\n", "Autre=1\nColumns=0=Code\n", "Columns=x=Code\n"})
    EXPECT_FALSE(ImportDevisFormats::Lire("X", texte, f)) << texte;
  EXPECT_FALSE(ImportDevisFormats::Lire("X", Chaine(std::string(5000, 'a').c_str()), f));
  EXPECT_TRUE(ImportDevisFormats::Lire("X", "Separator=,\r\nHeader=0\r\nColumns=0=Code\r\n", f));
  EXPECT_EQ(f.separator, ',');
  EXPECT_FALSE(f.header);
}

TEST_F(ImportDevisFichiersTest, TheSummaryListsEachKeyInByteOrderThenTheRefusedFamilies) {
  ImportDevisResume resume;
  EXPECT_TRUE(resume.IsEmpty());
  EXPECT_TRUE(resume.Lignes().empty());
  resume.Ajouter("unite", 2, 0);
  resume.Ajouter("Contacts", 1, 2);
  resume.Ajouter("Clients", 0, 0);
  resume.Ajouter("Contacts", 1, 0);
  resume.Ajouter("famillearticle", 0, 3);
  resume.RejeterFamille();
  std::string lines;
  for (const Chaine& l : resume.Lignes()) lines += std::string(l.GetString()) + "\n";
  EXPECT_EQ(lines,
            "Fichier Contacts : 2 enregistrements cr\xE9" "\xE9s.\n"
            "Fichier Contacts : 2 enregistrements modifi\xE9s.\n"
            "Fichier famillearticle : 3 enregistrements modifi\xE9s.\n"
            "Fichier unite : 2 enregistrements cr\xE9" "\xE9s.\n"
            "1 familles clients n'ont pas pu \xEAtre import\xE9" "es (taille du code >6).\n");
}

TEST_F(ImportDevisFichiersTest, AVatRateMatchesTheCompanysWithinAMillionth) {
  const double taux[10] = {0, 20, 10, 5.5, 2.1, 0, 0, 0, 0, 0};
  EXPECT_EQ(ImportDevisRegles::CodeTva(taux, 10, 5.499999999), 3);
  EXPECT_EQ(ImportDevisRegles::CodeTva(taux, 10, 5.5000009), 3);
  EXPECT_EQ(ImportDevisRegles::CodeTva(taux, 10, 5.50001), -1);
  EXPECT_EQ(ImportDevisRegles::CodeTva(taux, 10, 19.9999999), 1);
  // Rate 0 is the first code.
  EXPECT_EQ(ImportDevisRegles::CodeTva(taux, 10, 0.0000001), 0);
  EXPECT_EQ(ImportDevisRegles::CodeTva(taux, 0, 20), -1);
}

TEST_F(ImportDevisFichiersTest, TheSecondAddressJoinsTheFirstAndAKnownPartyKeepsItsSecondBlock) {
  constexpr int kBloc = 147, kTexte = 101, kPremier = 0, kSecond = kBloc;
  auto record = [](const char* premier, const char* second) {
    std::vector<uint8_t> r(2 * kBloc, 0);
    std::strcpy(reinterpret_cast<char*>(r.data()) + kPremier, premier);
    std::strcpy(reinterpret_cast<char*>(r.data()) + kSecond, second);
    r[kPremier + kTexte] = 7;  // the block's other bytes (post code, town...)
    return r;
  };
  auto text = [](const std::vector<uint8_t>& r, int at) { return std::string(reinterpret_cast<const char*>(r.data()) + at); };
  // A new party: the second text is a further line of the first; the
  // first block then stands in both.
  std::vector<uint8_t> r = record("1 rue Haute", "Bâtiment B");
  ImportDevisRegles::Adresses(r.data(), kPremier, kSecond, kBloc, kTexte, nullptr);
  EXPECT_EQ(text(r, kPremier), "1 rue Haute\r\nBâtiment B");
  EXPECT_TRUE(std::equal(r.begin(), r.begin() + kBloc, r.begin() + kBloc));
  // Without a second text the first block is copied as it is.
  r = record("1 rue Haute", "");
  ImportDevisRegles::Adresses(r.data(), kPremier, kSecond, kBloc, kTexte, nullptr);
  EXPECT_EQ(text(r, kPremier), "1 rue Haute");
  EXPECT_EQ(text(r, kSecond), "1 rue Haute");
  // The joined text is cut to the field's 100 characters.
  r = record(std::string(90, 'a').c_str(), std::string(40, 'b').c_str());
  ImportDevisRegles::Adresses(r.data(), kPremier, kSecond, kBloc, kTexte, nullptr);
  EXPECT_EQ(text(r, kPremier).size(), 100u);
  EXPECT_EQ(r[kPremier + 100], 0);
  // A known party: its delivery block stays what it was.
  std::vector<uint8_t> avant = record("", "Dépôt, 3 quai Bas");
  r = record("1 rue Haute", "Bâtiment B");
  ImportDevisRegles::Adresses(r.data(), kPremier, kSecond, kBloc, kTexte, avant.data() + kSecond);
  EXPECT_EQ(text(r, kPremier), "1 rue Haute\r\nBâtiment B");
  EXPECT_TRUE(std::equal(r.begin() + kBloc, r.end(), avant.begin() + kBloc));
}
