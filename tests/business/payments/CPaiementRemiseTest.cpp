// The bank remittance without windows: which payments a remittance lists,
// the ticking and its totals, the number already used, and the recording,
// whole or not at all.
#include "business/payments/CPaiementRemise.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace remise_banque_test {

namespace P = dict::Paiement;
using namespace remise_bq;

class RemiseBanque : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    for (auto [code, nature] : {std::pair{"RCHQ", 0}, std::pair{"RLCR", 1}, std::pair{"RPRL", 2},
                                std::pair{"RVIR", 8}, std::pair{"RECA", 13}}) {
      CModeRegl modes;
      modes.InitBuffer();
      auto* m = static_cast<uint8_t*>(modes.GetBuffer());
      std::strcpy(reinterpret_cast<char*>(m + CModeRegl::kCode), code);
      m[CModeRegl::kNature] = static_cast<uint8_t>(nature);
      ASSERT_GE(modes.Insert(), 0);
    }
    filtre.du = EDate(2024, 1, 1);
    filtre.au = EDate(2024, 12, 31);
  }

  // A payment named by its label; `completer` changes what differs.
  long Paiement(const char* libelle, double montant, const char* mode = "RCHQ",
                const std::function<void(uint8_t*)>& completer = {}) {
    CPaiement paiements;
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(p + P::CodeTiers.offset), "C1");
    RecordPut<int32_t>(p, P::NumPaiement.offset, ++numero);
    std::strcpy(reinterpret_cast<char*>(p + P::CodeModeRegl.offset), mode);
    RecordPut<double>(p, P::Montant.offset, montant);
    RecordPut<double>(p, P::MontantDevise.offset, montant);
    RecordPut<EDate>(p, P::DatePaiement.offset, EDate(2024, 3, 15));
    std::strcpy(reinterpret_cast<char*>(p + P::CodeDevise.offset), "EUR");
    std::strcpy(reinterpret_cast<char*>(p + P::Libelle2.offset), libelle);
    if (completer) completer(p);
    return paiements.Insert();
  }
  // A register ticket, closed or not.
  void Ticket(const char* prefixe, int32_t numero, bool clos) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, kTypeTicket, prefixe, numero);
    static_cast<uint8_t*>(pieces.GetBuffer())[dict::Piece::ClosTicket.offset] = clos ? 1 : 0;
    ASSERT_GE(pieces.Insert(), 0);
  }
  std::set<std::string> Liste() {
    CPaiementRemise liste;
    liste.SetFiltre(&filtre);
    std::set<std::string> libelles;
    for (long pos = liste.GetFirst(); pos >= 0; pos = liste.GetNext())
      libelles.insert(reinterpret_cast<const char*>(static_cast<const uint8_t*>(liste.GetBuffer()) + P::Libelle2.offset));
    return libelles;
  }
  static std::function<void(uint8_t*)> Caisse(const char* code, uint8_t nature = 0, const char* ticket = "T1") {
    return [=](uint8_t* p) {
      p[P::Origine.offset] = CPaiement::origineCaisse;
      std::memcpy(p + P::PrefixeTicketCodeCaisse.offset, code, std::strlen(code));
      p[P::Nature.offset] = nature;
      p[P::TypePiece.offset] = kTypeTicket;
      std::strcpy(reinterpret_cast<char*>(p + P::PrefixePiece.offset), ticket);
      RecordPut<int32_t>(p, P::NumeroPiece.offset, 1);
    };
  }
  static int32_t Compteur() {
    CSociete societe;
    Numero n;
    EXPECT_TRUE(NumeroSuivant(societe, n));
    return n.numero;
  }
  static uint8_t* Record(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

  DocumentsDossier dossier;
  Filtre filtre;
  int32_t numero = 0;
};

