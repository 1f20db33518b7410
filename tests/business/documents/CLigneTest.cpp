// Document lines: their order, defaults, derived fields, descriptions and
// the two line identifiers.
#include <gtest/gtest.h>

#include <cmath>

#include "business/catalogue/CEcoMobilier.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigDesc.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

using Place = CLigne::Place;
constexpr double kFin = CLigne::kPositionFin;

class CLigneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    DocumentsDossier::NouvellePiece(pieces, TypePiece::kCommandeClient, "CC", 1);
    RecordPut<EDate>(DocumentsDossier::Record(pieces), CPiece::kDatePiece, EDate(2024, 3, 10));
  }
  uint8_t* L() { return DocumentsDossier::Record(lignes); }

  DocumentsDossier dossier;
  CPiece pieces;
  CLigne& lignes = *pieces.GetLignes();
};

TEST(CLigneOrder, PlaceBetweenTwoLinesAndAtTheEnds) {
  const Place p1{3, 1.0}, p2{3, 2.0}, autreGroupe{2, 5.0}, fin{3, kFin}, absente{0, 0};
  struct Cas {
    const Place* avant;
    const Place* apres;
    Place attendue;
  };
  const Cas cas[] = {
      {nullptr, nullptr, {1, kFin}},     // a document without lines
      {&p2, nullptr, {4, kFin}},         // after the last line: a new group
      {&p2, &absente, {4, kFin}},        // a line after of group and position 0 is none
      {&p1, &p2, {3, 1.5}},              // between two lines of a group
      {&autreGroupe, &p1, {3, 0.5}},     // first of its group
      {nullptr, &p1, {3, 0.5}},          // first of the document
      {&p1, &fin, {3, kFin / 2 + 0.5}},  // before the end position: finite
  };
  for (const Cas& c : cas) {
    const Place place = CLigne::PlacerEntre(c.avant, c.apres);
    EXPECT_EQ(place.groupe, c.attendue.groupe);
    EXPECT_DOUBLE_EQ(place.position, c.attendue.position);
    EXPECT_TRUE(std::isfinite(place.position));
  }
  EXPECT_DOUBLE_EQ(CLigne::PlacerEntre(&p1, &fin).position, 8.988465674311579e307);
}

TEST_F(CLigneTest, NewGroupsFollowTheLastLineOfTheDocument) {
  lignes.InitBuffer();
  std::memcpy(L(), pieces.GetBuffer(), CPiece::kTailleIdentite);
  lignes.NouveauGroupe();
  EXPECT_EQ(RecordGet<int32_t>(L(), CLigne::kGroupe), 1);
  EXPECT_EQ(RecordGet<double>(L(), CLigne::kPosition), kFin);
  ASSERT_GE(lignes.Insert(), 0);
  // Another document's lines do not count.
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kCommandeClient, "CC", 2);
  ASSERT_GE(DocumentsDossier::AjouterLigne(lignes, pieces, 9, 1.0), 0);
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kCommandeClient, "CC", 1);
  lignes.InitBuffer();
  std::memcpy(L(), pieces.GetBuffer(), CPiece::kTailleIdentite);
  lignes.NouveauGroupe();
  EXPECT_EQ(RecordGet<int32_t>(L(), CLigne::kGroupe), 2);
  EXPECT_EQ(RecordGet<double>(L(), CLigne::kPosition), kFin);
}

TEST_F(CLigneTest, DefaultsOfAnArticleLineAndTheDeliveryDateRule) {
  dossier.App().SetCurrentDepot("7");
  pieces.InitBuffer();  // the header takes the current depot, the lines take it from the header
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kSortieStock, "BS", 1);
  lignes.InitBuffer();
  EXPECT_EQ(DocumentsDossier::Text(lignes, CLigne::kCodeDepot), "7");
  EXPECT_EQ(L()[CLigne::kTypeLigne], CLigne::kLigneArticle);
  std::memcpy(L(), pieces.GetBuffer(), CPiece::kTailleIdentite);
  std::memset(L() + CLigne::kCodeDepot, 0, CLigne::kTailleCodeDepot);
  RecordPut<EDate>(L(), CLigne::kDatePiece, EDate(2024, 3, 10));
  RecordPut<EDate>(L(), CLigne::kDateLivraison, EDate(2024, 3, 12));
  ASSERT_GE(lignes.Insert(), 0);
  EXPECT_EQ(DocumentsDossier::Text(lignes, CLigne::kCodeDepot),
            DocumentsDossier::Text(dossier.Societe(), CSociete::kDepotDefaut));
  EXPECT_EQ(DocumentsDossier::Text(lignes, CLigne::kCodeDevise),
            DocumentsDossier::Text(dossier.Societe(), CSociete::kCodeDevise));
  EXPECT_EQ(RecordGet<EDate>(L(), CLigne::kDateLivraison), EDate(2024, 3, 10));
  // A delivery note keeps its own delivery date.
  L()[CLigne::kTypePiece] = TypePiece::kBonLivraison;
  RecordPut<EDate>(L(), CLigne::kDateLivraison, EDate(2024, 3, 12));
  ASSERT_GE(lignes.Insert(), 0);
  EXPECT_EQ(RecordGet<EDate>(L(), CLigne::kDateLivraison), EDate(2024, 3, 12));
}

