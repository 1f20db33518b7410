// What other parts ask of a document: its payment summary, moving and
// replacing its payments, the matching numbers they take, the transfer
// target, the searches by party, the deletion check of the document lists,
// delivery dates, party figures and reopening an inventory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/catalogue/ListeProgression.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace controles_piece_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class ControlesPieceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }

  long Ecrire(CPiece& p, uint8_t type, const char* prefixe, int32_t numero, const char* tiers = "C1") {
    DocumentsDossier::NouvellePiece(p, type, prefixe, numero);
    RecordPutText(R(p), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, tiers);
    return p.Insert();
  }
  long Payer(CPiece& p, double montant, const char* libelle,
             const std::function<void(uint8_t*)>& completer = {}) {
    return DocumentsDossier::AjouterPaiement(p, montant, libelle, completer);
  }
  // The payments of the document in `p`'s buffer: matching number and label.
  std::vector<std::pair<int32_t, std::string>> Paiements(CPiece& p) {
    std::vector<std::pair<int32_t, std::string>> liste;
    CPaiement& t = *p.GetPaiements();
    p.SetKeyRangePaiements();
    for (long pos = t.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = t.GetNext())
      liste.emplace_back(RecordGet<int32_t>(R(t), CPaiement::kNumLettrage),
                         reinterpret_cast<const char*>(R(t) + CPaiement::kLibelle));
    return liste;
  }
  bool Sql(const std::string& sql) { return dossier.Sql(sql); }
  const ERecordedMessage& Dernier() { return dossier.Messages().Messages().back(); }

  DocumentsDossier dossier;
  QWidget* fenetre = reinterpret_cast<QWidget*>(&dossier);  // only its presence counts
};

// A closed quote DE 1 transferred into customer order CC `commande`,
// written; its position.
long DevisTransfere(CPiece& devis, int32_t commande) {
  DocumentsDossier::NouvellePiece(devis, TypePiece::kDevis, "DE", 1);
  uint8_t* r = R(devis);
  r[CPiece::kCloture] = 1;
  r[CPiece::kTypeTransfert] = TypePiece::kCommandeClient;
  std::strcpy(reinterpret_cast<char*>(r + CPiece::kPrefixeTransfert), "CC");
  RecordPut<int32_t>(r, CPiece::kNumeroTransfert, commande);
  return devis.Insert();
}

TEST_F(ControlesPieceTest, MovedPaymentsTakeMatchingNumbersAfterThoseOfTheirParty) {
  CPiece commande, facture;
  ASSERT_GE(Ecrire(commande, TypePiece::kCommandeClient, "CC", 1), 0);
  for (const char* libelle : {"a", "b", "c"}) ASSERT_GE(Payer(commande, 10, libelle), 0);
  ASSERT_GE(Ecrire(facture, TypePiece::kFacture, "FC", 1), 0);

  // No number used yet by the party: 10, 11, 12, and the next one given back.
  int suivant = 0;
  ASSERT_TRUE(commande.CopierReglements(facture, false, &suivant));
  EXPECT_EQ(Paiements(facture), (std::vector<std::pair<int32_t, std::string>>{{10, "a"}, {11, "b"}, {12, "c"}}));
  EXPECT_TRUE(Paiements(commande).empty());
  EXPECT_EQ(suivant, 13);
  EXPECT_FALSE(commande.CopierReglements(facture, false, &suivant));  // nothing left to move

  // The party already uses 40 on a due date: the numbers continue after it,
  // and a lower number asked for does not reuse them.
  CGEcheance echeances;
  echeances.InitBuffer();
  std::memcpy(R(echeances), R(facture), CPiece::kTailleIdentite);
  RecordPutText(R(echeances), CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers, "C1");
  RecordPut<int32_t>(R(echeances), CGEcheance::kNumLettrage, 40);
  ASSERT_GE(echeances.GDataTable::Insert(), 0);
  CPiece autre, facture2;
  ASSERT_GE(Ecrire(autre, TypePiece::kCommandeClient, "CC", 2), 0);
  for (const char* libelle : {"d", "e"}) ASSERT_GE(Payer(autre, 5, libelle), 0);
  ASSERT_GE(Ecrire(facture2, TypePiece::kFacture, "FC", 2), 0);
  int demande = 12;
  ASSERT_TRUE(autre.CopierReglements(facture2, true, &demande));
  EXPECT_EQ(Paiements(facture2), (std::vector<std::pair<int32_t, std::string>>{{41, ""}, {42, ""}}));
  EXPECT_EQ(demande, 43);
}

