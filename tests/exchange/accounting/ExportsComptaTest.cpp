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
    InstallExportsCompta(
        [] { return IdentiteExport{"Korvane", "Korvane Gestion", "1.0.0.0", "Boutique; test", "411", "401"}; });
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
// folder that cannot take the file;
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
                       Cas{10, "PGI0000A.TRA", E::kNomFichier}, Cas{10, "pgi00001.tra", E::kNomFichier},
                       Cas{2, "absent/SI00001.TRT", E::kOuverture}, Cas{7, "absent/export.txt", E::kOuverture}}) {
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

// --- The CEGID and COALA formats ------------------------------------------

// One fiscal year from 1 October 2026 to 30 September 2027: accounts,
// journals of every kind and entries across the two calendar years, with
// quotes, separators, control characters, Windows-1252 letters, fields
// longer than their widths and an entry without currency.
struct Paquet {
  std::vector<CompteExport> comptes;
  std::vector<JournalExport> journaux;
  std::vector<EcritureExport> ecritures;
};

CompteExport Compte(const char* numero, const char* libelle, char type) {
  CompteExport c{};
  Put(c.numero, numero);
  Put(c.libelle, libelle);
  c.type = type;
  return c;
}

JournalExport Journal(int32_t type, const char* code, const char* libelle, const char* compte) {
  JournalExport j{};
  j.type = type;
  Put(j.code, code);
  Put(j.libelle, libelle);
  Put(j.compte, compte);
  return j;
}

EcritureExport Ligne(const char* journal, int32_t type, const char* libelleJournal, EDate date, const char* compte,
                     const char* piece, const char* libelle, double debit, double credit, const char* devise) {
  EcritureExport e = Entree(journal, date, compte, piece, libelle, debit, credit, "", devise, 0, 0, EDate());
  e.typeJournal = type;
  Put(e.libelleJournal, libelleJournal);
  return e;
}

Paquet Exercice() {
  Paquet p;
  p.comptes = {Compte("401000", "Fournisseurs divers", 'F'),
               Compte("411000", "Clients divers", 'C'),
               Compte("411DUPONT", "Dupont \"et fils\" SARL", 'C'),
               Compte("4457", "TVA collect\xe9" "e", 'G'),
               Compte("512", "Banque populaire du commerce et de l'industrie de l'ouest", 'G'),
               Compte("530", "Caisse", 'G'),
               Compte("607", "Achats de marchandises", 'G'),
               Compte("706000", "Ventes", 'G'),
               Compte("4456", "TVA d\xe9" "ductible", 'G'),
               Compte("280 X", "Amortissements", 'G')};
  p.journaux = {Journal(0, "AC", "Achats", ""),
                Journal(1, "VE", "Ventes", ""),
                Journal(2, "BQ", "Banque", "512"),
                Journal(3, "OD", "Op\xe9rations diverses", ""),
                Journal(4, "AN", "A nouveaux", ""),
                Journal(5, "VC", "Valeurs \xe0 l'encaissement", "5112")};
  p.ecritures = {
      Ligne("AC", 0, "Achats", EDate(2026, 10, 1), "401000", "FF001", "Achat \"stock\"", 0, 120, "EUR"),
      Ligne("AC", 0, "Achats", EDate(2026, 10, 1), "607", "FF001", "Achat \"stock\"", 100, 0, "EUR"),
      Ligne("AC", 0, "Achats", EDate(2026, 10, 31), "4456", "FF001", "Achat \"stock\"", 20, 0, "EUR"),
      Ligne("VE", 1, "Ventes", EDate(2026, 10, 31), "411DUPONT", "FA000123",
            "Facture; retour, remise de fin d'ann\xe9" "e", 1234.5, 0, "EUR"),
      Ligne("VE", 1, "Ventes", EDate(2027, 1, 15), "706000", "FA000123", "Ligne\r\nnouvelle", 0, 1222.16, "EUR"),
      Ligne("VE", 1, "Ventes", EDate(2027, 1, 15), "4457", "FA000124\tB", "TVA", 0, 12.34, "EURO"),
      Ligne("BQ", 2, "Banque", EDate(2027, 1, 15), "512", "REGLEMENT-00001", "Remise", 99.995, 0, "EUR"),
      Ligne("BQ", 2, "Banque", EDate(2027, 1, 15), "411DUPONT", "REGLEMENT-00001", "Remise", 0, 99.99, ""),
      Ligne("OD", 3, "", EDate(2027, 9, 30), "401000", "OD 1", "Compensation", 10, 0, "EUR"),
      Ligne("OD", 3, "", EDate(2027, 9, 30), "411000", "OD 1", "Compensation", 0, 10, "EUR"),
      Ligne("VC", 5, "Valeurs", EDate(2027, 9, 30), "5112", "VC1", "Cheque", 50, 5, "EUR")};
  return p;
}

const char kNomSociete[] = "Boutique \"Centre\"";

// The options the export gives each writer: the CEGID ones to 2 and 10
// (the target dossier's roots C0 and F0), the company name to 9 and 10.
void Options(CExportComptaExpert& w, int kind) {
  if (kind == 2 || kind == 10) {
    FixerOptionExportCompta(w, E::kOptionTexte1, "C0");
    FixerOptionExportCompta(w, E::kOptionTexte2, "F0");
    FixerOptionExportCompta(w, E::kOptionLongueurComptes, "10");
    FixerOptionExportCompta(w, E::kOptionDecimalesPrix, "2");
    FixerOptionExportCompta(w, E::kOptionDevise, "EUR");
  }
  if (kind == 9 || kind == 10) FixerOptionExportCompta(w, E::kOptionNomDossier, kNomSociete);
}

std::string Today8() {
  EDate d;
  d.Today();
  char texte[16];
  std::snprintf(texte, sizeof texte, "%02d%02d%04d", d.GetDay(), d.GetMonth(), d.GetYear());
  return texte;
}

class ExportsSections : public ExportsCompta {
 protected:
  // The file of writer `kind` named `nom` for `p`, fed in the export's
  // order; `options` as the export gives them.
  std::string Ecrire(int kind, const char* nom, const Paquet& p, bool options = true,
                     EDate debut = EDate(2026, 10, 1), EDate fin = EDate(2027, 9, 30)) {
    const fs::path path = m_dossier / nom;
    auto writer = OuvrirExportCompta(kind, path.c_str(), debut, fin);
    if (!writer) return "(refused)";
    if (options) Options(*writer, kind);
    for (const auto& c : p.comptes) EcrireCompteExport(*writer, c);
    for (const auto& j : p.journaux) EcrireJournalExport(*writer, j);
    for (const auto& e : p.ecritures) EcrireEcritureExport(*writer, e);
    if (!FermerExportCompta(std::move(writer))) return "(incomplete)";
    return Lire(path);
  }
};

// Every format byte for byte, CR LF included, named as the CEGID packages
// want their files; no NUL byte, even for the entry without currency.
TEST_F(ExportsSections, EachFormatMatchesItsGoldenFile) {
  struct Cas {
    int kind;
    Chaine nom;
    const char* golden;
  };
  for (const Cas& c : {Cas{2, NomFichierCEGID(2, "7"), "cegid-sisco"}, Cas{10, NomFichierCEGID(10, "7"), "cegid-pgi"},
                       Cas{4, "coala.txt", "coala"}, Cas{9, "coala-expert.txt", "coala-expert"}}) {
    SCOPED_TRACE(c.golden);
    std::string expected = Lire(std::string(EXPORT_GOLDEN) + c.golden + ".txt");
    ASSERT_FALSE(expected.empty());
    if (const size_t date = expected.find("JJMMAAAA"); date != std::string::npos) expected.replace(date, 8, Today8());
    const std::string texte = Ecrire(c.kind, c.nom.GetString(), Exercice());
    EXPECT_EQ(texte, expected);
    EXPECT_EQ(texte.find('\0'), std::string::npos);
    EXPECT_TRUE(Autres(c.nom.GetString()).empty());
    fs::remove(m_dossier / c.nom.GetString());
  }
}

// The file names of the CEGID packages, whatever the C library: the typed
// number filled with zeros on the left, cut to five; the writer reads it
// back into its header.
TEST_F(ExportsSections, CegidFileNames) {
  struct Cas {
    int kind;
    const char* numero;
    const char* nom;
  };
  for (const Cas& c : {Cas{2, "7", "SI00007.TRT"}, Cas{10, "7", "PGI00007.TRA"}, Cas{2, "12", "SI00012.TRT"},
                       Cas{2, "123456", "SI12345.TRT"}, Cas{10, "", "PGI00000.TRA"}, Cas{3, "7", ""}}) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(NomFichierCEGID(c.kind, c.numero), c.nom);
  }
  const auto lignes = Lignes(Ecrire(2, "SI00012.TRT", {}));
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[1], "0000012011026300927J10211          EUR");
}

