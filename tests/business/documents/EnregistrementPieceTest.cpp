// Saving whole documents: the working copy and its write-back, numbering,
// line identifiers, order closing, settled due dates, vouchers, down-payment
// invoices, and the save that fails late and leaves nothing behind.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CReservArt.h"
#include "business/documents/CPieceID.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "data/CLock.h"
#include "dict/StatArt.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace enregistrement_piece_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

constexpr int kTableBons = 16967, kTableAvoirs = 17982;

class EnregistrementPieceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    PartyEffects::SetMajCumulsClient([this](uint8_t*, bool ajout, double, bool) {
      cumuls += ajout ? 1 : -1;
      return tiersAccepte;
    });
    PartyEffects::SetMajCumulsFournisseur(PartyEffects::GetMajCumulsClient());
    CArticle articles;
    articles.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(R(articles)), "A1");
    ASSERT_GE(articles.Insert(), 0);
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    PartyEffects::SetMajCumulsFournisseur({});
    CPiece::SetChoixFacturesAcompte({});
  }

  // The header of a document being edited, in the stored table's buffer
  // and written into the working copy.
  void Entete(CPiece& pieces, CPiece& copie, uint8_t type, const char* prefixe, int32_t numero) {
    DocumentsDossier::NouvellePiece(pieces, type, prefixe, numero);
    RecordPutText(R(pieces), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPut<EDate>(R(pieces), CPiece::kDatePiece, EDate(2026, 3, 2));
    std::memcpy(copie.GetBuffer(), pieces.GetBuffer(), CPiece::kTailleRecord);
    ASSERT_GE(copie.GDataTable::Insert(), 0);
    copie.SetKeyRangeLignes();
  }
  // An article line at the end of the document in `copie`'s buffer, with
  // its description.
  long Ligne(CPiece& copie, const char* article, double quantite, double livree = 0,
             const std::string& description = std::string()) {
    CLigne& lignes = *copie.GetLignes();
    lignes.InitBuffer();
    uint8_t* l = R(lignes);
    std::memcpy(l, copie.GetBuffer(), CPiece::kTailleIdentite);
    lignes.NouveauGroupe();
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), article);
    std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeDepot), "1");
    RecordPut(l, CLigne::kQuantite, quantite);
    RecordPut(l, CLigne::kQteLivree, livree);
    lignes.SetDescription(description);  // after the reads of the group
    return lignes.Insert();
  }
  // An article line at `prix` delivered on the document's date.
  long LignePrix(CPiece& copie, const char* article, double quantite, double prix) {
    if (Ligne(copie, article, quantite) < 0) return -1;
    CLigne& lignes = *copie.GetLignes();
    RecordPut(R(lignes), CLigne::kPxUnitHT, prix);
    RecordPut(R(lignes), CLigne::kDateLivraison, RecordGet<EDate>(R(copie), CPiece::kDatePiece));
    return lignes.Update(lignes.GetCurrent());
  }
  // A payment of the working copy.
  long Paiement(CPiece& copie, double montant, uint8_t nature = 0, bool acompte = false) {
    CPaiement& paiements = *copie.GetPaiements();
    paiements.InitBuffer();
    uint8_t* p = R(paiements);
    const auto* e = R(copie);
    p[CPaiement::kOrigine] = TypePiece::GetOrigineReglement(e[CPiece::kTypePiece]);
    std::memcpy(p + CPaiement::kCodeTiers, e + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
    std::memcpy(p + CPaiement::kTypePiece, e, CPiece::kTailleIdentite);
    RecordPut(p, CPaiement::kMontant, montant);
    RecordPut(p, CPaiement::kMontantDevise, montant);
    RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2026, 3, 2));
    RecordPutText(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHQ");
    p[CPaiement::kNature] = nature;
    p[CPaiement::kAvecFactureAcompte] = acompte;
    RecordPut<int32_t>(p, CPaiement::kNumPaiement, ++numPaiement);
    return paiements.Insert();
  }

  // Opens the stored document of `pieces`' buffer again into `copie`.
  static bool Rouvrir(CPiece& pieces, CPiece& copie) {
    const auto* r = R(pieces);
    const std::string prefixe(reinterpret_cast<const char*>(r + CPiece::kPrefixePiece));
    return pieces.GetPiece(r[CPiece::kTypePiece], prefixe.c_str(), RecordGet<int32_t>(r, CPiece::kNumeroPiece)) >= 0 &&
           pieces.CreerCopieTravail(copie, nullptr, 0);
  }

  // Records of one document in the dossier.
  struct Contenu {
    bool entete = false;
    std::vector<std::vector<uint8_t>> lignes, paiements, echeances;
  };
  Contenu Lire(uint8_t type, const char* prefixe, int32_t numero) {
    Contenu c;
    CPiece pieces;
    c.entete = pieces.GetPiece(type, prefixe, numero) >= 0;
    if (!c.entete) {
      DocumentsDossier::NouvellePiece(pieces, type, prefixe, numero);
    }
    auto tout = [](GDataTable& t, int cle, size_t taille, std::vector<std::vector<uint8_t>>& v) {
      for (long pos = t.GetFirst(cle); pos >= 0; pos = t.GetNext()) v.emplace_back(R(t), R(t) + taille);
    };
    pieces.SetKeyRangeLignes();
    tout(*pieces.GetLignes(), CLigne::kCleLigne, CLigne::kTailleDonnees, c.lignes);
    pieces.SetKeyRangePaiements();
    tout(*pieces.GetPaiements(), CPaiement::kCleDocument, CPaiement::kTailleRecord, c.paiements);
    pieces.SetKeyRangeEcheances();
    tout(*pieces.GetEcheances(), CGEcheance::kCleDocument, CGEcheance::kTailleRecord, c.echeances);
    return c;
  }
  static double Sorties() {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "A1";
    if (articles.GetEqual(0, cle, sizeof cle) < 0) return -1;
    return RecordGet<double>(R(articles), CArticle::kQteSorties);
  }
  bool Sql(const std::string& sql) { return dossier.Sql(sql); }
  // Every article statistics record, its stored bytes.
  static std::vector<std::vector<uint8_t>> Statistiques() {
    std::vector<std::vector<uint8_t>> v;
    CStatArt stats;
    for (long pos = stats.GetFirst(0); pos >= 0; pos = stats.GetNext())
      v.emplace_back(R(stats), R(stats) + CStatArt::kTailleStockee);
    return v;
  }
  // A figure of month `mois` of A1's record of 2026 in depot 1 (-1 without
  // a record).
  static double Stat(const DFieldLayout& famille, int mois, int rang = 0) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "A1";
    if (articles.GetEqual(0, cle, sizeof cle) < 0) return -1;
    CStatArt stats;
    if (!stats.SeekStat(R(articles), "1", 2026, false)) return -1;
    const int pas = famille.width == 16 ? 16 : 8;
    return RecordGet<double>(R(stats), famille.offset + pas * (mois - 1) + 8 * rang);
  }

  // A figure of A1's statistics up to the end of the century.
  static double StatTotale(const DFieldLayout& figure) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "A1";
    if (articles.GetEqual(0, cle, sizeof cle) < 0) return -1;
    CStatArt stats;
    if (!stats.CalcStats(R(articles), "1", EDate(2000, 1, 1), EDate(2099, 12, 31))) return -1;
    return RecordGet<double>(R(stats), figure.offset);
  }

  DocumentsDossier dossier;
  int cumuls = 0;
  int32_t numPaiement = 1;
  bool tiersAccepte = true;
};

std::string Prefixe(const uint8_t* r) { return std::string(reinterpret_cast<const char*>(r + CPiece::kPrefixePiece)); }

