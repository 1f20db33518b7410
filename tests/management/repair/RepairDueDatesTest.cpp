// The due-date repair over a small dossier: what each document's verdict
// writes, the two logs, a document whose writes are refused keeping all it
// had while the next is repaired, and a log folder that cannot be written
// stopping the run before any document changes.
#include "management/repair/RepairDueDates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Path.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "dict/Piece.h"
#include "business/parties/CClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

using D = DocumentsDossier;

std::string ReparationLire(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RepairDueDates : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    RegisterPartyEffects();
    Piece(1, 100, 100);  // no due date
    Piece(2, 100, 100);  // one due date, of another amount
    Echeance(2, 1, 50);
    // Two due dates, one of the total: the other is in excess; its link
    // leads nowhere since no due date is pointed.
    Piece(3, 100, 0);
    Echeance(3, 1, 100);
    Echeance(3, 2, 30);
    CEchLink liens;
    liens.InitBuffer();
    auto* k = D::Record(liens);
    std::strcpy(reinterpret_cast<char*>(k + CEchLink::kCodeTiers), "C1");
    RecordPut<int32_t>(k, CEchLink::kNumPaiement, 9);
    RecordPut<double>(k, CEchLink::kPosPaiement, 1);
    RecordPut<int32_t>(k, CEchLink::kNumEcheance, 1);
    RecordPut<double>(k, CEchLink::kPosEcheance, 1);
    k[CEchLink::kPrefixePiece] = 'F';
    RecordPut<int32_t>(k, CEchLink::kNumeroPiece, 3);
    RecordPut<double>(k, CEchLink::kMontant, 100);
    lien = liens.GDataTable::Insert();
    ASSERT_GE(lien, 0);
    // Its payment, of another document.
    CPaiement paiements;
    paiements.InitBuffer();
    auto* p = D::Record(paiements);
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeTiers), "C1");
    p[CPaiement::kTypePiece] = TypePiece::kFacture;
    p[CPaiement::kPrefixePiece] = 'X';
    RecordPut<int32_t>(p, CPaiement::kNumPaiement, 9);
    RecordPut<double>(p, CPaiement::kPosPaiement, 1);
    RecordPut<double>(p, CPaiement::kMontant, 100);
    ASSERT_GE(paiements.GDataTable::Insert(), 0);
    // The same without link.
    Piece(4, 100, 0);
    Echeance(4, 1, 100);
    Echeance(4, 2, 30);
  }

  void Piece(int32_t numero, double total, double reste) {
    CPiece pieces;
    D::NouvellePiece(pieces, TypePiece::kFacture, "F", numero);
    auto* h = D::Record(pieces);
    std::strcpy(reinterpret_cast<char*>(h + CPiece::kCodeTiers), "C1");
    RecordPut<EDate>(h, CPiece::kDatePiece, EDate(2026, 12, 31));
    RecordPut<double>(h, CPiece::kNetAPayer, total);
    RecordPut<double>(h, CPiece::kResteAPayer, reste);
    ASSERT_GE(pieces.GDataTable::Insert(), 0);
  }
  void Echeance(int32_t numero, int32_t ip, double montant) {
    CGEcheance ech;
    ech.InitBuffer();
    auto* e = D::Record(ech);
    e[CGEcheance::kTypePiece] = TypePiece::kFacture;
    e[CGEcheance::kPrefixePiece] = 'F';
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, numero);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, ip);
    RecordPut<double>(e, CGEcheance::kPosEcheance, 1.0);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeTiers), "C1");
    RecordPut<EDate>(e, CGEcheance::kDateEcheance, EDate(2027, 1, 31));
    RecordPut<double>(e, CGEcheance::kMontant, montant);
    ASSERT_GE(ech.GDataTable::Insert(), 0);
  }
  // The amounts of the due dates of document `numero`.
  std::vector<double> Echeances(int32_t numero) {
    CGEcheance ech;
    std::vector<double> montants;
    for (long p = ech.GetFirst(0); p >= 0; p = ech.GetNext())
      if (RecordGet<int32_t>(D::Record(ech), CGEcheance::kNumeroPiece) == numero)
        montants.push_back(RecordGet<double>(D::Record(ech), CGEcheance::kMontant));
    return montants;
  }
  bool LienPresent() {
    CEchLink liens;
    return liens.RePos(lien) >= 0;
  }
  std::string Journal(const char* name) { return ReparationLire(CombinePath(dossier.Folder().c_str(), name).GetString()); }

  DocumentsDossier dossier;
  long lien = -1;
};