// A header waits for what it needs and is written once; before it the
// records are refused, each with its error, and nothing of them reaches
// the file.
TEST_F(ExportsSections, HeaderWaitsForItsOptions) {
  struct Cas {
    int kind;
    const char* nom;
    int option;  // the option that completes the header
    const char* valeur;
    std::string vide;  // the file without it
  };
  for (const Cas& c : {Cas{2, "SI00001.TRT", E::kOptionDevise, "EUR", "***DEBUT***\r\n***FIN***\r\n"},
                       Cas{2, "SI00001.TRT", E::kOptionLongueurComptes, "10", "***DEBUT***\r\n***FIN***\r\n"},
                       Cas{2, "SI00001.TRT", E::kOptionDecimalesPrix, "2", "***DEBUT***\r\n***FIN***\r\n"},
                       Cas{10, "PGI00001.TRA", E::kOptionNomDossier, "Boutique", ""},
                       Cas{10, "PGI00001.TRA", E::kOptionDevise, "EUR", ""},
                       Cas{9, "expert.txt", E::kOptionNomDossier, "Boutique", ""}}) {
    SCOPED_TRACE(c.kind);
    SCOPED_TRACE(c.option);
    const fs::path path = m_dossier / c.nom;
    auto writer = OuvrirExportCompta(c.kind, path.c_str(), EDate(2026, 1, 1), EDate(2026, 12, 31));
    ASSERT_NE(writer, nullptr);
    for (int option : {E::kOptionNomDossier, E::kOptionLongueurComptes, E::kOptionDecimalesPrix, E::kOptionDevise})
      if (option != c.option)
        FixerOptionExportCompta(*writer, option,
                                option == E::kOptionNomDossier  ? "Boutique"
                                : option == E::kOptionDevise    ? "EUR"
                                : option == E::kOptionDecimalesPrix ? "2"
                                                                : "10");
    if (c.option == E::kOptionDecimalesPrix) FixerOptionExportCompta(*writer, c.option, "0");
    const CompteExport compte = Compte("411", "Client", 'C');
    EXPECT_FALSE(EcrireCompteExport(*writer, compte));
    EXPECT_EQ(DerniereErreurExportCompta(), E::kCompteHorsSection);
    EXPECT_FALSE(EcrireJournalExport(*writer, Journal(1, "VE", "Ventes", "")));
    EXPECT_EQ(DerniereErreurExportCompta(), c.kind == 9 ? E::kSansJournaux : E::kJournalHorsSection);
    EXPECT_FALSE(EcrireEcritureExport(*writer, Exercice().ecritures[0]));
    EXPECT_EQ(DerniereErreurExportCompta(), E::kEcritureHorsSection);
    ASSERT_TRUE(FermerExportCompta(std::move(writer)));
    EXPECT_EQ(Lire(path), c.vide);

    // With it, given twice, one header; a closed section does not reopen.
    writer = OuvrirExportCompta(c.kind, path.c_str(), EDate(2026, 1, 1), EDate(2026, 12, 31));
    ASSERT_NE(writer, nullptr);
    Options(*writer, c.kind);
    FixerOptionExportCompta(*writer, E::kOptionNomDossier, "Boutique");
    FixerOptionExportCompta(*writer, c.option, c.valeur);
    FixerOptionExportCompta(*writer, c.option, c.valeur);
    EXPECT_TRUE(EcrireCompteExport(*writer, compte));
    EXPECT_TRUE(EcrireEcritureExport(*writer, Exercice().ecritures[0]));
    EXPECT_FALSE(EcrireCompteExport(*writer, compte));
    EXPECT_EQ(DerniereErreurExportCompta(), E::kCompteHorsSection);
    if (c.kind != 9) {
      EXPECT_FALSE(EcrireJournalExport(*writer, Journal(1, "VE", "Ventes", "")));
      EXPECT_EQ(DerniereErreurExportCompta(), E::kJournalHorsSection);
    }
    ASSERT_TRUE(FermerExportCompta(std::move(writer)));
    const std::string texte = Lire(path);
    const char* entete = c.kind == 2 ? "\r\n00" : c.kind == 10 ? "***PS1" : "Zelk.EDI";
    EXPECT_NE(texte.find(entete), std::string::npos) << texte;
    EXPECT_EQ(texte.find(entete), texte.rfind(entete)) << texte;
  }
}

