// The data recalculation over a small dossier: what it repairs, the
// balances it rebuilds, a run stopped halfway that changes nothing, a
// second run that finds what the first left, and a refusal while another
// workstation holds the lines.
#include "management/repair/RecalculateData.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/parties/CFourn.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/EchLink.h"
#include "dict/Fourn.h"
#include "dict/GEcheance.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/StatArt.h"
#include "dict/StatArtMaster.h"
#include "dict/StatCli.h"
#include "dict/StatEch.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamCli.h"
#include "dict/TableauBord.h"
#include "base/ETimeStamp.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CHistReportCFClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/ArtMaster.h"
#include "dict/HistReportCFClient.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "tests/fixtures/Engine.h"

namespace {

using D = DocumentsDossier;

long RecalculArticle(const char* code, uint8_t type = CArticle::typeSimple, uint8_t tva = 1) {
  CArticle articles;
  articles.InitBuffer();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(a + CArticle::kCodeArt), code);
  a[CArticle::kTypeArt] = type;
  a[CArticle::kCodeTVA] = tva;
  std::strcpy(reinterpret_cast<char*>(a + CArticle::kCodeFourn), "OLD");
  return articles.GDataTable::Insert();
}

void RecalculComposant(const char* compose, const char* composant) {
  CComposant composants;
  composants.InitBuffer();
  auto* c = static_cast<uint8_t*>(composants.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(c + CComposant::kCodeCompose), compose);
  std::strcpy(reinterpret_cast<char*>(c + CComposant::kCodeComposant), composant);
  RecordPut<double>(c, CComposant::kQuantite, 1);
  ASSERT_GE(composants.GDataTable::Insert(), 0);
}

void RecalculPrixFournisseur(const char* article, const char* fournisseur, const char* reference) {
  GDataTable paires(CArtFourn::kTableId);
  paires.InitBuffer();
  auto* f = static_cast<uint8_t*>(paires.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(f + CArtFourn::kCodeArticle), article);
  std::strcpy(reinterpret_cast<char*>(f + CArtFourn::kCodeFournisseur), fournisseur);
  std::strcpy(reinterpret_cast<char*>(f + CArtFourn::kRefFournisseur), reference);
  f[CArtFourn::kPrincipal] = 1;
  ASSERT_GE(paires.Insert(), 0);
}

void RecalculTiers(int table, int offset, const char* code, double solde, int soldeOffset) {
  GDataTable tiers(table);
  tiers.InitBuffer();
  auto* r = static_cast<uint8_t*>(tiers.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(r + offset), code);
  RecordPut<double>(r, soldeOffset, solde);
  ASSERT_GE(tiers.Insert(), 0);
}

double RecalculSolde(int table, const char* code, int width, int soldeOffset) {
  GDataTable tiers(table);
  std::vector<char> cle(static_cast<size_t>(width), 0);
  std::strcpy(cle.data(), code);
  if (tiers.GetEqual(0, cle.data(), width) < 0) return -1e9;
  return RecordGet<double>(static_cast<const uint8_t*>(tiers.GetBuffer()), soldeOffset);
}

// Each record of `avant` and `apres` (two RecalculInstantane) byte for
// byte equal; those that differ named by table, record and byte.
void RecalculMemesOctets(const std::vector<std::vector<uint8_t>>& avant,
                         const std::vector<std::vector<uint8_t>>& apres) {
  ASSERT_EQ(avant.size(), apres.size());
  int table = 0;
  for (size_t i = 0; i < avant.size(); ++i) {
    if (avant[i].size() == 2) table = avant[i][0] | avant[i][1] << 8;
    if (avant[i] == apres[i]) continue;
    std::string octets;
    for (size_t j = 0; j < std::min(avant[i].size(), apres[i].size()); ++j)
      if (avant[i][j] != apres[i][j]) octets += " " + std::to_string(j);
    ADD_FAILURE() << "table " << table << ", record " << i << ", bytes" << octets;
  }
}

std::vector<std::vector<uint8_t>> RecalculInstantane() {
  std::vector<std::vector<uint8_t>> tout;
  for (auto [id, size] : {std::pair{dict::Article::kTableId, dict::Article::kSize},
                          {dict::Client::kTableId, dict::Client::kSize}, {dict::Fourn::kTableId, dict::Fourn::kSize},
                          {dict::Piece::kTableId, dict::Piece::kSize}, {dict::Ligne::kTableId, dict::Ligne::kSize},
                          {dict::Paiement::kTableId, dict::Paiement::kSize},
                          {dict::GEcheance::kTableId, CGEcheance::kTailleRecord},
                          {dict::StatArt::kTableId, dict::StatArt::kSize},
                          {dict::StatCli::kTableId, dict::StatCli::kSize},
                          {dict::StatEch::kTableId, dict::StatEch::kSize},
                          {dict::StatFamCli::kTableId, dict::StatFamCli::kSize},
                          {dict::TableauBord::kTableId, dict::TableauBord::kSize},
                          {dict::StatFamArt::kTableId, dict::StatFamArt::kSize},
                          {dict::StatArtMaster::kTableId, dict::StatArtMaster::kSize},
                          {CEchLink::kTableId, dict::EchLink::kSize},
                          {CHistReportCFClient::kTableId, dict::HistReportCFClient::kSize},
                          {dict::ArtMaster::kTableId, dict::ArtMaster::kSize}}) {
    GDataTable table(id);
    tout.push_back({static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)});
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      tout.emplace_back(r, r + size);
    }
  }
  return tout;
}

