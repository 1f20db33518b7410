// Creating a document from another (copies, transfers carrying forward
// what an order still has to deliver, credit notes, simulations) and the
// stock check that a transfer runs first.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/sTime.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceTxt.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/palvik/GenerateBTSetting.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/ScopedEnv.h"

namespace transformer_piece_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
double D(EDataTable& t, int offset) { return RecordGet<double>(R(t), offset); }

struct Ligne {
  uint8_t type = CLigne::kLigneArticle;
  const char* article = "A1";
  double quantite = 0, livree = 0;
};

class TransformerPieceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    // The customers' running figures: each update recorded.
    PartyEffects::SetMajCumulsClient([this](uint8_t*, bool ajout, double, bool majSolde) {
      majCumuls.push_back({ajout, majSolde});
      return true;
    });
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    CPiece::SetDialoguesRupture({});
  }

  void Article(const char* code, double stock, bool horsStock = false) {
    CArticle articles;
    articles.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(R(articles)), code);
    RecordPut(R(articles), CArticle::kQteEntrees, stock);
    R(articles)[CArticle::kHorsStock] = horsStock ? 1 : 0;
    ASSERT_GE(articles.Insert(), 0);
  }
  // A written document with its lines, left current in `p`.
  long Piece(CPiece& p, uint8_t type, int32_t numero, const std::vector<Ligne>& lignes) {
    DocumentsDossier::NouvellePiece(p, type, "A", numero);
    RecordPutText(R(p), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    const long pos = p.Insert();
    if (pos < 0) return pos;
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    for (const Ligne& x : lignes) {
      l.InitBuffer();
      std::memcpy(R(l), p.GetBuffer(), CPiece::kTailleIdentite);
      l.NouveauGroupe();
      R(l)[CLigne::kTypeLigne] = x.type;
      if (x.type == CLigne::kLigneArticle) std::strcpy(reinterpret_cast<char*>(R(l) + CLigne::kCodeArticle), x.article);
      std::strcpy(reinterpret_cast<char*>(R(l) + CLigne::kCodeDepot), "1");
      RecordPut(R(l), CLigne::kQuantite, x.quantite);
      RecordPut(R(l), CLigne::kQteLivree, x.livree);
      RecordPut(R(l), CLigne::kPxUnitHT, 10.0);
      if (l.Insert() < 0) return -1;
    }
    return p.RePosPiece(pos) ? pos : -1;
  }
  // The lines of the document in `p`'s buffer: kind, quantity, delivered,
  // settled and ordered quantities.
  struct Vue {
    uint8_t type;
    double quantite, livree, soldee, commandee;
    int32_t origine;
    bool operator==(const Vue&) const = default;
  };
  static std::vector<Vue> Lignes(CPiece& p) {
    std::vector<Vue> v;
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    for (long pos = l.GetFirst(CLigne::kCleLigne); pos >= 0; pos = l.GetNext())
      v.push_back({R(l)[CLigne::kTypeLigne], D(l, CLigne::kQuantite), D(l, CLigne::kQteLivree),
                   D(l, CLigne::kQteSoldee), D(l, CLigne::kQteCommandee),
                   RecordGet<int32_t>(R(l), CLigne::kIdLigneOrigine)});
    return v;
  }
  void StockControle(bool on) {
    static_cast<uint8_t*>(dossier.Societe().GetBuffer())[2349] = on ? 1 : 0;
  }
  bool Sql(const std::string& sql) { return dossier.Sql(sql); }

  DocumentsDossier dossier;
  std::vector<std::pair<bool, bool>> majCumuls;
};

// The shortages of one document, by case; the demand of two lines of one
// article adds up against the same stock.
TEST_F(TransformerPieceTest, StockCheckCountsEveryLineOfAnArticleAgainstOneStock) {
  Article("A1", 10);
  Article("HS", 0, true);
  struct Cas {
    const char* nom;
    uint8_t type;
    std::vector<Ligne> lignes;
    bool inverser;
    bool rupture;
  };
  const std::vector<Cas> cas = {
      {"one line within the stock", 21, {{1, "A1", 6}}, false, false},
      {"two lines of one article beyond it", 21, {{1, "A1", 6}, {1, "A1", 6}}, false, true},
      {"exactly the stock", 22, {{1, "A1", 4}, {1, "A1", 6}}, false, false},
      {"one above the stock", 22, {{1, "A1", 5}, {1, "A1", 6}}, false, true},
      {"credit note gives back", 23, {{1, "A1", 6}, {1, "A1", 6}}, true, false},
      {"non-stock article", 21, {{1, "HS", 50}}, false, false},
      {"text line", 21, {{CLigne::kLigneTexte, "", 50}}, false, false},
      {"supplier order", 10, {{1, "A1", 50}}, false, false},
  };
  int32_t numero = 1;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    CPiece p;
    ASSERT_GE(Piece(p, c.type, numero++, c.lignes), 0);
    CPiece::RupturesStock ruptures;
    p.CalcRupturesStock(true, c.inverser, nullptr, ruptures);
    EXPECT_EQ(!ruptures.pieces.empty(), c.rupture);
    if (c.rupture) {
      EXPECT_EQ(std::string(CPiece::DetailRupturesStock(ruptures, true).GetString()), "    - A1 \n");
    }
  }
}

