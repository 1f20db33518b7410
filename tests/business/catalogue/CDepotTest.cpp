#include "business/catalogue/CDepot.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/orvasse/EDataTable.h"
#include "tests/data/TralonDossier.h"

namespace c_depot_test {

namespace {

constexpr int kDepots = 1362;

void PutDepot(EDataTable& depots, const char* code, const char* name, bool main) {
  depots.InitBuffer();
  auto* record = static_cast<char*>(depots.GetBuffer());
  std::strcpy(record + CDepot::kCode, code);
  std::strcpy(record + CDepot::kLibelle, name);
  record[CDepot::kDepotPrincipal] = main ? 1 : 0;
  ASSERT_GE(depots.Insert(), 0);
}

}  // namespace

TEST(CDepot, CreerDepotPrincipalInsertsDepotOneWhenMissing) {
  TralonDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable depots(kDepots, dossier.Schema());
  // Another depot does not stand for depot "1".
  PutDepot(depots, "2", "Réserve", false);

  CDepot::CreerDepotPrincipal(&depots);

  EXPECT_EQ(depots.GetNbDatas(true), 2);
  ASSERT_GE(depots.GetEqual(0, "1", CDepot::kCodeSize), 0);
  const auto* record = static_cast<const char*>(depots.GetBuffer());
  EXPECT_STREQ(record + CDepot::kLibelle, "Dépôt principal");
  EXPECT_EQ(record[CDepot::kDepotPrincipal], 1);
}

TEST(CDepot, CreerDepotPrincipalLeavesAnExistingDepotOneAlone) {
  TralonDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable depots(kDepots, dossier.Schema());
  PutDepot(depots, "1", "Magasin", false);

  CDepot::CreerDepotPrincipal(&depots);

  EXPECT_EQ(depots.GetNbDatas(true), 1);
  ASSERT_GE(depots.GetEqual(0, "1", CDepot::kCodeSize), 0);
  const auto* record = static_cast<const char*>(depots.GetBuffer());
  EXPECT_STREQ(record + CDepot::kLibelle, "Magasin");
  EXPECT_EQ(record[CDepot::kDepotPrincipal], 0);
}

}  // namespace c_depot_test

// --- the depot cache and the depot table ----------------------------------

#include "business/catalogue/CDepotUser.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_depot_test {

namespace {

EDate Cached(int entry, int offset) {
  EDate d;
  std::memcpy(&d, CDepot::GetCacheEntry(entry) + offset, sizeof d);
  return d;
}

std::string Main(CDepot& depots) {
  return depots.GetFirstDepotPrincipal() >= 0 ? static_cast<const char*>(depots.GetBuffer()) + CDepot::kCode : "";
}

const EDate kMars(2024, 3, 10), kAvril(2024, 4, 10), kMai(2024, 5, 10);

}  // namespace

TEST(CDepotCache, EmptyTableGivesAnEmptyCacheAndEveryLookupFindsNothing) {
  CompanyDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  CDepot depots;
  depots.ChargerCache();
  EXPECT_EQ(CDepot::GetNbCache(), 0);
  EXPECT_FALSE(CDepot::GetDateDernierInventaire("1").IsValid());
  EXPECT_EQ(CDepot::GetIdDernierInventaire("1"), 0);
  EXPECT_TRUE(CDepot::IsDernierInventaireValide("1"));
  EXPECT_TRUE(CDepot::CheckDatePiece(nullptr, "1", kMars, true));
  EXPECT_FALSE(CDepot::IsInventaireEnCours(false));
}

TEST(CDepotCache, EntriesFollowTheTableBlankFirstThenByCode) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("B", "Boutique"), 0);
  ASSERT_GE(dossier.AddDepot("A", "Atelier"), 0);
  ASSERT_EQ(CDepot::GetNbCache(), 4);
  const uint8_t blank[CDepot::kCacheEntrySize] = {};
  EXPECT_EQ(std::memcmp(CDepot::GetCacheEntry(0), blank, sizeof blank), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(CDepot::GetCacheEntry(1)), "1");
  EXPECT_STREQ(reinterpret_cast<const char*>(CDepot::GetCacheEntry(2)), "A");
  EXPECT_STREQ(reinterpret_cast<const char*>(CDepot::GetCacheEntry(3) + CDepot::kCacheLibelle), "Boutique");
  EXPECT_EQ(CDepot::GetCacheEntry(1)[CDepot::kCachePrincipal], 1);
  CDepot depots;
  int32_t pos;
  std::memcpy(&pos, CDepot::GetCacheEntry(3) + CDepot::kCachePosition, sizeof pos);
  ASSERT_EQ(depots.RePos(pos), pos);
  EXPECT_STREQ(static_cast<const char*>(depots.GetBuffer()), "B");
  EXPECT_EQ(CDepot::GetNomDepot("A"), Chaine("Atelier"));
  EXPECT_EQ(CDepot::GetNomDepot("ZZ"), Chaine("Dépôt principal"));
  EXPECT_EQ(CDepot::GetNomDepot(""), Chaine("Dépôt principal"));
}