TEST_F(ControlesPieceTest, PaymentsMovedOntoAnOrderKeepNoMatchingNumber) {
  CPiece devis, commande;
  ASSERT_GE(Ecrire(devis, TypePiece::kDevis, "DE", 1), 0);
  ASSERT_GE(Payer(devis, 10, "x"), 0);
  ASSERT_GE(Ecrire(commande, TypePiece::kCommandeClient, "CC", 1), 0);
  ASSERT_TRUE(devis.CopierReglements(commande, false, nullptr));
  EXPECT_EQ(Paiements(commande), (std::vector<std::pair<int32_t, std::string>>{{0, "x"}}));
}

// The stored document takes the payments of its working copy: all of them
// in place of its own, or, when one cannot be written, none.
TEST_F(ControlesPieceTest, ReplacedPaymentsAreAllOrNothing) {
  CPiece cible;
  ASSERT_GE(Ecrire(cible, TypePiece::kFacture, "FC", 2), 0);
  ASSERT_GE(Payer(cible, 3, "ancien"), 0);
  CPieceTemp copie;
  ASSERT_GE(Ecrire(copie, TypePiece::kFacture, "FC", 2), 0);
  int32_t numero = 5;
  for (const char* libelle : {"n1", "n2"})
    ASSERT_GE(DocumentsDossier::AjouterPaiement(*copie.GetPaiements(), copie, 10, libelle, {}, numero++), 0);
  const auto nouveaux = Paiements(copie);
  ASSERT_EQ(nouveaux.size(), 2u);

  // The dossier's connection runs no triggers: a unique index on the
  // document part of the payment key (origin, then identity) of invoices
  // lets the first copy in and refuses the second.
  const std::string table = cible.GetPaiements()->GetRubric()->GetName().GetString();
  ASSERT_TRUE(Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 10)) WHERE substr(k0, 2, 1) = X'17'"));
  EXPECT_LT(cible.RemplacerReglements(copie), 0);
  EXPECT_FALSE(cible.GetPaiements()->IsInTransaction());
  EXPECT_EQ(Paiements(cible), (std::vector<std::pair<int32_t, std::string>>{{0, "ancien"}}));

  ASSERT_TRUE(Sql("DROP INDEX essai_refus"));
  EXPECT_GE(cible.RemplacerReglements(copie), 0);
  EXPECT_FALSE(cible.GetPaiements()->IsInTransaction());
  EXPECT_EQ(Paiements(cible), nouveaux);
  EXPECT_EQ(Paiements(copie), nouveaux);
  // Replaced again, the payments are not doubled.
  EXPECT_GE(cible.RemplacerReglements(copie), 0);
  EXPECT_EQ(Paiements(cible), nouveaux);
}

TEST_F(ControlesPieceTest, QuoteWhoseOrderIsGoneForgetsIt) {
  CPiece devis;
  const long pos = DevisTransfere(devis, 9);
  ASSERT_GE(pos, 0);
  CPiece commande;
  ASSERT_GE(Ecrire(commande, TypePiece::kCommandeClient, "CC", 9), 0);
  EXPECT_TRUE(devis.VerifierTransfert(pos, false));
  EXPECT_EQ(R(devis)[CPiece::kCloture], 1);

  commande.SetCascade(false);  // the order's records alone
  ASSERT_TRUE(commande.DeleteOne(commande.GetCurrent()));
  EXPECT_FALSE(devis.VerifierTransfert(pos, false));
  ASSERT_TRUE(devis.RePosPiece(pos));
  EXPECT_EQ(R(devis)[CPiece::kCloture], 0);
  EXPECT_EQ(R(devis)[CPiece::kTypeTransfert], 0);
  EXPECT_EQ(RecordGet<int32_t>(R(devis), CPiece::kNumeroTransfert), 0);
  EXPECT_FALSE(devis.VerifierTransfert(pos, false));  // no target at all
}