// Two orders of 6 against a stock of 10: each passes alone, the second is
// short when both are examined together; the answer follows the company
// setting and the user's choice.
TEST_F(TransformerPieceTest, StockCheckCumulatesTheDemandOfSeveralDocuments) {
  Article("A1", 10);
  CPiece p;
  ASSERT_GE(Piece(p, 21, 1, {{1, "A1", 6}}), 0);
  ASSERT_GE(Piece(p, 21, 2, {{1, "A1", 6}}), 0);
  CPiece::RupturesStock seule;
  p.CalcRupturesStock(true, false, nullptr, seule);
  EXPECT_TRUE(seule.pieces.empty());

  CPiece::RupturesStock ensemble;
  p.CalcRupturesStock(false, false, nullptr, ensemble);
  ASSERT_EQ(ensemble.pieces.size(), 1u);
  EXPECT_EQ(RecordGet<int32_t>(R(p), CPiece::kNumeroPiece), 2) << "the current document is kept";
  const std::string detail = CPiece::DetailRupturesStock(ensemble, false).GetString();
  EXPECT_NE(detail.find(std::string(p.GetTitrePiece(false).GetString()) + " ("), std::string::npos) << detail;
  EXPECT_NE(detail.find("    - A1"), std::string::npos) << detail;

  StockControle(false);
  EXPECT_TRUE(p.VerifierStockTransfert(false, false, nullptr));
  StockControle(true);
  EXPECT_FALSE(p.VerifierStockTransfert(false, false, nullptr)) << "the user did not answer Yes";
  EXPECT_TRUE(p.VerifierStockTransfert(true, false, nullptr));
}

// With the company's transfer notes the warning carries the box
// "GenerateBT": it opens as the last Yes left it, No writes nothing, and Yes
// with the box ticked opens the stock per depot on the articles listed,
// whose OK or Cancel is the answer. Without them nothing is read or written.
TEST_F(TransformerPieceTest, StockCheckWithTransferNotesAsksTheBoxThenTheDepots) {
  char racine[] = "/tmp/generatebt-XXXXXX";
  ASSERT_TRUE(mkdtemp(racine));
  ScopedEnv settings("TRALON_SETTINGS_ROOT", racine);
  const ERegValue valeur(ERegKey("Settings"), "GenerateBT");
  Article("A1", 10);
  CPiece p;
  ASSERT_GE(Piece(p, TypePiece::kCommandeClient, 1, {{1, "A1", 12}}), 0);
  StockControle(true);
  uint8_t* societe = static_cast<uint8_t*>(dossier.Societe().GetBuffer());
  societe[dict::Societe::OptionStockDepot.offset] = 1;

  std::vector<bool> ouverte;
  int reponse = EAppServices::kIdNo, appels = 0;
  bool cocher = true, okDepots = false;
  CPiece::TransfertsRupture recus;
  CPiece::SetDialoguesRupture(
      {[&](QWidget*, const Chaine&, const Chaine&, bool& coche) {
         ouverte.push_back(coche);
         coche = cocher;
         return reponse;
       },
       [&](QWidget*, const CPiece::TransfertsRupture& t) {
         ++appels;
         recus = t;
         return okDepots;
       }});
  EXPECT_FALSE(p.VerifierStockTransfert(true, false, nullptr));
  EXPECT_FALSE(valeur.Exist()) << "No leaves the box's state as it was";
  EXPECT_EQ(appels, 0);

  reponse = EAppServices::kIdYes;
  EXPECT_FALSE(p.VerifierStockTransfert(true, false, nullptr)) << "the stock per depot was cancelled";
  EXPECT_TRUE(ReadGenerateBT());
  ASSERT_EQ(appels, 1);
  EXPECT_EQ(recus.articles, std::vector<Chaine>{Chaine("A1")});
  EXPECT_EQ(recus.depots, std::vector<Chaine>{Chaine("1")});
  EXPECT_EQ(recus.quantites, std::vector<double>{12});
  okDepots = true;
  EXPECT_TRUE(p.VerifierStockTransfert(true, false, nullptr));
  cocher = false;
  EXPECT_TRUE(p.VerifierStockTransfert(true, false, nullptr)) << "Yes without the box goes on";
  EXPECT_EQ(appels, 2);
  EXPECT_FALSE(ReadGenerateBT());
  EXPECT_EQ(ouverte, (std::vector<bool>{false, false, true, true}));

  // Without the option: the plain question, the box neither read nor
  // written.
  societe[dict::Societe::OptionStockDepot.offset] = 0;
  ASSERT_TRUE(ERegValue(ERegKey("Settings"), "GenerateBT").Delete());
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(p.VerifierStockTransfert(true, false, nullptr));
  EXPECT_EQ(ouverte.size(), 4u);
  EXPECT_EQ(appels, 2);
  EXPECT_FALSE(valeur.Exist());
  std::filesystem::remove_all(racine);
}

// A copy of a half-delivered order clears its delivery figures and leaves
// the order as it was.
TEST_F(TransformerPieceTest, CopyClearsTheDeliveredSettledAndOrderedQuantities) {
  CPiece commande, copie;
  ASSERT_GE(Piece(commande, TypePiece::kCommandeClient, 1, {{1, "A1", 10, 4}}), 0);
  DocumentsDossier::NouvellePiece(copie, TypePiece::kCommandeClient, "A", 2);
  CPiece::CopiePiece c;
  c.cible = &copie;
  const long pos = commande.CopierPiece(c);
  ASSERT_GE(pos, 0);
  EXPECT_FALSE(commande.IsInTransaction());
  EXPECT_EQ(Lignes(copie), (std::vector<Vue>{{1, 10, 0, 0, 0, 0}}));
  EXPECT_EQ(Lignes(commande), (std::vector<Vue>{{1, 10, 4, 0, 0, 0}}));
  EXPECT_EQ(R(commande)[CPiece::kCloture], 0);
}

