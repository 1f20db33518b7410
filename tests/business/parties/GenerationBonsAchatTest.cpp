// The generation of vouchers shared by both programs: the loyalty vouchers
// of the card holders, the plain runs of offered vouchers and gift cheques,
// their numbering and what a failure leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "business/company/CSociete.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CGenerationBonsAchat.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Societe.h"
#include "tests/business/parties/PartiesDossier.h"

namespace generation_bons_achat_test {

const EDate kJourGeneration(2026, 6, 15);

// The generation on a fixed day, its insertions refused from the
// `refusDes`-th on (0: none refused).
class GenerationDuJour : public CGenerationBonsAchat {
 public:
  int refusDes = 0;

 protected:
  EDate Aujourdhui() const override { return kJourGeneration; }
  long InsererBon(CBonAchats& bons) override {
    ++m_insertions;
    if (refusDes > 0 && m_insertions >= refusDes) return -1;
    return CGenerationBonsAchat::InsererBon(bons);
  }

 private:
  int m_insertions = 0;
};

// kind, number, state, customer, value, programme of a stored voucher.
using BonLu = std::tuple<int, int32_t, int32_t, std::string, double, int16_t>;

class GenerationBonsAchat : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    dossier.SocieteRecord()[CSociete::kFideliteActive] = 1;
    generation.m_param.date = kJourGeneration;
    generation.m_param.validite = 36;
  }

  long Programme(int16_t code, int32_t base, double seuil, double valeur) {
    CFidelite programmes;
    programmes.InitBuffer();
    auto* f = static_cast<uint8_t*>(programmes.GetBuffer());
    RecordPut<int16_t>(f, CFidelite::kCodeFidelite, code);
    RecordPut<int32_t>(f, CFidelite::kTypeCarte, base);
    RecordPut<double>(f, CFidelite::kSeuil, seuil);
    RecordPut<int32_t>(f, CFidelite::kTypeGain, CFidelite::kGainBon);
    RecordPut<double>(f, CFidelite::kValeurGain, valeur);
    f[CFidelite::kActive] = 1;
    const long pos = programmes.Insert();
    EXPECT_GE(pos, 0);
    return pos;
  }
  // A card holder of family `famille` with his points and loyalty turnover.
  void Porteur(const char* code, int32_t points, double chiffre = 0, const char* famille = "") {
    CClient clients;
    clients.InitBuffer();
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(c + CClient::kCode), code);
    std::strcpy(reinterpret_cast<char*>(c + CClient::kCodeFamille), famille);
    c[CClient::kFidelite] = 1;
    RecordPut(c, CClient::kDateDebutFidelite, EDate(2026, 1, 1));
    RecordPut<int16_t>(c, dict::Client::DureeFidelite.offset, 1200);
    RecordPut<int32_t>(c, CClient::kPoints, points);
    RecordPut<double>(c, CClient::kMontantFidelite, chiffre);
    clients.CalcTotauxFidelite();
    ASSERT_GE(clients.Insert(), 0);
  }
  static int32_t Points(const char* code) {
    CClient clients;
    char cle[CClient::kCodeSize] = {};
    std::strcpy(cle, code);
    EXPECT_GE(clients.GetEqual(0, cle, CClient::kCodeSize), 0);
    return RecordGet<int32_t>(static_cast<const uint8_t*>(clients.GetBuffer()), dict::Client::TotalPoints.offset);
  }
  static std::vector<BonLu> Bons() {
    std::vector<BonLu> bons;
    CBonAchats table;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
      const auto* b = static_cast<const uint8_t*>(table.GetBuffer());
      bons.emplace_back(b[CBonAchats::kTypeBon], RecordGet<int32_t>(b, CBonAchats::kNumBon),
                        RecordGet<int32_t>(b, CBonAchats::kEtatBon),
                        reinterpret_cast<const char*>(b + CBonAchats::kCodeClient),
                        RecordGet<double>(b, CBonAchats::kMontant), RecordGet<int16_t>(b, CBonAchats::kCodeFidelite));
    }
    return bons;
  }
  // The company's last number of vouchers of kind `kind`, as stored.
  static int32_t Compteur(int kind) {
    CSociete societe;
    EXPECT_GE(societe.GetFirst(0), 0);
    return RecordGet<int32_t>(static_cast<const uint8_t*>(societe.GetBuffer()),
                              kind == 1 ? dict::Societe::NumBonAchat1.offset : dict::Societe::NumBonAchat2.offset);
  }
  static void SetCompteur(int kind, int32_t valeur) {
    CSociete societe;
    const long pos = societe.GetFirst(0);
    ASSERT_GE(pos, 0);
    RecordPut<int32_t>(static_cast<uint8_t*>(societe.GetBuffer()),
                       kind == 1 ? dict::Societe::NumBonAchat1.offset : dict::Societe::NumBonAchat2.offset, valeur);
    ASSERT_GE(societe.Update(pos), 0);
  }

  PartiesDossier dossier;
  GenerationDuJour generation;
};

