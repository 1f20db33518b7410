// The reorder and assembly wizards on a real X server: each page fits the
// screen and shows its texts whole; a person walks them with clicks and
// keys: the reorder's options by its Next button, Finish answered Yes,
// the orders listed and the list closed by its button; an assembly of 2
// typed in the quantity, Next and Finish, the stock moved.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <QWizard>

#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "management/wizards/CAssemblageDlg.h"
#include "management/wizards/CWizAssemblage.h"
#include "management/wizards/CWizMiseEnSommeil.h"
#include "management/wizards/CWizReappro.h"
#include "ui/controls/GEditCombo.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/management/wizards/WizardsDossier.h"

namespace wizards_screen_test {
namespace {

using namespace wizards_test;

// The faults of the window at the screen, as the walk finds them.
void Mesurer(QWidget* window) {
  e2e::Settle();
  const std::set<QString> identifiers =
      walk::DictionaryIdentifiers(QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"),
                                  QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
  walk::Inspector inspector(window->screen()->availableGeometry(), &identifiers);
  for (const walk::Fault& fault : inspector.Inspect(window))
    ADD_FAILURE() << walk::CheckName(fault.check) << ": " << fault.detail.toStdString();
}

class WizardsAtScreen : public WizardsFixture {
 protected:
  void SetUp() override {
    size = accounting_screen::OpenScreen();
    if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    WizardsFixture::SetUp();
  }
  unsigned Page(QWizard& w) { return static_cast<CWizPropertySheet&>(w).GetActivePage()->GetTemplateId(); }
  QString size;
};

TEST_F(WizardsAtScreen, TheReorderIsWalkedByItsButtonsAndListsItsOrders) {
  Fournisseur("F1");
  Article("A", {2, 3, 10, 0});
  Paire("A", "F1", false, 5);
  CWizReappro wizard(nullptr, true);
  bool liste = false;
  accounting_screen::WhenShown<CWizReappro>(size, [&](CWizReappro& w) {
    EXPECT_EQ(Page(w), 4236u);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == 4237u; }, 3000));
    Mesurer(&w);
    // The list of the orders, measured, then closed by its button.
    auto* timer = new QTimer(&w);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      auto* d = dynamic_cast<CResultatReapproDlg*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      timer->stop();
      liste = true;
      Mesurer(d);
      EXPECT_EQ(d->GetListe()->count(), 1);
      e2e::ClickAt(d->findChild<QPushButton*>(QStringLiteral("ctl1")));
    });
    timer->start();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  wizard.exec();
  EXPECT_TRUE(wizard.IsFinished());
  EXPECT_TRUE(liste);
  const std::vector<Piece> pieces = Pieces(TypePiece::kCommandeFournisseur);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].lignes.size(), 1u);
  EXPECT_DOUBLE_EQ(pieces[0].lignes[0].quantite, 10);
}

TEST_F(WizardsAtScreen, AnAssemblyIsTypedAndFinishedByClicksAndKeys) {
  Article("A", {10, 0, 0, 0});
  Article("B", {10, 0, 0, 0});
  Article("K", {0, 0, 0, 0}, 1);
  Composant("K", "A", 3);
  Composant("K", "B", 1);
  accounting_screen::WhenShown<CWizAssemblage>(size, [&](CWizAssemblage& w) {
    EXPECT_EQ(Page(w), 4209u);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == 4213u; }, 3000));
    Mesurer(&w);
    auto* page = static_cast<CWizAssemblage6*>(w.GetActivePage());
    EXPECT_FALSE(w.button(QWizard::CustomButton2)->isEnabled()) << "no quantity yet";
    ASSERT_TRUE(e2e::ClickAt(page->GetQuantite()));
    e2e::TypeKeys(QStringLiteral("2"));
    ASSERT_TRUE(e2e::WaitFor([&] { return w.button(QWizard::CustomButton2)->isEnabled(); }, 3000));
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == 4214u; }, 3000));
    Mesurer(&w);
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  EXPECT_EQ(CWizAssemblage::Executer(nullptr, {}), 1);
  EXPECT_DOUBLE_EQ(Stock("K"), 2);
  EXPECT_DOUBLE_EQ(Stock("A"), 4);
  EXPECT_DOUBLE_EQ(Stock("B"), 8);
}

// The article sleep wizard: a range of articles chosen by clicks, its
// upper code typed, Finish and the confirmation: only the article of the
// range goes to sleep.
TEST_F(WizardsAtScreen, TheArticleSleepIsChosenByClicksAndKeysAndPutsTheRangeToSleep) {
  Article("A1");
  Article("A2");
  accounting_screen::WhenShown<CWizMiseEnSommeil>(size, [&](CWizMiseEnSommeil& w) {
    EXPECT_EQ(Page(w), 4707u);
    Mesurer(&w);
    QWidget* page = w.GetActivePage();
    // On their box: a wide button takes a click on its box and text only.
    for (const char* id : {"ctl25532", "ctl25539"}) {
      auto* bouton = page->findChild<QAbstractButton*>(QString::fromLatin1(id));
      ASSERT_TRUE(bouton && e2e::ClickAt(bouton, QPoint(8, bouton->height() / 2)));
    }
    ASSERT_TRUE(e2e::WaitFor([&] { return w.button(QWizard::CustomButton2)->isEnabled(); }, 3000));
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == 4708u; }, 3000));
    Mesurer(&w);
    auto* bornes = static_cast<CWizPageBornes*>(w.GetActivePage());
    ASSERT_TRUE(e2e::ClickAt(bornes->GetTo()));
    e2e::PressKey(Qt::Key_End);
    for (int i = 0; i < 4; ++i) e2e::PressKey(Qt::Key_Backspace);
    e2e::TypeKeys(QStringLiteral("A1"));
    ASSERT_TRUE(e2e::WaitFor([&] { return bornes->GetA() == Chaine("A1"); }, 3000)) << bornes->GetA().GetString();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  CWizMiseEnSommeil::Executer(nullptr, SommeilArticles::modeSommeil);
  auto statut = [](const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return articles.GetEqual(0, cle, sizeof cle) < 0 ? -1 : RecordGet<int16_t>(Rec(articles), CArticle::kStatut);
  };
  EXPECT_EQ(statut("A1"), CArticle::statutSommeil);
  EXPECT_EQ(statut("A2"), CArticle::statutActif);
}

TEST_F(WizardsAtScreen, TheListsAssemblyDialogIsTypedAndConfirmedByClicksAndKeys) {
  Article("A", {10, 0, 0, 0});
  Article("K", {0, 0, 0, 0}, 1);
  Composant("K", "A", 3);
  Article("S", {5, 0, 0, 0});
  CAssemblageDlg dialogue({Position("K"), Position("S")}, nullptr);
  accounting_screen::WhenShown<CAssemblageDlg>(size, [&](CAssemblageDlg& d) {
    EXPECT_FALSE(d.GetOk()->isEnabled());
    ASSERT_TRUE(e2e::ClickAt(d.GetQuantite()));
    e2e::TypeKeys(QStringLiteral("2"));
    ASSERT_TRUE(e2e::WaitFor([&] { return d.GetOk()->isEnabled(); }, 3000));
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(d.GetOk()));
  });
  EXPECT_EQ(dialogue.exec(), QDialog::Accepted);
  EXPECT_EQ(dialogue.GetCount(), 1);
  EXPECT_DOUBLE_EQ(Stock("K"), 2);
  EXPECT_DOUBLE_EQ(Stock("A"), 4);
  EXPECT_DOUBLE_EQ(Stock("S"), 5);
}

}  // namespace
}  // namespace wizards_screen_test
