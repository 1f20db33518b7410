// Deleting a document: what goes with it, what its effects give back, and
// that a delete refused on the way changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "framework/ketrine/DRubricTable.h"
#include "tests/fixtures/Engine.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace suppression_piece_test {

namespace {

using Dossier = DocumentsDossier;
uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// What a delete shows: its title, then one entry per line.
struct Progression : ListeProgression {
  void SetTitre(const Chaine& t) override { vu.push_back(std::string("# ") + t.GetString()); }
  void Ajouter(const Chaine& ligne) override { vu.push_back(ligne.GetString()); }
  std::vector<std::string> vu;
};

class SuppressionPieceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    PartyEffects::SetMajCumulsClient([this](uint8_t*, bool ajout, double, bool) {
      cumuls += ajout ? 1 : -1;
      return true;
    });
  }
  void TearDown() override { PartyEffects::SetMajCumulsClient({}); }

  long Article(const char* code) {
    CArticle articles;
    articles.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(R(articles)), code);
    return articles.Insert();
  }
  double Sorties(const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strcpy(cle, code);
    if (articles.GetEqual(0, cle, sizeof cle) < 0) return -999;
    return RecordGet<double>(R(articles), CArticle::kQteSorties);
  }
  // A document of customer C1 with one article line of `quantite` whose
  // stock effect is applied; the header stays current.
  long Piece(CPiece& p, uint8_t type, const char* prefixe, int32_t numero, const char* article, double quantite,
             int32_t idOrigine = 0) {
    Dossier::NouvellePiece(p, type, prefixe, numero);
    RecordPutText(R(p), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    const long pos = p.Insert();
    if (pos < 0 || !article) return pos;
    CLigne& lignes = *p.GetLignes();
    p.SetKeyRangeLignes();
    lignes.InitBuffer();
    uint8_t* l = R(lignes);
    std::memcpy(l, p.GetBuffer(), CPiece::kTailleIdentite);
    lignes.NouveauGroupe();
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), article);
    std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeDepot), "1");
    RecordPut(l, CLigne::kQuantite, quantite);
    RecordPut(l, CLigne::kDatePiece, EDate(2024, 6, 12));
    RecordPut(l, CLigne::kIdLigneOrigine, idOrigine);
    const long ligne = lignes.Insert();
    ArticleStockTables t;
    if (ligne < 0 || lignes.RePos(ligne) < 0 || !p.MajStockLigne(t, true, false)) return -1;
    return p.RePos(pos) >= 0 ? pos : -1;
  }
  size_t Lignes(CPiece& p) {
    size_t n = 0;
    p.SetKeyRangeLignes();
    for (long pos = p.GetLignes()->GetFirst(CLigne::kCleLigne); pos >= 0; pos = p.GetLignes()->GetNext()) ++n;
    return n;
  }
  std::vector<std::string> Paiements(const char* tiers) {
    std::vector<std::string> liste;
    CPaiement paiements;
    for (long pos = paiements.GetFirst(); pos >= 0; pos = paiements.GetNext())
      if (std::strcmp(reinterpret_cast<const char*>(R(paiements) + CPaiement::kCodeTiers), tiers) == 0)
        liste.push_back(std::string(reinterpret_cast<const char*>(R(paiements) + CPaiement::kLibelle)) + "/" +
                        std::to_string(RecordGet<int32_t>(R(paiements), CPaiement::kNumeroPiece)));
    return liste;
  }

  // A delivery of 4 A1 to C1 with a payment, linked into an invoice.
  long Livraison(CPiece& bl) {
    if (Article("A1") < 0) return -1;
    const long pos = Piece(bl, TypePiece::kBonLivraison, "BL", 1, "A1", 4);
    if (pos < 0 || Dossier::AjouterPaiement(bl, 10, "acompte") < 0) return -1;
    CLiensPieces liens;
    std::memcpy(R(bl) + CPiece::kIdentiteTransfert, R(bl), CPiece::kTailleIdentite);
    R(bl)[CPiece::kIdentiteTransfert] = TypePiece::kFacture;
    return liens.AjouterLien(R(bl)) ? pos : -1;
  }
  // What a refused delete of that delivery must leave.
  void InchangeeApresRefus(CPiece& bl, long pos) {
    EXPECT_FALSE(bl.IsInTransaction());
    EXPECT_EQ(bl.GetPiece(TypePiece::kBonLivraison, "BL", 1), pos);
    EXPECT_EQ(Lignes(bl), 1u);
    EXPECT_DOUBLE_EQ(Sorties("A1"), 4);
    EXPECT_EQ(Paiements("C1"), std::vector<std::string>{"acompte/1"});
    CLiensPieces liens;
    EXPECT_TRUE(liens.ALiens(R(bl)));
  }

  Dossier dossier;
  int cumuls = 0;
};

}  // namespace