TEST_F(EnregistrementPieceTest, NewInvoiceIsNumberedAndItsRewriteKeepsLineIdentifiers) {
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kFacture, "", 0);
  ASSERT_GE(Ligne(copie, "A1", 2), 0);
  ASSERT_GE(Ligne(copie, "", 1), 0);  // no article: a text line
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_TRUE(pieces.GetErreurEnregistrement().IsEmpty());
  EXPECT_FALSE(pieces.IsInTransaction());
  EXPECT_EQ(cumuls, 1);

  const int32_t numero = RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece);
  const std::string prefixe = Prefixe(R(pieces));
  ASSERT_GT(numero, 0);
  EXPECT_NE(GetIdPiece(nullptr, TypePiece::kFacture, prefixe.c_str(), numero), 0);
  Contenu stocke = Lire(TypePiece::kFacture, prefixe.c_str(), numero);
  ASSERT_TRUE(stocke.entete);
  ASSERT_EQ(stocke.lignes.size(), 2u);
  EXPECT_EQ(stocke.lignes[0][CLigne::kTypeLigne], CLigne::kLigneArticle);
  EXPECT_EQ(stocke.lignes[1][CLigne::kTypeLigne], CLigne::kLigneTexte);
  EXPECT_EQ(Sorties(), 2);
  {
    // The stock movement stamps the article with the invoice's date and
    // number: the number is taken before the stock moves.
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "A1";
    ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    EXPECT_EQ(RecordGet<EDate>(R(articles), CArticle::kDateDerniereVente), EDate(2026, 3, 2));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(R(articles) + CArticle::kPrefixeDerniereVente),
                          strnlen(reinterpret_cast<const char*>(R(articles) + CArticle::kPrefixeDerniereVente), 4)),
              prefixe);
    EXPECT_EQ(RecordGet<int32_t>(R(articles), CArticle::kNumeroDerniereVente), numero);
  }
  const int32_t id1 = RecordGet<int32_t>(stocke.lignes[0].data(), CLigne::kIdLigne);
  const int32_t id2 = RecordGet<int32_t>(stocke.lignes[1].data(), CLigne::kIdLigne);
  ASSERT_NE(id1, 0);

  // Opened again: the copy holds the stored lines; one changed, one added.
  CPieceTemp copie2;
  ASSERT_TRUE(Rouvrir(pieces, copie2));
  CLigne& lignesCopie = *copie2.GetLignes();
  ASSERT_GE(lignesCopie.GetFirst(CLigne::kCleLigne), 0);
  RecordPut(R(lignesCopie), CLigne::kQuantite, 5.0);
  ASSERT_GE(lignesCopie.GDataTable::Update(lignesCopie.GetCurrent()), 0);
  ASSERT_GE(Ligne(copie2, "A1", 1), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(true, copie2)) << pieces.GetErreurEnregistrement().GetString();

  stocke = Lire(TypePiece::kFacture, prefixe.c_str(), numero);
  ASSERT_EQ(stocke.lignes.size(), 3u);
  EXPECT_EQ(RecordGet<int32_t>(stocke.lignes[0].data(), CLigne::kIdLigne), id1);
  EXPECT_EQ(RecordGet<double>(stocke.lignes[0].data(), CLigne::kQuantite), 5);
  EXPECT_EQ(RecordGet<int32_t>(stocke.lignes[1].data(), CLigne::kIdLigne), id2);
  const int32_t id3 = RecordGet<int32_t>(stocke.lignes[2].data(), CLigne::kIdLigne);
  EXPECT_NE(id3, 0);
  EXPECT_NE(id3, id1);
  EXPECT_NE(id3, id2);
  EXPECT_EQ(RecordGet<int32_t>(R(pieces), CPiece::kVersion), RecordGet<int32_t>(R(pieces), CPiece::kVersionCreation));
}

// The quantity coefficient entered on a line is saved with it and comes
// back into the working copy when the document is opened again.
// A new document's component lines, written with it, carry their own
// stock movement; a document of none moves its lines' articles alone.
TEST_F(EnregistrementPieceTest, ANewDocumentsComponentLinesMoveTheirArticlesStock) {
  {
    CArticle articles;
    articles.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(R(articles)), "LOT");
    R(articles)[CArticle::kTypeArt] = 2;
    ASSERT_GE(articles.Insert(), 0);
  }
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kFacture, "", 0);
  ASSERT_GE(Ligne(copie, "LOT", 1), 0);
  CLigne& lignes = *copie.GetLignes();
  R(lignes)[CLigne::kAvecComposants] = 1;
  ASSERT_GE(lignes.GDataTable::Update(lignes.GetCurrent()), 0);
  CLigneComp& comps = *copie.GetLignesComp();
  comps.InitBuffer();
  uint8_t* c = R(comps);
  std::memcpy(c, R(lignes), CLigneComp::kTailleCleLigne);
  RecordPut<int16_t>(c, CLigneComp::kNumComposant, 1);
  std::strcpy(reinterpret_cast<char*>(c + CLigneComp::kCodeArticle), "A1");
  RecordPut(c, CLigneComp::kQuantite, 3.0);
  ASSERT_GE(comps.GDataTable::Insert(), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_DOUBLE_EQ(Sorties(), 3);

  CPiece autres;
  CPieceTemp copieSans;
  Entete(autres, copieSans, TypePiece::kFacture, "", 0);
  ASSERT_GE(Ligne(copieSans, "A1", 2), 0);
  ASSERT_TRUE(autres.EnregistrerCopieTravail(false, copieSans)) << autres.GetErreurEnregistrement().GetString();
  EXPECT_DOUBLE_EQ(Sorties(), 5);
}

TEST_F(EnregistrementPieceTest, ALineKeepsItsCoefficientThroughSaveAndReopening) {
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kDevis, "D", 1);
  CLigne& lignes = *copie.GetLignes();
  ASSERT_GE(Ligne(copie, "A1", 6), 0);
  RecordPut(R(lignes), CLigne::kCoefficient, 2.0);
  RecordPut(R(lignes), CLigne::kQteSaisie, 3.0);
  ASSERT_GE(lignes.GDataTable::Update(lignes.GetCurrent()), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  pieces.SetKeyRangeLignes();
  ASSERT_GE(pieces.GetLignes()->GetFirst(CLigne::kCleLigne), 0);
  EXPECT_EQ(RecordGet<double>(R(*pieces.GetLignes()), CLigne::kCoefficient), 2);
  CPieceTemp rouverte;
  ASSERT_TRUE(Rouvrir(pieces, rouverte));
  rouverte.SetKeyRangeLignes();
  ASSERT_GE(rouverte.GetLignes()->GetFirst(CLigne::kCleLigne), 0);
  EXPECT_EQ(RecordGet<double>(R(*rouverte.GetLignes()), CLigne::kCoefficient), 2);
  EXPECT_EQ(RecordGet<double>(R(*rouverte.GetLignes()), CLigne::kQuantite), 6);
}

// An order closes on save only when every line is delivered to a quantity
// that is not 0.
TEST_F(EnregistrementPieceTest, OrderClosesWhenEveryLineIsDelivered) {
  struct Cas {
    const char* nom;
    std::vector<std::pair<double, double>> lignes;  // quantity, delivered
    uint8_t cloture;
  };
  const Cas cas[] = {
      {"all delivered", {{3, 3}, {1, 1}}, 1},
      {"one line short by the last unit", {{3, 3}, {2, 1}}, 0},
      {"a line with both quantities 0", {{3, 3}, {0, 0}}, 0},
      {"no line", {}, 0},
  };
  int32_t numero = 100;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    CPiece pieces;
    CPieceTemp copie;
    Entete(pieces, copie, TypePiece::kCommandeClient, "CC", ++numero);
    R(pieces)[1677] = 1;
    for (const auto& [quantite, livree] : c.lignes) ASSERT_GE(Ligne(copie, "A1", quantite, livree), 0);
    ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
    CPiece relue;
    ASSERT_GE(relue.GetPiece(TypePiece::kCommandeClient, Prefixe(R(pieces)).c_str(),
                             RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece)),
              0);
    EXPECT_EQ(R(relue)[CPiece::kCloture], c.cloture);
    EXPECT_EQ(R(relue)[1677], c.cloture ? 0 : 1);
  }
}

