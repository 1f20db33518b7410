// Transfer of selected documents and the supplier orders made from
// customer orders: the work records and their order, the orders written
// per supplier, the chosen number, failures that stop the writing and
// leave nothing of the order they stopped, rights and locks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CTQstat.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "data/CLock.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CCommandesFournisseur.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CTransfertPieces.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/management/editor/EditorFixture.h"

namespace transfert_pieces_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
std::string Txt(const uint8_t* r, int offset) { return reinterpret_cast<const char*>(r + offset); }

struct Ligne {
  uint8_t type;
  const char* article;  // or the text of a text line
  double quantite, reste;  // the rest is the quantity not delivered yet
  const char* formule = "";
  const char* description = "";
};

// One line of a supplier order as stored.
struct LigneCommande {
  uint8_t type;
  std::string code, designation;
  double quantite;
  std::string description;
};

class TransfertPiecesTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    PartyEffects::SetMajCumulsClient([](uint8_t*, bool, double, bool) { return true; });
    PartyEffects::SetMajCumulsFournisseur([](uint8_t*, bool, double, bool) { return true; });
    Fournisseur("F1");
    Fournisseur("F2");
    Article("A", "F1");
    Article("B", "F2");
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    PartyEffects::SetMajCumulsFournisseur({});
    EditorFixture::TearDown();
  }

  void Fournisseur(const char* code) {
    CFourn fournisseurs;
    fournisseurs.InitBuffer();
    RecordPutText(R(fournisseurs), CFourn::kCode, CFourn::kTailleCode, code);
    RecordPutText(R(fournisseurs), CFourn::kNom, CFourn::kTailleNom, code);
    ASSERT_GE(fournisseurs.Insert(), 0);
  }
  // A purchasable article, bought from `fournisseur` (none: no supplier).
  void Article(const char* code, const char* fournisseur, uint8_t genre = 0) {
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPutText(R(articles), CArticle::kDesignation, CArticle::kDesignationSize, (std::string("Article ") + code).c_str());
    R(articles)[dict::Article::Option1.offset] = 1;
    R(articles)[CArticle::kTypeArt] = genre;
    ASSERT_GE(articles.Insert(), 0);
    if (!*fournisseur) return;
    CArtFourn paires;
    paires.InitBuffer();
    RecordPutText(R(paires), CArtFourn::kCodeArticle, CArtFourn::kCodeArticleSize, code);
    RecordPutText(R(paires), CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize, fournisseur);
    R(paires)[CArtFourn::kPrincipal] = 1;
    RecordPut<double>(R(paires), CArtFourn::kPrixAchat, 4);
    ASSERT_GE(paires.Insert(), 0);
  }
  void SupprimerArticle(const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strcpy(cle, code);
    ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    ASSERT_TRUE(articles.DeleteOne());
  }
  // A customer order of C1 with its lines; its position.
  long Commande(int32_t numero, const std::vector<Ligne>& lignes, uint8_t type = TypePiece::kCommandeClient) {
    CPiece p;
    DocumentsDossier::NouvellePiece(p, type, "CC", numero);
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
      if (x.type == CLigne::kLigneArticle)
        RecordPutText(R(l), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, x.article);
      RecordPutText(R(l), CLigne::kDesignation, CLigne::kTailleDesignation, x.article);
      RecordPut<double>(R(l), CLigne::kQuantite, x.quantite);
      RecordPut<double>(R(l), CLigne::kQteLivree, x.quantite - x.reste);
      RecordPutText(R(l), dict::Ligne::Formule.offset, dict::Ligne::Formule.width, x.formule);
      l.SetDescription(x.description);
      if (l.Insert() < 0) return -1;
    }
    return pos;
  }

  // The supplier orders stored, in key order: supplier code and lines.
  struct Commandes {
    std::vector<std::string> fournisseurs, numeros;
    std::vector<std::vector<LigneCommande>> lignes;
  };
  Commandes Stockees() {
    Commandes c;
    CPiece p;
    p.SetReadLinks(false);
    uint8_t cle[1] = {TypePiece::kCommandeFournisseur};
    p.SetKeyRange(0, cle, 1, cle, 1);
    std::vector<long> positions;
    for (long pos = p.GetFirst(0); pos >= 0; pos = p.GetNext()) positions.push_back(pos);
    for (const long pos : positions) {
      EXPECT_TRUE(p.RePosPiece(pos));
      c.fournisseurs.push_back(Txt(R(p), CPiece::kCodeTiers));
      c.numeros.push_back(Txt(R(p), CPiece::kPrefixePiece) + " " +
                          std::to_string(RecordGet<int32_t>(R(p), CPiece::kNumeroPiece)));
      std::vector<LigneCommande> lignes;
      p.SetKeyRangeLignes();
      CLigne& l = *p.GetLignes();
      for (long q = l.GetFirst(CLigne::kCleLigne); q >= 0; q = l.GetNext())
        lignes.push_back({R(l)[CLigne::kTypeLigne], Txt(R(l), CLigne::kCodeArticle), Txt(R(l), CLigne::kDesignation),
                          RecordGet<double>(R(l), CLigne::kQuantite), l.GetDescription()});
      c.lignes.push_back(lignes);
    }
    return c;
  }
  // Lines of type 10 whatever their header: none may be left without one.
  int LignesCommandesFournisseur() {
    CLigne l;
    uint8_t cle[1] = {TypePiece::kCommandeFournisseur};
    l.SetKeyRange(CLigne::kCleLigne, cle, 1, cle, 1);
    int n = 0;
    for (long q = l.GetFirst(CLigne::kCleLigne); q >= 0; q = l.GetNext()) ++n;
    return n;
  }

  // Runs the command with the dialog's answer: supplier orders (type 10)
  // or a sales target.
  bool Transferer(const std::vector<long>& selection, const CCommandesFournisseur::Options& options,
                  uint8_t typeCible = TypePiece::kCommandeFournisseur, const char* prefixe = "",
                  int32_t numero = 0) {
    CTransfertPieces::Dialogues dialogues;
    dialogues.transfert = [&](QWidget*, const std::vector<long>&, CTransfertPieces::Choix& choix) {
      choix.cible[CPiece::kTypePiece] = typeCible;
      EDate date;
      date.Today();
      RecordPut<EDate>(choix.cible.data(), CPiece::kDatePiece, date);
      RecordPutText(choix.cible.data(), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
      RecordPutText(choix.cible.data(), CPiece::kPrefixePiece, CPiece::kTaillePrefixe, prefixe);
      RecordPut<int32_t>(choix.cible.data(), CPiece::kNumeroPiece, numero);
      choix.commandes = options;
      ++dialoguesOuverts;
      return true;
    };
    dialogues.piecesGenerees = [&](QWidget*, unsigned, const std::vector<long>& positions) {
      montrees = positions;
    };
    CTransfertPieces transfert(nullptr, TypePiece::kCommandeClient, dialogues);
    const bool ok = transfert.Transferer(selection);
    generees = transfert.GetPiecesGenerees();
    commandes = transfert.GetCommandesGenerees();
    return ok;
  }
  bool AMessage(unsigned id, const Chaine& argument = Chaine()) {
    Chaine texte;
    if (argument.IsEmpty())
      texte.LoadString(id);
    else
      texte.FormatId(id, argument);
    for (const ERecordedMessage& m : Messages())
      if (m.instruction == texte || m.content == texte) return true;
    return false;
  }
  bool AMessageCompte(unsigned id, int n) {
    Chaine texte;
    texte.Format(Texte(id).GetString(), n);
    for (const ERecordedMessage& m : Messages())
      if (m.instruction == texte) return true;
    return false;
  }
  bool Verrouillee(long position) {
    CPiece p;
    p.SetReadLinks(false);
    if (!p.RePosPiece(position)) return false;
    CLock locks;
    return locks.FindLock(p.GetBuffer()) >= 0;
  }
  void SetNumeroAchatsChoisi(bool on) {
    dossier.SocieteRecord()[dict::Societe::FacturesEtReceptionBons.offset] = on;
    ASSERT_GE(dossier.Societe().Update(dossier.Societe().GetCurrent()), 0);
  }

  int dialoguesOuverts = 0;
  std::vector<long> generees, commandes, montrees;
};

