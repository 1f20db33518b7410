// The writers of the accounting packages' files: each format byte for byte
// on one set of entries, the rules of the entry-only formats, the factory's
// refusals, and a file that is written whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "business/accounting/CExportComptaExpert.h"
#include "exchange/accounting/CExportFichier.h"
#include "exchange/accounting/ExportsCompta.h"
#include "tests/fixtures/FrenchFormats.h"

namespace fs = std::filesystem;

namespace {

using E = CExportComptaExpert;

template <size_t N>
void Put(char (&field)[N], const char* text) {
  std::strncpy(field, text, N - 1);
}

EcritureExport Entree(const char* journal, EDate date, const char* compte, const char* piece, const char* libelle,
                      double debit, double credit, const char* nom, const char* devise, double q, double q2,
                      EDate echeance, uint8_t dm = 2, uint8_t dq = 3) {
  EcritureExport e{};
  Put(e.journal, journal);
  e.date = date;
  Put(e.compte, compte);
  Put(e.piece, piece);
  Put(e.libelle, libelle);
  e.debit = debit;
  e.credit = credit;
  Put(e.nomCompte, nom);
  Put(e.devise, devise);
  e.quantite = q;
  e.quantite2 = q2;
  e.echeance = echeance;
  e.decimalesMontant = dm;
  e.decimalesQuantite = dq;
  return e;
}

// Separators, quotes, control characters, Windows-1252 letters, fields
// longer than their widths, an empty piece and label, an account that
// begins with a letter and a journal code of seven characters.
std::vector<EcritureExport> Fixture() {
  return {
      Entree("VE", EDate(2026, 12, 31), "411DUPONT", "FA000123", "Facture, \"urgent\"; retour", 1234.5, 0,
             "Dupont SARL", "EUR", 2, 0.5, EDate(2027, 1, 31)),
      Entree("VENTES7", EDate(2027, 1, 1), "706000", "", "", 0, 1234.5, "Ventes", "EUR", 0, 0, EDate(2027, 2, 28)),
      Entree("BQ", EDate(2026, 2, 28), "DIVERS", "REGLEMENT-00001", "Remise ch\xe8que n\xb0" "12 de la banque du commerce",
             99.995, 10, "Compte d'attente tr\xe8s long pour couper \xe0 34", "EUR", -1.25, 3, EDate(2026, 3, 1)),
      Entree("OD", EDate(2026, 1, 15), "4457", "TVA\t01", "Ligne\r\nnouvelle", 0.004, 0, "TVA", "", 0, 0,
             EDate(2026, 1, 15), 2, 0),
      Entree("CA", EDate(2026, 6, 30), "530", "Z12", "Caisse", 0, 80.1, "Caisse", "EUR", 0, 0, EDate(2026, 6, 30)),
      Entree("CA", EDate(2026, 6, 30), "411", "Z12", "Caisse", 80.1, 0, "Clients", "EUR", 0, 0, EDate(2026, 6, 30)),
  };
}

std::string Lire(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> lignes;
  for (size_t debut = 0, fin; (fin = texte.find("\r\n", debut)) != std::string::npos; debut = fin + 2)
    lignes.push_back(texte.substr(debut, fin - debut));
  return lignes;
}

std::string Aujourdhui(const char* forme) {
  EDate d;
  d.Today();
  char texte[16];
  if (std::strcmp(forme, "ddMMyy") == 0)
    std::snprintf(texte, sizeof texte, "%02d%02d%02d", d.GetDay(), d.GetMonth(), d.GetYear() % 100);
  else if (std::strcmp(forme, "yyyyMMdd") == 0)
    std::snprintf(texte, sizeof texte, "%04d%02d%02d", d.GetYear(), d.GetMonth(), d.GetDay());
  else
    return d.DateToString(EDate::formatFull).GetString();
  return texte;
}

class ExportsCompta : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/exports-compta-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dossier = pattern;
    m_previous = SetFabriqueExportCompta({});
    InstallExportsCompta([] { return IdentiteExport{"Korvane", "Korvane Gestion", "1.0.0.0", "Boutique; test"}; });
  }
  void TearDown() override {
    SetFabriqueExportCompta(m_previous);
    fs::remove_all(m_dossier);
  }

  // The file of writer `kind` for `ecritures`; empty, and `ok` false, when
  // the writer was refused or could not complete it.
  std::string Exporter(int kind, const std::vector<EcritureExport>& ecritures, const char* nom = "export.txt") {
    const fs::path path = m_dossier / nom;
    auto writer = OuvrirExportCompta(kind, path.c_str(), EDate(2026, 1, 1), EDate(2026, 12, 31));
    if (!writer) return std::string();
    for (const EcritureExport& e : ecritures) EcrireEcritureExport(*writer, e);
    if (!FermerExportCompta(std::move(writer))) return std::string();
    return Lire(path);
  }
  // What the folder holds besides `nom`.
  std::vector<std::string> Autres(const char* nom = "") const {
    std::vector<std::string> autres;
    for (const auto& f : fs::directory_iterator(m_dossier))
      if (f.path().filename() != nom) autres.push_back(f.path().filename().string());
    return autres;
  }

  FrenchFormats m_formats;  // the dates of a French dossier
  fs::path m_dossier;
  FabriqueExportCompta m_previous;
};