TEST_F(SuppressionPieceTest, DeletingTakesBackStockAndPartyFigures) {
  ASSERT_GE(Article("A1"), 0);
  CPiece bl;
  const long pos = Piece(bl, TypePiece::kBonLivraison, "BL", 1, "A1", 4);
  ASSERT_GE(pos, 0);
  ASSERT_GE(Dossier::AjouterPaiement(bl, 10, "acompte"), 0);
  ASSERT_DOUBLE_EQ(Sorties("A1"), 4);
  ASSERT_TRUE(bl.RePos(pos) >= 0);

  ASSERT_TRUE(bl.DeleteOne());
  EXPECT_FALSE(bl.IsInTransaction());
  EXPECT_LT(bl.GetPiece(TypePiece::kBonLivraison, "BL", 1), 0);
  EXPECT_DOUBLE_EQ(Sorties("A1"), 0);
  EXPECT_EQ(cumuls, -1);
  EXPECT_TRUE(Paiements("C1").empty());
}

TEST_F(SuppressionPieceTest, ProgressShowsEachLineGoing) {
  ASSERT_GE(Article("A1"), 0);
  CPiece bl;
  const long pos = Piece(bl, TypePiece::kBonLivraison, "BL", 1, "A1", 4);
  ASSERT_GE(pos, 0);
  CLigne& lignes = *bl.GetLignes();
  bl.SetKeyRangeLignes();
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  RecordPutText(R(lignes), CLigne::kDesignation, CLigne::kTailleDesignation, "Pommes");
  ASSERT_GE(lignes.Update(lignes.GetCurrent()), 0);
  lignes.InitBuffer();
  std::memcpy(R(lignes), bl.GetBuffer(), CPiece::kTailleIdentite);
  lignes.NouveauGroupe();
  R(lignes)[CLigne::kTypeLigne] = CLigne::kLigneTexte;
  RecordPutText(R(lignes), CLigne::kDesignation, CLigne::kTailleDesignation, "Merci");
  ASSERT_GE(lignes.Insert(), 0);
  ASSERT_TRUE(bl.RePos(pos) >= 0);

  Progression progression;
  bl.SetProgressionSuppression(&progression);
  ASSERT_TRUE(bl.DeleteOne());
  EXPECT_EQ(progression.vu, (std::vector<std::string>{"# Suppression en cours...", "A1 Pommes", "Merci"}));
}

TEST_F(SuppressionPieceTest, CascadeOffDeletesOnlyTheDocumentsRecords) {
  ASSERT_GE(Article("A1"), 0);
  CPiece bl;
  const long pos = Piece(bl, TypePiece::kBonLivraison, "BL", 1, "A1", 4);
  ASSERT_GE(pos, 0);
  CLiensPieces liens;
  ASSERT_TRUE(liens.AjouterLien(R(bl)));
  ASSERT_TRUE(bl.RePos(pos) >= 0);

  bl.SetCascade(false);
  Progression progression;
  bl.SetProgressionSuppression(&progression);
  ASSERT_TRUE(bl.DeleteOne());
  EXPECT_LT(bl.GetPiece(TypePiece::kBonLivraison, "BL", 1), 0);
  EXPECT_EQ(Lignes(bl), 0u);
  EXPECT_TRUE(progression.vu.empty());
  EXPECT_DOUBLE_EQ(Sorties("A1"), 4);  // the stock stays moved
  EXPECT_EQ(cumuls, 0);
}