TEST_F(TransfertPiecesTest, OrdersOfOneArticleAreSummedWhenGroupedAndWrittenApartOtherwise) {
  const long c1 = Commande(1, {{CLigne::kLigneArticle, "A", 5, 5}});
  const long c2 = Commande(2, {{CLigne::kLigneArticle, "A", 3, 3}});
  ASSERT_GE(c2, 0);
  struct Cas {
    bool regroupement;
    std::vector<double> quantites;  // one supplier order each
  };
  for (const Cas& cas : {Cas{true, {8}}, Cas{false, {5, 3}}}) {
    SCOPED_TRACE(cas.regroupement ? "grouped" : "one order per customer order");
    CCommandesFournisseur::Options options;
    options.regroupement = cas.regroupement;
    const int avant = static_cast<int>(Stockees().fournisseurs.size());
    ASSERT_TRUE(Transferer({c1, c2}, options));
    const Commandes stockees = Stockees();
    ASSERT_EQ(stockees.fournisseurs.size(), avant + cas.quantites.size());
    ASSERT_EQ(commandes.size(), cas.quantites.size());
    for (size_t i = 0; i < cas.quantites.size(); ++i) {
      const std::vector<LigneCommande>& lignes = stockees.lignes[avant + i];
      EXPECT_EQ(stockees.fournisseurs[avant + i], "F1");
      ASSERT_EQ(lignes.size(), 1u);
      EXPECT_EQ(lignes[0].code, "A");
      EXPECT_EQ(lignes[0].designation, "Article A") << "the article's designation without the customer texts";
      EXPECT_DOUBLE_EQ(lignes[0].quantite, cas.quantites[i]);
    }
    EXPECT_TRUE(AMessageCompte(5804, static_cast<int>(cas.quantites.size())));
    EXPECT_EQ(montrees, commandes) << "Yes shows the orders made";
    EXPECT_FALSE(Verrouillee(c1));
    EXPECT_FALSE(Verrouillee(c2));
    dossier.Messages().Clear();
  }
}

