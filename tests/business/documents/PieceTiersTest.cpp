// A document given its customer or supplier: the header takes the party's
// block, tariff, terms, tax settings, shipping costs, family, main
// addresses and contacts, and a supplier's delivery delay.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "business/company/CTextes.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/TypePiece.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

namespace bt = BlocsTiers;

void Ecrire(uint8_t* r, int offset, const char* texte) { std::strcpy(reinterpret_cast<char*>(r + offset), texte); }
std::string Lire(const uint8_t* r, int offset, int taille) {
  return std::string(reinterpret_cast<const char*>(r + offset), strnlen(reinterpret_cast<const char*>(r + offset), taille));
}

class PieceTiersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    RecordPut<int16_t>(Societe(), CSociete::kPaysSociete, 33);
    Ecrire(Societe(), CSociete::kCodeDevise, "EUR");
  }
  uint8_t* Societe() { return DocumentsDossier::Record(dossier.Societe()); }
  uint8_t* R() { return DocumentsDossier::Record(pieces); }
  // A party record of code `code`, as the party tables would have read it.
  std::vector<uint8_t> Tiers(const char* code) {
    std::vector<uint8_t> t(4096, 0);
    Ecrire(t.data(), bt::kCode, code);
    return t;
  }
  long Inserer(int table, const std::function<void(uint8_t*)>& remplir) {
    EDataTable t(table, dossier.Schema());
    t.InitBuffer();
    remplir(DocumentsDossier::Record(t));
    return t.Insert();
  }
  // A main address of `use` for the party.
  long Adresse(uint8_t type, const char* code, uint8_t use, const char* texte, int16_t pays) {
    return Inserer(bt::kTableAdresses, [&](uint8_t* a) {
      a[bt::kAdresseTypeTiers] = type;
      Ecrire(a, bt::kAdresseCodeTiers, code);
      Ecrire(a, bt::kAdresse, texte);
      RecordPut<int16_t>(a, bt::kAdresse + 144, pays);
      a[167] = 1;  // main
      a[168] = use;
      a[169] = use + 1;
    });
  }
  // A main contact (billing and/or delivery) whose clear password field
  // still holds a password, as records written before hashing do.
  long Contact(uint8_t type, const char* code, const char* nom, bool fact, bool liv) {
    return Inserer(bt::kTableContacts, [&](uint8_t* c) {
      c[0] = type;
      Ecrire(c, 1, code);
      Ecrire(c, 33, nom);
      Ecrire(c, bt::kMotDePasseWeb, "motdepasse12345678");
      RecordPut<int16_t>(c, bt::kContact + bt::kTailleContact, 5);
      c[482] = fact;
      c[483] = liv;
    });
  }
  void Piece(uint8_t type) {
    DocumentsDossier::NouvellePiece(pieces, type, "F", 1);
    EDate date;
    date.Set(2026, 3, 1);
    RecordPut<EDate>(R(), CPiece::kDatePiece, date);
  }
  // The company's reverse-charge mention.
  void TexteAutoLiquidation(const std::string& texte) {
    CTextes textes;
    textes.InitBuffer();
    Ecrire(DocumentsDossier::Record(textes), CTextes::kTitre, "Mention");
    Chaine rtf(texte.c_str());
    rtf.PlainTextToRtf();
    ASSERT_TRUE(textes.SetBlobValue(CTextes::kVariableTexte, rtf.GetString(), rtf.GetLength()));
    ASSERT_GE(textes.Insert(), 0);
    RecordPut<int32_t>(Societe(), CSociete::kIdTexteAutoLiquidation,
                       RecordGet<int32_t>(DocumentsDossier::Record(textes), CTextes::kId));
  }

  DocumentsDossier dossier;
  CPiece pieces;
};

