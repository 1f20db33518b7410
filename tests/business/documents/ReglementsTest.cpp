// Payment modes, payments and due dates.
#include <vector>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/TypePiece.h"
#include "tests/PrivateTmpdir.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace reglements_test {

namespace {

const PrivateTmpdir& tmpdir = UsePrivateTmpdir("/tmp/reglements-XXXXXX");

class ReglementsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }

  static uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

  // A payment of a party in the buffer of `paiements`, numbered.
  static void NouveauPaiement(CPaiement& paiements, uint8_t origine, const char* tiers, double montant,
                              const char* mode = "CHQ") {
    paiements.InitBuffer();
    uint8_t* r = R(paiements);
    r[CPaiement::kOrigine] = origine;
    RecordPutText(r, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, tiers);
    RecordPutText(r, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, mode);
    RecordPut<double>(r, CPaiement::kMontant, montant);
    RecordPut<double>(r, CPaiement::kMontantDevise, montant);
    paiements.InitNumeroPaiement(false);
  }

  static long NouvelleEcheance(CGEcheance& echeances, uint8_t type, const char* prefixe, int32_t numero,
                               const char* tiers, int32_t lettrage, uint8_t origine = 0) {
    echeances.InitBuffer();
    uint8_t* r = R(echeances);
    r[CGEcheance::kTypePiece] = type;
    RecordPutText(r, CGEcheance::kPrefixePiece, 4, prefixe);
    RecordPut<int32_t>(r, CGEcheance::kNumeroPiece, numero);
    RecordPutText(r, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers, tiers);
    RecordPut<int32_t>(r, CGEcheance::kNumLettrage, lettrage);
    r[CGEcheance::kOrigine] = origine;
    echeances.NumeroterEcheance(type, false);
    return echeances.Insert();
  }

  DocumentsDossier dossier;
};

TEST_F(ReglementsTest, ImportedPaymentModeCodesGiveTheirNature) {
  const struct {
    const char* code;
    int nature;
  } cas[] = {{"CB", 3},  {"CHQ", 0}, {"PVT", 2}, {"VRT", 8},  {"CRB", 7},
             {"TRT", 6}, {"L.C.R", 6}, {"LAP", 5}, {"cb", 9}, {"", 9}};
  CModeRegl modes;
  for (const auto& c : cas) {
    modes.InitBuffer();
    uint8_t* r = R(modes);
    r[CModeRegl::kNature] = 9;  // as imported
    RecordPutText(r, CModeRegl::kCodeImport, CModeRegl::kTailleCodeImport, c.code);
    RecordPut<int16_t>(r, CModeRegl::kDelai, std::strlen(c.code) > 2 ? 30 : 0);
    modes.AppliquerCodeImport();
    EXPECT_EQ(r[CModeRegl::kNature], c.nature) << c.code;
    EXPECT_EQ(r[CModeRegl::kCodeImport], 0) << c.code;
    EXPECT_EQ(r[CModeRegl::kAvecDelai], std::strlen(c.code) > 2 ? 1 : 0) << c.code;
  }
}

TEST_F(ReglementsTest, PaymentModeLabelsAndCombos) {
  CModeRegl modes;
  modes.InitBuffer();
  uint8_t* r = R(modes);
  RecordPutText(r, CModeRegl::kCode, CModeRegl::kTailleCode, "VIR30");
  r[CModeRegl::kNature] = CModeRegl::natVirement;
  const uint8_t regles[] = {0, 1, 2, 3, 7};
  std::memcpy(r + CModeRegl::kRegleTerme, regles, sizeof regles);
  ASSERT_GE(modes.Insert(), 0);
  ASSERT_GE(modes.GetEqual(0, "VIR30", 5), 0);
  r = R(modes);
  auto libelle = [r](int i) { return std::string(reinterpret_cast<const char*>(r + CModeRegl::kLibelleRegle + 31 * i)); };
  EXPECT_EQ(libelle(0), "Net");
  EXPECT_EQ(libelle(1), "Fin de mois");
  EXPECT_EQ(libelle(3), "Fin de mois + Nb jours");
  EXPECT_EQ(libelle(4), "Net");  // an unknown rule
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + CModeRegl::kLibelleNature)), "Virement");
  EXPECT_TRUE(CModeRegl::LibelleNature(11).IsEmpty());

  const auto toutes = CModeRegl::ListeNatures(true, true, true, true);
  ASSERT_EQ(toutes.size(), 14u);
  EXPECT_EQ(toutes[2].second, CModeRegl::natEspeces);
  EXPECT_EQ(toutes.back().second, CModeRegl::natMouvementCaisse);
  EXPECT_EQ(CModeRegl::ListeNatures(false, false, false, false).size(), 10u);
}

