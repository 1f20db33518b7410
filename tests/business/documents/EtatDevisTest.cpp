// Delivery terms, transport modes, the stored quote-state comments and the
// combo of the quote states.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/ListeChoix.h"
#include "business/documents/CCondLiv.h"
#include "business/documents/CDetailsEtatDevis.h"
#include "business/documents/CModeTransport.h"
#include "tests/PrivateTmpdir.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace etat_devis_test {

namespace {

const PrivateTmpdir& tmpdir = UsePrivateTmpdir("/tmp/etatdevis-XXXXXX");

struct Choix : ListeChoix {
  std::vector<std::string> items;
  std::vector<int> donnees;
  int selection = -1;
  void Vider() override {
    items.clear();
    donnees.clear();
    selection = -1;
  }
  void Ajouter(const Chaine& texte, int donnee) override {
    items.emplace_back(texte.GetString());
    donnees.push_back(donnee);
  }
  void Selectionner(int index) override { selection = index; }
};

class EtatDevisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    commentaires.GetFirst(0);
    commentaires.DeleteLoop();
    for (const char* texte : {"Prix trop eleve", "Delai trop long", "Client satisfait"})
      positions.push_back(commentaires.Ajouter(texte));
  }
  DocumentsDossier dossier;
  CDetailsEtatDevis commentaires;
  std::vector<long> positions;
};

TEST_F(EtatDevisTest, CommentsAreListedInKeyOrderWithTheSelectionFound) {
  for (long pos : positions) ASSERT_GE(pos, 0);
  // A range left on the table by an earlier read does not narrow the list.
  commentaires.SetKeyRange(0, "P", 1, "Q", 1);
  Choix combo;
  combo.Ajouter("reste d'avant", 9);
  commentaires.RemplirCombo(&combo, "DELAI TROP LONG");
  EXPECT_EQ(combo.items, (std::vector<std::string>{"Client satisfait", "Delai trop long", "Prix trop eleve"}));
  EXPECT_EQ(combo.donnees, (std::vector<int>{static_cast<int>(positions[2]), static_cast<int>(positions[1]),
                                             static_cast<int>(positions[0])}));
  EXPECT_EQ(combo.selection, 1);
}

TEST_F(EtatDevisTest, SelectionNotStoredIsAddedLastOrNothingSelected) {
  Choix combo;
  commentaires.RemplirCombo(&combo, "Autre motif");
  ASSERT_EQ(combo.items.size(), 4u);
  EXPECT_EQ(combo.items.back(), "Autre motif");
  EXPECT_EQ(combo.donnees.back(), -1);
  EXPECT_EQ(combo.selection, 3);

  Choix vide;
  commentaires.RemplirCombo(&vide, "");
  EXPECT_EQ(vide.items.size(), 3u);
  EXPECT_EQ(vide.selection, -1);
  commentaires.RemplirCombo(&vide, nullptr);
  EXPECT_EQ(vide.items.size(), 3u);
  EXPECT_EQ(vide.selection, -1);
  commentaires.RemplirCombo(nullptr, "x");  // no control: nothing to fill
}

TEST_F(EtatDevisTest, AddedTextIsCutAndARefusedInsertLeavesNoTransaction) {
  // 32 characters fit; the 33rd is cut.
  const std::string trente_deux(32, 'a');
  const long pos = commentaires.Ajouter((trente_deux + "b").c_str());
  ASSERT_GE(pos, 0);
  EXPECT_EQ(DocumentsDossier::Text(commentaires, CDetailsEtatDevis::kCommentaire), trente_deux);
  // The same comment again is refused by the key, nothing half-done.
  EXPECT_LT(commentaires.Ajouter(trente_deux.c_str()), 0);
  EXPECT_FALSE(commentaires.IsInTransaction());
  EXPECT_LT(commentaires.Ajouter(nullptr), 0);
  Choix combo;
  commentaires.RemplirCombo(&combo, "");
  EXPECT_EQ(combo.items.size(), 4u);
}

TEST(EtatDevisCombo, StatesFromTheFirstAskedOrAll) {
  struct Cas {
    uint8_t premier;
    bool tous;
    std::vector<std::string> items;
    std::vector<int> donnees;
  };
  const Cas cas[] = {
      {0, false, {"En préparation", "En cours", "Accepté", "Refusé"}, {0, 1, 2, 3}},
      {2, false, {"Accepté", "Refusé"}, {2, 3}},
      {3, false, {"Refusé"}, {3}},
      {2, true, {"Tous les devis", "En préparation", "En cours", "Accepté", "Refusé"}, {-1, 0, 1, 2, 3}},
      {4, false, {}, {}},
  };
  for (const Cas& c : cas) {
    Choix combo;
    combo.Ajouter("reste", 7);
    RemplirComboEtatsDevis(&combo, c.premier, c.tous);
    EXPECT_EQ(combo.items, c.items) << int(c.premier) << c.tous;
    EXPECT_EQ(combo.donnees, c.donnees) << int(c.premier) << c.tous;
    EXPECT_EQ(combo.selection, c.items.empty() ? -1 : 0) << int(c.premier) << c.tous;
  }
}

TEST_F(EtatDevisTest, DeliveryTermsAndTransportModesAreReadByKey) {
  CCondLiv conditions;
  conditions.InitBuffer();
  std::strcpy(static_cast<char*>(conditions.GetBuffer()) + CCondLiv::kCode, "EXW");
  std::strcpy(static_cast<char*>(conditions.GetBuffer()) + CCondLiv::kLibelle, "A l'usine");
  ASSERT_GE(conditions.Insert(), 0);
  conditions.InitBuffer();
  const char cle[CCondLiv::kTailleCode] = "EXW";
  ASSERT_GE(conditions.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_EQ(DocumentsDossier::Text(conditions, CCondLiv::kLibelle), "A l'usine");

  CModeTransport modes;
  modes.InitBuffer();
  std::memcpy(modes.GetBuffer(), "3", 2);
  ASSERT_GE(modes.Insert(), 0);
  EXPECT_GE(modes.GetEqual(0, "3", 2), 0);
  EXPECT_FALSE(modes.IsInTransaction());
}

}  // namespace

}  // namespace etat_devis_test