// An invoice whose due date a free payment of the party was allocated
// to: deleting it frees the payment (no allocation number, no link), the
// payment itself staying with the party; without the cascade the
// allocation is left as it was.
TEST_F(SuppressionPieceTest, DeletingAnInvoiceFreesThePaymentsAllocatedToItsDueDates) {
  for (const bool cascade : {true, false}) {
    SCOPED_TRACE(cascade ? "cascade" : "no cascade");
    CPiece facture;
    const int32_t numero = cascade ? 1 : 2;
    const long pos = Piece(facture, TypePiece::kFacture, "FA", numero, nullptr, 0);
    ASSERT_GE(pos, 0);
    CGEcheance& echeances = *facture.GetEcheances();
    echeances.InitBuffer();
    std::memcpy(R(echeances), R(facture), CPiece::kTailleIdentite);
    echeances.NumeroterEcheance(TypePiece::kFacture, false);
    RecordPut<double>(R(echeances), CGEcheance::kMontant, 50);
    RecordPut<int32_t>(R(echeances), CGEcheance::kNumLettrage, 11);
    ASSERT_GE(facture.InsererEcheance(R(echeances), nullptr, nullptr), 0);
    std::vector<uint8_t> echeance(R(echeances), R(echeances) + echeances.GetSizeBuffer());
    CPaiement paiements;
    paiements.InitBuffer();
    uint8_t* r = R(paiements);
    RecordPutText(r, CPaiement::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPut<double>(r, CPaiement::kMontant, 50);
    RecordPut<int32_t>(r, CPaiement::kNumLettrage, 11);
    paiements.InitNumeroPaiement(false);
    const long paiement = paiements.Insert();
    ASSERT_GE(paiement, 0);
    CEchLink liens;
    ASSERT_GE(liens.CreerLien(0, R(paiements), echeance.data(), true), 0);

    ASSERT_GE(facture.RePos(pos), 0);
    facture.SetCascade(cascade);
    ASSERT_TRUE(facture.DeleteOne());
    EXPECT_LT(facture.GetPiece(TypePiece::kFacture, "FA", numero), 0);
    facture.SetKeyRangeEcheances();
    EXPECT_LT(echeances.GetFirst(CGEcheance::kCleDocument), 0);
    ASSERT_GE(paiements.RePos(paiement), 0);
    EXPECT_EQ(RecordGet<int32_t>(R(paiements), CPaiement::kNumLettrage), cascade ? 0 : 11);
    liens.SetKeyRangeEcheance(echeance.data());
    EXPECT_EQ(liens.GetFirst(CEchLink::kCleEcheance) >= 0, !cascade);
  }
}

TEST_F(SuppressionPieceTest, ClosedDocumentKeepsItsOrdinaryPaymentsDetached) {
  CPiece facture;
  const long pos = Piece(facture, TypePiece::kFacture, "FC", 1, nullptr, 0);
  ASSERT_GE(pos, 0);
  R(facture)[CPiece::kCloture] = 1;
  R(facture)[CPiece::kSansEcheances] = 1;
  ASSERT_GE(facture.Update(pos), 0);
  ASSERT_GE(Dossier::AjouterPaiement(facture, 30, "cheque"), 0);
  ASSERT_GE(Dossier::AjouterPaiement(facture, 20, "acompte", [](uint8_t* p) { p[CPaiement::kAvecFactureAcompte] = 1; }),
            0);
  ASSERT_TRUE(facture.RePos(pos) >= 0);

  ASSERT_TRUE(facture.DeleteOne());
  EXPECT_EQ(Paiements("C1"), std::vector<std::string>{"cheque/0"});
  EXPECT_EQ(cumuls, 0);  // a closed document is no longer on the party's figures
}

TEST_F(SuppressionPieceTest, DeleteRefusedMidwayChangesNothing) {
  CPiece facture;
  const long pos = Piece(facture, TypePiece::kFacture, "FC", 1, nullptr, 0);
  ASSERT_GE(pos, 0);
  CLigne& lignes = *facture.GetLignes();
  lignes.InitBuffer();
  std::memcpy(R(lignes), facture.GetBuffer(), CPiece::kTailleIdentite);
  R(lignes)[CLigne::kTypeLigne] = CLigne::kLigneTexte;
  ASSERT_GE(lignes.Insert(), 0);
  R(facture)[CPiece::kCloture] = 1;
  R(facture)[CPiece::kSansEcheances] = 1;
  ASSERT_GE(facture.Update(pos), 0);
  ASSERT_GE(Dossier::AjouterPaiement(facture, 30, "cheque"), 0);
  // A payment of the party no longer tied to a document.
  ASSERT_GE(Dossier::AjouterPaiement(facture, 5, "libre", [](uint8_t* p) {
              std::memset(p + CPaiement::kPrefixePiece, 0, CPiece::kTaillePrefixe);
              RecordPut<int32_t>(p, CPaiement::kNumeroPiece, 0);
            }),
            0);

  // The dossier's connection runs no triggers: the refusal is a unique
  // index on the document part of the payment key, which the cheque meets
  // when it is detached from the invoice, after the lines are gone.
  const std::string table = facture.GetPaiements()->GetRubric()->GetName().GetString();
  ASSERT_TRUE(dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 10))"));
  ASSERT_TRUE(facture.RePos(pos) >= 0);
  EXPECT_FALSE(facture.DeleteOne());
  EXPECT_FALSE(facture.IsInTransaction());
  EXPECT_EQ(facture.GetPiece(TypePiece::kFacture, "FC", 1), pos);
  EXPECT_EQ(Lignes(facture), 1u);
  EXPECT_EQ(Paiements("C1"), (std::vector<std::string>{"libre/0", "cheque/1"}));

  ASSERT_TRUE(dossier.Sql("DROP INDEX essai_refus"));
  ASSERT_TRUE(facture.DeleteOne());
  EXPECT_EQ(Lignes(facture), 0u);
}

