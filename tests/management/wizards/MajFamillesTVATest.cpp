// The family VAT update: which tariff slots of which families take the new
// rate, the articles of the changed families only and their prices, a
// record held by another station changing none, the pages' ways and
// checks, and the command's warning, confirmation and counts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/CFamille.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "management/wizards/CWizMajFamArticles.h"
#include "management/wizards/MajFamillesTVA.h"
#include "tests/management/wizards/WizardsDossier.h"
#include "ui/controls/GEditCombo.h"

namespace {

using Slots = std::array<int, 5>;
using wizards_test::Rec;

class MajFamillesTVARun : public wizards_test::WizardsFixture {
 protected:
  void SetUp() override {
    WizardsFixture::SetUp();
    // Codes 2 and 3 with their rates, stored.
    dossier.SetTauxTVA(1, 10);
    dossier.SetTauxTVA(2, 20);
    dossier.SetTauxTVA(3, 5.5);
    ASSERT_GE(dossier.Societe().Update(), 0);
    // FA holds 2 in tariffs 1 and 4, FB 3 there already.
    Famille("FA", {2, 1, 1, 2, 1});
    Famille("FB", {3, 1, 1, 3, 1});
    Famille("FC", {1, 1, 1, 1, 1});
    ArticleTVA("A1", "FA", {2, 1, 1, 2, 1});
    ArticleTVA("A2", "FA", {2, 1, 1, 2, 1});
    ArticleTVA("B1", "FB", {2, 2, 2, 2, 2});
  }
  static void Famille(const char* code, const Slots& tva) {
    CFamille familles;
    familles.InitBuffer();
    RecordPutText(Rec(familles), CFamille::kCode, CFamille::kCodeSize, code);
    RecordPutText(Rec(familles), CFamille::kLibelle, CFamille::kLibelleSize, (std::string("Famille ") + code).c_str());
    for (int i = 0; i < 5; ++i) Rec(familles)[CFamille::kCodeTVA + i] = static_cast<uint8_t>(tva[i]);
    ASSERT_GE(familles.Insert(), 0);
  }
  static void ArticleTVA(const char* code, const char* famille, const Slots& tva) {
    Article(code, {}, 0, [&](uint8_t* r) {
      RecordPutText(r, CArticle::kCodeFam, CArticle::kCodeFamSize, famille);
      for (int i = 0; i < 5; ++i) {
        r[CArticle::kCodeTVA + i] = static_cast<uint8_t>(tva[i]);
        RecordPut<double>(r, CArticle::kPxVenteHT + 8 * i, 100);
        RecordPut<double>(r, CArticle::kPxVenteTTC + 8 * i, tva[i] == 2 ? 120 : 110);
      }
    });
  }
  static Slots SlotsOf(GDataTable&& table, int offset, const char* code, int width) {
    std::vector<char> cle(static_cast<size_t>(width), 0);
    std::strncpy(cle.data(), code, cle.size() - 1);
    Slots s{};
    if (table.GetEqual(0, cle.data(), width) < 0) return {-1, -1, -1, -1, -1};
    for (int i = 0; i < 5; ++i) s[i] = Rec(table)[offset + i];
    return s;
  }
  static Slots Fam(const char* code) {
    return SlotsOf(GDataTable(CFamille::kTableId), CFamille::kCodeTVA, code, CFamille::kCodeSize);
  }
  static Slots Art(const char* code) {
    return SlotsOf(GDataTable(CArticle::kTableId), CArticle::kCodeTVA, code, CArticle::kCodeArtSize);
  }
  static std::pair<double, double> Prix(const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    if (articles.GetEqual(0, cle, sizeof cle) < 0) return {-1, -1};
    return {RecordGet<double>(Rec(articles), CArticle::kPxVenteHT), RecordGet<double>(Rec(articles), CArticle::kPxVenteTTC)};
  }
  static MajFamillesTVA DeuxEnTrois() {
    MajFamillesTVA choix;
    choix.tousTaux = false;
    choix.ancienTaux = 2;
    choix.nouveauTaux = 3;
    return choix;
  }
};

}  // namespace

