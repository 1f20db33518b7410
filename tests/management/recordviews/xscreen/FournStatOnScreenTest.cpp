// The supplier record window on a real X server at the sizes of the window
// walks: every page fits and shows its texts; a person clicks the
// "Statistiques" tab and reads this month's purchases in the last month's
// line, turns "&K" on with a click and off with Alt+K, and the window
// opened next shows the thousands as they were left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QMdiArea>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CFourn.h"
#include "business/parties/CStatTiers.h"
#include "data/GDataTable.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CFournView.h"
#include "management/statpages/CCliStats.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/register/touch/xscreen/OnScreen.h"
#include "tests/walk/Checks.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace fourn_stat_on_screen_test {

namespace {

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CFourn::kTableId) return std::make_unique<CFourn>();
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

QString Texte(CGridCtrl* grid, int row) {
  return grid->model()->data(grid->model()->index(row, 0), Qt::DisplayRole).toString();
}

int Onglet(QTabBar* onglets, const QString& texte) {
  for (int i = 0; i < onglets->count(); ++i)
    if (onglets->tabText(i) == texte) return i;
  return -1;
}

}  // namespace

TEST(FournStatOnScreen, TheStatisticsTabShowsThePurchasesAndTheThousandsFollowClickAndKey) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  // The program's language, as its start sets it.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  EAppServices::Decimals decimals;
  decimals.amounts = 2;
  dossier.App().SetDecimals(decimals);
  EWistral::SetCurrentUser("ADMIN", {}, true);
  CFourn fournisseurs;
  fournisseurs.InitBuffer();
  auto* r = static_cast<uint8_t*>(fournisseurs.GetBuffer());
  RecordPutText(r, dict::Fourn::Code.offset, dict::Fourn::Code.width, "ACHAT");
  RecordPutText(r, dict::Fourn::Nom.offset, dict::Fourn::Nom.width, "Achats du mois");
  const long position = fournisseurs.Insert();
  ASSERT_GE(position, 0);
  EDate today;
  today.Today();
  CStatFrn achats;
  ASSERT_TRUE(achats.SeekStat(r, today.GetYear(), true));
  ASSERT_TRUE(achats.MajStatPiece(today.GetMonth(), 98765.4, true));

  QMdiArea zone;
  zone.setWindowTitle(QStringLiteral("Korvane"));
  zone.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&zone));
  Attendre([&] { return zone.frameGeometry() != zone.geometry(); });
  CFichiersDocTemplate modele{CFichiersDocTemplate::IDR_FICHES, &zone, &NewTable, [] { return new CBrowseViewTralon; }};
  const auto ouvrir = [&]() -> CFournView* {
    CFichiersDoc* document = modele.OpenFiche(CFourn::kTableId, [] { return new CFournView; }, position);
    if (!document) return nullptr;
    CFournView* vue = document->FindView<CFournView>();
    if (!vue) return nullptr;
    vue->parentWidget()->showMaximized();
    if (!QTest::qWaitForWindowExposed(vue)) return nullptr;
    QTest::qWait(50);
    return vue;
  };
  {
    CFournView* vue = ouvrir();
    ASSERT_NE(vue, nullptr);
    // The statistics page fits and shows its texts whole, the months'
    // names beside their lines (the inspector goes through every page;
    // what it finds on the others belongs to them).
    const QRect bureau = QApplication::primaryScreen()->availableGeometry();
    const std::set<QString> identifiants = walk::DictionaryIdentifiers(
        QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"), QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
    walk::Inspector inspecteur(bureau, &identifiants);
    EPropertySheet* feuille = vue->GetSheet();
    for (const walk::Fault& faute : inspecteur.Inspect(vue->window())) {
      const bool statistiques = faute.detail.contains(QStringLiteral("ctl%1").arg(CFrnStats::IDC_GRILLE)) ||
                                faute.detail.contains(QStringLiteral("ctl%1").arg(CFrnStats::IDC_EN_K));
      if (statistiques || faute.check == walk::kLargerThanScreen || faute.check == walk::kOutsideScreen)
        ADD_FAILURE() << walk::CheckName(faute.check) << ": " << faute.detail.toStdString();
      else
        std::cerr << "[ another page ] " << walk::CheckName(faute.check) << ": " << faute.detail.toStdString() << "\n";
    }
    feuille->setCurrentIndex(0);
    QTest::qWait(20);

    QTabBar* pages = feuille->tabBar();
    const int stat = Onglet(pages, QStringLiteral("Statistiques"));
    ASSERT_GE(stat, 0);
    Cliquer(pages, pages->tabRect(stat).center());
    CFrnStats* page = vue->GetStatPage();
    ASSERT_TRUE(Attendre([&] { return page->isVisible(); }));
    CGridCtrl* grille = page->GetGrid();
    EXPECT_EQ(Texte(grille, 12), "98765.40");
    EXPECT_EQ(Texte(grille, 11), "0.00");
    EXPECT_EQ(grille->model()->headerData(12, Qt::Vertical).toString(),
              ToQString(EDate(today.GetYear(), today.GetMonth(), 1).DateToString(44)));
    QCheckBox* k = page->GetEnK();
    Cliquer(k, QPoint(8, k->height() / 2));
    ASSERT_TRUE(Attendre([&] { return k->isChecked(); }));
    EXPECT_EQ(Texte(grille, 12), "99");
    QTest::keyClick(vue->window(), Qt::Key_K, Qt::AltModifier);
    ASSERT_TRUE(Attendre([&] { return !k->isChecked(); }));
    EXPECT_EQ(Texte(grille, 12), "98765.40");
    Cliquer(k, QPoint(8, k->height() / 2));
    ASSERT_TRUE(Attendre([&] { return k->isChecked(); }));
    modele.CloseAllDocuments(true);
  }
  // The next window remembers the thousands.
  CFournView* encore = ouvrir();
  ASSERT_NE(encore, nullptr);
  encore->ShowPage(CFournView::pageStatistiques);
  EXPECT_TRUE(encore->GetStatPage()->GetEnK()->isChecked());
  EXPECT_EQ(Texte(encore->GetStatPage()->GetGrid(), 12), "99");
  modele.CloseAllDocuments(true);
  EWistral::ResetCurrentUser();
}

}  // namespace fourn_stat_on_screen_test
