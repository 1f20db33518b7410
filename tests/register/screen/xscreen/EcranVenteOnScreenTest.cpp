// The sales screen on a real X server at the register's screen sizes
// (tools/x-screens.sh): laid over the register's main window, every pane
// within reach with its whole caption, and in layout-edit mode the pane
// menu and the column menu opened and used with the mouse and the keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>
#include <filesystem>

#include "register/screen/CCaisseTheme.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/CLignesTicketModel.h"
#include "register/touch/CXTCaptionCaisse.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/ticket/TicketFixture.h"
#include "tests/register/screen/xscreen/EcranVenteOnScreen.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace EcranVenteOnScreenTest {

using EcranVenteOnScreenFixture::EcranVenteOnScreen;

// Opened over a main window that takes the whole screen only afterwards,
// the built-in layout follows it (the function keys 220 of 530 across), and
// the ticket grid shows every one of its columns within its width.
TEST_F(EcranVenteOnScreen, TheBuiltInLayoutFollowsTheMainWindowAndTheGridShowsEveryColumn) {
  principale->showNormal();
  principale->resize(640, 480);
  QTest::qWait(300);
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTest::qWait(300);
  principale->showMaximized();
  QTest::qWait(700);
  ASSERT_GT(frame->width(), 900) << ScreenSize();
  const int fonctions = frame->GetPane(CEcranVenteFrame::kPaneFonctions)->width();
  EXPECT_NEAR(fonctions, frame->width() * 220 / 530, 12) << ScreenSize();

  CXTPReportControlCaisse* grille = frame->GetReportArticles();
  ASSERT_NE(grille, nullptr);
  const QHeaderView* titres = grille->header();
  const int largeur = grille->viewport()->width();
  int total = 0;
  for (int i = 0; i < titres->count(); ++i) {
    EXPECT_FALSE(titres->isSectionHidden(i)) << i;
    EXPECT_GT(titres->sectionSize(i), 0) << i;
    EXPECT_LE(titres->sectionViewportPosition(i) + titres->sectionSize(i), largeur) << i << " " << ScreenSize();
    total += titres->sectionSize(i);
  }
  EXPECT_EQ(total, largeur) << ScreenSize();
  // In the proportions of their widths: the price as wide as the unit price,
  // the article wider than the family.
  const CLignesTicketModel* modele = static_cast<const CLignesTicketModel*>(grille->model());
  EXPECT_NEAR(titres->sectionSize(modele->ColonneMontant()), titres->sectionSize(modele->ColonnePrixUnitaire()), 1);
  EXPECT_GT(titres->sectionSize(CLignesTicketModel::kColonneArticle), titres->sectionSize(CLignesTicketModel::kColonneFamille));
}