TEST_F(CLigneTest, RemainingQuantitiesAndHoursText) {
  struct Cas {
    uint8_t type;
    double quantite, commandee, livree, soldee, reste;
  };
  const Cas cas[] = {
      {TypePiece::kCommandeClient, 10, 0, 4, 2, 4},     {TypePiece::kCommandeClient, 10, 0, 9, 2, 0},
      {TypePiece::kCommandeFournisseur, 10, 0, 10, 0, 0}, {TypePiece::kCommandeClient, -5, 0, -2, 0, -3},
      {TypePiece::kBonLivraison, 3, 8, 2, 1, 5},         {TypePiece::kBonLivraison, 3, 0, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    lignes.InitBuffer();
    L()[CLigne::kTypePiece] = c.type;
    RecordPut<double>(L(), CLigne::kQuantite, c.quantite);
    RecordPut<double>(L(), CLigne::kQteCommandee, c.commandee);
    RecordPut<double>(L(), CLigne::kQteLivree, c.livree);
    RecordPut<double>(L(), CLigne::kQteSoldee, c.soldee);
    RecordPut<double>(L(), CLigne::kPxNetHT, 2.0);
    lignes.CalcExtensionsLigne();
    EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kQteRestante), c.reste);
    if (c.type == TypePiece::kCommandeClient) {
      EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kMontantRestant), c.reste * 2.0);
    }
  }
  RecordPut<double>(L(), CLigne::kQuantite, 2.5);
  lignes.CalcExtensionsLigne();
  EXPECT_EQ(DocumentsDossier::Text(lignes, CLigne::kQteHeures), "     2h30");
  RecordPut<double>(L(), CLigne::kQuantite, 1e10);
  lignes.CalcExtensionsLigne();
  EXPECT_EQ(DocumentsDossier::Text(lignes, CLigne::kQteHeures), "     2h30");  // left as it was
}

TEST_F(CLigneTest, DeliveredQuantityReachesTheOriginLineByItsIdentifier) {
  ASSERT_GE(DocumentsDossier::AjouterLigne(lignes, pieces, 1, 1.0, 10), 0);
  const int32_t commande = RecordGet<int32_t>(L(), CLigne::kIdLigne);
  ASSERT_NE(commande, 0);
  // A delivery line made from the order line: its own id, the order line's
  // as its origin.
  CPiece livraisons;
  DocumentsDossier::NouvellePiece(livraisons, TypePiece::kBonLivraison, "BL", 1);
  CLigne& bl = *livraisons.GetLignes();
  bl.InitBuffer();
  std::memcpy(DocumentsDossier::Record(bl), livraisons.GetBuffer(), CPiece::kTailleIdentite);
  RecordPut<int32_t>(DocumentsDossier::Record(bl), CLigne::kGroupe, 1);
  RecordPut<double>(DocumentsDossier::Record(bl), CLigne::kQuantite, 4);
  RecordPut<int32_t>(DocumentsDossier::Record(bl), CLigne::kIdLigneOrigine, commande);
  ASSERT_GE(bl.Insert(), 0);
  const int32_t livraison = RecordGet<int32_t>(DocumentsDossier::Record(bl), CLigne::kIdLigne);
  EXPECT_NE(livraison, commande);

  // The origin is found by its own identifier, not by the line made from it.
  ASSERT_GE(lignes.ChercherParIdLigne(commande), 0);
  EXPECT_EQ(L()[CLigne::kTypePiece], TypePiece::kCommandeClient);
  RecordPut<double>(L(), CLigne::kQteLivree, 4);
  ASSERT_GE(lignes.Update(), 0);
  ASSERT_GE(lignes.ChercherLigne(TypePiece::kCommandeClient, "CC", 1, 1, 1.0), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kQteRestante), 6);
  ASSERT_GE(bl.ChercherParIdLigne(livraison), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(DocumentsDossier::Record(bl), CLigne::kQteLivree), 0);
  // The lines made from the order line.
  ASSERT_GE(lignes.ChercherParIdLigneOrigine(commande), 0);
  EXPECT_EQ(L()[CLigne::kTypePiece], TypePiece::kBonLivraison);
  EXPECT_LT(lignes.ChercherParIdLigneOrigine(livraison), 0);
  // An identifier already taken is replaced by a new one.
  lignes.InitBuffer();
  std::memcpy(L(), pieces.GetBuffer(), CPiece::kTailleIdentite);
  RecordPut<int32_t>(L(), CLigne::kGroupe, 2);
  ASSERT_GE(lignes.Inserer(commande), 0);
  EXPECT_GT(RecordGet<int32_t>(L(), CLigne::kIdLigne), livraison);
}