TEST_F(ControlesPieceTest, CustomerSearchWithADateSeesOnlyTheCompanyCurrency) {
  CPiece facture;
  DocumentsDossier::NouvellePiece(facture, TypePiece::kFacture, "FC", 1);
  RecordPutText(R(facture), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C9");
  RecordPutText(R(facture), CPiece::kCodeDevise, CPiece::kTailleCodeDevise, "USD");
  ASSERT_GE(facture.Insert(), 0);
  CPiece recherche;
  EXPECT_FALSE(recherche.ExistePieceClient("C9", EDate(2000, 1, 1), false));
  EXPECT_TRUE(recherche.ExistePieceClient("C9", EDate(), false));
  EXPECT_FALSE(recherche.ExistePieceClient("C8", EDate(), true));
  EXPECT_FALSE(recherche.ExistePieceFournisseur("C9", EDate()));
}

TEST_F(ControlesPieceTest, DeletionCheckNamesWhyTheDocumentStays) {
  struct Cas {
    uint8_t type;
    uint8_t valide, cloture, partielle;
    const char* message;  // null: deletable
  };
  const Cas cas[] = {
      {TypePiece::kFacture, 1, 0, 0, "La facture N\xB0 FC 1 a \xE9t\xE9 valid\xE9" "e.\nElle ne peut \xEAtre ni modifi\xE9" "e, ni supprim\xE9" "e."},
      {TypePiece::kFacture, 0, 1, 0, "La pi\xE8" "ce N\xB0 FC 1 a d\xE9j\xE0 \xE9t\xE9 comptabilis\xE9" "e !"},
      {TypePiece::kBonLivraison, 0, 1, 0, "La pi\xE8" "ce N\xB0 FC 1 est transf\xE9r\xE9" "e en "},
      {TypePiece::kBonLivraison, 0, 0, 1, "La pi\xE8" "ce N\xB0 FC 1 a \xE9t\xE9 livr\xE9" "e partiellement en "},
      {TypePiece::kBonLivraison, 0, 0, 0, nullptr},
  };
  CPiece cible;
  ASSERT_GE(Ecrire(cible, TypePiece::kFacture, "FA", 5), 0);
  const std::string titre = cible.GetTitrePiece(false).GetString();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message ? c.message : "deletable");
    CPiece p;
    DocumentsDossier::NouvellePiece(p, c.type, "FC", 1);
    uint8_t* r = R(p);
    r[CPiece::kValide] = c.valide;
    r[CPiece::kCloture] = c.cloture;
    r[CPiece::kEtatLivraisonPartielle] = c.partielle;
    if (c.type != TypePiece::kFacture) {
      r[CPiece::kTypeTransfert] = TypePiece::kFacture;
      std::strcpy(reinterpret_cast<char*>(r + CPiece::kPrefixeTransfert), "FA");
      RecordPut<int32_t>(r, CPiece::kNumeroTransfert, 5);
    }
    const long pos = p.Insert();
    ASSERT_GE(pos, 0);
    const size_t avant = dossier.Messages().Messages().size();
    EXPECT_EQ(p.PeutSupprimer(fenetre), c.message == nullptr);
    if (c.message) {
      ASSERT_EQ(dossier.Messages().Messages().size(), avant + 1);
      const std::string attendu = std::string(c.message) + (c.type == TypePiece::kFacture ? "" : titre);
      EXPECT_EQ(Dernier().instruction, Chaine("Suppression impossible !"));
      EXPECT_EQ(std::string(Dernier().content.GetString()), attendu);
      EXPECT_EQ(Dernier().icon, EAppServices::kTaskIconError);
      // Without a window the answer is the same, and nothing is shown.
      EXPECT_FALSE(p.PeutSupprimer(nullptr));
      EXPECT_EQ(dossier.Messages().Messages().size(), avant + 1);
    }
    ASSERT_TRUE(p.GDataTable::DeleteOne(pos));
  }
  // A transferred document whose target is gone may go.
  ASSERT_TRUE(cible.GDataTable::DeleteOne(cible.GetCurrent()));
  CPiece orphelin;
  DocumentsDossier::NouvellePiece(orphelin, TypePiece::kBonLivraison, "BL", 1);
  R(orphelin)[CPiece::kCloture] = 1;
  R(orphelin)[CPiece::kTypeTransfert] = TypePiece::kFacture;
  RecordPut<int32_t>(R(orphelin), CPiece::kNumeroTransfert, 5);
  ASSERT_GE(orphelin.Insert(), 0);
  EXPECT_TRUE(orphelin.PeutSupprimer(fenetre));
}