TEST(CDepotCache, LookupRuleAnswersForTheMainDepotUnlessSeveralDepotsAndACode) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CDepot depots;
  ASSERT_TRUE(depots.MAJDatesInventaire("1", kAvril, CDepot::MakeIdInventaire("INV", 7), false, false));
  // One depot: any code, known or not, answers for the main depot.
  for (const char* code : {"1", "X", ""}) {
    EXPECT_EQ(CDepot::GetDateDernierInventaire(code), kAvril) << code;
    EXPECT_EQ(CDepot::GetIdDernierInventaire(code), CDepot::MakeIdInventaire("INV", 7)) << code;
  }
  // Several depots: a code answers for its own depot only, no code for the
  // main depot.
  ASSERT_GE(dossier.AddDepot("2", "Réserve"), 0);
  EXPECT_EQ(CDepot::GetDateDernierInventaire("1"), kAvril);
  EXPECT_EQ(CDepot::GetDateDernierInventaire(""), kAvril);
  EXPECT_FALSE(CDepot::GetDateDernierInventaire("2").IsValid());
  EXPECT_FALSE(CDepot::GetDateDernierInventaire("X").IsValid());
  EXPECT_EQ(CDepot::GetIdDernierInventaire("X"), 0);
  EXPECT_TRUE(CDepot::CheckDatePiece(nullptr, "X", kMars, true));
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  // The date checks of documents.
  EXPECT_TRUE(CDepot::CheckDatePiece(nullptr, "1", kAvril, true));
  EXPECT_FALSE(CDepot::CheckDatePiece(nullptr, "1", kMars, false));
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  EXPECT_FALSE(CDepot::CheckDatePiece(nullptr, "1", kMars, true));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_NE(std::string(dossier.Messages().Messages()[0].content.GetString()).find("La date de pièce est inférieure"),
            std::string::npos);
  EXPECT_EQ(dossier.Messages().Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_EQ(CDepot::GetDateMiniPiece(kMars, "1"), kAvril);
  EXPECT_EQ(CDepot::GetDateMiniPiece(kMai, "1"), kMai);
  Chaine code;
  EXPECT_FALSE(CDepot::CheckDateInventaires(kAvril, code));
  EXPECT_EQ(code, Chaine("1"));
  EXPECT_TRUE(CDepot::CheckDateInventaires(kAvril + 1, code));
}