TEST_F(CLigneTest, DescriptionsTravelWithTheirLines) {
  lignes.InitBuffer();
  std::memcpy(L(), pieces.GetBuffer(), CPiece::kTailleIdentite);
  RecordPut<int32_t>(L(), CLigne::kGroupe, 1);
  lignes.SetDescription("{\\rtf1 Pose comprise}");
  const long pos = lignes.Insert();
  ASSERT_GE(pos, 0);
  lignes.SetDescription("");
  ASSERT_GE(lignes.RePos(pos), 0);
  EXPECT_EQ(lignes.GetDescription(), "{\\rtf1 Pose comprise}");
  // The line being edited keeps the text held while it is read again.
  lignes.SetLigneEditee(true);
  lignes.SetDescription("en cours de saisie");
  ASSERT_GE(lignes.RePos(pos), 0);
  EXPECT_EQ(lignes.GetDescription(), "en cours de saisie");
  lignes.SetLigneEditee(false);
  // A line written without text keeps no description.
  lignes.SetDescription("");
  ASSERT_GE(lignes.Update(pos), 0);
  EXPECT_EQ(lignes.Descriptions().GetNbDatas(false), 0);
  lignes.SetDescription("autre");
  ASSERT_GE(lignes.Update(pos), 0);
  EXPECT_EQ(lignes.Descriptions().GetNbDatas(false), 1);
  ASSERT_TRUE(lignes.DeleteOne(pos));
  EXPECT_EQ(lignes.Descriptions().GetNbDatas(false), 0);
  EXPECT_FALSE(lignes.IsInTransaction());
}

// Read a document at a time, the descriptions are those read line by line:
// the next document's stay out, a line without one has none, lines of two
// documents read in turn each find theirs, and a write through the object
// is seen on the next read.
TEST_F(CLigneTest, DescriptionsReadADocumentAtATime) {
  struct Ligne {
    int32_t numero, groupe;
    const char* texte;
  };
  const Ligne ecrites[] = {{1, 1, "un"}, {1, 2, ""}, {1, 3, "trois"}, {2, 1, "autre piece"}, {3, 1, ""}};
  std::vector<long> positions;
  for (const Ligne& e : ecrites) {
    lignes.InitBuffer();
    std::memcpy(L(), pieces.GetBuffer(), CPiece::kTailleIdentite);
    RecordPut<int32_t>(L(), CLigne::kNumPiece, e.numero);
    RecordPut<int32_t>(L(), CLigne::kGroupe, e.groupe);
    lignes.SetDescription(e.texte);
    positions.push_back(lignes.Insert());
    ASSERT_GE(positions.back(), 0);
  }
  lignes.SetDescriptionsParPiece(true);
  for (const size_t i : {0, 1, 3, 2, 4, 0, 3}) {
    ASSERT_GE(lignes.RePos(positions[i]), 0);
    EXPECT_EQ(lignes.GetDescription(), ecrites[i].texte) << i;
  }
  ASSERT_GE(lignes.RePos(positions[2]), 0);
  lignes.SetDescription("trois bis");
  ASSERT_GE(lignes.Update(positions[2]), 0);
  lignes.SetDescription("");
  ASSERT_GE(lignes.RePos(positions[0]), 0);
  EXPECT_EQ(lignes.GetDescription(), "un");
  ASSERT_GE(lignes.RePos(positions[2]), 0);
  EXPECT_EQ(lignes.GetDescription(), "trois bis");
  lignes.SetDescriptionsParPiece(false);
  ASSERT_GE(lignes.RePos(positions[3]), 0);
  EXPECT_EQ(lignes.GetDescription(), "autre piece");
}

