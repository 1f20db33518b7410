// The customer-display preview of the sales screen: its lines laid out
// from the screen settings, what is shown with and without a ticket, the
// clock in layout-edit mode and during a drag, and the welcome text.
#include <gtest/gtest.h>

#include <QMenu>
#include <QRubberBand>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/screen/CAfficheurForm.h"
#include "register/touch/CScrollTxt.h"
#include "tests/register/screen/EcranVenteFixture.h"

namespace AfficheurTest {

using EcranVenteFixture::EcranVente;
namespace fs = std::filesystem;

class Afficheur : public EcranVente {
 protected:
  static ERegKey Cle(const char* sous) { return screen_store::PaneKey("Afficheur", sous); }
  static void Position(const char* ligne, float l, float t, float r, float b) {
    const float p[4] = {l, t, r, b};
    ASSERT_TRUE(Cle(ligne)["Position"].Set(p, int(sizeof p)));
  }
  static std::string Lire(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::string Dossier() const { return dossier.Folder() + "/accueil"; }
  std::unique_ptr<CAfficheurForm> Pane(const std::string& dossierAccueil) {
    auto pane = std::make_unique<CAfficheurForm>(nullptr, Chaine(dossierAccueil.c_str()));
    pane->resize(500, 300);
    return pane;
  }
};

TEST_F(Afficheur, AnEmptyStoreShowsElevenLinesAtTheirDefaultPlaces) {
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_NE(frame, nullptr);
  CAfficheurForm* pane = frame->GetAfficheurForm();
  ASSERT_NE(pane, nullptr);
  // No ticket: the welcome text alone, whatever the flags say.
  frame->GetEtat().ticketOuvert = false;
  pane->AppliquerVisibilite();
  for (int i = 0; i < CAfficheurForm::kNbLignes; ++i) EXPECT_TRUE(pane->GetCaption(i)->isHidden()) << i;
  EXPECT_FALSE(pane->GetScrollTxt()->isHidden());
  // A ticket open: the lines by their flags, the day's turnover and the
  // article count hidden.
  frame->GetEtat().ticketOuvert = true;
  pane->AppliquerVisibilite();
  int montrees = 0;
  for (int i = 0; i < CAfficheurForm::kNbLignes; ++i) montrees += pane->GetCaption(i)->isHidden() ? 0 : 1;
  EXPECT_EQ(montrees, 11);
  EXPECT_TRUE(pane->GetCaption(CAfficheurForm::kCAJour)->isHidden());
  EXPECT_TRUE(pane->GetCaption(CAfficheurForm::kNbArticles)->isHidden());
  EXPECT_TRUE(pane->GetScrollTxt()->isHidden());
  const int w = pane->width(), h = pane->height();
  ASSERT_GT(w, 0);
  for (int i = 0; i < CAfficheurForm::kNbLignes; ++i)
    EXPECT_EQ(pane->GetCaption(i)->geometry(), CAfficheurForm::RectDefaut(i, w, h)) << i;
  const CXTCaptionAfficheur* client = pane->GetCaption(CAfficheurForm::kClient);
  EXPECT_STREQ(client->GetLogFont().faceName, "Verdana");
  EXPECT_EQ(client->GetLogFont().height, -13);
  EXPECT_EQ(client->GetTextColour(), 0x80u);
  EXPECT_EQ(client->GetFaceColour(), screen_store::kOrange);
  // The frame's texts reach the lines.
  pane->textes[CAfficheurForm::kClient] = "DUPONT";
  pane->UpdateCaptions();
  EXPECT_EQ(client->text(), QStringLiteral("DUPONT"));
  EXPECT_EQ(client->GetBorderWidth(), 0);
}

TEST_F(Afficheur, AStoredPositionPlacesALineOnlyWhenItHasASize) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Cas {
    const char* ligne;
    int index;
    float l, t, r, b;
    bool place;
  } cas[] = {
      {"Client", CAfficheurForm::kClient, 10, 10, 10, 50, false},      // left equals right
      {"Vendeur", CAfficheurForm::kVendeur, 10, 20, 30, 20, false},    // top equals bottom
      {"Tarif", CAfficheurForm::kTarif, nan, 0, 50, 50, false},        // not a number
      {"Montant", CAfficheurForm::kMontant, 10, 20, 30, 60, true},
      {"Sous-total", CAfficheurForm::kSousTotal, 30, 60, 10, 20, true},  // stored backwards
  };
  for (const Cas& c : cas) Position(c.ligne, c.l, c.t, c.r, c.b);
  // Bytes of another length than 16 are no position.
  ASSERT_TRUE(Cle("Heure")["Position"].Set("abc", 3));
  auto pane = Pane(Dossier());
  pane->ChargerParametrage(false);
  for (const Cas& c : cas) {
    const QRect attendu = c.place ? QRect(QPoint(50, 60), QPoint(149, 179)) : CAfficheurForm::RectDefaut(c.index, 500, 300);
    EXPECT_EQ(pane->GetCaption(c.index)->geometry(), attendu) << c.ligne;
  }
  EXPECT_EQ(pane->GetCaption(CAfficheurForm::kHeure)->geometry(), CAfficheurForm::RectDefaut(CAfficheurForm::kHeure, 500, 300));
  // Saved and read again at another size, the placed line keeps its share.
  pane->EnregistrerParametrage();
  pane->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  pane->resize(1000, 600);
  QApplication::processEvents();
  EXPECT_EQ(pane->GetCaption(CAfficheurForm::kMontant)->geometry(), QRect(100, 120, 200, 240));
}

TEST_F(Afficheur, TheClockKeepsTheLayoutBorderAndLeavesADraggedLineAlone) {
  auto pane = Pane(Dossier());
  pane->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  EXPECT_EQ(pane->GetTimer().interval(), 1000);
  EXPECT_TRUE(pane->GetTimer().isActive());
  CXTCaptionAfficheur* date = pane->GetCaption(CAfficheurForm::kDate);
  CXTCaptionAfficheur* heure = pane->GetCaption(CAfficheurForm::kHeure);
  pane->OnTimer();
  EXPECT_EQ(date->GetBorderWidth(), 0);
  EXPECT_FALSE(date->text().isEmpty());
  pane->SetModeParametrage(true);
  for (int tick = 0; tick < 2; ++tick) {
    pane->OnTimer();
    EXPECT_EQ(date->GetBorderWidth(), 2);
    EXPECT_EQ(heure->GetBorderWidth(), 2);
  }
  // The samples of the layout, all lines shown by their flags.
  EXPECT_EQ(pane->GetCaption(CAfficheurForm::kQuantite)->text(), QStringLiteral("2"));
  EXPECT_FALSE(pane->GetCaption(CAfficheurForm::kClient)->isHidden());
  // A click selects a line; a press in its tracker drags it.
  CXTCaptionAfficheur* montant = pane->GetCaption(CAfficheurForm::kMontant);
  QTest::mouseClick(montant, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_NE(pane->GetTracker(), nullptr);
  EXPECT_EQ(pane->GetSelection(), montant);
  EXPECT_EQ(pane->GetTracker()->geometry(), montant->geometry());
  const QPoint depart = montant->geometry().center();
  QTest::mousePress(pane.get(), Qt::LeftButton, {}, depart);
  date->ModifyCaptionStyle(2, QStringLiteral("avant"));
  pane->OnTimer();
  EXPECT_EQ(date->text(), QStringLiteral("avant"));
  QMouseEvent deplace(QEvent::MouseMove, QPointF(depart - QPoint(20, 10)), pane->mapToGlobal(QPointF(depart - QPoint(20, 10))),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(pane.get(), &deplace);
  const QRect avant = montant->geometry();
  QTest::mouseRelease(pane.get(), Qt::LeftButton, {}, depart - QPoint(20, 10));
  EXPECT_EQ(montant->geometry(), avant.translated(-20, -10));
  pane->OnTimer();
  EXPECT_NE(date->text(), QStringLiteral("avant"));
  // Leaving the layout: no border, and the line where it was left.
  pane->SetModeParametrage(false);
  pane->OnTimer();
  EXPECT_EQ(date->GetBorderWidth(), 0);
  EXPECT_EQ(montant->geometry(), avant.translated(-20, -10));
  EXPECT_EQ(pane->GetTracker(), nullptr);
}

TEST_F(Afficheur, TheWelcomeTextComesFromItsFileOrTheDefault) {
  const QString defaut = QStringLiteral("Bonjour et bienvenue !!!");
  fs::create_directories(Dossier());
  const std::string fichier = Dossier() + "/Accueil.txt";
  {
    // Missing: created with the default text.
    auto pane = Pane(Dossier());
    EXPECT_EQ(pane->GetScrollTxt()->GetText(), defaut);
    EXPECT_EQ(Lire(fichier), "Bonjour et bienvenue !!!");
  }
  {
    // A folder that cannot take the file: the default text all the same.
    auto pane = Pane(Dossier() + "/absent");
    EXPECT_EQ(pane->GetScrollTxt()->GetText(), defaut);
    EXPECT_FALSE(fs::exists(Dossier() + "/absent"));
  }
  {
    // Windows-1252 text, its line ends as typed.
    std::ofstream(fichier, std::ios::binary) << "Caf\xE9 \x80 5\r\nMerci";
    auto pane = Pane(Dossier());
    EXPECT_EQ(pane->GetScrollTxt()->GetText(), QStringLiteral("Café € 5\nMerci"));
  }
  {
    // Too long: the default text, the file left as it is.
    const std::string long_(size_t(CAfficheurForm::kMaxAccueil) + 1, 'x');
    std::ofstream(fichier, std::ios::binary) << long_;
    auto pane = Pane(Dossier());
    EXPECT_EQ(pane->GetScrollTxt()->GetText(), defaut);
    EXPECT_EQ(Lire(fichier), long_);
  }
}

TEST_F(Afficheur, TheLayoutMenuShowsHidesAndInvertsLines) {
  auto pane = Pane(Dossier());
  EXPECT_EQ(pane->MenuAfficheur(), nullptr);
  pane->OnCommande(CAfficheurForm::CommandeLigne(CAfficheurForm::kClient));
  EXPECT_TRUE(pane->IsAffiche(CAfficheurForm::kClient));
  pane->SetModeParametrage(true);
  std::unique_ptr<QMenu> menu = pane->MenuAfficheur();
  ASSERT_NE(menu, nullptr);
  QStringList items;
  for (QAction* a : menu->actions())
    items << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? QStringLiteral("*") : QString()));
  EXPECT_EQ(items.join(QLatin1Char('|')),
            QStringLiteral("Client*|Vendeur*|Quantité*|Désignation*|Montant*|Sous-total*|Tarif*|Chiffre d'affaires du jour|"
                           "Chiffre d'affaires*|Nombre de passages en caisse*|Date*|Heure*|Nombre d'Articles|-|"
                           "Inverser l'afficheur|Couleur de fond"));
  pane->OnCommande(CAfficheurForm::CommandeLigne(CAfficheurForm::kNbArticles));
  pane->OnCommande(CAfficheurForm::CommandeLigne(CAfficheurForm::kClient));
  pane->OnCommande(CAfficheurForm::kCmdInverser);
  EXPECT_TRUE(pane->IsAffiche(CAfficheurForm::kNbArticles));
  EXPECT_FALSE(pane->IsAffiche(CAfficheurForm::kClient));
  EXPECT_FALSE(pane->GetCaption(CAfficheurForm::kNbArticles)->isHidden());
  EXPECT_TRUE(pane->GetCaption(CAfficheurForm::kClient)->isHidden());
  // Only the quantity, designation, amounts and price list turn.
  for (int i = 0; i < CAfficheurForm::kNbLignes; ++i) {
    const bool tourne = i == CAfficheurForm::kQuantite || i == CAfficheurForm::kDesignation ||
                        i == CAfficheurForm::kMontant || i == CAfficheurForm::kSousTotal || i == CAfficheurForm::kTarif;
    EXPECT_EQ(pane->GetCaption(i)->IsInverse(), tourne) << i;
  }
  // Kept: a new pane reads the same.
  auto relu = Pane(Dossier());
  EXPECT_TRUE(relu->IsInverse());
  EXPECT_TRUE(relu->IsAffiche(CAfficheurForm::kNbArticles));
  EXPECT_FALSE(relu->IsAffiche(CAfficheurForm::kClient));
}

// The ticket writes the pane's texts through the frame: a sale shows its
// salesperson, price list and amount still due there.
TEST_F(Afficheur, TheSaleInProgressWritesItsTextsIntoThePane) {
  AjouterArticle("PAIN", 1.5);
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_NE(frame, nullptr);
  CAfficheurForm* pane = frame->GetAfficheurForm();
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(frame->GetAfficheur(), nullptr);
  ASSERT_NE(frame->GetTicket().AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(pane->GetCaption(CAfficheurForm::kClient)->text(), QStringLiteral("Divers"));
  EXPECT_FALSE(pane->GetCaption(CAfficheurForm::kTarif)->text().isEmpty());
  EXPECT_TRUE(pane->GetCaption(CAfficheurForm::kCA)->text().startsWith(QStringLiteral("C.A. : ")));
  EXPECT_FALSE(pane->GetCaption(CAfficheurForm::kSousTotal)->text().isEmpty());
  // The sale's lines in place of the welcome text, then the welcome text
  // again once the sale is over.
  EXPECT_FALSE(pane->GetCaption(CAfficheurForm::kSousTotal)->isHidden());
  EXPECT_TRUE(pane->GetScrollTxt()->isHidden());
  frame->GetTicket().NouveauTicket(false, false);
  EXPECT_TRUE(pane->GetCaption(CAfficheurForm::kSousTotal)->isHidden());
  EXPECT_FALSE(pane->GetScrollTxt()->isHidden());
}

TEST_F(Afficheur, TheTotalShowsTheAmountDueAndTheArticleCount) {
  auto pane = Pane(Dossier());
  pane->textes[CAfficheurForm::kQuantite] = "2";
  pane->textes[CAfficheurForm::kSousTotal] = "9.00";
  pane->AfficherTotal(12.5, "EUR", 3);
  EXPECT_EQ(pane->GetCaption(CAfficheurForm::kNbArticles)->text(), QStringLiteral("03"));
  EXPECT_EQ(pane->GetCaption(CAfficheurForm::kMontant)->text(), QStringLiteral("12.50 EUR"));
  EXPECT_TRUE(pane->GetCaption(CAfficheurForm::kQuantite)->text().isEmpty());
  EXPECT_TRUE(pane->GetCaption(CAfficheurForm::kSousTotal)->text().isEmpty());
}

}  // namespace AfficheurTest
