// The figures of a register ticket, the rate lists of a document and the
// reopening of the documents a deleted document was made from.
#include <gtest/gtest.h>

#include <QComboBox>
#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CTQtemp.h"
#include "business/documents/TypePiece.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/QtWindows.h"

namespace piece_ticket_test {

namespace {

using R = DocumentsDossier;

class PieceTicketTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }

  // A header of that identity, written; `pieces` is left on it.
  long Entete(uint8_t type, const char* prefixe, int32_t numero) {
    R::NouvellePiece(pieces, type, prefixe, numero);
    RecordPut(R::Record(pieces), CPiece::kDatePiece, EDate(2026, 3, 10));
    return pieces.Insert();
  }
  // A line of `pieces`' document: kind, quantity, and a hook to complete it.
  uint8_t* Ligne(int32_t groupe, uint8_t type, double quantite) {
    lignes.InitBuffer();
    uint8_t* l = R::Record(lignes);
    std::memcpy(l, pieces.GetBuffer(), CPiece::kTailleIdentite);
    RecordPut<int32_t>(l, CLigne::kGroupe, groupe);
    RecordPut<double>(l, CLigne::kPosition, 1);
    RecordPut<double>(l, CLigne::kQuantite, quantite);
    l[CLigne::kTypeLigne] = type;
    return l;
  }
  void Payer(uint8_t nature, double montant) {
    CPaiement paiements;
    paiements.InitBuffer();
    uint8_t* p = R::Record(paiements);
    const uint8_t* e = R::Record(pieces);
    p[CPaiement::kOrigine] = TypePiece::GetOrigineReglement(e[CPiece::kTypePiece]);
    p[CPaiement::kTypePiece] = e[CPiece::kTypePiece];
    std::memcpy(p + CPaiement::kPrefixePiece, e + CPiece::kPrefixePiece, 8);
    RecordPut<double>(p, CPaiement::kMontant, montant);
    p[CPaiement::kNature] = nature;
    paiements.InitNumeroPaiement(false);
    ASSERT_GE(paiements.Insert(), 0);
  }

  DocumentsDossier dossier;
  CPiece pieces;
  CLigne lignes;
};

TEST_F(PieceTicketTest, TicketFigures) {
  ASSERT_GE(Entete(TypePiece::kTicketCaisse, "T", 1), 0);
  std::strcpy(reinterpret_cast<char*>(R::Record(pieces) + CPiece::kCodeRepresentant), "R1");
  RecordPut<double>(R::Record(pieces), CPiece::kTauxRemise, 10);
  ASSERT_GE(pieces.Update(pieces.GetCurrent()), 0);

  uint8_t* l = Ligne(1, CLigne::kLigneArticle, 2);
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), "A1");
  RecordPut<double>(l, CLigne::kMontantHTNet, 20);
  RecordPut<double>(l, CLigne::kRemiseUnitHT, 3);
  ASSERT_GE(lignes.Insert(), 0);
  l = Ligne(2, CLigne::kLigneArticle, -1);  // a returned article
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), "A1");
  RecordPut<double>(l, CLigne::kMontantHTNet, -10);
  ASSERT_GE(lignes.Insert(), 0);
  l = Ligne(3, CLigne::kLigneBonAchat, 1);
  RecordPut<double>(l, CLigne::kMontantTTC, 50);
  ASSERT_GE(lignes.Insert(), 0);
  l = Ligne(4, CLigne::kLigneArticle, 1);  // a loyalty reward
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), "A2");
  l[CLigne::kFlagFidelite] = 1;
  RecordPut<double>(l, CLigne::kMontantBrutHT, 8);
  RecordPut<double>(l, CLigne::kRemiseUnitHT, 8);
  ASSERT_GE(lignes.Insert(), 0);
  l = Ligne(5, CLigne::kLigneArticle, 1);  // a promotion
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), "A2");
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodePromo), "P1");
  RecordPut<double>(l, CLigne::kRemiseUnitHT, 2);
  ASSERT_GE(lignes.Insert(), 0);
  Payer(15, 30);
  Payer(16, -20);
  Payer(16, 5);
  Payer(1, 99);

  CPiece::ChiffresTicket c;
  c.qteVendue = 100;  // cleared first
  CTQtemp articles, representants;
  ASSERT_TRUE(pieces.CalcChiffresTicket(&c, &articles, &representants));
  EXPECT_DOUBLE_EQ(c.ventesBons, 45);
  EXPECT_EQ(c.nbVentesBons, 1);
  EXPECT_DOUBLE_EQ(c.qteVendue, 4);
  EXPECT_DOUBLE_EQ(c.qteRetournee, 1);
  EXPECT_DOUBLE_EQ(c.montantOffert, 8);
  EXPECT_DOUBLE_EQ(c.qteOfferte, 1);
  EXPECT_DOUBLE_EQ(c.remiseLigne, 3);
  EXPECT_DOUBLE_EQ(c.remisePromo, 2);
  EXPECT_DOUBLE_EQ(c.bonsAchat, 30);
  EXPECT_DOUBLE_EQ(c.avoirsUtilises, 20);
  EXPECT_DOUBLE_EQ(c.avoirsEmis, 5);

  articles.SeekCode(0);
  ASSERT_GE(articles.GetFirst(0), 0);
  EXPECT_EQ(R::Text(articles, CTQtemp::kCode), "A1");
  EXPECT_DOUBLE_EQ(RecordGet<double>(R::Record(articles), CTQtemp::kMontant1), 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R::Record(articles), CTQtemp::kMontant2), 10);
  ASSERT_GE(articles.GetNext(), 0);
  EXPECT_EQ(R::Text(articles, CTQtemp::kCode), "A2");
  EXPECT_DOUBLE_EQ(RecordGet<double>(R::Record(articles), CTQtemp::kMontant1), 2);
  representants.SeekCode(0);
  ASSERT_GE(representants.GetFirst(0), 0);
  EXPECT_EQ(R::Text(representants, CTQtemp::kCode), "R1");
  EXPECT_DOUBLE_EQ(RecordGet<double>(R::Record(representants), CTQtemp::kMontant1), 3);
  EXPECT_LT(representants.GetNext(), 0);

  EXPECT_TRUE(pieces.CalcChiffresTicket(nullptr, nullptr, nullptr));
}