class RecalculStop : public RecalculProgress {
 public:
  explicit RecalculStop(int step) : m_step(step) {}
  void Etape(int step) override { m_current = step; }
  void Pas() override { ++m_pas; }
  bool Arreter() override { return m_current == m_step && m_pas > 1; }

 private:
  int m_step, m_current = -1, m_pas = 0;
};

class RecalculateData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    RegisterPartyEffects();
    // Articles: composed without and with components, one with its main
    // supplier price, one with a tax code out of range.
    ASSERT_GE(RecalculArticle("KIT0", CArticle::typeCompose), 0);
    ASSERT_GE(RecalculArticle("KIT1", CArticle::typeCompose), 0);
    RecalculComposant("KIT1", "A");
    ASSERT_GE(RecalculArticle("A"), 0);
    ASSERT_GE(RecalculArticle("B", CArticle::typeSimple, 10), 0);
    RecalculPrixFournisseur("B", "F1", "REF-B");
    RecalculTiers(dict::Client::kTableId, CClient::kCode, "C1", 999, CClient::kSolde);
    RecalculTiers(dict::Fourn::kTableId, CFourn::kCode, "F1", 999, CFourn::kSolde);

    // Lines whose header is missing: an article line and a text line of
    // another document.
    CPiece pieces;
    CLigne lignes;
    D::NouvellePiece(pieces, TypePiece::kFacture, "F", 7);
    RecordPut<EDate>(D::Record(pieces), CPiece::kDatePiece, EDate(2026, 12, 31));
    std::strcpy(reinterpret_cast<char*>(D::Record(pieces) + CPiece::kCodeTiers), "C1");
    ASSERT_GE(D::AjouterLigne(lignes, pieces, 1, 1), 0);
    D::Record(lignes)[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    std::strcpy(reinterpret_cast<char*>(D::Record(lignes) + CLigne::kCodeArticle), "A");
    std::strcpy(reinterpret_cast<char*>(D::Record(lignes) + dict::Ligne::CodeTiers.offset), "C1");
    ASSERT_GE(lignes.GDataTable::Update(lignes.GetCurrent()), 0);
    D::NouvellePiece(pieces, TypePiece::kFacture, "F", 8);
    ASSERT_GE(D::AjouterLigne(lignes, pieces, 1, 1), 0);
    D::Record(lignes)[CLigne::kTypeLigne] = 4;
    ASSERT_GE(lignes.GDataTable::Update(lignes.GetCurrent()), 0);

    // Payments: a customer's, a register ticket's, a supplier's.
    D::NouvellePiece(pieces, TypePiece::kFacture, "X", 1);
    std::strcpy(reinterpret_cast<char*>(D::Record(pieces) + CPiece::kCodeTiers), "C1");
    paiementClient = D::AjouterPaiement(pieces, 30, "client");
    ASSERT_GE(paiementClient, 0);
    D::NouvellePiece(pieces, TypePiece::kTicketCaisse, "T", 1);
    std::strcpy(reinterpret_cast<char*>(D::Record(pieces) + CPiece::kCodeTiers), "C1");
    ASSERT_GE(D::AjouterPaiement(pieces, 1000, "ticket"), 0);
    D::NouvellePiece(pieces, 12, "A", 1);
    std::strcpy(reinterpret_cast<char*>(D::Record(pieces) + CPiece::kCodeTiers), "F1");
    ASSERT_GE(D::AjouterPaiement(pieces, 40, "fournisseur"), 0);

    // A due date of a document that is gone; a due date paid through a
    // link whose payment is gone.
    echeanceOrpheline = Echeance(99, 0);
    {
      CPiece facture;
      D::NouvellePiece(facture, TypePiece::kFacture, "F", 50);
      std::strcpy(reinterpret_cast<char*>(D::Record(facture) + CPiece::kCodeTiers), "C1");
      RecordPut<EDate>(D::Record(facture), CPiece::kDatePiece, EDate(2026, 6, 1));
      RecordPut<double>(D::Record(facture), dict::Piece::NetAPayer.offset, 80);
      ASSERT_GE(facture.GDataTable::Insert(), 0);
    }
    echeanceLiee = Echeance(50, 77);
    CEchLink liens;
    liens.InitBuffer();
    auto* k = D::Record(liens);
    k[CEchLink::kOrigine] = 0;
    std::strcpy(reinterpret_cast<char*>(k + CEchLink::kCodeTiers), "C1");
    RecordPut<int32_t>(k, CEchLink::kNumPaiement, 4242);
    RecordPut<double>(k, CEchLink::kPosPaiement, 1);
    RecordPut<int32_t>(k, CEchLink::kNumEcheance, 1);
    RecordPut<double>(k, CEchLink::kPosEcheance, 1);
    k[CEchLink::kPrefixePiece] = 'F';
    RecordPut<int32_t>(k, CEchLink::kNumeroPiece, 50);
    RecordPut<double>(k, CEchLink::kMontant, 80);
    ASSERT_GE(liens.GDataTable::Insert(), 0);
  }

  long Echeance(int32_t numero, int32_t pointage) {
    CGEcheance ech;
    ech.InitBuffer();
    auto* e = D::Record(ech);
    e[CGEcheance::kTypePiece] = TypePiece::kFacture;
    e[CGEcheance::kPrefixePiece] = 'F';
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, numero);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, 1);
    RecordPut<double>(e, CGEcheance::kPosEcheance, 1.0);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeTiers), "C1");
    RecordPut<double>(e, CGEcheance::kMontant, 80);
    RecordPut<double>(e, CGEcheance::kMontantRegle, 80);
    RecordPut<int32_t>(e, CGEcheance::kNumLettrage, pointage);
    return ech.GDataTable::Insert();
  }

  // A document of `tiers` dated 2026-12-31 with one line of article A at 10.
  static void PieceArticle(CPiece& pieces, CLigne& lignes, uint8_t type, const char* prefixe, int32_t numero,
                           const char* tiers) {
    D::NouvellePiece(pieces, type, prefixe, numero);
    std::strcpy(reinterpret_cast<char*>(D::Record(pieces) + CPiece::kCodeTiers), tiers);
    RecordPut<EDate>(D::Record(pieces), CPiece::kDatePiece, EDate(2026, 12, 31));
    ASSERT_GE(pieces.GDataTable::Insert(), 0);
    ASSERT_GE(D::AjouterLigne(lignes, pieces, 1, 1, 2), 0);
    D::Record(lignes)[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    std::strcpy(reinterpret_cast<char*>(D::Record(lignes) + CLigne::kCodeArticle), "A");
    RecordPut<double>(D::Record(lignes), CLigne::kPxUnitHT, 10);
    ASSERT_GE(lignes.GDataTable::Update(lignes.GetCurrent()), 0);
  }

  DocumentsDossier dossier;
  long paiementClient = -1, echeanceOrpheline = -1, echeanceLiee = -1;
};

