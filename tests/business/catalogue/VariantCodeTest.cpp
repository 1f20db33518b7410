// The code and designation of a variant article: the values padded to
// their axis's width, in axis order, the code never past an article code,
// the labels in the generic article's axis order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "business/catalogue/VariantCode.h"

namespace variant_code_test {

namespace {

std::vector<Chaine> Valeurs(std::initializer_list<const char*> valeurs) {
  std::vector<Chaine> v;
  for (const char* c : valeurs) v.emplace_back(c);
  return v;
}

// Axis tables holding padded value codes only, as their normalised insert
// stores them; the lookups asked, in order.
struct Axes {
  std::map<std::pair<int, std::string>, std::string> libelles{
      {{1, "R00"}, "Rouge"}, {{1, "B00"}, "Bleu"}, {{2, "M0"}, "Moyen"}, {{2, "XL"}, "Très large"}, {{3, "A"}, "Bonnet A"}};
  std::vector<std::string> demandes;
  AxisLabelLookup Lookup() {
    return [this](int axe, const Chaine& code) {
      demandes.push_back(std::to_string(axe) + ":" + code.GetString());
      const auto it = libelles.find({axe, code.GetString()});
      return it == libelles.end() ? Chaine() : Chaine(it->second.c_str());
    };
  }
};

}  // namespace

TEST(VariantCode, ValuesArePaddedToTheirAxisInAxisOrder) {
  struct Cas {
    const char* prefixe;
    std::vector<Chaine> valeurs;
    std::vector<int> largeurs;
    const char* code;
    bool tient;
  };
  const Cas cas[] = {
      {"TEE", Valeurs({"R", "M", "A"}), {3, 2, 1}, "TEE0000R00M0A", true},
      // A value as long as its axis, or longer (the width lowered since), is kept whole.
      {"TEE0000", Valeurs({"R00", "XXL"}), {3, 2}, "TEE0000R00XXL", true},
      // An empty value still takes its axis's place.
      {"TEE", Valeurs({"", "M"}), {2, 2}, "TEE000000M0", true},
      // 7 + 3 + 3 + 3 = 16 fits; one more character does not, and is not cut.
      {"TEE", Valeurs({"R", "M", "A"}), {3, 3, 3}, "TEE0000R00M00A00", true},
      {"TEE", Valeurs({"R", "M", "A"}), {3, 3, 4}, "TEE0000R00M00A000", false},
  };
  for (const Cas& c : cas) {
    const Chaine code = VariantCode(Chaine(c.prefixe), c.valeurs, c.largeurs);
    EXPECT_EQ(code, Chaine(c.code)) << c.code;
    EXPECT_EQ(VariantCodeFits(code), c.tient) << c.code;
  }
  EXPECT_EQ(VariantCombinationName(Valeurs({"R", "", "A"})), Chaine("R - A"));
}

TEST(VariantDesignation, LabelsFollowTheAxisOrderOfPaddedValues) {
  Axes axes;
  const std::vector<int> largeurs{3, 2, 1};
  // The tree may show size first: the order text alone decides the labels'.
  EXPECT_EQ(VariantDesignation(Chaine("Tee"), {2, 1, 3}, Valeurs({"R", "M", "A"}), largeurs, axes.Lookup()),
            Chaine("Tee (Moyen - Rouge - Bonnet A)"));
  // Each value is padded before its label is looked up.
  EXPECT_EQ(axes.demandes, (std::vector<std::string>{"2:M0", "1:R00", "3:A"}));
  EXPECT_EQ(VariantDesignation(Chaine("Tee"), {1, 2, 3}, Valeurs({"B", "XL", ""}), largeurs, axes.Lookup()),
            Chaine("Tee (Bleu - Très large)"));
  // A value without a label gives nothing; none at all gives " ()".
  EXPECT_EQ(VariantDesignation(Chaine("Tee"), {1, 2}, Valeurs({"V", "M"}), largeurs, axes.Lookup()), Chaine("Tee (Moyen)"));
  EXPECT_EQ(VariantDesignation(Chaine("Tee"), {1, 2}, Valeurs({"V", "Z"}), largeurs, axes.Lookup()), Chaine("Tee ()"));
}

TEST(VariantDesignation, PastEightyCharactersTheGenericDesignationStands) {
  Axes axes;
  // "(Rouge - Moyen)" is 15 characters, with the blank before it 16.
  const std::string a64(64, 'x');
  const std::string a65(65, 'x');
  const Chaine juste = VariantDesignation(Chaine(a64.c_str()), {1, 2}, Valeurs({"R", "M"}), {3, 2}, axes.Lookup());
  EXPECT_EQ(juste.GetLength(), 80);
  EXPECT_EQ(juste, Chaine((a64 + " (Rouge - Moyen)").c_str()));
  EXPECT_EQ(VariantDesignation(Chaine(a65.c_str()), {1, 2}, Valeurs({"R", "M"}), {3, 2}, axes.Lookup()),
            Chaine(a65.c_str()));
  EXPECT_EQ(VariantLabel(Chaine(a65.c_str()), {1, 2}, Valeurs({"R", "M"}), {3, 2}, axes.Lookup()).GetLength(), 81);
}

}  // namespace variant_code_test
