// One transfer without its window and the automatic transfer of a
// dossier: nothing flagged nor recorded when the export fails, a second
// run then transfers; a held "TransCpt" stops the run; the "CPT" event;
// "param.ini" sections with refused file names and their own journals.
#include "reports/accounting/TransfertExecution.h"

#include <gtest/gtest.h>

#include "data/CLockDossier.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ELockFile.h"
#include "business/accounting/CExportComptaExpert.h"
#include "business/accounting/ParamIni.h"
#include "management/accounting/CTransfertComptaDlg.h"
#include "business/documents/CGEcheance.h"
#include "business/company/CTransfertTables.h"
#include "dict/EventLog.h"
#include "dict/Societe.h"
#include "reports/accounting/SPrintTransfert.h"
#include "tests/business/accounting/AccountingDossier.h"
#include "tests/management/accounting/WriterFichier.h"

namespace transfert_execution_test {


class TransfertExecution : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    AccountingDossier::AddClient("C1", "Client Un", "411C1");
    ASSERT_GE(AccountingDossier::AddArticleVente("ART1", "706100"), 0);
    m_precedente = SetFabriqueExportCompta(
        [this](int, const Chaine& chemin, const EDate&, const EDate&, int&) -> std::unique_ptr<CExportComptaExpert> {
          return std::make_unique<WriterFichier>(chemin, m_reussit);
        });
  }
  void TearDown() override { SetFabriqueExportCompta(m_precedente); }

  static ParamTransfert Mars() {
    ParamTransfert param;
    param.DateDebTransfert = EDate(2024, 3, 1);
    param.DateFinTransfert = EDate(2024, 3, 31);
    param.Ventes = true;
    param.TypeTransfert = TypesTransfert::kFormatExpert;
    return param;
  }
  transfert_execution::Resultat Transferer(const ParamTransfert& param) {
    SPrintTransfert provider;
    transfert_execution::Options options;
    options.fichierExport = Chaine(Fichier().c_str());
    return transfert_execution::Transferer(provider, param, options);
  }
  std::string Fichier() const { return m_dossier.Folder() + "/export.txt"; }
  static uint8_t EtatCompta(long position) {
    return AccountingDossier::OctetStocke(CPiece::kTableId, position, dict::Piece::Cloture.offset);
  }
  static long NbHistorique() { return AccountingDossier::NbHistorique(); }
  static int NbEvenementsCPT() {
    GDataTable log(dict::EventLog::kTableId);
    int n = 0;
    for (long p = log.GetFirst(0); p != -1; p = log.GetNext())
      if (std::string(static_cast<const char*>(log.GetBuffer()) + dict::EventLog::TypeEvenement.offset).rfind("CPT", 0) == 0)
        ++n;
    return n;
  }
  static std::string Lire(const std::string& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    std::stringstream texte;
    texte << in.rdbuf();
    return texte.str();
  }

  AccountingDossier m_dossier;
  FabriqueExportCompta m_precedente;
  bool m_reussit = true;
};

TEST_F(TransfertExecution, AFailedExportLeavesEverythingAsItWasAndTheNextRunTransfers) {
  const long fa1 = AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  const long fa2 = AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 2, EDate(2024, 3, 31));
  m_reussit = false;
  const auto echec = Transferer(Mars());
  EXPECT_TRUE(echec.passe);
  EXPECT_FALSE(echec.exporte || echec.enregistre);
  EXPECT_EQ(EtatCompta(fa1), 0);
  EXPECT_EQ(EtatCompta(fa2), 0);
  EXPECT_EQ(NbHistorique(), 0);
  EXPECT_FALSE(std::filesystem::exists(Fichier()));
  EXPECT_EQ(NbEvenementsCPT(), 1) << "a run that reached its pass is recorded";

  m_reussit = true;
  const auto reussite = Transferer(Mars());
  EXPECT_TRUE(reussite.enregistre);
  EXPECT_EQ(EtatCompta(fa1), 2);
  EXPECT_EQ(EtatCompta(fa2), 2);
  EXPECT_EQ(NbHistorique(), 1);
  EXPECT_NE(Lire(Fichier()).find("411C1"), std::string::npos);

  // Nothing left to transfer: no entry, still the event.
  const auto vide = Transferer(Mars());
  EXPECT_FALSE(vide.passe);
  EXPECT_EQ(NbEvenementsCPT(), 3);
}