// Once a run ends, however it ends, it holds no record: another station
// locks every article, customer, line and statistics record.
void AucunVerrouRestant(const std::string& dossier) {
  OtherLocks autre(dossier);
  ASSERT_TRUE(autre.IsReady());
  for (const int id : {dict::Article::kTableId, dict::Client::kTableId, dict::Ligne::kTableId,
                       dict::StatArt::kTableId, dict::StatCli::kTableId}) {
    GDataTable table(id);
    const Chaine fichier = table.GetRubric()->GetFileName();
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
      EXPECT_TRUE(autre->Lock(fichier, p, false)) << fichier.GetString() << " " << p;
      autre->Unlock(fichier, p);
    }
  }
}

TEST_F(RecalculateData, RepairsWhatItWalksAndRebuildsTheBalances) {
  const RecalculResultat r = RecalculerDonnees(nullptr);
  ASSERT_EQ(r.issue, RecalculResultat::issueFait) << r.message.GetString();
  AucunVerrouRestant(dossier.Folder());
  const RecalculErrors& e = r.summary.errors;
  EXPECT_EQ(e.misPieces, 2);
  EXPECT_EQ(e.artComp, 1);
  EXPECT_EQ(e.tva, 1);

  // The article line got a header made from it; the other line is gone.
  CPiece pieces;
  uint8_t cle[CPiece::kTailleIdentite] = {TypePiece::kFacture, 'F'};
  RecordPut<int32_t>(cle, CPiece::kNumeroPiece, 7);
  ASSERT_GE(pieces.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_EQ(D::Text(pieces, CPiece::kCodeTiers), "C1");
  EXPECT_EQ(RecordGet<EDate>(D::Record(pieces), CPiece::kDatePiece), EDate(2026, 12, 31));
  CLigne lignes;
  int nombre = 0;
  for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
    EXPECT_EQ(RecordGet<int32_t>(D::Record(lignes), dict::Ligne::NumPiece.offset), 7);
    ++nombre;
  }
  EXPECT_EQ(nombre, 1);

  // Composed without component unmarked, with one kept; main supplier
  // from the supplier price or emptied; the tax code brought back to 0.
  CArticle articles;
  const auto lire = [&](const char* code) {
    char c[CArticle::kCodeArtSize] = {};
    std::strcpy(c, code);
    EXPECT_GE(articles.GetEqual(0, c, sizeof c), 0);
    return D::Record(articles);
  };
  EXPECT_EQ(lire("KIT0")[CArticle::kTypeArt], CArticle::typeSimple);
  EXPECT_EQ(lire("KIT1")[CArticle::kTypeArt], CArticle::typeCompose);
  EXPECT_EQ(D::Text(articles, CArticle::kCodeFourn), "");
  EXPECT_EQ(D::Text(articles, CArticle::kRefFourn), "");
  lire("B");
  EXPECT_EQ(D::Text(articles, CArticle::kCodeFourn), "F1");
  EXPECT_EQ(D::Text(articles, CArticle::kRefFourn), "REF-B");
  EXPECT_EQ(D::Record(articles)[CArticle::kCodeTVA], 0);

  // The due date of a missing document is gone; the one of the link whose
  // payment is gone is left unpaid and unpointed, and the link is gone.
  CGEcheance echeances;
  EXPECT_LT(echeances.RePos(echeanceOrpheline), 0);
  ASSERT_GE(echeances.RePos(echeanceLiee), 0);
  EXPECT_EQ(RecordGet<double>(D::Record(echeances), CGEcheance::kMontantRegle), 0);
  EXPECT_EQ(RecordGet<int32_t>(D::Record(echeances), CGEcheance::kNumLettrage), 0);
  CEchLink liens;
  EXPECT_LT(liens.GetFirst(0), 0);

  // Balances from the payments alone: the ticket's counts for nobody.
  EXPECT_DOUBLE_EQ(RecalculSolde(dict::Client::kTableId, "C1", CClient::kCodeSize, CClient::kSolde), 30);
  EXPECT_DOUBLE_EQ(RecalculSolde(dict::Fourn::kTableId, "F1", dict::Fourn::Code.width, CFourn::kSolde), 40);

  // A second run finds nothing more to repair and the same figures.
  const auto apres = RecalculInstantane();
  const RecalculResultat second = RecalculerDonnees(nullptr);
  ASSERT_EQ(second.issue, RecalculResultat::issueFait);
  EXPECT_EQ(second.summary.errors.misPieces, 0);
  EXPECT_EQ(second.summary.errors.artComp, 0);
  EXPECT_EQ(second.summary.errors.tva, 0);
  const auto encore = RecalculInstantane();
  ASSERT_EQ(encore.size(), apres.size());
  for (size_t i = 0; i < apres.size(); ++i)
    if (encore[i] != apres[i])
      for (size_t b = 0; b < apres[i].size(); ++b)
        if (encore[i][b] != apres[i][b]) {
          ADD_FAILURE() << "record " << i << " byte " << b;
          break;
        }
}