TEST_F(MajFamillesTVARun, TheChosenSlotsTakeTheNewRateUnlessTheyHoldItOrAnotherOldRate) {
  const struct {
    const char* name;
    int tarif;
    bool tous;
    int ancien, nouveau;
    Slots avant, apres;
    bool change;
  } cases[] = {
      {"all tariffs, every rate", 0, true, 0, 3, {2, 1, 3, 0, 9}, {3, 3, 3, 3, 3}, true},
      {"all tariffs, rate 2 only", 0, false, 2, 3, {2, 1, 3, 2, 9}, {3, 1, 3, 3, 9}, true},
      {"tariff 4 only", 4, false, 2, 3, {2, 1, 3, 2, 9}, {2, 1, 3, 3, 9}, true},
      {"tariff 5, every rate", 5, true, 0, 1, {2, 1, 3, 2, 9}, {2, 1, 3, 2, 1}, true},
      {"already the new rate everywhere", 0, true, 0, 3, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, false},
      {"no slot holds the old rate", 0, false, 4, 3, {2, 1, 3, 2, 9}, {2, 1, 3, 2, 9}, false},
      {"the old rate is the new one", 1, false, 2, 2, {2, 1, 3, 2, 9}, {2, 1, 3, 2, 9}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MajFamillesTVA choix;
    choix.tarif = c.tarif, choix.tousTaux = c.tous;
    choix.ancienTaux = static_cast<uint8_t>(c.ancien), choix.nouveauTaux = static_cast<uint8_t>(c.nouveau);
    std::vector<uint8_t> famille(CFamille::kCodeTVA + 5, 0);
    for (int i = 0; i < 5; ++i) famille[CFamille::kCodeTVA + i] = static_cast<uint8_t>(c.avant[i]);
    EXPECT_EQ(choix.Changer(famille.data()), c.change);
    Slots apres{};
    for (int i = 0; i < 5; ++i) apres[i] = famille[CFamille::kCodeTVA + i];
    EXPECT_EQ(apres, c.apres);
  }
}

TEST_F(MajFamillesTVARun, OnlyTheFamilyThatChangesIsCountedWithItsArticles) {
  const MajFamillesTVA::Resultat r = DeuxEnTrois().Traiter(nullptr);
  EXPECT_FALSE(r.echec);
  EXPECT_EQ(r.familles, 1);
  EXPECT_EQ(r.articles, 2);
  EXPECT_EQ(Fam("FA"), (Slots{3, 1, 1, 3, 1}));
  EXPECT_EQ(Fam("FB"), (Slots{3, 1, 1, 3, 1}));
  EXPECT_EQ(Fam("FC"), (Slots{1, 1, 1, 1, 1}));
  EXPECT_EQ(Art("A1"), (Slots{3, 1, 1, 3, 1}));
  EXPECT_EQ(Art("A2"), (Slots{3, 1, 1, 3, 1}));
  EXPECT_EQ(Art("B1"), (Slots{2, 2, 2, 2, 2})) << "FB was not updated: its articles are left alone";
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(CFamille().IsInTransaction());
  // Again: nothing is left to change.
  const MajFamillesTVA::Resultat encore = DeuxEnTrois().Traiter(nullptr);
  EXPECT_EQ(encore.familles, 0);
  EXPECT_EQ(encore.articles, 0);
}

TEST_F(MajFamillesTVARun, ThePriceChoiceKeepsThePriceWithTaxOrThePriceBeforeTax) {
  const auto [ht0, ttc0] = Prix("A1");
  MajFamillesTVA garderTTC = DeuxEnTrois();
  garderTTC.prixHT = true;
  ASSERT_EQ(garderTTC.Traiter(nullptr).articles, 2);
  const auto [ht1, ttc1] = Prix("A1");
  EXPECT_NEAR(ttc1, ttc0, 0.01) << "the price with tax stays, to the rounding of the price before tax";
  EXPECT_NEAR(ht1, ttc0 / 1.055, 0.01) << "the price before tax follows the new rate";
  // And back, recalculating the price with tax this time.
  MajFamillesTVA garderHT;
  garderHT.tousTaux = false, garderHT.ancienTaux = 3, garderHT.nouveauTaux = 2, garderHT.prixHT = false;
  ASSERT_EQ(garderHT.Traiter(nullptr).familles, 2) << "FA and FB hold 3";
  const auto [ht2, ttc2] = Prix("A1");
  EXPECT_NEAR(ht2, ht1, 0.001) << "the price before tax stays";
  EXPECT_NEAR(ttc2, ht1 * 1.2, 0.01);
}

TEST_F(MajFamillesTVARun, WithoutTheArticlesOrOutsideTheRangeNothingElseChanges) {
  MajFamillesTVA sansArticles = DeuxEnTrois();
  sansArticles.articles = false;
  const auto prix = Prix("A1");
  MajFamillesTVA::Resultat r = sansArticles.Traiter(nullptr);
  EXPECT_EQ(r.familles, 1);
  EXPECT_EQ(r.articles, 0);
  EXPECT_EQ(Art("A1"), (Slots{2, 1, 1, 2, 1}));
  EXPECT_EQ(Prix("A1"), prix);
  // A range of one family: equal bounds.
  MajFamillesTVA une;
  une.toutesFamilles = false;
  une.familleDe = une.familleA = "FC";
  une.nouveauTaux = 2;
  r = une.Traiter(nullptr);
  EXPECT_EQ(r.familles, 1);
  EXPECT_EQ(Fam("FC"), (Slots{2, 2, 2, 2, 2}));
  EXPECT_EQ(Fam("FB"), (Slots{3, 1, 1, 3, 1}));
}

TEST_F(MajFamillesTVARun, AFamilyOrAnArticleHeldElsewhereStopsTheRunAndChangesNone) {
  const struct {
    const char* name;
    bool famille;
    const char* code;
    const char* message;
  } cases[] = {
      {"family", true, "FA", "La famille FA est utilisée par un autre poste : aucune famille n'a été modifiée."},
      {"article", false, "A2", "L'article A2 est utilisé par un autre poste : aucune famille n'a été modifiée."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dossier.Messages().Clear();
    const int id = c.famille ? CFamille::kTableId : CArticle::kTableId;
    const int width = c.famille ? CFamille::kCodeSize : CArticle::kCodeArtSize;
    std::vector<char> cle(static_cast<size_t>(width), 0);
    std::strncpy(cle.data(), c.code, cle.size() - 1);
    const long held = GDataTable(id).GetEqual(0, cle.data(), width);
    ASSERT_GE(held, 0);
    OtherStation other(dossier.Folder(), [id, held] { return GDataTable(id).MultipleLock(held, false) == held; });
    ASSERT_TRUE(other.IsReady());
    const MajFamillesTVA::Resultat r = DeuxEnTrois().Traiter(nullptr);
    EXPECT_TRUE(r.echec);
    EXPECT_TRUE(r.occupe);
    EXPECT_EQ(r.familles, 0);
    EXPECT_EQ(r.articles, 0);
    EXPECT_EQ(Fam("FA"), (Slots{2, 1, 1, 2, 1}));
    EXPECT_EQ(Art("A1"), (Slots{2, 1, 1, 2, 1})) << "A1, before A2, is not kept";
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
    EXPECT_FALSE(CFamille().IsInTransaction());
  }
  // A held family the run would not change does not stop it.
  const long fc = CFamille().GetEqual(0, "FC", 3);
  OtherStation other(dossier.Folder(), [fc] { return CFamille().MultipleLock(fc, false) == fc; });
  ASSERT_TRUE(other.IsReady());
  EXPECT_EQ(DeuxEnTrois().Traiter(nullptr).familles, 1);
}

namespace {
template <class T>
T* CtlTVA(QWidget* parent, int id) {
  T* found = parent->findChild<T*>(QString("ctl%1").arg(id));
  EXPECT_TRUE(found) << id;
  return found;
}
unsigned PageTVA(CWizPropertySheet& w) { return w.GetActivePage()->GetTemplateId(); }
}  // namespace

TEST_F(MajFamillesTVARun, ThePagesOfferTheirDefaultsCheckTheRangeAndHandTheChoice) {
  CWizMajFamArticles wizard(nullptr);
  wizard.show();
  QApplication::processEvents();
  ASSERT_EQ(PageTVA(wizard), 4818u);
  QWidget* page = wizard.GetActivePage();
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kNext);
  EXPECT_TRUE(CtlTVA<QCheckBox>(page, 27308)->isChecked());
  auto* tarif = CtlTVA<QComboBox>(page, 27045);
  ASSERT_EQ(tarif->count(), 6);
  EXPECT_EQ(tarif->itemText(0), QStringLiteral("TOUS"));
  EXPECT_EQ(tarif->currentIndex(), 1) << "tariff 1";
  auto* taux = CtlTVA<QComboBox>(page, 26241);
  EXPECT_EQ(taux->currentText(), QStringLiteral("Tous"));
  // All families: straight to the new rate, and back.
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(PageTVA(wizard), 4823u);
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
  EXPECT_TRUE(wizard.m_choix.tousTaux);
  EXPECT_EQ(wizard.m_choix.tarif, 1);
  QWidget* nouveau = wizard.GetActivePage();
  EXPECT_TRUE(CtlTVA<QRadioButton>(nouveau, 28138)->isChecked());
  CtlTVA<QCheckBox>(nouveau, 28149)->click();
  EXPECT_FALSE(CtlTVA<QRadioButton>(nouveau, 28138)->isEnabled()) << "no articles, no price to choose";
  EXPECT_FALSE(CtlTVA<QRadioButton>(nouveau, 26554)->isEnabled());
  CtlTVA<QCheckBox>(nouveau, 28149)->click();
  EXPECT_TRUE(CtlTVA<QRadioButton>(nouveau, 26554)->isEnabled());
  ASSERT_TRUE(wizard.PressBack());
  EXPECT_EQ(PageTVA(wizard), 4818u);
  // A range: rate 2 of tariff "TOUS".
  CtlTVA<QCheckBox>(page, 27308)->click();
  tarif->setCurrentIndex(0);
  taux->setCurrentIndex(taux->findData(2));
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(PageTVA(wizard), 4821u);
  EXPECT_FALSE(wizard.m_choix.tousTaux);
  EXPECT_EQ(wizard.m_choix.ancienTaux, 2);
  EXPECT_EQ(wizard.m_choix.tarif, 0);
  auto* bornes = static_cast<CWizPageBornes*>(wizard.GetActivePage());
  EXPECT_EQ(bornes->GetDe(), Chaine("FA")) << "the lower bound on the first family";
  EXPECT_EQ(bornes->GetA(), Chaine("FC"));
  QStringList captions;
  for (QLabel* l : bornes->findChildren<QLabel*>())
    if (l->buddy()) captions << l->text();
  EXPECT_EQ(captions, (QStringList{u"Du Code Famille :"_qs, u"Au Code Famille :"_qs}));
  // Its checks keep the page.
  const struct {
    const char *de, *a, *message;
  } refus[] = {{"", "", "Vous devez préciser les bornes..."},
               {"FC", "FB", "La borne supérieure doit être supérieure ou égale\n à la borne inférieure..."}};
  for (const auto& r : refus) {
    dossier.Messages().Clear();
    bornes->GetFrom()->setText(QString::fromUtf8(r.de));
    bornes->GetTo()->setText(QString::fromUtf8(r.a));
    EXPECT_FALSE(wizard.PressNext());
    EXPECT_EQ(PageTVA(wizard), 4821u);
    EXPECT_EQ(Texts(), std::vector<std::string>{r.message});
  }
  bornes->GetFrom()->setText(u"FB"_qs);
  bornes->GetTo()->setText(u"FB"_qs);
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(PageTVA(wizard), 4823u);
  ASSERT_TRUE(wizard.PressBack());
  EXPECT_EQ(PageTVA(wizard), 4821u) << "back to the range it came from";
  ASSERT_TRUE(wizard.PressNext());
  nouveau = wizard.GetActivePage();
  auto* nouveauTaux = CtlTVA<QComboBox>(nouveau, 26238);
  nouveauTaux->setCurrentIndex(nouveauTaux->findData(1));
  CtlTVA<QRadioButton>(nouveau, 26554)->click();
  // No to the confirmation stays on the page.
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(wizard.PressFinish());
  EXPECT_FALSE(wizard.IsFinished());
  EXPECT_EQ(Texts(), std::vector<std::string>{"Confirmez-vous l'opération ?"});
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(wizard.PressFinish());
  const MajFamillesTVA& c = wizard.m_choix;
  EXPECT_FALSE(c.toutesFamilles);
  EXPECT_EQ(c.familleDe, Chaine("FB"));
  EXPECT_EQ(c.familleA, Chaine("FB"));
  EXPECT_EQ(c.nouveauTaux, 1);
  EXPECT_TRUE(c.articles);
  EXPECT_FALSE(c.prixHT);
}

TEST_F(MajFamillesTVARun, TheCommandWarnsRunsAndTellsTheCounts) {
  // Finishes the wizard as soon as it shows, with the new rate 3.
  auto finir = [] {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
      auto* w = dynamic_cast<CWizMajFamArticles*>(QApplication::activeModalWidget());
      if (!w || !w->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      auto* taux = w->findChild<QComboBox*>(u"ctl26241"_qs);
      taux->setCurrentIndex(taux->findData(2));
      w->PressNext();
      auto* nouveau = w->findChild<QComboBox*>(u"ctl26238"_qs);
      nouveau->setCurrentIndex(nouveau->findData(3));
      w->PressFinish();
    });
    timer->start();
  };
  // No to the warning: no wizard, nothing changes.
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  CWizMajFamArticles::Executer(nullptr);
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(dossier.Messages().Messages()[0].defaultButton, EAppServices::kIdNo);
  EXPECT_NE(Texts()[0].find("opération irréversible !"), std::string::npos);
  EXPECT_EQ(Fam("FA"), (Slots{2, 1, 1, 2, 1}));
  // Yes to the warning and to the confirmation: the last message.
  auto lancer = [&] {
    dossier.Messages().Clear();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    finir();
    CWizMajFamArticles::Executer(nullptr);
    EXPECT_EQ(Texts().size(), 3u);
    return Texts().size() == 3u && Texts()[1] == "Confirmez-vous l'opération ?" ? Texts()[2] : std::string();
  };
  // Tariff 1 (the default) from 2 to 3: FA and its two articles.
  EXPECT_EQ(lancer(), "1 famille(s) d'articles mise(s) à jour\n2 article(s) mis à jour");
  EXPECT_EQ(Fam("FA"), (Slots{3, 1, 1, 2, 1}));
  // Again: none is left.
  EXPECT_EQ(lancer(), "Aucune famille d'article traitée...");
}