// A copy that changes nothing of its source (a periodic invoice from its
// template) leaves the source as stored, its modification time included;
// a source changed in memory is still written, with a new time.
TEST_F(TransformerPieceTest, ACopyWritesItsSourceOnlyWhenItChanged) {
  CPiece devis;
  const long pos = Piece(devis, TypePiece::kDevis, 1, {{1, "A1", 2}});
  ASSERT_GE(pos, 0);
  int32_t numero = 10;
  const auto copier = [&] {
    CPiece copie;
    DocumentsDossier::NouvellePiece(copie, TypePiece::kDevis, "A", numero++);
    CPiece::CopiePiece c;
    c.cible = &copie;
    return devis.GetPiece(TypePiece::kDevis, "A", 1) >= 0 && devis.CopierPiece(c) >= 0;
  };
  const auto stocke = [&] {
    EDataTable brut(dict::Piece::kTableId, nullptr);
    brut.SetReadLinks(false);
    if (brut.RePos(pos) < 0) return std::vector<uint8_t>();
    return std::vector<uint8_t>(R(brut), R(brut) + dict::Piece::kSize);
  };
  ASSERT_TRUE(copier());  // whatever the copy settles in its source is stored once
  {
    // An old modification time, written past the header's own stamp.
    EDataTable brut(dict::Piece::kTableId, nullptr);
    ASSERT_GE(brut.RePos(pos), 0);
    const sTime ancienne(8, 30, 0);
    RecordPut(R(brut), CPiece::kHeureModif, ancienne);
    ASSERT_GE(brut.Update(pos), 0);
  }
  const std::vector<uint8_t> avant = stocke();
  ASSERT_FALSE(avant.empty());
  ASSERT_TRUE(copier());
  EXPECT_TRUE(stocke() == avant);

  ASSERT_GE(devis.GetPiece(TypePiece::kDevis, "A", 1), 0);
  R(devis)[dict::Piece::Texte427.offset] = 'N';
  CPiece copie;
  DocumentsDossier::NouvellePiece(copie, TypePiece::kDevis, "A", numero++);
  CPiece::CopiePiece c;
  c.cible = &copie;
  ASSERT_GE(devis.CopierPiece(c), 0);
  const std::vector<uint8_t> apres = stocke();
  ASSERT_FALSE(apres.empty());
  EXPECT_EQ(apres[dict::Piece::Texte427.offset], 'N');
  EXPECT_NE(std::memcmp(apres.data() + CPiece::kHeureModif, avant.data() + CPiece::kHeureModif, 4), 0);
}

// A quote's lines keep their quantity coefficient in the invoice made
// from it, read back from the file: a line entered as 3 of 2 stays 6.
TEST_F(TransformerPieceTest, TheLinesKeepTheirCoefficientInTheInvoiceMadeFromAQuote) {
  CPiece devis, facture;
  ASSERT_GE(Piece(devis, TypePiece::kDevis, 1, {{1, "A1", 6}, {1, "A1", 2}, {1, "A1", 5}}), 0);
  {
    const double coefficients[] = {2, 1, 1.25}, saisies[] = {3, 2, 4};
    devis.SetKeyRangeLignes();
    CLigne& l = *devis.GetLignes();
    int i = 0;
    for (long pos = l.GetFirst(CLigne::kCleLigne); pos >= 0; pos = l.GetNext(), ++i) {
      RecordPut(R(l), CLigne::kCoefficient, coefficients[i]);
      RecordPut(R(l), CLigne::kQteSaisie, saisies[i]);
      ASSERT_GE(l.Update(pos), 0);
    }
  }
  DocumentsDossier::NouvellePiece(facture, TypePiece::kFacture, "A", 1);
  CPiece::CopiePiece c;
  c.mode = 1;
  c.cible = &facture;
  ASSERT_GE(devis.CopierPiece(c), 0);
  struct Coef {
    double coefficient, saisie, quantite;
    bool operator==(const Coef&) const = default;
  };
  const auto coefs = [](CPiece& p) {
    std::vector<Coef> v;
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    for (long pos = l.GetFirst(CLigne::kCleLigne); pos >= 0; pos = l.GetNext())
      if (R(l)[CLigne::kTypeLigne] == CLigne::kLigneArticle)
        v.push_back({D(l, CLigne::kCoefficient), D(l, CLigne::kQteSaisie), D(l, CLigne::kQuantite)});
    return v;
  };
  const std::vector<Coef> attendu{{2, 3, 6}, {1, 2, 2}, {1.25, 4, 5}};
  EXPECT_EQ(coefs(devis), attendu);
  EXPECT_EQ(coefs(facture), attendu);
}

// Transferring an order whose first line is 4/10 delivered and second
// fully delivered: only the 6 left go to the delivery note, after a
// reference line; the order lines become fully delivered.
TEST_F(TransformerPieceTest, TransferCarriesForwardWhatIsLeftToDeliver) {
  struct Cas {
    const char* nom;
    bool lignesSoldees, lignesTexte;
    size_t nbLignes;
  };
  const Cas cas[] = {
      {"settled lines and texts left out", false, false, 2},
      {"settled line kept", true, false, 3},
      {"text kept", false, true, 3},
  };
  int32_t numero = 1;
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.nom);
    CPiece commande, livraison;
    ASSERT_GE(Piece(commande, TypePiece::kCommandeClient, numero,
                    {{1, "A1", 10, 4}, {1, "A1", 5, 5}, {CLigne::kLigneTexte, "", 0}}),
              0);
    commande.SetKeyRangeLignes();
    commande.GetLignes()->GetFirst(CLigne::kCleLigne);
    const int32_t id = RecordGet<int32_t>(R(*commande.GetLignes()), CLigne::kIdLigne);
    DocumentsDossier::NouvellePiece(livraison, TypePiece::kBonLivraison, "A", numero++);
    CPiece::CopiePiece c;
    c.mode = 1;
    c.cible = &livraison;
    c.lignesSoldees = x.lignesSoldees;
    c.lignesTexte = x.lignesTexte;
    ASSERT_GE(commande.CopierPiece(c), 0);

    const std::vector<Vue> lignes = Lignes(livraison);
    ASSERT_EQ(lignes.size(), x.nbLignes);
    EXPECT_EQ(lignes[0].type, CLigne::kLigneTexte) << "the reference line";
    EXPECT_EQ(lignes[1], (Vue{1, 6, 4, 6, 10, id})) << "ordered 10, 4 delivered before, 6 carried";
    const std::vector<Vue> source = Lignes(commande);
    EXPECT_DOUBLE_EQ(source[0].livree, 10);
    EXPECT_DOUBLE_EQ(source[0].soldee, 0);
    EXPECT_EQ(R(commande)[CPiece::kCloture], 1);
    EXPECT_FALSE(commande.IsInTransaction());
    ASSERT_FALSE(majCumuls.empty());
    EXPECT_EQ(majCumuls.back(), std::make_pair(false, true)) << "the order is taken back from its customer";
  }
}