TEST_F(ControlesPieceTest, OrderOfDocumentsAndLastInventory) {
  CPiece a, b;
  DocumentsDossier::NouvellePiece(a, TypePiece::kInventaire, "IN", 3);
  RecordPut<EDate>(R(a), CPiece::kDatePiece, EDate(2026, 5, 1));
  ASSERT_GE(a.Insert(), 0);
  DocumentsDossier::NouvellePiece(b, TypePiece::kInventaire, "IN", 2);
  RecordPut<EDate>(R(b), CPiece::kDatePiece, EDate(2026, 6, 1));
  ASSERT_GE(b.Insert(), 0);
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  int32_t numero = 0;
  a.GetDernierInventaire(prefixe, numero);
  EXPECT_STREQ(prefixe, "IN");
  EXPECT_EQ(numero, 2);  // the latest by date, not by number

  uint8_t identite[CPiece::kTailleIdentite] = {TypePiece::kInventaire, 'I', 'N'};
  RecordPut<int32_t>(identite, CPiece::kNumeroPiece, 2);
  EXPECT_TRUE(a.IsNumeroAvantDernier(identite));
  RecordPut<int32_t>(identite, CPiece::kNumeroPiece, 3);
  EXPECT_FALSE(a.IsNumeroAvantDernier(identite));  // on the limit
  identite[1] = 'X';
  EXPECT_FALSE(a.IsNumeroAvantDernier(identite));
}

TEST_F(ControlesPieceTest, LinkedDocumentFieldsFollowTheLinks) {
  CPiece devis;
  const long pos = DevisTransfere(devis, 4);
  ASSERT_GE(pos, 0);
  CLiensPieces liens;
  ASSERT_TRUE(liens.AjouterLien(R(devis)));
  // Linked: the header names the document of the link.
  std::memset(R(devis) + CPiece::kIdentiteTransfert, 0, CPiece::kTailleIdentite);
  devis.MajTransfertDepuisLiens(liens, R(devis));
  EXPECT_EQ(R(devis)[CPiece::kTypeTransfert], TypePiece::kCommandeClient);
  EXPECT_EQ(RecordGet<int32_t>(R(devis), CPiece::kNumeroTransfert), 4);
  // The link gone: the stored quote is reopened and forgets its target.
  uint8_t commande[CPiece::kTailleIdentite] = {TypePiece::kCommandeClient, 'C', 'C'};
  RecordPut<int32_t>(commande, CPiece::kNumeroPiece, 4);
  ASSERT_TRUE(liens.SupprimerLiens(R(devis), commande));
  ASSERT_TRUE(devis.MajTransfertsDocuments(liens, {pos, pos + 1000}));
  ASSERT_TRUE(devis.RePosPiece(pos));
  EXPECT_EQ(R(devis)[CPiece::kCloture], 0);
  EXPECT_EQ(R(devis)[CPiece::kTypeTransfert], 0);
  EXPECT_EQ(RecordGet<int32_t>(R(devis), CPiece::kNumeroTransfert), 0);
}