TEST_F(RemiseBanque, WhichPaymentsEachSourceAndTypeList) {
  Ticket("T1", 1, true);
  Ticket("T2", 1, false);
  Paiement("cheque", 10);
  Paiement("lcr", 20, "RLCR");
  Paiement("prl-first", 30, "RPRL", [](uint8_t* p) { p[P::FinalRecurrentPremierOFF.offset] = 2; });
  Paiement("prl-rcur", 30, "RPRL", [](uint8_t* p) { p[P::FinalRecurrentPremierOFF.offset] = 3; });
  Paiement("ecart", 1, "RECA");
  Paiement("mode-supprime", 5, "GONE");
  Paiement("dollars", 10, "RCHQ", [](uint8_t* p) { std::strcpy(reinterpret_cast<char*>(p + P::CodeDevise.offset), "USD"); });
  Paiement("remis", 10, "RCHQ", [](uint8_t* p) { p[P::RemisEnBanque.offset] = 1; });
  Paiement("hors-periode", 10, "RCHQ", [](uint8_t* p) { RecordPut<EDate>(p, P::DatePaiement.offset, EDate(2025, 1, 1)); });
  Paiement("fin-annee", 10, "RCHQ", [](uint8_t* p) { RecordPut<EDate>(p, P::DatePaiement.offset, EDate(2024, 12, 31)); });
  Paiement("nature-15", 10, "RCHQ", [](uint8_t* p) { p[P::Nature.offset] = kNatureExclue; });
  Paiement("fournisseur", 10, "RCHQ", [](uint8_t* p) { p[P::Origine.offset] = CPaiement::origineAchat; });
  Paiement("caisse-close", 10, "RCHQ", Caisse("CA1"));
  Paiement("caisse-ouverte", 10, "RCHQ", Caisse("CA1", 0, "T2"));
  Paiement("caisse-especes", 10, "RCHQ", Caisse("CA1", kNatureEspeces));
  Paiement("caisse-16", 10, "RCHQ", Caisse("CA1", kNatureCaisseExclue));
  Paiement("caisse-negatif", -10, "RCHQ", Caisse("CA1"));
  Paiement("caisse-2", 10, "RCHQ", Caisse("CA2"));
  Paiement("caisse-rembourse", 10, "RCHQ", [](uint8_t* p) {
    Caisse("CA1")(p);
    p[P::Remboursement.offset] = 1;
  });
  filtre.devise = "EUR";

  using S = std::set<std::string>;
  EXPECT_EQ(Liste(), (S{"cheque", "lcr", "prl-first", "prl-rcur", "mode-supprime", "fin-annee"}));
  filtre.type = 2;
  EXPECT_EQ(Liste(), (S{"prl-first", "prl-rcur", "mode-supprime"}));
  filtre.sequence = 2;
  EXPECT_EQ(Liste(), (S{"prl-first", "mode-supprime"}));
  filtre.type = kTypeTous;
  filtre.sequence = 0;
  filtre.mode = "RLCR";
  EXPECT_EQ(Liste(), (S{"lcr"}));
  filtre.mode = Chaine();
  filtre.source = kCaisses;
  EXPECT_EQ(Liste(), (S{"caisse-close", "caisse-2"})) << "an open ticket's payment is not listed";
  filtre.caisse = "ca2";
  EXPECT_EQ(Liste(), (S{"caisse-2"}));
  filtre.caisse = Chaine();
  filtre.source = kTous;
  EXPECT_EQ(Liste(), (S{"cheque", "lcr", "prl-first", "prl-rcur", "mode-supprime", "fin-annee", "caisse-close",
                        "caisse-2"}));
  filtre.devise = "USD";
  EXPECT_EQ(Liste(), (S{"dollars"}));
}

TEST_F(RemiseBanque, APaymentWithoutDocumentIsRefusedWhenItsLinksReachAnOpenTicket) {
  Ticket("T1", 1, true);
  Ticket("T2", 7, false);
  for (auto [libelle, ticket] : {std::pair{"lie-clos", "T1"}, std::pair{"lie-ouvert", "T2"}}) {
    const int32_t n = numero + 1;
    Paiement(libelle, 10, "RCHQ", [](uint8_t* p) {
      p[P::Origine.offset] = CPaiement::origineCaisse;
      std::memcpy(p + P::PrefixeTicketCodeCaisse.offset, "CA1", 3);
    });
    CEchLink liens;
    liens.InitBuffer();
    auto* l = Record(liens);
    l[0] = CPaiement::origineCaisse;
    std::strcpy(reinterpret_cast<char*>(l + CEchLink::kCodeTiers), "C1");
    RecordPut<int32_t>(l, CEchLink::kNumPaiement, n);
    std::strcpy(reinterpret_cast<char*>(l + CEchLink::kPrefixePiece), ticket);
    RecordPut<int32_t>(l, CEchLink::kNumeroPiece, std::string(ticket) == "T1" ? 1 : 7);
    ASSERT_GE(liens.Insert(), 0);
  }
  filtre.source = kCaisses;
  EXPECT_EQ(Liste(), (std::set<std::string>{"lie-clos"}));
}

