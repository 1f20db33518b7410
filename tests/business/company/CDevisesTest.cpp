#include "business/company/CDevises.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <cstring>
#include <set>
#include <string>

#include "business/company/CSociete.h"
#include "framework/qt/QtText.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/business/company/CurrencyFixtures.h"
#include "tests/business/company/OffscreenApp.h"

namespace {

constexpr int kPieces = 2005;

class Devises : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_GE(m_societe.InitSociete(), 0);  // company currency "EUR"
    m_dossier.App().SetSociete(&m_societe);
    m_dossier.Messages().Clear();
  }
  void TearDown() override { m_dossier.App().SetSociete(nullptr); }

  long Ajouter(const char* code, const char* name, int in = 0, const char* symbol = "") {
    return AjouterDevise(code, name, in, symbol);
  }
  void Taux(const char* code, const EDate& date, double rate) {
    CHistDev hist;
    ASSERT_GE(hist.SetTaux(code, date, rate), 0) << code;
  }
  void ChangerDevise(const char* code) {
    const long pos = m_societe.GetEqual(0, &CSociete::kNumero, 2);
    std::strcpy(static_cast<char*>(m_societe.GetBuffer()) + CSociete::kCodeDevise, code);
    ASSERT_GE(m_societe.Update(pos), 0);
  }
  const std::vector<ERecordedMessage>& Messages() { return m_dossier.Messages().Messages(); }

  CompanyDossier m_dossier;
  CSociete m_societe;
};

TEST_F(Devises, RateAtADateFromTheHistory) {
  ASSERT_GE(Ajouter("USD", "Dollar US"), 0);
  ASSERT_GE(Ajouter("XAF", "Franc CFA"), 0);
  Taux("USD", EDate(2024, 1, 10), 1.10);
  Taux("USD", EDate(2024, 3, 1), 1.20);
  Taux("USD", EDate(2024, 3, 1), 1.25);  // the same day, written over
  const struct {
    EDate date;
    double rate;
  } cases[] = {
      {EDate(2023, 12, 1), 1.10},  // before the first: the earliest after
      {EDate(2024, 1, 10), 1.10},  // exact
      {EDate(2024, 2, 29), 1.10},  // the latest before
      {EDate(2024, 3, 1), 1.25},
      {EDate(2030, 1, 1), 1.25},   // after the last
  };
  CDevises devises;
  ASSERT_GE(devises.GetEqual(0, "USD\0\0\0\0\0", 9), 0);
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(devises.GetTauxADate(c.date), c.rate) << c.date.DateToString().GetString();
  EXPECT_EQ(NbTaux("USD"), 2);
  // The working rate of a read: the first entry's.
  double working;
  std::memcpy(&working, static_cast<const char*>(devises.GetBuffer()) + CDevises::kTaux, sizeof working);
  EXPECT_DOUBLE_EQ(working, 1.10);
  ASSERT_GE(devises.GetEqual(0, "XAF\0\0\0\0\0", 9), 0);
  EXPECT_EQ(devises.GetTauxADate(EDate(2024, 1, 1)), 0);

  // A rate of 0 (or below) is refused: amounts would stay unconverted.
  CHistDev hist;
  EXPECT_EQ(hist.SetTaux("XAF", EDate(2024, 1, 1), 0), -1);
  EXPECT_EQ(hist.SetTaux("USD", EDate(2024, 1, 10), -2), -1);
  EXPECT_EQ(NbTaux("XAF"), 0);
  EXPECT_DOUBLE_EQ(devises.GetTauxConversion("USD", "EUR", EDate(2024, 1, 10), false), 1.10);

  // Entered under another company currency, the history is not found.
  ChangerDevise("CHF");
  ASSERT_GE(devises.GetEqual(0, "USD\0\0\0\0\0", 9), 0);
  EXPECT_EQ(devises.GetTauxADate(EDate(2024, 3, 1)), 0);
}