// A tax-inclusive ticket read back: its lines keep their own data only,
// not the net prices computed from it; its recomputation still finds the
// amounts without tax, the tax and the net to pay from the prices with tax.
TEST_F(PieceTicketTest, ATaxInclusiveTicketReadBackKeepsItsNetToPay) {
  ASSERT_GE(Entete(TypePiece::kTicketCaisse, "T", 2), 0);
  uint8_t* e = R::Record(pieces);
  e[CPiece::kSaisieTTC] = 1;
  e[dict::Piece::TVAPortTicket.offset] = 1;
  RecordPut<double>(e, CPiece::kTauxTVA + 8 * 3, 5.5);
  ASSERT_GE(pieces.Update(pieces.GetCurrent()), 0);
  uint8_t* l = Ligne(1, CLigne::kLigneArticle, 2);
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), "A1");
  l[CLigne::kCodeTVA] = 3;
  l[CLigne::kSaisieTTC] = 1;
  RecordPut<double>(l, CLigne::kPxUnitTTC, 10);
  RecordPut<double>(l, CLigne::kPxUnitHT, 9.48);
  ASSERT_GE(lignes.Insert(), 0);

  pieces.RecalcPiece(false);
  e = R::Record(pieces);
  EXPECT_NEAR(RecordGet<double>(e, CPiece::kNetAPayer), 20, 1e-9);
  EXPECT_NEAR(RecordGet<double>(e, CPiece::kResteAPayer), 20, 1e-9);
  EXPECT_NEAR(RecordGet<double>(e, CPiece::kTotalHTBrut), 18.96, 0.005);
  EXPECT_NEAR(RecordGet<double>(e, CPiece::kTotalTVA), 1.04, 0.005);
}

TEST_F(PieceTicketTest, RateListsOfferTheDocumentsRates) {
  EnsureQt();
  ASSERT_GE(Entete(TypePiece::kFacture, "F", 1), 0);
  uint8_t* h = R::Record(pieces);
  for (int code = 0; code < CPiece::kNbCodesTaxe; ++code) {
    RecordPut<double>(h, CPiece::kTauxTVA + 8 * code, code == 1 ? 20 : code == 2 ? 5.5 : 0);
    RecordPut<double>(h, CPiece::kTauxTPF + 8 * code, code == 1 ? 2 : code == 9 ? 150 : 0);
    h[CPiece::kTPFUnitaire + code] = code == 9;
  }
  struct {
    bool tpf;
    std::vector<std::pair<int, std::string>> items;
  } const cas[] = {{false, {{0, "Exo."}, {1, " 20.00"}, {2, "  5.50"}}},
                   {true, {{0, "Exo."}, {1, "  2.00 %"}, {9, " 1.500 "}}}};
  for (const auto& c : cas) {
    QComboBox combo;
    pieces.RemplirComboTaux(&combo, c.tpf);
    ASSERT_EQ(combo.count(), int(c.items.size()));
    for (int i = 0; i < combo.count(); ++i) {
      EXPECT_EQ(combo.itemData(i).toInt(), c.items[i].first);
      // Per-unit rates end with the currency's symbol.
      EXPECT_EQ(combo.itemText(i).left(int(c.items[i].second.size())).toStdString(), c.items[i].second);
    }
  }
}