TEST_F(TransfertExecution, AHeldTransferLockStopsTheRun) {
  AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  CLockDossier autre(0, 4153);
  ASSERT_TRUE(autre.IsLocked());
  const auto resultat = Transferer(Mars());
  EXPECT_TRUE(resultat.verrouille);
  EXPECT_FALSE(resultat.passe);
  EXPECT_FALSE(std::filesystem::exists(Fichier()));
  EXPECT_EQ(NbEvenementsCPT(), 0);
}

// Sections of "param.ini": a refused result file writes nothing and says
// so in its log; the next section runs with its own journal, which the
// section after it does not keep.
TEST_F(TransfertExecution, TheAutomaticTransferRunsEachSection) {
  AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 2, EDate(2024, 4, 5));
  const std::string dossier = m_dossier.Folder();
  std::ofstream(dossier + "/param.ini")
      << "[Refus]\r\nDateDebTransfert=01/03/2024\r\nDateFinTransfert=31/03/2024\r\nVentes=1\r\nTypeTransfert=1\r\n"
         "FichierResultat=../x.txt\r\nFichierLog=refus.log\r\n"
         "[Mars]\r\nDateDebTransfert=01/03/2024\r\nDateFinTransfert=31/03/2024\r\nVentes=1\r\nTypeTransfert=1\r\n"
         "JlVente=VMARS\r\nFichierResultat=mars.txt\r\nFichierLog=mars.log\r\n"
         "[Avril]\r\nDateDebTransfert=01/04/2024\r\nDateFinTransfert=30/04/2024\r\nVentes=1\r\nTypeTransfert=1\r\n"
         "FichierResultat=avril.txt\r\nFichierLog=avril.log\r\n";
  EXPECT_EQ(transfert_execution::TransfertAutomatique(Chaine(dossier.c_str())), 2);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dossier).parent_path() / "x.txt"));
  EXPECT_NE(Lire(dossier + "/refus.log").find("[Refus] FichierResultat"), std::string::npos) << Lire(dossier + "/refus.log");
  EXPECT_NE(Lire(dossier + "/mars.txt").find("VMARS 411C1"), std::string::npos) << Lire(dossier + "/mars.txt");
  const std::string avril = Lire(dossier + "/avril.txt");
  EXPECT_NE(avril.find("411C1"), std::string::npos) << avril;
  EXPECT_EQ(avril.find("VMARS"), std::string::npos) << avril;
  EXPECT_EQ(NbEvenementsCPT(), 0) << "no event in run mode 9";
}

// The automatic transfer whose export fails: the failure is a line of the
// section's log (no window waits in a batch), nothing is flagged, no
// history; the next night's run transfers and logs its entry count.
TEST_F(TransfertExecution, TheAutomaticTransferLogsAFailedExportAndTheNextRunTransfers) {
  const long fa1 = AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 31));
  const std::string dossier = m_dossier.Folder();
  std::ofstream(dossier + "/param.ini")
      << "[Mars]\r\nDateDebTransfert=01/03/2024\r\nDateFinTransfert=31/03/2024\r\nVentes=1\r\nTypeTransfert=1\r\n"
         "FichierResultat=mars.txt\r\nFichierLog=mars.log\r\n";
  m_reussit = false;
  EMessageRecorder fenetres;
  EXPECT_EQ(transfert_execution::TransfertAutomatique(Chaine(dossier.c_str())), 1);
  EXPECT_TRUE(fenetres.Messages().empty());
  const std::string echec = Lire(dossier + "/mars.log");
  EXPECT_NE(echec.find("mars.txt"), std::string::npos) << echec;
  EXPECT_EQ(echec.find("critures g"), std::string::npos) << echec;
  EXPECT_FALSE(std::filesystem::exists(dossier + "/mars.txt"));
  EXPECT_EQ(EtatCompta(fa1), 0);
  EXPECT_EQ(NbHistorique(), 0);

  m_reussit = true;
  EXPECT_EQ(transfert_execution::TransfertAutomatique(Chaine(dossier.c_str())), 1);
  EXPECT_EQ(Lire(dossier + "/mars.log"), "2 \xE9" "critures g\xE9n\xE9r\xE9" "es\r\n");
  EXPECT_EQ(EtatCompta(fa1), 2);
  EXPECT_EQ(NbHistorique(), 1);
}

