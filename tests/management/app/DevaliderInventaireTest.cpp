// Reopening a validated inventory: refused while an article of a depot has
// no inventory before it, and then every figure it changed goes back, or
// nothing does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "dict/EventLog.h"
#include "dict/Ligne.h"
#include "dict/StatArt.h"
#include "framework/orvasse/EDate.h"
#include "management/app/CAlgoDevaliderInventaire.h"
#include "tests/management/app/DossierFixture.h"

namespace {

std::string Jour(const EDate& date) { return date.DateToString(EDate::formatFull).GetString(); }

struct LigneInv {
  const char* article;
  const char* depot;
  double quantite;
  double prix = 0;
};

const EDate kJan(2024, 1, 10), kFev(2024, 2, 10);

class Devalidation : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    for (const char* code : {"D1", "D2"}) {
      GDataTable depots(CDepot::kTableId);
      depots.InitBuffer();
      RecordPutText(R(depots), CDepot::kCode, CDepot::kCodeSize, code);
      RecordPutText(R(depots), CDepot::kLibelle, CDepot::kLibelleSize, (std::string("Dépôt ") + code).c_str());
      ASSERT_GE(depots.Insert(), 0);
    }
    for (const char* code : {"A1", "A2", "A3"}) {
      GDataTable articles(CArticle::kTableId);
      articles.InitBuffer();
      RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
      ASSERT_GE(articles.Insert(), 0);
    }
    CDepot().ChargerCache();
  }
  static uint8_t* R(GDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

  // A full inventory, validated, with its lines.
  void Inventaire(int32_t numero, EDate date, const std::vector<LigneInv>& lignes) {
    GDataTable pieces(CPiece::kTableId);
    pieces.InitBuffer();
    uint8_t* r = R(pieces);
    r[CPiece::kTypePiece] = TypePiece::kInventaire;
    RecordPutText(r, CPiece::kPrefixePiece, CPiece::kTaillePrefixe, "INV");
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, numero);
    RecordPut<EDate>(r, CPiece::kDatePiece, date);
    r[CPiece::kCloture] = 1;
    double total = 0;
    for (const LigneInv& l : lignes) total += l.quantite;
    RecordPut<double>(r, CPiece::kQuantiteTotale, total);
    ASSERT_GE(pieces.Insert(), 0);
    int16_t groupe = 0;
    for (const LigneInv& l : lignes) {
      GDataTable table(CLigne::kTableId);
      table.InitBuffer();
      uint8_t* g = R(table);
      g[CLigne::kTypePiece] = TypePiece::kInventaire;
      RecordPutText(g, CLigne::kPrefixe, CLigne::kTaillePrefixe, "INV");
      RecordPut<int32_t>(g, CLigne::kNumPiece, numero);
      RecordPut<int32_t>(g, dict::Ligne::Groupe.offset, ++groupe);
      g[CLigne::kTypeLigne] = CLigne::kLigneArticle;
      RecordPutText(g, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, l.article);
      RecordPutText(g, CLigne::kCodeDepot, CLigne::kTailleCodeDepot, l.depot);
      RecordPut<EDate>(g, CLigne::kDatePiece, date);
      RecordPut<double>(g, CLigne::kQuantite, l.quantite);
      RecordPut<double>(g, dict::Ligne::PxRevient.offset, l.prix);
      ASSERT_GE(table.Insert(), 0);
    }
  }
  // The depot's block as it stands after `numero` was validated on `date`.
  void DepotValide(const char* code, int32_t numero, EDate date) {
    CDepot depots;
    char key[CDepot::kCodeSize] = {};
    std::strncpy(key, code, sizeof key - 1);
    const long pos = depots.GetEqual(0, key, sizeof key);
    ASSERT_GE(pos, 0);
    uint8_t* r = R(depots);
    RecordPut<EDate>(r, CDepot::kDateDernierInventaire, date);
    RecordPut<EDate>(r, CDepot::kDateDernierInventaireValide, date);
    RecordPut<EDate>(r, CDepot::kDateDernierInventaireComplet, date);
    RecordPutText(r, CDepot::kPrefixeDernierInventaire, CDepot::kPrefixeSize, "INV");
    RecordPut<int32_t>(r, CDepot::kNumeroDernierInventaire, numero);
    r[CDepot::kDernierInventaireValide] = 1;
    ASSERT_GE(depots.GDataTable::Update(pos), 0);
  }
  // Runs the reopening of inventory `numero` on `piece`.
  int Devalider(CPiece& piece, int32_t numero) {
    uint8_t key[CLigne::kTailleIdentite] = {TypePiece::kInventaire, 'I', 'N', 'V', 0};
    std::memcpy(key + CPiece::kNumeroPiece, &numero, sizeof numero);
    EXPECT_GE(piece.GetEqual(0, key, sizeof key), 0);
    CParamDevaliderInventaire param(&piece);
    CAlgoDevaliderInventaire algo;
    algo.SetParam(&param);
    return algo.Execute();
  }
  // The depot's block: latest date, its validated flag, latest validated,
  // full in progress, latest full, full id.
  std::string Bloc(const char* code) {
    CDepot depots;
    char key[CDepot::kCodeSize] = {};
    std::strncpy(key, code, sizeof key - 1);
    EXPECT_GE(depots.GetEqual(0, key, sizeof key), 0);
    const uint8_t* r = R(depots);
    const auto d = [&](int offset) { return Jour(RecordGet<EDate>(r, offset)); };
    return d(CDepot::kDateDernierInventaire) + " " + std::to_string(r[CDepot::kDernierInventaireValide]) +
           " " + d(CDepot::kDateDernierInventaireValide) + " " + d(CDepot::kDateInventaireCompletEnCours) + " " +
           d(CDepot::kDateDernierInventaireComplet) + " " +
           reinterpret_cast<const char*>(r + CDepot::kPrefixeInventaireComplet) +
           std::to_string(RecordGet<int32_t>(r, CDepot::kNumeroInventaireComplet));
  }
  // The article statistics of an article, depot and year: inventory
  // quantity and value.
  void Stat(const char* article, const char* depot, int16_t annee, double quantite, double valeur) {
    GDataTable stats(dict::StatArt::kTableId);
    stats.InitBuffer();
    uint8_t* r = R(stats);
    RecordPutText(r, dict::StatArt::CodeArt.offset, dict::StatArt::CodeArt.width, article);
    RecordPutText(r, dict::StatArt::CodeDepot.offset, dict::StatArt::CodeDepot.width, depot);
    RecordPut<int16_t>(r, dict::StatArt::Annee.offset, annee);
    RecordPut<double>(r, dict::StatArt::QteInventaire.offset, quantite);
    RecordPut<double>(r, dict::StatArt::Inventaire.offset, valeur);
    ASSERT_GE(stats.Insert(), 0);
  }
  std::vector<std::string> Stats() {
    GDataTable stats(dict::StatArt::kTableId);
    std::vector<std::string> lignes;
    for (long p = stats.GetFirst(0); p >= 0; p = stats.GetNext()) {
      const uint8_t* r = R(stats);
      char texte[96];
      std::snprintf(texte, sizeof texte, "%s/%s/%d %g %g", reinterpret_cast<const char*>(r),
                    reinterpret_cast<const char*>(r + dict::StatArt::CodeDepot.offset),
                    RecordGet<int16_t>(r, dict::StatArt::Annee.offset),
                    RecordGet<double>(r, dict::StatArt::QteInventaire.offset),
                    RecordGet<double>(r, dict::StatArt::Inventaire.offset));
      lignes.emplace_back(texte);
    }
    return lignes;
  }
  int Valide(int32_t numero) {
    uint8_t key[CLigne::kTailleIdentite] = {TypePiece::kInventaire, 'I', 'N', 'V', 0};
    std::memcpy(key + CPiece::kNumeroPiece, &numero, sizeof numero);
    GDataTable pieces(CPiece::kTableId);
    if (pieces.GetEqual(0, key, sizeof key) < 0) return -1;
    return R(pieces)[CPiece::kCloture];
  }
  std::vector<std::string> Evenements() {
    GDataTable log(dict::EventLog::kTableId);
    std::vector<std::string> texts;
    for (long p = log.GetFirst(0); p >= 0; p = log.GetNext()) {
      std::string text;
      log.GetBlobValue(dict::EventLog::Texte.id, text);
      texts.push_back(text);
    }
    return texts;
  }
};