TEST_F(EnregistrementPieceTest, InvoicePaymentsBecomeSettledDueDatesBeforeTheRest) {
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kFacture, "", 0);
  for (CPiece* p : {static_cast<CPiece*>(&pieces), static_cast<CPiece*>(&copie)}) {
    RecordPut(R(*p), CPiece::kResteAPayer, 60.0);
    RecordPut(R(*p), CPiece::kTotalRegle, 40.0);
  }
  ASSERT_GE(copie.GDataTable::Update(copie.GetCurrent()), 0);
  ASSERT_GE(Paiement(copie, 25), 0);
  ASSERT_GE(Paiement(copie, 15), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();

  const Contenu stocke = Lire(TypePiece::kFacture, Prefixe(R(pieces)).c_str(),
                              RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece));
  ASSERT_EQ(stocke.paiements.size(), 2u);
  ASSERT_EQ(stocke.echeances.size(), 3u);
  const double montants[] = {25, 15, 60}, regles[] = {25, 15, 0};
  for (size_t i = 0; i < 3; ++i) {
    const uint8_t* e = stocke.echeances[i].data();
    EXPECT_EQ(RecordGet<int32_t>(e, CGEcheance::kNumEcheance), static_cast<int32_t>(i + 1));
    EXPECT_EQ(RecordGet<double>(e, CGEcheance::kMontant), montants[i]);
    EXPECT_EQ(RecordGet<double>(e, CGEcheance::kMontantRegle), regles[i]);
  }
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(RecordGet<int32_t>(stocke.echeances[i].data(), CGEcheance::kNumLettrage),
              RecordGet<int32_t>(stocke.paiements[i].data(), CPaiement::kNumLettrage));
  EXPECT_NE(RecordGet<int32_t>(stocke.paiements[0].data(), CPaiement::kNumLettrage), 0);
  EXPECT_EQ(RecordGet<double>(R(pieces), CPiece::kTotalRegle), 40);
  EXPECT_EQ(RecordGet<double>(R(pieces), CPiece::kTotalEcheances), 100);

  // Rewritten unchanged: the old allocations are undone and the same due
  // dates come back, each payment linked once.
  CPieceTemp copie2;
  ASSERT_TRUE(Rouvrir(pieces, copie2));
  // Opening recalculates the amount due from the lines; this invoice has
  // none, so its amount due is given by hand again, as above.
  RecordPut(R(copie2), CPiece::kResteAPayer, 60.0);
  ASSERT_GE(copie2.GDataTable::Update(copie2.GetCurrent()), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(true, copie2)) << pieces.GetErreurEnregistrement().GetString();
  const Contenu relu = Lire(TypePiece::kFacture, Prefixe(R(pieces)).c_str(),
                            RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece));
  ASSERT_EQ(relu.paiements.size(), 2u);
  ASSERT_EQ(relu.echeances.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(RecordGet<double>(relu.echeances[i].data(), CGEcheance::kMontant), montants[i]);
    EXPECT_EQ(RecordGet<double>(relu.echeances[i].data(), CGEcheance::kMontantRegle), regles[i]);
  }
  CEchLink liens;
  int nbLiens = 0;
  for (long pos = liens.GetFirst(CEchLink::kCleLien); pos >= 0; pos = liens.GetNext()) ++nbLiens;
  EXPECT_EQ(nbLiens, 2);
  EXPECT_EQ(RecordGet<double>(R(pieces), CPiece::kTotalEcheances), 100);
}

// A gift-voucher payment settles the voucher it used; a credit note paid
// out is issued, one taken is used. Each takes the stored payment's
// reference.
TEST_F(EnregistrementPieceTest, VoucherAndCreditNotePaymentsMoveTheirStates) {
  struct Cas {
    const char* nom;
    int table, cleOffset, etatOffset;
    uint8_t nature;
    double montant;
    int32_t etat;
  };
  const Cas cas[] = {
      {"gift voucher", kTableBons, 133, 153, 15, 20, 5},
      {"credit note issued", kTableAvoirs, 20, 16, 16, -20, 0},
      {"credit note used", kTableAvoirs, 40, 16, 16, 20, 2},
  };
  int32_t numero = 10;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    CPiece pieces;
    CPieceTemp copie;
    Entete(pieces, copie, TypePiece::kBonLivraison, "BL", ++numero);
    ASSERT_GE(Paiement(copie, c.montant, c.nature), 0);
    const uint8_t* p = R(*copie.GetPaiements());
    EDataTable bons(c.table, dossier.Schema());
    bons.InitBuffer();
    uint8_t* b = R(bons);
    RecordPut<int32_t>(b, c.table == kTableBons ? 1 : 0, numero);
    std::memcpy(b + c.cleOffset, p + CPaiement::kPrefixePiece, 8);
    std::memcpy(b + c.cleOffset + 8, p + CPaiement::kNumPaiement, 12);
    RecordPut<int32_t>(b, c.etatOffset, 1);
    const long pos = bons.Insert();
    ASSERT_GE(pos, 0);

    ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
    const Contenu stocke = Lire(TypePiece::kBonLivraison, Prefixe(R(pieces)).c_str(),
                                RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece));
    ASSERT_EQ(stocke.paiements.size(), 1u);
    const uint8_t* s = stocke.paiements[0].data();
    ASSERT_GE(bons.RePos(pos), 0);
    EXPECT_EQ(RecordGet<int32_t>(R(bons), c.etatOffset), c.etat);
    EXPECT_EQ(std::memcmp(R(bons) + c.cleOffset, s + CPaiement::kPrefixePiece, 8), 0);
    EXPECT_EQ(std::memcmp(R(bons) + c.cleOffset + 8, s + CPaiement::kNumPaiement, 12), 0);
  }
}

// A save that fails after everything is written leaves nothing: no header,
// line, payment, due date, stock move, and no open transaction; the caller
// gets the reason. The invoice took its number inside the save.
TEST_F(EnregistrementPieceTest, LateFailureRollsTheWholeSaveBack) {
  struct Cas {
    const char* nom;
    bool tiersRefuse, paiementRefuse;
    const char* raison;
  };
  const Cas cas[] = {
      {"party figures refused", true, false, "cumuls"},
      {"payment refused", false, true, "glement de 15"},
  };
  int32_t numero = 40;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tiersAccepte = !c.tiersRefuse;
    CPiece pieces;
    CPieceTemp copie;
    Entete(pieces, copie, TypePiece::kFacture, "FX", ++numero);
    ASSERT_GE(Ligne(copie, "A1", 4), 0);
    ASSERT_GE(Paiement(copie, 10), 0);
    ASSERT_GE(Paiement(copie, 15), 0);
    const std::string table = pieces.GetPaiements()->GetRubric()->GetName().GetString();
    if (c.paiementRefuse) {
      ASSERT_TRUE(Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 2))"));
    }
    const double avant = Sorties();
    EXPECT_FALSE(pieces.EnregistrerCopieTravail(false, copie));
    EXPECT_NE(std::string(pieces.GetErreurEnregistrement().GetString()).find(c.raison), std::string::npos)
        << pieces.GetErreurEnregistrement().GetString();
    EXPECT_FALSE(pieces.IsInTransaction());
    // The header as it was, not numbered, and nothing in the dossier.
    EXPECT_EQ(RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece), numero);
    CPiece toutes;
    CLigne lignes;
    CPaiement paiements;
    CGEcheance echeances;
    for (GDataTable* t : std::initializer_list<GDataTable*>{&toutes, &lignes, &paiements, &echeances})
      EXPECT_LT(t->GetFirst(0), 0);
    EXPECT_EQ(Sorties(), avant);
    if (c.paiementRefuse) {
      ASSERT_TRUE(Sql("DROP INDEX essai_refus"));
    }
  }
}