TEST_F(RepairDueDates, RepairsEachDocumentAndWritesBothLogs) {
  const ReparationResultat r = ReparerEcheances(dossier.Folder().c_str(), nullptr);
  ASSERT_EQ(r.issue, ReparationResultat::issueFaite) << r.message.GetString();
  EXPECT_TRUE(r.message.IsEmpty()) << r.message.GetString();
  const ReparationCompteurs& c = r.compteurs;
  EXPECT_EQ(c.sansEcheances, 1);
  EXPECT_EQ(c.conservees, 1);
  EXPECT_EQ(c.reparees, 2);
  EXPECT_EQ(c.echouees, 0);
  EXPECT_EQ(c.echSupprimees, 2);
  EXPECT_EQ(c.echRetenues, 3);
  EXPECT_EQ(c.liensSupprimes, 1);
  // One due date is never changed, even of another amount than the total.
  EXPECT_EQ(Echeances(2), std::vector<double>{50});
  EXPECT_EQ(Echeances(3), std::vector<double>{100});
  EXPECT_EQ(Echeances(4), std::vector<double>{100});
  EXPECT_FALSE(LienPresent());

  const std::string journal = Journal(kJournalEcheances);
  const std::string entete =
      "Pièce\tDate\tTotal Pièce\tTotal Paiements\tTotal réglé\tTotal échéances\tNb Echéances\tNb Paiements\tBilan\t"
      "Echéances supprimées\tEchéances restantes\n";
  ASSERT_EQ(journal.compare(0, entete.size(), entete), 0) << journal;
  EXPECT_NE(journal.find("\t31/12/2026\t100.00\t0.00\t0.00\t130.00\t2\t0\tLes échéances sont corrigées\t1\t1\t"
                         "Echlink supprimé (aucune échéance pointée)\t\n"),
            std::string::npos)
      << journal;
  const std::string statistiques = ReparationStatistiques(c).GetString();
  EXPECT_EQ(journal.substr(journal.size() - statistiques.size()), statistiques);
  EXPECT_NE(statistiques.find("\nNombre de pièces total:\t4\n"), std::string::npos);
  EXPECT_EQ(Journal(kJournalEcheancesDetail),
            "Pièce\tDate\tTotal Pièce\tTotal Paiements\tTotal réglé\tTotal échéances\tNb Echéances\tNb Paiements\n");
  // No temporary file is left beside the logs.
  EXPECT_EQ(Journal("Echeancesv12.log.tmp"), "");
  EXPECT_EQ(r.recalcul.issue, RecalculResultat::issueFait) << r.recalcul.message.GetString();
}

// A document whose writes are refused keeps every due date and link it
// had; the next document is repaired all the same.
TEST_F(RepairDueDates, ADocumentWhoseWritesAreRefusedKeepsAllItHad) {
  // The last write of document 3 is refused, after its others were made.
  const auto refus = [](const uint8_t* entete) { return RecordGet<int32_t>(entete, CPiece::kNumeroPiece) == 3; };
  const ReparationResultat r = ReparerEcheances(dossier.Folder().c_str(), nullptr, refus);
  ASSERT_EQ(r.issue, ReparationResultat::issueFaite) << r.message.GetString();
  EXPECT_EQ(r.compteurs.echouees, 1);
  EXPECT_EQ(r.compteurs.reparees, 1);
  EXPECT_EQ(r.compteurs.echNonValidees, 2);
  EXPECT_EQ(Echeances(3), (std::vector<double>{100, 30}));
  EXPECT_TRUE(LienPresent());
  EXPECT_EQ(Echeances(4), std::vector<double>{100});
  EXPECT_NE(Journal(kJournalEcheancesDetail).find("\n\tEcriture impossible : échéances et liens inchangés.\n\n"),
            std::string::npos);
}

// A document the verdict accepts as it stands is left without a
// transaction: refusing every write fails only the documents to repair.
TEST_F(RepairDueDates, AConsistentDocumentIsLeftWithoutWriting) {
  Piece(5, 100, 0);
  for (int32_t ip : {1, 2}) {
    CGEcheance ech;
    ech.InitBuffer();
    auto* e = D::Record(ech);
    e[CGEcheance::kTypePiece] = TypePiece::kFacture;
    e[CGEcheance::kPrefixePiece] = 'F';
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, 5);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, ip);
    RecordPut<double>(e, CGEcheance::kPosEcheance, 1.0);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeTiers), "C1");
    RecordPut<double>(e, CGEcheance::kMontant, 50);
    RecordPut<double>(e, CGEcheance::kMontantRegle, 50);
    RecordPut<int32_t>(e, CGEcheance::kNumLettrage, 20 + ip);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeModeRegl), "CHQ");
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDeviseEcheance), "EUR");
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDevisePiece), "EUR");
    ASSERT_GE(ech.GDataTable::Insert(), 0);
    CPaiement paiements;
    paiements.InitBuffer();
    auto* p = D::Record(paiements);
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeTiers), "C1");
    p[CPaiement::kTypePiece] = TypePiece::kFacture;
    p[CPaiement::kPrefixePiece] = 'F';
    RecordPut<int32_t>(p, CPaiement::kNumeroPiece, 5);
    RecordPut<int32_t>(p, CPaiement::kNumPaiement, 30 + ip);
    RecordPut<double>(p, CPaiement::kPosPaiement, 1);
    RecordPut<double>(p, CPaiement::kMontant, 50);
    RecordPut<int32_t>(p, CPaiement::kNumLettrage, 20 + ip);
    ASSERT_GE(paiements.GDataTable::Insert(), 0);
  }
  const ReparationResultat r = ReparerEcheances(dossier.Folder().c_str(), nullptr, [](const uint8_t*) { return true; });
  ASSERT_EQ(r.issue, ReparationResultat::issueFaite) << r.message.GetString();
  EXPECT_EQ(r.compteurs.conservees, 2);
  EXPECT_EQ(r.compteurs.echouees, 2);
  EXPECT_EQ(r.compteurs.reparees, 0);
  EXPECT_EQ(Echeances(5), (std::vector<double>{50, 50}));
  EXPECT_EQ(Echeances(3), (std::vector<double>{100, 30}));
  EXPECT_TRUE(LienPresent());
}

// A log that cannot be created stops the run before any document changes
// and names the file.
TEST_F(RepairDueDates, ALogThatCannotBeWrittenStopsTheRunFirst) {
  const ReparationResultat r = ReparerEcheances("/nonexistent-folder-of-logs", nullptr);
  EXPECT_EQ(r.issue, ReparationResultat::issueJournal);
  EXPECT_NE(std::string(r.message.GetString()).find("/nonexistent-folder-of-logs/Echeancesv12.log"), std::string::npos)
      << r.message.GetString();
  EXPECT_EQ(Echeances(3), (std::vector<double>{100, 30}));
  EXPECT_EQ(Echeances(4), (std::vector<double>{100, 30}));
  EXPECT_TRUE(LienPresent());
}

}  // namespace