// 300 points on a points threshold of 100 give three vouchers, each taking
// 100 off; a customer whose turnover reaches the threshold but whose points
// do not is chosen and gets none; of two programmes both reached, the
// later one in the list is used.
TEST_F(GenerationBonsAchat, LoyaltyVouchersFollowTheProgrammeReached) {
  const long points = Programme(1, CFidelite::kParPoints, 100, 5);
  const long autre = Programme(2, CFidelite::kParPoints, 150, 7);
  Porteur("C1", 300);
  Porteur("C2", 20, 500);
  Porteur("C3", 150);
  generation.m_param.programmes = {points};
  generation.GenererBonsFidelite(nullptr, nullptr);
  EXPECT_EQ(generation.GetNbBons(), 4);
  EXPECT_EQ(Bons(), (std::vector<BonLu>{{1, 1, CBonAchats::kVendu, "C1", 5, 1},
                                        {1, 2, CBonAchats::kVendu, "C1", 5, 1},
                                        {1, 3, CBonAchats::kVendu, "C1", 5, 1},
                                        {1, 4, CBonAchats::kVendu, "C3", 5, 1}}));
  EXPECT_EQ(Points("C1"), 0);
  EXPECT_EQ(Points("C2"), 20);
  EXPECT_EQ(Points("C3"), 50);
  EXPECT_EQ(Compteur(1), 4);

  Porteur("C4", 160);
  generation.m_param.plageClients = true;
  generation.m_param.clientDe = "C4";
  generation.m_param.clientA = "C4";
  generation.m_param.programmes = {points, autre};
  generation.GenererBonsFidelite(nullptr, nullptr);
  ASSERT_EQ(generation.GetNbBons(), 1);
  EXPECT_EQ(Bons().back(), (BonLu{1, 5, CBonAchats::kVendu, "C4", 7, 2}));
  EXPECT_EQ(Points("C4"), 10);
}

// With both ranges ticked both apply: inside the customer range but outside
// the family range gets nothing.
TEST_F(GenerationBonsAchat, BothRangesApply) {
  generation.m_param.programmes = {Programme(1, CFidelite::kParPoints, 100, 5)};
  Porteur("A1", 100, 0, "F1");
  Porteur("A2", 100, 0, "F9");
  Porteur("Z1", 100, 0, "F1");
  generation.m_param.plageClients = true;
  generation.m_param.clientDe = "A";
  generation.m_param.clientA = "B";
  generation.m_param.plageFamilles = true;
  generation.m_param.familleDe = "F1";
  generation.m_param.familleA = "F2";
  generation.GenererBonsFidelite(nullptr, nullptr);
  ASSERT_EQ(Bons().size(), 1u);
  EXPECT_EQ(std::get<3>(Bons()[0]), "A1");
}

// Offered vouchers: kind 1, sold or offered, no customer; gift cheques:
// kind 2, new; each numbered on from its own counter.
TEST_F(GenerationBonsAchat, PlainRunsOfOfferedVouchersAndGiftCheques) {
  SetCompteur(1, 40);
  SetCompteur(2, 7);
  generation.m_param.mode = SParamBonsAchat::kSerie;
  generation.m_param.montant = 15;
  generation.m_param.nombre = 3;
  generation.GenererBonsFidelite(nullptr, nullptr);
  generation.m_param.chequesCadeau = true;
  generation.m_param.montant = 20;
  generation.m_param.nombre = 2;
  generation.GenererBonsFidelite(nullptr, nullptr);
  EXPECT_EQ(Bons(), (std::vector<BonLu>{{1, 41, CBonAchats::kVendu, "", 15, 0},
                                        {1, 42, CBonAchats::kVendu, "", 15, 0},
                                        {1, 43, CBonAchats::kVendu, "", 15, 0},
                                        {2, 8, CBonAchats::kNouveau, "", 20, 0},
                                        {2, 9, CBonAchats::kNouveau, "", 20, 0}}));
  EXPECT_EQ(Compteur(1), 43);
  EXPECT_EQ(Compteur(2), 9);
}

// A refused insertion on the second voucher leaves none of the customer's
// vouchers, his points and the counter as they were; a plain run likewise
// leaves nothing.
TEST_F(GenerationBonsAchat, ARefusedInsertionLeavesNothingOfItsTransaction) {
  SetCompteur(1, 10);
  generation.m_param.programmes = {Programme(1, CFidelite::kParPoints, 100, 5)};
  Porteur("C1", 300);
  generation.refusDes = 2;
  generation.GenererBonsFidelite(nullptr, nullptr);
  EXPECT_EQ(generation.GetNbBons(), 0);
  EXPECT_TRUE(Bons().empty());
  EXPECT_EQ(Points("C1"), 300);
  EXPECT_EQ(Compteur(1), 10);

  GenerationDuJour serie;
  serie.refusDes = 2;
  serie.m_param.validite = 36;
  serie.m_param.mode = SParamBonsAchat::kSerie;
  serie.m_param.montant = 15;
  serie.m_param.nombre = 3;
  serie.GenererBonsFidelite(nullptr, nullptr);
  EXPECT_EQ(serie.GetNbBons(), 0);
  EXPECT_TRUE(Bons().empty());
  EXPECT_EQ(Compteur(1), 10);
}

// A counter at its limit gives no number: 5569 once, the customer's loop
// and the plain run end, nothing written.
TEST_F(GenerationBonsAchat, ACounterAtItsLimitEndsTheRun) {
  EMessageRecorder messages;
  SetCompteur(1, 2147483646);
  generation.m_param.programmes = {Programme(1, CFidelite::kParPoints, 100, 5)};
  Porteur("C1", 300);
  generation.GenererBonsFidelite(nullptr, nullptr);
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(Points("C1"), 300);
  messages.Clear();
  generation.m_param.mode = SParamBonsAchat::kSerie;
  generation.m_param.nombre = 3;
  generation.GenererBonsFidelite(nullptr, nullptr);
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(Bons().empty());
  EXPECT_EQ(Compteur(1), 2147483646);
}

}  // namespace generation_bons_achat_test