// The lines' articles that cannot be read refuse the save before any
// line is written: no transaction left, nothing written, the header as it
// was; once they can, the same document saves.
TEST_F(EnregistrementPieceTest, ArticlesThatCannotBeReadRefuseTheSaveAndLeaveNothing) {
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kFacture, "FY", 60);
  ASSERT_GE(Ligne(copie, "A1", 4), 0);
  ASSERT_GE(Paiement(copie, 10), 0);
  const double avant = Sorties();
  CArticle articles;
  const std::string table = articles.GetRubric()->GetName().GetString();
  ASSERT_TRUE(Sql("ALTER TABLE \"" + table + "\" RENAME TO essai_cache"));
  EXPECT_FALSE(pieces.EnregistrerCopieTravail(false, copie));
  EXPECT_FALSE(pieces.IsInTransaction());
  EXPECT_EQ(RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece), 60);
  ASSERT_TRUE(Sql("ALTER TABLE essai_cache RENAME TO \"" + table + "\""));
  CPiece toutes;
  CLigne lignes;
  CPaiement paiements;
  for (GDataTable* t : std::initializer_list<GDataTable*>{&toutes, &lignes, &paiements}) EXPECT_LT(t->GetFirst(0), 0);
  EXPECT_EQ(Sorties(), avant);
  EXPECT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_EQ(Sorties(), avant + 4);
}

// A commit refused at the very end (a rule the server checks only then)
// rolls the save back: no transaction left open, nothing written.
TEST_F(EnregistrementPieceTest, ACommitRefusedAtTheEndLeavesNoTransactionAndNothingWritten) {
  if (!DossiersOnServer()) GTEST_SKIP() << "a rule checked only at commit needs a deferred trigger of the server";
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kFacture, "FZ", 70);
  ASSERT_GE(Ligne(copie, "A1", 4), 0);
  ASSERT_GE(Paiement(copie, 10), 0);
  const std::string table = pieces.GetPaiements()->GetRubric()->GetName().GetString();
  ASSERT_TRUE(Sql("CREATE FUNCTION essai_refus_fin() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$BEGIN RAISE EXCEPTION 'refus'; END$$"));
  ASSERT_TRUE(Sql("CREATE CONSTRAINT TRIGGER essai_refus_fin AFTER INSERT ON \"" + table +
                  "\" DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION essai_refus_fin()"));
  const double avant = Sorties();
  EXPECT_FALSE(pieces.EnregistrerCopieTravail(false, copie));
  EXPECT_FALSE(pieces.IsInTransaction());
  EXPECT_EQ(RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece), 70);
  CPiece toutes;
  CLigne lignes;
  CPaiement paiements;
  for (GDataTable* t : std::initializer_list<GDataTable*>{&toutes, &lignes, &paiements}) EXPECT_LT(t->GetFirst(0), 0);
  EXPECT_EQ(Sorties(), avant);
  ASSERT_TRUE(Sql("DROP TRIGGER essai_refus_fin ON \"" + table + "\""));
  ASSERT_TRUE(Sql("DROP FUNCTION essai_refus_fin()"));
  // The dossier is free again: the same document saves.
  EXPECT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
}

TEST_F(EnregistrementPieceTest, ClosedDocumentRewrittenKeepsItsPayments) {
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kCommandeClient, "CC", 7);
  ASSERT_GE(Ligne(copie, "A1", 2, 2), 0);
  ASSERT_GE(Paiement(copie, 30), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  ASSERT_EQ(R(pieces)[CPiece::kCloture], 1);
  const std::string prefixe = Prefixe(R(pieces));
  const int32_t numero = RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece);
  const std::string libelle = reinterpret_cast<const char*>(
      Lire(TypePiece::kCommandeClient, prefixe.c_str(), numero).paiements.at(0).data() + CPaiement::kLibelle);
  EXPECT_EQ(libelle.rfind("Acompte sur ", 0), 0u) << libelle;

  CPieceTemp copie2;
  ASSERT_TRUE(Rouvrir(pieces, copie2));
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(true, copie2)) << pieces.GetErreurEnregistrement().GetString();
  const Contenu stocke = Lire(TypePiece::kCommandeClient, prefixe.c_str(), numero);
  ASSERT_EQ(stocke.paiements.size(), 1u);
  EXPECT_EQ(RecordGet<double>(stocke.paiements[0].data(), CPaiement::kMontant), 30);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stocke.paiements[0].data() + CPaiement::kLibelle)), libelle);
  EXPECT_EQ(RecordGet<double>(R(pieces), CPiece::kTotalRegle), 30);
  EXPECT_EQ(R(pieces)[CPiece::kCloture], 1);
}

// A ticked down payment gets its invoice; dropping it from the document
// deletes that invoice; an unticked one loses its down-payment data.
TEST_F(EnregistrementPieceTest, DownPaymentInvoicesFollowTheChoiceAndThePayments) {
  bool cocher = true;
  int proposes = 0;
  CPiece::SetChoixFacturesAcompte([&](std::vector<CPiece::ChoixAcompte>& choix) {
    proposes += static_cast<int>(choix.size());
    for (auto& item : choix) {
      EXPECT_NE(std::string(item.texte.GetString()).find("CHQ"), std::string::npos);
      item.coche = cocher;
    }
  });
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kCommandeClient, "CC", 8);
  ASSERT_GE(Paiement(copie, 50, 0, true), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_EQ(proposes, 1);
  const std::string prefixe = Prefixe(R(pieces));
  const int32_t numero = RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece);
  std::vector<uint8_t> paiement = Lire(TypePiece::kCommandeClient, prefixe.c_str(), numero).paiements.at(0);
  ASSERT_EQ(paiement[CPaiement::kAvecFactureAcompte], 1);
  const int32_t numeroFacture = RecordGet<int32_t>(paiement.data(), CPaiement::kNumeroAcompte);
  const std::string prefixeFacture(reinterpret_cast<const char*>(paiement.data() + CPaiement::kPrefixeAcompte));
  ASSERT_NE(numeroFacture, 0);
  CPiece factures;
  ASSERT_GE(factures.GetPiece(TypePiece::kFactureAcompte, prefixeFacture.c_str(), numeroFacture), 0);
  EXPECT_EQ(R(factures)[CPiece::kTypeTransfert], TypePiece::kCommandeClient);
  EXPECT_EQ(RecordGet<int32_t>(R(factures), CPiece::kNumeroTransfert), numero);

  // Rewritten with the payment kept: the invoice stays.
  CPieceTemp copie2;
  ASSERT_TRUE(Rouvrir(pieces, copie2));
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(true, copie2)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_GE(factures.GetPiece(TypePiece::kFactureAcompte, prefixeFacture.c_str(), numeroFacture), 0);
  EXPECT_EQ(proposes, 1);

  // Rewritten without it: the invoice goes.
  CPieceTemp copie3;
  ASSERT_TRUE(Rouvrir(pieces, copie3));
  CPaiement& paiementsCopie = *copie3.GetPaiements();
  ASSERT_GE(paiementsCopie.GetFirst(CPaiement::kCleDocument), 0);
  ASSERT_TRUE(paiementsCopie.GDataTable::DeleteOne(paiementsCopie.GetCurrent()));
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(true, copie3)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_LT(factures.GetPiece(TypePiece::kFactureAcompte, prefixeFacture.c_str(), numeroFacture), 0);
  EXPECT_TRUE(Lire(TypePiece::kCommandeClient, prefixe.c_str(), numero).paiements.empty());

  // Cancelled: stored without invoice and without down-payment data.
  cocher = false;
  CPieceTemp copie4;
  ASSERT_TRUE(Rouvrir(pieces, copie4));
  ASSERT_GE(Paiement(copie4, 20, 0, true), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(true, copie4)) << pieces.GetErreurEnregistrement().GetString();
  paiement = Lire(TypePiece::kCommandeClient, prefixe.c_str(), numero).paiements.at(0);
  EXPECT_EQ(paiement[CPaiement::kAvecFactureAcompte], 0);
  EXPECT_EQ(RecordGet<int32_t>(paiement.data(), CPaiement::kNumeroAcompte), 0);
}