TEST_F(TransfertPiecesTest, QuantitiesFormulasAndSuppliersDecideTheOrderLines) {
  // A with two formulas, B from another supplier, C without any, and the
  // remainder asked: nothing left to deliver orders nothing.
  Article("C", "");
  const long c = Commande(1, {{CLigne::kLigneArticle, "A", 5, 2, "2*X"},
                              {CLigne::kLigneArticle, "A", 4, 0, "3*X"},
                              {CLigne::kLigneArticle, "A", 1, 1, "2*X"},
                              {CLigne::kLigneArticle, "B", 6, 0},
                              {CLigne::kLigneArticle, "C", 7, 7}});
  ASSERT_GE(c, 0);
  CCommandesFournisseur::Options options;
  options.quantiteTotale = false;
  ASSERT_TRUE(Transferer({c}, options));
  const Commandes stockees = Stockees();
  ASSERT_EQ(stockees.fournisseurs, std::vector<std::string>{"F1"}) << "B's remainder is 0: no order for F2";
  ASSERT_EQ(stockees.lignes[0].size(), 1u) << "A with 3*X has nothing left to deliver";
  EXPECT_DOUBLE_EQ(stockees.lignes[0][0].quantite, 3);
  EXPECT_TRUE(AMessageCompte(5804, 1));
  EXPECT_FALSE(AMessage(5813)) << "orders were made: their message only";

  // Whole quantities: two lines for A (one per formula), one order for B.
  ASSERT_TRUE(Transferer({c}, {}));
  const Commandes toutes = Stockees();
  ASSERT_EQ(toutes.fournisseurs.size(), 3u);
  ASSERT_EQ(toutes.lignes[1].size(), 2u);
  EXPECT_DOUBLE_EQ(toutes.lignes[1][0].quantite + toutes.lignes[1][1].quantite, 10);
  EXPECT_EQ(toutes.fournisseurs[2], "F2");

  // Only an article without supplier: nothing made, and the warning.
  dossier.Messages().Clear();
  const long sansFournisseur = Commande(2, {{CLigne::kLigneArticle, "C", 7, 7}});
  ASSERT_TRUE(Transferer({sansFournisseur}, {}));
  EXPECT_TRUE(commandes.empty());
  EXPECT_TRUE(AMessage(5813));
}