TEST_F(ReglementsTest, AModeUsedOnlyByRegisterPaymentsMayBeDeleted) {
  CModeRegl modes;
  modes.InitBuffer();
  RecordPutText(R(modes), CModeRegl::kCode, CModeRegl::kTailleCode, "ESP");
  CPaiement paiements;
  NouveauPaiement(paiements, CPaiement::origineCaisse, "DIV001", 10, "ESP");
  ASSERT_GE(paiements.Insert(), 0);
  QWidget* fenetre = reinterpret_cast<QWidget*>(&modes);  // only passed on to the recorder
  EXPECT_TRUE(modes.PeutSupprimer(fenetre, true));
  for (uint8_t origine : {CPaiement::origineVente, CPaiement::origineAchat}) {
    NouveauPaiement(paiements, origine, "F1", 10, "ESP");
    const long pos = paiements.Insert();
    ASSERT_GE(pos, 0);
    dossier.Messages().Clear();
    EXPECT_FALSE(modes.PeutSupprimer(fenetre, true));
    ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
    EXPECT_NE(std::string(dossier.Messages().Messages()[0].content.GetString()).find("ESP"), std::string::npos);
    EXPECT_FALSE(modes.PeutSupprimer(nullptr, true));
    EXPECT_EQ(dossier.Messages().Messages().size(), 1u);  // nothing shown without a window
    ASSERT_TRUE(paiements.DeleteOne(pos));
  }
}

TEST_F(ReglementsTest, PaymentsAreNumberedPerPartyAndOrigin) {
  CPaiement paiements;
  const struct {
    uint8_t origine;
    const char* tiers;
    int32_t attendu;
  } cas[] = {{0, "C1", 2}, {0, "C1", 3}, {2, "C1", 2}, {0, "C2", 2}, {0, "C1", 4}, {2, "C1", 3}, {1, "C1", 2}};
  for (const auto& c : cas) {
    NouveauPaiement(paiements, c.origine, c.tiers, 5);
    EXPECT_EQ(RecordGet<int32_t>(R(paiements), CPaiement::kNumPaiement), c.attendu) << c.tiers;
    ASSERT_GE(paiements.Insert(), 0);
  }
  // Each insert got its own id from the engine.
  EXPECT_GT(RecordGet<int32_t>(R(paiements), CPaiement::kIdPaiement), 0);
}

TEST_F(ReglementsTest, TheDocumentTakesTheModeOfItsFirstPayment) {
  CPaiement paiements;
  NouveauPaiement(paiements, 0, "C1", 40, "CB");
  uint8_t* r = R(paiements);
  r[CPaiement::kTypePiece] = TypePiece::kFacture;
  RecordPutText(r, CPaiement::kPrefixePiece, 4, "FC");
  RecordPut<int32_t>(r, CPaiement::kNumeroPiece, 7);
  ASSERT_GE(paiements.Insert(), 0);
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kFacture, "FC", 7);
  ASSERT_GE(pieces.Insert(), 0);
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kCodeReglement), "CB");
}

class AcompteTest : public ReglementsTest {
 protected:
  // A down payment of 50 on order CC 3, with its invoice AC 9.
  void SetUp() override {
    ReglementsTest::SetUp();
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, TypePiece::kFactureAcompte, "AC", 9);
    ASSERT_GE(pieces.Insert(), 0);
    NouveauPaiement(paiements, 0, "C1", 50);
    uint8_t* r = R(paiements);
    r[CPaiement::kTypePiece] = TypePiece::kCommandeClient;
    RecordPutText(r, CPaiement::kPrefixePiece, 4, "CC");
    RecordPut<int32_t>(r, CPaiement::kNumeroPiece, 3);
    r[CPaiement::kAvecFactureAcompte] = 1;
    RecordPutText(r, CPaiement::kPrefixeAcompte, 4, "AC");
    RecordPut<int32_t>(r, CPaiement::kNumeroAcompte, 9);
    position = paiements.InsererPaiement(true);
    ASSERT_GE(position, 0);
  }
  bool FactureExiste() {
    CPiece pieces;
    return pieces.GetPiece(TypePiece::kFactureAcompte, "AC", 9) >= 0;
  }
  CPaiement paiements;
  long position = -1;
};

TEST_F(AcompteTest, TheInvoiceLearnsThePaymentId) {
  CPiece pieces;
  ASSERT_GE(pieces.GetPiece(TypePiece::kFactureAcompte, "AC", 9), 0);
  EXPECT_EQ(RecordGet<int32_t>(R(pieces), CPiece::kIdPaiementAcompte),
            RecordGet<int32_t>(R(paiements), CPaiement::kIdPaiement));
}