struct Format {
  int kind;
  const char* golden;
};
const Format kFormats[] = {{0, "api"},  {1, "ccmx"},  {3, "ciel"}, {5, "coteouest"},
                           {6, "expert"}, {7, "zelk"}, {8, "zelk"}, {11, "pomo"}};

// Every format byte for byte, CR LF included: fields cut and padded to
// their widths, '.' as the decimal mark, a separator inside an unquoted
// field and control characters as blanks, quotes doubled inside quotes.
TEST_F(ExportsCompta, EachFormatMatchesItsGoldenFile) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.golden);
    const std::string expected = Lire(std::string(EXPORT_GOLDEN) + f.golden + ".txt");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Exporter(f.kind, Fixture()), expected);
    EXPECT_TRUE(Autres("export.txt").empty());
  }
}

// Without an entry the maker's text format holds its two header lines and
// every other format an empty file; an entry without due date prints
// today wherever the format prints a due date.
TEST_F(ExportsCompta, EmptyExportAndMissingDueDate) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.golden);
    const std::string vide = Exporter(f.kind, {});
    if (f.kind == 7 || f.kind == 8)
      EXPECT_EQ(vide, "###ZelkKorvane\r\n###ZelkINFOS:soft=Korvane Gestion;version=1.0.0.0;rs=Boutique  test\r\n");
    else
      EXPECT_EQ(vide, "");
    EXPECT_TRUE(fs::exists(m_dossier / "export.txt"));
  }
  const EcritureExport sansEcheance =
      Entree("VE", EDate(2026, 5, 31), "411", "F1", "Vente", 10, 0, "Client", "EUR", 0, 0, EDate());
  struct Cas {
    int kind;
    std::string echeance;
  };
  for (const Cas& c : {Cas{7, "," + Aujourdhui("ddMMyy") + ",EUR"}, Cas{6, ",D," + Aujourdhui("ddMMyy")},
                       Cas{1, "," + Aujourdhui("ddMMyy") + ",EUR"}, Cas{11, "," + Aujourdhui("court")},
                       Cas{3, "20260531" + Aujourdhui("yyyyMMdd")}}) {
    SCOPED_TRACE(c.kind);
    const std::string texte = Exporter(c.kind, {sansEcheance});
    EXPECT_NE(texte.find(c.echeance), std::string::npos) << texte;
  }
}

// CIEL: the sense and its amount right-aligned in 13 characters; the lines
// of one balanced group share their movement number.
TEST_F(ExportsCompta, CielSenseAndMovementNumbers) {
  auto ligne = [](double debit, double credit) {
    return Entree("VE", EDate(2026, 1, 31), "411", "F1", "Vente", debit, credit, "Client", "EUR", 0, 0,
                  EDate(2026, 2, 28));
  };
  const auto un = Lignes(Exporter(3, {ligne(100, 0), ligne(40, 60)}));
  ASSERT_EQ(un.size(), 2u);
  EXPECT_EQ(un[0].size(), 137u);
  EXPECT_EQ(un[0].substr(71, 14), "       100.00D");
  EXPECT_EQ(un[1].substr(71, 14), "        60.00C");
  const auto groupes =
      Lignes(Exporter(3, {ligne(50, 0), ligne(0, 50), ligne(30, 0), ligne(0, 10), ligne(0, 20), ligne(0.1, 0),
                          ligne(0, 0.2), ligne(0.1, 0)}));
  std::vector<std::string> numeros;
  for (const auto& l : groupes) numeros.push_back(l.substr(0, 5));
  // 0.1 + 0.1 - 0.2 is not 0 in binary: the rounded balance is.
  EXPECT_EQ(numeros, (std::vector<std::string>{"00001", "00001", "00002", "00002", "00002", "00003", "00003", "00003"}));
}