class SourcesTest : public PieceTicketTest {
 protected:
  // A source document with one article line (ordered 5, settled and
  // delivered `livree`) and its states set; the line's IdLigne.
  int32_t Source(uint8_t type, const char* prefixe, double livree, int32_t numero = 1) {
    EXPECT_GE(Entete(type, prefixe, numero), 0);
    uint8_t* h = R::Record(pieces);
    for (int offset : {1671, 1677, 1678, int(CPiece::kCloture)}) h[offset] = 1;
    EXPECT_GE(pieces.Update(pieces.GetCurrent()), 0);
    uint8_t* l = Ligne(1, CLigne::kLigneArticle, 5);
    RecordPut<double>(l, CLigne::kQteSoldee, livree);
    RecordPut<double>(l, CLigne::kQteLivree, livree);
    EXPECT_GE(lignes.Insert(), 0);
    std::memcpy(source, pieces.GetBuffer(), CPiece::kTailleIdentite);
    return RecordGet<int32_t>(R::Record(lignes), CLigne::kIdLigne);
  }
  void Lier(const uint8_t* cible) {
    CLiensPieces liens;
    liens.InitBuffer();
    std::memcpy(R::Record(liens), source, CPiece::kTailleIdentite);
    std::memcpy(R::Record(liens) + CLiensPieces::kIdentiteTransfert, cible, CPiece::kTailleIdentite);
    ASSERT_GE(liens.Insert(), 0);
  }
  // The states and the line of the source document of `identite`.
  void LireSource(const uint8_t* identite) {
    ASSERT_GE(pieces.GetEqual(0, identite, CPiece::kTailleIdentite), 0);
    pieces.SetKeyRangeLignes();
    ASSERT_GE(pieces.GetLignes()->GetFirst(CLigne::kCleLigne), 0);
  }
  uint8_t Etat(int offset) { return R::Record(pieces)[offset]; }
  double Qte(int offset) { return RecordGet<double>(R::Record(*pieces.GetLignes()), offset); }

  uint8_t source[CPiece::kTailleIdentite] = {};
};

TEST_F(SourcesTest, DeliveryNoteIsReopenedOrderIsNot) {
  uint8_t bl[CPiece::kTailleIdentite], commande[CPiece::kTailleIdentite], facture[CPiece::kTailleIdentite];
  Source(TypePiece::kBonLivraison, "BL", 5);
  std::memcpy(bl, source, sizeof bl);
  Source(TypePiece::kCommandeClient, "CC", 5);
  std::memcpy(commande, source, sizeof commande);
  ASSERT_GE(Entete(TypePiece::kFacture, "F", 1), 0);
  std::memcpy(facture, pieces.GetBuffer(), sizeof facture);
  std::memcpy(source, bl, sizeof bl);
  Lier(facture);
  std::memcpy(source, commande, sizeof commande);
  Lier(facture);

  CLiensPieces liens;
  std::vector<long> positions, faites;
  ASSERT_TRUE(pieces.RouvrirPiecesOrigine(liens, positions, faites));
  EXPECT_EQ(positions.size(), 1u);
  EXPECT_EQ(faites.size(), 1u);
  EXPECT_FALSE(dossier.App().IsInTransaction());

  LireSource(bl);
  for (int offset : {1671, 1677, 1678, int(CPiece::kCloture)}) EXPECT_EQ(Etat(offset), 0) << offset;
  EXPECT_EQ(Qte(CLigne::kQteLivree), 0);
  EXPECT_EQ(Qte(CLigne::kQteSoldee), 0);
  EXPECT_FALSE(pieces.IsLockedElsewhere(pieces.GetCurrent()));
  LireSource(commande);
  EXPECT_EQ(Etat(CPiece::kCloture), 1);
  EXPECT_EQ(Qte(CLigne::kQteLivree), 5);
}