TEST_F(PieceTiersTest, CustomerHeaderTakesBlockTariffTermsFamilyAddressesAndContacts) {
  auto c = Tiers("C1");
  Ecrire(c.data(), 11, "Dupont SARL");
  Ecrire(c.data(), bt::kCodeModeRegl, "CHQ");
  c[bt::kClientTarif] = 3;
  RecordPut<double>(c.data(), bt::kClientTauxEscompte, 2.5);
  RecordPut<int16_t>(c.data(), bt::kEntierApresBloc, 77);
  c[bt::kOctetApresBloc] = 9;
  Ecrire(c.data(), bt::kClientCodeFamille, "FAM");
  ASSERT_GE(Inserer(bt::kTableFamillesClients, [](uint8_t* f) {
              Ecrire(f, 0, "FAM");
              RecordPut<int32_t>(f, bt::kFamCliModeTransport, 4);
            }),
            0);
  ASSERT_GE(Adresse(bt::tiersClient, "C1", bt::usageFacturation, "1 rue du Port", 49), 0);
  ASSERT_GE(Contact(bt::tiersClient, "C1", "Mme Martin", true, false), 0);
  // Another party's records are not taken.
  ASSERT_GE(Adresse(bt::tiersClient, "C2", bt::usageLivraison, "ailleurs", 1), 0);
  ASSERT_GE(Contact(bt::tiersFournisseur, "C1", "Fournisseur", true, true), 0);

  Piece(TypePiece::kFacture);
  // A customer without depot: the application's current one.
  dossier.App().SetCurrentDepot("3");
  std::memset(R() + CPiece::kCodeDepot, 0, CPiece::kTailleCodeDepot);
  std::memset(R() + CPiece::kAdresse2, 'x', CPiece::kTailleAdresse);
  std::memset(R() + CPiece::kContactLivraison, 'x', CPiece::kTailleContact);
  pieces.InitTiersClient(c.data());

  EXPECT_EQ(Lire(R(), CPiece::kCodeTiers, 11), "C1");
  EXPECT_EQ(Lire(R(), CPiece::kCodeTiers + 11, 52), "Dupont SARL");
  EXPECT_EQ(RecordGet<int16_t>(R(), CPiece::kEntierTiers), 77);
  EXPECT_EQ(R()[CPiece::kOctetTiers], 9);
  EXPECT_EQ(R()[CPiece::kNumTarif], 3);
  EXPECT_EQ(Lire(R(), CPiece::kCodeDevise, 9), "EUR");
  EXPECT_EQ(Lire(R(), CPiece::kCodeDepot, 5), "3");
  EXPECT_EQ(Lire(R(), CPiece::kCodeReglementTicket, 7), "CHQ");
  EXPECT_EQ(RecordGet<double>(R(), CPiece::kTauxEscompte), 2.5);
  EXPECT_EQ(RecordGet<int32_t>(R(), CPiece::kModeTransport), 4);
  // Billing address found; no delivery address: empty, the company's country.
  EXPECT_EQ(Lire(R(), CPiece::kAdresse1, 101), "1 rue du Port");
  EXPECT_EQ(RecordGet<int16_t>(R(), CPiece::kCodePays1), 49);
  EXPECT_EQ(Lire(R(), CPiece::kAdresse2, 101), "");
  EXPECT_EQ(RecordGet<int16_t>(R(), CPiece::kCodePays2), 33);
  // Billing contact copied with its number, never its web password; no
  // delivery contact: the region is cleared.
  EXPECT_EQ(Lire(R(), CPiece::kContactFacturation + 21, 82), "Mme Martin");
  EXPECT_EQ(RecordGet<int16_t>(R(), CPiece::kContactFacturation + bt::kTailleContact), 5);
  const std::vector<uint8_t> zeros(bt::kTailleMotDePasseWeb, 0);
  EXPECT_EQ(std::memcmp(R() + CPiece::kContactFacturation + bt::kMotDePasseDansBloc, zeros.data(), zeros.size()), 0);
  const std::vector<uint8_t> vide(CPiece::kTailleContact, 0);
  EXPECT_EQ(std::memcmp(R() + CPiece::kContactLivraison, vide.data(), vide.size()), 0);

  // A delivery address and contact added meanwhile through other table
  // objects: the next document of the same one takes them.
  ASSERT_GE(Adresse(bt::tiersClient, "C1", bt::usageLivraison, "2 quai Sud", 44), 0);
  ASSERT_GE(Contact(bt::tiersClient, "C1", "M. Leroy", false, true), 0);
  Piece(TypePiece::kFacture);
  pieces.InitTiersClient(c.data());
  EXPECT_EQ(Lire(R(), CPiece::kAdresse2, 101), "2 quai Sud");
  EXPECT_EQ(RecordGet<int16_t>(R(), CPiece::kCodePays2), 44);
  EXPECT_EQ(Lire(R(), CPiece::kContactLivraison + 21, 82), "M. Leroy");
  EXPECT_EQ(Lire(R(), CPiece::kContactFacturation + 21, 82), "Mme Martin");
}

TEST_F(PieceTiersTest, FamilyWithoutTransportModeAndUnknownFamilyTakeTheCompanyDefault) {
  RecordPut<int32_t>(Societe(), CSociete::kModeTransportFamCli, 6);
  RecordPut<int32_t>(Societe(), CSociete::kModeTransportFamFourn, 8);
  ASSERT_GE(Inserer(bt::kTableFamillesClients, [](uint8_t* f) { Ecrire(f, 0, "ZERO"); }), 0);
  for (const char* famille : {"ZERO", "ABSENT", ""}) {
    SCOPED_TRACE(famille);
    auto c = Tiers("C1");
    Ecrire(c.data(), bt::kClientCodeFamille, famille);
    Piece(TypePiece::kFacture);
    pieces.InitTiersClient(c.data());
    EXPECT_EQ(RecordGet<int32_t>(R(), CPiece::kModeTransport), 6);
  }
  Piece(TypePiece::kFactureFournisseur);
  pieces.InitTiersFourn(Tiers("F1").data());
  EXPECT_EQ(RecordGet<int32_t>(R(), CPiece::kModeTransport), 8);
}