TEST_F(SuppressionPieceTest, LastInvoiceOfTheCustomerFollowsTheDeletes) {
  EDataTable clients(BlocsTiers::kTableClients, dossier.Schema());
  clients.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(clients)), "C1");
  const long client = clients.Insert();
  ASSERT_GE(client, 0);
  auto derniere = [&] {
    clients.RePos(client);
    const uint8_t* c = R(clients);
    return std::string(reinterpret_cast<const char*>(c + 1546)) + " " +
           std::to_string(RecordGet<int32_t>(c, 1550)) + " " +
           (RecordGet<EDate>(c, 1534).IsValid() ? "date" : "sans date");
  };
  CPiece f1, f2;
  ASSERT_GE(Piece(f1, TypePiece::kFacture, "FC", 1, nullptr, 0), 0);
  const long pos2 = Piece(f2, TypePiece::kFacture, "FC", 2, nullptr, 0);
  ASSERT_GE(pos2, 0);
  ASSERT_TRUE(f2.RePos(pos2) >= 0);
  ASSERT_TRUE(f2.DeleteOne());
  EXPECT_EQ(derniere(), "FC 1 date");
  ASSERT_GE(f1.GetPiece(TypePiece::kFacture, "FC", 1), 0);
  ASSERT_TRUE(f1.DeleteOne());
  // The only invoice deleted: the last-invoice fields are cleared, as the
  // running figures clear them when they take that invoice back.
  EXPECT_EQ(derniere(), " 0 sans date");
}

