// Vouchers and credit vouchers: expiry, list filters, numbering, deletion
// and a voucher spent only once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <utility>
#include <string>

#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CFidelite.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ERecordLocks.h"
#include "tests/business/parties/PartiesDossier.h"

namespace bons_achats_test {

namespace {

const EDate kJour(2026, 3, 10);

class BonsDuJour : public CBonAchats {
 protected:
  EDate GetAujourdhui() const override { return kJour; }
};
class AvoirsDuJour : public CAvoirs {
 protected:
  EDate GetAujourdhui() const override { return kJour; }
};

struct Bon {
  uint8_t type = CBonAchats::kBonAchat;
  int32_t numero = 1;
  int32_t etat = CBonAchats::kVendu;
  EDate emission = kJour;
  uint16_t mois = 12;
  const char* client = "";
  int16_t fidelite = 0;
};

long AjouterBon(CBonAchats& bons, const Bon& b) {
  bons.InitBuffer();
  auto* r = static_cast<uint8_t*>(bons.GetBuffer());
  r[CBonAchats::kTypeBon] = b.type;
  RecordPut(r, CBonAchats::kNumBon, b.numero);
  RecordPut(r, CBonAchats::kEtatBon, b.etat);
  RecordPut(r, CBonAchats::kDateEmission, b.emission);
  RecordPut(r, CBonAchats::kDureeValidite, b.mois);
  RecordPut(r, CBonAchats::kMontant, 20.0);
  std::strcpy(reinterpret_cast<char*>(r + CBonAchats::kCodeClient), b.client);
  RecordPut(r, CBonAchats::kCodeFidelite, b.fidelite);
  return bons.Insert();
}

long LireBon(CBonAchats& bons, uint8_t type, int32_t numero) {
  uint8_t cle[CBonAchats::kTailleCle] = {type};
  RecordPut(cle, CBonAchats::kNumBon, numero);
  return bons.GetEqual(0, cle, sizeof cle);
}

int32_t Etat(const CBonAchats& bons) { return RecordGet<int32_t>(static_cast<uint8_t*>(bons.GetBuffer()), CBonAchats::kEtatBon); }
std::string Texte(const EDataTable& table, int offset) {
  return reinterpret_cast<const char*>(static_cast<const uint8_t*>(table.GetBuffer()) + offset);
}

class BonsAchatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    dossier.Messages().Clear();
  }
  PartiesDossier dossier;
  BonsDuJour bons;
};

// A voucher issued or sold expires once its validity has run out (strictly
// before today); one being sold or paid never does.
TEST_F(BonsAchatsTest, ExpiryByState) {
  const EDate perime(2025, 3, 9), limite(2025, 3, 10);  // 12 months: 2026-03-09 and 2026-03-10
  struct Cas {
    int32_t etat;
    EDate emission;
    int32_t attendu;
    const char* texte;
  } cas[] = {
      {CBonAchats::kVendu, perime, CBonAchats::kPerime, "Périmé"},
      {CBonAchats::kNouveau, perime, CBonAchats::kPerime, "Périmé"},
      {CBonAchats::kPerime, perime, CBonAchats::kPerime, "Périmé"},
      {CBonAchats::kVendu, limite, CBonAchats::kVendu, "Vendu ou offert"},
      {CBonAchats::kVenteEnCours, perime, CBonAchats::kVenteEnCours, "Vente en cours"},
      {CBonAchats::kVenteEnAttente, perime, CBonAchats::kVenteEnAttente, "Vente en attente"},
      {CBonAchats::kReglementEnCours, perime, CBonAchats::kReglementEnCours, "Règlement en cours"},
      {CBonAchats::kRegle, perime, CBonAchats::kRegle, "Réglé"},
  };
  int32_t numero = 0;
  for (const Cas& c : cas) {
    ASSERT_GE(AjouterBon(bons, {CBonAchats::kChequeCadeau, ++numero, c.etat, c.emission}), 0);
    ASSERT_GE(LireBon(bons, CBonAchats::kChequeCadeau, numero), 0);
    EXPECT_EQ(Etat(bons), c.attendu) << c.etat;
    EXPECT_EQ(Texte(bons, CBonAchats::kLibelleEtat), c.texte) << c.etat;
    EXPECT_EQ(Texte(bons, CBonAchats::kLibelleBon), "Chèque Cadeau N° " + std::to_string(numero));
  }
  // The change is in the buffer only.
  GDataTable brut(CBonAchats::kTableId);
  uint8_t cle[CBonAchats::kTailleCle] = {CBonAchats::kChequeCadeau, 1};
  ASSERT_GE(brut.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<uint8_t*>(brut.GetBuffer()), CBonAchats::kEtatBon), CBonAchats::kVendu);
}

