// The register's chooser and the sales screen's article list on a real X
// server at the register's screen sizes (tools/x-screens.sh): inside the
// screen, titles, keys and controls whole, used with the mouse and the
// keyboard as a cashier would.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <functional>

#include "business/catalogue/CArticle.h"
#include "business/parties/CClient.h"
#include "framework/wistral/EWistral.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "register/screen/lists/CBrowseFormCaisse.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/register/touch/xscreen/OnScreen.h"
#include "ui/browse/BrowseTables.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/controls/EEditVariable.h"
#include "ui/grid/CGridData.h"
#include "ui/layout/CListeIni.h"

namespace CBrowseDlgCaisseOnScreenTest {

class ChooserOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ScreenDisplay().empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
    m_ecran = std::make_unique<OnScreen>(ScreenDisplay());
    m_dossier = std::make_unique<PartiesDossier>();
    ASSERT_TRUE(m_dossier->IsReady());
    m_listes = m_dossier->Folder() + "/listes";
    std::filesystem::create_directories(m_listes);
    CListeIni::SetFolder(m_listes.c_str());
    EWistral::SetCurrentUser("ADMIN", {}, true);
  }
  void TearDown() override {
    if (!m_ecran) return;
    EWistral::ResetCurrentUser();
    CListeIni::SetFolder(Chaine());
    m_dossier.reset();
    m_ecran.reset();
  }
  static void Cliquer(QWidget* widget) { Cliquer(widget, widget->rect().center()); }
  static void Cliquer(QWidget* widget, QPoint at, bool deux = false) {
    QWidget* fenetre = widget->window();
    const QPoint point = widget->mapTo(fenetre, at);
    QTest::mouseClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    if (deux) QTest::mouseDClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
  }
  // What a click or key leads to comes through the event loop (steps the
  // list posts to itself, an index built on another thread): the events
  // run until it holds, as long as a loaded machine may need.
  static bool Attendre(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }
  // Up for the person at the screen: placed and given the focus by the
  // window manager, and the list's rows shown, which wait for the index
  // of their order when the data file has none.
  static void Pret(QWidget& fenetre, CGridCtrl* grille) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    ASSERT_TRUE(Attendre([&] { return grille->isVisible(); })) << "rows never shown";
  }

  std::unique_ptr<OnScreen> m_ecran;
  std::unique_ptr<PartiesDossier> m_dossier;
  std::string m_listes;
};