// A document's text goes with it into the document made from it, and
// stays with the source.
TEST_F(TransformerPieceTest, TheTextOfTheDocumentGoesIntoTheDocumentMadeFromIt) {
  CPiece devis, commande;
  ASSERT_GE(Piece(devis, TypePiece::kDevis, 1, {{1, "A1", 4}}), 0);
  const std::vector<uint8_t> source(R(devis), R(devis) + CPiece::kTailleIdentite);
  {
    CPieceTxt texte;
    texte.SetTexte("Livraison au quai");
    ASSERT_GE(texte.SavePieceTxt(source.data()), 0);
  }
  DocumentsDossier::NouvellePiece(commande, TypePiece::kCommandeClient, "A", 1);
  CPiece::CopiePiece c;
  c.mode = 1;
  c.cible = &commande;
  ASSERT_GE(devis.CopierPiece(c), 0);
  EXPECT_FALSE(devis.IsInTransaction());
  for (const uint8_t* identite : {static_cast<const uint8_t*>(R(commande)), source.data()}) {
    CPieceTxt texte;
    ASSERT_GE(texte.GetPieceTxt(identite), 0);
    EXPECT_EQ(texte.GetTexte(), "Livraison au quai");
  }
}

// A credit note: quantities and header amounts change sign.
TEST_F(TransformerPieceTest, InversionReversesQuantitiesAndHeaderAmounts) {
  CPiece facture, avoir;
  ASSERT_GE(Piece(facture, TypePiece::kFacture, 1, {{1, "A1", 3}}), 0);
  DocumentsDossier::NouvellePiece(avoir, TypePiece::kFacture, "A", 2);
  RecordPut(R(avoir), CPiece::kAjustement, 0.5);
  RecordPut(R(avoir), CPiece::kMontantDeduit, 2.0);
  RecordPut(R(avoir), CPiece::kFraisPortHT, 7.0);
  CPiece::CopiePiece c;
  c.cible = &avoir;
  c.inverser = true;
  ASSERT_TRUE(facture.PreparerCopie(c));
  EXPECT_DOUBLE_EQ(D(avoir, CPiece::kAjustement), -0.5);
  EXPECT_DOUBLE_EQ(D(avoir, CPiece::kMontantDeduit), -2);
  EXPECT_DOUBLE_EQ(D(avoir, CPiece::kFraisPortHT), -7);
  ASSERT_GE(facture.TerminerCopie(c, avoir.EnregistrerPiece(true, 1, nullptr, 1)), 0);
  ASSERT_EQ(Lignes(avoir).size(), 1u);
  EXPECT_DOUBLE_EQ(Lignes(avoir)[0].quantite, -3);
}

// A simulated transfer runs everything and leaves nothing: no target, the
// order untouched, no transaction.
TEST_F(TransformerPieceTest, SimulationLeavesNothing) {
  CPiece commande, livraison;
  ASSERT_GE(Piece(commande, TypePiece::kCommandeClient, 1, {{1, "A1", 10, 4}}), 0);
  DocumentsDossier::NouvellePiece(livraison, TypePiece::kBonLivraison, "A", 1);
  CPiece::CopiePiece c;
  c.mode = 1;
  c.cible = &livraison;
  c.simulation = true;
  ASSERT_TRUE(commande.PreparerCopie(c));
  EXPECT_EQ(Lignes(livraison).size(), 2u) << "built inside the transaction";
  commande.TerminerCopie(c, livraison.EnregistrerPiece(true, 1, nullptr, 1));
  EXPECT_FALSE(commande.IsInTransaction());
  EXPECT_LT(livraison.GetPiece(TypePiece::kBonLivraison, "A", 1), 0);
  EXPECT_TRUE(Lignes(livraison).empty());
  ASSERT_GE(commande.GetPiece(TypePiece::kCommandeClient, "A", 1), 0);
  EXPECT_EQ(R(commande)[CPiece::kCloture], 0);
  EXPECT_EQ(Lignes(commande), (std::vector<Vue>{{1, 10, 4, 0, 0, 0}}));
}