TEST_F(RemiseBanque, TickingThenUntickingBringsTheTotalsBackToZero) {
  const long a = Paiement("a", 100.25);
  Paiement("b", -30);
  CPaiementRemise liste;
  liste.SetFiltre(&filtre);
  Totaux totaux;
  ASSERT_TRUE(liste.Pointer(a, true, totaux));
  EXPECT_DOUBLE_EQ(totaux.absolu, 100.25);
  ASSERT_TRUE(liste.PointerTout(true, totaux));
  EXPECT_DOUBLE_EQ(totaux.montant, 70.25);
  EXPECT_DOUBLE_EQ(totaux.absolu, 130.25);
  EXPECT_EQ(liste.Pointes().size(), 2u);
  ASSERT_TRUE(liste.PointerTout(false, totaux));
  EXPECT_DOUBLE_EQ(totaux.absolu, 0);
  ASSERT_TRUE(liste.Pointer(a, true, totaux));
  ASSERT_TRUE(liste.Pointer(a, false, totaux));
  EXPECT_DOUBLE_EQ(totaux.absolu, 0);
  EXPECT_DOUBLE_EQ(totaux.montant, 0);
  EXPECT_DOUBLE_EQ(liste.Totaliser().absolu, 0);
}

TEST_F(RemiseBanque, RecordingRemitsTheTickedPaymentsAndMovesTheCounter) {
  const long a = Paiement("a", 10, "RCHQ", [](uint8_t* p) {
    p[P::TickDialogValidation.offset] = 1;
    std::memcpy(p + P::Code.offset, "ABCD", 4);
  });
  Paiement("b", 20);
  const int32_t avant = Compteur();
  CPaiementRemise liste;
  liste.SetFiltre(&filtre);
  Enregistrement remise;
  ASSERT_TRUE(NumeroSuivant(dossier.Societe(), remise.numero));
  EXPECT_EQ(remise.numero.numero, avant);
  remise.codeBanque = "BNP";
  remise.libelle = "Remise du 31 mars, un libelle de plus de quarante caracteres";
  remise.date = EDate(2024, 3, 31);
  size_t vus = 0;
  remise.dansLaTransaction = [&](const std::vector<std::vector<uint8_t>>& remis) {
    vus = remis.size();
    return true;
  };
  ASSERT_EQ(Enregistrer(liste, dossier.Societe(), remise, nullptr), Resultat::enregistre);
  EXPECT_EQ(vus, 1u);
  EXPECT_EQ(Compteur(), avant + 1);
  CPaiement paiements;
  ASSERT_GE(paiements.RePos(a), 0);
  const uint8_t* p = Record(paiements);
  EXPECT_EQ(p[P::RemisEnBanque.offset], 1);
  EXPECT_EQ(RecordGet<int32_t>(p, P::NumeroRemise.offset), avant);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + P::PrefixeRemise.offset), remise.numero.prefixe);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + P::CodeBanque.offset), "BNP");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + P::Libelle.offset)).size(), 40u);
  EXPECT_EQ(RecordGet<EDate>(p, P::DateRemise.offset), EDate(2024, 3, 31));
  EXPECT_EQ(std::memcmp(p + P::Code.offset, "\0\0\0\0", 4), 0);
  EXPECT_EQ(Liste(), (std::set<std::string>{"b"})) << "a remitted payment leaves the list";
  // The same number again is refused, the next free one proposed.
  Paiement("c", 5, "RCHQ", [](uint8_t* p) { p[P::TickDialogValidation.offset] = 1; });
  Numero libre;
  EXPECT_EQ(Enregistrer(liste, dossier.Societe(), remise, &libre), Resultat::numeroUtilise);
  EXPECT_EQ(libre.numero, avant + 1);
  EXPECT_EQ(Liste(), (std::set<std::string>{"b", "c"})) << "nothing recorded";
  EXPECT_EQ(Compteur(), avant + 1);
}

TEST_F(RemiseBanque, ANumberUsedByARegisterRemittanceIsRefusedToo) {
  Numero n;
  ASSERT_TRUE(NumeroSuivant(dossier.Societe(), n));
  for (int32_t k : {0, 1}) {
    Paiement("deja", 10, "RCHQ", [&](uint8_t* p) {
      p[P::Origine.offset] = k == 0 ? CPaiement::origineCaisse : CPaiement::origineVente;
      p[P::RemisEnBanque.offset] = 1;
      std::memcpy(p + P::PrefixeRemise.offset, n.prefixe, 4);
      RecordPut<int32_t>(p, P::NumeroRemise.offset, n.numero + k);
    });
  }
  CPaiement paiements;
  EXPECT_TRUE(NumeroUtilise(paiements, n));
  EXPECT_EQ(NumeroLibre(paiements, n).numero, n.numero + 2);
  Numero autre = n;
  autre.prefixe[0] = 'Z';
  EXPECT_FALSE(NumeroUtilise(paiements, autre));
}

