// Cash movements and their types.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "base/ETimeStamp.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/QtWindows.h"

namespace {

struct Type {
  int32_t id;
  std::string libelle;
  int genre;
  bool operator==(const Type&) const = default;
};

std::vector<Type> Types(CTypeMvtCaisse& types) {
  std::vector<Type> lus;
  types.SetKeyRange(0, nullptr, 0, nullptr, 0);
  for (long pos = types.GetFirst(0); pos >= 0; pos = types.GetNext()) {
    const uint8_t* t = DocumentsDossier::Record(types);
    lus.push_back({RecordGet<int32_t>(t, CTypeMvtCaisse::kIdType),
                   reinterpret_cast<const char*>(t + CTypeMvtCaisse::kLibelle), t[CTypeMvtCaisse::kGenre]});
  }
  return lus;
}

class MvtCaisseTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }
  DocumentsDossier dossier;
};

TEST_F(MvtCaisseTest, AnEmptyTypeTableGetsItsDefaultTypesOnce) {
  {
    CTypeMvtCaisse sansDefauts;
    EXPECT_TRUE(Types(sansDefauts).empty());
  }
  CTypeMvtCaisse types(true);
  const std::vector<Type> attendus = {{1, "Entr\xE9" "e", 1}, {2, "Sortie", 2}, {3, "Initialisation", 0}};
  EXPECT_EQ(Types(types), attendus);
  CTypeMvtCaisse encore(true);
  EXPECT_EQ(Types(encore), attendus);
  types.GetEqual(0, &attendus[2].id, 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(DocumentsDossier::Record(types) + CTypeMvtCaisse::kLibelleGenre),
               "Initialisation");
}

TEST_F(MvtCaisseTest, DifferenceTypesOnePerLabelAndLeftOutByTheFilter) {
  CTypeMvtCaisse types(true);
  EXPECT_TRUE(types.CreerTypeEcart(CTypeMvtCaisse::kTexteSortie));  // "Sortie", of kind 3 this time
  EXPECT_TRUE(types.CreerTypeEcart(CTypeMvtCaisse::kTexteSortie));
  EXPECT_EQ(Types(types).size(), 4u);
  EXPECT_EQ(Types(types)[3], (Type{4, "Sortie", 3}));

  types.SetFilter(&types, CTypeMvtCaisse::kFiltreEntreesSorties);
  std::vector<int> genres;
  for (const Type& t : Types(types)) genres.push_back(t.genre);
  EXPECT_EQ(genres, (std::vector<int>{1, 2}));
  types.SetFilter(nullptr, 0);
  EXPECT_EQ(Types(types).size(), 4u);
}

TEST_F(MvtCaisseTest, NewMovementTakesTheFirstMoneyInTypeTheRegisterAndTheTime) {
  dossier.App().SetCodeCaisse("002");
  CMvtCaisse mouvements;
  mouvements.InitBuffer();
  uint8_t* m = DocumentsDossier::Record(mouvements);
  EXPECT_EQ(RecordGet<int32_t>(m, CMvtCaisse::kIdType), 1);
  EXPECT_EQ(m[CMvtCaisse::kCodeCaisse], 0);  // the back office leaves it to the insert
  RecordPut<double>(m, CMvtCaisse::kMontant, 50);
  const long pos = mouvements.Insert();
  ASSERT_GE(pos, 0);
  ASSERT_GE(mouvements.RePos(pos), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m + CMvtCaisse::kCodeCaisse), 3), "002");
  const ETimeStamp stamp = RecordGet<ETimeStamp>(m, CMvtCaisse::kHorodatage);
  EXPECT_FALSE(stamp.IsNull());
  EXPECT_EQ(m[CMvtCaisse::kGenreType], CTypeMvtCaisse::gEntree);
  EXPECT_STREQ(reinterpret_cast<const char*>(m + CMvtCaisse::kLibelleType), "Entr\xE9" "e");

  // A stamp once set stays.
  RecordPut<double>(m, CMvtCaisse::kMontant, 60);
  ASSERT_GE(mouvements.Update(pos), 0);
  ASSERT_GE(mouvements.RePos(pos), 0);
  EXPECT_EQ(RecordGet<ETimeStamp>(m, CMvtCaisse::kHorodatage), stamp);
  EXPECT_EQ(RecordGet<double>(m, CMvtCaisse::kMontant), 60);
  // A register code given is kept.
  mouvements.InitBuffer();
  std::memcpy(m + CMvtCaisse::kCodeCaisse, "009", 4);
  ASSERT_GE(mouvements.Insert(), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(m + CMvtCaisse::kCodeCaisse), "009");

  // The register fills its code and user at once.
  dossier.App().SetFrontOffice(true);
  mouvements.InitBuffer();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m + CMvtCaisse::kCodeCaisse), 3), "002");
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(m + CMvtCaisse::kCodeUtilisateur), CMvtCaisse::kTailleCodeUtilisateur,
                   true),
            EWistral::GetCurrentUserCode().Left(CMvtCaisse::kTailleCodeUtilisateur - 1));
}

TEST_F(MvtCaisseTest, UsersChooseBetweenMoneyInAndMoneyOut) {
  EnsureQt();
  QComboBox combo;
  CTypeMvtCaisse::RemplirComboGenres(&combo);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), QString("Entr") + QChar(0xE9) + "e");
  EXPECT_EQ(combo.itemData(0).toInt(), 1);
  EXPECT_EQ(combo.itemText(1), QString("Sortie"));
  EXPECT_EQ(combo.itemData(1).toInt(), 2);
}

TEST_F(MvtCaisseTest, UsedTypeCannotBeDeletedAndTheMessageNamesIt) {
  EnsureQt();
  QWidget fenetre;
  CTypeMvtCaisse types(true);
  types.GetEqual(0, "\x02\0\0\0", 4);  // "Sortie"
  EXPECT_TRUE(types.PeutSupprimer(&fenetre, true));
  CMvtCaisse mouvements;
  mouvements.InitBuffer();
  RecordPut<int32_t>(DocumentsDossier::Record(mouvements), CMvtCaisse::kIdType, 2);
  ASSERT_GE(mouvements.Insert(), 0);
  EXPECT_FALSE(types.PeutSupprimer(nullptr, true));
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  EXPECT_FALSE(types.PeutSupprimer(&fenetre, true));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(dossier.Messages().Messages()[0].content,
            Chaine("Suppression du type de mouvement de caisse Sortie impossible. Des mouvements de ce type existent."));
  EXPECT_EQ(dossier.Messages().Messages()[0].icon, EAppServices::kTaskIconError);
}

}  // namespace