TEST_F(ControlesPieceTest, PaymentMoveRefusedMidwayMovesNothing) {
  CPiece commande, facture;
  ASSERT_GE(Ecrire(commande, TypePiece::kCommandeClient, "CC", 1), 0);
  for (const char* libelle : {"a", "b", "c"}) ASSERT_GE(Payer(commande, 10, libelle), 0);
  ASSERT_GE(Ecrire(facture, TypePiece::kFacture, "FC", 1), 0);

  // The dossier's connection runs no triggers, so the refusal is a unique
  // index on the document part of the payment key (origin, then type),
  // limited to invoice payments: the first payment moves, the second is
  // refused.
  const std::string table = commande.GetPaiements()->GetRubric()->GetName().GetString();
  ASSERT_TRUE(Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 10)) WHERE substr(k0, 2, 1) = X'17'"));
  int suivant = 0;
  EXPECT_FALSE(commande.CopierReglements(facture, true, &suivant));
  EXPECT_EQ(suivant, 0);
  EXPECT_FALSE(commande.GetPaiements()->IsInTransaction());
  EXPECT_TRUE(Paiements(facture).empty());
  EXPECT_EQ(Paiements(commande), (std::vector<std::pair<int32_t, std::string>>{{0, "a"}, {0, "b"}, {0, "c"}}));

  ASSERT_TRUE(Sql("DROP INDEX essai_refus"));
  ASSERT_TRUE(commande.CopierReglements(facture, false, &suivant));
  EXPECT_EQ(Paiements(facture), (std::vector<std::pair<int32_t, std::string>>{{10, "a"}, {11, "b"}, {12, "c"}}));
}

TEST_F(ControlesPieceTest, OrderWhoseDownPaymentWasBankedStays) {
  CPiece commande;
  ASSERT_GE(Ecrire(commande, TypePiece::kCommandeClient, "CC", 1), 0);
  const long paiement = Payer(commande, 50, "acompte", [](uint8_t* p) {
    p[CPaiement::kAvecFactureAcompte] = 1;
    RecordPutText(p, CPaiement::kPrefixeAcompte, CPiece::kTaillePrefixe, "FA");
    RecordPut<int32_t>(p, CPaiement::kNumeroAcompte, 3);
    p[CPaiement::kRemisEnBanque] = 1;
  });
  ASSERT_GE(paiement, 0);
  const size_t avant = dossier.Messages().Messages().size();
  EXPECT_FALSE(commande.PeutSupprimer(fenetre));
  ASSERT_EQ(dossier.Messages().Messages().size(), avant + 1);
  EXPECT_EQ(Dernier().instruction, Chaine("Suppression impossible !"));
  EXPECT_EQ(std::string(Dernier().content.GetString()),
            "La facture d'acompte N\xB0 FA 3 li\xE9" "e \xE0 la pi\xE8" "ce  N\xB0 CC 1 a \xE9t\xE9 remise en banque !");
  EXPECT_EQ(Dernier().icon, EAppServices::kTaskIconError);
  EXPECT_FALSE(commande.PeutSupprimer(nullptr));
  EXPECT_EQ(dossier.Messages().Messages().size(), avant + 1);

  // Not banked (and no down-payment invoice written): the order may go.
  CPaiement& paiements = *commande.GetPaiements();
  ASSERT_GE(paiements.RePos(paiement), 0);
  R(paiements)[CPaiement::kRemisEnBanque] = 0;
  ASSERT_GE(paiements.GDataTable::Update(paiement), 0);
  EXPECT_TRUE(commande.PeutSupprimer(fenetre));
}