TEST_F(Devalidation, EveryArticleWithAnEarlierInventoryGoesToTheConfirmationThenTheDepotFallsBack) {
  Inventaire(1, kJan, {{"A1", "D1", 5}, {"A2", "D1", 3}});
  Inventaire(2, kFev, {{"A1", "D1", 7, 2.5}, {"A2", "D1", 4, 1}});
  DepotValide("D1", 2, kFev);
  // The statistics of the inventory's year lose its lines and get back
  // the count of the inventory before it in that year (which its
  // validation had cleared); another year and another depot keep theirs;
  // a line without a record adds none.
  Stat("A1", "D1", 2024, 7, 17.5);
  Stat("A1", "D1", 2023, 5, 10);
  Stat("A1", "D2", 2024, 9, 9);
  const std::vector<std::string> avant = Stats();
  // Cancel: nothing changes and nothing is said afterwards.
  {
    m_messages.Clear();
    m_messages.QueueAnswer(EAppServices::kIdCancel);
    CPiece piece;
    EXPECT_EQ(Devalider(piece, 2), -1);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_NE(m_messages.Messages()[0].content.Find("Etes vous sûr"), -1);
    EXPECT_EQ(Valide(2), 1);
    EXPECT_EQ(Bloc("D1"), Jour(kFev) + " 1 " + Jour(kFev) + "  " + Jour(kFev) + " 0");
    EXPECT_EQ(Stats(), avant);
  }
  m_messages.Clear();
  CPiece piece;
  EXPECT_EQ(Devalider(piece, 2), 0);
  EXPECT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(Valide(2), 0);
  // The reopened inventory is the latest, not validated; the one before it
  // the latest validated and the latest full.
  EXPECT_EQ(Bloc("D1"), Jour(kFev) + " 0 " + Jour(kJan) + " " + Jour(kFev) + " " + Jour(kJan) + " INV1");
  EXPECT_EQ(Stats(), (std::vector<std::string>{"A1/D1/2023 5 10", "A1/D1/2024 5 0", "A1/D2/2024 9 9"}));
  EXPECT_TRUE(Evenements().empty());
}

