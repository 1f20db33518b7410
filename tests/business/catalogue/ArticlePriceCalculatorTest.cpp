#include "business/catalogue/ArticlePriceCalculator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "business/company/CSociete.h"
#include "data/ErFieldComposite.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "tests/data/TestAppServices.h"
#include "tests/data/TralonDossier.h"

namespace {

// An article record bound to a calculator, with a company record whose
// VAT code 1 is 20 % and TPF code 1 is 10 (percent, or hundredths per kg).
class Calculator : public ::testing::Test {
 protected:
  Calculator() : m_societe(CSociete::kTableId, m_dossier.Schema()), m_article(1116, m_dossier.Schema()) {
    EAppServices::Register(&m_app);
    m_app.SetSociete(&m_societe);
    m_societe.InitBuffer();
    auto* s = static_cast<char*>(m_societe.GetBuffer());
    const double vat = 20, tpf = 10;
    std::memcpy(s + CSociete::kTableTVA + CSociete::kTailleTaux, &vat, 8);
    std::memcpy(s + CSociete::kTableTPF + CSociete::kTailleTaux, &tpf, 8);
    m_article.InitBuffer();
    m_fields.BuildFromDico(m_article.GetRubric(), m_article.GetBuffer(), 0);
    // The default landed-cost formula: x 1 + 0 x 0 + 0 x 0 + 0.
    Set("Operande0", 1);
    for (int k = 0; k < 6; ++k) Set("Operateur" + std::to_string(k), k % 2 ? 0 : 2);
    m_calc = std::make_unique<ArticlePriceCalculator>(m_article);
  }
  ~Calculator() override { EAppServices::Register(nullptr); }

  void Set(const std::string& name, double value) {
    ErField& f = m_fields[name.c_str()];
    ASSERT_NE(f.GetDataPtr(), nullptr) << name;
    switch (f.GetType()) {
      case 2: std::memcpy(f.GetDataPtr(), &value, 8); break;
      case 23: { const float v = static_cast<float>(value); std::memcpy(f.GetDataPtr(), &v, 4); break; }
      case 15: { const int16_t v = static_cast<int16_t>(value); std::memcpy(f.GetDataPtr(), &v, 2); break; }
      default: *static_cast<uint8_t*>(f.GetDataPtr()) = static_cast<uint8_t>(value); break;
    }
  }
  double Get(const std::string& name) {
    ErField& f = m_fields[name.c_str()];
    switch (f.GetType()) {
      case 2: { double v; std::memcpy(&v, f.GetDataPtr(), 8); return v; }
      case 23: { float v; std::memcpy(&v, f.GetDataPtr(), 4); return v; }
      case 15: { int16_t v; std::memcpy(&v, f.GetDataPtr(), 2); return v; }
      default: return *static_cast<uint8_t*>(f.GetDataPtr());
    }
  }
  // Rebinds, so that the operators are copied again.
  void Rebind() { m_calc = std::make_unique<ArticlePriceCalculator>(m_article); }

