// The sales screen's pads and banner on a real X server at the register's
// screen sizes (tools/x-screens.sh), driven by clicks: a department, then
// a family, then an article touched; the article pad paged; every button
// and the banner's picture within their panes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <memory>

#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CFamille.h"
#include "data/GDataTable.h"
#include "dict/Famille.h"
#include "dict/Localisation.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CBandeau.h"
#include "register/screen/pads/CButtonFormArticle.h"
#include "register/screen/pads/CButtonFormDivers.h"
#include "register/screen/pads/CButtonFormFamille.h"
#include "register/screen/pads/CButtonFormRayon.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/CStaticBandeau.h"
#include "register/touch/CXTCaptionCaisse.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "tests/register/screen/xscreen/EcranVenteOnScreen.h"

namespace PadsOnScreenTest {

class PadsOnScreen : public EcranVenteOnScreenFixture::EcranVenteOnScreen {
 protected:
  static void Inserer(int id, const std::function<void(uint8_t*)>& remplir) {
    GDataTable table(id);
    table.InitBuffer();
    remplir(static_cast<uint8_t*>(table.GetBuffer()));
    ASSERT_GE(table.Insert(), 0);
  }
  // A touch in the middle of `widget`, the next one no second half of a
  // double touch.
  static void Toucher(QWidget* widget) {
    Cliquer(widget, Qt::LeftButton, widget->rect().center());
    QTest::qWait(QApplication::doubleClickInterval());
  }
  // The buttons shown lie whole inside the pad, as wide and high as the
  // pad's cells less 6 pixels.
  static void Dedans(CButtonForm& pad, const char* nom) {
    ASSERT_GT(pad.GetNbBoutons(), 0) << nom << " " << ScreenSize();
    for (int i = 0; i < pad.GetNbBoutons(); ++i) {
      CHoverButtonEx* b = pad.GetBouton(i);
      if (b->isHidden()) continue;
      EXPECT_TRUE(pad.rect().contains(b->geometry())) << nom << " " << i << " " << ScreenSize();
      EXPECT_EQ(b->width(), pad.GetDisposition().largeur - 6) << nom;
      EXPECT_EQ(b->height(), pad.GetDisposition().hauteur - 6) << nom;
    }
  }
  // The screen shows what `widget` paints now: a change left unpainted
  // leaves the pixels of before.
  static void Affiche(QWidget* widget, const char* nom) {
    QTest::qWait(50);
    const QPoint origine = widget->mapToGlobal(QPoint(0, 0));
    const QImage ecran = widget->screen()
                             ->grabWindow(0, origine.x(), origine.y(), widget->width(), widget->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(ecran == widget->grab().toImage().convertToFormat(QImage::Format_RGB32)) << nom << " " << ScreenSize();
  }
};

TEST_F(PadsOnScreen, ADepartmentAFamilyAndAnArticleTouchedInTurn) {
  Inserer(CLocalisation::kTableId, [](uint8_t* r) {
    RecordPutText(r, dict::Localisation::Code.offset, dict::Localisation::Code.width, "R1");
    RecordPutText(r, dict::Localisation::Libelle.offset, dict::Localisation::Libelle.width, "Primeur");
  });
  Inserer(CFamille::kTableId, [](uint8_t* f) {
    RecordPutText(f, dict::Famille::Code.offset, dict::Famille::Code.width, "FRUITS");
    RecordPutText(f, dict::Famille::Libelle.offset, dict::Famille::Libelle.width, "Fruits & baies");
    RecordPutText(f, dict::Famille::CodeRayon.offset, dict::Famille::CodeRayon.width, "R1");
  });
  for (int i = 0; i < 150; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "FR%03d", i);
    AjouterArticle(code, 2.5, [](uint8_t* a) { RecordPutText(a, CArticle::kCodeFam, CArticle::kCodeFamSize, "FRUITS"); });
  }
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTest::qWait(700);
  CButtonFormRayon& rayons = *frame->GetPadRayons();
  CButtonFormFamille& familles = *frame->GetPadFamilles();
  CButtonFormArticle& articles = *frame->GetPadArticles();
  for (CButtonForm* pad : std::initializer_list<CButtonForm*>{&rayons, &familles, &articles})
    ASSERT_TRUE(pad->isVisible()) << ScreenSize();
  Dedans(rayons, "rayons");
  EXPECT_EQ(rayons.GetBouton(0)->text(), QStringLiteral("Primeur"));
  EXPECT_EQ(familles.GetPane()->windowTitle(), QStringLiteral("Familles d'articles sans rayon"));

