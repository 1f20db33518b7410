// The export of a transfer's work tables through the packages' own
// writers: each package's file from one set of entries, and a file that
// could not be written whole, which fails the export and keeps the older
// file of that name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "business/accounting/CExportComptaExpert.h"
#include "business/company/CHistoTransfertsCompta.h"
#include "exchange/accounting/ExportsCompta.h"
#include "reports/accounting/ExportTransfert.h"
#include "tests/reports/accounting/TransfertBench.h"

namespace fs = std::filesystem;

namespace {

std::string Lire(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TransfertWriters : public transfert_bench::TransfertTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TransfertTest::SetUp());
    char pattern[] = "/tmp/transfert-writers-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    m_previous = SetFabriqueExportCompta({});
    InstallExportsCompta([] { return IdentiteExport{"Korvane", "Korvane", "1.0.0.0", "Boutique", "", ""}; });
  }
  void TearDown() override {
    SetFabriqueExportCompta(m_previous);
    fs::remove_all(m_folder);
  }
  bool Exporter(int package, const fs::path& path) {
    ContexteTransfert c;
    c.provider = m_provider.get();
    return ExportTransferTables(c, path.c_str(), package);
  }

  EMessageRecorder m_messages;
  fs::path m_folder;
  FabriqueExportCompta m_previous;
};

// Each package's writer gets the entries of the work tables in journal
// order, with their own due dates and rounded amounts.
TEST_F(TransfertWriters, EachPackageWritesTheEntries) {
  const int32_t vente = Entree("VE", "411", 120.004, 0,
                               {{"LibelleCompte", "Client"}, {"NumeroPiece", "F1"}, {"LibelleEntree", "Vente"},
                                {"DateEcriture", EDate(2026, 12, 31)}});
  Echeance(vente, EDate(2027, 1, 31));
  Entree("VE", "706", 0, 120.004,
         {{"LibelleCompte", "Ventes"}, {"NumeroPiece", "F1"}, {"LibelleEntree", "Vente"},
          {"DateEcriture", EDate(2026, 12, 31)}});
  const int32_t achat = Entree("AC", "401", 0, 50,
                               {{"LibelleCompte", "Fournisseur"}, {"NumeroPiece", "A1"}, {"LibelleEntree", "Achat"},
                                {"DateEcriture", EDate(2026, 1, 31)}});
  Echeance(achat, EDate(2026, 2, 28));
  struct Cas {
    int package;
    const char* premiere;  // the first entry's line (journal AC first)
    size_t lignes;
  };
  const Cas cas[] = {
      {3, ";AC;A1;401;310126;Achat;50.00;-1;", 3},
      {4, "1,310126,AC,401,,\"Achat\",\"A1\",        0.00,       50.00,280226,EUR", 3},
      {6, "00001AC2026013120260228A1          401        Achat                            50.00C", 3},
      {8, "EC;31012026;AC;401;Achat;A1;0.00;50.00", 3},
      {12, "AC,31/01/2026,A1,401,Achat,C,       50.00,Fournisseur,        0.00,        0.00,28/02/2026", 3},
      {0, "1,310126,AC,401,\"Fournisseur\",\"Achat\",\"A1\",     50.00,C,280226,EUR", 5},
      {13, "1,310126,AC,401,\"Fournisseur\",\"Achat\",\"A1\",     50.00,C,280226,EUR", 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.package);
    const fs::path path = m_folder / "export.txt";
    ASSERT_TRUE(Exporter(c.package, path));
    const std::string texte = Lire(path);
    size_t lignes = 0;
    for (size_t p = 0; (p = texte.find("\r\n", p)) != std::string::npos; p += 2) ++lignes;
    EXPECT_EQ(lignes, c.lignes) << texte;
    EXPECT_NE(texte.find(c.premiere), std::string::npos) << texte;
    // The sales entries with their amounts rounded, the second without a
    // due date of its own.
    EXPECT_NE(texte.find("120.00"), std::string::npos) << texte;
    EXPECT_TRUE(m_messages.Messages().empty());
  }
}