// Mode 1 lists what can pay (expired vouchers only when the company takes
// them, by kind); mode 2 the new vouchers of the kind in the filter value.
TEST_F(BonsAchatsTest, FilterModes) {
  const EDate perime(2024, 1, 1);
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kBonAchat, 1, CBonAchats::kVendu}), 0);
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kBonAchat, 2, CBonAchats::kVendu, perime}), 0);
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kBonAchat, 3, CBonAchats::kRegle}), 0);
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kChequeCadeau, 1, CBonAchats::kNouveau}), 0);
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kChequeCadeau, 2, CBonAchats::kVendu, perime}), 0);
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kChequeCadeau, 3, CBonAchats::kReglementEnCours}), 0);
  ASSERT_GE(AjouterBon(bons, {7, 1, CBonAchats::kRegle}), 0);
  auto liste = [&](int mode, int32_t valeur) {
    BonsDuJour table;
    table.SetFilter(&valeur, mode);
    std::string vus;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      vus += std::to_string(r[0]) + "/" + std::to_string(RecordGet<int32_t>(r, CBonAchats::kNumBon)) + " ";
    }
    return vus;
  };
  struct Cas {
    uint8_t chequesPerimes, bonsPerimes;
    int mode;
    int32_t valeur;
    const char* attendu;
  } cas[] = {
      {0, 0, CBonAchats::kFiltrePayables, 0, "1/1 7/1 "},
      {0, 1, CBonAchats::kFiltrePayables, 0, "1/1 1/2 7/1 "},
      {1, 0, CBonAchats::kFiltrePayables, 0, "1/1 2/2 7/1 "},
      {1, 1, CBonAchats::kFiltrePayables, 0, "1/1 1/2 2/2 7/1 "},
      {0, 0, CBonAchats::kFiltreVendables, 2, "2/1 "},
      {0, 0, CBonAchats::kFiltreVendables, 1, ""},
      {0, 0, 0, 0, "1/1 1/2 1/3 2/1 2/2 2/3 7/1 "},
  };
  for (const Cas& c : cas) {
    dossier.SocieteRecord()[3374] = c.chequesPerimes;
    dossier.SocieteRecord()[3375] = c.bonsPerimes;
    EXPECT_EQ(liste(c.mode, c.valeur), c.attendu) << c.mode << " " << int(c.chequesPerimes) << int(c.bonsPerimes);
  }
}

TEST_F(BonsAchatsTest, NumberAboveTheHighestOfItsKind) {
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kBonAchat, 5}), 0);
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kChequeCadeau, 50}), 0);
  uint8_t cle[CBonAchats::kTailleCle] = {CBonAchats::kBonAchat};
  for (auto [numero, depasse] : {std::pair{4, true}, {5, false}, {6, false}}) {
    RecordPut<int32_t>(cle, CBonAchats::kNumBon, numero);
    EXPECT_EQ(bons.IsNumeroDepasse(cle), depasse) << numero;
  }
  RecordPut<int32_t>(cle, CBonAchats::kNumBon, 4);
  ASSERT_TRUE(bons.IsNumeroDepasse(cle));
  EXPECT_EQ(RecordGet<int32_t>(static_cast<uint8_t*>(bons.GetBuffer()), CBonAchats::kNumBon), 5);
  // Its range is gone afterwards: the cheque can be read again.
  EXPECT_GE(LireBon(bons, CBonAchats::kChequeCadeau, 50), 0);
}