// Stopped during any step, the stock step included, the run leaves every
// record as it found it.
TEST_F(RecalculateData, AStoppedRunChangesNothing) {
  const auto avant = RecalculInstantane();
  for (int step : {3, 9, 12}) {
    RecalculStop stop(step);
    EXPECT_EQ(RecalculerDonnees(&stop).issue, RecalculResultat::issueArrete) << step;
    EXPECT_EQ(RecalculInstantane(), avant) << step;
    AucunVerrouRestant(dossier.Folder());
  }
  EXPECT_FALSE(EAppServices::CurrentRecalculEnCours());
}

// Another workstation holding the lines: refused, nothing done.
TEST_F(RecalculateData, RefusedWhileAnotherStationHoldsTheLines) {
  const auto avant = RecalculInstantane();
  OtherStation other(dossier.Folder(), [] {
    static CLigne lignes;
    return lignes.GetFirst(0) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  const RecalculResultat r = RecalculerDonnees(nullptr);
  EXPECT_EQ(r.issue, RecalculResultat::issueRefuse);
  EXPECT_FALSE(r.message.IsEmpty());
  EXPECT_EQ(RecalculInstantane(), avant);
}

// A sales and a purchase document whose parties no longer exist: saved
// without their party's figures, named in the summary; the run goes on and
// the other figures are rebuilt.
TEST_F(RecalculateData, DocumentsWhosePartyIsGoneAreSavedWithoutItsFigures) {
  CPiece pieces;
  CLigne lignes;
  const auto piece = [&](uint8_t type, int32_t numero, const char* tiers) {
    PieceArticle(pieces, lignes, type, "M", numero, tiers);
  };
  piece(TypePiece::kFacture, 1, "C9");
  piece(12, 2, "F9");
  piece(TypePiece::kFacture, 3, "C1");
  ASSERT_GE(D::AjouterPaiement(pieces, 10, "acompte"), 0);
  const RecalculResultat r = RecalculerDonnees(nullptr);
  ASSERT_EQ(r.issue, RecalculResultat::issueFait) << r.message.GetString();
  ASSERT_EQ(r.summary.tiersAbsents.size(), 2u);
  const std::string absents = std::string(r.summary.tiersAbsents[0].GetString()) + "|" +
                              r.summary.tiersAbsents[1].GetString();
  EXPECT_NE(absents.find("(C9)"), std::string::npos) << absents;
  EXPECT_NE(absents.find("(F9)"), std::string::npos) << absents;
  const auto lines = RecalculSummaryLines(r.summary);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(std::string(lines[4].GetString()).rfind("Pièces sans tiers (chiffres du tiers non recalculés): 2 : ", 0),
            0u)
      << lines[4].GetString();

  // Both documents were saved as a whole: their totals are there.
  uint8_t cle[CPiece::kTailleIdentite] = {TypePiece::kFacture, 'M'};
  RecordPut<int32_t>(cle, CPiece::kNumeroPiece, 1);
  ASSERT_GE(pieces.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_GT(RecordGet<double>(D::Record(pieces), CPiece::kNetAPayer), 0);
  // No statistics for a customer that does not exist; C1's are there.
  GDataTable stats(dict::StatCli::kTableId);
  int statsC1 = 0;
  for (long p = stats.GetFirst(0); p >= 0; p = stats.GetNext()) {
    const std::string code = reinterpret_cast<const char*>(D::Record(stats) + dict::StatCli::CodeClient.offset);
    EXPECT_NE(code, "C9");
    statsC1 += code == "C1";
  }
  EXPECT_GT(statsC1, 0);
  EXPECT_DOUBLE_EQ(RecalculSolde(dict::Client::kTableId, "C1", CClient::kCodeSize, CClient::kSolde), 40);

  // A second run finds the same customer figures, the day records of the
  // turnover included (they grew with each run), and leaves the due dates
  // of the paid invoice where they are, with their matching and links.
  const auto figures = [] {
    std::vector<std::pair<long, std::vector<uint8_t>>> tout;
    for (auto [id, size] : {std::pair{dict::StatEch::kTableId, dict::StatEch::kSize},
                            {dict::StatCli::kTableId, dict::StatCli::kSize},
                            {dict::Client::kTableId, dict::Client::kSize},
                            {dict::GEcheance::kTableId, CGEcheance::kTailleRecord},
                            {CEchLink::kTableId, dict::EchLink::kSize},
                            {dict::Paiement::kTableId, dict::Paiement::kSize}}) {
      // The statistics are emptied and written again: where they land is
      // the engine's affair; the due dates, links and payments stay put.
      const bool refaite = id == dict::StatEch::kTableId || id == dict::StatCli::kTableId;
      GDataTable table(id);
      for (long p = table.GetFirst(0); p >= 0; p = table.GetNext())
        tout.emplace_back(refaite ? -1 : p, std::vector<uint8_t>(D::Record(table), D::Record(table) + size));
    }
    return tout;
  };
  CEchLink liens;
  ASSERT_GE(liens.GetFirst(0), 0);
  GDataTable jours(dict::StatEch::kTableId);
  ASSERT_GE(jours.GetFirst(0), 0);
  const auto apres = figures();
  ASSERT_EQ(RecalculerDonnees(nullptr).issue, RecalculResultat::issueFait);
  EXPECT_EQ(figures(), apres);

  // A dossier whose parties all exist writes no fifth line.
  RecalculSummary sans = r.summary;
  sans.tiersAbsents.clear();
  EXPECT_EQ(RecalculSummaryLines(sans).size(), 4u);
}

// Over a repaired dossier a run writes again only the lines and headers it
// repairs: a line whose tax code is out of range is brought back and
// written, the others of its document and of another keep their rows
// untouched. A line with a description is written again as before (its
// description goes to a new row each time).
TEST_F(RecalculateData, OnlyTheLinesItRepairsAreWrittenAgain) {
  auto* base = dynamic_cast<ESqliteDatabase*>(ESchema::GetCurrent()->GetDatabase());
  if (!base) GTEST_SKIP() << "the rows' writes are watched on SQLite";
  CPiece pieces;
  CLigne lignes;
  std::vector<long> positions;
  for (int32_t numero : {1, 2}) {
    D::NouvellePiece(pieces, TypePiece::kFacture, "U", numero);
    std::strcpy(reinterpret_cast<char*>(D::Record(pieces) + CPiece::kCodeTiers), "C1");
    RecordPut<EDate>(D::Record(pieces), CPiece::kDatePiece, EDate(2026, 12, 31));
    ASSERT_GE(pieces.GDataTable::Insert(), 0);
    for (int groupe : {1, 2}) {
      positions.push_back(D::AjouterLigne(lignes, pieces, groupe, 1, 2));
      ASSERT_GE(positions.back(), 0);
      D::Record(lignes)[CLigne::kTypeLigne] = CLigne::kLigneArticle;
      std::strcpy(reinterpret_cast<char*>(D::Record(lignes) + CLigne::kCodeArticle), "A");
      RecordPut<double>(D::Record(lignes), CLigne::kPxUnitHT, 10);
      ASSERT_GE(lignes.GDataTable::Update(positions.back()), 0);
    }
  }
  ASSERT_GE(lignes.RePos(positions[3]), 0);
  lignes.SetDescription("Texte long");
  ASSERT_GE(lignes.Update(positions[3]), 0);
  ASSERT_EQ(RecalculerDonnees(nullptr).issue, RecalculResultat::issueFait);
  const auto repare = RecalculInstantane();

  // The rows of the lines the run changes, and its statements that
  // rewrite a line or a header (an unchanged record changes no row, but
  // its statement still runs).
  struct Ecritures {
    std::string lignes, entetes;
    std::set<sqlite3_int64> lignesChangees;
    int reecrituresLignes = 0, reecrituresEntetes = 0;
  } ecritures{CLigne().GetRubric()->GetName().GetString(), CPiece().GetRubric()->GetName().GetString(), {}, 0, 0};
  const auto suivre = [&] {
    ecritures.lignesChangees.clear();
    ecritures.reecrituresLignes = ecritures.reecrituresEntetes = 0;
    sqlite3_update_hook(
        base->Handle(),
        [](void* donnees, int op, const char*, const char* table, sqlite3_int64 rowid) {
          auto* e = static_cast<Ecritures*>(donnees);
          if (op == SQLITE_UPDATE && e->lignes == table) e->lignesChangees.insert(rowid);
        },
        &ecritures);
    sqlite3_trace_v2(
        base->Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* donnees, void*, void* x) {
          auto* e = static_cast<Ecritures*>(donnees);
          const std::string sql = static_cast<const char*>(x);
          e->reecrituresLignes += sql.rfind("UPDATE \"" + e->lignes + "\" ", 0) == 0;
          e->reecrituresEntetes += sql.rfind("UPDATE \"" + e->entetes + "\" ", 0) == 0;
          return 0;
        },
        &ecritures);
    const RecalculResultat r = RecalculerDonnees(nullptr);
    sqlite3_trace_v2(base->Handle(), 0, nullptr, nullptr);
    sqlite3_update_hook(base->Handle(), nullptr, nullptr);
    return r.issue;
  };
  ASSERT_EQ(suivre(), RecalculResultat::issueFait);
  EXPECT_EQ(ecritures.reecrituresLignes, 1);
  EXPECT_EQ(ecritures.reecrituresEntetes, 0);
  EXPECT_EQ(RecalculInstantane(), repare);

  // The second line of the first document damaged.
  ASSERT_GE(lignes.RePos(positions[1]), 0);
  D::Record(lignes)[CLigne::kCodeTVA] = 12;
  ASSERT_GE(lignes.GDataTable::Update(positions[1]), 0);
  ASSERT_EQ(suivre(), RecalculResultat::issueFait);
  EXPECT_EQ(ecritures.lignesChangees.size(), 1u);
  EXPECT_GE(ecritures.reecrituresLignes, 2);
  ASSERT_GE(lignes.RePos(positions[1]), 0);
  EXPECT_EQ(D::Record(lignes)[CLigne::kCodeTVA], 0);
  for (const long p : {positions[0], positions[2], positions[3]}) {
    ASSERT_GE(lignes.RePos(p), 0);
    EXPECT_NE(D::Record(lignes)[CLigne::kCodeTVA], 12) << p;
  }
}

// A later run leaves an invoice's due dates as they are while they are in
// line; one that lost its date gets the document's again.
TEST_F(RecalculateData, ADueDateWithoutItsDateGetsTheDocumentsDate) {
  CPiece pieces;
  CLigne lignes;
  ASSERT_NO_FATAL_FAILURE(PieceArticle(pieces, lignes, TypePiece::kFacture, "U", 1, "C1"));
  ASSERT_EQ(RecalculerDonnees(nullptr).issue, RecalculResultat::issueFait);
  CGEcheance echeances;
  echeances.SetKeyRange(CGEcheance::kCleDocument, D::Record(pieces), CPiece::kTailleIdentite, nullptr, 0);
  const long pos = echeances.GetFirst(CGEcheance::kCleDocument);
  ASSERT_GE(pos, 0);
  const std::vector<uint8_t> avant(D::Record(echeances), D::Record(echeances) + CGEcheance::kTailleRecord);
  ASSERT_TRUE(RecordGet<EDate>(avant.data(), CGEcheance::kDateEcheance).IsValid());
  ASSERT_EQ(RecalculerDonnees(nullptr).issue, RecalculResultat::issueFait);
  ASSERT_GE(echeances.RePos(pos), 0);
  EXPECT_EQ(std::vector<uint8_t>(D::Record(echeances), D::Record(echeances) + CGEcheance::kTailleRecord), avant);

  RecordPut<EDate>(D::Record(echeances), CGEcheance::kDateEcheance, EDate());
  ASSERT_GE(echeances.GDataTable::Update(pos), 0);
  ASSERT_EQ(RecalculerDonnees(nullptr).issue, RecalculResultat::issueFait);
  ASSERT_GE(echeances.RePos(pos), 0);
  EXPECT_EQ(RecordGet<EDate>(D::Record(echeances), CGEcheance::kDateEcheance), EDate(2026, 12, 31));
  // The repairing run leaves every figure as a further run keeps it, the
  // document's open total on its due dates among them.
  const auto ouvert = [&] {
    EXPECT_GE(echeances.RePos(pos), 0);
    const double echeance = RecordGet<double>(D::Record(echeances), CGEcheance::kReste);
    EXPECT_EQ(echeances.GetNext(), -1);
    GDataTable lue(CPiece::kTableId);
    EXPECT_GE(lue.RePos(pieces.GetCurrent()), 0);
    return std::pair{RecordGet<double>(D::Record(lue), CPiece::kResteEcheances), echeance};
  };
  const auto [reste, echeance] = ouvert();
  EXPECT_NE(echeance, 0);
  EXPECT_EQ(reste, echeance);
  const auto repare = RecalculInstantane();
  ASSERT_EQ(RecalculerDonnees(nullptr).issue, RecalculResultat::issueFait);
  RecalculMemesOctets(repare, RecalculInstantane());
  EXPECT_EQ(ouvert().first, echeance);
}

// An invoice's open total on its due dates, after a run, is what they hold
// open, whether they were written or kept in line: one partly paid, one
// paid in full, one without payment; run after run, byte for byte.
TEST_F(RecalculateData, TheOpenTotalOnTheDueDatesIsWhatTheyHoldOpen) {
  CPiece partielle, payee, ouverte;
  CLigne lignes;
  ASSERT_NO_FATAL_FAILURE(PieceArticle(partielle, lignes, TypePiece::kFacture, "U", 1, "C1"));
  ASSERT_NO_FATAL_FAILURE(PieceArticle(payee, lignes, TypePiece::kFacture, "U", 2, "C1"));
  ASSERT_NO_FATAL_FAILURE(PieceArticle(ouverte, lignes, TypePiece::kFacture, "U", 3, "C1"));
  GDataTable paiements(CPaiement::kTableId);
  for (auto [piece, montant] : {std::pair{&partielle, 4.0}, {&payee, 20.0}}) {
    paiements.InitBuffer();
    uint8_t* p = D::Record(paiements);
    p[CPaiement::kOrigine] = TypePiece::GetOrigineReglement(TypePiece::kFacture);
    std::memcpy(p + CPaiement::kTypePiece, D::Record(*piece), CPiece::kTailleIdentite);
    RecordPut<int32_t>(p, CPaiement::kNumPaiement, 1);
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeModeRegl), "CB");
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeTiers), "C1");
    RecordPut<double>(p, CPaiement::kMontant, montant);
    ASSERT_GE(paiements.Insert(), 0);
  }
  // Each invoice's field against its due dates' open amounts, and how many
  // of them are open.
  GDataTable lue(CPiece::kTableId);
  const auto verifier = [&](const char* quand) {
    for (auto [piece, attendu, nombre] : {std::tuple{&partielle, 16.0, 2}, {&payee, 0.0, 1}, {&ouverte, 20.0, 1}}) {
      CGEcheance lues;
      lues.SetKeyRange(CGEcheance::kCleDocument, D::Record(*piece), CPiece::kTailleIdentite, nullptr, 0);
      double ouvert = 0;
      int n = 0;
      for (long p = lues.GetFirst(CGEcheance::kCleDocument); p >= 0; p = lues.GetNext(), ++n)
        ouvert += RecordGet<double>(D::Record(lues), CGEcheance::kReste);
      ASSERT_GE(lue.RePos(piece->GetCurrent()), 0);
      EXPECT_EQ(n, nombre) << quand;
      EXPECT_EQ(ouvert, attendu) << quand;
      EXPECT_EQ(RecordGet<double>(D::Record(lue), CPiece::kResteEcheances), ouvert) << quand;
    }
  };
  ASSERT_EQ(RecalculerDonnees(nullptr).issue, RecalculResultat::issueFait);
  verifier("written");
  const auto ecrites = RecalculInstantane();
  ASSERT_EQ(RecalculerDonnees(nullptr).issue, RecalculResultat::issueFait);
  verifier("kept");
  RecalculMemesOctets(ecrites, RecalculInstantane());
  ASSERT_EQ(RecalculerDonnees(nullptr).issue, RecalculResultat::issueFait);
  verifier("again");
  RecalculMemesOctets(ecrites, RecalculInstantane());
}