TEST_F(SourcesTest, OriginLineGetsItsQuantityBack) {
  // Quantity of the deleted line against 5 delivered: the delivered
  // quantity left, 0 when the line took more than was delivered.
  struct {
    uint8_t type;
    double quantite, livreeApres;
    uint8_t partielle;
  } const cas[] = {{TypePiece::kCommandeClient, 3, 2, 1},
                   {TypePiece::kCommandeClient, 5, 0, 0},
                   {TypePiece::kCommandeClient, 6, 0, 0},
                   {TypePiece::kBonLivraison, 3, 5, 0}};
  int32_t numero = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.quantite);
    const int32_t origine = Source(c.type, c.type == TypePiece::kBonLivraison ? "BL" : "CC", 5, numero + 1);
    uint8_t src[CPiece::kTailleIdentite];
    std::memcpy(src, source, sizeof src);
    ASSERT_GE(Entete(TypePiece::kFacture, "F", ++numero), 0);
    Lier(R::Record(pieces));
    uint8_t* l = Ligne(1, CLigne::kLigneArticle, c.quantite);
    RecordPut<int32_t>(l, CLigne::kIdLigneOrigine, origine);
    ASSERT_GE(lignes.Insert(), 0);
    pieces.SetKeyRangeLignes();
    ASSERT_GE(pieces.GetLignes()->GetFirst(CLigne::kCleLigne), 0);

    CLiensPieces liens;
    std::vector<long> positions;
    ASSERT_TRUE(pieces.RouvrirLignesOrigine(liens, positions, true));
    EXPECT_EQ(RecordGet<int32_t>(R::Record(*pieces.GetLignes()), CLigne::kIdLigneOrigine), 0);
    EXPECT_EQ(positions.size(), 1u);
    LireSource(src);
    EXPECT_DOUBLE_EQ(Qte(CLigne::kQteLivree), c.livreeApres);
    EXPECT_DOUBLE_EQ(Qte(CLigne::kQteSoldee), 0);
    EXPECT_EQ(Etat(1678), c.partielle);
    EXPECT_EQ(Etat(CPiece::kCloture), 0);
  }
}

// A reopened source line moves its stock again: a delivery note its
// whole quantity, an order what the removed line had taken from it.
TEST_F(SourcesTest, ReopenedSourceLinesMoveTheirStockAgain) {
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R::Record(articles)), "ART");
  ASSERT_GE(articles.Insert(), 0);
  auto figure = [&](int offset) {
    char cle[CArticle::kCodeArtSize] = "ART";
    EXPECT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    return RecordGet<double>(R::Record(articles), offset);
  };
  // The source's line, on the article in depot 1.
  auto surArticle = [&] {
    LireSource(source);
    CLigne& l = *pieces.GetLignes();
    std::strcpy(reinterpret_cast<char*>(R::Record(l) + CLigne::kCodeArticle), "ART");
    std::strcpy(reinterpret_cast<char*>(R::Record(l) + CLigne::kCodeDepot), "1");
    ASSERT_GE(l.Update(l.GetCurrent()), 0);
  };

  Source(TypePiece::kBonLivraison, "BL", 5);
  surArticle();
  ASSERT_GE(Entete(TypePiece::kFacture, "F", 1), 0);
  Lier(R::Record(pieces));
  CLiensPieces liens;
  std::vector<long> positions, faites;
  ASSERT_TRUE(pieces.RouvrirPiecesOrigine(liens, positions, faites));
  EXPECT_FALSE(dossier.App().IsInTransaction());
  EXPECT_DOUBLE_EQ(figure(CArticle::kQteSorties), 5);

  const int32_t origine = Source(TypePiece::kCommandeClient, "CC", 5);
  surArticle();
  ASSERT_GE(Entete(TypePiece::kFacture, "F", 2), 0);
  Lier(R::Record(pieces));
  uint8_t* l = Ligne(1, CLigne::kLigneArticle, 3);
  RecordPut<int32_t>(l, CLigne::kIdLigneOrigine, origine);
  ASSERT_GE(lignes.Insert(), 0);
  pieces.SetKeyRangeLignes();
  ASSERT_GE(pieces.GetLignes()->GetFirst(CLigne::kCleLigne), 0);
  positions.clear();
  ASSERT_TRUE(pieces.RouvrirLignesOrigine(liens, positions, true));
  EXPECT_FALSE(dossier.App().IsInTransaction());
  EXPECT_DOUBLE_EQ(figure(CArticle::kQteCdeClient), 3);
  LireSource(source);
  EXPECT_DOUBLE_EQ(Qte(CLigne::kQteLivree), 2);
  EXPECT_DOUBLE_EQ(Qte(CLigne::kQteSoldee), 0);
}

}  // namespace

}  // namespace piece_ticket_test