TEST_F(TransfertPiecesTest, TextLinesGoIntoEverySupplierOrderInTheOrderOfTheirMarkers) {
  // Ten text lines, then A (F1), B (F2) and an article whose code is the
  // marker itself, which stays an article.
  const std::string marque = CCommandesFournisseur::kMarqueTexte;
  Article(marque.c_str(), "F1");
  std::vector<Ligne> lignes;
  std::vector<std::string> textes;
  for (int i = 1; i <= 10; ++i) textes.push_back("Texte " + std::to_string(i));
  for (const std::string& t : textes) lignes.push_back({CLigne::kLigneTexte, t.c_str(), 0, 0});
  lignes.push_back({CLigne::kLigneArticle, "A", 2, 2});
  lignes.push_back({CLigne::kLigneArticle, "B", 1, 1});
  lignes.push_back({CLigne::kLigneArticle, marque.c_str(), 4, 4});
  const long c = Commande(1, lignes);
  ASSERT_GE(c, 0);
  CCommandesFournisseur::Options options;
  options.lignesTexte = true;
  ASSERT_TRUE(Transferer({c}, options));
  const Commandes stockees = Stockees();
  ASSERT_EQ(stockees.fournisseurs, (std::vector<std::string>{"F1", "F2"}));
  // By code: the marker article, "@@Comm##Tralon@@1", "...@@10",
  // "...@@2" ... "...@@9", then the letters.
  std::vector<std::string> textesAttendus = {"Texte 1", "Texte 10"};
  for (int i = 2; i <= 9; ++i) textesAttendus.push_back("Texte " + std::to_string(i));
  const auto verifier = [&](const std::vector<LigneCommande>& l, size_t premier, const char* article) {
    ASSERT_EQ(l.size(), premier + 11);
    for (size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(l[premier + i].type, CLigne::kLigneTexte);
      EXPECT_EQ(l[premier + i].designation, textesAttendus[i]);
    }
    EXPECT_EQ(l.back().type, CLigne::kLigneArticle);
    EXPECT_EQ(l.back().code, article);
  };
  verifier(stockees.lignes[0], 1, "A");
  verifier(stockees.lignes[1], 0, "B");
  const LigneCommande& marqueur = stockees.lignes[0][0];
  EXPECT_EQ(marqueur.type, CLigne::kLigneArticle) << "told by its kind, not by its code";
  EXPECT_EQ(marqueur.code, marque);
  EXPECT_DOUBLE_EQ(marqueur.quantite, 4);
}