TEST_F(ControlesPieceTest, PaymentSummaryHoldsTheFirst24) {
  CModeRegl modes;
  modes.InitBuffer();
  RecordPutText(R(modes), CModeRegl::kCode, CModeRegl::kTailleCode, "ESP");
  RecordPutText(R(modes), CModeRegl::kLibelle, CModeRegl::kTailleLibelle, "Especes");
  ASSERT_GE(modes.Insert(), 0);
  CPiece facture;
  DocumentsDossier::NouvellePiece(facture, TypePiece::kFacture, "FC", 1);
  RecordPut<double>(R(facture), CPiece::kTauxDevise, 2);
  ASSERT_GE(facture.Insert(), 0);
  for (int i = 0; i < 25; ++i)
    ASSERT_GE(Payer(facture, 10 + i, ("p" + std::to_string(i)).c_str(),
                    [i](uint8_t* p) {
                      RecordPutText(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, i ? "ZZZ" : "ESP");
                      RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2026, 1, 1 + i));
                    }),
              0);
  const auto entree = [&](int i) {
    const uint8_t* r = R(facture);
    return std::make_tuple(std::string(reinterpret_cast<const char*>(r + CPiece::kRegModeRegl + 7 * i)),
                           std::string(reinterpret_cast<const char*>(r + CPiece::kRegLibelleModeRegl + 33 * i)),
                           RecordGet<EDate>(r, CPiece::kRegDate + sizeof(EDate) * i),
                           std::string(reinterpret_cast<const char*>(r + CPiece::kRegLibelle + 81 * i)),
                           RecordGet<double>(r, CPiece::kRegMontant + 8 * i));
  };
  facture.ResumerReglements(false);
  EXPECT_EQ(entree(0), std::make_tuple(std::string("ESP"), std::string("Especes"), EDate(2026, 1, 1),
                                       std::string("p0"), 10.0));
  // The last entry holds the 24th payment; an unknown mode has no name.
  EXPECT_EQ(entree(23), std::make_tuple(std::string("ZZZ"), std::string(), EDate(2026, 1, 24), std::string("p23"), 33.0));
  facture.ResumerReglements(true);
  EXPECT_DOUBLE_EQ(std::get<4>(entree(0)), 5);
  EXPECT_DOUBLE_EQ(std::get<4>(entree(23)), 16.5);

  // A document without payments: every entry cleared.
  RecordPut<int32_t>(R(facture), CPiece::kNumeroPiece, 2);
  facture.ResumerReglements(false);
  for (int i : {0, 23})
    EXPECT_EQ(entree(i), std::make_tuple(std::string(), std::string(), EDate(), std::string(), 0.0));
}

TEST_F(ControlesPieceTest, OnlyArticlesDeliveredAfterTheLimitFailTheDeliveryCheck) {
  const EDate limite(2026, 6, 10), apres(2026, 6, 11);
  struct Cas {
    uint8_t type;
    int typeLigne;
    EDate livraison;
    bool attendu;
  };
  const Cas cas[] = {
      {TypePiece::kBonLivraison, CLigne::kLigneArticle, apres, false},
      {TypePiece::kBonLivraison, CLigne::kLigneArticle, limite, true},  // on the limit
      {TypePiece::kBonLivraison, CLigne::kLigneTexte, apres, true},
      {TypePiece::kBonReception, CLigne::kLigneArticle, apres, false},
      {TypePiece::kFacture, CLigne::kLigneArticle, apres, false},
      {TypePiece::kFactureFournisseur, CLigne::kLigneArticle, apres, false},
      {TypePiece::kCommandeClient, CLigne::kLigneArticle, apres, true},  // not checked
  };
  int32_t numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(numero);
    CPiece p;
    ASSERT_GE(Ecrire(p, c.type, "PC", ++numero), 0);
    CLigne lignes;
    // A line delivered in time first, then the case's line.
    const std::pair<int, EDate> contenu[] = {{CLigne::kLigneArticle, EDate(2026, 6, 1)}, {c.typeLigne, c.livraison}};
    for (int i = 0; i < 2; ++i) {
      const long pos = DocumentsDossier::AjouterLigne(lignes, p, 1, i + 1);
      ASSERT_GE(pos, 0);
      ASSERT_GE(lignes.RePos(pos), 0);
      R(lignes)[CLigne::kTypeLigne] = static_cast<uint8_t>(contenu[i].first);
      RecordPut<EDate>(R(lignes), CLigne::kDateLivraison, contenu[i].second);
      ASSERT_GE(lignes.GDataTable::Update(pos), 0);
    }
    EXPECT_EQ(p.ControlerDatesLivraison(limite), c.attendu);
  }
}

