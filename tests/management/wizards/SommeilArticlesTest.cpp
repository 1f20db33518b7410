// The article sleep wizard: which articles go to sleep or come back to
// "Actif" by their status, their real stock (in every depot) and the
// criteria; an article held by another station changes none; the pages'
// walk and buttons, the refused activation without a kind of article, and
// the command's confirmation and count.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include "business/catalogue/CDepot.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "management/wizards/CWizMiseEnSommeil.h"
#include "management/wizards/SommeilArticles.h"
#include "ui/controls/GEditCombo.h"
#include "tests/management/wizards/WizardsDossier.h"

namespace {

constexpr int16_t kSommeil = CArticle::statutSommeil, kActif = CArticle::statutActif,
                  kNonFact = CArticle::statutNonFacturable;

using Statuts = std::map<std::string, int>;

class SommeilArticlesRun : public wizards_test::WizardsFixture {
 protected:
  void SetUp() override {
    WizardsFixture::SetUp();
    Fournisseur("F1");
    // A1 active without stock, A2 active with 2, A3 non-billable, A4
    // asleep, A5 active without stock from a supplier not on file.
    Article("A1", "FA", "F1", kActif, 0);
    Article("A2", "FA", "F1", kActif, 2);
    Article("A3", "FB", "F1", kNonFact, 0);
    Article("A4", "FB", "F1", kSommeil, 0);
    Article("A5", "FC", "F9", kActif, 0);
  }
  static void Article(const char* code, const char* famille, const char* fourn, int16_t statut, double entrees,
                      const std::vector<std::pair<const char*, double>>& depots = {}) {
    WizardsFixture::Article(code, {entrees}, 0, [&](uint8_t* r) {
      RecordPutText(r, CArticle::kCodeFam, CArticle::kCodeFamSize, famille);
      RecordPutText(r, CArticle::kCodeFourn, CArticle::kCodeFournSize, fourn);
      RecordPut<int16_t>(r, CArticle::kStatut, statut);
      for (size_t k = 0; k < depots.size(); ++k) {
        uint8_t* d = r + CArticle::kDepots + CArticle::kTailleDepot * static_cast<int>(k);
        std::strcpy(reinterpret_cast<char*>(d), depots[k].first);
        RecordPut<double>(d, CArticle::kDepotQteEntrees, depots[k].second);
      }
    });
  }
  static Statuts Lus() {
    Statuts statuts;
    GDataTable articles(CArticle::kTableId);
    for (long p = articles.GetFirst(0); p >= 0; p = articles.GetNext())
      statuts[static_cast<const char*>(articles.GetBuffer())] =
          RecordGet<int16_t>(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kStatut);
    return statuts;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const ERecordedMessage& m : dossier.Messages().Messages())
      texts.emplace_back((m.instruction.IsEmpty() ? m.content : m.instruction).GetString());
    return texts;
  }
};

}  // namespace