TEST_F(PieceTiersTest, TaxRulesOfTheCustomer) {
  const std::string trente(30, 'a');
  struct Cas {
    const char* nom;
    uint8_t saisieTTC, remiseTTCClient, autoLiquidation;
    std::string mention;
    uint8_t saisieTTCAttendue, remiseTTCAttendue;
    std::string mentionAttendue;
  };
  const Cas cas[] = {
      {"prix HT, remise TTC du client retiree", 0, 1, 0, "", 0, 0, ""},
      {"prix TTC, remise TTC du client gardee", 1, 1, 0, "", 1, 1, ""},
      {"prix HT, client sans remise TTC", 0, 0, 0, "", 0, 0, ""},
      {"autoliquidation: saisie HT, mention", 1, 0, 1, "Autoliquidation", 0, 0, "Autoliquidation"},
      {"mention de 29", 0, 0, 1, trente.substr(1), 0, 0, trente.substr(1)},
      {"mention de 30", 0, 0, 1, trente, 0, 0, trente},
      {"mention de 31 coupee a 30", 0, 0, 1, trente + "b", 0, 0, trente},
      {"sans autoliquidation, pas de mention", 0, 0, 0, "Autoliquidation", 0, 0, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    if (!c.mention.empty()) TexteAutoLiquidation(c.mention);
    auto t = Tiers("C1");
    t[bt::kRemiseTTC] = c.remiseTTCClient;
    t[bt::kClientAutoLiquidation] = c.autoLiquidation;
    Piece(TypePiece::kFacture);
    R()[CPiece::kSaisieTTC] = c.saisieTTC;
    // What a former party left must go.
    std::memset(R() + CPiece::kTexteAutoLiquidation, 'z', CPiece::kTailleTexteAutoLiquidation);
    pieces.InitTiersClient(t.data());
    EXPECT_EQ(R()[CPiece::kSaisieTTC], c.saisieTTCAttendue);
    EXPECT_EQ(R()[CPiece::kRemiseTTC], c.remiseTTCAttendue);
    EXPECT_EQ(R()[CPiece::kAutoLiquidation], c.autoLiquidation);
    EXPECT_EQ(Lire(R(), CPiece::kTexteAutoLiquidation, CPiece::kTailleTexteAutoLiquidation), c.mentionAttendue);
  }
}

TEST_F(PieceTiersTest, SupplierDelayGivesTheDeliveryDate) {
  struct Cas {
    int16_t delai;
    bool dateValide;
    int annee, mois, jour;
  };
  const Cas cas[] = {{10, true, 2026, 3, 11}, {0, true, 2026, 3, 1}, {31, true, 2026, 4, 1}, {-1, true, 2026, 2, 28}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.delai);
    auto f = Tiers("F1");
    RecordPut<int16_t>(f.data(), bt::kFournDelaiLivraison, c.delai);
    Piece(TypePiece::kCommandeFournisseur);
    pieces.InitTiersFourn(f.data());
    EDate attendue;
    attendue.Set(c.annee, c.mois, c.jour);
    EXPECT_EQ(RecordGet<int16_t>(R(), CPiece::kDelaiLivraison), c.delai);
    EXPECT_TRUE(RecordGet<EDate>(R(), CPiece::kDateLivraison) == attendue);
  }
  // A document without a valid date counts from today.
  auto f = Tiers("F1");
  RecordPut<int16_t>(f.data(), bt::kFournDelaiLivraison, 5);
  Piece(TypePiece::kCommandeFournisseur);
  RecordPut<EDate>(R(), CPiece::kDatePiece, EDate());
  pieces.InitTiersFourn(f.data());
  EDate attendue;
  attendue.Today();
  EXPECT_TRUE(RecordGet<EDate>(R(), CPiece::kDateLivraison) == attendue + 5);
}