TEST_F(AcompteTest, ARemittedDownPaymentIsKept) {
  R(paiements)[CPaiement::kRemisEnBanque] = 1;
  ASSERT_GE(paiements.Update(position), 0);
  EXPECT_FALSE(paiements.DeleteOne(position));
  EXPECT_FALSE(paiements.IsInTransaction());
  EXPECT_GE(paiements.RePos(position), 0);
  EXPECT_TRUE(FactureExiste());
  paiements.SetKeyRange(CPaiement::kCleNumero, nullptr, 0, nullptr, 0);
  EXPECT_TRUE(paiements.ExisteAcompteBloque());
}

TEST_F(AcompteTest, TheRefusalIsDecidedOnThePaymentAtThePositionGiven) {
  R(paiements)[CPaiement::kRemisEnBanque] = 1;
  ASSERT_GE(paiements.Update(position), 0);
  // Another payment, without invoice, is the one loaded.
  NouveauPaiement(paiements, 0, "C1", 20);
  const long autre = paiements.Insert();
  ASSERT_GE(autre, 0);
  ASSERT_GE(paiements.RePos(autre), 0);
  EXPECT_FALSE(paiements.DeleteOne(position));
  EXPECT_FALSE(paiements.IsInTransaction());
  EXPECT_GE(paiements.RePos(position), 0);
  EXPECT_GE(paiements.RePos(autre), 0);
  EXPECT_TRUE(FactureExiste());
  // Not remitted, the payment at the position takes its invoice with it,
  // whichever is loaded.
  ASSERT_GE(paiements.RePos(position), 0);
  R(paiements)[CPaiement::kRemisEnBanque] = 0;
  ASSERT_GE(paiements.Update(position), 0);
  ASSERT_GE(paiements.RePos(autre), 0);
  EXPECT_TRUE(paiements.DeleteOne(position));
  EXPECT_LT(paiements.RePos(position), 0);
  EXPECT_GE(paiements.RePos(autre), 0);
  EXPECT_FALSE(FactureExiste());
}

TEST_F(AcompteTest, ARemittedPaymentWithoutInvoiceIsDeleted) {
  NouveauPaiement(paiements, 0, "C1", 20);
  R(paiements)[CPaiement::kRemisEnBanque] = 1;
  const long pos = paiements.Insert();
  ASSERT_GE(pos, 0);
  EXPECT_TRUE(paiements.DeleteOne(pos));
  EXPECT_LT(paiements.RePos(pos), 0);
}

TEST_F(AcompteTest, DeletingThePaymentDeletesItsInvoiceAndCorrectsTheOrder) {
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kCommandeClient, "CC", 3);
  RecordPut<double>(R(pieces), CPiece::kMontantDeduit, 80);
  ASSERT_GE(pieces.Insert(), 0);
  // The invoice came from the order; the payment pays a delivery note.
  CLiensPieces liens;
  uint8_t lien[CPiece::kTailleIdentite * 2] = {TypePiece::kFactureAcompte, 'A', 'C', 0, 0};
  RecordPut<int32_t>(lien, CPiece::kNumeroPiece, 9);
  std::memcpy(lien + CPiece::kTailleIdentite, R(pieces), CPiece::kTailleIdentite);
  liens.InitBuffer();
  std::memcpy(R(liens), lien, sizeof lien);
  ASSERT_GE(liens.Insert(), 0);
  ASSERT_GE(paiements.RePos(position), 0);
  R(paiements)[CPaiement::kTypePiece] = TypePiece::kBonLivraison;
  ASSERT_GE(paiements.Update(position), 0);

  EXPECT_TRUE(paiements.DeleteOne(position));
  EXPECT_FALSE(paiements.IsInTransaction());
  EXPECT_LT(paiements.RePos(position), 0);
  EXPECT_FALSE(FactureExiste());
  ASSERT_GE(pieces.GetPiece(TypePiece::kCommandeClient, "CC", 3), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(pieces), CPiece::kMontantDeduit), 30);
}