// The CEGID and COALA packages get the options of the transfer (roots,
// account length, decimals, currency, company name), the accounts and
// journals of the work tables, then the entries.
TEST_F(TransfertWriters, SectionedPackagesGetOptionsAccountsAndJournals) {
  Societe(dict::Societe::CodeDevise, "EUR");
  Societe(dict::Societe::RacineCompte8, "411");
  Societe(dict::Societe::RacineCompte7, "401");
  m_dossier.Add("Infos", {{"NomSociete", "Boutique"}});
  InstallExportsCompta([] { return IdentiteExport{"Korvane", "Korvane", "1.0.0.0", "Boutique", "411", "401"}; });
  Entree("VE", "411DUPONT", 120, 0,
         {{"LibelleCompte", "Dupont"}, {"NumeroPiece", "F1"}, {"LibelleEntree", "Vente"},
          {"DateEcriture", EDate(2026, 12, 31)}});
  Entree("AC", "401", 0, 50,
         {{"LibelleCompte", "Fournisseur"}, {"NumeroPiece", "A1"}, {"LibelleEntree", "Achat"},
          {"DateEcriture", EDate(2026, 1, 31)}});
  struct Cas {
    int package;
    const char* nom;
    std::vector<std::string> lignes;  // found in the file, in this order
  };
  const Cas cas[] = {
      {5, "SI00003.TRT", {"***DEBUT***", "0000003010126311226J10", "CF000000000Fournisseur", "CC0DUPONT00Dupont",
                          "05AC", "05VE", "M01", "JAC", "E314010000000Achat", "M12", "JVE", "E31411DUPONT0Vente",
                          "***FIN***"}},
      {10, "PGI00003.TRA", {"***S5CLISYNSTD", "***CGN4110000000000", "***CGN4010000000000",
                            "***CAEF00000000000", "***CAEC0DUPONT000000000", "***JALAC ", "ACH", "***JALVE ", "VTE",
                            "AC 31012026FF4010000000000    X4010000000000",
                            "VE 31122026FC4110000000000    X411DUPONT"}},
      {7, "coala.txt", {"\t401 \"Fournisseur\"", "\t411DUPONT \"Dupont\"", "JOURNAUX", "\tAC \"\" A",
                        "\tVE \"\" V", "ECRITURES", "\t31/01/2026 AC 401 \"A1\" \"Achat\" C 50.00 E \"\""}},
      {9, "expert.txt",
       {"Zelk.EDI", "C;401;Fournisseur;F", "C;411DUPONT;Dupont;C", "E;401;31012026;AC;A1;;Achat;C;50.000000;;"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.package);
    ContexteTransfert contexte;
    contexte.provider = m_provider.get();
    contexte.debut = EDate(2026, 1, 1);
    contexte.fin = EDate(2026, 12, 31);
    contexte.texte1 = "C0";
    contexte.texte2 = "F0";
    contexte.numero = 10;
    const fs::path path = m_folder / c.nom;
    ASSERT_TRUE(ExportTransferTables(contexte, path.c_str(), c.package));
    const std::string texte = Lire(path);
    size_t position = 0;
    for (const std::string& ligne : c.lignes) {
      const size_t trouve = texte.find(ligne, position);
      EXPECT_NE(trouve, std::string::npos) << ligne << "\n" << texte;
      if (trouve != std::string::npos) position = trouve + ligne.size();
    }
    EXPECT_TRUE(m_messages.Messages().empty());
  }
}

// A disk that fills during the export (a file-size limit): the export is
// false with the file named and the system's error, nothing is left under
// the file's name, the older file stays whole and the history is as it
// was.
TEST_F(TransfertWriters, FullDiskFailsTheExport) {
  for (int i = 0; i < 3000; ++i)
    Entree("VE", "411", 10, 0, {{"LibelleCompte", "Client"}, {"LibelleEntree", "Vente au comptoir"}});
  const fs::path path = m_folder / "export.txt";
  const std::string ancien = "ancien fichier\r\n";
  std::ofstream(path, std::ios::binary) << ancien;
  CHistoTransfertsCompta histo;
  const long avant = histo.GetNbTotalDatas(true);
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool exporte = Exporter(0, path);
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_FALSE(exporte);
  EXPECT_EQ(Lire(path), ancien);
  size_t fichiers = 0;
  for ([[maybe_unused]] const auto& f : fs::directory_iterator(m_folder)) ++fichiers;
  EXPECT_EQ(fichiers, 1u);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  const ERecordedMessage& m = m_messages.Messages()[0];
  const std::string message = std::string(m.instruction.GetString()) + "|" + m.content.GetString();
  EXPECT_NE(message.find(path.string()), std::string::npos) << message;
  EXPECT_NE(message.find("erreur 27"), std::string::npos) << message;
  EXPECT_EQ(histo.GetNbTotalDatas(true), avant);
}

}  // namespace