// API cuts the journal to 5 characters and writes an empty piece or label
// as one blank; a separator in a text does not add a field. COTE OUEST
// keeps an account's leading digits only.
TEST_F(ExportsCompta, ApiAndCoteOuestFields) {
  const auto api = Lignes(Exporter(
      0, {Entree("VENTES7", EDate(2026, 3, 1), "411", "", "Avoir; retour", 0, 5, "", "EUR", 0, 0, EDate()),
          Entree("VE", EDate(2026, 3, 1), "411", "F2", "", 5, 0, "", "EUR", 0, 0, EDate())}));
  ASSERT_EQ(api.size(), 2u);
  EXPECT_EQ(api[0], ";VENTE; ;411;010326;Avoir  retour;5.00;-1;");
  EXPECT_EQ(api[1], ";VE;F2;411;010326; ;5.00;1;");
  const auto cote = Lignes(
      Exporter(5, {Entree("VE", EDate(2026, 3, 1), "411DUPONT", "F1", "Vente", 5, 0, "", "", 0, 0, EDate()),
                   Entree("VE", EDate(2026, 3, 1), "DUPONT411", "F1", "Vente", 5, 0, "", "", 0, 0, EDate()),
                   Entree("VE", EDate(2026, 3, 1), "12345678901234", "F1", "Vente", 5, 0, "", "", 0, 0, EDate())}));
  ASSERT_EQ(cote.size(), 3u);
  EXPECT_EQ(cote[0], "EC;01032026;VE;411;Vente;F1;5.00;0.00");
  EXPECT_EQ(cote[1], "EC;01032026;VE;;Vente;F1;5.00;0.00");
  EXPECT_EQ(cote[2], "EC;01032026;VE;1234567890123;Vente;F1;5.00;0.00");
}

// The factory: an unknown writer, a CEGID file name of the wrong form, a
// package whose writer is not here, a folder that cannot take the file;
// each gives its error and leaves no file. A writer of entries only
// refuses accounts and journals and writes nothing for them.
TEST_F(ExportsCompta, RefusalsLeaveNoFile) {
  struct Cas {
    int kind;
    std::string nom;
    int erreur;
  };
  const std::string dossier = m_dossier.string() + "/";
  for (const Cas& c : {Cas{12, "export.txt", E::kWriterInconnu}, Cas{-1, "export.txt", E::kWriterInconnu},
                       Cas{2, "si00001.trt", E::kNomFichier}, Cas{2, "SI0001.TRT", E::kNomFichier},
                       Cas{10, "PGI0000A.TRA", E::kNomFichier}, Cas{2, "SI00001.TRT", E::kWriterInconnu},
                       Cas{4, "export.txt", E::kWriterInconnu}, Cas{7, "absent/export.txt", E::kOuverture}}) {
    SCOPED_TRACE(c.kind);
    SCOPED_TRACE(c.nom);
    int erreur = -1;
    EXPECT_EQ(OuvrirExportCompta(c.kind, (dossier + c.nom).c_str(), EDate(), EDate(), erreur), nullptr);
    EXPECT_EQ(erreur, c.erreur);
    EXPECT_EQ(DerniereErreurExportCompta(), c.erreur);
    EXPECT_TRUE(Autres().empty());
  }
  EXPECT_TRUE(NomFichierConforme("/dossiers/a/SI00012.TRT", "SI#####.TRT"));
  EXPECT_TRUE(NomFichierConforme("C:\\export\\PGI12345.TRA", "PGI#####.TRA"));

  auto writer = OuvrirExportCompta(11, (m_dossier / "export.txt").c_str(), EDate(), EDate());
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(DerniereErreurExportCompta(), E::kAucune);
  CompteExport compte{};
  Put(compte.numero, "411");
  EXPECT_FALSE(EcrireCompteExport(*writer, compte));
  EXPECT_EQ(DerniereErreurExportCompta(), E::kSansComptes);
  EXPECT_FALSE(EcrireJournalExport(*writer, JournalExport{}));
  EXPECT_EQ(DerniereErreurExportCompta(), E::kSansJournaux);
  // Until it is complete the file is not under its name.
  EXPECT_FALSE(fs::exists(m_dossier / "export.txt"));
  EXPECT_TRUE(FermerExportCompta(std::move(writer)));
  EXPECT_EQ(Lire(m_dossier / "export.txt"), "");
}