TEST(CDepotCache, InventoryDatesMoveThroughTheirStates) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Réserve"), 0);
  CDepot depots;
  const int64_t inv1 = CDepot::MakeIdInventaire("INV", 1), inv2 = CDepot::MakeIdInventaire("INV", 2);

  // A full inventory saved: in progress.
  ASSERT_TRUE(depots.MAJDatesInventaire("1", kMars, inv1, false, false));
  EXPECT_EQ(CDepot::GetDateDernierInventaire("1"), kMars);
  EXPECT_EQ(CDepot::GetDateInventaireCompletEnCours("1"), kMars);
  EXPECT_FALSE(CDepot::IsDernierInventaireValide("1"));
  EXPECT_TRUE(CDepot::IsInventaireEnCours(false));
  EXPECT_TRUE(CDepot::IsDernierInventaireValide("2"));  // never counted

  // Validated: the full-inventory date and id, nothing in progress.
  ASSERT_TRUE(depots.MAJDatesInventaire("1", kMars, inv1, true, false));
  EXPECT_TRUE(CDepot::IsDernierInventaireValide("1"));
  EXPECT_EQ(CDepot::GetDateDernierInventaireValide("1"), kMars);
  EXPECT_EQ(CDepot::GetDateDernierInventaireComplet("1"), kMars);
  EXPECT_FALSE(CDepot::GetDateInventaireCompletEnCours("1").IsValid());
  EXPECT_EQ(CDepot::GetIdInventaireComplet("1"), inv1);
  EXPECT_FALSE(CDepot::IsInventaireEnCours(false));

  // A second full inventory on the same day replaces the latest one (not
  // later) but not the full-inventory id (not before).
  ASSERT_TRUE(depots.MAJDatesInventaire("1", kMars, inv2, true, false));
  EXPECT_EQ(CDepot::GetIdDernierInventaire("1"), inv2);
  EXPECT_EQ(CDepot::GetIdInventaireComplet("1"), inv1);

  // A validated rotating inventory: the validated date only.
  ASSERT_TRUE(depots.MAJDatesInventaire("1", kAvril, inv2, true, true));
  EXPECT_EQ(CDepot::GetDateDernierInventaireValide("1"), kAvril);
  EXPECT_EQ(CDepot::GetDateDernierInventaireComplet("1"), kMars);
  EXPECT_FALSE(CDepot::GetDateInventaireCompletEnCours("1").IsValid());
  EXPECT_EQ(CDepot::GetCacheEntry(1)[CDepot::kCacheDernierInventaireTournant], 1);

  // An older inventory leaves the latest one.
  ASSERT_TRUE(depots.MAJDatesInventaire("1", kMars - 5, inv1, false, true));
  EXPECT_EQ(CDepot::GetDateDernierInventaire("1"), kAvril);

  // A rotating inventory in progress is left out when asked.
  ASSERT_TRUE(depots.MAJDatesInventaire("2", kMai, inv2, false, true));
  EXPECT_TRUE(CDepot::IsInventaireEnCours(false));
  EXPECT_FALSE(CDepot::IsInventaireEnCours(true));

  // Clearing: the latest inventory only, then everything.
  ASSERT_TRUE(depots.RAZDatesInventaire(true, "2", false));
  EXPECT_FALSE(CDepot::GetDateDernierInventaire("2").IsValid());
  ASSERT_TRUE(depots.RAZDatesInventaireTous());
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    EXPECT_FALSE(Cached(i, CDepot::kCacheDateDernierInventaireValide).IsValid());
    EXPECT_FALSE(Cached(i, CDepot::kCacheDateDernierInventaireComplet).IsValid());
  }
}

TEST(CDepotCache, AnInventoryOfEveryDepotIsACommonInventory) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CDepot depots;
  EXPECT_TRUE(CDepot::IsInventaireCommunEnCours(false));  // a single depot
  ASSERT_GE(dossier.AddDepot("2", "Réserve"), 0);
  ASSERT_TRUE(depots.MAJDatesInventaire("", kMars, CDepot::MakeIdInventaire("INV", 3), false, false));
  EXPECT_TRUE(CDepot::IsInventaireCommunEnCours(false));
  ASSERT_TRUE(depots.MAJDatesInventaire("2", kAvril, CDepot::MakeIdInventaire("INV", 4), false, false));
  EXPECT_FALSE(CDepot::IsInventaireCommunEnCours(false));
}

TEST(CDepot, ChoisirAutreDepotTakesAnotherDepotOnlyWhenThereIsOne) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  Chaine code("1");
  CDepot::ChoisirAutreDepot(code, "1");
  EXPECT_EQ(code, Chaine("1"));
  ASSERT_GE(dossier.AddDepot("2", "Réserve"), 0);
  CDepot::ChoisirAutreDepot(code, "1");
  EXPECT_EQ(code, Chaine("2"));
}

TEST(CDepot, SetDepotPrincipalMovesTheMainDepotAndTheCompanyFollows) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  const long pos2 = dossier.AddDepot("2", "Réserve");
  ASSERT_GE(pos2, 0);
  CDepot depots;
  bool done = false;
  EXPECT_EQ(depots.SetDepotPrincipal(pos2, &done), Chaine("1"));
  EXPECT_TRUE(done);
  EXPECT_EQ(Main(depots), "2");
  const auto* societe = static_cast<const char*>(dossier.Societe().GetBuffer());
  EXPECT_STREQ(societe + CSociete::kDepotDefaut, "2");
  EXPECT_STREQ(societe + CSociete::kNomDepotDefaut, "Réserve");
  EXPECT_EQ(CDepot::GetCacheEntry(2)[CDepot::kCachePrincipal], 1);
  EXPECT_EQ(CDepot::GetCacheEntry(1)[CDepot::kCachePrincipal], 0);
}