TEST_F(Devises, ConversionBothWays) {
  for (auto [code, name, rate] : {std::tuple{"EUR", "Euro", 1.0}, {"GBP", "Livre", 2.0}, {"CHF", "Francs Suisses", 3.0}}) {
    ASSERT_GE(Ajouter(code, name), 0);
    Taux(code, EDate(2024, 1, 1), rate);
  }
  ASSERT_GE(Ajouter("XAF", "Franc CFA"), 0);  // no history
  const EDate date(2024, 6, 1);
  const struct {
    const char* from;
    const char* to;
    bool invert;
    double rate;
  } cases[] = {
      {"GBP", "CHF", false, 1.5},      {"GBP", "CHF", true, 2.0 / 3.0}, {"GBP", "EUR", false, 2},
      {"GBP", "EUR", true, 2},         {"EUR", "GBP", false, 2},        {"EUR", "GBP", true, 0.5},
      {"USD", "USD", false, 1},        // the same code, not even in the table
      {"USD", "GBP", false, 0},        // unknown from
      {"GBP", "USD", false, 2},        // unknown to: the rate of from
      {"XAF", "EUR", false, 0},        {"XAF", "GBP", true, 0},
  };
  CDevises devises;
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(devises.GetTauxConversion(c.from, c.to, date, c.invert), c.rate)
        << c.from << "->" << c.to << (c.invert ? " inverted" : "");
  // 100 GBP in the company currency, and back.
  EXPECT_DOUBLE_EQ(100 / devises.GetTauxConversion("GBP", "EUR", date, false), 50);
  EXPECT_DOUBLE_EQ(50 * devises.GetTauxConversion("EUR", "GBP", date, false), 100);
}

TEST_F(Devises, UnitRateCreatedOnce) {
  CHistDev hist;
  hist.CreerTauxUnitaire("EUR");
  hist.CreerTauxUnitaire("EUR");
  EXPECT_EQ(NbTaux("EUR"), 1);
  hist.SetRangeDevise("EUR");
  ASSERT_GE(hist.GetFirst(), 0);
  double rate;
  std::memcpy(&rate, static_cast<const char*>(hist.GetBuffer()) + CHistDev::kTaux, sizeof rate);
  EXPECT_EQ(rate, 1.0);
  EDate today, stored;
  today.Today();
  std::memcpy(&stored, static_cast<const char*>(hist.GetBuffer()) + CHistDev::kDate, sizeof stored);
  EXPECT_EQ(stored, today);
}

TEST_F(Devises, CacheStoresTheDefaultSymbolsOnce) {
  ASSERT_GE(Ajouter("GBP", "Livre"), 0);
  ASSERT_GE(Ajouter("XYZ", "Autre"), 0);
  ASSERT_GE(Ajouter("EUR", "Euro"), 0);
  ASSERT_GE(Ajouter("USD", "Dollar", 0, "US$"), 0);
  Taux("GBP", EDate(2024, 1, 1), 0.85);
  EXPECT_TRUE(CDevises::IsCacheVide());
  CDevises::ChargerCache();
  const auto& cache = m_dossier.App().GetCacheDevises();
  ASSERT_EQ(cache.size(), 4u);  // each currency once
  const char* order[] = {"XYZ", "USD", "EUR", "GBP"};  // by name
  const char* symbols[] = {"", "US$", "\x80", "\xA3"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(cache[i].code, order[i]);
    EXPECT_STREQ(cache[i].symbole, symbols[i]) << order[i];
  }
  EXPECT_DOUBLE_EQ(double{cache[3].taux}, 0.85);  // packed entries: read by value
  EXPECT_EQ(double{cache[0].taux}, 0);
  // Stored, not only cached.
  CDevises devises;
  ASSERT_GE(devises.GetEqual(0, "GBP\0\0\0\0\0", 9), 0);
  EXPECT_STREQ(static_cast<const char*>(devises.GetBuffer()) + CDevises::kSymbole, "\xA3");
  EXPECT_EQ(int32_t{cache[3].position}, devises.GetCurrent());
  EXPECT_FALSE(CDevises::IsCacheVide());
}