// Sisco: the month's place in the fiscal year, from its start, year
// included, at each change of month or journal.
TEST_F(ExportsSections, SiscoMonthBlocks) {
  auto ligne = [](const char* journal, EDate date) {
    return Ligne(journal, 1, "Ventes", date, "706", "F1", "Vente", 1, 0, "EUR");
  };
  auto blocs = [&](EDate debut, std::vector<EcritureExport> ecritures) {
    Paquet p;
    p.ecritures = std::move(ecritures);
    std::vector<std::string> m;
    const EDate fin(debut.GetYear() + 1, debut.GetMonth(), 1);
    for (const auto& l : Lignes(Ecrire(2, "SI00001.TRT", p, true, debut, fin)))
      if (l[0] == 'M' || l[0] == 'J') m.push_back(l.substr(0, 3));
    return m;
  };
  EXPECT_EQ(blocs(EDate(2026, 10, 1), {ligne("VE", EDate(2026, 10, 1)), ligne("VE", EDate(2027, 1, 15)),
                                       ligne("VE", EDate(2027, 9, 30)), ligne("VE", EDate(2027, 9, 30))}),
            (std::vector<std::string>{"M01", "JVE", "M04", "JVE", "M12", "JVE"}));
  // The same month of the next year is another block; so is another journal.
  EXPECT_EQ(blocs(EDate(2026, 9, 1), {ligne("VE", EDate(2026, 9, 1)), ligne("VE", EDate(2027, 3, 31)),
                                      ligne("AC", EDate(2027, 3, 31)), ligne("AC", EDate(2027, 8, 31))}),
            (std::vector<std::string>{"M01", "JVE", "M07", "JVE", "M07", "JAC", "M12", "JAC"}));
  // A first fiscal year of thirteen months: its two Septembers apart.
  EXPECT_EQ(blocs(EDate(2026, 9, 1), {ligne("VE", EDate(2026, 9, 30)), ligne("VE", EDate(2027, 9, 1))}),
            (std::vector<std::string>{"M01", "JVE", "M13", "JVE"}));
  // Within one calendar year; the first entry starts a block whatever its month.
  EXPECT_EQ(blocs(EDate(2026, 1, 1), {ligne("VE", EDate(2026, 1, 31)), ligne("VE", EDate(2026, 12, 31))}),
            (std::vector<std::string>{"M01", "JVE", "M12", "JVE"}));
}