  Toucher(rayons.GetBouton(0));
  EXPECT_EQ(rayons.GetBouton(0)->GetCheck(), 1);
  EXPECT_EQ(familles.GetPane()->windowTitle(), QStringLiteral("Familles d'articles du rayon Primeur"));
  Affiche(familles.GetPane()->GetCaption(), "titre des familles");
  Dedans(familles, "familles");
  ASSERT_TRUE(familles.GetBouton(0)->isVisible());
  EXPECT_EQ(familles.GetBouton(0)->text(), QStringLiteral("Fruits && baies"));

  Toucher(familles.GetBouton(0));
  EXPECT_EQ(articles.GetPane()->windowTitle(), QStringLiteral("Articles de la famille Fruits & baies"));
  Affiche(articles.GetPane()->GetCaption(), "titre des articles");
  Dedans(articles, "articles");
  ASSERT_LT(articles.GetNbBoutons(), 150) << ScreenSize();
  EXPECT_EQ(articles.GetBouton(0)->text(), QStringLiteral("FR000"));

  // A touch sells the article once.
  Toucher(articles.GetBouton(0));
  EXPECT_EQ(Lignes(frame->GetTicket()).size(), 1u);

  // ">>" shows the next page; "<<" comes back to the first.
  CXTCaptionCaisse* caption = articles.GetPane()->GetCaption();
  ASSERT_TRUE(caption->GetNextButton()->isVisible());
  EXPECT_FALSE(caption->GetPreviousButton()->isEnabled());
  ASSERT_TRUE(caption->GetNextButton()->isEnabled());
  Toucher(caption->GetNextButton());
  char premier[16];
  std::snprintf(premier, sizeof premier, "FR%03d", articles.GetNbBoutons());
  EXPECT_EQ(articles.GetBouton(0)->text(), QString::fromLatin1(premier)) << ScreenSize();
  EXPECT_TRUE(caption->GetPreviousButton()->isEnabled());
  Toucher(caption->GetPreviousButton());
  EXPECT_EQ(articles.GetBouton(0)->text(), QStringLiteral("FR000"));

  // The program's banner, fitted inside its pane.
  CBandeau& bandeau = *frame->GetBandeau();
  ASSERT_TRUE(bandeau.isVisible());
  const QRect image = bandeau.GetImage()->geometry();
  EXPECT_TRUE(bandeau.rect().contains(image)) << ScreenSize();
  EXPECT_TRUE(image.width() == bandeau.width() || image.height() == bandeau.height()) << ScreenSize();
  EXPECT_FALSE(bandeau.GetImage()->pixmap().isNull());
}

TEST_F(PadsOnScreen, TheFunctionKeysFitTheirPaneAndAToggleKeyFlipsAtATouch) {
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTest::qWait(700);
  CButtonFormDivers& fonctions = *frame->GetPadFonctions();
  ASSERT_TRUE(fonctions.isVisible()) << ScreenSize();
  ASSERT_EQ(fonctions.GetNbBoutons(), 35);
  Dedans(fonctions, "fonctions");
  EXPECT_EQ(fonctions.GetTouche(4569)->text(), QStringLiteral("Quitter"));
  EXPECT_TRUE(fonctions.GetTouche(4569)->isEnabled());
  EXPECT_FALSE(fonctions.GetTouche(4571)->isEnabled());
  // "A imprimer" starts checked and flips at each touch.
  CHoverButtonEx* imprimer = fonctions.GetTouche(7201);
  ASSERT_TRUE(imprimer->isVisible()) << ScreenSize();
  ASSERT_TRUE(imprimer->isEnabled());
  EXPECT_EQ(imprimer->GetCheck(), 1);
  Toucher(imprimer);
  EXPECT_EQ(imprimer->GetCheck(), 0);
  Toucher(imprimer);
  EXPECT_EQ(imprimer->GetCheck(), 1);
}

}  // namespace PadsOnScreenTest