TEST_F(AcompteTest, AnInvoiceThatCannotBeDeletedKeepsThePayment) {
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kCommandeClient, "CC", 3);
  RecordPut<double>(R(pieces), CPiece::kMontantDeduit, 80);
  ASSERT_GE(pieces.Insert(), 0);
  const long facture = pieces.GetPiece(TypePiece::kFactureAcompte, "AC", 9);
  ASSERT_GE(facture, 0);
  // Another workstation has the invoice open.
  OtherStation other(dossier.Folder(), [facture] {
    GDataTable theirs(CPiece::kTableId);
    return theirs.MultipleLock(facture, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  ASSERT_GE(paiements.RePos(position), 0);
  EXPECT_FALSE(paiements.DeleteOne(position));
  EXPECT_FALSE(paiements.IsInTransaction());
  EXPECT_FALSE(pieces.IsInTransaction());
  EXPECT_GE(paiements.RePos(position), 0);
  EXPECT_TRUE(FactureExiste());
  ASSERT_GE(pieces.GetPiece(TypePiece::kCommandeClient, "CC", 3), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(pieces), CPiece::kMontantDeduit), 80);
}

TEST_F(AcompteTest, RenumberingMovesThePaymentToTheEnd) {
  NouveauPaiement(paiements, 0, "C1", 20);
  ASSERT_GE(paiements.Insert(), 0);  // number 3
  ASSERT_GE(paiements.RePos(position), 0);
  const long nouvelle = paiements.Renumeroter(position, true);
  ASSERT_GE(nouvelle, 0);
  EXPECT_EQ(RecordGet<int32_t>(R(paiements), CPaiement::kNumPaiement), 4);
  EXPECT_FALSE(paiements.IsInTransaction());
  EXPECT_LT(paiements.RePos(position), 0);
  EXPECT_TRUE(FactureExiste());  // the old record went without its invoice
  CPiece pieces;
  ASSERT_GE(pieces.GetPiece(TypePiece::kFactureAcompte, "AC", 9), 0);
  ASSERT_GE(paiements.RePos(nouvelle), 0);
  EXPECT_EQ(RecordGet<int32_t>(R(pieces), CPiece::kIdPaiementAcompte),
            RecordGet<int32_t>(R(paiements), CPaiement::kIdPaiement));
}

TEST_F(ReglementsTest, PaymentComputedFields) {
  CPaiement paiements;
  NouveauPaiement(paiements, 1, "C1", 120);
  uint8_t* r = R(paiements);
  r[CPaiement::kTypePiece] = TypePiece::kTicketCaisse;
  RecordPutText(r, CPaiement::kPrefixePiece, 4, "001");
  r[CPaiement::kNature] = CModeRegl::natCarte;
  r[CPaiement::kAvecFactureAcompte] = 1;
  RecordPutText(r, CPaiement::kPrefixeAcompte, 4, "AC");
  RecordPut<double>(r, CPaiement::kTauxTVAAcompte, 20);
  RecordPut<double>(r, CPaiement::kMontantAffecte, 100);
  const long pos = paiements.Insert();
  ASSERT_GE(pos, 0);
  ASSERT_GE(paiements.RePos(pos), 0);
  r = R(paiements);
  EXPECT_EQ(DocumentsDossier::Text(paiements, CPaiement::kCodeCaisse), "001");
  EXPECT_EQ(DocumentsDossier::Text(paiements, CPaiement::kLibelleNature), "Carte bancaire");
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CPaiement::kResteAAffecter), 20);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CPaiement::kHTAcompte), 100);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CPaiement::kTVAAcompte), 20);
  // Natures without a label leave the field as it was.
  RecordPutText(r, CPaiement::kLibelleNature, 31, "garde");
  r[CPaiement::kNature] = 11;
  paiements.CalcExtensions();
  EXPECT_EQ(DocumentsDossier::Text(paiements, CPaiement::kLibelleNature), "garde");
  // A ticket prefix that does not begin with 0 is not a register code.
  RecordPutText(r, CPaiement::kPrefixePiece, 4, "A01");
  std::memset(r + CPaiement::kCodeCaisse, 0, 4);
  paiements.CalcExtensions();
  EXPECT_EQ(DocumentsDossier::Text(paiements, CPaiement::kCodeCaisse), "");
}