// Sisco accounts: the company's customer root becomes the target's in a
// third-party account only, then zeros to ten characters; entries keep
// the account's own root. An empty company root begins no account.
TEST_F(ExportsSections, SiscoRootsAndAmounts) {
  Paquet p;
  p.comptes = {Compte("411DUPONT", "Dupont", 'C'), Compte("401", "Fournisseur", 'F'), Compte("4111", "Autre", 'G'),
               Compte("7411", "Ventes", 'G')};
  p.ecritures = {Ligne("VE", 1, "Ventes", EDate(2026, 10, 1), "411DUPONT", "F1", "Vente", 12.34, 0, "EUR")};
  const auto lignes = Lignes(Ecrire(2, "SI00001.TRT", p));
  ASSERT_EQ(lignes.size(), 10u);
  EXPECT_EQ(lignes[2], "CC0DUPONT00Dupont              ");
  EXPECT_EQ(lignes[3], "CF000000000Fournisseur         ");
  EXPECT_EQ(lignes[4], "CC010000000Autre               ");
  EXPECT_EQ(lignes[5], "C7411000000Ventes              ");
  EXPECT_EQ(lignes[8].substr(0, 71), "E01411DUPONT0Vente               F1         N00000000012340000000000000");
  EXPECT_EQ(lignes[8].size(), 139u);

  InstallExportsCompta([] { return IdentiteExport{"Korvane", "Korvane", "1.0.0.0", "Boutique", "", ""}; });
  const auto sansRacine = Lignes(Ecrire(2, "SI00001.TRT", p));
  ASSERT_EQ(sansRacine.size(), 10u);
  EXPECT_EQ(sansRacine[2], "C411DUPONT0Dupont              ");
}