// A voucher that a stored ticket sold or spent stays; the message names
// the ticket.
TEST_F(BonsAchatsTest, DeletionRefusedWhileATicketHoldsIt) {
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kChequeCadeau, 1}), 0);
  auto* r = static_cast<uint8_t*>(bons.GetBuffer());
  EXPECT_TRUE(bons.IsSupprimable(reinterpret_cast<QWidget*>(&dossier), true));  // no reference
  std::strcpy(reinterpret_cast<char*>(r + CBonAchats::kReglPrefixe), "T");
  RecordPut<int32_t>(r, CBonAchats::kReglNumero, 8);
  EXPECT_TRUE(bons.IsSupprimable(reinterpret_cast<QWidget*>(&dossier), true));  // no such ticket
  EXPECT_TRUE(dossier.Messages().Messages().empty());

  CPiece pieces;
  pieces.InitBuffer();
  auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
  p[CPiece::kTypePiece] = 24;
  std::strcpy(reinterpret_cast<char*>(p + CPiece::kPrefixePiece), "T");
  RecordPut<int32_t>(p, CPiece::kNumeroPiece, 8);
  ASSERT_GE(pieces.GDataTable::Insert(), 0);
  EXPECT_FALSE(bons.IsSupprimable(nullptr, true));
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  EXPECT_FALSE(bons.IsSupprimable(reinterpret_cast<QWidget*>(&dossier), true));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  const ERecordedMessage& m = dossier.Messages().Messages()[0];
  EXPECT_STREQ(m.instruction.GetString(), "Suppression impossible");
  EXPECT_EQ(std::string(m.content.GetString()).rfind("Le Chèque Cadeau est rattaché au ", 0), 0u);
}

// Deleting a loyalty voucher gives its reward back to the customer and
// writes the customer with it; one without a customer only goes.
TEST_F(BonsAchatsTest, DeletingALoyaltyVoucherGivesThePointsBack) {
  dossier.SocieteRecord()[CSociete::kFideliteActive] = 1;
  CFidelite programmes;
  programmes.InitBuffer();
  auto* pr = static_cast<uint8_t*>(programmes.GetBuffer());
  RecordPut<int16_t>(pr, CFidelite::kCodeFidelite, 3);
  RecordPut<int32_t>(pr, CFidelite::kTypeCarte, CFidelite::kParPoints);
  RecordPut(pr, CFidelite::kSeuil, 100.0);
  ASSERT_GE(programmes.Insert(), 0);
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  const long cpos = clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", 11);
  auto* c = static_cast<uint8_t*>(clients.GetBuffer());
  c[CClient::kFidelite] = 1;
  RecordPut(c, CClient::kDateDebutFidelite, EDate(2026, 1, 1));
  RecordPut<int16_t>(c, CClient::kDureeFidelite, 12);
  RecordPut<int32_t>(c, CClient::kPoints, 5);
  ASSERT_GE(clients.Update(cpos), 0);

  const long avec = AjouterBon(bons, {CBonAchats::kBonAchat, 1, CBonAchats::kVendu, kJour, 12, "C1", 3});
  const long sans = AjouterBon(bons, {CBonAchats::kBonAchat, 2, CBonAchats::kVendu, kJour, 12, "", 3});
  ASSERT_GE(avec, 0);
  ASSERT_GE(sans, 0);
  ASSERT_TRUE(bons.DeleteOne(avec));
  CClient relu;
  ASSERT_GE(relu.GetEqual(0, "C1\0\0\0\0\0\0\0\0", 11), 0);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<uint8_t*>(relu.GetBuffer()), CClient::kPoints), 105);
  ASSERT_TRUE(bons.DeleteOne(sans));
  ASSERT_GE(relu.GetEqual(0, "C1\0\0\0\0\0\0\0\0", 11), 0);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<uint8_t*>(relu.GetBuffer()), CClient::kPoints), 105);
  EXPECT_LT(LireBon(bons, CBonAchats::kBonAchat, 1), 0);
  EXPECT_LT(LireBon(bons, CBonAchats::kBonAchat, 2), 0);
  EXPECT_FALSE(bons.IsInTransaction());
}

// Taking a voucher as a payment: only one that can pay, only once.
TEST_F(BonsAchatsTest, AVoucherPaysOnce) {
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kBonAchat, 1, CBonAchats::kVendu}), 0);
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kBonAchat, 2, CBonAchats::kNouveau}), 0);
  ASSERT_TRUE(bons.PrendreEnReglement(CBonAchats::kBonAchat, 1, "T", 12));
  ASSERT_GE(LireBon(bons, CBonAchats::kBonAchat, 1), 0);
  EXPECT_EQ(Etat(bons), CBonAchats::kReglementEnCours);
  EXPECT_EQ(Texte(bons, CBonAchats::kReglPrefixe), "T");
  EXPECT_EQ(RecordGet<int32_t>(static_cast<uint8_t*>(bons.GetBuffer()), CBonAchats::kReglNumero), 12);
  EXPECT_FALSE(bons.PrendreEnReglement(CBonAchats::kBonAchat, 1, "U", 3));  // already taken
  EXPECT_FALSE(bons.PrendreEnReglement(CBonAchats::kBonAchat, 2, "T", 12));  // not sold
  EXPECT_FALSE(bons.PrendreEnReglement(CBonAchats::kBonAchat, 9, "T", 12));  // missing
  EXPECT_FALSE(bons.IsInTransaction());
  ASSERT_GE(LireBon(bons, CBonAchats::kBonAchat, 1), 0);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<uint8_t*>(bons.GetBuffer()), CBonAchats::kReglNumero), 12);
}