// Deliver 4 of an order of 10, then delete the delivery: the order line is
// back to nothing delivered and commits its whole quantity again, once.
TEST_F(SuppressionPieceTest, DeletingADeliveryGivesBackTheOrderOnce) {
  ASSERT_GE(Article("A1"), 0);
  auto article = [](int offset) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {'A', '1'};
    return articles.GetEqual(0, cle, sizeof cle) >= 0 ? RecordGet<double>(R(articles), offset) : -999;
  };
  CPiece commande, bl;
  const long posCommande = Piece(commande, TypePiece::kCommandeClient, "CC", 1, "A1", 10);
  ASSERT_GE(posCommande, 0);
  CLigne& source = *commande.GetLignes();
  commande.SetKeyRangeLignes();
  const long ligneCommande = source.GetFirst(CLigne::kCleLigne);
  ASSERT_GE(ligneCommande, 0);
  const auto idCommande = RecordGet<int32_t>(R(source), CLigne::kIdLigne);
  ASSERT_NE(idCommande, 0);
  ASSERT_DOUBLE_EQ(article(CArticle::kQteCdeClient), 10);

  const long posBl = Piece(bl, TypePiece::kBonLivraison, "BL", 1, "A1", 4, idCommande);
  ASSERT_GE(posBl, 0);
  CLigne& lignes = *bl.GetLignes();
  bl.SetKeyRangeLignes();
  const long ligneBl = lignes.GetFirst(CLigne::kCleLigne);
  ArticleStockTables t;
  CPiece origine;
  ASSERT_TRUE(lignes.RePos(ligneBl) >= 0 && bl.MajQteLivreeOrigine(t, origine, true));
  ASSERT_GE(commande.RePos(posCommande), 0);
  std::memcpy(R(commande) + CPiece::kIdentiteTransfert, R(bl), CPiece::kTailleIdentite);
  ASSERT_GE(commande.Update(posCommande), 0);
  CLiensPieces liens;
  ASSERT_TRUE(liens.AjouterLien(R(commande)));
  ASSERT_GE(source.RePos(ligneCommande), 0);
  ASSERT_DOUBLE_EQ(RecordGet<double>(R(source), CLigne::kQteLivree), 4);
  ASSERT_DOUBLE_EQ(article(CArticle::kQteCdeClient), 6);
  ASSERT_DOUBLE_EQ(article(CArticle::kQteSorties), 4);

  ASSERT_GE(bl.RePos(posBl), 0);
  ASSERT_TRUE(bl.DeleteOne());
  EXPECT_DOUBLE_EQ(article(CArticle::kQteCdeClient), 10);
  EXPECT_DOUBLE_EQ(article(CArticle::kQteSorties), 0);
  ASSERT_GE(source.RePos(ligneCommande), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(source), CLigne::kQteLivree), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(source), CLigne::kQteSoldee), 0);
}

// Another station holds the delivery: the delete is refused before it
// touches anything.
TEST_F(SuppressionPieceTest, DocumentHeldByAnotherStationIsNotDeleted) {
  CPiece bl;
  const long pos = Livraison(bl);
  ASSERT_GE(pos, 0);
  OtherStation autre(dossier.Folder(), [] {
    static CPiece* p = new CPiece;  // holds the record until the process ends
    const long pos = p->GetPiece(TypePiece::kBonLivraison, "BL", 1);
    return pos >= 0 && p->Lock(pos, false) >= 0;
  });
  ASSERT_TRUE(autre.IsReady());

  ASSERT_GE(bl.RePos(pos), 0);
  EXPECT_FALSE(bl.DeleteOne());
  EXPECT_EQ(cumuls, 0);
  InchangeeApresRefus(bl, pos);
}

// The header is taken by another holder while the delete runs: its own
// delete, the last step, fails and every step before it is rolled back.
TEST_F(SuppressionPieceTest, FailureAtTheHeaderItselfRollsEveryStepBack) {
  CPiece bl;
  const long pos = Livraison(bl);
  ASSERT_GE(pos, 0);
  OtherLocks autre(dossier.Folder());
  ASSERT_TRUE(autre.IsReady());
  const Chaine fichier = bl.GetRubric()->GetFileName();
  bool prendre = true;
  PartyEffects::SetMajCumulsClient([&](uint8_t*, bool, double, bool) {
    return !prendre || autre->Lock(fichier, pos, false);
  });

  ASSERT_GE(bl.RePos(pos), 0);
  EXPECT_FALSE(bl.DeleteOne());
  InchangeeApresRefus(bl, pos);
  autre->Unlock(fichier, pos);
  prendre = false;
  ASSERT_TRUE(bl.DeleteOne());
  EXPECT_DOUBLE_EQ(Sorties("A1"), 0);
}

}  // namespace suppression_piece_test

// --- inventories -----------------------------------------------------------

#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/LigneStock.h"

