// Writing off small balances: which parties receive a difference payment,
// of what, in which mode, their balance, and what a run finding none
// writes.
#include "business/payments/CGenerationEcarts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/parties/CClient.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

class GenerationEcarts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    // Beside the dossier's own modes, two differences last in code order
    // and a cheque.
    for (auto [code, nature] : {std::pair{"ZCH", 1}, std::pair{"ZZA", 13}, std::pair{"ZZB", 13}}) {
      CModeRegl modes;
      modes.InitBuffer();
      auto* m = static_cast<uint8_t*>(modes.GetBuffer());
      std::strcpy(reinterpret_cast<char*>(m + CModeRegl::kCode), code);
      m[CModeRegl::kNature] = static_cast<uint8_t>(nature);
      ASSERT_GE(modes.Insert(), 0);
    }
  }
  // A customer whose outstanding amount is `encours`.
  void Client(const char* code, double encours) {
    CClient clients;
    clients.InitBuffer();
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(c + CClient::kCode), code);
    RecordPut<double>(c, CClient::kCAVentes, encours);
    ASSERT_GE(clients.Insert(), 0);
  }
  // The payments by customer: amount and mode.
  std::map<std::string, std::pair<double, std::string>> Paiements() {
    CPaiement paiements;
    std::map<std::string, std::pair<double, std::string>> tous;
    for (long p = paiements.GetFirst(3); p >= 0; p = paiements.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
      tous[reinterpret_cast<const char*>(r + CPaiement::kCodeTiers)] = {
          RecordGet<double>(r, CPaiement::kMontant), reinterpret_cast<const char*>(r + CPaiement::kCodeModeRegl)};
    }
    return tous;
  }
  static double Solde(const char* code) {
    CClient clients;
    char cle[CClient::kCodeSize] = {};
    std::strcpy(cle, code);
    EXPECT_GE(clients.GetEqual(0, cle, sizeof cle), 0);
    return RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kSolde);
  }
  static CGenerationEcarts::Options Options(double minimum, double maximum) {
    CGenerationEcarts::Options o;
    o.minimum = minimum;
    o.maximum = maximum;
    o.modeRegl = "ZZA";
    o.date = EDate(2026, 12, 31);
    o.commentaire = "Ecart de fin d'année";
    return o;
  }

  DocumentsDossier dossier;
};

// Between -0.10 and 0.10: 0.05 and -0.07 are written off in the chosen
// mode and the balance follows; 0, 0.20 and the bounds' neighbours are
// left; both bounds are in.
TEST_F(GenerationEcarts, PartiesWithinTheThresholdsReceiveTheirDifferenceInTheChosenMode) {
  const struct {
    const char* code;
    double encours;
    bool ecart;
  } cas[] = {{"A", 0.05, true},  {"B", -0.07, true},  {"C", 0, false},     {"D", 0.20, false},
             {"E", 0.10, true},  {"F", -0.10, true},  {"G", 0.11, false},  {"H", -0.11, false}};
  for (const auto& c : cas) Client(c.code, c.encours);
  const CGenerationEcarts::Bilan bilan = CGenerationEcarts::Generer(Options(-0.10, 0.10));
  EXPECT_EQ(bilan.traites, 4);
  EXPECT_TRUE(bilan.refuses.empty());
  const auto paiements = Paiements();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.code);
    const auto trouve = paiements.find(c.code);
    ASSERT_EQ(trouve != paiements.end(), c.ecart);
    if (!c.ecart) {
      EXPECT_DOUBLE_EQ(Solde(c.code), 0);
      continue;
    }
    EXPECT_DOUBLE_EQ(trouve->second.first, c.encours);
    EXPECT_EQ(trouve->second.second, "ZZA");
    EXPECT_DOUBLE_EQ(Solde(c.code), c.encours);
  }
  // The company keeps the thresholds and the mode.
  CSociete societe;
  ASSERT_GE(societe.GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero), 0);
  const auto* s = static_cast<const uint8_t*>(societe.GetBuffer());
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, CSociete::kEcartMinimal), -0.10);
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, CSociete::kEcartMaximal), 0.10);
  EXPECT_STREQ(reinterpret_cast<const char*>(s + CSociete::kModeReglEcart), "ZZA");
}

// The refusals before a run, and a run that finds no party: nothing but
// the company record is written; counting only writes nothing.
TEST_F(GenerationEcarts, ARunWithoutPartyInRangeWritesOnlyTheCompanyRecord) {
  Client("A", 5);
  CGenerationEcarts::Options o = Options(-0.10, 0.10);
  EXPECT_EQ(CGenerationEcarts::Controler(o), 0u);
  o.modeRegl = "ZCH";
  EXPECT_EQ(CGenerationEcarts::Controler(o), CGenerationEcarts::kMsgModeEcart);
  o.modeRegl = "";
  EXPECT_EQ(CGenerationEcarts::Controler(o), CGenerationEcarts::kMsgModeEcart);
  o = Options(-0.10, 0);
  EXPECT_EQ(CGenerationEcarts::Controler(o), CGenerationEcarts::kMsgEcartMaximal);

  // The last mode of type 13 becomes the default when the company has none.
  EXPECT_EQ(std::string(CGenerationEcarts::ModeEcartParDefaut().GetString()), "ZZB");

  EXPECT_EQ(CGenerationEcarts::Generer(Options(-0.10, 0.10)).traites, 0);
  EXPECT_TRUE(Paiements().empty());
  EXPECT_DOUBLE_EQ(Solde("A"), 0);
  CSociete societe;
  ASSERT_GE(societe.GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(societe.GetBuffer()), CSociete::kEcartMaximal), 0.10);

  CGenerationEcarts::Options compte = Options(-0.10, 0.10);
  compte.ecartGeneral = false;
  EXPECT_EQ(CGenerationEcarts::Generer(compte).traites, 1);
  EXPECT_TRUE(Paiements().empty());
}

}  // namespace
