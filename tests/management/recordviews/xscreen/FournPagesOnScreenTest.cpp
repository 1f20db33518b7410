// The supplier's information and miscellaneous pages and its purchase
// history on a real X server at the sizes of the window walks: a person
// clicks the "Infos." tab and types a link, which shows "Accéder au
// document"; on "Divers" types the SIRET number into the supplier; in the
// history clicks the "Bons de réception" tab and reads only the receipt
// lines, then clicks "&Article" and types "VIS".
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/parties/CFourn.h"
#include "data/GDataTable.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CFournView.h"
#include "management/recordviews/CHistoriqueView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/recordviews/xscreen/Gestes.h"
#include "tests/register/touch/xscreen/OnScreen.h"
#include "tests/walk/Checks.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace fourn_pages_on_screen_test {

namespace {

using gestes::Attendre;
using gestes::Cliquer;
using gestes::Onglet;

namespace L = dict::Ligne;
namespace P = dict::Piece;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CFourn::kTableId) return std::make_unique<CFourn>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

// A line of the supplier's document of `type`, its document with it.
void Ligne(uint8_t type, int32_t numero, double position, const EDate& date, const char* article) {
  GDataTable pieces(P::kTableId);
  uint8_t key[9] = {type};
  std::memcpy(key + 1, "FF", 2);
  std::memcpy(key + 5, &numero, 4);
  if (pieces.GetEqual(0, key, 9) < 0) {
    pieces.InitBuffer();
    auto* h = static_cast<uint8_t*>(pieces.GetBuffer());
    std::memcpy(h, key, 9);
    RecordPutText(h, P::CodeTiers.offset, P::CodeTiers.width, "VISS");
    RecordPutText(h, P::CodeDevise.offset, P::CodeDevise.width, "EUR");
    RecordPut<double>(h, P::TauxDevise.offset, 1);
    ASSERT_GE(pieces.Insert(), 0);
  }
  GDataTable lignes(L::kTableId);
  lignes.InitBuffer();
  auto* r = static_cast<uint8_t*>(lignes.GetBuffer());
  std::memcpy(r, key, 9);
  RecordPut<double>(r, L::Position.offset, position);
  r[L::TypeLigne.offset] = CLigne::kLigneArticle;
  RecordPutText(r, L::CodeTiers.offset, L::CodeTiers.width, "VISS");
  RecordPutText(r, L::CodeArticle.offset, L::CodeArticle.width, article);
  RecordPutText(r, L::CodeDevise.offset, L::CodeDevise.width, "EUR");
  RecordPut<EDate>(r, L::DatePiece.offset, date);
  RecordPut<double>(r, L::Quantite.offset, 1);
  ASSERT_GE(lignes.Insert(), 0);
}

std::vector<std::string> Articles(CHistoriqueView* vue) {
  std::vector<std::string> articles;
  CGridData* data = vue->GetGrid()->GetDataSource();
  for (int row = 0; row < data->rowCount(); ++row)
    if (vue->GetLignes().RePos(data->GetRowPosition(row), true) >= 0)
      articles.emplace_back(reinterpret_cast<const char*>(static_cast<const uint8_t*>(vue->GetLignes().GetBuffer()) +
                                                          L::CodeArticle.offset));
  std::sort(articles.begin(), articles.end());
  return articles;
}

void Inspecter(QWidget* fenetre) {
  const QRect bureau = QApplication::primaryScreen()->availableGeometry();
  const std::set<QString> identifiants = walk::DictionaryIdentifiers(
      QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"), QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
  walk::Inspector inspecteur(bureau, &identifiants);
  for (const walk::Fault& faute : inspecteur.Inspect(fenetre))
    ADD_FAILURE() << walk::CheckName(faute.check) << ": " << faute.detail.toStdString();
}

}  // namespace