// The unit names are kept from payment to payment: a currency renamed
// meanwhile is read again.
TEST_F(ReglementsTest, TheAmountInWordsTakesTheCurrencysNamesAsTheyNowAre) {
  CDevises devises;
  devises.InitBuffer();
  RecordPutText(R(devises), CDevises::kCode, CDevises::kTailleCode, "ZZZ");
  RecordPutText(R(devises), CDevises::kNomUnite, CDevises::kTailleNomUnite, "zorin");
  RecordPutText(R(devises), CDevises::kNomSousUnite, CDevises::kTailleNomUnite, "zent");
  const long devise = devises.Insert();
  ASSERT_GE(devise, 0);
  CPaiement paiements;
  NouveauPaiement(paiements, 1, "C1", 12);
  RecordPutText(R(paiements), CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise, "ZZZ");
  const long pos = paiements.Insert();
  ASSERT_GE(pos, 0);
  const auto mots = [&] {
    EXPECT_GE(paiements.RePos(pos), 0);
    return DocumentsDossier::Text(paiements, CPaiement::kMontantLettres);
  };
  EXPECT_NE(mots().find("zorin"), std::string::npos) << mots();
  ASSERT_GE(devises.RePos(devise), 0);
  RecordPutText(R(devises), CDevises::kNomUnite, CDevises::kTailleNomUnite, "zarg");
  ASSERT_GE(devises.Update(devise), 0);
  EXPECT_NE(mots().find("zarg"), std::string::npos) << mots();
  EXPECT_EQ(mots().find("zorin"), std::string::npos) << mots();
}

TEST_F(ReglementsTest, ACashMovementPaymentIsCountedOnTheMovementsRegister) {
  CMvtCaisse mouvements;
  mouvements.InitBuffer();
  uint8_t* m = R(mouvements);
  std::memcpy(m + CMvtCaisse::kCodeCaisse, "007", 4);
  RecordPut<int32_t>(m, CMvtCaisse::kIdPaiement, 41);
  RecordPut<double>(m, CMvtCaisse::kMontant, 50);
  ASSERT_GE(mouvements.Insert(), 0);

  CPaiement paiements;
  NouveauPaiement(paiements, 1, "C1", 50);
  uint8_t* r = R(paiements);
  r[CPaiement::kNature] = CPaiement::kNatureMvtCaisse;
  RecordPut<int32_t>(r, CPaiement::kIdPaiement, 41);
  paiements.CalcExtensions();
  EXPECT_EQ(DocumentsDossier::Text(paiements, CPaiement::kCodeCaisse), "007");
  // Without its movement, or of another nature, the code stays as it was.
  RecordPutText(r, CPaiement::kCodeCaisse, 4, "003");
  RecordPut<int32_t>(r, CPaiement::kIdPaiement, 42);
  paiements.CalcExtensions();
  EXPECT_EQ(DocumentsDossier::Text(paiements, CPaiement::kCodeCaisse), "003");
  RecordPut<int32_t>(r, CPaiement::kIdPaiement, 41);
  r[CPaiement::kNature] = CModeRegl::natCarte;
  paiements.CalcExtensions();
  EXPECT_EQ(DocumentsDossier::Text(paiements, CPaiement::kCodeCaisse), "003");
}

TEST_F(ReglementsTest, DueDatesAreNumberedWithinTheirDocumentAndType) {
  CGEcheance echeances;
  // A credit note's due dates just below the invoice's in key order.
  ASSERT_GE(NouvelleEcheance(echeances, TypePiece::kFacture - 1, "FC", 5, "C1", 0), 0);
  ASSERT_GE(NouvelleEcheance(echeances, TypePiece::kFacture - 1, "FC", 5, "C1", 0), 0);
  EXPECT_EQ(RecordGet<int32_t>(R(echeances), CGEcheance::kNumEcheance), 2);
  ASSERT_GE(NouvelleEcheance(echeances, TypePiece::kFacture, "FC", 5, "C1", 0), 0);
  EXPECT_EQ(RecordGet<int32_t>(R(echeances), CGEcheance::kNumEcheance), 1);
  ASSERT_GE(NouvelleEcheance(echeances, TypePiece::kFacture, "FC", 5, "C1", 0), 0);
  EXPECT_EQ(RecordGet<int32_t>(R(echeances), CGEcheance::kNumEcheance), 2);
}

TEST_F(ReglementsTest, MatchingNumbersStayWithinThePartyAndOrigin) {
  CGEcheance echeances;
  EXPECT_EQ(echeances.LettrageSuivant("C1", 0), 10);
  EXPECT_EQ(echeances.LettrageAvant("C1", 0), -1);
  ASSERT_GE(NouvelleEcheance(echeances, TypePiece::kFacture, "FC", 1, "C2", 40), 0);
  // C1 has none: C2, next in key order, must not be seen.
  EXPECT_EQ(echeances.LettrageSuivant("C1", 0), 10);
  EXPECT_EQ(echeances.LettrageAvant("C1", 0), -1);
  ASSERT_GE(NouvelleEcheance(echeances, TypePiece::kFacture, "FC", 2, "C1", 15), 0);
  ASSERT_GE(NouvelleEcheance(echeances, TypePiece::kFacture, "FC", 3, "C1", 12), 0);
  EXPECT_EQ(echeances.LettrageSuivant("C1", 0), 16);
  EXPECT_EQ(echeances.LettrageAvant("C1", 0), 11);
  EXPECT_EQ(echeances.LettrageSuivant("C2", 0), 41);
  EXPECT_EQ(echeances.LettrageAvant("C2", 0), 39);
  // The supplier side of the same code is another party.
  EXPECT_EQ(echeances.LettrageSuivant("C1", 2), 10);
  EXPECT_EQ(echeances.LettrageAvant("C1", 2), -1);
  ASSERT_GE(NouvelleEcheance(echeances, TypePiece::kFactureFournisseur, "FF", 3, "C1", 0, 2), 0);
  EXPECT_EQ(echeances.LettrageSuivant("C1", 2), 10);  // 0 + 1 is not above 1
}