// A line the target refuses midway aborts the whole copy.
TEST_F(TransformerPieceTest, RefusedLineLeavesSourceAndTargetUnchanged) {
  CPiece commande, livraison;
  ASSERT_GE(Piece(commande, TypePiece::kCommandeClient, 1, {{1, "A1", 10, 4}, {1, "A1", 3}}), 0);
  // The dossier's connection runs no triggers: a unique index on the
  // document part of delivery-note line keys refuses their second line.
  const std::string table = commande.GetLignes()->GetRubric()->GetName().GetString();
  ASSERT_TRUE(Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table +
                  "\"(substr(k0, 1, 9)) WHERE substr(k0, 1, 1) = X'16'"));
  DocumentsDossier::NouvellePiece(livraison, TypePiece::kBonLivraison, "A", 1);
  CPiece::CopiePiece c;
  c.mode = 1;
  c.cible = &livraison;
  EXPECT_FALSE(commande.PreparerCopie(c));
  EXPECT_FALSE(commande.IsInTransaction());
  EXPECT_TRUE(Lignes(livraison).empty());
  ASSERT_GE(commande.GetPiece(TypePiece::kCommandeClient, "A", 1), 0);
  EXPECT_EQ(Lignes(commande), (std::vector<Vue>{{1, 10, 4, 0, 0, 0}, {1, 3, 0, 0, 0, 0}}));
}

}  // namespace