TEST_F(PieceTiersTest, SupplierTakesItsMainContactTwiceItsAddressesAndEcoExclusion) {
  auto f = Tiers("F1");
  f[bt::kFournExclureEcoMobilier] = 1;
  Ecrire(f.data(), bt::kCodeDevise, "USD");
  RecordPut<double>(f.data(), bt::kClientTauxEscompte, 3);  // not a supplier field
  ASSERT_GE(Contact(bt::tiersFournisseur, "F1", "M. Durand", true, false), 0);
  ASSERT_GE(Adresse(bt::tiersFournisseur, "F1", bt::usageLivraison, "Entrepot", 34), 0);
  Piece(TypePiece::kCommandeFournisseur);
  pieces.InitTiersFourn(f.data());
  EXPECT_EQ(Lire(R(), CPiece::kContactFacturation + 21, 82), "M. Durand");
  EXPECT_EQ(Lire(R(), CPiece::kContactLivraison + 21, 82), "M. Durand");
  const std::vector<uint8_t> zeros(bt::kTailleMotDePasseWeb, 0);
  for (int region : {CPiece::kContactFacturation, CPiece::kContactLivraison})
    EXPECT_EQ(std::memcmp(R() + region + bt::kMotDePasseDansBloc, zeros.data(), zeros.size()), 0);
  EXPECT_EQ(Lire(R(), CPiece::kAdresse2, 101), "Entrepot");
  EXPECT_EQ(RecordGet<int16_t>(R(), CPiece::kCodePays2), 34);
  EXPECT_EQ(RecordGet<int16_t>(R(), CPiece::kCodePays1), 33);
  EXPECT_EQ(Lire(R(), CPiece::kCodeDevise, 9), "USD");
  EXPECT_EQ(R()[CPiece::kExclureEcoMobilier], 1);
  EXPECT_EQ(RecordGet<double>(R(), CPiece::kTauxEscompte), 0);
  EXPECT_EQ(R()[CPiece::kAutoLiquidation], 0);
}

TEST_F(PieceTiersTest, ShippingCostsFromTheCustomerCode) {
  CFraisPort port;
  port.InitBuffer();
  auto* p = DocumentsDossier::Record(port);
  Ecrire(p, CFraisPort::kCode, "FP1");
  p[CFraisPort::kTypeCalcul] = CFraisPort::tcPourcentage;
  RecordPut<double>(p, CFraisPort::kPourcentage, 10);
  p[CFraisPort::kSoumisTVA] = 1;
  p[CFraisPort::kCodeTVA] = 2;
  ASSERT_GE(port.Insert(), 0);

  auto c = Tiers("C1");
  Ecrire(c.data(), bt::kCodeFraisPort, "FP1");
  Piece(TypePiece::kFacture);
  RecordPut<double>(R(), CPiece::kTotalHTBrut, 200);
  pieces.InitTiersClient(c.data());
  EXPECT_EQ(Lire(R(), CPiece::kCodeFraisPort, 7), "FP1");
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kFraisPortHT), 20);
  EXPECT_EQ(R()[CPiece::kCodeTVAPort], 2);

  // Without a code the costs of a former party are cleared.
  Piece(TypePiece::kFacture);
  RecordPut<double>(R(), CPiece::kFraisPortHT, 15);
  R()[CPiece::kCodeTVAPort] = 2;
  pieces.InitTiersClient(Tiers("C2").data());
  EXPECT_EQ(RecordGet<double>(R(), CPiece::kFraisPortHT), 0);
  EXPECT_EQ(R()[CPiece::kCodeTVAPort], 0);
}

TEST_F(PieceTiersTest, RegisterTakesTheCompanyDepotNoShippingAndClearsTheExtraDiscount) {
  Ecrire(Societe(), CSociete::kDepotDefaut, "2");
  dossier.App().SetFrontOffice(true);
  auto c = Tiers("C1");
  Ecrire(c.data(), bt::kCodeFraisPort, "FP1");
  Ecrire(c.data(), CPiece::kCodeDepot - CPiece::kCodeTiers, "9");
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kTicketCaisse, "A", 30001);
  RecordPut<double>(R(), CPiece::kFraisPortHT, 12);
  RecordPut<double>(R(), CPiece::kTauxRemiseSupp, 5);
  RecordPut<double>(R(), CPiece::kMontantRemiseSupp, 3);
  const bool reglesTicket = pieces.IsReglesTicket();
  pieces.InitTiersClient(c.data());
  dossier.App().SetFrontOffice(false);
  EXPECT_EQ(Lire(R(), CPiece::kCodeDepot, 5), "2");
  EXPECT_EQ(RecordGet<double>(R(), CPiece::kFraisPortHT), 12);
  EXPECT_TRUE(reglesTicket);
  EXPECT_EQ(RecordGet<double>(R(), CPiece::kTauxRemiseSupp), 0);
  EXPECT_EQ(RecordGet<double>(R(), CPiece::kMontantRemiseSupp), 0);
}

TEST_F(PieceTiersTest, StampOfTheLastWrite) {
  Piece(TypePiece::kFacture);
  const sTime heure(14, 5, 30, 7);
  uint8_t* champ = pieces.SetHeureModif(&heure);
  EXPECT_EQ(champ, R() + CPiece::kHeureModif);
  EXPECT_TRUE(RecordGet<sTime>(R(), CPiece::kHeureModif) == heure);
}

}  // namespace