TEST_F(EnregistrementPieceTest, DocumentBuiltByProgramIsSavedWithItsEffects) {
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kBonLivraison, "BL", 3);
  RecordPutText(R(pieces), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  pieces.SetKeyRangeLignes();
  ASSERT_GE(Ligne(pieces, "A1", 3), 0);
  ASSERT_GE(DocumentsDossier::AjouterPaiement(pieces, 12, "x"), 0);

  // Refused by the party: nothing written, stock untouched.
  tiersAccepte = false;
  EXPECT_LT(pieces.EnregistrerPiece(true, 0, nullptr, 0), 0);
  EXPECT_FALSE(pieces.GetErreurEnregistrement().IsEmpty());
  EXPECT_FALSE(pieces.IsInTransaction());
  EXPECT_FALSE(Lire(TypePiece::kBonLivraison, "BL", 3).entete);
  EXPECT_EQ(Sorties(), 0);

  tiersAccepte = true;
  ASSERT_GE(pieces.EnregistrerPiece(true, 0, nullptr, 0), 0) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_TRUE(Lire(TypePiece::kBonLivraison, "BL", 3).entete);
  EXPECT_NE(GetIdPiece(nullptr, TypePiece::kBonLivraison, "BL", 3), 0);
  EXPECT_EQ(RecordGet<double>(R(pieces), CPiece::kTotalRegle), 12);
  EXPECT_EQ(Sorties(), 3);
}

TEST_F(EnregistrementPieceTest, StockDocumentCopyHasNoPayments) {
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kSortieStock, "SS", 1);
  ASSERT_GE(pieces.Insert(), 0);
  ASSERT_GE(DocumentsDossier::AjouterPaiement(pieces, 5, "x"), 0);
  CPieceTemp copie;
  EXPECT_TRUE(pieces.CreerCopieTravail(copie, nullptr, 0));
  copie.SetKeyRangePaiements();
  EXPECT_LT(copie.GetPaiements()->GetFirst(CPaiement::kCleDocument), 0);
}

}  // namespace

namespace {

// A progress list whose user asks to stop once it has shown `lignes` lines.
struct ProgressionArretee : ListeProgression {
  explicit ProgressionArretee(int n) : lignes(n) {}
  void SetTitre(const Chaine&) override {}
  void Ajouter(const Chaine&) override { ++vues; }
  bool IsArretDemande() override { return vues >= lignes; }
  int lignes, vues = 0;
};

// A document built by program goes through the line recalculation: a text
// line that carries an article becomes an article line and moves the
// stock; a stop asked during the recalculation saves nothing, and a working
// copy filled with one answers false.
TEST_F(EnregistrementPieceTest, SaveAndWorkingCopyRecalculateTheLines) {
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kBonLivraison, "BL", 4);
  RecordPutText(R(pieces), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  pieces.SetKeyRangeLignes();
  ASSERT_GE(Ligne(pieces, "A1", 1), 0);
  ASSERT_GE(Ligne(pieces, "A1", 2), 0);
  R(*pieces.GetLignes())[CLigne::kTypeLigne] = CLigne::kLigneTexte;
  ASSERT_GE(pieces.GetLignes()->Update(pieces.GetLignes()->GetCurrent()), 0);

  ProgressionArretee arret(1);
  EXPECT_LT(pieces.EnregistrerPiece(true, 0, &arret, 1), 0);
  EXPECT_FALSE(pieces.IsInTransaction());
  EXPECT_FALSE(Lire(TypePiece::kBonLivraison, "BL", 4).entete);
  EXPECT_EQ(Sorties(), 0);

  ASSERT_GE(pieces.EnregistrerPiece(true, 0, nullptr, 0), 0) << pieces.GetErreurEnregistrement().GetString();
  const Contenu c = Lire(TypePiece::kBonLivraison, "BL", 4);
  ASSERT_EQ(c.lignes.size(), 2u);
  EXPECT_EQ(c.lignes[1][CLigne::kTypeLigne], CLigne::kLigneArticle);
  EXPECT_EQ(Sorties(), 3);

  CPieceTemp copie;
  ProgressionArretee arretCopie(1);
  EXPECT_FALSE(pieces.CreerCopieTravail(copie, &arretCopie, 1));
  EXPECT_TRUE(pieces.CreerCopieTravail(copie, nullptr, 0)) << "an old copy is replaced";
  copie.SetKeyRangeLignes();
  int lignes = 0;
  for (long pos = copie.GetLignes()->GetFirst(CLigne::kCleLigne); pos >= 0; pos = copie.GetLignes()->GetNext())
    ++lignes;
  EXPECT_EQ(lignes, 2);
  EXPECT_EQ(Sorties(), 3) << "the old copy goes without effects";
}

// Reopening copies every line as it is stored once recalculated: the line
// that the recalculation rewrites as rewritten, the others as they were,
// each with its description.
TEST_F(EnregistrementPieceTest, WorkingCopyHoldsTheLinesAsStoredAfterTheRecalculation) {
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kBonLivraison, "BL", 5);
  RecordPutText(R(pieces), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  pieces.SetKeyRangeLignes();
  CLigne& lignes = *pieces.GetLignes();
  for (int i = 1; i <= 3; ++i) ASSERT_GE(Ligne(pieces, "A1", i, 0, "description " + std::to_string(i)), 0);
  ASSERT_GE(pieces.EnregistrerPiece(true, 0, nullptr, 0), 0) << pieces.GetErreurEnregistrement().GetString();
  // The second line stored as a text line with an article: the
  // recalculation makes it an article line again.
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  ASSERT_GE(lignes.GetNext(), 0);
  R(lignes)[CLigne::kTypeLigne] = CLigne::kLigneTexte;
  ASSERT_GE(lignes.Update(lignes.GetCurrent()), 0);

  CPieceTemp copie;
  ASSERT_TRUE(Rouvrir(pieces, copie));
  const Contenu stockees = Lire(TypePiece::kBonLivraison, "BL", 5);
  ASSERT_EQ(stockees.lignes.size(), 3u);
  EXPECT_EQ(stockees.lignes[1][CLigne::kTypeLigne], CLigne::kLigneArticle);
  copie.SetKeyRangeLignes();
  CLigne& copiees = *copie.GetLignes();
  size_t n = 0;
  for (long pos = copiees.GetFirst(CLigne::kCleLigne); pos >= 0; pos = copiees.GetNext(), ++n) {
    ASSERT_LT(n, stockees.lignes.size());
    EXPECT_EQ(std::vector<uint8_t>(R(copiees), R(copiees) + CLigne::kTailleDonnees), stockees.lignes[n])
        << "line " << n + 1;
    EXPECT_EQ(copiees.GetDescription(), "description " + std::to_string(n + 1));
  }
  EXPECT_EQ(n, 3u);
}

}  // namespace