namespace {

// The payments of a delivery note follow it into the invoice: matching
// numbers continue after the highest one the customer already uses (40
// here), labels cleared on request; a simulation puts them back.
TEST_F(TransformerPieceTest, PaymentsMovedToTheInvoiceTakeTheNextFreeMatchingNumbers) {
  CPiece livraison, facture;
  ASSERT_GE(Piece(livraison, TypePiece::kBonLivraison, 1, {{1, "A1", 2}}), 0);
  for (const char* libelle : {"a", "b"}) ASSERT_GE(DocumentsDossier::AjouterPaiement(livraison, 10, libelle), 0);
  CGEcheance echeances;
  echeances.InitBuffer();
  RecordPutText(R(echeances), CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers, "C1");
  RecordPut<int32_t>(R(echeances), CGEcheance::kNumLettrage, 40);
  ASSERT_GE(echeances.GDataTable::Insert(), 0);

  DocumentsDossier::NouvellePiece(facture, TypePiece::kFacture, "A", 1);
  RecordPutText(R(facture), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  CPiece::CopiePiece c;
  c.mode = 1;
  c.cible = &facture;
  c.reglements = true;
  c.simulation = true;
  ASSERT_TRUE(livraison.PreparerCopie(c));
  std::vector<std::pair<int32_t, std::string>> payes;
  facture.SetKeyRangePaiements();
  CPaiement& p = *facture.GetPaiements();
  for (long pos = p.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = p.GetNext())
    payes.emplace_back(RecordGet<int32_t>(R(p), CPaiement::kNumLettrage),
                       reinterpret_cast<const char*>(R(p) + CPaiement::kLibelle));
  EXPECT_EQ(payes, (std::vector<std::pair<int32_t, std::string>>{{41, ""}, {42, ""}}));
  EXPECT_DOUBLE_EQ(D(livraison, CPiece::kMontantDeduit), 20);

  livraison.TerminerCopie(c, facture.EnregistrerPiece(true, 1, nullptr, 1));
  EXPECT_FALSE(livraison.IsInTransaction());
  livraison.SetKeyRangePaiements();
  int restes = 0;
  for (long pos = livraison.GetPaiements()->GetFirst(CPaiement::kCleDocument); pos >= 0;
       pos = livraison.GetPaiements()->GetNext())
    ++restes;
  EXPECT_EQ(restes, 2);
}


// The order's commitment on its article goes out with what the delivery
// note carries, the delivery note taking the stock out: nothing stays
// committed after a transfer, whether the order was partly delivered or
// not. With the source deleted (its effects left to the target) and its
// number given back, the figures are the same and the counter steps back.
TEST_F(TransformerPieceTest, TransferLeavesNothingCommittedOnTheArticle) {
  struct Cas {
    const char* nom;
    double livree;
    bool supprimer;
  };
  const Cas cas[] = {
      {"full transfer", 0, false},
      {"partial transfer", 4, false},
      {"partial transfer, order deleted", 4, true},
  };
  int32_t numero = 1;
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.nom);
    const std::string code = "S" + std::to_string(numero);
    Article(code.c_str(), 100);
    CPiece commande, livraison;
    const long pos = Piece(commande, TypePiece::kCommandeClient, numero, {{1, code.c_str(), 10, x.livree}});
    ASSERT_GE(pos, 0);
    ASSERT_TRUE(commande.PreparerLignes(true, nullptr));
    ASSERT_TRUE(commande.RePosPiece(pos));
    auto figure = [&](int offset) {
      CArticle articles;
      char cle[CArticle::kCodeArtSize] = {};
      std::strcpy(cle, code.c_str());
      EXPECT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
      return D(articles, offset);
    };
    EXPECT_DOUBLE_EQ(figure(CArticle::kQteCdeClient), 10 - x.livree) << "committed by the order";
    char compteur[CPiece::kTaillePrefixe + 4] = {'A'};
    RecordPut<int32_t>(reinterpret_cast<uint8_t*>(compteur), CPiece::kTaillePrefixe, numero);
    ASSERT_TRUE(dossier.Societe().SetNumeroPiece(TypePiece::kCommandeClient, compteur, false));

    DocumentsDossier::NouvellePiece(livraison, TypePiece::kBonLivraison, "A", numero);
    RecordPutText(R(livraison), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    CPiece::CopiePiece c;
    c.mode = 1;
    c.cible = &livraison;
    c.supprimerSource = x.supprimer;
    c.rendreNumero = x.supprimer;
    ASSERT_GE(commande.CopierPiece(c), 0);
    EXPECT_FALSE(commande.IsInTransaction());
    EXPECT_DOUBLE_EQ(figure(CArticle::kQteCdeClient), 0);
    EXPECT_DOUBLE_EQ(figure(CArticle::kQteSorties), 10 - x.livree) << "taken out by the delivery note";
    EXPECT_EQ(commande.GetPiece(TypePiece::kCommandeClient, "A", numero) >= 0, !x.supprimer);
    const uint8_t* societe = static_cast<const uint8_t*>(dossier.Societe().GetBuffer());
    EXPECT_EQ(RecordGet<int32_t>(societe, CSociete::GetOffsetCompteur(TypePiece::kCommandeClient) + CPiece::kTaillePrefixe),
              x.supprimer ? numero - 1 : numero);
    ++numero;
  }
}

// An order carried whole into a delivery note: deleting the delivery note
// reopens the order (nothing delivered, not closed), so that deleting the
// order then takes its commitment off the article.
TEST_F(TransformerPieceTest, DeletingTheDeliveryNoteReopensItsOrder) {
  Article("R1", 100);
  auto commis = [] {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "R1";
    EXPECT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    return D(articles, CArticle::kQteCdeClient);
  };
  CPiece commande, livraison;
  const long pos = Piece(commande, TypePiece::kCommandeClient, 1, {{1, "R1", 10}});
  ASSERT_GE(pos, 0);
  ASSERT_TRUE(commande.PreparerLignes(true, nullptr));
  ASSERT_TRUE(commande.RePosPiece(pos));
  ASSERT_DOUBLE_EQ(commis(), 10);
  DocumentsDossier::NouvellePiece(livraison, TypePiece::kBonLivraison, "A", 1);
  RecordPutText(R(livraison), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  CPiece::CopiePiece c;
  c.mode = 1;
  c.cible = &livraison;
  const long posLivraison = commande.CopierPiece(c);
  ASSERT_GE(posLivraison, 0);
  ASSERT_DOUBLE_EQ(commis(), 0);

  ASSERT_TRUE(livraison.DeleteOne(posLivraison));
  ASSERT_GE(commande.GetPiece(TypePiece::kCommandeClient, "A", 1), 0);
  EXPECT_EQ(R(commande)[CPiece::kCloture], 0);
  EXPECT_EQ(R(commande)[CPiece::kTypeTransfert], 0) << "no longer transferred";
  const std::vector<Vue> lignes = Lignes(commande);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_DOUBLE_EQ(lignes[0].livree, 0);
  EXPECT_DOUBLE_EQ(commis(), 10) << "committed again by the reopened order";

  ASSERT_TRUE(commande.DeleteOne(commande.GetCurrent()));
  EXPECT_DOUBLE_EQ(commis(), 0);
}

// A copy that deletes its source: its lines and header are gone, the
// copy stays.
TEST_F(TransformerPieceTest, CopyDeletingItsSourceRemovesItWhole) {
  CPiece commande, copie;
  ASSERT_GE(Piece(commande, TypePiece::kCommandeClient, 1, {{1, "A1", 10, 4}}), 0);
  DocumentsDossier::NouvellePiece(copie, TypePiece::kCommandeClient, "A", 2);
  CPiece::CopiePiece c;
  c.cible = &copie;
  c.supprimerSource = true;
  ASSERT_GE(commande.CopierPiece(c), 0);
  EXPECT_FALSE(commande.IsInTransaction());
  EXPECT_LT(commande.GetPiece(TypePiece::kCommandeClient, "A", 1), 0);
  ASSERT_GE(copie.GetPiece(TypePiece::kCommandeClient, "A", 2), 0);
  EXPECT_EQ(Lignes(copie), (std::vector<Vue>{{1, 10, 0, 0, 0, 0}}));
  CPiece reste;
  DocumentsDossier::NouvellePiece(reste, TypePiece::kCommandeClient, "A", 1);
  EXPECT_TRUE(Lignes(reste).empty()) << "no line of the deleted order is left";
}

}  // namespace

namespace {

// Delivering an order by the quantities to deliver its lines carry: the
// delivery note takes them, the order lines take them as delivered and
// release that much of their commitment; the order stays open, partly
// delivered, until a second delivery takes the rest and closes it. A line
// with nothing to deliver stays out of the note.
TEST_F(TransformerPieceTest, DeliveringTheQuantitiesToDeliverLeavesTheRestOnOrderUntilTheLastDelivery) {
  Article("P1", 100);
  CPiece commande;
  const long pos = Piece(commande, TypePiece::kCommandeClient, 1, {{1, "P1", 10}, {1, "P1", 2}});
  ASSERT_GE(pos, 0);
  ASSERT_TRUE(commande.PreparerLignes(true, nullptr));
  auto figure = [&](int offset) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "P1";
    EXPECT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    return D(articles, offset);
  };
  ASSERT_DOUBLE_EQ(figure(CArticle::kQteCdeClient), 12);
  // The quantities to deliver of each order line, as the delivery dialog
  // leaves them.
  auto aLivrer = [&](std::vector<double> quantites) {
    ASSERT_TRUE(commande.RePosPiece(pos));
    commande.SetKeyRangeLignes();
    CLigne& l = *commande.GetLignes();
    size_t i = 0;
    for (long p = l.GetFirst(CLigne::kCleLigne); p >= 0 && i < quantites.size(); p = l.GetNext(), ++i) {
      RecordPut(R(l), CLigne::kQteSoldee, quantites[i]);
      ASSERT_GE(l.Update(p), 0);
    }
    R(commande)[dict::Piece::Partiel.offset] = 1;
    ASSERT_GE(commande.Update(pos), 0);
  };
  auto livrer = [&](int32_t numero, CPiece& livraison) {
    ASSERT_TRUE(commande.RePosPiece(pos));
    DocumentsDossier::NouvellePiece(livraison, TypePiece::kBonLivraison, "A", numero);
    RecordPutText(R(livraison), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    CPiece::CopiePiece c;
    c.mode = 1;
    c.cible = &livraison;
    c.quantitesALivrer = true;
    ASSERT_GE(commande.CopierPiece(c), 0);
    EXPECT_FALSE(commande.IsInTransaction());
  };

  aLivrer({3, 0});
  CPiece premiere;
  livrer(1, premiere);
  std::vector<Vue> note = Lignes(premiere);
  ASSERT_EQ(note.size(), 2u) << "the reference line and the one line with a quantity to deliver";
  EXPECT_EQ(note[1].type, 1);
  EXPECT_DOUBLE_EQ(note[1].quantite, 3);
  EXPECT_DOUBLE_EQ(note[1].commandee, 10);
  ASSERT_TRUE(commande.RePosPiece(pos));
  std::vector<Vue> lignes = Lignes(commande);
  EXPECT_DOUBLE_EQ(lignes[0].livree, 3);
  EXPECT_DOUBLE_EQ(lignes[0].soldee, 0);
  EXPECT_DOUBLE_EQ(lignes[1].livree, 0);
  EXPECT_EQ(R(commande)[CPiece::kCloture], 0) << "7 of 10 and 2 of 2 still to deliver";
  EXPECT_EQ(R(commande)[CPiece::kEtatLivraisonPartielle], 1);
  EXPECT_EQ(R(commande)[dict::Piece::Partiel.offset], 0) << "the delivery mark is consumed";
  EXPECT_EQ(R(commande)[CPiece::kTypeTransfert], TypePiece::kBonLivraison);
  EXPECT_DOUBLE_EQ(figure(CArticle::kQteCdeClient), 9);
  EXPECT_DOUBLE_EQ(figure(CArticle::kQteSorties), 3);

  aLivrer({7, 2});
  CPiece seconde;
  livrer(2, seconde);
  note = Lignes(seconde);
  ASSERT_EQ(note.size(), 3u);
  EXPECT_DOUBLE_EQ(note[1].quantite, 7);
  EXPECT_DOUBLE_EQ(note[2].quantite, 2);
  ASSERT_TRUE(commande.RePosPiece(pos));
  lignes = Lignes(commande);
  EXPECT_DOUBLE_EQ(lignes[0].livree, 10);
  EXPECT_DOUBLE_EQ(lignes[1].livree, 2);
  EXPECT_NE(R(commande)[CPiece::kCloture], 0) << "everything delivered";
  EXPECT_EQ(R(commande)[CPiece::kEtatLivraisonPartielle], 0);
  EXPECT_DOUBLE_EQ(figure(CArticle::kQteCdeClient), 0);
  EXPECT_DOUBLE_EQ(figure(CArticle::kQteSorties), 12);
}

// A component follows the part of its line that goes: 3 of a line of 2
// whose component counts 4 gives the note's component 6, and the order's
// component takes its own quantity to deliver as delivered.
TEST_F(TransformerPieceTest, ADeliveredComponentFollowsThePartOfItsLine) {
  CPiece commande, livraison;
  const long pos = Piece(commande, TypePiece::kCommandeClient, 1, {{1, "A1", 2}});
  ASSERT_GE(pos, 0);
  commande.SetKeyRangeLignes();
  CLigne& l = *commande.GetLignes();
  const long ligne = l.GetFirst(CLigne::kCleLigne);
  ASSERT_GE(ligne, 0);
  RecordPut(R(l), CLigne::kQteSoldee, 1.0);
  ASSERT_GE(l.Update(ligne), 0);
  CLigneComp& composants = *commande.GetLignesComp();
  composants.InitBuffer();
  std::memcpy(R(composants), R(l), CLigneComp::kTailleCleLigne);
  RecordPut<int16_t>(R(composants), CLigneComp::kNumComposant, 1);
  std::strcpy(reinterpret_cast<char*>(R(composants) + CLigneComp::kCodeArticle), "K1");
  RecordPut(R(composants), CLigneComp::kQuantite, 4.0);
  RecordPut(R(composants), CLigneComp::kQteSoldee, 2.0);
  ASSERT_GE(composants.Insert(), 0);
  ASSERT_TRUE(commande.RePosPiece(pos));

  DocumentsDossier::NouvellePiece(livraison, TypePiece::kBonLivraison, "A", 1);
  CPiece::CopiePiece c;
  c.mode = 1;
  c.cible = &livraison;
  c.quantitesALivrer = true;
  ASSERT_GE(commande.CopierPiece(c), 0);
  auto composant = [](CPiece& p) {
    p.SetKeyRangeLignes();
    CLigne& lignes = *p.GetLignes();
    for (long q = lignes.GetFirst(CLigne::kCleLigne); q >= 0; q = lignes.GetNext())
      if (R(lignes)[CLigne::kTypeLigne] == CLigne::kLigneArticle && p.GetLignesComp()->GetFirstComposant(R(lignes)) >= 0)
        return std::vector<uint8_t>(R(*p.GetLignesComp()), R(*p.GetLignesComp()) + CLigneComp::kTailleDonnees);
    return std::vector<uint8_t>();
  };
  const std::vector<uint8_t> note = composant(livraison);
  ASSERT_FALSE(note.empty());
  EXPECT_DOUBLE_EQ(RecordGet<double>(note.data(), CLigneComp::kQuantite), 2);
  ASSERT_TRUE(commande.RePosPiece(pos));
  const std::vector<uint8_t> ordre = composant(commande);
  ASSERT_FALSE(ordre.empty());
  EXPECT_DOUBLE_EQ(RecordGet<double>(ordre.data(), CLigneComp::kQteLivree), 2);
  EXPECT_DOUBLE_EQ(RecordGet<double>(ordre.data(), CLigneComp::kQteSoldee), 0);
}

// A delivery refused midway (a note line that cannot be written) leaves
// the order as it was: its quantities to deliver, its mark, nothing
// delivered, the commitment whole, no note and no transaction.
TEST_F(TransformerPieceTest, ARefusedDeliveryLeavesTheOrderItsMarksAndTheStockAsBefore) {
  Article("P2", 100);
  CPiece commande, livraison;
  const long pos = Piece(commande, TypePiece::kCommandeClient, 1, {{1, "P2", 10}, {1, "P2", 4}});
  ASSERT_GE(pos, 0);
  ASSERT_TRUE(commande.PreparerLignes(true, nullptr));
  ASSERT_TRUE(commande.RePosPiece(pos));
  commande.SetKeyRangeLignes();
  CLigne& l = *commande.GetLignes();
  for (long p = l.GetFirst(CLigne::kCleLigne); p >= 0; p = l.GetNext()) {
    RecordPut(R(l), CLigne::kQteSoldee, 3.0);
    ASSERT_GE(l.Update(p), 0);
  }
  R(commande)[dict::Piece::Partiel.offset] = 1;
  ASSERT_GE(commande.Update(pos), 0);
  const std::string table = l.GetRubric()->GetName().GetString();
  ASSERT_TRUE(Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table +
                  "\"(substr(k0, 1, 9)) WHERE substr(k0, 1, 1) = X'16'"));
  DocumentsDossier::NouvellePiece(livraison, TypePiece::kBonLivraison, "A", 1);
  CPiece::CopiePiece c;
  c.mode = 1;
  c.cible = &livraison;
  c.quantitesALivrer = true;
  ASSERT_TRUE(commande.RePosPiece(pos));
  EXPECT_LT(commande.CopierPiece(c), 0);
  EXPECT_FALSE(commande.IsInTransaction());
  EXPECT_TRUE(Lignes(livraison).empty());
  ASSERT_GE(commande.GetPiece(TypePiece::kCommandeClient, "A", 1), 0);
  EXPECT_EQ(Lignes(commande), (std::vector<Vue>{{1, 10, 0, 3, 0, 0}, {1, 4, 0, 3, 0, 0}}));
  EXPECT_EQ(R(commande)[dict::Piece::Partiel.offset], 1);
  EXPECT_EQ(R(commande)[CPiece::kCloture], 0);
  EXPECT_EQ(R(commande)[CPiece::kEtatLivraisonPartielle], 0);
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = "P2";
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_DOUBLE_EQ(D(articles, CArticle::kQteCdeClient), 14);
  EXPECT_DOUBLE_EQ(D(articles, CArticle::kQteSorties), 0);
}

}  // namespace