TEST(FournPagesOnScreen, TheLinkTheSiretAndTheHistoryByClicksAndKeys) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  EWistral::SetCurrentUser("ADMIN", {}, true);
  CFourn fournisseurs;
  fournisseurs.InitBuffer();
  auto* r = static_cast<uint8_t*>(fournisseurs.GetBuffer());
  RecordPutText(r, dict::Fourn::Code.offset, dict::Fourn::Code.width, "VISS");
  RecordPutText(r, dict::Fourn::Nom.offset, dict::Fourn::Nom.width, "Visserie");
  const long position = fournisseurs.Insert();
  ASSERT_GE(position, 0);
  EDate today;
  today.Today();
  Ligne(12, 1, 1, today, "FACT");
  Ligne(11, 2, 1, today, "VIS10");
  Ligne(11, 2, 2, today, "ECROU");
  Ligne(11, 3, 1, today - 400, "VIS12");

  QMdiArea zone;
  zone.setWindowTitle(QStringLiteral("Korvane"));
  zone.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&zone));
  Attendre([&] { return zone.frameGeometry() != zone.geometry(); });
  CFichiersDocTemplate modele{CFichiersDocTemplate::IDR_FICHES, &zone, &NewTable, [] { return new CBrowseViewTralon; }};
  {
    CFichiersDoc* document = modele.OpenFiche(CFourn::kTableId, [] { return new CFournView; }, position);
    ASSERT_NE(document, nullptr);
    CFournView* vue = document->FindView<CFournView>();
    ASSERT_NE(vue, nullptr);
    vue->parentWidget()->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vue));
    QTabBar* pages = vue->GetSheet()->tabBar();
    const int infos = Onglet(pages, QStringLiteral("Infos."));
    ASSERT_GE(infos, 0);
    Cliquer(pages, pages->tabRect(infos).center());
    CFrnInfos* page = vue->GetInfosPage();
    ASSERT_TRUE(Attendre([&] { return page->isVisible(); }));
    Inspecter(vue->window());
    EXPECT_FALSE(page->GetOuvrir()->isVisible());
    QLineEdit* lien = page->GetLien();
    Cliquer(lien, QPoint(10, lien->height() / 2));
    QTest::keyClicks(lien, QStringLiteral("https://exemple.fr"));
    ASSERT_TRUE(Attendre([&] { return page->GetOuvrir()->isVisible(); }));
    EXPECT_TRUE(vue->IsModified());

    const int divers = Onglet(pages, QStringLiteral("Divers"));
    ASSERT_GE(divers, 0);
    Cliquer(pages, pages->tabRect(divers).center());
    CFrnDivers* autres = vue->GetDiversPage();
    ASSERT_TRUE(Attendre([&] { return autres->isVisible(); }));
    Inspecter(vue->window());
    EXPECT_TRUE(autres->GetDernierePiece()->text().isEmpty());
    EEdit* siret = autres->GetSiret();
    Cliquer(siret, QPoint(10, siret->height() / 2));
    QTest::keyClicks(siret, QStringLiteral("12345678900011"));
    QTest::keyClick(siret, Qt::Key_Tab);
    EXPECT_STREQ(reinterpret_cast<const char*>(vue->GetBuffer() + dict::Fourn::Siret.offset), "12345678900011");
    EXPECT_STREQ(reinterpret_cast<const char*>(vue->GetBuffer() + dict::Fourn::LienPieceExterne.offset),
                 "https://exemple.fr");
    modele.CloseAllDocuments(true);
  }
  {
    CFichiersDoc* document = modele.OpenFiche(CFourn::kTableId, [] { return new CHistoriqueFourn; }, position);
    ASSERT_NE(document, nullptr);
    CHistoriqueFourn* vue = document->FindView<CHistoriqueFourn>();
    ASSERT_NE(vue, nullptr);
    vue->parentWidget()->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vue));
    QTest::qWait(50);
    Inspecter(vue->window());
    EXPECT_EQ(Articles(vue), std::vector<std::string>{"FACT"});
    QTabBar* onglets = vue->GetTabs();
    const int recus = Onglet(onglets, QStringLiteral("Bons de réception"));
    ASSERT_GE(recus, 0);
    Cliquer(onglets, onglets->tabRect(recus).center());
    ASSERT_TRUE(Attendre([&] { return vue->GetDocumentType() == 11; }));
    EXPECT_EQ(Articles(vue), (std::vector<std::string>{"ECROU", "VIS10"}));
    QRadioButton* parArticle = vue->GetArticleRadio();
    Cliquer(parArticle, QPoint(8, parArticle->height() / 2));
    ASSERT_TRUE(Attendre([&] { return vue->GetMode() == CHistoriqueView::kModeArticle; }));
    GEditCombo* article = vue->GetArticleCombo();
    ASSERT_TRUE(Attendre([&] { return article->isVisible(); }));
    Cliquer(article, QPoint(10, article->height() / 2));
    QTest::keyClicks(article, QStringLiteral("VIS"));
    ASSERT_TRUE(Attendre([&] { return vue->GetArticle() == Chaine("VIS"); }));
    EXPECT_EQ(Articles(vue), (std::vector<std::string>{"VIS10", "VIS12"}));
    modele.CloseAllDocuments(true);
  }
  EWistral::ResetCurrentUser();
}

}  // namespace fourn_pages_on_screen_test