TEST_F(CLigneTest, DateFilterOfLines) {
  CLigneFiltreDate filtre;
  for (int jour : {1, 5, 9}) {
    RecordPut<EDate>(DocumentsDossier::Record(pieces), CPiece::kDatePiece, EDate(2024, 4, jour));
    ASSERT_GE(DocumentsDossier::AjouterLigne(filtre, pieces, jour, 1.0), 0);
  }
  auto compte = [&] {
    int n = 0;
    for (long pos = filtre.GetFirst(0); pos >= 0; pos = filtre.GetNext()) ++n;
    return n;
  };
  filtre.SetPlage(EDate(2024, 4, 1), EDate(2024, 4, 5));
  EXPECT_EQ(compte(), 2);
  filtre.SetPlage(EDate(2024, 4, 9), EDate(2024, 4, 1));
  EXPECT_EQ(compte(), 0);
  filtre.SetKeyRange(0, nullptr, 0, nullptr, 0);
  EXPECT_EQ(compte(), 3);
}

}  // namespace


// Cleared, the buffer sums lines from 0: a report accumulates through it.
TEST_F(CLigneTest, ClearedAmountsMakeAnAccumulator) {
  using Calcul = LineAmountCalculator;
  uint8_t* l = L();
  const int doubles[] = {Calcul::kOffsets[Calcul::sMontantHT], Calcul::kOffsets[Calcul::sMontantTTC],
                         Calcul::kOffsets[Calcul::sMontantBrutHT], Calcul::kOffsets[Calcul::sRemisePied1HT],
                         Calcul::kOffsets[Calcul::sEcoMobilierTotal], Calcul::kOffsets[Calcul::sMontantTVA],
                         CLigne::kQuantite, CLigne::kStockTheorique, CLigne::kEcartInventaire, CLigne::kQteLivree,
                         CLigne::kPxUnitHT, CLigne::kCoutTotal};
  for (int offset : doubles) RecordPut<double>(l, offset, 7.5);
  RecordPut<float>(l, Calcul::kOffsets[Calcul::sNbColis], 3.f);
  RecordPut<int32_t>(l, Calcul::kOffsets[Calcul::sPointsFidelite], 12);
  RecordPutText(l, CLigne::kCodeArticle, 17, "A1");
  lignes.RAZMontants();
  for (int offset : doubles) EXPECT_EQ(RecordGet<double>(l, offset), 0) << offset;
  EXPECT_EQ(RecordGet<float>(l, Calcul::kOffsets[Calcul::sNbColis]), 0.f);
  EXPECT_EQ(RecordGet<int32_t>(l, Calcul::kOffsets[Calcul::sPointsFidelite]), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(l + CLigne::kCodeArticle), "A1");  // not an amount

  std::vector<uint8_t> ligne(CLigne::kTailleRecord, 0);
  RecordPut<double>(ligne.data(), Calcul::kOffsets[Calcul::sMontantHT], 40.0);
  lignes.CumulerSousLigne(ligne.data(), true);
  lignes.CumulerSousLigne(ligne.data(), true);
  EXPECT_EQ(RecordGet<double>(l, Calcul::kOffsets[Calcul::sMontantHT]), 80);
}

// A line added to a report's total: the quantities its type gives, the
// sign of a delivery or stock exit only without `ajout`, every amount.
TEST_F(CLigneTest, LinesAddedToATotalByTheirType) {
  using Calcul = LineAmountCalculator;
  const int montant = Calcul::kOffsets[Calcul::sMontantHT], reste = CLigne::kQteRestante;
  struct Case {
    uint8_t type;
    bool ajout;
    double quantite, restante, cout, montantHT;
  };
  const Case cases[] = {
      {TypePiece::kCommandeClient, false, 8, 6, 10, 50},  // an order: its remaining quantity too
      {TypePiece::kBonLivraison, true, 8, 0, 10, 50},
      {TypePiece::kBonLivraison, false, -8, 0, -10, 50},  // taken off, its amounts still added
      {TypePiece::kInventaire, false, 8, 0, 10, 50},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> total(CLigne::kTailleRecord, 0), ligne(CLigne::kTailleRecord, 0);
    ligne[CLigne::kTypePiece] = c.type;
    RecordPut<double>(ligne.data(), CLigne::kQuantite, 4);
    RecordPut<double>(ligne.data(), reste, 3);
    RecordPut<double>(ligne.data(), CLigne::kCoutTotal, 5);
    RecordPut<double>(ligne.data(), montant, 25);
    RecordPut<double>(ligne.data(), CLigne::kStockTheorique, 1);
    for (int i = 0; i < 2; ++i) CLigne::CumulerLigne(total.data(), ligne.data(), c.ajout);
    EXPECT_EQ(RecordGet<double>(total.data(), CLigne::kQuantite), c.quantite) << int(c.type);
    EXPECT_EQ(RecordGet<double>(total.data(), reste), c.restante) << int(c.type);
    EXPECT_EQ(RecordGet<double>(total.data(), CLigne::kCoutTotal), c.cout) << int(c.type);
    EXPECT_EQ(RecordGet<double>(total.data(), montant), c.montantHT) << int(c.type);
    EXPECT_EQ(RecordGet<double>(total.data(), CLigne::kStockTheorique), c.type == TypePiece::kInventaire ? 2 : 0);
  }
}

