// The common data of a generic article carried to its variants after a
// save: which marks ask first, the designations rebuilt from the axis
// labels, texts and pictures copied or removed, and a failure that leaves
// every variant as it was.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "data/EAppServices.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "management/variants/CDlgMajArticles.h"
#include "management/variants/CPropagationArtMaster.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/Engine.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/management/variants/GenericArticles.h"
#include "tests/ui/VariantRecords.h"

namespace propagation_test {

namespace {

using M = MarquesArtMaster;

class Propagation : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_GE(variant_records::AddValue(dict::Gamme1::kTableId, "R", "Rouge"), 0);
    ASSERT_GE(variant_records::AddValue(dict::Gamme2::kTableId, "M", "Moyen"), 0);
    ASSERT_GE(variant_records::AddValue(dict::Gamme2::kTableId, "L", "Large"), 0);
  }
  uint8_t* Societe() { return static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()); }
  // "TEE" stored in the order `ordre`, then changed by `changer` in the
  // record the window would hold (stored too).
  void Generique(const char* ordre, bool variantes, const std::function<void(uint8_t*)>& changer = {}) {
    ASSERT_GE(::Generique(Societe(), ordre, variantes), 0);
    CArtMaster generiques;
    char cle[CArtMaster::kCodeSize] = "TEE0000";
    ASSERT_GE(generiques.GetEqual(0, cle, sizeof cle), 0);
    auto* g = static_cast<uint8_t*>(generiques.GetBuffer());
    if (changer) {
      changer(g);
      ASSERT_GE(generiques.Update(), 0);
    }
    m_generique.assign(g, g + generiques.GetSizeBuffer());
  }
  static std::string Champ(const char* couleur, const char* taille, int offset) {
    CArticle articles;
    const std::string code = CodeVariante(couleur, taille);
    std::vector<char> cle(CArticle::kCodeArtSize, 0);
    std::strncpy(cle.data(), code.c_str(), cle.size() - 1);
    if (articles.GetEqual(0, cle.data(), CArticle::kCodeArtSize) < 0) return "<none>";
    return reinterpret_cast<const char*>(static_cast<const uint8_t*>(articles.GetBuffer()) + offset);
  }
  static std::string Image(int kind, const std::string& code) { return ImageStockee(kind, code); }
  static void EcrireImage(int kind, const std::string& code, const char* octets) { EcrireImageStockee(kind, code, octets); }
  bool Propager(M marques, const CPropagationArtMaster::Dialogue& dialogue) {
    CPropagationArtMaster propagation(m_generique.data(), nullptr);
    return propagation.PropagateToVariants(marques, dialogue);
  }
  static M Marques(std::initializer_list<M::Marque> liste) {
    M m;
    for (M::Marque x : liste) m[x] = 1;
    return m;
  }

  DocumentsDossier m_dossier;
  std::vector<uint8_t> m_generique;
  int m_dialogues = 0;
  CPropagationArtMaster::Dialogue m_oui = [this](M&) { return ++m_dialogues, true; };
};

// The labels in the generic article's axis order, a value without label
// left out, none at all giving " ()", and the generic designation alone
// above 80 characters.
TEST_F(Propagation, DesignationsAreRebuiltFromTheAxisLabelsInTheGenericOrder) {
  Generique("2;1", true);
  AjouterVariante("X", "Z");
  ASSERT_TRUE(Propager(Marques({M::designation}), m_oui));
  EXPECT_EQ(m_dialogues, 1);
  EXPECT_EQ(Champ("R", "M", CArticle::kDesignation), "Tee-shirt (Moyen - Rouge)");
  EXPECT_EQ(Champ("B", "M", CArticle::kDesignation), "Tee-shirt (Moyen)");
  EXPECT_EQ(Champ("X", "Z", CArticle::kDesignation), "Tee-shirt ()");

  const std::string longue(70, 'y');
  RecordPutText(m_generique.data(), CArtMaster::kDesignation, CArtMaster::kDesignationSize, longue.c_str());
  ASSERT_TRUE(Propager(Marques({M::designation}), m_oui));
  EXPECT_EQ(Champ("R", "M", CArticle::kDesignation), longue) << "81 characters and more";
  EXPECT_EQ(Champ("X", "Z", CArticle::kDesignation), longue + " ()") << "73 characters";
}

// The family code alone is carried without asking; a generic article
// without variants never asks.
TEST_F(Propagation, TheFamilyAloneIsCarriedWithoutTheDialogAndNoVariantsNeverAsk) {
  Generique("", true, [](uint8_t* g) { RecordPutText(g, CArtMaster::kCodeFam, CArtMaster::kCodeFamSize, "F1"); });
  ASSERT_TRUE(Propager(Marques({M::famille}), m_oui));
  EXPECT_EQ(m_dialogues, 0);
  for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}})
    EXPECT_EQ(Champ(c, t, CArticle::kCodeFam), "F1");
  EXPECT_EQ(Champ("R", "M", CArticle::kDesignation), "Tee RM");

  ASSERT_TRUE(Propager(Marques({M::designation, M::collection}), [](M&) { return false; }));
  EXPECT_EQ(Champ("R", "M", CArticle::kDesignation), "Tee RM") << "cancelled: nothing carried";
}