// Every column shows its whole title, and the columns of numbers their
// texts on one line, however narrow the grid's share of the screen: the
// text columns give them the room.
TEST_F(EcranVenteOnScreen, TheGridShowsEveryTitleWholeAndItsNumbersOnOneLine) {
  AjouterArticle("GRAND", 1234.56);
  AjouterArticle("PAIN", 0.95);
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  ASSERT_NE(frame->GetTicket().AjouterArticle("GRAND", 0, false, 0, 0, 0, 0), nullptr);
  ASSERT_NE(frame->GetTicket().AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  QTest::qWait(700);
  CXTPReportControlCaisse* grille = frame->GetReportArticles();
  ASSERT_NE(grille, nullptr);
  const auto* modele = static_cast<const CLignesTicketModel*>(grille->model());
  const QHeaderView* titres = grille->header();
  const QFontMetrics cellules(grille->font());
  const QFontMetrics entetes(titres->font());
  ASSERT_EQ(modele->rowCount(), 2);
  int total = 0;
  for (int c = 0; c < modele->columnCount(); ++c) {
    total += titres->sectionSize(c);
    const QString titre = modele->headerData(c, Qt::Horizontal).toString();
    EXPECT_GT(titres->sectionSize(c), entetes.horizontalAdvance(titre)) << titre.toStdString() << " " << ScreenSize();
    if (!modele->EstColonneNombre(c)) continue;
    for (int r = 0; r < modele->rowCount(); ++r) {
      const QModelIndex cellule = modele->index(r, c);
      const QString texte = cellule.data().toString();
      if (texte.isEmpty()) continue;
      // The text and the cell's margins within the cell, which is as tall
      // as a row of one line and its preview.
      const QRect place = grille->visualRect(cellule);
      EXPECT_GE(place.width(), cellules.horizontalAdvance(texte) + 4)
          << titre.toStdString() << " " << texte.toStdString() << " " << ScreenSize();
      EXPECT_LT(place.height(), 3 * cellules.height() + 6) << titre.toStdString() << " " << ScreenSize();
    }
  }
  // Still the grid's whole width.
  EXPECT_EQ(total, grille->viewport()->width()) << ScreenSize();
}

TEST_F(EcranVenteOnScreen, TheFrameItsPanesAndItsMenusOnTheScreen) {
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(true, true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTest::qWait(500);
  const QRect ecran = frame->screen()->availableGeometry();
  EXPECT_EQ(frame->frameGeometry(), principale->frameGeometry().adjusted(4, 4, -4, -4));
  EXPECT_TRUE(ecran.contains(frame->frameGeometry())) << ScreenSize();
  ASSERT_TRUE(frame->IsModeParametrage());

  // Every pane shown lies in the frame with its caption readable whole.
  const QRect dedans = frame->rect();
  for (int id = CEcranVenteFrame::kPaneTicket; id <= CEcranVenteFrame::kPaneListeArticles; ++id) {
    CXTPDockingPaneCaisse* pane = frame->GetPane(id);
    if (pane->isHidden()) continue;
    const QRect place(pane->mapTo(frame, QPoint(0, 0)), pane->size());
    EXPECT_TRUE(dedans.contains(place)) << id;
    EXPECT_GE(pane->height(), CXTCaptionCaisse::kCaptionHeight) << id;
    EXPECT_GT(pane->GetCaption()->height(), 0) << id;
  }
  // The numeric pad's title shows whole, shrunk or on two lines where its
  // pane is narrow, and so do the family pad's on the wider screen.
  std::vector<int> entiers = {CEcranVenteFrame::kPanePaveNum, CEcranVenteFrame::kPaneTicket};
  if (ScreenSize() == "1366x768") entiers.push_back(CEcranVenteFrame::kPaneFamilles);
  for (const int id : entiers) {
    CXTCaptionCaisse* caption = frame->GetPane(id)->GetCaption();
    const QString titre = frame->GetPane(id)->windowTitle();
    const QString montre =
        CCaisseTheme::ShownText(titre, caption->font(), CCaisseTheme::TextRect(caption->TextRect(), false), false);
    EXPECT_EQ(QString(montre).replace(QLatin1Char('\n'), QLatin1Char(' ')), titre)
        << id << " " << montre.toStdString() << " " << ScreenSize();
  }
  const QRect ticket(frame->GetPane(CEcranVenteFrame::kPaneTicket)->mapTo(frame, QPoint(0, 0)),
                     frame->GetPane(CEcranVenteFrame::kPaneTicket)->size());
  EXPECT_GE(ticket.width(), 300) << ScreenSize();

  // A right click on a pane's caption opens the pane menu; Escape closes it.
  bool vu = false;
  Pendant([&](QWidget* popup) {
    vu = true;
    EXPECT_EQ(popup->objectName(), QStringLiteral("4801"));
    EXPECT_TRUE(ecran.contains(popup->frameGeometry()));
    QTest::keyClick(popup, Qt::Key_Escape);
  });
  // The banner's caption: the pads' captions carry their "<<" and ">>".
  CXTCaptionCaisse* caption = frame->GetPane(CEcranVenteFrame::kPaneBandeau)->GetCaption();
  Cliquer(caption, Qt::RightButton, caption->rect().center());
  QTest::qWait(200);
  EXPECT_TRUE(vu);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  // The grid shows its two sample rows and its column titles; a right
  // click on a title opens the column menu, and "Centrer" is chosen by
  // clicks.
  CXTPReportControlCaisse* grille = frame->GetReportArticles();
  EXPECT_EQ(grille->model()->rowCount(), 2);
  QHeaderView* header = grille->header();
  EXPECT_GT(header->height(), 0);
  const int colonne = 0;
  vu = false;
  Pendant([&](QWidget* popup) {
    vu = true;
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(ecran.contains(menu->frameGeometry()));
    QAction* alignement = menu->actions().value(1);
    ASSERT_NE(alignement, nullptr);
    Cliquer(menu, Qt::LeftButton, menu->actionGeometry(alignement).center());
    QMenu* sous = alignement->menu();
    ASSERT_NE(sous, nullptr);
    for (int i = 0; i < 40 && !sous->isVisible(); ++i) QTest::qWait(50);
    ASSERT_TRUE(sous->isVisible());
    QAction* centrer = sous->actions().value(2);
    ASSERT_NE(centrer, nullptr);
    EXPECT_EQ(centrer->text(), QStringLiteral("Centrer"));
    Cliquer(sous, Qt::LeftButton, sous->actionGeometry(centrer).center());
  });
  const QPoint titre(header->sectionViewportPosition(colonne) + 20, header->height() / 2);
  ASSERT_TRUE(header->rect().contains(titre));
  Cliquer(header->viewport(), Qt::RightButton, titre);
  QTest::qWait(200);
  EXPECT_TRUE(vu);
  // Whatever went wrong in the menu, none stays open.
  if (QWidget* reste = QApplication::activePopupWidget()) reste->close();
  EXPECT_EQ(frame->GetModeleLignes()->GetAlignement(colonne), 1);
}

}  // namespace EcranVenteOnScreenTest

namespace EcranVenteOnScreenTest {

// Where the panes lie in the frame, and the ticket grid's width.
struct SDisposition {
  std::map<int, QRect> panes;
  int grille = 0;
  std::string Texte() const {
    std::string texte;
    for (const auto& [id, place] : panes)
      texte += std::to_string(id) + ":" + std::to_string(place.x()) + "," + std::to_string(place.y()) + " " +
               std::to_string(place.width()) + "x" + std::to_string(place.height()) + " ";
    return texte + "grid " + std::to_string(grille);
  }
};

SDisposition Disposition(CEcranVenteFrame& frame) {
  SDisposition d;
  for (int id = CEcranVenteFrame::kPaneTicket; id <= CEcranVenteFrame::kPaneListeArticles; ++id) {
    CXTPDockingPaneCaisse* pane = frame.GetPane(id);
    if (pane && !pane->isHidden()) d.panes[id] = QRect(pane->mapTo(&frame, QPoint(0, 0)), pane->size());
  }
  d.grille = frame.GetReportArticles() ? frame.GetReportArticles()->viewport()->width() : 0;
  return d;
}

// The sales screen opened (in layout mode when `parametrage`), left once
// it took its place; its layout. `avant` runs on the screen before it is
// left.
SDisposition OuvrirEtQuitter(bool parametrage = false, const std::function<void(CEcranVenteFrame&)>& avant = {}) {
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(parametrage, true);
  if (!frame) {
    ADD_FAILURE() << "no sales screen";
    return {};
  }
  EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTest::qWait(500);
  if (avant) {
    avant(*frame);
    QTest::qWait(300);
  }
  const SDisposition d = Disposition(*frame);
  frame->close();
  for (int i = 0; i < 40 && CEcranVenteFrame::Instance(); ++i) QTest::qWait(25);
  EXPECT_EQ(CEcranVenteFrame::Instance(), nullptr);
  return d;
}

// A layout arranged in layout mode comes back as it was at every opening of
// the sales screen, the grid as wide. Saved over a window of another size,
// it comes back in the same shares of the new size, and the grid keeps every
// column's title whole.
TEST_F(EcranVenteOnScreen, TheLayoutComesBackAsItWasAndInItsSharesAtAnotherSize) {
  // The function keys given half the width in layout mode: a layout of its
  // own, saved as the layout mode is left.
  const SDisposition arrangee = OuvrirEtQuitter(true, [](CEcranVenteFrame& frame) {
    frame.resizeDocks({frame.GetPane(CEcranVenteFrame::kPaneFonctions)}, {frame.width() / 2}, Qt::Horizontal);
  });
  ASSERT_FALSE(arrangee.panes.empty());
  // Within a separator's width of it.
  const SDisposition premiere = OuvrirEtQuitter();
  EXPECT_NEAR(premiere.panes.at(CEcranVenteFrame::kPaneFonctions).width(),
              arrangee.panes.at(CEcranVenteFrame::kPaneFonctions).width(), 4)
      << arrangee.Texte() << " / " << premiere.Texte() << " " << ScreenSize();
  for (int fois = 2; fois <= 3; ++fois) {
    const SDisposition encore = OuvrirEtQuitter();
    EXPECT_EQ(encore.Texte(), premiere.Texte()) << "opening " << fois << " " << ScreenSize();
  }
  // The main window three quarters as wide and high: the panes keep their
  // shares of the frame's width.
  const QRect entier = principale->frameGeometry();
  principale->showNormal();
  principale->setGeometry(principale->geometry().adjusted(0, 0, -entier.width() / 4, -entier.height() / 4));
  QTest::qWait(500);
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTest::qWait(500);
  const SDisposition petite = Disposition(*frame);
  const double largeur = double(frame->width()) / (entier.width() - 8);
  for (const int id : {CEcranVenteFrame::kPaneFonctions, CEcranVenteFrame::kPaneTicket}) {
    ASSERT_TRUE(petite.panes.count(id)) << id;
    EXPECT_NEAR(petite.panes.at(id).width(), premiere.panes.at(id).width() * largeur, 12)
        << id << " " << petite.Texte() << " " << ScreenSize();
  }
  // The grid shows every column's title whole.
  CXTPReportControlCaisse* grille = frame->GetReportArticles();
  ASSERT_NE(grille, nullptr);
  const QHeaderView* titres = grille->header();
  const QFontMetrics entetes(titres->font());
  for (int c = 0; c < grille->model()->columnCount(); ++c)
    EXPECT_GT(titres->sectionSize(c), entetes.horizontalAdvance(grille->model()->headerData(c, Qt::Horizontal).toString()))
        << c << " " << ScreenSize();
  frame->close();
}

}  // namespace EcranVenteOnScreenTest