TEST_F(SommeilArticlesRun, TheStatusTheStockAndTheCriteriaChooseTheArticles) {
  const Statuts before = Lus();
  SommeilArticles tousStockNul;
  SommeilArticles tous = tousStockNul;
  tous.stockNul = false;
  SommeilArticles activation;
  activation.mode = SommeilArticles::modeActivation;
  SommeilArticles nonFacturables = activation;
  nonFacturables.sommeil = false;
  SommeilArticles familleEtCode = tous;
  familleEtCode.tous = false;
  familleEtCode.parFamilles = familleEtCode.parArticles = true;
  familleEtCode.familleDe = "FA", familleEtCode.familleA = "FC";
  familleEtCode.articleDe = "A2", familleEtCode.articleA = "A9";
  SommeilArticles fournisseurs = tousStockNul;
  fournisseurs.tous = false;
  fournisseurs.parFournisseurs = true;
  fournisseurs.fournDe = "F0", fournisseurs.fournA = "FZ";
  const struct {
    const char* name;
    const SommeilArticles& choix;
    Statuts changes;
  } cases[] = {
      {"sleep, zero stock only", tousStockNul, {{"A1", kSommeil}, {"A5", kSommeil}}},
      {"sleep, any stock", tous, {{"A1", kSommeil}, {"A2", kSommeil}, {"A5", kSommeil}}},
      {"activation of both", activation, {{"A3", kActif}, {"A4", kActif}}},
      {"activation of the non-billable", nonFacturables, {{"A3", kActif}}},
      {"families A..C, codes from A2: the family range and a code filter", familleEtCode,
       {{"A2", kSommeil}, {"A5", kSommeil}}},
      {"suppliers: F9 is not on file", fournisseurs, {{"A1", kSommeil}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case from the same articles.
    GDataTable articles(CArticle::kTableId);
    for (long p = articles.GetFirst(0); p >= 0; p = articles.GetNext()) {
      ASSERT_GE(articles.Lock(p, false), 0);
      RecordPut<int16_t>(static_cast<uint8_t*>(articles.GetBuffer()), CArticle::kStatut,
                         static_cast<int16_t>(before.at(static_cast<const char*>(articles.GetBuffer()))));
      ASSERT_GE(articles.Update(), 0);
      articles.Unlock();
    }
    const classement::Result result = c.choix.Traiter(nullptr);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.count, static_cast<long>(c.changes.size()));
    Statuts expected = before;
    for (const auto& [code, statut] : c.changes) expected[code] = statut;
    EXPECT_EQ(Lus(), expected);
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(SommeilArticlesRun, StockInOneDepotAndAsMuchMissingInAnotherIsNoEmptyStock) {
  {
    CDepot depots;
    depots.InitBuffer();
    std::strcpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kCode, "2");
    std::strcpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kLibelle, "Annexe");
    ASSERT_GE(depots.Insert(), 0);
    depots.ChargerCache();
  }
  ASSERT_TRUE(CDepot::IsMultiDepots());
  Article("B1", "FA", "F1", kActif, 0, {{"1", 2}, {"2", -2}});
  Article("B2", "FA", "F1", kActif, 0, {{"1", 0}, {"2", 0}});
  SommeilArticles choix;
  choix.tous = false;
  choix.parArticles = true;
  choix.articleDe = "B1", choix.articleA = "B9";
  const classement::Result result = choix.Traiter(nullptr);
  EXPECT_EQ(result.count, 1);
  EXPECT_EQ(Lus().at("B1"), kActif);
  EXPECT_EQ(Lus().at("B2"), kSommeil);
}

TEST_F(SommeilArticlesRun, AnArticleHeldElsewhereStopsTheRunAndChangesNone) {
  const Statuts before = Lus();
  const long held = CArticle().GetEqual(0, "A5", 3);
  ASSERT_GE(held, 0);
  OtherStation other(dossier.Folder(), [held] { return CArticle().MultipleLock(held, false) == held; });
  ASSERT_TRUE(other.IsReady());
  const classement::Result result = SommeilArticles().Traiter(nullptr);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.count, 0);
  EXPECT_EQ(Lus(), before) << "A1, before A5, is not kept";
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "L'article A5 est utilisé par un autre poste : aucun article n'a été modifié."});
  EXPECT_FALSE(CArticle().IsInTransaction());
  EXPECT_TRUE(CArticle().IsLockedElsewhere(held));
  // A held article the run would not change does not stop it.
  SommeilArticles activation;
  activation.mode = SommeilArticles::modeActivation;
  EXPECT_EQ(activation.Traiter(nullptr).count, 2);
}

namespace {
template <class T>
T* Ctl(QWidget* parent, int id) {
  T* found = parent->findChild<T*>(QString("ctl%1").arg(id));
  EXPECT_TRUE(found) << id;
  return found;
}
unsigned Page(CWizPropertySheet& w) { return w.GetActivePage()->GetTemplateId(); }
}  // namespace

TEST_F(SommeilArticlesRun, ThePagesWalkTheTickedRangesAndHandThemToTheRun) {
  CWizMiseEnSommeil wizard(SommeilArticles::modeSommeil, nullptr);
  wizard.show();
  QApplication::processEvents();
  ASSERT_EQ(Page(wizard), 4707u);
  QWidget* page = wizard.GetActivePage();
  EXPECT_TRUE(Ctl<QRadioButton>(page, 25540)->isChecked());
  EXPECT_TRUE(Ctl<QCheckBox>(page, 27503)->isChecked());
  EXPECT_FALSE(Ctl<QCheckBox>(page, 27503)->isHidden());
  EXPECT_TRUE(Ctl<QCheckBox>(page, 26520)->isHidden()) << "sleep mode: no activation options";
  EXPECT_EQ(Ctl<QCheckBox>(page, 25541)->text(), QStringLiteral("de &Collections"));
  EXPECT_FALSE(Ctl<QCheckBox>(page, 25539)->isEnabled());
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kFinish);
  Ctl<QRadioButton>(page, 25532)->click();
  EXPECT_EQ(wizard.GetWizardButtons(), 0) << "a selection without a criterion";
  Ctl<QCheckBox>(page, 25539)->click();  // articles
  Ctl<QCheckBox>(page, 25538)->click();  // suppliers
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kNext);
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(Page(wizard), 4708u);
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kNext);
  auto* articles = static_cast<CWizPageBornes*>(wizard.GetActivePage());
  EXPECT_EQ(articles->GetA(), Chaine("A5")) << "the upper bound on the last article";
  articles->GetFrom()->setText(u"A2"_qs);
  articles->GetTo()->setText(u"A4"_qs);
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(Page(wizard), 4710u);
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
  ASSERT_TRUE(wizard.PressBack());
  EXPECT_EQ(Page(wizard), 4708u);
  ASSERT_TRUE(wizard.PressBack());
  EXPECT_EQ(Page(wizard), 4707u);
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_TRUE(wizard.PressFinish());
  const SommeilArticles choix = wizard.GetChoix();
  EXPECT_FALSE(choix.tous);
  EXPECT_TRUE(choix.parArticles && choix.parFournisseurs && !choix.parFamilles && !choix.parCollections);
  EXPECT_EQ(choix.articleDe, Chaine("A2"));
  EXPECT_EQ(choix.articleA, Chaine("A4"));
  EXPECT_EQ(choix.fournA, Chaine("F1"));
  // A2 has stock; A3 and A4 are not active.
  EXPECT_EQ(choix.Traiter(nullptr).count, 0);
}