TEST_F(Devises, EuroZoneCurrenciesRefused) {
  ASSERT_GE(Ajouter("FRF", "Francs"), 0);
  ASSERT_GE(Ajouter("CHF", "Francs Suisses"), 0);
  CDevises devises;
  ASSERT_GE(devises.GetEqual(0, "FRF\0\0\0\0\0", 9), 0);
  EXPECT_FALSE(devises.CheckDeviseZoneEuro(nullptr));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(std::string(Messages()[0].content).find("contre-valeur en Francs, pour information."), std::string::npos);
  EXPECT_EQ(Messages()[0].icon, EAppServices::kTaskIconWarning);
  ASSERT_GE(devises.GetEqual(0, "CHF\0\0\0\0\0", 9), 0);
  EXPECT_TRUE(devises.CheckDeviseZoneEuro(nullptr));
  EXPECT_EQ(Messages().size(), 1u);
}

void AjouterPiece(uint8_t type, int32_t number, const char* devise) {
  GDataTable pieces(kPieces);
  pieces.InitBuffer();
  char* r = static_cast<char*>(pieces.GetBuffer());
  r[0] = static_cast<char>(type);
  std::strcpy(r + 1, "DV");
  std::memcpy(r + 5, &number, sizeof number);
  std::strcpy(r + 418, devise);
  ASSERT_GE(pieces.Insert(), 0);
}

