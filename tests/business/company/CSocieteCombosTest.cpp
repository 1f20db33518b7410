#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <cstring>
#include <string>
#include <vector>

#include "business/company/CSociete.h"
#include "tests/business/company/CompanyDossier.h"

namespace c_societe_combos_test {

namespace {

void App() {
  static int argc = 1;
  static char name[] = "test_business_company";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

struct Item {
  std::string text;
  int data;
  bool operator==(const Item& o) const { return text == o.text && data == o.data; }
};

std::ostream& operator<<(std::ostream& os, const Item& item) { return os << "{" << item.text << ", " << item.data << "}"; }

std::vector<Item> Items(const QComboBox& combo) {
  std::vector<Item> items;
  for (int i = 0; i < combo.count(); ++i)
    items.push_back({combo.itemText(i).toStdString(), combo.itemData(i).isValid() ? combo.itemData(i).toInt() : -1});
  return items;
}

class Combos : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App(); }
  void SetUp() override { ASSERT_GE(m_societe.InitSociete(), 0); }
  void Put(int offset, const void* data, size_t size) {
    std::memcpy(static_cast<char*>(m_societe.GetBuffer()) + offset, data, size);
  }
  CompanyDossier m_dossier;
  CSociete m_societe;
  QComboBox m_combo;
};

TEST_F(Combos, VatRatesOfANewDossier) {
  const double oops = 3;
  Put(CSociete::kTableTVA, &oops, 8);
  m_societe.RemplirComboTVA(&m_combo);
  const std::vector<Item> expected = {{"Exo.", 0}, {" 20.00", 1}, {" 10.00", 2}, {"  5.50", 3}};
  EXPECT_EQ(Items(m_combo), expected);
  EXPECT_EQ(m_combo.currentIndex(), 0);
  // Listing "Exo." puts the rate of code 0 back to 0.
  EXPECT_EQ(CSociete::GetTaux(m_societe.GetBuffer(), 0, 0), 0);
}

TEST_F(Combos, ParafiscalTaxesByRateAndByWeight) {
  EDataTable devises(7392, m_dossier.Schema());
  devises.InitBuffer();
  std::strcpy(static_cast<char*>(devises.GetBuffer()), "EUR");
  std::strcpy(static_cast<char*>(devises.GetBuffer()) + 122, "€");
  ASSERT_GE(devises.Insert(), 0);
  const double rate = 2.5, perKg = 1234;
  const char byWeight = 1;
  Put(CSociete::kTableTPF + CSociete::kTailleTaux * 2, &rate, 8);
  Put(CSociete::kTableTPF + CSociete::kTailleTaux * 4, &perKg, 8);
  Put(CSociete::kTableTPF + CSociete::kTailleTaux * 4 + CSociete::kTauxParKg, &byWeight, 1);
  m_societe.RemplirComboTPF(&m_combo);
  const std::vector<Item> expected = {{"Exo.", 0}, {"  2.50 %", 2}, {" 12.34 \xE2\x82\xAC", 4}};  // the euro sign, as Qt gives it in UTF-8
  EXPECT_EQ(Items(m_combo), expected);
}

TEST_F(Combos, TariffsCivilitiesUnitsAndRoundingMethods) {
  std::memset(static_cast<char*>(m_societe.GetBuffer()) + CSociete::kNomTarif + 2 * CSociete::kTailleNomTarif, 0,
              CSociete::kTailleNomTarif);
  m_societe.RemplirComboTarifs(&m_combo);
  std::vector<Item> expected = {{"Tarif 1", 0}, {"Tarif 2", 1}, {"Tarif 3", 2}, {"Tarif 4", 3}, {"Tarif 5", 4}};
  EXPECT_EQ(Items(m_combo), expected);

  QComboBox civilites;
  m_societe.RemplirComboCivilites(&civilites);
  ASSERT_EQ(civilites.count(), 9);
  EXPECT_EQ(civilites.itemText(0).toStdString(), "");
  EXPECT_EQ(civilites.itemText(8).toStdString(), "EIRL");

  QComboBox units;
  CSociete::RemplirComboUnitePoids(&units);
  expected = {{"Gramme", 0}, {"Kilogramme", 1}, {"Tonne", 2}, {"Milligramme", 3}};
  EXPECT_EQ(Items(units), expected);

  QComboBox methods;
  CSociete::RemplirComboArrondi(&methods);
  expected = {{"Aucun", 0},  {"-1.00", 1},  {"-0.50", 2},  {"-0.10", 3},
              {"-0.05", 4},  {" 0.05", 5},  {" 0.10", 6},  {" 0.50", 7},
              {" 1.00", 8},  {" 0.05 au plus proche", 9}, {" 0.10 au plus proche", 10},
              {" 0.50 au plus proche", 11}, {" 1.00 au plus proche", 12}};
  EXPECT_EQ(Items(methods), expected);
}

}  // namespace

}  // namespace c_societe_combos_test