TEST_F(ReglementsTest, DueDateComputedFieldsAndStatistics) {
  CGEcheance echeances;
  echeances.InitBuffer();
  uint8_t* r = R(echeances);
  r[CGEcheance::kTypePiece] = TypePiece::kFacture;
  RecordPutText(r, CGEcheance::kPrefixePiece, 4, "FC");
  RecordPut<int32_t>(r, CGEcheance::kNumeroPiece, 8);
  RecordPut<EDate>(r, CGEcheance::kDateEcheance, EDate(2026, 3, 10));
  RecordPut<double>(r, CGEcheance::kMontant, 300);
  RecordPut<double>(r, CGEcheance::kMontantRegle, 200);
  RecordPut<double>(r, CGEcheance::kTotalPiece, 1000);
  echeances.NumeroterEcheance(TypePiece::kFacture, false);
  const long pos = echeances.Insert();
  ASSERT_GE(pos, 0);
  ASSERT_GE(echeances.RePos(pos), 0);
  r = R(echeances);
  EXPECT_EQ(r[CGEcheance::kPourcentage], 30);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CGEcheance::kReste), 100);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CGEcheance::kMontantDevise), 300);  // completed on write

  GDataTable stats(15856);
  auto ouvert = [&stats](const EDate& jour) {
    return stats.GetEqual(0, &jour, sizeof jour) < 0 ? -1.0 : RecordGet<double>(R(stats), 4);
  };
  EXPECT_DOUBLE_EQ(ouvert(EDate(2026, 3, 10)), 100);
  RecordPut<EDate>(r, CGEcheance::kDateEcheance, EDate(2026, 3, 20));
  ASSERT_GE(echeances.Update(pos), 0);
  EXPECT_DOUBLE_EQ(ouvert(EDate(2026, 3, 10)), -1);  // fell to 0: gone
  EXPECT_DOUBLE_EQ(ouvert(EDate(2026, 3, 20)), 100);
  ASSERT_TRUE(echeances.DeleteOne(pos));
  EXPECT_DOUBLE_EQ(ouvert(EDate(2026, 3, 20)), -1);
}

TEST_F(ReglementsTest, DueDateRules) {
  const struct {
    EDate base;
    int jours;
    uint8_t regle, jour, octet;
    EDate attendu;
  } cas[] = {
      {EDate(2026, 1, 15), 30, 0, 0, 0, EDate(2026, 2, 14)},
      {EDate(2026, 1, 15), 30, 1, 0, 0, EDate(2026, 2, 28)},
      {EDate(2026, 1, 15), 45, 3, 0, 0, EDate(2026, 3, 17)},
      {EDate(2026, 1, 31), 60, 1, 0, 1, EDate(2026, 3, 31)},
      {EDate(2026, 1, 15), 0, 2, 0, 0, EDate(2026, 1, 20)},
      {EDate(2026, 1, 31), 0, 2, 0, 0, EDate(2026, 2, 10)},
      {EDate(2026, 1, 15), 0, 0, 10, 0, EDate(2026, 2, 10)},
      {EDate(2026, 1, 15), 0, 0, 31, 0, EDate(2026, 1, 31)},
      {EDate(2026, 3, 10), 0, 0, 15, 0, EDate(2026, 3, 15)},
      {EDate(2026, 3, 10), 0, 0, 5, 0, EDate(2026, 4, 5)},
      {EDate(2026, 1, 15), 60, 1, 0, 1, EDate(2026, 3, 31)},
      {EDate(2026, 1, 20), 0, 1, 30, 0, EDate(2026, 2, 28)},
      {EDate(2024, 1, 20), 0, 1, 30, 0, EDate(2024, 2, 29)},
      {EDate(2024, 1, 20), 0, 1, 29, 0, EDate(2024, 2, 29)},
      {EDate(2026, 5, 5), 0, 2, 0, 0, EDate(2026, 5, 10)},
      {EDate(2026, 5, 15), 0, 2, 0, 0, EDate(2026, 5, 20)},
      {EDate(2024, 2, 25), 0, 2, 0, 0, EDate(2024, 2, 29)},
      {EDate(2026, 2, 25), 0, 2, 0, 0, EDate(2026, 2, 28)},
      {EDate(2026, 5, 31), 0, 2, 0, 0, EDate(2026, 6, 10)},
      {EDate(2025, 12, 31), 0, 2, 0, 0, EDate(2026, 1, 10)},
      {EDate(2025, 12, 31), 0, 1, 15, 0, EDate(2026, 1, 15)},
      {EDate(2025, 12, 20), 20, 0, 0, 0, EDate(2026, 1, 9)},
  };
  for (const auto& c : cas) {
    for (int32_t version : {0, 5699, 5700, 8001})
      EXPECT_EQ(CalcEcheance(c.base, c.jours, c.regle, c.jour, c.octet, version), c.attendu)
          << c.base.DateToString().GetString() << " " << c.jours << " " << int(c.regle) << " " << int(c.jour)
          << " " << version;
  }
}