TEST_F(ChooserOnScreen, FitsTheScreenShowsItsKeysWholeAndAnswersTheMouse) {
  CClient clients;
  for (const char* code : {"C1", "C2"}) PartiesDossier::AddClient(clients, code);
  CBrowseDlgCaisse dlg(browse_tables::kClients, nullptr);
  dlg.show();
  Pret(dlg, dlg.GetGrid());
  const QRect ecran = dlg.screen()->availableGeometry();
  EXPECT_TRUE(ecran.contains(dlg.frameGeometry())) << ScreenSize();
  // The title fits its caption bar.
  const QFontMetrics metrique(dlg.font());
  EXPECT_LE(metrique.height(), CCaisseDialog::kCaption);
  EXPECT_LT(metrique.horizontalAdvance(dlg.windowTitle()), dlg.width() - 2 * CCaisseDialog::kCorner);
  // Every key whole, inside the window and clear of its rounded corners.
  const QRect interieur = dlg.rect().adjusted(CCaisseDialog::kFrame, CCaisseDialog::kFrame + CCaisseDialog::kCaption,
                                              -CCaisseDialog::kFrame, -CCaisseDialog::kFrame);
  for (int id : {1, 2, 57670, int(CBrowseDlgCaisse::kPremier), int(CBrowseDlgCaisse::kPrecedent),
                 int(CBrowseDlgCaisse::kSuivant), int(CBrowseDlgCaisse::kDernier)}) {
    CHoverButtonEx* bouton = dlg.Bouton(id);
    ASSERT_TRUE(bouton) << id;
    EXPECT_TRUE(bouton->isVisible()) << id;
    const QRect place(bouton->mapTo(&dlg, QPoint(0, 0)), bouton->size());
    EXPECT_TRUE(interieur.contains(place)) << id << " at " << ScreenSize();
    const QFontMetrics texte(bouton->font());
    EXPECT_LE(texte.horizontalAdvance(bouton->text()), bouton->width()) << id;
  }
  // The mouse: "Suivant" moves down a row, "Dernier" to the end, OK takes it.
  const int lignes = dlg.GetGrid()->GetDataSource()->rowCount();
  ASSERT_GE(lignes, 3);
  const auto ligne = [&] { return dlg.GetGrid()->currentIndex().row(); };
  Cliquer(dlg.Bouton(CBrowseDlgCaisse::kSuivant));
  EXPECT_TRUE(Attendre([&] { return ligne() == 1; })) << ligne();
  Cliquer(dlg.Bouton(CBrowseDlgCaisse::kDernier));
  EXPECT_TRUE(Attendre([&] { return ligne() == lignes - 1; })) << ligne();
  EXPECT_TRUE(Attendre([&] { return !dlg.Bouton(CBrowseDlgCaisse::kSuivant)->isEnabled(); }));
  Cliquer(dlg.Bouton(1));
  EXPECT_TRUE(Attendre([&] { return !dlg.isVisible(); }));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The pane at the size the sales screen gives it beside the ticket: every
// control whole inside it, rows readable; a code typed and Enter add that
// article, a double click on a row adds its own.
TEST_F(ChooserOnScreen, TheArticleListFitsItsPaneAndAddsWhatIsTypedOrClicked) {
  for (const char* code : {"A1", "A2", "B3"}) {
    CArticle articles;
    articles.InitBuffer();
    std::strcpy(static_cast<char*>(articles.GetBuffer()) + CArticle::kCodeArt, code);
    ASSERT_GE(articles.Insert(), 0);
  }
  std::vector<std::string> ajouts;
  CBrowseFormCaisse::SActions actions;
  actions.ajouterArticle = [&](const Chaine& code) { ajouts.emplace_back(code.GetString()); };
  CBrowseFormCaisse pane(CBrowseFormCaisse::kTableArticles, std::move(actions));
  const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
  pane.resize(qMax(pane.minimumSizeHint().width(), ecran.width() / 3), ecran.height() / 2);
  pane.move(ecran.topLeft());
  pane.show();
  CGridCtrl* grille = pane.GetGrid();
  Pret(pane, grille);
  EXPECT_TRUE(ecran.contains(pane.frameGeometry())) << ScreenSize();
  // Search field, sort combo and grid whole inside the pane.
  for (QWidget* controle : {static_cast<QWidget*>(pane.GetSearch()), pane.findChild<QWidget*>(QStringLiteral("ctl5538")),
                            static_cast<QWidget*>(grille)}) {
    ASSERT_TRUE(controle);
    EXPECT_TRUE(controle->isVisible()) << controle->objectName().toStdString();
    const QRect place(controle->mapTo(&pane, QPoint(0, 0)), controle->size());
    EXPECT_TRUE(pane.rect().contains(place)) << controle->objectName().toStdString() << " at " << ScreenSize();
  }
  // Every row shown whole, and the first column's heading readable.
  ASSERT_EQ(grille->GetDataSource()->rowCount(), 3);
  EXPECT_GE(grille->viewport()->height(), 3 * grille->rowHeight(0)) << ScreenSize();
  const QString titre = grille->model()->headerData(0, Qt::Horizontal).toString();
  EXPECT_LE(grille->horizontalHeader()->fontMetrics().horizontalAdvance(titre),
            grille->viewport()->width()) << ScreenSize();

  // Typed in the search field: the list narrows to the code; Enter adds it.
  QWidget* recherche = pane.GetSearch()->GetActiveEditor();
  Cliquer(recherche);
  const auto lignes = [&] { return grille->GetDataSource()->rowCount(); };
  QTest::keyClicks(recherche, QStringLiteral("A2"));
  ASSERT_TRUE(Attendre([&] { return lignes() == 1; })) << lignes();
  QTest::keyClick(recherche, Qt::Key_Return);
  Attendre([&] { return !ajouts.empty(); });
  EXPECT_EQ(ajouts, (std::vector<std::string>{"A2"}));

  // The search emptied with the keyboard; a double click on the last row.
  Cliquer(recherche);
  QTest::keyClick(recherche, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(recherche, Qt::Key_Backspace);
  ASSERT_TRUE(Attendre([&] { return lignes() == 3; })) << lignes();
  const QRect ligne = grille->visualRect(grille->model()->index(2, 0));
  Cliquer(grille->viewport(), ligne.center(), true);
  Attendre([&] { return ajouts.size() == 2; });
  EXPECT_EQ(ajouts, (std::vector<std::string>{"A2", "B3"}));
}

}  // namespace CBrowseDlgCaisseOnScreenTest