namespace suppression_piece_test {

namespace {

const EDate kFevrier(2024, 2, 10), kMars(2024, 3, 10), kAvril(2024, 4, 10), kMai(2024, 5, 10);

struct Inv {
  int32_t numero;
  const char* depot;  // "": every depot
  EDate date;
  bool valide, tournant;
};

std::string Date(const uint8_t* r, int offset) {
  const EDate d = RecordGet<EDate>(r, offset);
  return d.IsValid() ? std::to_string(d.GetMonth()) + "/" + std::to_string(d.GetDay()) : "-";
}
std::string Id(const uint8_t* r, int prefixe, int numero) {
  const auto n = RecordGet<int32_t>(r, numero);
  return n ? std::string(reinterpret_cast<const char*>(r + prefixe)) + std::to_string(n) : "-";
}

// A depot's inventory block: latest (id date validated rotating), latest
// validated date, latest full (id date), full one pending.
std::string Bloc(const char* code) {
  CDepot depots;
  char cle[CDepot::kCodeSize] = {};
  std::strcpy(cle, code);
  if (depots.GetEqual(0, cle, sizeof cle) < 0) return "absent";
  const uint8_t* r = R(depots);
  return Id(r, CDepot::kPrefixeDernierInventaire, CDepot::kNumeroDernierInventaire) + " " +
         Date(r, CDepot::kDateDernierInventaire) + (r[CDepot::kDernierInventaireValide] ? " V" : " -") +
         (r[CDepot::kDernierInventaireTournant] ? "T" : "-") + " | " + Date(r, CDepot::kDateDernierInventaireValide) +
         " | " + Id(r, CDepot::kPrefixeInventaireComplet, CDepot::kNumeroInventaireComplet) + " " +
         Date(r, CDepot::kDateDernierInventaireComplet) + " | " + Date(r, CDepot::kDateInventaireCompletEnCours);
}

size_t ArticlesInventaire(int32_t numero) {
  CArtInventaire articles;
  char cle[8] = {'I', 'N', 'V'};
  std::memcpy(cle + 4, &numero, 4);
  articles.SetKeyRange(CArtInventaire::kCleInventaire, cle, sizeof cle, cle, sizeof cle);
  size_t n = 0;
  for (long p = articles.GetFirst(CArtInventaire::kCleInventaire); p >= 0; p = articles.GetNext()) ++n;
  return n;
}

// Stores the inventories as their saves and validations do: the header,
// the depots' blocks, one article record each (article A<numero>).
void Inventaires(const std::vector<Inv>& liste) {
  for (const Inv& inv : liste) {
    CPiece p;
    DocumentsDossier::NouvellePiece(p, TypePiece::kInventaire, "INV", inv.numero);
    uint8_t* h = R(p);
    RecordPut(h, CPiece::kDatePiece, inv.date);
    std::strcpy(reinterpret_cast<char*>(h + CPiece::kCodeDepot), inv.depot);
    h[CPiece::kCloture] = inv.valide;
    h[LigneStock::kPieceTournant] = inv.tournant;
    ASSERT_GE(p.Insert(), 0);
    const int64_t id = CDepot::MakeIdInventaire("INV", inv.numero);
    CDepot depots;
    ASSERT_TRUE(depots.MAJDatesInventaire(inv.depot, inv.date, id, inv.valide, inv.tournant));
    CArtInventaire articles;
    const std::string article = "A" + std::to_string(inv.numero);
    ASSERT_TRUE(articles.Enregistrer(article.c_str(), *inv.depot ? inv.depot : "1", id, inv.date, false));
  }
}

bool Supprimer(int32_t numero) {
  CPiece p;
  return p.GetPiece(TypePiece::kInventaire, "INV", numero) >= 0 && p.DeleteOne() && !p.IsInTransaction();
}

// Full inventories validated in March and April, a rotating one pending in
// May, in depot 1.
const std::vector<Inv> kTroisInventaires = {
    {1, "1", kMars, true, false}, {2, "1", kAvril, true, false}, {3, "1", kMai, false, true}};

struct CasSuppression {
  int32_t supprime;
  const char* bloc;
  int32_t dernier;  // as the depot cache shows it
};

class SuppressionInventaireTest : public ::testing::TestWithParam<CasSuppression> {};

}  // namespace

// Whichever inventory goes, the depot's block is what the two others make
// it, the full-inventory reference included, and its article record goes
// with it while the others' stay.
TEST_P(SuppressionInventaireTest, DepotBlockFollowsTheRemainingInventories) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  Inventaires(kTroisInventaires);
  ASSERT_EQ(Bloc("1"), "INV3 5/10 -T | 4/10 | INV2 4/10 | -");