// Runs `depenser` here as register "A" and, at the same moment, in a
// second process on the same dossier as register "B": both answers.
std::pair<std::string, std::string> DeuxCaisses(PartiesDossier& dossier,
                                                const std::function<std::string(const char*)>& depenser) {
  Pipe go, resultat;
  const pid_t pid = fork();
  if (pid == 0) {
    std::string gagnes;
    {
      TralonDossier autre(dossier.Folder(), false);
      go.Receive();
      if (autre.IsOpen()) gagnes = depenser("B");
    }
    for (char g : gagnes) resultat.Send(g);
    resultat.Send('.');
    _exit(0);
  }
  if (pid <= 0) return {};
  ChildGuard garde(pid);
  go.Send('g');
  std::string miens = depenser("A");
  std::string siens;
  for (char g = resultat.Receive(); g != '.' && g != 0; g = resultat.Receive()) siens += g;
  return {miens, siens};
}

// Two registers spend the same voucher at the same moment: one wins.
TEST_F(BonsAchatsTest, TwoRegistersSpendingOneVoucher) {
  constexpr int kBons = 40;
  for (int32_t n = 1; n <= kBons; ++n) ASSERT_GE(AjouterBon(bons, {CBonAchats::kBonAchat, n}), 0);
  const auto [miens, siens] = DeuxCaisses(dossier, [](const char* caisse) {
    CBonAchats table;
    std::string gagnes;
    for (int32_t n = 1; n <= kBons; ++n) gagnes += table.PrendreEnReglement(CBonAchats::kBonAchat, n, caisse, n) ? '1' : '0';
    return gagnes;
  });
  ASSERT_EQ(siens.size(), static_cast<size_t>(kBons));
  for (int32_t n = 1; n <= kBons; ++n) {
    EXPECT_NE(miens[n - 1], siens[n - 1]) << n;  // exactly one of the two
    ASSERT_GE(LireBon(bons, CBonAchats::kBonAchat, n), 0);
    EXPECT_EQ(Texte(bons, CBonAchats::kReglPrefixe), miens[n - 1] == '1' ? "A" : "B") << n;
  }
}

class AvoirsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    dossier.Messages().Clear();
  }
  long Emettre(int32_t etat = CAvoirs::kEmis, EDate date = kJour) {
    avoirs.InitBuffer();
    auto* r = static_cast<uint8_t*>(avoirs.GetBuffer());
    RecordPut(r, CAvoirs::kDateAvoir, date);
    RecordPut(r, CAvoirs::kEtatAvoir, etat);
    RecordPut(r, CAvoirs::kMontant, 15.0);
    return avoirs.Insert();
  }
  uint32_t Numero() { return RecordGet<uint32_t>(static_cast<uint8_t*>(avoirs.GetBuffer()), CAvoirs::kNumAvoir); }
  PartiesDossier dossier;
  AvoirsDuJour avoirs;
};

// Numbered from the company counter; deleting the highest lets the next
// take its number again, past every stored one.
TEST_F(AvoirsTest, NumberingAndDeletion) {
  ASSERT_GE(Emettre(), 0);
  EXPECT_EQ(Numero(), 1u);
  const long deux = Emettre();
  EXPECT_EQ(Numero(), 2u);
  const long trois = Emettre();
  EXPECT_EQ(Numero(), 3u);
  EXPECT_TRUE(avoirs.IsNumeroDepasse(2));
  EXPECT_FALSE(avoirs.IsNumeroDepasse(3));
  ASSERT_TRUE(avoirs.DeleteOne(trois));
  ASSERT_GE(Emettre(), 0);
  EXPECT_EQ(Numero(), 4u);
  ASSERT_TRUE(avoirs.DeleteOne(deux));  // not the highest: 4 still counts
  ASSERT_GE(Emettre(), 0);
  EXPECT_EQ(Numero(), 5u);
  EXPECT_FALSE(avoirs.IsInTransaction());
}