// The header takes the mode of its first payment in the order of the
// document's key (not the order they were written in); a document without
// payments keeps its own.
TEST_F(RecalculateData, TheHeaderTakesTheModeOfItsFirstPayment) {
  CPiece pieces, sansPaiement;
  CLigne lignes;
  ASSERT_NO_FATAL_FAILURE(PieceArticle(pieces, lignes, TypePiece::kFacture, "U", 1, "C1"));
  ASSERT_NO_FATAL_FAILURE(PieceArticle(sansPaiement, lignes, TypePiece::kFacture, "U", 2, "C1"));
  GDataTable paiements(CPaiement::kTableId);
  for (auto [numero, mode] : {std::pair{2, "ESP"}, {1, "CB"}}) {
    paiements.InitBuffer();
    uint8_t* p = D::Record(paiements);
    p[CPaiement::kOrigine] = TypePiece::GetOrigineReglement(TypePiece::kFacture);
    std::memcpy(p + CPaiement::kTypePiece, D::Record(pieces), CPiece::kTailleIdentite);
    RecordPut<int32_t>(p, CPaiement::kNumPaiement, numero);
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeModeRegl), mode);
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeTiers), "C1");
    RecordPut<double>(p, CPaiement::kMontant, 5);
    ASSERT_GE(paiements.Insert(), 0);
  }
  for (CPiece* piece : {&pieces, &sansPaiement}) {
    std::memset(D::Record(*piece) + CPiece::kCodeReglement, 0, CPiece::kTailleCodeReglement);
    std::strcpy(reinterpret_cast<char*>(D::Record(*piece) + CPiece::kCodeReglement), "CHQ");
    ASSERT_GE(piece->GDataTable::Update(piece->GetCurrent()), 0);
  }
  ASSERT_EQ(RecalculerDonnees(nullptr).issue, RecalculResultat::issueFait);
  GDataTable lues(CPiece::kTableId);
  for (auto [piece, mode] : {std::pair{&pieces, "CB"}, {&sansPaiement, "CHQ"}}) {
    ASSERT_GE(lues.RePos(piece->GetCurrent()), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(D::Record(lues) + CPiece::kCodeReglement), mode);
  }
}