TEST_F(RemiseBanque, AFailureInsideTheTransactionLeavesNothingRecorded) {
  const long a = Paiement("a", 10, "RCHQ", [](uint8_t* p) { p[P::TickDialogValidation.offset] = 1; });
  Paiement("b", 10, "RCHQ", [](uint8_t* p) { p[P::TickDialogValidation.offset] = 1; });
  const int32_t avant = Compteur();
  CPaiementRemise liste;
  liste.SetFiltre(&filtre);
  Enregistrement remise;
  ASSERT_TRUE(NumeroSuivant(dossier.Societe(), remise.numero));
  remise.date = EDate(2024, 3, 31);
  remise.dansLaTransaction = [](const std::vector<std::vector<uint8_t>>&) { return false; };
  EXPECT_EQ(Enregistrer(liste, dossier.Societe(), remise, nullptr), Resultat::echec);
  EXPECT_EQ(Compteur(), avant);
  EXPECT_EQ(Liste(), (std::set<std::string>{"a", "b"}));
  CPaiement paiements;
  ASSERT_GE(paiements.RePos(a), 0);
  EXPECT_EQ(RecordGet<int32_t>(Record(paiements), P::NumeroRemise.offset), 0);
  // Nothing ticked: nothing to record.
  Totaux totaux;
  ASSERT_TRUE(liste.PointerTout(false, totaux));
  remise.dansLaTransaction = nullptr;
  EXPECT_EQ(Enregistrer(liste, dossier.Societe(), remise, nullptr), Resultat::rien);
  EXPECT_EQ(Compteur(), avant);
}

TEST_F(RemiseBanque, TheValidationTypeOfTheModeAndTheCombo) {
  struct {
    int combo, mode, type;
  } cases[] = {{kTypeTous, 0, kTypeTous}, {kTypeTous, 1, 1}, {2, 1, 1}, {8, 2, 2}, {0, 8, 8}, {3, 0, 3}};
  for (const auto& c : cases) EXPECT_EQ(TypeValidation(c.combo, c.mode), c.type) << c.combo << " " << c.mode;
}

// The supplier payments of a credit-transfer remittance, and their
// recording under the disbursements' counter, whose numbers are the
// suppliers' alone.
TEST_F(RemiseBanque, TheSupplierPaymentsOfATransferRemittanceAndTheirCounter) {
  auto fournisseur = [](uint8_t* p) { p[P::Origine.offset] = CPaiement::origineAchat; };
  Paiement("vir", 10, "RVIR", [&](uint8_t* p) {
    fournisseur(p);
    p[P::TickDialogValidation.offset] = 1;
  });
  Paiement("chq", 20, "RCHQ", fournisseur);
  Paiement("ecart", 1, "RECA", fournisseur);
  Paiement("client", 10, "RVIR");
  Paiement("hors-periode", 10, "RVIR", [&](uint8_t* p) {
    fournisseur(p);
    RecordPut<EDate>(p, P::DatePaiement.offset, EDate(2025, 1, 1));
  });
  filtre.origine = CPaiement::origineAchat;
  filtre.devise = "EUR";
  auto liste = [this] {
    CPaiementRemiseVirement l;
    l.SetFiltre(&filtre);
    std::set<std::string> libelles;
    for (long pos = l.GetFirst(); pos >= 0; pos = l.GetNext())
      libelles.insert(reinterpret_cast<const char*>(static_cast<const uint8_t*>(l.GetBuffer()) + P::Libelle2.offset));
    return libelles;
  };
  EXPECT_EQ(liste(), (std::set<std::string>{"vir", "chq"}));
  filtre.type = 8;
  EXPECT_EQ(liste(), (std::set<std::string>{"vir"}));
  // A customer remittance of the same number does not stop a supplier one.
  Numero numero;
  ASSERT_TRUE(NumeroSuivant(dossier.Societe(), numero, kRemiseFournisseurs));
  Paiement("remise-client", 5, "RCHQ", [&](uint8_t* p) {
    p[P::RemisEnBanque.offset] = 1;
    std::memcpy(p + P::PrefixeRemise.offset, numero.prefixe, 4);
    RecordPut<int32_t>(p, P::NumeroRemise.offset, numero.numero);
  });
  const int32_t clients = Compteur();
  CPaiementRemiseVirement paiements;
  paiements.SetFiltre(&filtre);
  Enregistrement remise;
  remise.sorte = kRemiseFournisseurs;
  remise.numero = numero;
  remise.date = EDate(2024, 3, 31);
  ASSERT_EQ(Enregistrer(paiements, dossier.Societe(), remise, nullptr), Resultat::enregistre);
  EXPECT_EQ(liste(), (std::set<std::string>{}));
  Numero suivant;
  ASSERT_TRUE(NumeroSuivant(dossier.Societe(), suivant, kRemiseFournisseurs));
  EXPECT_EQ(suivant.numero, numero.numero + 1);
  EXPECT_EQ(Compteur(), clients) << "the customers' counter is not the suppliers'";
  EXPECT_TRUE(NumeroUtilise(paiements, numero, kRemiseFournisseurs));
}