// At the last number the numbering says so and nothing is inserted.
TEST_F(AvoirsTest, NumberingExhausted) {
  const long pos = dossier.Societe().GetEqual(0, &CSociete::kNumero, 2);
  RecordPut<int32_t>(dossier.SocieteRecord(), 2925, 2147483645);
  ASSERT_GE(dossier.Societe().Update(pos), 0);
  ASSERT_GE(Emettre(), 0);
  EXPECT_EQ(Numero(), 2147483646u);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  EXPECT_EQ(Emettre(), -1);
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_STREQ(dossier.Messages().Messages()[0].content.GetString(),
               "Attention, le numéro de pièce supérieur dépasse le maximum  2147483647,\nVeuillez modifier le préfixe "
               "ou saisir un nouveau numéro...");
  EXPECT_EQ(avoirs.GetNbDatas(true), 1);
  CSociete relue;
  ASSERT_GE(relue.GetEqual(0, &CSociete::kNumero, 2), 0);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<uint8_t*>(relue.GetBuffer()), 2925), 2147483646);
  EXPECT_GE(relue.Lock(pos, false), 0);  // the company record was released
}

// Credit vouchers past their validity expire unless used; mode 1 lists the
// issued ones.
TEST_F(AvoirsTest, ExpiryAndFilter) {
  RecordPut<uint16_t>(dossier.SocieteRecord(), 2903, 6);
  const EDate vieux(2025, 9, 9), limite(2025, 9, 10);
  struct Cas {
    int32_t etat;
    EDate date;
    int32_t attendu;
    const char* texte;
  } cas[] = {
      {CAvoirs::kEmis, vieux, CAvoirs::kPerime, "Périmé"},
      {CAvoirs::kReglementEnCours, vieux, CAvoirs::kPerime, "Périmé"},
      {CAvoirs::kUtilise, vieux, CAvoirs::kUtilise, "Utilisé"},
      {CAvoirs::kEmis, limite, CAvoirs::kEmis, "Emis"},
      {CAvoirs::kReglementEnCours, limite, CAvoirs::kReglementEnCours, "Règlement en cours"},
  };
  for (const Cas& c : cas) {
    const long pos = Emettre(c.etat, c.date);
    ASSERT_GE(pos, 0);
    ASSERT_GE(avoirs.RePos(pos), 0);
    EXPECT_EQ(RecordGet<int32_t>(static_cast<uint8_t*>(avoirs.GetBuffer()), CAvoirs::kEtatAvoir), c.attendu);
    EXPECT_EQ(Texte(avoirs, CAvoirs::kLibelleEtat), c.texte);
    EXPECT_EQ(Texte(avoirs, CAvoirs::kLibelleAvoir), "Avoir N° " + std::to_string(Numero()));
  }
  int32_t valeur = 0;
  AvoirsDuJour liste;
  liste.SetFilter(&valeur, CAvoirs::kFiltreEmis);
  std::string vus;
  for (long p = liste.GetFirst(0); p >= 0; p = liste.GetNext())
    vus += std::to_string(RecordGet<uint32_t>(static_cast<uint8_t*>(liste.GetBuffer()), CAvoirs::kNumAvoir)) + " ";
  EXPECT_EQ(vus, "4 ");
}