// Where the day of the month falls in the next month: older documents reach
// it by adding days, which run past a short month (but for the end of month
// rule from January); newer ones stop at the month's last day.
TEST_F(ReglementsTest, OlderDocumentsReachTheDayOfTheNextMonthByAddingDays) {
  const struct {
    EDate base;
    int jours;
    uint8_t regle, jour, octet;
    EDate avant, depuis;
  } cas[] = {
      {EDate(2026, 1, 31), 0, 0, 30, 0, EDate(2026, 3, 2), EDate(2026, 2, 28)},
      {EDate(2024, 1, 31), 0, 0, 30, 0, EDate(2024, 3, 1), EDate(2024, 2, 29)},
      {EDate(2026, 1, 31), 0, 0, 29, 0, EDate(2026, 3, 1), EDate(2026, 2, 28)},
      {EDate(2026, 1, 20), 0, 1, 29, 0, EDate(2026, 3, 1), EDate(2026, 2, 28)},
      {EDate(2026, 1, 2), 0, 3, 30, 0, EDate(2026, 3, 2), EDate(2026, 2, 28)},
      {EDate(2026, 3, 31), 0, 0, 31, 0, EDate(2026, 3, 31), EDate(2026, 3, 31)},
      {EDate(2026, 3, 31), 30, 1, 31, 0, EDate(2026, 4, 30), EDate(2026, 4, 30)},
      {EDate(2026, 4, 30), 0, 2, 31, 0, EDate(2026, 4, 30), EDate(2026, 4, 30)},
      {EDate(2026, 5, 31), 0, 0, 31, 0, EDate(2026, 5, 31), EDate(2026, 5, 31)},
      {EDate(2026, 3, 31), 0, 0, 30, 0, EDate(2026, 4, 30), EDate(2026, 4, 30)},
      {EDate(2026, 1, 31), 0, 2, 30, 0, EDate(2026, 3, 10), EDate(2026, 2, 28)},
      {EDate(2026, 8, 31), 0, 0, 31, 0, EDate(2026, 8, 31), EDate(2026, 8, 31)},
      {EDate(2026, 10, 31), 0, 0, 30, 0, EDate(2026, 11, 30), EDate(2026, 11, 30)},
      {EDate(2025, 12, 31), 30, 3, 30, 1, EDate(2026, 3, 2), EDate(2026, 2, 28)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.base.DateToString().GetString() << " " << c.jours << " days, rule "
                                    << int(c.regle) << ", day " << int(c.jour));
    EXPECT_EQ(CalcEcheance(c.base, c.jours, c.regle, c.jour, c.octet, 5699), c.avant);
    EXPECT_EQ(CalcEcheance(c.base, c.jours, c.regle, c.jour, c.octet, 5700), c.depuis);
    EXPECT_EQ(c.base.Echeance(c.jours, c.regle, c.jour, c.octet != 0), c.depuis);
  }
  EXPECT_TRUE(CalcEcheance(EDate(), 30, 1, 10, 0, 0).IsEmpty());
}