// The totals of a line in a foreign currency, in the company currency:
// at the rate given, rounded to the amount decimals; nothing moves without
// the request or for a line in the company currency.
TEST_F(CLigneTest, TotalsConvertedIntoTheCompanyCurrency) {
  using Calcul = LineAmountCalculator;
  auto* societe = static_cast<uint8_t*>(dossier.Societe().GetBuffer());
  RecordPutText(societe, CSociete::kCodeDevise, CSociete::kTailleCodeDevise, "EUR");
  uint8_t* l = L();
  const int totaux[] = {Calcul::kOffsets[Calcul::sMontantBrutHT], Calcul::kOffsets[Calcul::sMontantBrutTTC],
                        Calcul::kOffsets[Calcul::sMontantHT], Calcul::kOffsets[Calcul::sMontantTTC]};
  const struct {
    const char* devise;
    bool convertir;
    double attendu;
  } cases[] = {{"USD", true, 33.33}, {"USD", false, 100}, {"EUR", true, 100}};
  for (const auto& c : cases) {
    RecordPutText(l, Calcul::kOffsets[Calcul::sCodeDevise], CSociete::kTailleCodeDevise, c.devise);
    for (int offset : totaux) RecordPut<double>(l, offset, 100.0);
    RecordPut<double>(l, CLigne::kPxUnitHT, 100.0);
    lignes.ConvertirMontants(c.convertir, 3);
    for (int offset : totaux) EXPECT_DOUBLE_EQ(RecordGet<double>(l, offset), c.attendu) << c.devise << offset;
    EXPECT_DOUBLE_EQ(RecordGet<double>(l, CLigne::kPxUnitHT), 100) << "prices stay";
  }
}

// The export's lines name the eco-furniture scale entry of their category
// and code, and are priced with their own document's rates.
TEST_F(CLigneTest, ExportLinesNameTheirScaleEntry) {
  CEcoMobilier bareme;
  bareme.InitBuffer();
  auto* b = static_cast<uint8_t*>(bareme.GetBuffer());
  RecordPut<int16_t>(b, CEcoMobilier::kIdent, 7);
  b[CEcoMobilier::kOrganisme] = 1;
  RecordPutText(b, CEcoMobilier::kCodeEcoMobilier, CEcoMobilier::kCodeEcoMobilierSize, "CHAISE");
  ASSERT_GE(bareme.Insert(), 0);
  ASSERT_GE(pieces.Insert(), 0);
  for (const char* code : {"CHAISE", "TABLE"}) {
    lignes.InitBuffer();
    uint8_t* l = L();
    std::memcpy(l, pieces.GetBuffer(), CPiece::kTailleIdentite);
    RecordPut<int32_t>(l, CLigne::kGroupe, code[0] == 'C' ? 1 : 2);
    l[CLigne::kCategorieEcoMobilier] = 1;
    RecordPutText(l, CLigne::kCodeEcoMobilier, 12, code);
    ASSERT_GE(lignes.Insert(), 0);
  }
  CLigneQVexport export_;
  const struct {
    int32_t groupe;
    int16_t bareme;
  } cases[] = {{1, 7}, {2, 0}};
  for (const auto& c : cases) {
    uint8_t cle[CLigne::kTailleCle] = {};
    std::memcpy(cle, pieces.GetBuffer(), CPiece::kTailleIdentite);
    RecordPut<int32_t>(cle, CLigne::kGroupe, c.groupe);
    ASSERT_GE(export_.GetGreaterEqual(0, cle, CLigne::kTailleCle), 0);
    const auto* l = static_cast<const uint8_t*>(export_.GetBuffer());
    EXPECT_EQ(RecordGet<int16_t>(l, CLigne::kIdBaremeEcoMobilier), c.bareme) << c.groupe;
    EXPECT_EQ(export_.GetEntete()[CPiece::kTypePiece], TypePiece::kCommandeClient);
  }
}