// The options: each value as the header needs it, the period's defaults,
// and an unknown option refused.
TEST_F(ExportsCompta, Options) {
  auto writer = OuvrirExportCompta(7, (m_dossier / "export.txt").c_str(), EDate(), EDate(2026, 6, 30));
  ASSERT_NE(writer, nullptr);
  EDate today;
  today.Today();
  EXPECT_EQ(writer->DebutExercice(), EDate(today.GetYear(), 1, 1));
  EXPECT_EQ(writer->FinExercice(), EDate(2026, 6, 30));
  EXPECT_TRUE(FixerOptionExportCompta(*writer, E::kOptionLongueurComptes, " 1 0 "));
  EXPECT_EQ(writer->LongueurComptes(), 10);
  EXPECT_TRUE(FixerOptionExportCompta(*writer, E::kOptionDecimalesPrix, "3"));
  EXPECT_EQ(writer->DecimalesPrix(), 3);
  EXPECT_TRUE(FixerOptionExportCompta(*writer, E::kOptionDevise, "EURO-LONGUE"));
  EXPECT_STREQ(writer->Devise(), "EURO-LONG");
  EXPECT_TRUE(FixerOptionExportCompta(*writer, E::kOptionDebutExercice, "01/07/2025"));
  EXPECT_EQ(writer->DebutExercice(), EDate(2025, 7, 1));
  EXPECT_TRUE(FixerOptionExportCompta(*writer, E::kOptionTexte1, "411"));
  EXPECT_EQ(writer->RacineClients(), "411");
  EXPECT_FALSE(FixerOptionExportCompta(*writer, 0, "x"));
  EXPECT_FALSE(FixerOptionExportCompta(*writer, 9, "x"));
  EXPECT_EQ(writer->RacineClients(), "411");
}

// A writer's numbers are those of the C formatting functions, whatever
// the value: halves, negative zero, large values, widths exceeded.
class Chiffres : public CExportFichier {
 public:
  using CExportFichier::CExportFichier;
  bool EcrireEcriture(const EcritureExport&) override { return true; }
  std::string Nombre(double v, int decimales, size_t largeur) {
    Ligne().clear();
    CExportFichier::Nombre(v, decimales, largeur);
    return Ligne();
  }
};

TEST_F(ExportsCompta, NumbersAsPrintfWritesThem) {
  Chiffres chiffres((m_dossier / "n.txt").c_str());
  for (double v : {0.0, -0.0, 0.005, 0.015, 2.675, -2.675, 1234567.891, -0.004, 1e15, 99.995, 123456789012.5})
    for (int d : {0, 2, 3})
      for (int w : {0, 10, 13}) {
        char expected[128];
        std::snprintf(expected, sizeof expected, "%*.*f", w, d, v);
        EXPECT_EQ(chiffres.Nombre(v, d, static_cast<size_t>(w)), expected) << v << " " << d << " " << w;
      }
}

// A disk that fills during the export (here a file-size limit): the export
// fails with the system's error, nothing is left under the file's name
// and the older file of that name stays whole.
TEST_F(ExportsCompta, FullDiskKeepsTheOlderFile) {
  const fs::path path = m_dossier / "export.txt";
  const std::string ancien(2000, 'x');
  std::ofstream(path, std::ios::binary) << ancien;
  std::vector<EcritureExport> beaucoup(2000, Fixture()[0]);
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit{}, saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  limit.rlim_cur = 100 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  for (int kind : {3, 7}) {
    SCOPED_TRACE(kind);
    auto writer = OuvrirExportCompta(kind, path.c_str(), EDate(), EDate());
    ASSERT_NE(writer, nullptr);
    bool tout = true;
    for (const EcritureExport& e : beaucoup) tout = EcrireEcritureExport(*writer, e) && tout;
    EXPECT_FALSE(tout);
    EXPECT_EQ(DerniereErreurExportCompta(), E::kEcritureFichier);
    EXPECT_NE(writer->RaisonEchec().Find("erreur 27"), -1) << writer->RaisonEchec().GetString();
    EXPECT_FALSE(FermerExportCompta(std::move(writer)));
    EXPECT_EQ(Lire(path), ancien);
    EXPECT_TRUE(Autres("export.txt").empty());
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  // A writer dropped without its end leaves nothing either.
  {
    auto writer = OuvrirExportCompta(6, (m_dossier / "autre.txt").c_str(), EDate(), EDate());
    ASSERT_NE(writer, nullptr);
    EcrireEcritureExport(*writer, Fixture()[0]);
  }
  EXPECT_TRUE(Autres("export.txt").empty());
}

}  // namespace