  ASSERT_TRUE(Supprimer(GetParam().supprime));
  EXPECT_EQ(Bloc("1"), GetParam().bloc);
  EXPECT_EQ(CDepot::GetIdDernierInventaire("1"), CDepot::MakeIdInventaire("INV", GetParam().dernier));
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(ArticlesInventaire(n), n == GetParam().supprime ? 0u : 1u) << n;
}

INSTANTIATE_TEST_SUITE_P(Inventaires, SuppressionInventaireTest,
                         ::testing::Values(
                             // the latest: the previous one is back
                             CasSuppression{3, "INV2 4/10 V- | 4/10 | INV2 4/10 | -", 2},
                             // an older one: the latest stays, the full reference moves back
                             CasSuppression{2, "INV3 5/10 -T | 3/10 | INV1 3/10 | -", 3},
                             CasSuppression{1, "INV3 5/10 -T | 4/10 | INV2 4/10 | -", 3}));

// An inventory of every depot counts in each; deleting a depot's own
// inventory leaves the other depot alone, and with none left a block is
// cleared.
TEST(SuppressionInventaire, EachDepotKeepsWhatStillCountsForIt) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Réserve"), 0);
  Inventaires({{10, "", kFevrier, true, false}, {5, "1", kAvril, false, false}, {4, "2", kMai, false, true}});
  ASSERT_EQ(Bloc("1"), "INV5 4/10 -- | 2/10 | INV10 2/10 | 4/10");
  ASSERT_EQ(Bloc("2"), "INV4 5/10 -T | 2/10 | INV10 2/10 | -");

  ASSERT_TRUE(Supprimer(4));
  EXPECT_EQ(Bloc("1"), "INV5 4/10 -- | 2/10 | INV10 2/10 | 4/10");
  EXPECT_EQ(Bloc("2"), "INV10 2/10 V- | 2/10 | INV10 2/10 | -");

  ASSERT_TRUE(Supprimer(10));
  EXPECT_EQ(Bloc("1"), "INV5 4/10 -- | - | - - | 4/10");
  EXPECT_EQ(Bloc("2"), "- - -- | - | - - | -");
  EXPECT_EQ(CDepot::GetIdInventaireComplet("2"), 0);

  ASSERT_TRUE(Supprimer(5));
  EXPECT_EQ(Bloc("1"), "- - -- | - | - - | -");
  EXPECT_FALSE(CDepot::GetDateDernierInventaire("1").IsValid());
  EXPECT_EQ(ArticlesInventaire(5) + ArticlesInventaire(10), 0u);
}

// Refused at the depot's write, then at a step after the inventory ones:
// the document, the depot's block (in the table and the cache) and the
// article records stay as they were, and no transaction is left open.
TEST(SuppressionInventaire, RefusedDeleteLeavesInventoryDataAsItWas) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Réserve"), 0);
  Inventaires(kTroisInventaires);
  CDepot depots;
  ASSERT_TRUE(depots.MAJDatesInventaire("2", kAvril, CDepot::MakeIdInventaire("INV", 9), false, false));
  const std::string avant = Bloc("1");
  auto inchange = [&] {
    CPiece p;
    EXPECT_GE(p.GetPiece(TypePiece::kInventaire, "INV", 3), 0);
    EXPECT_FALSE(p.DeleteOne());
    EXPECT_FALSE(p.IsInTransaction());
    EXPECT_GE(p.GetPiece(TypePiece::kInventaire, "INV", 3), 0);
    EXPECT_EQ(Bloc("1"), avant);
    EXPECT_EQ(CDepot::GetIdDernierInventaire("1"), CDepot::MakeIdInventaire("INV", 3));
    EXPECT_EQ(ArticlesInventaire(3), 1u);
  };

  // Depot 1 would take April, the date depot 2 already holds.
  const std::string table = depots.GetRubric()->GetName().GetString();
  ASSERT_TRUE(dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(rec, 649, 4))"));
  {
    SCOPED_TRACE("depot write refused");
    inchange();
  }
  ASSERT_TRUE(dossier.Sql("DROP INDEX essai_refus"));
  PartyEffects::SetSupprimerHistoFidelite([](const uint8_t*) { return false; });
  {
    SCOPED_TRACE("later step refused");
    inchange();
  }
  PartyEffects::SetSupprimerHistoFidelite({});

  ASSERT_TRUE(Supprimer(3));
  EXPECT_EQ(Bloc("1"), "INV2 4/10 V- | 4/10 | INV2 4/10 | -");
  EXPECT_EQ(ArticlesInventaire(3), 0u);
}

