// The variant choice: a generic article's variants chosen axis after axis
// on touch buttons, the variant added to the ticket of the sales screen.
#include <QTest>
#include <QTimer>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CGamme.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataTreeNode.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/ticket/dialogs/CGammeDlg.h"
#include "tests/register/ticket/dialogs/DialoguesFixture.h"
#include "tests/register/ticket/dialogs/Toucher.h"

namespace gamme_dlg_test {

namespace {

class GammeDlg : public DialoguesTest {
 protected:
  void SetUp() override {
    DialoguesTest::SetUp();
    R::Record(dossier.Societe())[CSociete::kNbGammes] = 2;
    for (const auto& [table, code, libelle] :
         {std::tuple{dict::Gamme1::kTableId, "S", "Small"}, std::tuple{dict::Gamme1::kTableId, "M", "Medium"},
          std::tuple{dict::Gamme1::kTableId, "L", ""}, std::tuple{dict::Gamme2::kTableId, "R", "Rouge"},
          std::tuple{dict::Gamme2::kTableId, "N", "Noir & Blanc"}}) {
      GDataTable valeurs(static_cast<int>(table));
      valeurs.InitBuffer();
      RecordPutText(R::Record(valeurs), dict::Gamme1::Code.offset, dict::Gamme1::Code.width, code);
      RecordPutText(R::Record(valeurs), dict::Gamme1::Libelle.offset, dict::Gamme1::Libelle.width, libelle);
      ASSERT_GE(valeurs.Insert(), 0);
    }
    OuvrirEcran();
  }
  void Generique(const char* code, const char* designation) {
    CArtMaster generiques;
    generiques.InitBuffer();
    RecordPutText(R::Record(generiques), CArtMaster::kCode, CArtMaster::kCodeSize, code);
    RecordPutText(R::Record(generiques), CArtMaster::kDesignation, CArtMaster::kDesignationSize, designation);
    RecordPut<int32_t>(R::Record(generiques), CArtMaster::kMasqueGammes, 0b0110);
    ASSERT_GE(generiques.Insert(), 0);
  }
  void Variante(const char* generique, const char* g1, const char* g2) {
    const std::string code = std::string(generique) + "-" + g1 + "-" + g2;
    AjouterArticle(code.c_str(), 20, [&](uint8_t* a) {
      RecordPutText(a, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize, generique);
      RecordPutText(a, CArticle::kCodeGamme1, CArticle::kCodeGammeSize, g1);
      RecordPutText(a, CArticle::kCodeGamme1 + CArticle::kCodeGammeSize, CArticle::kCodeGammeSize, g2);
    });
  }
  static std::vector<std::string> Legendes(const CGammeDlg& d) { return DialoguesTest::Legendes(d, d.GetBoutons()); }
  static CGammeButton* Bouton(const CGammeDlg& d, const char* legende) {
    return DialoguesTest::Bouton(d, d.GetBoutons(), legende);
  }
  // The codes of the ticket's article lines.
  std::vector<std::string> CodesLignes() {
    std::vector<std::string> codes;
    for (const auto& l : Lignes(*ticket))
      codes.push_back(Chaine(reinterpret_cast<const char*>(l.data() + dict::Ligne::CodeArticle.offset),
                             dict::Ligne::CodeArticle.width, true)
                          .GetString());
    return codes;
  }
  // Runs the dialog of `code`, `etapes` done once it shows.
  int Choisir(const char* code, const std::function<void(CGammeDlg&)>& etapes, bool signaler = true) {
    CGammeDlg dialogue(code, nullptr, signaler);
    QTimer::singleShot(0, &dialogue, [&] {
      etapes(dialogue);
      if (dialogue.isVisible()) dialogue.reject();
    });
    return dialogue.DoModal();
  }
};

}  // namespace

TEST_F(GammeDlg, AxisAfterAxisToTheVariantAddedToTheTicket) {
  Generique("PULLOVR", "Pull");
  for (const auto& [g1, g2] : {std::pair{"S", "R"}, std::pair{"S", "N"}, std::pair{"M", "R"}, std::pair{"L", "N"}})
    Variante("PULLOVR", g1, g2);
  const int resultat = Choisir("PULLOVR", [&](CGammeDlg& d) {
    // The first axis: every value, a value without text by its code.
    EXPECT_EQ(d.windowTitle(), ToQString(CGamme1::GetLibelleGamme(1)));
    std::vector<std::string> legendes = Legendes(d);
    std::sort(legendes.begin(), legendes.end());
    EXPECT_EQ(legendes, (std::vector<std::string>{"L", "Medium", "Small"}));
    EXPECT_FALSE(d.GetRetour()->isEnabled());
    EXPECT_FALSE(d.GetPrecedent()->isEnabled());
    EXPECT_FALSE(d.GetSuivant()->isEnabled());
    EXPECT_EQ(d.GetChemin(), Chaine("Pull"));
    QTest::mouseClick(Bouton(d, "Small"), Qt::LeftButton);
    // The second axis: the values of Small; an "&" of a text shows as one.
    EXPECT_EQ(d.windowTitle(), ToQString(CGamme1::GetLibelleGamme(2)));
    legendes = Legendes(d);
    std::sort(legendes.begin(), legendes.end());
    EXPECT_EQ(legendes, (std::vector<std::string>{"Noir && Blanc", "Rouge"}));
    EXPECT_EQ(d.GetChemin(), Chaine("Pull \\ Small"));
    EXPECT_TRUE(d.GetRetour()->isEnabled());
    // Back to the first axis, then down again.
    QTest::mouseClick(d.GetRetour(), Qt::LeftButton);
    EXPECT_EQ(d.windowTitle(), ToQString(CGamme1::GetLibelleGamme(1)));
    EXPECT_FALSE(d.GetRetour()->isEnabled());
    Toucher(Bouton(d, "Small"));
    Toucher(Bouton(d, "Noir && Blanc"));
  });
  EXPECT_EQ(resultat, QDialog::Accepted);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(CodesLignes(), std::vector<std::string>{"PULLOVR-S-N"});
  // A value with only one variant below it adds it at once.
  EXPECT_EQ(Choisir("PULLOVR", [&](CGammeDlg& d) { QTest::mouseClick(Bouton(d, "Medium"), Qt::LeftButton); }),
            QDialog::Accepted);
  EXPECT_EQ(CodesLignes(), (std::vector<std::string>{"PULLOVR-S-N", "PULLOVR-M-R"}));
}

TEST_F(GammeDlg, SingleValuesAreSkipped) {
  // Every variant of the same size: the dialog opens on the colour, and
  // "Retour" has nothing to go back to.
  Generique("TEESHRT", "Tee-shirt");
  Variante("TEESHRT", "M", "R");
  Variante("TEESHRT", "M", "N");
  EXPECT_EQ(Choisir("TEESHRT", [&](CGammeDlg& d) {
              EXPECT_EQ(d.windowTitle(), ToQString(CGamme1::GetLibelleGamme(2)));
              EXPECT_FALSE(d.GetRetour()->isEnabled());
              EXPECT_EQ(d.GetChemin(), Chaine("Tee-shirt \\ Medium"));
              QTest::mouseClick(Bouton(d, "Rouge"), Qt::LeftButton);
            }),
            QDialog::Accepted);
  EXPECT_EQ(CodesLignes(), std::vector<std::string>{"TEESHRT-M-R"});
  // A single variant: added without showing the grid.
  Generique("UNIQUE1", "Unique");
  Variante("UNIQUE1", "S", "R");
  bool montre = false;
  EXPECT_EQ(Choisir("UNIQUE1", [&](CGammeDlg&) { montre = true; }), QDialog::Accepted);
  EXPECT_FALSE(montre);
  EXPECT_EQ(CodesLignes(), (std::vector<std::string>{"TEESHRT-M-R", "UNIQUE1-S-R"}));
}

TEST_F(GammeDlg, ACodeOfNoGenericArticle) {
  AjouterArticle("SIMPLE", 5);
  for (const char* code : {"SIMPLE", "ZZZ"}) {
    host.messages.clear();
    EXPECT_EQ(Choisir(code, [](CGammeDlg&) { ADD_FAILURE() << "shown"; }), QDialog::Rejected);
    EXPECT_EQ(host.messages, std::vector<unsigned>{CGammeDlg::kCodeInconnu});
    host.messages.clear();
    EXPECT_EQ(Choisir(code, [](CGammeDlg&) {}, false), QDialog::Rejected);
    EXPECT_TRUE(host.messages.empty());
  }
  EXPECT_TRUE(CodesLignes().empty());
  // A generic article without any variant opens on nothing to choose.
  Generique("VIDEVID", "Vide");
  EXPECT_EQ(Choisir("VIDEVID", [&](CGammeDlg& d) { EXPECT_TRUE(Legendes(d).empty()); }), QDialog::Rejected);
}

TEST_F(GammeDlg, ShowingTheCodes) {
  ASSERT_TRUE(ERegValue(screen_store::PaneKey("Articles"), "Afficher Code").Set(1u));
  Generique("PULLOVR", "Pull");
  Variante("PULLOVR", "S", "R");
  Variante("PULLOVR", "L", "R");
  Choisir("PULLOVR", [&](CGammeDlg& d) {
    std::vector<std::string> legendes = Legendes(d);
    std::sort(legendes.begin(), legendes.end());
    EXPECT_EQ(legendes, (std::vector<std::string>{"L", "S"}));
    // The text goes to the tooltip; a value without text keeps its code.
    for (const CGammeButton* b : d.GetBoutons())
      if (b->isVisibleTo(&d)) { EXPECT_TRUE(b->HasToolTip()); }
  });
}

}  // namespace gamme_dlg_test