TEST_F(ReglementsTest, AllocatingAPaymentLinksItToTheDueDate) {
  CGEcheance echeances;
  ASSERT_GE(NouvelleEcheance(echeances, TypePiece::kFacture, "FC", 4, "C1", 0), 0);
  const long posEcheance = echeances.GetCurrent();
  CPaiement paiements;
  NouveauPaiement(paiements, 0, "C1", 75);
  ASSERT_GE(paiements.Insert(), 0);
  ASSERT_GE(echeances.RePos(posEcheance), 0);
  ASSERT_TRUE(paiements.AffecterEcheance(echeances, true));
  EXPECT_FALSE(echeances.IsInTransaction());
  EXPECT_EQ(RecordGet<int32_t>(R(paiements), CPaiement::kNumLettrage), 1);
  EXPECT_EQ(DocumentsDossier::Text(paiements, CPaiement::kPrefixePiece), "FC");
  ASSERT_GE(echeances.RePos(posEcheance), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(echeances), CGEcheance::kMontantRegle), 75);
  CEchLink liens;
  EXPECT_TRUE(liens.IsLien(0, R(paiements), R(echeances)));
  // The payment now finds the due date it settles.
  RecordPut<EDate>(R(echeances), CGEcheance::kDateEcheance, EDate(2026, 5, 1));
  ASSERT_GE(echeances.Update(posEcheance), 0);
  paiements.RechercherEcheance(true);
  EXPECT_EQ(RecordGet<EDate>(R(paiements), CPaiement::kDateEcheance), EDate(2026, 5, 1));
  EXPECT_GE(paiements.GetPosLien(), 0);
  // Without a matching number nothing is searched.
  RecordPut<int32_t>(R(paiements), CPaiement::kNumLettrage, 0);
  paiements.RechercherEcheance(true);
  EXPECT_TRUE(RecordGet<EDate>(R(paiements), CPaiement::kDateEcheance).IsEmpty());
  EXPECT_TRUE(liens.SupprimerLiensTiers(0, "C1"));
  EXPECT_FALSE(liens.IsLien(0, R(paiements), R(echeances)));
}

// Allocations in a row: the due date each payment keeps after its write is
// the one the full search of its matching number finds, whether the
// payment takes the due date's document or not, and when a payment settles
// a second due date.
TEST_F(ReglementsTest, AllocatedPaymentsKeepTheDueDateTheSearchFinds) {
  CGEcheance echeances;
  const auto echeance = [&](const char* prefixe, int32_t numero, const EDate& date) {
    EXPECT_GE(NouvelleEcheance(echeances, TypePiece::kFacture, prefixe, numero, "C2", 0), 0);
    const long pos = echeances.GetCurrent();
    RecordPut<EDate>(R(echeances), CGEcheance::kDateEcheance, date);
    EXPECT_GE(echeances.Update(pos), 0);
    return pos;
  };
  const std::vector<long> dues = {echeance("FC", 1, EDate(2026, 12, 31)), echeance("FC", 2, EDate(2027, 1, 1)),
                                  echeance("FD", 3, EDate(2026, 2, 28)), echeance("FD", 4, EDate(2026, 3, 31))};
  const struct {
    std::vector<size_t> echeances;
    bool reprendrePiece;
    size_t trouvee;  // the first of the party's due dates under that number
  } cas[] = {{{0}, false, 0}, {{1}, false, 1}, {{2}, true, 2}, {{3, 1}, false, 1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << "due date " << c.echeances[0] << ", document " << c.reprendrePiece);
    // A table of its own for each payment, as the payment lines write them.
    CPaiement paiements;
    NouveauPaiement(paiements, 0, "C2", 40);
    const long pos = paiements.Insert();
    ASSERT_GE(pos, 0);
    for (size_t i : c.echeances) {
      ASSERT_GE(echeances.RePos(dues[i]), 0);
      if (i == 1 && c.echeances.size() > 1) {
        // Settled already by the previous case: free it again for this one.
        RecordPut<double>(R(echeances), CGEcheance::kMontantRegle, 0);
        RecordPut<int32_t>(R(echeances), CGEcheance::kNumLettrage, 0);
        ASSERT_GE(echeances.Update(dues[i]), 0);
      }
      ASSERT_TRUE(paiements.AffecterEcheance(echeances, c.reprendrePiece));
    }
    ASSERT_GE(paiements.Update(pos), 0);
    ASSERT_GE(paiements.RePos(pos), 0);
    const EDate gardee = RecordGet<EDate>(R(paiements), CPaiement::kDateEcheance);
    ASSERT_GE(echeances.RePos(dues[c.trouvee]), 0);
    EXPECT_EQ(gardee, RecordGet<EDate>(R(echeances), CGEcheance::kDateEcheance));
    paiements.RechercherEcheance(true);
    EXPECT_EQ(RecordGet<EDate>(R(paiements), CPaiement::kDateEcheance), gardee);
    EXPECT_GE(paiements.GetPosLien(), 0);
  }
}

}  // namespace

}  // namespace reglements_test
