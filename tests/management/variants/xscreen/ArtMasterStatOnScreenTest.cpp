// The figures pages of the generic article window on a real X server at
// the sizes of the window walks, two depots: a person clicks the stock-state
// tab and reads one row per depot and the total, goes back to
// "Statistiques", clicks the tab of the second depot and "&K" on and off,
// then clicks a size in the variant tree and reads the figures of its
// variant alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/GDataTable.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "framework/wistral/EWistral.h"
#include "management/statpages/IStatistiquesFiche.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
#include "management/variants/CArtMasterStat.h"
#include "management/variants/CArtMasterView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/variants/StatistiquesVariantes.h"
#include "tests/management/variants/xscreen/TeeOnScreen.h"
#include "tests/register/touch/xscreen/OnScreen.h"
#include "tests/ui/VariantRecords.h"
#include "tests/walk/Checks.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace art_master_stat_on_screen_test {

namespace {

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CArtMaster::kTableId) return std::make_unique<CArtMaster>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

void Cliquer(QWidget* widget, QPoint point) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
  QApplication::processEvents();
}

bool Attendre(const std::function<bool()>& condition) {
  for (int i = 0; i < 300 && !condition(); ++i) QTest::qWait(10);
  return condition();
}

double Nombre(CGridCtrl* grid, int row, int column) {
  return grid->model()
      ->data(grid->model()->index(row, column), Qt::DisplayRole)
      .toString()
      .remove(' ')
      .remove(QChar(0xA0))
      .replace(',', '.')
      .toDouble();
}

// Each month the turnover `ca`, the inventory `inventaire`, of `code` in
// `depot`.
void Donner(StatistiquesVariantes& stats, const std::string& code, const std::string& depot, double ca,
            double inventaire) {
  SStatFiche s;
  for (auto& m : s.mois) m.ca = ca;
  s.inventaire.qte = inventaire;
  stats.m_figures[{code, depot}] = s;
}

int Onglet(QTabBar* onglets, const QString& texte) {
  for (int i = 0; i < onglets->count(); ++i)
    if (onglets->tabText(i).contains(texte)) return i;
  return -1;
}

}  // namespace