namespace {

// In the register, a ticket line of reservation kind reserves its article
// for the customer when the ticket is written; writing the ticket again
// leaves one reservation, not two.
TEST_F(EnregistrementPieceTest, RegisterTicketLineReservesItsArticleOnce) {
  dossier.App().SetFrontOffice(true);
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kTicketCaisse, "T", 5);
  ASSERT_GE(pieces.GDataTable::Insert(), 0);
  copie.SetKeyRangeLignes();
  ASSERT_GE(Ligne(copie, "A1", 2), 0);
  R(*copie.GetLignes())[CLigne::kTypeLigneTicket] = 4;
  ASSERT_GE(copie.GetLignes()->Update(copie.GetLignes()->GetCurrent()), 0);
  auto reservations = [] {
    CReservArt r;
    int n = 0;
    for (long pos = r.GetFirst(0); pos >= 0; pos = r.GetNext()) ++n;
    return n;
  };
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(true, copie)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_EQ(reservations(), 1);
  EXPECT_TRUE(CReservArt().ExisteReservations("T", 5));
  CPieceTemp copie2;
  ASSERT_TRUE(Rouvrir(pieces, copie2));
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(true, copie2)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_EQ(reservations(), 1);
  dossier.App().SetFrontOffice(false);
}

// Another station holds a document (its logical lock and its record lock):
// saving this station's working copy of it is refused at once, as its
// update is, and leaves everything, that station's hold included, as it was.
TEST_F(EnregistrementPieceTest, WorkingCopyOfADocumentHeldByAnotherStationIsRefused) {
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kFacture, "", 0);
  ASSERT_GE(Ligne(copie, "A1", 2), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  const int32_t numero = RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece);
  const std::string prefixe = Prefixe(R(pieces));
  const Contenu avant = Lire(TypePiece::kFacture, prefixe.c_str(), numero);
  const int cumulsAvant = cumuls;
  CPieceTemp copie2;
  ASSERT_TRUE(Rouvrir(pieces, copie2));
  const long pos = pieces.GetCurrent();
  CLigne& lignesCopie = *copie2.GetLignes();
  ASSERT_GE(lignesCopie.GetFirst(CLigne::kCleLigne), 0);
  RecordPut(R(lignesCopie), CLigne::kQuantite, 5.0);
  ASSERT_GE(lignesCopie.GDataTable::Update(lignesCopie.GetCurrent()), 0);

  OtherStation autre(dossier.Folder(), [numero, prefixe] {
    static CPiece* p = new CPiece;  // holds the document until the process ends
    const long pos = p->GetPiece(TypePiece::kFacture, prefixe.c_str(), numero);
    return pos >= 0 && !p->IsPieceVerrouillee(nullptr, pos, false, false);
  });
  ASSERT_TRUE(autre.IsReady());
  // What the update and the delete of the document answer.
  CPiece autreTable;
  ASSERT_GE(autreTable.RePos(pos), 0);
  EXPECT_LT(autreTable.Update(pos), 0);
  EXPECT_EQ(autreTable.IsError(), dbRecordLocked);
  EXPECT_FALSE(autreTable.DeleteOne(pos));

  EXPECT_FALSE(pieces.EnregistrerCopieTravail(true, copie2));
  EXPECT_EQ(pieces.IsError(), dbRecordLocked);
  const std::string erreur = pieces.GetErreurEnregistrement().GetString();
  EXPECT_NE(erreur.find("verrouill\xE9" "e par un autre poste"), std::string::npos) << erreur;
  EXPECT_FALSE(pieces.IsInTransaction());
  // The stored lines, stock and party figures unchanged.
  const Contenu apres = Lire(TypePiece::kFacture, prefixe.c_str(), numero);
  ASSERT_TRUE(apres.entete);
  EXPECT_EQ(apres.lignes, avant.lignes);
  EXPECT_EQ(Sorties(), 2);
  EXPECT_EQ(cumuls, cumulsAvant);
  // The other station still holds it: its logical lock and its record lock.
  EXPECT_TRUE(pieces.IsLockedElsewhere(pos));
  CLock locks;
  EXPECT_GE(locks.FindLock(R(pieces)), 0);
  CPiece autreFenetre;
  EXPECT_TRUE(autreFenetre.IsPieceVerrouillee(nullptr, pos, false, false));
}

// The save builds what it can from the working copy before it takes the
// dossier; the article it moves is read when the dossier is held: another
// station's sale and new price, made after the document window read the
// article, are neither lost nor overwritten.
TEST_F(EnregistrementPieceTest, AnArticleChangedElsewhereAfterTheWindowReadItIsMovedFromItsStoredState) {
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kFacture, "", 0);
  ASSERT_GE(Ligne(copie, "A1", 2), 0);
  char code[CArticle::kCodeArtSize] = "A1";
  CArticle lue;  // as the window read it
  ASSERT_GE(lue.GetEqual(0, code, sizeof code), 0);
  ASSERT_EQ(RecordGet<double>(R(lue), CArticle::kQteSorties), 0);

  OtherStation autre(dossier.Folder(), [code] {
    CArticle a;
    if (a.GetEqual(0, code, sizeof code) < 0) return false;
    RecordPut<double>(R(a), CArticle::kQteSorties, 10.0);
    RecordPut<double>(R(a), CArticle::kPxVenteHT, 12.5);
    return a.GDataTable::Update(a.GetCurrent()) >= 0;
  });
  ASSERT_TRUE(autre.IsReady());

  ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_EQ(Sorties(), 12);
  CArticle stocke;
  ASSERT_GE(stocke.GetEqual(0, code, sizeof code), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(stocke), CArticle::kPxVenteHT), 12.5);
  const Contenu c =
      Lire(TypePiece::kFacture, Prefixe(R(pieces)).c_str(), RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece));
  ASSERT_EQ(c.lignes.size(), 1u);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c.lignes[0].data(), CLigne::kQuantite), 2);
}