TEST(CDepot, SetDepotPrincipalThatFailsKeepsTheFormerMainDepot) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  const long gone = dossier.AddDepot("2", "Réserve");
  ASSERT_GE(gone, 0);
  CDepot depots;
  ASSERT_TRUE(depots.DeleteOne(gone));
  // The depot to make main no longer exists once the former one is cleared.
  bool done = true;
  EXPECT_EQ(depots.SetDepotPrincipal(gone, &done), Chaine("1"));
  EXPECT_FALSE(done);
  EXPECT_EQ(Main(depots), "1");
  EXPECT_FALSE(depots.IsInTransaction());
  EXPECT_STREQ(static_cast<const char*>(dossier.Societe().GetBuffer()) + CSociete::kDepotDefaut, "1");
  EXPECT_EQ(CDepot::GetCacheEntry(1)[CDepot::kCachePrincipal], 1);
}

namespace {

// A statistics record of an article in a depot, with one figure.
void PutStat(const char* article, const char* depot, int offset, double value) {
  GDataTable stats(2419);
  stats.InitBuffer();
  auto* r = static_cast<char*>(stats.GetBuffer());
  std::strcpy(r, article);
  std::strcpy(r + 17, depot);
  std::memcpy(r + offset, &value, sizeof value);
  ASSERT_GE(stats.Insert(), 0);
}

// The records of `table` whose key `key` begins with the text `value`
// padded with zeros to `length` bytes.
long Count(int table, int key, const char* value, int length) {
  GDataTable t(table);
  std::string padded(value ? value : "");
  padded.resize(length, '\0');
  t.SetKeyRange(key, padded.data(), length, nullptr, 0);
  return t.GetNbDatas(true);
}

void PutRecord(int table, std::initializer_list<std::pair<int, const char*>> texts) {
  GDataTable t(table);
  t.InitBuffer();
  for (const auto& [offset, text] : texts) std::strcpy(static_cast<char*>(t.GetBuffer()) + offset, text);
  ASSERT_GE(t.Insert(), 0);
}

}  // namespace

TEST(CDepot, CanDeleteRefusesWithTheFirstReason) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Réserve"), 0);
  CDepot depots;
  // The main depot.
  ASSERT_GE(depots.GetEqual(0, "1", 5), 0);
  EXPECT_FALSE(depots.CanDelete(nullptr, true));
  EXPECT_TRUE(dossier.Messages().Messages().empty());  // no window, nothing shown
  QWidget* window = reinterpret_cast<QWidget*>(&dossier);
  EXPECT_FALSE(depots.CanDelete(window, true));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(dossier.Messages().Messages()[0].instruction, Chaine("Suppression impossible"));
  EXPECT_EQ(dossier.Messages().Messages()[0].content, Chaine("Le dépôt 1 est défini comme dépôt principal..."));
  dossier.Messages().Clear();

  // Statistics with only zero figures do not tie the depot; a figure on
  // the last period of a block does.
  PutStat("ART", "2", 1368 - 8, 0);
  ASSERT_GE(depots.GetEqual(0, "2", 5), 0);
  EXPECT_TRUE(depots.CanDelete(window, true));
  PutStat("ART2", "2", 1768 + 8 * 11, 1.5);
  ASSERT_GE(depots.GetEqual(0, "2", 5), 0);
  EXPECT_FALSE(depots.CanDelete(window, true));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(dossier.Messages().Messages()[0].content, Chaine("Le dépôt 2 est rattaché à un ou plusieurs articles..."));
  // A supplier comes before the articles, a customer before the supplier.
  PutRecord(1427, {{0, "F1"}, {531, "2"}});
  EXPECT_FALSE(depots.CanDelete(window, true));
  EXPECT_EQ(dossier.Messages().Messages().back().content,
            Chaine("Le dépôt 2 est rattaché à un ou plusieurs fournisseurs..."));
  // The register program accepts a depot of suppliers.
  dossier.App().SetFrontOffice(true);
  EXPECT_FALSE(depots.CanDelete(window, true));
  EXPECT_EQ(dossier.Messages().Messages().back().content,
            Chaine("Le dépôt 2 est rattaché à un ou plusieurs articles..."));
  dossier.App().SetFrontOffice(false);
  PutRecord(1190, {{0, "C1"}, {531, "2"}});
  EXPECT_FALSE(depots.CanDelete(window, true));
  EXPECT_EQ(dossier.Messages().Messages().back().content, Chaine("Le dépôt 2 est rattaché à un ou plusieurs clients..."));
}