TEST_F(SommeilArticlesRun, TheCollectionsPageNamesThemAsTheDictionaryDoes) {
  CWizMiseEnSommeil wizard(SommeilArticles::modeSommeil, nullptr);
  wizard.show();
  QApplication::processEvents();
  Ctl<QRadioButton>(wizard.GetActivePage(), 25532)->click();
  Ctl<QCheckBox>(wizard.GetActivePage(), 25541)->click();
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(Page(wizard), 4711u);
  QStringList captions;
  for (QLabel* l : wizard.GetActivePage()->findChildren<QLabel*>())
    if (l->buddy()) captions << l->text();
  EXPECT_EQ(captions, (QStringList{u"&Du code Collections  "_qs, u"&Au code Collections "_qs}));
  ASSERT_TRUE(wizard.PressBack());
  EXPECT_EQ(Page(wizard), 4707u);
}

TEST_F(SommeilArticlesRun, AnActivationWithoutAKindOfArticleIsRefusedAndStays) {
  CWizMiseEnSommeil wizard(SommeilArticles::modeActivation, nullptr);
  wizard.show();
  QApplication::processEvents();
  QWidget* page = wizard.GetActivePage();
  EXPECT_TRUE(Ctl<QCheckBox>(page, 27503)->isHidden());
  EXPECT_FALSE(Ctl<QCheckBox>(page, 26520)->isHidden());
  EXPECT_FALSE(Ctl<QCheckBox>(page, 26540)->isHidden());
  Ctl<QCheckBox>(page, 26520)->click();
  Ctl<QCheckBox>(page, 26540)->click();
  EXPECT_FALSE(wizard.PressFinish());
  EXPECT_FALSE(wizard.IsFinished());
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "Indiquer quels articles (En sommeil ou Non facturable) vous voulez activer"});
  // Nor by Next.
  dossier.Messages().Clear();
  Ctl<QRadioButton>(page, 25532)->click();
  Ctl<QCheckBox>(page, 25537)->click();
  EXPECT_FALSE(wizard.PressNext());
  EXPECT_EQ(Page(wizard), 4707u);
  EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(SommeilArticlesRun, TheCommandConfirmsRunsAndTellsTheCount) {
  const Statuts before = Lus();
  // Finishes the wizard as soon as it shows.
  auto finir = [] {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
      auto* w = dynamic_cast<CWizMiseEnSommeil*>(QApplication::activeModalWidget());
      if (!w || !w->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      w->PressFinish();
    });
    timer->start();
  };
  // No to the confirmation: nothing changes, nothing told.
  finir();
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  CWizMiseEnSommeil::Executer(nullptr, SommeilArticles::modeSommeil);
  EXPECT_EQ(Lus(), before);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Confirmez-vous l'opération ?"});
  dossier.Messages().Clear();
  finir();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  CWizMiseEnSommeil::Executer(nullptr, SommeilArticles::modeSommeil);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Confirmez-vous l'opération ?", "2 Fiche(s) Article traitée(s)"}));
  EXPECT_EQ(Lus().at("A1"), kSommeil);
  // Again: none is left.
  dossier.Messages().Clear();
  finir();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  CWizMiseEnSommeil::Executer(nullptr, SommeilArticles::modeSommeil);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Confirmez-vous l'opération ?", "Aucun article trouvé..."}));
}