// Several lines of one article, between lines of another, each move it from
// what the line before wrote: quantities and values add up, at the
// article's average price. Every till that had a moved article learns it
// changed, not one that had an article left alone. A save refused late,
// after the moves, leaves the articles as they were, unlocked, and the same
// document object then saves and moves them once.
TEST_F(EnregistrementPieceTest, LinesOfOneArticleAddUpAndTheTillsThatHadItLearnItChanged) {
  CArticle articles;
  for (const char* code : {"A1", "A2", "A3"}) {
    char cle[CArticle::kCodeArtSize] = {};
    std::strcpy(cle, code);
    if (articles.GetEqual(0, cle, sizeof cle) < 0) {
      articles.InitBuffer();
      std::strcpy(reinterpret_cast<char*>(R(articles)), code);
      ASSERT_GE(articles.Insert(), 0);
    }
    // 20 in stock worth 50: an average price of 2.5 that sales keep.
    RecordPut<double>(R(articles), CArticle::kQteInventaire, 20.0);
    RecordPut<double>(R(articles), CArticle::kValInventaire, 50.0);
    ASSERT_GE(articles.GDataTable::Update(articles.GetCurrent()), 0);
  }
  CJlEnvoiCaisse journal;
  const int art = CJlEnvoiCaisse::typeArticle;
  for (const auto& [caisse, code] : {std::pair{"001", "A1"}, {"002", "A1"}, {"001", "A2"}, {"001", "A3"}})
    ASSERT_TRUE(journal.Journaliser(art, caisse, code, "", ""));
  struct Stock {
    double sorties, valeur;
  };
  const auto stock = [](const char* code) {
    CArticle a;
    char cle[CArticle::kCodeArtSize] = {};
    std::strcpy(cle, code);
    if (a.GetEqual(0, cle, sizeof cle) < 0) return Stock{-1, -1};
    return Stock{RecordGet<double>(R(a), CArticle::kQteSorties), RecordGet<double>(R(a), CArticle::kValSorties)};
  };
  const auto autrePosteVerrouille = [&](const char* code) {
    OtherStation autre(dossier.Folder(), [code] {
      CArticle a;
      char cle[CArticle::kCodeArtSize] = {};
      std::strcpy(cle, code);
      const long pos = a.GetEqual(0, cle, sizeof cle);
      return pos >= 0 && a.Lock(pos, false) >= 0;
    });
    return autre.IsReady();
  };

  CPiece pieces;
  for (const bool refusee : {true, false}) {
    SCOPED_TRACE(refusee ? "refused" : "saved");
    tiersAccepte = !refusee;
    CPieceTemp copie;
    Entete(pieces, copie, TypePiece::kFacture, "FL", 70);
    for (const auto& [code, quantite] : {std::pair{"A1", 2.0}, {"A2", 1.0}, {"A1", 3.0}, {"A1", -1.0}, {"A2", 4.0}})
      ASSERT_GE(Ligne(copie, code, quantite), 0);
    EXPECT_EQ(pieces.EnregistrerCopieTravail(false, copie), !refusee) << pieces.GetErreurEnregistrement().GetString();
    EXPECT_FALSE(pieces.IsInTransaction());
    const double fois = refusee ? 0 : 1;
    for (const auto& [code, quantite] : {std::pair{"A1", 4.0}, {"A2", 5.0}, {"A3", 0.0}}) {
      SCOPED_TRACE(code);
      const Stock s = stock(code);
      EXPECT_EQ(s.sorties, fois * quantite);
      EXPECT_EQ(s.valeur, fois * quantite * 2.5);
      EXPECT_TRUE(autrePosteVerrouille(code));
    }
    EXPECT_EQ(journal.EstAEnvoyer(art, "001", "A1", "", ""), refusee ? 0 : 1);
    EXPECT_EQ(journal.EstAEnvoyer(art, "002", "A1", "", ""), refusee ? 0 : 1);
    EXPECT_EQ(journal.EstAEnvoyer(art, "001", "A2", "", ""), refusee ? 0 : 1);
    EXPECT_EQ(journal.EstAEnvoyer(art, "001", "A3", "", ""), 0);
    EXPECT_EQ(journal.EstAEnvoyer(art, "002", "A2", "", ""), 1);  // never sent there
  }
}

// The save takes the document only for its own writes: a lock the document
// window holds stays held after it, and no lock of its own is left.
TEST_F(EnregistrementPieceTest, SavingAWorkingCopyReleasesOnlyTheLockItTook) {
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kFacture, "", 0);
  ASSERT_GE(Ligne(copie, "A1", 2), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  const int32_t numero = RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece);
  const std::string prefixe = Prefixe(R(pieces));
  const auto autrePostePrend = [&] {
    OtherStation autre(dossier.Folder(), [numero, prefixe] {
      CPiece p;
      const long pos = p.GetPiece(TypePiece::kFacture, prefixe.c_str(), numero);
      return pos >= 0 && p.Lock(pos, false) >= 0;
    });
    return autre.IsReady();
  };
  const auto sauver = [&](double quantite) {
    CPieceTemp travail;
    if (!Rouvrir(pieces, travail)) return false;
    CLigne& lignes = *travail.GetLignes();
    if (lignes.GetFirst(CLigne::kCleLigne) < 0) return false;
    RecordPut(R(lignes), CLigne::kQuantite, quantite);
    return lignes.GDataTable::Update(lignes.GetCurrent()) >= 0 && pieces.EnregistrerCopieTravail(true, travail);
  };

  // Held by this station's document window.
  const long pos = pieces.GetPiece(TypePiece::kFacture, prefixe.c_str(), numero);
  ASSERT_GE(pos, 0);
  ASSERT_FALSE(pieces.IsPieceVerrouillee(nullptr, pos, false, false));
  ASSERT_TRUE(sauver(5)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_DOUBLE_EQ(RecordGet<double>(Lire(TypePiece::kFacture, prefixe.c_str(), numero).lignes[0].data(),
                                     CLigne::kQuantite),
                   5);
  EXPECT_FALSE(pieces.IsInTransaction());
  EXPECT_EQ(pieces.GetLockedPosition(), pos);
  EXPECT_FALSE(autrePostePrend());
  pieces.Unlock();
  EXPECT_TRUE(autrePostePrend());

  // Held by nobody: the save leaves it so.
  ASSERT_TRUE(sauver(3)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_EQ(pieces.GetLockedPosition(), -1);
  EXPECT_TRUE(autrePostePrend());
}

// A stored document written again gives up what it moved first, as its
// window does before the save: an invoice made from an order, or typed,
// takes its quantity out of stock once and stays once in its customer's
// figures however often it is saved; the order line stays delivered.
TEST_F(EnregistrementPieceTest, AStoredDocumentWrittenAgainAfterGivingUpItsEffectsMovesThemOnce) {
  CPiece commande;
  CPieceTemp copie;
  Entete(commande, copie, TypePiece::kCommandeClient, "", 0);
  ASSERT_GE(Ligne(copie, "A1", 4), 0);
  ASSERT_TRUE(commande.EnregistrerCopieTravail(false, copie)) << commande.GetErreurEnregistrement().GetString();
  const auto livree = [&] {
    commande.SetKeyRangeLignes();
    CLigne& lignes = *commande.GetLignes();
    return lignes.GetFirst(CLigne::kCleLigne) >= 0 ? RecordGet<double>(R(lignes), CLigne::kQteLivree) : -1;
  };
  const auto reecrire = [&](CPiece& piece) {
    CPieceTemp travail;
    ASSERT_TRUE(Rouvrir(piece, travail));
    ASSERT_TRUE(piece.AnnulerEffetsPiece()) << piece.GetErreurStock().GetString();
    ASSERT_TRUE(piece.EnregistrerCopieTravail(true, travail)) << piece.GetErreurEnregistrement().GetString();
    EXPECT_FALSE(piece.IsInTransaction());
  };
  EXPECT_EQ(Sorties(), 0);
  cumuls = 0;

  CPiece facture;
  DocumentsDossier::NouvellePiece(facture, TypePiece::kFacture, "", 0);
  CPiece::CopiePiece c;
  c.mode = 1;
  c.cible = &facture;
  c.numeroter = true;
  ASSERT_GE(commande.CopierPiece(c), 0) << commande.GetErreurEnregistrement().GetString();
  EXPECT_EQ(Sorties(), 4);
  EXPECT_EQ(livree(), 4);
  const int cumulsFacture = cumuls;
  for (int fois = 0; fois < 2; ++fois) {
    SCOPED_TRACE(fois);
    ASSERT_NO_FATAL_FAILURE(reecrire(facture));
    EXPECT_EQ(Sorties(), 4);
    EXPECT_EQ(livree(), 4);
    EXPECT_EQ(cumuls, cumulsFacture);
  }

  CPiece tapee;
  CPieceTemp copieTapee;
  Entete(tapee, copieTapee, TypePiece::kFacture, "", 0);
  ASSERT_GE(Ligne(copieTapee, "A1", 2), 0);
  ASSERT_TRUE(tapee.EnregistrerCopieTravail(false, copieTapee)) << tapee.GetErreurEnregistrement().GetString();
  EXPECT_EQ(Sorties(), 6);
  ASSERT_NO_FATAL_FAILURE(reecrire(tapee));
  EXPECT_EQ(Sorties(), 6);
  EXPECT_EQ(cumuls, cumulsFacture + 1);
  // The statistics too: the two invoices' exits and sales once, the order
  // delivered whole.
  EXPECT_EQ(StatTotale(dict::StatArt::Sorties), 6);
  EXPECT_EQ(StatTotale(dict::StatArt::QteVentes), 6);
  EXPECT_EQ(StatTotale(dict::StatArt::QteCdeClient), 0);
}

// An invoice books its exits, sales and margins in the month of its date,
// through the save's stock update: its net amount, its amount including
// tax and its margin over the line's cost.
TEST_F(EnregistrementPieceTest, AnInvoiceBooksItsSalesAndMarginsInItsMonth) {
  {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "A1";
    const long pos = articles.GetEqual(0, cle, sizeof cle);
    ASSERT_GE(pos, 0);
    RecordPut(R(articles), CArticle::kPxAchat, 3.0);
    RecordPut(R(articles), CArticle::kPxRevient, 3.0);
    ASSERT_GE(articles.Update(pos), 0);
  }
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kFacture, "", 0);
  ASSERT_GE(LignePrix(copie, "A1", 4, 10), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  // At the article's cost of 3.
  EXPECT_EQ(Stat(dict::StatArt::SortiesMois, 3), 4);
  EXPECT_EQ(Stat(dict::StatArt::SortiesMois, 3, 1), 12);
  EXPECT_EQ(Stat(dict::StatArt::VentesMois, 3), 4);
  EXPECT_EQ(Stat(dict::StatArt::VentesMois, 3, 1), 12);
  EXPECT_EQ(Stat(dict::StatArt::MontantVentesNet, 3), 40);
  // No tax rate in the dossier.
  EXPECT_EQ(Stat(dict::StatArt::MontantTTCMois, 3), 40);
  EXPECT_EQ(Stat(dict::StatArt::Marge, 3), 40 - 12);
  EXPECT_EQ(Stat(dict::StatArt::VentesCaisseMois, 3), 0);
  EXPECT_EQ(Stat(dict::StatArt::MontantVentesNetCaisse, 3), 0);
}

// An invoice whose save fails at the last write of its header leaves
// every statistics record as it was; once it can, the same save books.
TEST_F(EnregistrementPieceTest, AFailedHeaderWriteLeavesTheStatisticsAsTheyWere) {
  {
    CPiece pieces;
    CPieceTemp copie;
    Entete(pieces, copie, TypePiece::kFacture, "", 0);
    ASSERT_GE(LignePrix(copie, "A1", 2, 10), 0);
    ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  }
  const std::vector<std::vector<uint8_t>> avant = Statistiques();
  ASSERT_EQ(avant.size(), 1u);
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kFacture, "", 0);
  ASSERT_GE(LignePrix(copie, "A1", 2, 10), 0);
  // The header's last write, with the totals of its lines, meets the
  // first invoice's: both cannot be stored.
  const std::string table = pieces.GetRubric()->GetName().GetString();
  const std::string total = std::to_string(CPiece::kTotalHTNet);
  if (DossiersOnServer()) {
    ASSERT_TRUE(Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substring(rec from " + total +
                    " + 1 for 8))"));
  } else {
    ASSERT_TRUE(Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(rec, " + total + " + 1, 8))"));
  }
  EXPECT_FALSE(pieces.EnregistrerCopieTravail(false, copie));
  EXPECT_FALSE(pieces.IsInTransaction());
  EXPECT_EQ(Statistiques(), avant);
  ASSERT_TRUE(Sql("DROP INDEX essai_refus"));
  EXPECT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_EQ(Stat(dict::StatArt::SortiesMois, 3), 4);
}