  TralonDossier m_dossier;
  TestAppServices m_app;
  EDataTable m_societe;
  EDataTable m_article;
  ErFieldComposite m_fields;
  std::unique_ptr<ArticlePriceCalculator> m_calc;
};

TEST_F(Calculator, LandedCostFormula) {
  double cost = 0, landed = 0;
  EXPECT_TRUE(m_calc->CalcPrixRevient(10, cost, landed));
  EXPECT_EQ(cost, 10);
  EXPECT_EQ(landed, 0);

  // (P + 2) + weight x 0.5, on a weight of 3: 10 -> 13.5, landed 3.5.
  Set("Operateur0", 0);
  Set("Operande0", 2);
  Set("Operateur1", 0);
  Set("Operateur2", 2);
  Set("Operande1", 0.5);
  Set("PoidsUnite", 3);
  Rebind();
  EXPECT_TRUE(m_calc->CalcPrixRevient(10, cost, landed));
  EXPECT_DOUBLE_EQ(cost, 13.5);
  EXPECT_DOUBLE_EQ(landed, 3.5);

  // A formula that lowers the price is reported, its results given.
  Set("Operateur0", 1);
  Set("Operande1", 0);
  Rebind();
  EXPECT_FALSE(m_calc->CalcPrixRevient(10, cost, landed));
  EXPECT_DOUBLE_EQ(cost, 8);
  EXPECT_DOUBLE_EQ(landed, -2);

  // Division by 0 and unknown operators leave the running value.
  Set("Operateur0", 3);
  Set("Operande0", 0);
  Set("Operateur5", 7);
  Set("Operande3", 5);
  Rebind();
  EXPECT_TRUE(m_calc->CalcPrixRevient(10, cost, landed));
  EXPECT_EQ(cost, 10);

  // A cost of 0: true only for a purchase price of 0.
  Set("Operateur0", 2);
  Rebind();
  EXPECT_FALSE(m_calc->CalcPrixRevient(10, cost, landed));
  EXPECT_TRUE(m_calc->CalcPrixRevient(0, cost, landed));

  // On the record's own fields, pending set.
  Set("Operande0", 1.1);
  Set("NouveauPrixAchat", 20);
  Rebind();
  EXPECT_TRUE(m_calc->CalcPrixRevientCourant(true));
  EXPECT_DOUBLE_EQ(Get("NouveauPrixRevient"), 22);
  EXPECT_DOUBLE_EQ(Get("NouveauFraisApproch"), 2);
  EXPECT_EQ(Get("PxRevient"), 0);
}

TEST_F(Calculator, PricesIncludingTaxForEachTaxMode) {
  const struct {
    int mode;
    double ttc;
  } cases[] = {
      {ArticlePriceCalculator::tpfAucune, 120},
      {ArticlePriceCalculator::tpfSurHT, 132},
      {ArticlePriceCalculator::tpfParallele, 130},
      // 10 hundredths per kg on 3 kg (unit weight), then on 500 g (net weight).
      {ArticlePriceCalculator::tpfPoidsUnite, 120.36},
      {ArticlePriceCalculator::tpfPoidsNet, 120.06},
  };
  Set("PoidsUnite", 3);
  Set("UnitePoids", 1);
  Set("PoidsNet", 0.5);
  for (const auto& c : cases) {
    for (bool pending : {false, true}) {
      const std::string prefix = pending ? "Nouveau" : "";
      Set("CalculTPF", c.mode);
      Set("CodeTPF", 1);
      Set(prefix + "CodeTVA2", 1);
      Set(prefix + "PxVenteHT2", 100);
      m_calc->CalcPxVenteTTC(2, pending);
      EXPECT_NEAR(Get(prefix + "PxVenteTTC2"), c.ttc, 1e-9) << c.mode << pending;
      Set(prefix + "PxVenteHT2", 0);
      m_calc->CalcPxVenteHTFromTTC(2, false, pending);
      EXPECT_NEAR(Get(prefix + "PxVenteHT2"), 100, 1e-9) << c.mode << pending;
    }
  }
}

TEST_F(Calculator, CodesAboveNineAreReset) {
  Set("CalculTPF", 0);
  Set("CodeTVA0", 12);
  Set("PxVenteHT0", 50);
  m_calc->CalcPxVenteTTC(0, false);
  EXPECT_EQ(Get("CodeTVA0"), 0);
  EXPECT_EQ(Get("PxVenteTTC0"), 50);

  Set("TVAAchat", 1);
  Set("PxAchat", 10);
  Set("PxRevient", 12);
  m_calc->CalcPrixAchatTTC(false);
  EXPECT_DOUBLE_EQ(Get("PxAchatTTC"), 12);
  EXPECT_DOUBLE_EQ(Get("PxRevientTTC"), 14.4);
}

TEST_F(Calculator, MarginsAndCoefficients) {
  Set("PxVenteHT1", 100);
  Set("PxRevient", 60);
  m_calc->CalcMarge(1, false);
  EXPECT_DOUBLE_EQ(Get("Marge1"), 40);
  EXPECT_DOUBLE_EQ(Get("PourcMarge1"), 40);
  Set("PxRevient", 70.3);
  m_calc->CalcMarge(1, false);
  EXPECT_DOUBLE_EQ(Get("PourcMarge1"), 29.7);
  Set("PxVenteHT1", 0);
  m_calc->CalcMarge(1, false);
  EXPECT_EQ(Get("Marge1"), 0);
  EXPECT_EQ(Get("PourcMarge1"), 0);

  // From a margin rate: cost 60 at 25 % gives 80.
  Set("PxRevient", 60);
  Set("PourcMarge1", 25);
  m_calc->CalcPxVenteFromPourcMarge(1, false);
  EXPECT_DOUBLE_EQ(Get("PxVenteHT1"), 80);
  EXPECT_DOUBLE_EQ(Get("Coeff1"), 80.0 / 60);
  // A rate of 100 clears the cost and purchase prices, keeps the price.
  Set("PxAchat", 55);
  Set("PourcMarge1", 100);
  m_calc->CalcPxVenteFromPourcMarge(1, false);
  EXPECT_EQ(Get("PxRevient"), 0);
  EXPECT_EQ(Get("PxAchat"), 0);
  EXPECT_DOUBLE_EQ(Get("PxVenteHT1"), 80);

  // From a margin: positive raises the price, negative the cost.
  Set("PxRevient", 60);
  Set("Marge1", 30);
  m_calc->CalcFromMarge(1, false);
  EXPECT_DOUBLE_EQ(Get("PxVenteHT1"), 90);
  Set("PxVenteHT1", 100);
  Set("Marge1", -10);
  m_calc->CalcFromMarge(1, false);
  EXPECT_DOUBLE_EQ(Get("PxRevient"), 110);
  EXPECT_DOUBLE_EQ(Get("PxAchat"), 110);

  // The cost from a margin rate, only when there is none with the flag.
  Set("PourcMarge1", 20);
  m_calc->CalcRevientFromPourcMarge(1, true, false);
  EXPECT_DOUBLE_EQ(Get("PxRevient"), 110);
  m_calc->CalcRevientFromPourcMarge(1, false, false);
  EXPECT_DOUBLE_EQ(Get("PxRevient"), 80);
  EXPECT_DOUBLE_EQ(Get("PxAchat"), 80);

  // The cost from a margin: HT 0 takes the margin; a lower HT is raised.
  Set("PxVenteHT1", 0);
  Set("Marge1", 15);
  m_calc->CalcRevientFromMarge(1, false);
  EXPECT_EQ(Get("PxVenteHT1"), 15);
  EXPECT_EQ(Get("PxRevient"), 0);
  Set("PxVenteHT1", 10);
  m_calc->CalcRevientFromMarge(1, false);
  EXPECT_EQ(Get("PxVenteHT1"), 25);
  EXPECT_EQ(Get("PxRevient"), 10);
}

TEST_F(Calculator, CostFromTheFirstTariffWithACoefficient) {
  Set("PxRevient", 99);
  Set("PxVenteHT0", 40);
  Set("Coeff2", 2);
  Set("PxVenteHT2", 50);
  m_calc->CalcRevientFromCoeff(false);
  EXPECT_DOUBLE_EQ(Get("PxRevient"), 25);
  EXPECT_DOUBLE_EQ(Get("PxAchat"), 25);
  Set("Coeff2", 0);
  m_calc->CalcRevientFromCoeff(false);
  EXPECT_EQ(Get("PxRevient"), 0);
  EXPECT_EQ(Get("PxAchat"), 0);
}

TEST_F(Calculator, TariffFromTheCoefficientInEachMode) {
  Set("CodeTVA0", 1);
  const struct {
    int mode;
    bool ttcCoeff;
    bool heldTTC;
    int method;
    double ht, ttc, marge, pourc;
  } cases[] = {
      // HT = 2 x 10.37 = 20.74, up to the unit: 21.
      {0, false, false, 8, 21, 25.2, 10.63, 50.62},
      {2, false, false, 8, 21, 25.2, 10.63, 50.62},
      // TTC = 2 x 10.37 = 20.74, to the nearest unit: 21, HT 17.5.
      {0, true, true, 12, 17.5, 21, 7.13, 40.74},
      {1, true, true, 12, 17.5, 21, 7.13, 40.74},
      // No rounding method: the price decimals only.
      {2, false, false, 0, 20.74, 24.888, 10.37, 50},
  };
  for (const auto& c : cases) {
    for (bool pending : {false, true}) {
      const std::string n = pending ? "Nouveau" : "";
      Set(pending ? "NouveauPrixRevient" : "PxRevient", 10.37);
      Set(n + "Coeff0", 2);
      Set(n + "CodeTVA0", 1);
      Set(n + "PxVenteHT0", 0);
      Set(n + "PxVenteTTC0", 0);
      Set("bCalculTTCAchatCoef", c.ttcCoeff);
      Set("Arrondi0", c.heldTTC);
      Set("MethodeArrondi0", c.method);
      m_calc->CalcTarifFromCoeff(0, false, pending, c.mode);
      EXPECT_NEAR(Get(n + "PxVenteHT0"), c.ht, 1e-9) << c.mode << " " << pending;
      EXPECT_NEAR(Get(n + "PxVenteTTC0"), c.ttc, 1e-9) << c.mode << " " << pending;
      EXPECT_NEAR(Get(pending ? "NouvelleMarge0" : "Marge0"), c.marge, 1e-9) << c.mode;
      EXPECT_NEAR(Get(n + "PourcMarge0"), c.pourc, 1e-9) << c.mode;
    }
  }
}

TEST_F(Calculator, WeightsInKilograms) {
  EXPECT_EQ(ArticlePriceCalculator::ConvertPoidsEnKg(1500, 0), 1.5);
  EXPECT_EQ(ArticlePriceCalculator::ConvertPoidsEnKg(1.5, 1), 1.5);
  EXPECT_EQ(ArticlePriceCalculator::ConvertPoidsEnKg(1.5, 2), 1500);
  EXPECT_EQ(ArticlePriceCalculator::ConvertPoidsEnKg(2500000, 3), 2.5);
  EXPECT_EQ(ArticlePriceCalculator::ConvertPoidsEnKg(1.23456, 9), 1.235);
}

TEST(ArticlePriceCalculator, DoesNothingUnbound) {
  ArticlePriceCalculator calc;
  EXPECT_FALSE(calc.IsBound());
  double cost = 5, landed = 5;
  EXPECT_FALSE(calc.CalcPrixRevient(10, cost, landed));
  EXPECT_EQ(cost, 5);
  EXPECT_FALSE(calc.CalcPrixRevientCourant(false));
  calc.CalcTarifFromCoeff(0, true, false, 1);
  calc.CalcPxVenteTTC(4, true);
  double value = 7;
  ArticlePriceCalculator::ApplyOperateur(value, 0, 3);
  EXPECT_EQ(value, 7);
}

}  // namespace