// The loyalty steps over customers with a card: the carry-forwards of the
// history record that applies at each sales document's and voucher's date,
// the rewards used taken off, and the last history record not used by the
// run taken at the end.
class RecalculFidelite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    RegisterPartyEffects();
    Programme(1, CFidelite::kGainRemise, 100);  // a discount for 100 points
    Programme(2, CFidelite::kGainBon, 50);      // a voucher for 50 points
    for (const char* code : {"L1", "L2", "L3"}) Client(code, true);
    Client("L4", false);
    // L1: a record of the previous loyalty period, then one of February.
    Historique("L1", ETimeStamp(2025, 12, 15, 10, 0, 0, 0), 999);
    Historique("L1", ETimeStamp(2026, 2, 1, 9, 0, 0, 0), 150);
    // L2: one record; L3: one record; L4, without a card, one record.
    Historique("L2", ETimeStamp(2026, 2, 1, 9, 0, 0, 0), 70);
    Historique("L3", ETimeStamp(2026, 2, 1, 9, 0, 0, 0), 40);
    Historique("L4", ETimeStamp(2026, 2, 1, 9, 0, 0, 0), 77);
    // Invoices: L1 used programme 1's discount on the last day of March;
    // L2 used programme 2's voucher, a reward the voucher itself counts;
    // L3 names a programme that does not exist; L5 has no card and no
    // history.
    Facture(1, "L1", EDate(2026, 3, 31), 1);
    Facture(2, "L2", EDate(2026, 2, 20), 2);
    Facture(3, "L3", EDate(2026, 3, 1), 9);
    Client("L5", false);
    Facture(4, "L5", EDate(2026, 3, 1), 1);
    // L2's voucher of programme 2, issued after its invoice.
    GDataTable bons(CBonAchats::kTableId);
    bons.InitBuffer();
    uint8_t* b = D::Record(bons);
    b[CBonAchats::kTypeBon] = CBonAchats::kBonAchat;
    RecordPut<int32_t>(b, CBonAchats::kNumBon, 31);
    std::strcpy(reinterpret_cast<char*>(b + CBonAchats::kCodeClient), "L2");
    RecordPut<EDate>(b, CBonAchats::kDateEmission, EDate(2026, 12, 31));
    RecordPut<int16_t>(b, CBonAchats::kCodeFidelite, 2);
    ASSERT_GE(bons.Insert(), 0);
  }

  static void Programme(int16_t numero, int32_t gain, double seuil) {
    CFidelite programmes;
    programmes.InitBuffer();
    uint8_t* f = D::Record(programmes);
    RecordPut<int16_t>(f, CFidelite::kCodeFidelite, numero);
    RecordPut<int32_t>(f, CFidelite::kTypeCarte, CFidelite::kParPoints);
    RecordPut<int32_t>(f, CFidelite::kTypeGain, gain);
    RecordPut<double>(f, CFidelite::kSeuil, seuil);
    f[CFidelite::kActive] = 1;
    ASSERT_GE(programmes.GDataTable::Insert(), 0);
  }
  static void Client(const char* code, bool carte) {
    GDataTable clients(dict::Client::kTableId);
    clients.InitBuffer();
    uint8_t* c = D::Record(clients);
    std::strcpy(reinterpret_cast<char*>(c + CClient::kCode), code);
    c[CClient::kFidelite] = carte ? 1 : 0;
    RecordPut<EDate>(c, CClient::kDateDebutFidelite, EDate(2026, 1, 1));
    RecordPut<int64_t>(c, CClient::kHorodatageFidelite, ETimeStamp(2026, 1, 1, 0, 0, 0, 0).GetValue());
    RecordPut<int32_t>(c, CClient::kReportPoints, 5);
    RecordPut<int32_t>(c, CClient::kPoints, 5);
    ASSERT_GE(clients.Insert(), 0);
  }
  static void Historique(const char* code, const ETimeStamp& quand, int32_t points) {
    GDataTable historique(CHistReportCFClient::kTableId);
    historique.InitBuffer();
    uint8_t* h = D::Record(historique);
    std::strcpy(reinterpret_cast<char*>(h + CHistReportCFClient::kCodeClient), code);
    RecordPut<int64_t>(h, CHistReportCFClient::kHorodatage, quand.GetValue());
    RecordPut<int32_t>(h, CHistReportCFClient::kReportPoints, points);
    ASSERT_GE(historique.Insert(), 0);
  }
  static void Facture(int32_t numero, const char* client, const EDate& date, int16_t programme) {
    CPiece pieces;
    CLigne lignes;
    D::NouvellePiece(pieces, TypePiece::kFacture, "FI", numero);
    uint8_t* h = D::Record(pieces);
    RecordPut<EDate>(h, CPiece::kDatePiece, date);
    std::strcpy(reinterpret_cast<char*>(h + CPiece::kCodeTiers), client);
    RecordPut<int16_t>(h, CPiece::kFideliteUtilisee, programme);
    ASSERT_GE(pieces.GDataTable::Insert(), 0);
    ASSERT_GE(D::AjouterLigne(lignes, pieces, 1, 1), 0);
    D::Record(lignes)[CLigne::kTypeLigne] = 4;
    ASSERT_GE(lignes.GDataTable::Update(lignes.GetCurrent()), 0);
  }
  static std::pair<int32_t, int32_t> Points(const char* code) {
    GDataTable clients(dict::Client::kTableId);
    char cle[CClient::kCodeSize] = {};
    std::strcpy(cle, code);
    if (clients.GetEqual(0, cle, sizeof cle) < 0) return {-1, -1};
    const uint8_t* c = D::Record(clients);
    return {RecordGet<int32_t>(c, CClient::kReportPoints), RecordGet<int32_t>(c, CClient::kPoints)};
  }
  // The history records the run used carry its stamp.
  static int Marques() {
    GDataTable historique(CHistReportCFClient::kTableId);
    int marques = 0;
    for (long p = historique.GetFirst(0); p >= 0; p = historique.GetNext())
      if (RecordGet<int32_t>(D::Record(historique), CHistReportCFClient::kMarque1) != 0 ||
          RecordGet<int32_t>(D::Record(historique), CHistReportCFClient::kMarque2) != 0)
        ++marques;
    return marques;
  }

  DocumentsDossier dossier;
};