// A closed document gave its stock over to the document it went into: its
// delete gives nothing back; an open one gives its lines' stock back.
TEST_F(SuppressionPieceTest, OnlyAnOpenDocumentGivesItsStockBack) {
  const struct {
    const char* article;
    bool cloture;
    double sorties;
  } cas[] = {{"OUVERT", false, 0}, {"CLOS", true, 4}};
  int32_t numero = 1;
  for (const auto& c : cas) {
    ASSERT_GE(Article(c.article), 0);
    CPiece bl;
    const long pos = Piece(bl, TypePiece::kBonLivraison, "BL", numero++, c.article, 4);
    ASSERT_GE(pos, 0);
    ASSERT_DOUBLE_EQ(Sorties(c.article), 4);
    R(bl)[CPiece::kCloture] = c.cloture;
    ASSERT_GE(bl.Update(pos), 0);
    ASSERT_TRUE(bl.DeleteOne(pos)) << c.article;
    EXPECT_DOUBLE_EQ(Sorties(c.article), c.sorties) << c.article;
    EXPECT_FALSE(bl.IsInTransaction());
  }
}

// A register ticket that paid money back is deleted: the payment it
// refunded, found by its party and the amount paid back, loses its refund
// marks; a payment of another amount keeps them.
TEST_F(SuppressionPieceTest, DeletingARefundTicketUnmarksTheRefundedPayment) {
  const auto marquer = [](uint8_t* p) {
    p[CPaiement::kRemboursement] = 1;
    p[CPaiement::kRemboursement2] = 1;
  };
  CPiece vente, retour;
  for (auto [piece, numero] : {std::pair{&vente, 1}, std::pair{&retour, 2}}) {
    const long pos = Piece(*piece, TypePiece::kTicketCaisse, "T", numero, nullptr, 0);
    ASSERT_GE(pos, 0);
    R(*piece)[CPiece::kSansEcheances] = 1;
    ASSERT_GE(piece->Update(pos), 0);
  }
  ASSERT_GE(Dossier::AjouterPaiement(vente, 25, "rembourse", marquer), 0);
  ASSERT_GE(Dossier::AjouterPaiement(vente, 30, "autre", marquer), 0);
  ASSERT_GE(Dossier::AjouterPaiement(retour, -25, "rendu", [](uint8_t* p) { p[CPaiement::kRemboursement] = 1; }), 0);
  // The refund marks of each stored payment, by label.
  const auto marques = [] {
    std::vector<std::string> liste;
    CPaiement paiements;
    for (long pos = paiements.GetFirst(); pos >= 0; pos = paiements.GetNext())
      liste.push_back(std::string(reinterpret_cast<const char*>(R(paiements) + CPaiement::kLibelle)) + ":" +
                      std::to_string(R(paiements)[CPaiement::kRemboursement]) +
                      std::to_string(R(paiements)[CPaiement::kRemboursement2]));
    std::sort(liste.begin(), liste.end());
    return liste;
  };
  ASSERT_EQ(marques(), (std::vector<std::string>{"autre:11", "rembourse:11", "rendu:10"}));

  ASSERT_GE(retour.GetPiece(TypePiece::kTicketCaisse, "T", 2), 0);
  ASSERT_TRUE(retour.DeleteOne());
  EXPECT_EQ(marques(), (std::vector<std::string>{"autre:11", "rembourse:00"}));
  EXPECT_FALSE(retour.IsInTransaction());
}

}  // namespace suppression_piece_test