TEST_F(Devalidation, ArticlesWithoutAnEarlierInventoryInTheirDepotAreListedOnceAndNothingChanges) {
  // A1 has an earlier inventory in D1 only; A3 none; the inventory's own
  // lines never count.
  Inventaire(1, kJan, {{"A1", "D1", 5}});
  Inventaire(2, kFev, {{"A1", "D1", 7}, {"A3", "D1", 1}, {"A3", "D1", 2}, {"A1", "D2", 4}});
  DepotValide("D1", 2, kFev);
  m_messages.Clear();
  CPiece piece;
  EXPECT_EQ(Devalider(piece, 2), -1);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  const ERecordedMessage& said = m_messages.Messages()[0];
  EXPECT_NE(said.instruction.Find("pas d'inventaire précédent"), -1);
  EXPECT_EQ(std::string(said.content.GetString()), "Dépôt\tArticle\r\nD1\tA3\r\nD2\tA1");
  EXPECT_EQ(Valide(2), 1);
  EXPECT_EQ(Bloc("D1"), Jour(kFev) + " 1 " + Jour(kFev) + "  " + Jour(kFev) + " 0");
  EXPECT_EQ(Evenements(), std::vector<std::string>{"Dévalidation de l'inventaire impossible : INV 2"});
}

// The inventory's header that cannot be stored at the end.
class PieceRefusee : public CPiece {
 public:
  bool CloseTransaction() override {
    AbortTransaction();
    return false;
  }
};

TEST_F(Devalidation, AReopeningThatCannotBeStoredChangesNothingAndIsLogged) {
  Inventaire(1, kJan, {{"A1", "D1", 5}});
  Inventaire(2, kFev, {{"A1", "D1", 7, 2}});
  DepotValide("D1", 2, kFev);
  Stat("A1", "D1", 2024, 7, 14);
  PieceRefusee piece;
  EXPECT_EQ(Devalider(piece, 2), -1);
  EXPECT_EQ(Stats(), std::vector<std::string>{"A1/D1/2024 7 14"});
  EXPECT_EQ(Valide(2), 1);
  EXPECT_EQ(Bloc("D1"), Jour(kFev) + " 1 " + Jour(kFev) + "  " + Jour(kFev) + " 0");
  EXPECT_EQ(CDepot::GetDateDernierInventaireValide("D1"), kFev);
  EXPECT_FALSE(piece.IsInTransaction());
  EXPECT_EQ(Evenements(), std::vector<std::string>{"Dévalidation de l'inventaire impossible : INV 2"});
}

}  // namespace