TEST(CDepot, DeleteOneTakesWhatHangsOnTheDepotAndMakesTheLastOneMain) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  const long pos2 = dossier.AddDepot("2", "Réserve");
  ASSERT_GE(pos2, 0);
  PutStat("ART", "2", 24, 3);
  PutStat("ART", "1", 24, 4);
  PutRecord(26712, {{0, "ART"}, {17, "2"}});
  PutRecord(26712, {{0, "ART"}, {17, "1"}});
  PutRecord(25619, {{0, "ART"}, {17, "2"}});
  PutRecord(827, {{0, "ART"}, {17, "2"}});
  PutRecord(827, {{0, "ART"}, {17, "1"}});
  // Depot "1" becomes an ordinary depot, so that "2" is the one left.
  CDepot depots;
  ASSERT_GE(depots.RePos(pos2), 0);
  depots.SetDepotPrincipal(pos2);
  ASSERT_EQ(Main(depots), "2");
  ASSERT_GE(depots.GetEqual(0, "1", 5), 0);
  const long pos1 = depots.GetCurrent();

  ASSERT_TRUE(depots.DeleteOne(pos1));
  EXPECT_EQ(Count(2419, 2, "1", 5), 0);
  EXPECT_EQ(Count(2419, 2, "2", 5), 1);
  EXPECT_EQ(Count(26712, 1, "1", 5), 0);
  EXPECT_EQ(Count(26712, 1, "2", 5), 1);
  EXPECT_EQ(Count(827, 0, nullptr, 0), 1);
  EXPECT_EQ(Count(25619, 0, "2", 5), 1);
  EXPECT_EQ(CDepot::GetNbCache(), 2);
  // The depot left was already the main one; now delete a second depot
  // while "2" is main, and make "3" the one left.
  ASSERT_GE(dossier.AddDepot("3", "Atelier"), 0);
  ASSERT_GE(depots.GetEqual(0, "2", 5), 0);
  ASSERT_TRUE(depots.DeleteOne(depots.GetCurrent()));
  EXPECT_EQ(Main(depots), "3");
  EXPECT_STREQ(static_cast<const char*>(dossier.Societe().GetBuffer()) + CSociete::kDepotDefaut, "3");
  EXPECT_EQ(Count(25619, 0, nullptr, 0), 0);
  EXPECT_FALSE(depots.IsInTransaction());
}

TEST(CDepot, DeleteOneThatFailsHalfwayLeavesTheDossierUnchanged) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Réserve"), 0);
  PutStat("ART", "2", 24, 3);
  PutRecord(26712, {{0, "ART"}, {17, "2"}});
  // Another workstation holds the reorder record of the depot.
  OtherStation other(dossier.Folder(), [] {
    EDataTable reappro(26712, nullptr);
    const long pos = reappro.GetFirst(0);
    return pos >= 0 && reappro.MultipleLock(pos, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  CDepot depots;
  ASSERT_GE(depots.GetEqual(0, "2", 5), 0);
  EXPECT_FALSE(depots.DeleteOne(depots.GetCurrent()));
  EXPECT_FALSE(depots.IsInTransaction());
  EXPECT_GE(depots.GetEqual(0, "2", 5), 0);
  EXPECT_EQ(Count(2419, 2, "2", 5), 1);
  EXPECT_EQ(Count(26712, 1, "2", 5), 1);
  EXPECT_EQ(CDepot::GetNbCache(), 3);
}

TEST(CDepotUser, EachUserHasADepotTheMainOneByDefault) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CDepotUser users;
  EXPECT_EQ(users.GetDepotUser("MARIE"), Chaine("1"));
  EXPECT_EQ(users.GetDepotUser(""), Chaine("1"));
  EXPECT_FALSE(users.SetDepotUser("", "2"));
  EXPECT_TRUE(users.SetDepotUser("MARIE", "2"));
  EXPECT_TRUE(users.SetDepotUser("MARIE", "3"));
  EXPECT_EQ(users.GetDepotUser("MARIE"), Chaine("3"));
  EXPECT_EQ(users.GetNbTotalDatas(true), 1);
}

}  // namespace c_depot_test
