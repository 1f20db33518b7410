// What other parts ask of a document: moving and replacing its payments,
// the matching numbers they take, the transfer target, the searches by
// party and the deletion check of the document lists.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "tests/business/documents/DocumentsDossier.h"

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
  long Payer(CPiece& p, double montant, const char* libelle) {
    const uint8_t* e = R(p);
    CPaiement paiements;
    paiements.InitBuffer();
    uint8_t* r = R(paiements);
    r[CPaiement::kOrigine] = TypePiece::GetOrigineReglement(e[CPiece::kTypePiece]);
    std::memcpy(r + CPaiement::kCodeTiers, e + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
    r[CPaiement::kTypePiece] = e[CPiece::kTypePiece];
    std::memcpy(r + CPaiement::kPrefixePiece, e + CPiece::kPrefixePiece, 8);
    RecordPut<double>(r, CPaiement::kMontant, montant);
    RecordPutText(r, CPaiement::kLibelle, CPaiement::kTailleLibelle, libelle);
    paiements.InitNumeroPaiement(false);
    return paiements.Insert();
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
  bool Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open((dossier.Folder() + "/" + ESchema::kDatabaseFile).c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
  }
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

TEST_F(ControlesPieceTest, ReplacedPaymentsAreAllOrNothing) {
  CPiece source, cible;
  ASSERT_GE(Ecrire(source, TypePiece::kFacture, "FC", 1), 0);
  for (const char* libelle : {"n1", "n2"}) ASSERT_GE(Payer(source, 10, libelle), 0);
  ASSERT_GE(Ecrire(cible, TypePiece::kFacture, "FC", 2), 0);
  ASSERT_GE(Payer(cible, 3, "ancien"), 0);

  const std::string table = cible.GetPaiements()->GetRubric()->GetName().GetString();
  ASSERT_TRUE(Sql("CREATE TRIGGER refus BEFORE INSERT ON \"" + table + "\" WHEN (SELECT count(*) FROM \"" + table +
                  "\") >= 3 BEGIN SELECT RAISE(ABORT, 'refus'); END"));
  EXPECT_LT(cible.RemplacerReglements(source), 0);
  EXPECT_FALSE(cible.GetPaiements()->IsInTransaction());
  EXPECT_EQ(Paiements(cible), (std::vector<std::pair<int32_t, std::string>>{{0, "ancien"}}));
  ASSERT_TRUE(Sql("DROP TRIGGER refus"));
}

TEST_F(ControlesPieceTest, QuoteWhoseOrderIsGoneForgetsIt) {
  CPiece devis;
  const long pos = DevisTransfere(devis, 9);
  ASSERT_GE(pos, 0);
  CPiece commande;
  ASSERT_GE(Ecrire(commande, TypePiece::kCommandeClient, "CC", 9), 0);
  EXPECT_TRUE(devis.VerifierTransfert(pos, false));
  EXPECT_EQ(R(devis)[CPiece::kCloture], 1);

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
}  // namespace