TEST_F(RecalculFidelite, CarryForwardsRewardsAndVouchers) {
  const RecalculResultat r = RecalculerDonnees(nullptr);
  ASSERT_EQ(r.issue, RecalculResultat::issueFait) << r.message.GetString();
  // L1: February's 150 at its invoice of 31 March, less the 100 of the
  // discount; the record of the previous period is never taken.
  EXPECT_EQ(Points("L1"), std::make_pair(50, 0));
  // L2: its invoice's voucher reward takes nothing; the voucher takes 50
  // of the 70 the invoice brought back (the record, used once, is not
  // brought back again).
  EXPECT_EQ(Points("L2"), std::make_pair(20, 0));
  // L3: no such programme: the carry-forward alone.
  EXPECT_EQ(Points("L3"), std::make_pair(40, 0));
  // L4, without a card: its counters cleared.
  EXPECT_EQ(Points("L4"), std::make_pair(0, 0));
  EXPECT_EQ(Points("L5"), std::make_pair(0, 0));
  EXPECT_EQ(Marques(), 3);

  // Run again, the same figures: the first run's stamps are not this one's.
  const auto apres = RecalculInstantane();
  ASSERT_EQ(RecalculerDonnees(nullptr).issue, RecalculResultat::issueFait);
  EXPECT_EQ(Points("L1"), std::make_pair(50, 0));
  EXPECT_EQ(Points("L2"), std::make_pair(20, 0));
  EXPECT_EQ(Points("L3"), std::make_pair(40, 0));
  EXPECT_EQ(Marques(), 3);
}

// Stopped after the documents or after the vouchers: the customers and
// the history as they were, no stamp left.
TEST_F(RecalculFidelite, AStoppedRunLeavesTheLoyaltyAlone) {
  const auto avant = RecalculInstantane();
  for (int step : {14, 15}) {
    RecalculStop stop(step);
    EXPECT_EQ(RecalculerDonnees(&stop).issue, RecalculResultat::issueArrete) << step;
    EXPECT_EQ(RecalculInstantane(), avant) << step;
    EXPECT_EQ(Marques(), 0) << step;
    EXPECT_EQ(Points("L1"), std::make_pair(5, 5)) << step;
  }
}

}  // namespace