// Taking a credit note as a payment: only an issued one, only once.
TEST_F(AvoirsTest, ACreditNotePaysOnce) {
  RecordPut<uint16_t>(dossier.SocieteRecord(), 2903, 6);
  ASSERT_GE(Emettre(), 0);
  const uint32_t emis = Numero();
  ASSERT_GE(Emettre(CAvoirs::kUtilise), 0);
  const uint32_t utilise = Numero();
  ASSERT_GE(Emettre(CAvoirs::kEmis, EDate(2025, 9, 9)), 0);
  const uint32_t perime = Numero();
  ASSERT_TRUE(avoirs.PrendreEnReglement(emis, "T", 12));
  ASSERT_GE(avoirs.GetEqual(0, &emis, sizeof emis), 0);
  const auto* r = static_cast<const uint8_t*>(avoirs.GetBuffer());
  EXPECT_EQ(RecordGet<int32_t>(r, CAvoirs::kEtatAvoir), CAvoirs::kReglementEnCours);
  EXPECT_EQ(Texte(avoirs, CAvoirs::kUtilPrefixe), "T");
  EXPECT_EQ(RecordGet<int32_t>(r, CAvoirs::kUtilNumero), 12);
  EXPECT_FALSE(avoirs.PrendreEnReglement(emis, "U", 3));  // already taken
  EXPECT_FALSE(avoirs.PrendreEnReglement(utilise, "T", 12));
  EXPECT_FALSE(avoirs.PrendreEnReglement(perime, "T", 12));
  EXPECT_FALSE(avoirs.PrendreEnReglement(99, "T", 12));  // missing
  EXPECT_FALSE(avoirs.IsInTransaction());
  ASSERT_GE(avoirs.GetEqual(0, &emis, sizeof emis), 0);
  EXPECT_EQ(Texte(avoirs, CAvoirs::kUtilPrefixe), "T");
  ASSERT_GE(avoirs.GetEqual(0, &perime, sizeof perime), 0);
  EXPECT_EQ(Texte(avoirs, CAvoirs::kUtilPrefixe), "");
}

// Two registers spend the same credit note at the same moment: one wins.
TEST_F(AvoirsTest, TwoRegistersSpendingOneCreditNote) {
  constexpr uint32_t kAvoirs = 40;
  for (uint32_t n = 1; n <= kAvoirs; ++n) ASSERT_GE(Emettre(), 0);
  const auto [miens, siens] = DeuxCaisses(dossier, [](const char* caisse) {
    CAvoirs table;
    std::string gagnes;
    for (uint32_t n = 1; n <= kAvoirs; ++n) gagnes += table.PrendreEnReglement(n, caisse, n) ? '1' : '0';
    return gagnes;
  });
  ASSERT_EQ(siens.size(), static_cast<size_t>(kAvoirs));
  for (uint32_t n = 1; n <= kAvoirs; ++n) {
    EXPECT_NE(miens[n - 1], siens[n - 1]) << n;  // exactly one of the two
    ASSERT_GE(avoirs.GetEqual(0, &n, sizeof n), 0);
    EXPECT_EQ(Texte(avoirs, CAvoirs::kUtilPrefixe), miens[n - 1] == '1' ? "A" : "B") << n;
  }
}

// Taking a voucher or a credit note as a payment, granted or refused,
// leaves its record free for the next register.
TEST_F(AvoirsTest, TakingAsAPaymentLeavesNoLock) {
  RecordPut<uint16_t>(dossier.SocieteRecord(), 2903, 6);
  BonsDuJour bons;
  ASSERT_GE(AjouterBon(bons, {CBonAchats::kBonAchat, 1, CBonAchats::kVendu}), 0);
  ASSERT_GE(Emettre(), 0);
  const uint32_t avoir = Numero();
  const struct {
    const char* nom;
    bool bon;
    std::function<bool()> prendre;
    bool pris;
  } cas[] = {
      {"voucher taken", true, [&] { return bons.PrendreEnReglement(CBonAchats::kBonAchat, 1, "T", 12); }, true},
      {"voucher refused", true, [&] { return bons.PrendreEnReglement(CBonAchats::kBonAchat, 1, "U", 3); }, false},
      {"credit note taken", false, [&] { return avoirs.PrendreEnReglement(avoir, "T", 12); }, true},
      {"credit note refused", false, [&] { return avoirs.PrendreEnReglement(avoir, "U", 3); }, false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(c.prendre(), c.pris) << c.nom;
    const long pos = c.bon ? LireBon(bons, CBonAchats::kBonAchat, 1) : avoirs.GetEqual(0, &avoir, sizeof avoir);
    ASSERT_GE(pos, 0) << c.nom;
    // Another holder, as another register would be, takes the record.
    ERecordLocks autre(Chaine(dossier.Folder().c_str()));
    const Chaine fichier = (c.bon ? static_cast<GDataTable&>(bons) : avoirs).GetRubric()->GetFileName();
    EXPECT_TRUE(autre.Lock(fichier, pos, false)) << c.nom;
    autre.Unlock(fichier, pos);
    EXPECT_FALSE(bons.IsInTransaction() || avoirs.IsInTransaction()) << c.nom;
  }
}

}  // namespace

}  // namespace bons_achats_test