// Into the linked accounting dossier (type 2): no file; the entries are
// appended to the dossier's transfer tables with the flags and the history,
// the due date following its renumbered entry; a second run finds nothing
// more and adds nothing. Without a linked dossier: 6126, nothing written.
TEST_F(TransfertExecution, TheLinkedAccountingDossierReceivesTheEntriesWithTheFlags) {
  const long fa1 = AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 31));
  {
    CGEcheance echeances;
    echeances.InitBuffer();
    auto* d = static_cast<uint8_t*>(echeances.GetBuffer());
    CPiece piece;
    DocumentsDossier::NouvellePiece(piece, TypePiece::kFacture, "FA", 1);
    std::memcpy(d, piece.GetBuffer(), CGEcheance::kTailleIdentite);
    RecordPut<int32_t>(d, CGEcheance::kNumEcheance, 1);
    RecordPut<double>(d, CGEcheance::kPosEcheance, 1);
    RecordPut<sDate>(d, CGEcheance::kDateEcheance, sDate(30, 4, 2024));
    RecordPut<double>(d, CGEcheance::kMontant, 100);
    ASSERT_GE(echeances.GDataTable::Insert(), 0);
  }
  ParamTransfert param = Mars();
  param.TypeTransfert = TypesTransfert::kZelkComptabilite;
  const auto lignes = [] {
    std::vector<std::pair<std::string, int32_t>> vues;
    CTransfert ecritures;
    for (long p = ecritures.GetFirst(0); p != -1; p = ecritures.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(ecritures.GetBuffer());
      vues.emplace_back(std::string(reinterpret_cast<const char*>(r) + dict::Transfert::NumeroCompte.offset),
                        RecordGet<int32_t>(r, dict::Transfert::ID.offset));
    }
    return vues;
  };
  {
    EMessageRecorder messages;
    const auto sans = Transferer(param);
    EXPECT_FALSE(sans.passe || sans.enregistre);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_STREQ(messages.Messages()[0].content.GetString(), "Vérifiez le dossier de la compta dans les préférences...");
    EXPECT_TRUE(lignes().empty());
    EXPECT_EQ(EtatCompta(fa1), 0);
    EXPECT_EQ(NbHistorique(), 0);
  }
  m_dossier.LierDossierCompta("EUR");
  const auto lie = Transferer(param);
  EXPECT_TRUE(lie.enregistre);
  EXPECT_FALSE(std::filesystem::exists(Fichier()));
  const auto vues = lignes();
  ASSERT_EQ(vues.size(), 2u);
  EXPECT_EQ(vues[0].first, "411C1");
  EXPECT_EQ(vues[1].first, "70");
  CTransEch echeances;
  ASSERT_GE(echeances.GetFirst(0), 0);
  const auto* e = static_cast<const uint8_t*>(echeances.GetBuffer());
  EXPECT_EQ(RecordGet<int32_t>(e, dict::TransEch::NumeroEcriture.offset), vues[0].second);
  EXPECT_EQ(EDate(RecordGet<sDate>(e, dict::TransEch::DateEcheance.offset)), EDate(2024, 4, 30));
  EXPECT_EQ(EtatCompta(fa1), 2);
  EXPECT_EQ(NbHistorique(), 1);

  EXPECT_FALSE(Transferer(param).passe);
  EXPECT_EQ(lignes().size(), 2u);
}

// The "Transfer" job's day: today less its number of days, across a
// month's and a year's end; no kind, no option, type 0.
TEST(TransferJob, TakesTheSingleDayItsNumberOfDaysBeforeToday) {
  const struct {
    EDate aujourdhui;
    int jours;
    EDate jour;
  } cas[] = {{EDate(2024, 3, 3), 2, EDate(2024, 3, 1)},
             {EDate(2024, 3, 1), 2, EDate(2024, 2, 28)},
             {EDate(2025, 1, 1), 1, EDate(2024, 12, 31)},
             {EDate(2024, 6, 15), 0, EDate(2024, 6, 15)},
             {EDate(2024, 6, 15), -4, EDate(2024, 6, 15)}};
  for (const auto& c : cas) {
    const ParamTransfert p = CTransfertComptaDlg::ParametresTransfer(c.aujourdhui, c.jours);
    EXPECT_EQ(p.DateDebTransfert, c.jour) << c.jours;
    EXPECT_EQ(p.DateFinTransfert, c.jour) << c.jours;
    EXPECT_EQ(p.DebutExercice, EDate(c.jour.GetYear(), 1, 1));
    EXPECT_EQ(p.FinExercice, EDate(c.jour.GetYear(), 12, 31));
    EXPECT_FALSE(p.Ventes || p.Achats || p.Analytique || p.Centralise());
    EXPECT_EQ(p.TypeTransfert, 0);
  }
}

}  // namespace transfert_execution_test
