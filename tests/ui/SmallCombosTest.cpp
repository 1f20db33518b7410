// The print-model combo and the intra-community country combo.
#include <gtest/gtest.h>

#include <cstring>

#include "data/ReferenceCaches.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CSmallCombos.h"

namespace {

class Library : public IModelLibrary {
 public:
  std::vector<Chaine> names;
  int refreshed = 0;
  void Refresh() override { ++refreshed; }
  std::vector<Chaine> GetListeModele(const Chaine&) override { return names; }
  bool IsEtiquette(const Chaine&, const Chaine& name) override { return name == Chaine("Etiquette"); }
  bool IsForPreview(const Chaine&, const Chaine&) override { return false; }
  uint64_t GetMUID(const Chaine&, const Chaine& name) override {
    return name == Chaine("Etiquette") ? 0x1122334455667788ull : 42;
  }
};

TEST(ModelCombo, AnUnknownModelFallsBackToTheEmptyEntry) {
  EnsureQt();
  Library library;
  CModelesCombo combo(&library, nullptr);
  combo.Fill(Chaine("FACTURE"), true);  // no model: the empty entry alone
  EXPECT_EQ(combo.count(), 1);
  combo.SelectByModelId(7);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.GetSelectedModelId(), 0u);
  library.names = {Chaine("Standard"), Chaine("Etiquette")};
  for (bool withEmpty : {true, false}) {
    combo.Fill(Chaine("FACTURE"), withEmpty);
    const int first = withEmpty ? 1 : 0;
    ASSERT_EQ(combo.count(), first + 2);
    combo.SelectByModelId(0x1122334455667788ull);
    EXPECT_EQ(combo.currentIndex(), first + 1);
    EXPECT_TRUE(combo.GetSelectedModel()->label);
    combo.SelectByName(Chaine("Standard"));
    EXPECT_EQ(combo.GetSelectedModelId(), 42u);
    // Gone models: the empty entry when there is one, else no selection.
    combo.SelectByModelId(99);
    EXPECT_EQ(combo.currentIndex(), withEmpty ? 0 : -1) << withEmpty;
    combo.SelectByName(Chaine("standard"));
    EXPECT_EQ(combo.currentIndex(), withEmpty ? 0 : -1);
    EXPECT_EQ(combo.GetSelectedModel() != nullptr, withEmpty);
  }
  EXPECT_EQ(library.refreshed, 3);
}

TEST(CountryCombo, OnlyTheCountriesOfTheUnionAreListed) {
  EnsureQt();
  auto country = [](int16_t id, const char* name, uint8_t ue, const char* iso) {
    SPaysCache c{};
    c.id = id;
    std::strncpy(c.nom, name, sizeof c.nom);
    c.ue = ue;
    std::memcpy(c.codeISO, iso, std::min<size_t>(3, std::strlen(iso)));
    return c;
  };
  const std::vector<SPaysCache> countries = {country(0, "", 0, ""), country(1, "France", 1, "FR"),
                                             country(2, "Suisse", 0, "CH"), country(3, "Belgique", 1, "BE")};
  CNIIComboPays combo(nullptr);
  combo.Fill(&countries);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "FR");
  EXPECT_EQ(combo.model()->index(1, 1).data().toString(), "Belgique");
  EXPECT_EQ(combo.model()->columnCount(), 2);
  const std::vector<SPaysCache> none;
  combo.Fill(&none);
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.model()->columnCount(), 2);
}

}  // namespace