namespace {

// The lines with nothing to deliver join the note with a quantity of 0
// only on request: those already partly delivered, those not delivered at
// all. Either way they keep their commitment, and only the line with a
// quantity to deliver releases its part.
TEST_F(TransformerPieceTest, LinesWithNothingToDeliverJoinTheNoteOnlyOnRequestAndKeepTheirCommitment) {
  struct Cas {
    const char* nom;
    bool livrees, nonLivrees;
    std::vector<double> quantites;  // of the note's article lines
  };
  const Cas cas[] = {
      {"neither", false, false, {2}},
      {"partly delivered ones", true, false, {0, 2}},
      {"undelivered ones", false, true, {0, 2}},
      {"both", true, true, {0, 0, 2}},
  };
  int32_t numero = 1;
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.nom);
    const std::string code = "L" + std::to_string(numero);
    Article(code.c_str(), 100);
    CPiece commande, livraison;
    const long pos =
        Piece(commande, TypePiece::kCommandeClient, numero, {{1, code.c_str(), 10, 4}, {1, code.c_str(), 5}, {1, code.c_str(), 3}});
    ASSERT_GE(pos, 0);
    ASSERT_TRUE(commande.PreparerLignes(true, nullptr));
    ASSERT_TRUE(commande.RePosPiece(pos));
    commande.SetKeyRangeLignes();
    CLigne& l = *commande.GetLignes();
    long derniere = -1;
    for (long p = l.GetFirst(CLigne::kCleLigne); p >= 0; p = l.GetNext()) derniere = p;
    ASSERT_GE(l.RePos(derniere), 0);
    RecordPut(R(l), CLigne::kQteSoldee, 2.0);
    ASSERT_GE(l.Update(derniere), 0);
    ASSERT_TRUE(commande.RePosPiece(pos));
    DocumentsDossier::NouvellePiece(livraison, TypePiece::kBonLivraison, "A", numero);
    CPiece::CopiePiece c;
    c.mode = 1;
    c.cible = &livraison;
    c.quantitesALivrer = true;
    c.lignesLivrees = x.livrees;
    c.lignesNonLivrees = x.nonLivrees;
    ASSERT_GE(commande.CopierPiece(c), 0);
    std::vector<double> quantites;
    for (const Vue& v : Lignes(livraison))
      if (v.type == CLigne::kLigneArticle) quantites.push_back(v.quantite);
    EXPECT_EQ(quantites, x.quantites);
    ASSERT_TRUE(commande.RePosPiece(pos));
    EXPECT_EQ(Lignes(commande), (std::vector<Vue>{{1, 10, 4, 0, 0, 0}, {1, 5, 0, 0, 0, 0}, {1, 3, 2, 0, 0, 0}}));
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strcpy(cle, code.c_str());
    ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    EXPECT_DOUBLE_EQ(D(articles, CArticle::kQteCdeClient), 12) << "14 committed, 2 delivered";
    ++numero;
  }
}

}  // namespace

}  // namespace transformer_piece_test