TEST_F(TransfertPiecesTest, CustomerTextsOrTheArticlesOnesGoIntoTheLines) {
  {
    CDescArt descriptions;
    descriptions.InitBuffer();
    ASSERT_TRUE(descriptions.SetTexte("{\\rtf1 Fiche A}"));
    ASSERT_GE(descriptions.Enregistrer(CDescArt::texteArticle, "A", true), 0);
  }
  const long c = Commande(1, {{CLigne::kLigneArticle, "A", 2, 2, "", "{\\rtf1 Client}"},
                              {CLigne::kLigneTexte, "Pose comprise", 0, 0, "", "{\\rtf1 Texte long}"}});
  ASSERT_GE(c, 0);
  CCommandesFournisseur::Options options;
  options.lignesTexte = true;
  options.textesClient = true;
  ASSERT_TRUE(Transferer({c}, options));
  ASSERT_TRUE(Transferer({c}, {}));
  const Commandes stockees = Stockees();
  ASSERT_EQ(stockees.lignes.size(), 2u);
  ASSERT_EQ(stockees.lignes[0].size(), 2u);
  EXPECT_EQ(stockees.lignes[0][0].designation, "Pose comprise");
  EXPECT_EQ(stockees.lignes[0][0].description, "{\\rtf1 Texte long}");
  EXPECT_EQ(stockees.lignes[0][1].designation, "A") << "the customer line's designation";
  EXPECT_EQ(stockees.lignes[0][1].description, "{\\rtf1 Client}");
  ASSERT_EQ(stockees.lignes[1].size(), 1u) << "no text line without the option";
  EXPECT_EQ(stockees.lignes[1][0].designation, "Article A");
  EXPECT_EQ(stockees.lignes[1][0].description, "{\\rtf1 Fiche A}");
}

TEST_F(TransfertPiecesTest, ChosenNumberGoesToTheFirstSupplierOrderOnly) {
  SetNumeroAchatsChoisi(true);
  const long c = Commande(1, {{CLigne::kLigneArticle, "A", 1, 1}, {CLigne::kLigneArticle, "B", 1, 1}});
  ASSERT_GE(c, 0);
  ASSERT_TRUE(Transferer({c}, {}, TypePiece::kCommandeFournisseur, "CF", 500));
  const Commandes stockees = Stockees();
  ASSERT_EQ(stockees.numeros.size(), 2u);
  EXPECT_EQ(stockees.fournisseurs[0], "F1");
  EXPECT_EQ(stockees.numeros[0], "CF 500");
  EXPECT_NE(stockees.numeros[1], "CF 500");
  EXPECT_NE(stockees.numeros[1], stockees.numeros[0]);
  // Without the company's choice of numbers the counter numbers them all.
  SetNumeroAchatsChoisi(false);
  ASSERT_TRUE(Transferer({c}, {}, TypePiece::kCommandeFournisseur, "CF", 600));
  for (const std::string& n : Stockees().numeros) EXPECT_NE(n, "CF 600");
}

// A supplier order is priced with or without tax as the company prices
// its purchases: both the price basis and the footer discount follow.
TEST_F(TransfertPiecesTest, SupplierOrdersTakeTheCompanysPurchasePriceBasis) {
  const long c = Commande(1, {{CLigne::kLigneArticle, "A", 1, 1}});
  ASSERT_GE(c, 0);
  for (const uint8_t ttc : {1, 0}) {
    SCOPED_TRACE(ttc ? "tax included" : "tax excluded");
    dossier.SocieteRecord()[dict::Societe::TTCCalculMode.offset] = ttc;
    ASSERT_GE(dossier.Societe().Update(dossier.Societe().GetCurrent()), 0);
    ASSERT_TRUE(Transferer({c}, {}));
    ASSERT_EQ(commandes.size(), 1u);
    CPiece commande;
    ASSERT_TRUE(commande.RePosPiece(commandes[0]));
    const auto* e = static_cast<const uint8_t*>(commande.GetBuffer());
    EXPECT_EQ(e[CPiece::kSaisieTTC], ttc);
    EXPECT_EQ(e[CPiece::kRemiseTTC], ttc);
  }
}