TEST_F(Propagation, AGenericArticleWithoutVariantsNeverShowsTheDialog) {
  Generique("", false);
  ASSERT_TRUE(Propager(Marques({M::designation, M::image}), m_oui));
  EXPECT_EQ(m_dialogues, 0);
}

// The dialog's boxes: unticking the designation keeps the designations;
// removing the generic picture removes the variants'.
TEST_F(Propagation, TheBoxesLeftTickedAreCarriedAMissingPictureRemovesTheVariants) {
  Generique("", true);
  // The collection chosen on the window.
  RecordPutText(m_generique.data(), CArtMaster::kCodeCollection, 7, "ETE");
  for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"B", "M"}})
    EcrireImage(CImages::imageArticle, CodeVariante(c, t), "IMAGE-V");
  const auto dialogue = [](M& marques) {
    CDlgMajArticles d("TEE0000", marques);
    EXPECT_TRUE(d.GetCase(M::designation)->isChecked());
    EXPECT_FALSE(d.GetCase(M::infos)->isEnabled()) << "a mark not set cannot be ticked";
    d.GetCase(M::designation)->setChecked(false);
    d.accept();
    return d.result() == QDialog::Accepted;
  };
  ASSERT_TRUE(Propager(Marques({M::designation, M::collection, M::image}), dialogue));
  EXPECT_EQ(Champ("R", "M", CArticle::kDesignation), "Tee RM");
  EXPECT_EQ(Champ("R", "M", CArticle::kCodeCollection), "ETE");
  EXPECT_EQ(Image(CImages::imageArticle, CodeVariante("R", "M")), "");
  EXPECT_EQ(Image(CImages::imageArticle, CodeVariante("B", "M")), "");
}

// OK with every box unticked ends as a cancel.
TEST_F(Propagation, TheDialogWithNoBoxTickedIsACancel) {
  M marques = Marques({M::collection});
  CDlgMajArticles d("TEE0000", marques);
  EXPECT_EQ(d.GetTitre()->text(), QStringLiteral("Certaines données de l'article collectif TEE0000 ont été modifiées."));
  d.GetCase(M::collection)->setChecked(false);
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

// A variant whose update fails takes back every variant's change, with the
// message naming it.
TEST_F(Propagation, AFailedUpdateLeavesEveryVariantAsItWas) {
  Generique("2;1", true);
  // Two designations alike on their first bytes cannot both be stored.
  const std::string table = CArticle().GetRubric()->GetName().GetString();
  const std::string debut = std::to_string(CArticle::kDesignation);
  ASSERT_TRUE(m_dossier.Sql(DossiersOnServer()
                                ? "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substring(rec from " + debut + " + 1 for 10))"
                                : "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(rec, " + debut + " + 1, 10))"));
  EMessageRecorder messages;
  EXPECT_FALSE(Propager(Marques({M::designation, M::famille}), m_oui));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content.Find("La Mise à jour a échoué"), 0);
  for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}})
    EXPECT_EQ(Champ(c, t, CArticle::kDesignation), std::string("Tee ") + c + t);
  ASSERT_TRUE(m_dossier.Sql("DROP INDEX essai_refus"));
}

// A variant another workstation holds is waited for, then the copy gives
// up: every variant as it was, the message naming the one held.
TEST_F(Propagation, AVariantHeldElsewhereIsWaitedForThenTakesEverythingBack) {
  Generique("", true);
  const std::string tenu = CodeVariante("R", "L");
  long position = -1;
  {
    CArticle articles;
    std::vector<char> cle(CArticle::kCodeArtSize, 0);
    std::strncpy(cle.data(), tenu.c_str(), cle.size() - 1);
    position = articles.GetEqual(0, cle.data(), CArticle::kCodeArtSize);
  }
  ASSERT_GE(position, 0);
  OtherStation autre(m_dossier.Folder(), [position] {
    CArticle theirs;
    return theirs.MultipleLock(position, false) >= 0;
  });
  ASSERT_TRUE(autre.IsReady());
  CPropagationArtMaster propagation(m_generique.data(), nullptr);
  propagation.SetDelaiVerrou(200);
  EMessageRecorder messages;
  const auto debut = std::chrono::steady_clock::now();
  EXPECT_FALSE(propagation.PropagateToVariants(Marques({M::famille, M::designation}), m_oui));
  EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(200)) << "waited for";
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].content.Find(tenu.c_str()), -1) << messages.Messages()[0].content.GetString();
  for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}})
    EXPECT_EQ(Champ(c, t, CArticle::kDesignation), std::string("Tee ") + c + t);
}

}  // namespace

}  // namespace propagation_test