// A statistics record that cannot be written, new or already there,
// refuses the save with the article named instead of being passed over:
// nothing of the document is left, the article's stock and every
// statistics record are as they were; once it can, the same save books.
TEST_F(EnregistrementPieceTest, StatisticsThatCannotBeWrittenRefuseTheSave) {
  // The March exits of a record of another article, which the booking's
  // write must not meet: the new record's 0, then the second invoice's 6.
  const int sorties = dict::StatArt::SortiesMois.offset + 16 * 2;
  const std::string table = CStatArt().GetRubric()->GetName().GetString();
  const auto refuser = [&](double valeur) {
    CStatArt autre;
    autre.InitBuffer();
    auto* r = R(autre);
    std::strcpy(reinterpret_cast<char*>(r), "ZZ");
    RecordPut<uint16_t>(r, dict::StatArt::Annee.offset, 2026);
    RecordPut(r, sorties, valeur);
    const std::string debut = std::to_string(sorties);
    return autre.Insert() >= 0 &&
           Sql(DossiersOnServer() ? "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substring(rec from " + debut +
                                        " + 1 for 8))"
                                  : "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(rec, " + debut + " + 1, 8))");
  };
  const auto liberer = [&] {
    CStatArt autre;
    char cle[dict::StatArt::Annee.End()] = "ZZ";
    RecordPut<uint16_t>(reinterpret_cast<uint8_t*>(cle), dict::StatArt::Annee.offset, 2026);
    return Sql("DROP INDEX essai_refus") && autre.GetEqual(0, cle, sizeof cle) >= 0 && autre.DeleteOne();
  };
  int32_t numero = 60;
  for (const bool existant : {false, true}) {
    SCOPED_TRACE(existant ? "a record already there" : "a new record");
    CPiece pieces;
    CPieceTemp copie;
    Entete(pieces, copie, TypePiece::kFacture, "FS", ++numero);
    ASSERT_GE(LignePrix(copie, "A1", 3, 10), 0);
    const double avant = Sorties();
    ASSERT_TRUE(refuser(existant ? 6 : 0));
    const std::vector<std::vector<uint8_t>> statistiques = Statistiques();
    EXPECT_FALSE(pieces.EnregistrerCopieTravail(false, copie));
    EXPECT_FALSE(pieces.IsInTransaction());
    EXPECT_GE(pieces.GetErreurEnregistrement().Find(Chaine("Les statistiques de l'article A1")), 0)
        << pieces.GetErreurEnregistrement().GetString();
    EXPECT_EQ(Statistiques(), statistiques);
    ASSERT_TRUE(liberer());
    EXPECT_LT(CPiece().GetPiece(TypePiece::kFacture, "FS", numero), 0);
    EXPECT_EQ(Sorties(), avant);
    EXPECT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
    EXPECT_EQ(Sorties(), avant + 3);
  }
  EXPECT_EQ(Stat(dict::StatArt::SortiesMois, 3), 6);
}

// In the register a ticket books its lines in the ticket's own save: its
// exits, its sales and the register's sales and margins.
TEST_F(EnregistrementPieceTest, ARegisterTicketBooksItsLinesInItsSave) {
  dossier.App().SetFrontOffice(true);
  CPiece pieces;
  CPieceTemp copie;
  Entete(pieces, copie, TypePiece::kTicketCaisse, "T", 6);
  ASSERT_GE(pieces.GDataTable::Insert(), 0);
  copie.SetKeyRangeLignes();
  ASSERT_GE(LignePrix(copie, "A1", 2, 5), 0);
  const bool ok = pieces.EnregistrerCopieTravail(true, copie);
  dossier.App().SetFrontOffice(false);
  ASSERT_TRUE(ok) << pieces.GetErreurEnregistrement().GetString();
  EXPECT_EQ(Stat(dict::StatArt::SortiesMois, 3), 2);
  EXPECT_EQ(Stat(dict::StatArt::VentesMois, 3), 2);
  EXPECT_EQ(Stat(dict::StatArt::VentesCaisseMois, 3), 2);
  EXPECT_EQ(Stat(dict::StatArt::MontantVentesNetCaisse, 3), 10);
  EXPECT_EQ(Stat(dict::StatArt::MontantVentesNet, 3), 10);
}

}  // namespace

}  // namespace enregistrement_piece_test