TEST_F(TransfertPiecesTest, LineThatCannotBeWrittenStopsWithItsMessageAndLeavesNothingOfItsOrder) {
  const long c1 = Commande(1, {{CLigne::kLigneArticle, "A", 2, 2}});
  const long c2 = Commande(2, {{CLigne::kLigneArticle, "B", 3, 3}, {CLigne::kLigneArticle, "A", 1, 1}});
  ASSERT_GE(c2, 0);
  CCommandesFournisseur generation;
  CCommandesFournisseur::Options options;
  options.regroupement = true;
  generation.SetOptions(options);
  CCommandesFournisseur::Numero numero;
  CPiece source;
  ASSERT_TRUE(source.RePosPiece(c1));
  ASSERT_TRUE(generation.Rassembler(source, numero));
  ASSERT_TRUE(source.RePosPiece(c2));
  ASSERT_TRUE(generation.Rassembler(source, numero));
  // The work table: A (3, F1) then B (3, F2), by supplier.
  CTQstat& travail = *generation.GetTravail();
  std::vector<std::string> codes;
  for (long p = travail.GetFirst(generation.GetCleFournisseur()); p >= 0; p = travail.GetNext())
    codes.push_back(Txt(R(travail), CTQstat::kCodeFourn) + ":" + Txt(R(travail), CTQstat::kCode) + ":" +
                    std::to_string(static_cast<int>(RecordGet<double>(R(travail), CTQstat::kQte))));
  EXPECT_EQ(codes, (std::vector<std::string>{"F1:A:3", "F2:B:3"}));
  SupprimerArticle("B");
  EXPECT_FALSE(generation.EcrireCommandes(numero));
  EXPECT_EQ(generation.GetCommandesGenerees().size(), 1u) << "the order written before stays";
  EXPECT_TRUE(AMessage(65101, "B"));
  const Commandes stockees = Stockees();
  EXPECT_EQ(stockees.fournisseurs, std::vector<std::string>{"F1"});
  EXPECT_EQ(LignesCommandesFournisseur(), 1) << "no line of the order that failed";
}

TEST_F(TransfertPiecesTest, OrderThatCannotBeWrittenIsCountedOut) {
  const long c = Commande(1, {{CLigne::kLigneArticle, "A", 2, 2}, {CLigne::kLigneArticle, "B", 3, 3}});
  ASSERT_GE(c, 0);
  {
    CFourn fournisseurs;
    char cle[CFourn::kTailleCode] = "F2";
    ASSERT_GE(fournisseurs.GetEqual(0, cle, sizeof cle), 0);
    ASSERT_TRUE(fournisseurs.DeleteOne());
  }
  ASSERT_TRUE(Transferer({c}, {}));
  EXPECT_EQ(commandes.size(), 1u);
  EXPECT_TRUE(AMessage(65102, "F2"));
  EXPECT_TRUE(AMessageCompte(5804, 1));
  EXPECT_FALSE(AMessageCompte(5804, 2));
  EXPECT_EQ(Stockees().fournisseurs, std::vector<std::string>{"F1"});
  EXPECT_EQ(LignesCommandesFournisseur(), 1);
  EXPECT_FALSE(Verrouillee(c));
}

TEST_F(TransfertPiecesTest, WithoutTheRightNothingIsMade) {
  const long c = Commande(1, {{CLigne::kLigneArticle, "A", 2, 2}});
  ASSERT_GE(c, 0);
  EWistral::SetCurrentUser("U1", {CFactureDoc::GetDroitModif(TypePiece::kCommandeClient)});
  EXPECT_FALSE(Transferer({c}, {}));
  EXPECT_TRUE(AMessage(5805));
  EXPECT_TRUE(Stockees().fournisseurs.empty());
  EXPECT_FALSE(Verrouillee(c));
}