TEST_F(ControlesPieceTest, PartyFiguresRefusedWhenNoPartyUpdateIsRegistered) {
  ASSERT_FALSE(PartyEffects::GetMajCumulsClient());
  CPiece facture;
  ASSERT_GE(Ecrire(facture, TypePiece::kFacture, "FC", 1, "C7"), 0);
  ASSERT_GE(Payer(facture, 30, "a"), 0);
  ASSERT_GE(Payer(facture, 20, "b"), 0);
  RecordPut<double>(R(facture), CPiece::kRenduMonnaie, 5);
  Chaine raison;
  EXPECT_FALSE(facture.CalcTotalRegleSimple(&raison));
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(facture), CPiece::kTotalRegle), 45);
  EXPECT_NE(std::string(raison.GetString()).find("C7"), std::string::npos);
  CPiece achat;
  ASSERT_GE(Ecrire(achat, TypePiece::kFactureFournisseur, "FF", 1, "F7"), 0);
  raison = Chaine();
  EXPECT_FALSE(achat.MajCumulsTiers(true, true, &raison));
  EXPECT_NE(std::string(raison.GetString()).find("F7"), std::string::npos);
  EXPECT_FALSE(achat.MajCumulsTiers(true, true));
}

// Records the progress lines it is given.
class Progression : public ListeProgression {
 public:
  void SetTitre(const Chaine& titre) override { this->titre = titre.GetString(); }
  void Ajouter(const Chaine& ligne) override { lignes.emplace_back(ligne.GetString()); }
  std::string titre;
  std::vector<std::string> lignes;
};

TEST_F(ControlesPieceTest, ReopenedInventoryTakesItsLinesBack) {
  CPiece inventaire, autre;
  DocumentsDossier::NouvellePiece(inventaire, TypePiece::kInventaire, "IN", 1);
  uint8_t* r = R(inventaire);
  r[CPiece::kCloture] = 1;
  RecordPut<EDate>(r, CPiece::kDatePiece, EDate(2026, 5, 1));
  RecordPut<double>(r, CPiece::kQuantiteTotale, 10);
  RecordPut<float>(r, CPiece::kNbColis, 4);
  RecordPut<double>(r, CPiece::kTotalMarge, 1);
  const long pos = inventaire.Insert();
  ASSERT_GE(pos, 0);
  CLigne lignes;
  const struct {
    double quantite, cout;
    float colis;
  } contenu[] = {{3, 2, 1}, {7, 1, 3}};
  for (int i = 0; i < 2; ++i) {
    const long l = DocumentsDossier::AjouterLigne(lignes, inventaire, 1, i + 1, contenu[i].quantite);
    ASSERT_GE(lignes.RePos(l), 0);
    RecordPut<double>(R(lignes), CLigne::kPxRevient, contenu[i].cout);
    RecordPut<float>(R(lignes), CLigne::kNbColis, contenu[i].colis);
    ASSERT_GE(lignes.GDataTable::Update(l), 0);
  }
  // Lines of another inventory are not its own.
  ASSERT_GE(Ecrire(autre, TypePiece::kInventaire, "IN", 2), 0);
  ASSERT_GE(DocumentsDossier::AjouterLigne(lignes, autre, 1, 1, 100), 0);

  ASSERT_TRUE(inventaire.RePosPiece(pos));
  Progression progression;
  ASSERT_TRUE(inventaire.DevaliderInventaire(&progression));
  EXPECT_EQ(progression.titre, "Inventaire");
  ASSERT_EQ(progression.lignes.size(), 1u);
  EXPECT_EQ(progression.lignes[0], std::string(inventaire.GetTitrePiece(false).GetString()) + " du " +
                                       EDate(2026, 5, 1).DateToString(EDate::formatLong).GetString());

  CPiece relu;
  ASSERT_TRUE(relu.RePosPiece(pos));
  EXPECT_EQ(R(relu)[CPiece::kCloture], 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(relu), CPiece::kQuantiteTotale), 0);
  EXPECT_FLOAT_EQ(RecordGet<float>(R(relu), CPiece::kNbColis), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(relu), CPiece::kTotalMarge), 1 + 3 * 2 + 7 * 1);
  // The header is free again.
  EXPECT_GE(relu.GDataTable::Lock(pos, false), 0);
  relu.GDataTable::Unlock();
}
}  // namespace

}  // namespace controles_piece_test