TEST_F(Devises, DeletionRefusedWhileADocumentUsesTheCurrency) {
  OffscreenApp();
  QWidget window;
  ASSERT_GE(Ajouter("USD", "Dollar"), 0);
  ASSERT_GE(Ajouter("GBP", "Livre"), 0);
  AjouterPiece(20, 7, "USD");
  AjouterPiece(19, 8, "GBP");  // down-payment invoices and transfers are not examined
  AjouterPiece(27, 9, "GBP");
  CDevises devises;
  ASSERT_GE(devises.GetEqual(0, "USD\0\0\0\0\0", 9), 0);
  EXPECT_FALSE(devises.IsSupprimable(&window, true));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(std::string(Messages()[0].instruction), "Suppression impossible");
  EXPECT_EQ(std::string(Messages()[0].content),
            "Ce code devise est rattaché à une ou plusieurs pièces... (Première Pièce trouvée : N° DV  7)");
  EXPECT_EQ(Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_FALSE(devises.IsSupprimable(nullptr, true));  // no window: no message
  EXPECT_EQ(Messages().size(), 1u);
  ASSERT_GE(devises.GetEqual(0, "GBP\0\0\0\0\0", 9), 0);
  EXPECT_TRUE(devises.IsSupprimable(&window, true));
}

TEST_F(Devises, DeletionTakesTheHistoryOrNothing) {
  ASSERT_GE(Ajouter("USD", "Dollar"), 0);
  ASSERT_GE(Ajouter("GBP", "Livre"), 0);
  Taux("USD", EDate(2024, 1, 1), 1.1);
  Taux("USD", EDate(2024, 2, 1), 1.2);
  Taux("GBP", EDate(2024, 1, 1), 0.8);
  CDevises devises;
  const long usd = devises.GetEqual(0, "USD\0\0\0\0\0", 9);
  ASSERT_GE(usd, 0);

  // A position that cannot be reached: nothing is deleted.
  EXPECT_FALSE(devises.DeleteOne(usd + 1000));
  EXPECT_FALSE(devises.IsInTransaction());
  EXPECT_EQ(NbTaux("USD"), 2);

  // The record and its rates go, the other currency's stay.
  EXPECT_TRUE(devises.DeleteOne(usd));
  EXPECT_EQ(devises.GetEqual(0, "USD\0\0\0\0\0", 9), -1);
  EXPECT_EQ(NbTaux("USD"), 0);
  EXPECT_EQ(NbTaux("GBP"), 1);
  ASSERT_EQ(m_dossier.App().GetCacheDevises().size(), 1u);
  EXPECT_STREQ(m_dossier.App().GetCacheDevises()[0].code, "GBP");
}

std::vector<std::pair<std::string, int>> Items(const QComboBox& combo) {
  std::vector<std::pair<std::string, int>> items;
  for (int i = 0; i < combo.count(); ++i)
    items.emplace_back(FromQString(combo.itemText(i)).GetString(), combo.itemData(i).toInt());
  return items;
}

TEST_F(Devises, CombosFromTheCache) {
  OffscreenApp();
  const long eur = Ajouter("EUR", "Euro");
  const long usd = Ajouter("USD", "Dollar");
  const long frf = Ajouter("FRF", "Francs", 1);
  const long xaf = Ajouter("XAF", "Franc CFA");
  const long xeu = Ajouter("XEU", "Écu");  // after "Francs" in the key's bytes
  for (const char* code : {"EUR", "USD", "FRF"}) Taux(code, EDate(2024, 1, 1), 1.5);
  CDevises::ChargerCache();

  QComboBox plain;
  CDevises::RemplirComboDevises(&plain, nullptr, false, false);
  EXPECT_EQ(Items(plain), (std::vector<std::pair<std::string, int>>{{"Dollar", int(usd)}, {"Euro", int(eur)}}));
  EXPECT_EQ(plain.currentIndex(), 1);  // the company currency
  QComboBox every;
  CDevises::RemplirComboDevises(&every, "USD", true, true);
  EXPECT_EQ(Items(every), (std::vector<std::pair<std::string, int>>{
                              {"Toutes Devises", 0}, {"Dollar", int(usd)}, {"Écu", int(xeu)}, {"Euro", int(eur)},
                              {"Franc CFA", int(xaf)}, {"Francs", int(frf)}}));
  EXPECT_EQ(every.currentIndex(), 1);

  CDevises devises;
  char code[9] = {};
  every.setCurrentIndex(0);
  EXPECT_FALSE(devises.RePosComboSel(&every, code));  // "Toutes Devises"
  every.setCurrentIndex(4);
  EXPECT_TRUE(devises.RePosComboSel(&every, code));
  EXPECT_STREQ(code, "XAF");

  char wanted[9] = "FRF";
  EXPECT_EQ(devises.SelectComboDevise(&plain, wanted), -1);  // not in this combo
  EXPECT_EQ(plain.currentIndex(), 1);
  char unknown[9] = "ZZZ";
  EXPECT_EQ(devises.SelectComboDevise(&plain, unknown), 1);
  EXPECT_STREQ(unknown, "EUR");
  char none[9] = "";
  EXPECT_EQ(devises.SelectComboDevise(&plain, none), -1);
  EXPECT_EQ(plain.currentIndex(), -1);
}

// Every kind of document that can carry a currency keeps it: each examined
// kind alone refuses the deletion, register tickets included; the others
// let it go.
TEST_F(Devises, EachExaminedDocumentKindKeepsItsCurrency) {
  const std::set<int> examines = {9, 10, 11, 12, 13, 20, 21, 22, 23, 24, 25, 26};
  for (int type = 9; type <= 27; ++type) {
    const std::string code = "D" + std::to_string(type);
    ASSERT_GE(Ajouter(code.c_str(), "Devise"), 0);
    AjouterPiece(static_cast<uint8_t>(type), type, code.c_str());
    CDevises devises;
    char cle[CDevises::kTailleCode] = {};
    std::strcpy(cle, code.c_str());
    ASSERT_GE(devises.GetEqual(0, cle, sizeof cle), 0);
    EXPECT_EQ(devises.IsSupprimable(nullptr, false), examines.count(type) == 0) << type;
  }
}

}  // namespace