TEST(ArtMasterStatOnScreen, TheStockStateAndTheDepotTabsFollowTheClicks) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Entrepôt"), 0);
  EWistral::SetCurrentUser("ADMIN", {}, true);
  long position = -1;
  TeeRougeMoyenLarge(dossier, position);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  auto statistiques = std::make_unique<StatistiquesVariantes>();
  for (const auto& [code, facteur] : {std::pair{"TEE0000RM", 1.0}, std::pair{"TEE0000RL", 10.0}}) {
    Donner(*statistiques, code, "1", 100 * facteur, 1 * facteur);
    Donner(*statistiques, code, "2", 200 * facteur, 2 * facteur);
    Donner(*statistiques, code, "*", 300 * facteur, 3 * facteur);
  }

  QMdiArea zone;
  zone.setWindowTitle(QStringLiteral("Korvane"));
  zone.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&zone));
  Attendre([&] { return zone.frameGeometry() != zone.geometry(); });
  CFichiersDocTemplate modele{CFichiersDocTemplate::IDR_FICHES, &zone, &NewTable, [] { return new CBrowseViewTralon; }};
  CFichiersDoc* document = modele.OpenFiche(CArtMaster::kTableId, [&statistiques] {
    auto* vue = new CArtMasterView;
    vue->SetStatistiquesArticles(std::move(statistiques));
    return vue;
  }, position);
  ASSERT_NE(document, nullptr);
  CArtMasterView* vue = document->FindView<CArtMasterView>();
  ASSERT_NE(vue, nullptr);
  vue->parentWidget()->showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(vue));
  QTest::qWait(50);

  // Each page fits and shows its texts, the stock state among them.
  const QRect bureau = QApplication::primaryScreen()->availableGeometry();
  const std::set<QString> identifiants = walk::DictionaryIdentifiers(
      QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"), QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
  walk::Inspector inspecteur(bureau, &identifiants);
  EPropertySheet* feuille = vue->GetSheet();
  for (int i = 0; i < feuille->count(); ++i) {
    feuille->setCurrentIndex(i);
    QTest::qWait(20);
    for (const walk::Fault& faute : inspecteur.Inspect(vue->window()))
      ADD_FAILURE() << feuille->tabText(i).toStdString() << ": " << walk::CheckName(faute.check) << ": "
                    << faute.detail.toStdString();
  }

  // The stock-state tab clicked: depot 1, depot 2, the total.
  QTabBar* pages = feuille->tabBar();
  const int etat = Onglet(pages, QStringLiteral("Etat du stock"));
  ASSERT_GE(etat, 0);
  Cliquer(pages, pages->tabRect(etat).center());
  CArtMasterEtatStock* etatStock = vue->GetEtatStockPage();
  ASSERT_TRUE(Attendre([&] { return etatStock->isVisible(); }));
  CGridCtrl* grilleEtat = etatStock->GetGrid();
  ASSERT_EQ(grilleEtat->model()->rowCount(), 3);
  EXPECT_EQ(Nombre(grilleEtat, 0, 0), 11);
  EXPECT_EQ(Nombre(grilleEtat, 1, 0), 22);
  EXPECT_EQ(Nombre(grilleEtat, 2, 0), 33);

  // "Statistiques", the turnover, the tab of the second depot, "&K".
  const int stat = Onglet(pages, QStringLiteral("Statistiques"));
  ASSERT_GE(stat, 0);
  ASSERT_NE(stat, etat);
  Cliquer(pages, pages->tabRect(stat).center());
  CArtMasterStat* page = vue->GetStatPage();
  ASSERT_TRUE(Attendre([&] { return page->isVisible(); }));
  page->GetAffichage()->setFocus();
  QTest::keyClick(page->GetAffichage(), Qt::Key_End);
  ASSERT_TRUE(Attendre([&] { return page->GetGrid(CStatStockPage::kCA)->isVisible(); }));
  CGridCtrl* ca = page->GetGrid(CStatStockPage::kCA);
  EXPECT_EQ(Nombre(ca, 1, 1), 3300) << "Tous";
  QTabBar* depots = page->GetDepots();
  Cliquer(depots, depots->tabRect(2).center());
  ASSERT_TRUE(Attendre([&] { return Nombre(ca, 1, 1) == 2200; })) << Nombre(ca, 1, 1);
  QCheckBox* k = page->GetEnK();
  Cliquer(k, QPoint(8, k->height() / 2));
  ASSERT_TRUE(Attendre([&] { return k->isChecked(); }));
  EXPECT_EQ(Nombre(ca, 1, 1), 2) << "2.2 thousands";
  Cliquer(k, QPoint(8, k->height() / 2));
  ASSERT_TRUE(Attendre([&] { return !k->isChecked(); }));
  EXPECT_EQ(Nombre(ca, 1, 1), 2200);

  // The size "Large" clicked in the tree: its variant alone.
  GGammeDataTreeCtrl* arbre = vue->GetArbre();
  const QModelIndex racine = arbre->model()->index(0, 0);
  ASSERT_TRUE(Attendre([&] { return arbre->model()->rowCount(racine) > 0; }));
  QModelIndex large;
  std::function<void(const QModelIndex&)> chercher = [&](const QModelIndex& parent) {
    for (int i = 0; i < arbre->model()->rowCount(parent); ++i) {
      const QModelIndex fils = arbre->model()->index(i, 0, parent);
      if (fils.data().toString().contains(QStringLiteral("Large"))) large = fils;
      arbre->expand(fils);
      chercher(fils);
    }
  };
  arbre->expand(racine);
  chercher(racine);
  ASSERT_TRUE(large.isValid());
  arbre->scrollTo(large);
  QTest::qWait(20);
  Cliquer(arbre->viewport(), arbre->visualRect(large).center());
  ASSERT_TRUE(Attendre([&] { return Nombre(ca, 1, 1) == 2000; })) << Nombre(ca, 1, 1);
  modele.CloseAllDocuments(true);
  EWistral::ResetCurrentUser();
}

}  // namespace art_master_stat_on_screen_test