TEST_F(TransfertPiecesTest, DocumentHeldElsewhereIsLeftOut) {
  const long c1 = Commande(1, {{CLigne::kLigneArticle, "A", 2, 2}});
  const long c2 = Commande(2, {{CLigne::kLigneArticle, "A", 5, 5}});
  ASSERT_GE(c2, 0);
  CPiece tenue;
  ASSERT_FALSE(tenue.IsPieceVerrouillee(nullptr, c2, false, false));
  CCommandesFournisseur::Options options;
  options.regroupement = true;
  ASSERT_TRUE(Transferer({c1, c2}, options));
  const Commandes stockees = Stockees();
  ASSERT_EQ(stockees.lignes.size(), 1u);
  EXPECT_DOUBLE_EQ(stockees.lignes[0][0].quantite, 2);
  EXPECT_TRUE(Verrouillee(c2)) << "the other holder keeps its lock";
  tenue.Unlock();
}

TEST_F(TransfertPiecesTest, DeliveredCustomerOrderStillGivesSupplierOrders) {
  const long c = Commande(1, {{CLigne::kLigneArticle, "A", 2, 2}});
  ASSERT_GE(c, 0);
  {
    CPiece p;
    ASSERT_TRUE(p.RePosPiece(c));
    R(p)[CPiece::kCloture] = 1;
    R(p)[CPiece::kTypeTransfert] = TypePiece::kBonLivraison;
    RecordPutText(R(p), CPiece::kPrefixeTransfert, CPiece::kTaillePrefixe, "BL");
    RecordPut<int32_t>(R(p), CPiece::kNumeroTransfert, 1);
    ASSERT_GE(p.Update(c), 0);
  }
  ASSERT_TRUE(Transferer({c}, {}));
  EXPECT_EQ(commandes.size(), 1u);
  // Into a delivery note again: it went there already.
  ASSERT_TRUE(Transferer({c}, {}, TypePiece::kBonLivraison));
  EXPECT_TRUE(generees.empty());
}

TEST_F(TransfertPiecesTest, QuotesRefusedOrTransferredAreNotTransferred) {
  const long refuse = Commande(1, {{CLigne::kLigneArticle, "A", 1, 1}}, TypePiece::kDevis);
  const long devis = Commande(2, {{CLigne::kLigneArticle, "A", 1, 1}}, TypePiece::kDevis);
  ASSERT_GE(devis, 0);
  {
    CPiece p;
    ASSERT_TRUE(p.RePosPiece(refuse));
    R(p)[CPiece::kEtatDevis] = CPiece::kDevisRefuse;
    ASSERT_GE(p.Update(refuse), 0);
  }
  EXPECT_FALSE(Transferer({refuse}, {}, TypePiece::kCommandeClient));
  EXPECT_TRUE(AMessage(7006));
  EXPECT_EQ(dialoguesOuverts, 0);

  // The quote goes into an order once; a second transfer is refused.
  dossier.Messages().Clear();
  ASSERT_TRUE(Transferer({devis}, {}, TypePiece::kCommandeClient));
  ASSERT_EQ(generees.size(), 1u);
  EXPECT_TRUE(AMessageCompte(5940, 1));
  EXPECT_EQ(montrees, generees);
  {
    CPiece p;
    ASSERT_TRUE(p.RePosPiece(generees[0]));
    EXPECT_EQ(R(p)[CPiece::kTypePiece], TypePiece::kCommandeClient);
  }
  EXPECT_FALSE(Verrouillee(devis));
  dossier.Messages().Clear();
  EXPECT_FALSE(Transferer({devis}, {}, TypePiece::kCommandeClient));
  EXPECT_TRUE(AMessage(6477));
  EXPECT_TRUE(generees.empty());
}

TEST_F(TransfertPiecesTest, CommandIsOfferedOnRowsOfTheDocumentTypes) {
  EXPECT_TRUE(CTransfertPieces::IsTransfertPossible(TypePiece::kCommandeClient, true));
  EXPECT_FALSE(CTransfertPieces::IsTransfertPossible(TypePiece::kCommandeClient, false));
  EXPECT_FALSE(CTransfertPieces::IsTransfertPossible(19, true));
  EXPECT_FALSE(CTransfertPieces::IsTransfertPossible(TypePiece::kTicketCaisse, true));
}

}  // namespace

}  // namespace transfert_pieces_test
