#include "business/company/CPays.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <cstring>

#include "framework/qt/QtText.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/business/company/OffscreenApp.h"

namespace {

long Ajouter(CPays& pays, int16_t id, const char* name, const char* iso, bool ue = false) {
  pays.InitBuffer();
  char* r = static_cast<char*>(pays.GetBuffer());
  std::memcpy(r + CPays::kIDPays, &id, sizeof id);
  std::strcpy(r + CPays::kNom, name);
  std::strncpy(r + CPays::kCodeISO, iso, 3);
  r[CPays::kUE] = ue;
  return pays.Insert();
}

TEST(CPays, CacheFollowsEveryChangeWithItsBlankFirstEntry) {
  OffscreenApp();
  CompanyDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  auto& cache = dossier.App().GetCachePays();
  CPays::ChargerCache();
  EXPECT_TRUE(cache.empty());
  QComboBox empty;
  CPays::RemplirComboPays(&empty, 0);
  EXPECT_EQ(empty.count(), 0);

  CPays pays;
  const long suisse = Ajouter(pays, 2, "Suisse", "CH");
  ASSERT_GE(suisse, 0);
  EXPECT_EQ(pays.GetCurrent(), suisse);  // back on the record inserted
  ASSERT_EQ(cache.size(), 2u);
  EXPECT_EQ(int{cache[0].id}, 0);  // packed entries: read by value
  EXPECT_EQ(cache[0].nom[0], 0);
  EXPECT_EQ(int{cache[1].id}, 2);

  ASSERT_GE(Ajouter(pays, 1, "France", "FR", true), 0);
  ASSERT_GE(Ajouter(pays, 3, "Allemagne", "DE", true), 0);
  ASSERT_EQ(cache.size(), 4u);
  EXPECT_STREQ(cache[1].nom, "Allemagne");  // by name
  EXPECT_STREQ(cache[2].nom, "France");
  EXPECT_EQ(cache[2].ue, 1);
  EXPECT_EQ(std::string(cache[2].codeISO, 2), "FR");

  ASSERT_GE(pays.GetEqual(0, "\x03\x00", 2), 0);
  std::strcpy(static_cast<char*>(pays.GetBuffer()) + CPays::kNom, "Zélande");
  ASSERT_GE(pays.Update(-1), 0);
  EXPECT_STREQ(cache[3].nom, "Zélande");
  ASSERT_TRUE(pays.DeleteOne(-1));
  ASSERT_EQ(cache.size(), 3u);

  // A cache of the caller's own.
  std::vector<SPaysCache> own;
  CPays::ChargerCache(&own);
  EXPECT_EQ(own.size(), 3u);

  QComboBox combo;
  CPays::RemplirComboPays(&combo, 2);
  ASSERT_EQ(combo.count(), 2);  // never the blank entry
  EXPECT_EQ(FromQString(combo.itemText(0)), Chaine("France"));
  EXPECT_EQ(combo.itemData(0).toInt(), 1);
  EXPECT_EQ(combo.itemData(0, CPays::kRoleIcone).toInt(), 4443);
  EXPECT_EQ(combo.itemData(1, CPays::kRoleIcone).toInt(), 4444);
  EXPECT_EQ(combo.currentIndex(), 1);
  QComboBox none;
  CPays::RemplirComboPays(&none, 99);
  EXPECT_EQ(none.currentIndex(), -1);
}

// The combos show the countries in the order of the user's language; the
// cache keeps the key's order.
TEST(CPays, CombosSortTheNamesAsTheLanguageDoes) {
  OffscreenApp();
  CompanyDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  CPays pays;
  int16_t id = 1;
  for (const char* name : {"Zimbabwe", "Émirats arabes unis", "Afrique du Sud", "Équateur", "Egypte", "France"})
    ASSERT_GE(Ajouter(pays, id++, name, "XX"), 0);
  auto& cache = dossier.App().GetCachePays();
  ASSERT_EQ(cache.size(), 7u);
  EXPECT_STREQ(cache[6].nom, "Équateur");  // after "Zimbabwe" in the key

  QComboBox combo;
  CPays::RemplirComboPays(&combo, 2);
  QStringList names;
  for (int i = 0; i < combo.count(); ++i) names << combo.itemText(i);
  EXPECT_EQ(names, (QStringList{u"Afrique du Sud"_qs, u"Egypte"_qs, u"Émirats arabes unis"_qs, u"Équateur"_qs,
                                u"France"_qs, u"Zimbabwe"_qs}));
  // The ids and the selection go with their names.
  EXPECT_EQ(combo.itemData(2).toInt(), 2);
  EXPECT_EQ(combo.currentIndex(), 2);
}

TEST(CPays, FlagByIsoCode) {
  const struct {
    const char* iso;
    int icon;
  } cases[] = {{"FR", 4443}, {"FX", 4443}, {"CH", 4444}, {"EE", 4460}, {"ES", 4698}, {"US", 4073}, {"", 4073}};
  for (const auto& c : cases) EXPECT_EQ(CPays::GetIconePays(c.iso), c.icon) << c.iso;
}

}  // namespace