// What the generation of payments hands over is taken once, under the key
// of its window alone; the payment type only by the disbursements, 0
// meaning none; a date that does not read is dropped all the same.
TEST(RepriseGeneration, EachValueIsTakenOnceUnderItsOwnKey) {
  const Chaine clients("Générer Règlements/Client"), fournisseurs("Générer Règlements/Fourn");
  auto poser = [](const Chaine& nom, const char* mode, const char* date, const char* devise, uint32_t type) {
    const ERegKey cle{nom};
    cle[Chaine("Mode de règlement")].Set(Chaine(mode));
    cle[Chaine("Date de Paiements générés")].Set(Chaine(date));
    cle[Chaine("Devise")].Set(Chaine(devise));
    cle[Chaine("Type Mode de règlement")].Set(type);
  };
  const Chaine fin = EDate(2026, 12, 31).DateToString(EDate::formatFull);
  poser(clients, "RPRL", fin.GetString(), "USD", 8);
  poser(fournisseurs, "RVIR", EDate(2024, 2, 29).DateToString(EDate::formatFull).GetString(), "", 8);

  Reprise f = PrendreReprise(fournisseurs, true);
  EXPECT_EQ(std::string(f.mode.GetString()), "RVIR");
  EXPECT_EQ(f.date, EDate(2024, 2, 29));
  EXPECT_TRUE(f.devise.IsEmpty());
  EXPECT_EQ(f.type, 8);
  const ERegKey cleF{fournisseurs};
  EXPECT_TRUE(cleF[Chaine("Mode de règlement")].Get(Chaine("?")).IsEmpty());
  EXPECT_TRUE(cleF[Chaine("Date de Paiements générés")].Get(Chaine("?")).IsEmpty());
  EXPECT_EQ(cleF[Chaine("Type Mode de règlement")].Get(99u), 0u);
  f = PrendreReprise(fournisseurs, true);
  EXPECT_TRUE(f.mode.IsEmpty());
  EXPECT_FALSE(f.date.IsValid());
  EXPECT_EQ(f.type, 0);

  // The customers' key was left alone; its type is not theirs to take.
  Reprise c = PrendreReprise(clients, false);
  EXPECT_EQ(std::string(c.mode.GetString()), "RPRL");
  EXPECT_EQ(c.date, EDate(2026, 12, 31));
  EXPECT_EQ(std::string(c.devise.GetString()), "USD");
  EXPECT_EQ(c.type, 0);
  const ERegKey cleC{clients};
  EXPECT_EQ(cleC[Chaine("Type Mode de règlement")].Get(0u), 8u);
  cleC[Chaine("Type Mode de règlement")].Set(0u);
  c = PrendreReprise(clients, false);
  EXPECT_TRUE(c.mode.IsEmpty());
  EXPECT_TRUE(c.devise.IsEmpty());

  // A date that does not read is no date, and is not offered again.
  poser(fournisseurs, "", "31/02/x", "", 0);
  f = PrendreReprise(fournisseurs, true);
  EXPECT_FALSE(f.date.IsValid());
  EXPECT_TRUE(cleF[Chaine("Date de Paiements générés")].Get(Chaine("?")).IsEmpty());
  EXPECT_EQ(f.type, 0);
}

}  // namespace remise_banque_test