// PGI: the natures of the general accounts; without journals the kept
// accounts come at the first entry; an entry on the debit side is written
// as D with a decimal comma, one of another journal kind with the
// collective account.
TEST_F(ExportsSections, PgiAccountsAndEntries) {
  Paquet p;
  for (const char* numero : {"512", "5300", "607", "706", "44566", "44571", "401", "445", "5"})
    p.comptes.push_back(Compte(numero, "Compte", 'G'));
  p.comptes.push_back(Compte("411A", "Client A", 'C'));
  p.ecritures = {Ligne("VE", 1, "", EDate(2026, 10, 1), "411A", "F1", "Vente", 1234.5, 0, "EUR"),
                 Ligne("OD", 3, "", EDate(2026, 10, 1), "401B", "O1", "Solde", 0, 3, "")};
  const auto lignes = Lignes(Ecrire(10, "PGI00001.TRA", p));
  ASSERT_EQ(lignes.size(), 8u + 10u + 2u);
  std::vector<std::string> natures;
  for (size_t i = 8; i < 17; ++i) natures.push_back(lignes[i].substr(58, 3));
  EXPECT_EQ(natures, (std::vector<std::string>{"BQE", "CAI", "CHA", "PRO", "TIC", "TID", "DIV", "DIV", "DIV"}));
  EXPECT_EQ(lignes[17].substr(0, 23), "***CAEC0A0000000000    ");
  const std::string& vente = lignes[18];
  ASSERT_EQ(vente.size(), 175u);
  EXPECT_EQ(vente.substr(0, 48), "VE 01102026FC4110000000000    X411A0000000000   ");
  EXPECT_EQ(vente.substr(129, 22), "D             1234,50N");
  const std::string& od = lignes[19];
  ASSERT_EQ(od.size(), 175u);
  EXPECT_EQ(od.substr(0, 48), "OD 01102026OD4010000000000    X401B0000000000   ");
  EXPECT_EQ(od.substr(129, 33), "C                3,00N       1   ");
}

// COALA: its header when a dossier name is set, the journal letters, the
// lines' fields; Coala Expert keeps journals out and writes amounts with
// six decimals.
TEST_F(ExportsSections, CoalaLines) {
  const fs::path path = m_dossier / "coala.txt";
  auto writer = OuvrirExportCompta(4, path.c_str(), EDate(2026, 10, 1), EDate(2027, 9, 30));
  ASSERT_NE(writer, nullptr);
  FixerOptionExportCompta(*writer, E::kOptionNomDossier, "Boutique");
  FixerOptionExportCompta(*writer, E::kOptionNomDossier, "Boutique");
  const CompteExport long40 =
      Compte("411 A", "Client au libell\xe9 bien plus long que quarante caract\xe8res", 'C');
  EXPECT_TRUE(EcrireCompteExport(*writer, long40));
  for (int32_t type : {0, 1, 2, 3, 4, 5, -1})
    EXPECT_TRUE(EcrireJournalExport(*writer, Journal(type, "J", "Journal", "")));
  EXPECT_TRUE(EcrireEcritureExport(
      *writer, Ligne("VE", 1, "", EDate(2027, 1, 15), "411DUPONT12345", "FA0001234567", "Avoir", 0, 80.1, "EUR")));
  EXPECT_TRUE(EcrireEcritureExport(*writer, Ligne("VE", 1, "", EDate(2027, 1, 15), "706", "F", "", 80.1, 0, "")));
  ASSERT_TRUE(FermerExportCompta(std::move(writer)));
  EXPECT_EQ(Lire(path),
            "COMPTABILITE \"Boutique\" DU 10/2026 AU 09/2027\r\n\r\nPLAN COMPTABLE\r\n\r\n\r\n"
            "\t411_A \"Client au libell\xe9 bien plus long que qua\"\r\n"
            "\r\nJOURNAUX\r\n\r\n"
            "\tJ \"Journal\" A\r\n\tJ \"Journal\" V\r\n\tJ \"Journal\" T\r\n\tJ \"Journal\" O\r\n"
            "\tJ \"Journal\" O\r\n\tJ \"Journal\" O\r\n\tJ \"Journal\" O\r\n"
            "\r\nECRITURES\r\n\r\n"
            "\t15/01/2027 VE 411DUPONT12 \"FA00012345\" \"Avoir\" C 80.10 E \"\"\r\n"
            "\t15/01/2027 VE 706 \"F\" \"\" D 80.10   \"\"\r\n");

  // Entries right after the accounts, no journal title.
  Paquet p;
  p.comptes = {Compte("411", "Client", 'C')};
  p.ecritures = {Ligne("VE", 1, "", EDate(2027, 1, 15), "411", "F1", "Vente", 99.9, 0, "EUR")};
  EXPECT_EQ(Ecrire(4, "coala.txt", p, false), "\t411 \"Client\"\r\n\r\nECRITURES\r\n\r\n"
                                             "\t15/01/2027 VE 411 \"F1\" \"Vente\" D 99.90 E \"\"\r\n");
  p.journaux = {Journal(1, "VE", "Ventes", "")};
  EXPECT_EQ(Ecrire(9, "expert.txt", p),
            "Zelk.EDI\r\nASCII\r\n01\r\nBoutique \"Centre\"\r\n01102026\r\n30092027\r\n"
            "C;411;Client;C\r\nE;411;15012027;VE;F1;;Vente;D;99.900000;;\r\n");
}

}  // namespace
