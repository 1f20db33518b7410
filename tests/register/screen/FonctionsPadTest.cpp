// The sales screen's function-key pad on the test dossier of register 7:
// the keys built from the layout or the built-in list, their captions,
// pictures and checks, and how a command is let through.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QTimer>
#include <cstring>
#include <filesystem>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "dict/Societe.h"
#include "framework/wistral/EWistral.h"
#include "register/screen/pads/CButtonFormDivers.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/register/screen/EcranVenteFixture.h"

namespace FonctionsPadTest {

using EcranVenteFixture::EcranVente;
using namespace touches_fonctions;

class Fonctions : public EcranVente {
 protected:
  // The layout's "Divers" section made of `boutons`.
  void Disposition(const std::vector<SBoutonCaisse>& boutons) {
    const Chaine chemin = CFichierBoutons::BuildPath(Chaine(DossierData().c_str()), "007");
    CFichierBoutons fichier;
    fichier.Load(chemin);
    CParamBtnsXML layout;
    layout.ReadFromElement(fichier.HolderDivers());
    for (const SBoutonCaisse& b : boutons) layout.AddBouton()->WriteElement(b);
    ASSERT_TRUE(fichier.Save(true, chemin));
  }
  static SBoutonCaisse Bouton(int commande, const char* donnee = "") {
    SBoutonCaisse b;
    b.code.Format("%d", commande);
    b.data = donnee;
    return b;
  }
  // The pad rebuilt in a grid of `colonnes` × `lignes` keys of 70 × 40.
  static CButtonFormDivers* Pad(CEcranVenteFrame* frame, int colonnes, int lignes) {
    CButtonFormDivers* pad = frame->GetPadFonctions();
    EXPECT_NE(pad, nullptr);
    pad->CalculerDisposition(colonnes * 70, lignes * 40);
    pad->CreerBoutons(true);
    return pad;
  }
  static std::vector<int> Commandes(const CButtonFormDivers* pad) {
    std::vector<int> ids;
    for (int i = 0; i < pad->GetNbBoutons(); ++i) ids.push_back(pad->GetBouton(i)->objectName().mid(3).toInt());
    return ids;
  }
};

TEST_F(Fonctions, TheLayoutsKeysAreAllMadeRowByRowAndAnEmptyOneGivesTheBuiltInKeys) {
  {
    CEcranVenteFrame* frame = Ouvrir();
    CButtonFormDivers* pad = Pad(frame, 6, 5);
    EXPECT_EQ(Commandes(pad), CButtonFormDivers::TouchesFonctionsParDefaut());
    ASSERT_EQ(pad->GetNbBoutons(), 35);
    EXPECT_EQ(pad->GetBouton(0)->text(), QStringLiteral("Quitter"));
    EXPECT_EQ(pad->GetBouton(34)->text(), QStringLiteral("Validation ticket"));
    Fermer();
  }
  std::vector<SBoutonCaisse> boutons;
  for (int i = 0; i < 40; ++i) boutons.push_back(Bouton(CButtonFormDivers::TouchesFonctionsParDefaut()[size_t(i % 35)]));
  Disposition(boutons);
  CEcranVenteFrame* frame = Ouvrir();
  CButtonFormDivers* pad = Pad(frame, 6, 5);
  ASSERT_EQ(pad->GetDisposition().colonnes, 6);
  ASSERT_EQ(pad->GetDisposition().lignes, 5);
  ASSERT_EQ(pad->GetNbBoutons(), 40);
  EXPECT_EQ(pad->GetBouton(0)->geometry(), QRect(QPoint(3, 3), QPoint(66, 36)));
  EXPECT_EQ(pad->GetBouton(7)->geometry().topLeft(), QPoint(73, 43));
  for (int i = 0; i < 40; ++i) EXPECT_EQ(pad->GetBouton(i)->geometry().top() >= 5 * 40, i >= 30) << i;
}

TEST_F(Fonctions, PaymentModeKeysShowTheirModesLabelAndPriceListKeysTheCompanysNames) {
  // The dossier's card mode "CB".
  CModeRegl modes;
  long p = modes.GetFirst(0);
  while (p >= 0 && std::strcmp(static_cast<const char*>(modes.GetBuffer()) + CModeRegl::kCode, "CB") != 0)
    p = modes.GetNext();
  ASSERT_GE(p, 0);
  const QString libelle = QString::fromLatin1(static_cast<const char*>(modes.GetBuffer()) + CModeRegl::kLibelle);
  uint8_t* societe = R::Record(dossier.Societe());
  const char* noms[] = {"Public", "Revendeur", "Grossiste", "Export", "Personnel"};
  for (int i = 0; i < 5; ++i)
    RecordPutText(societe, dict::Societe::NomTarif1.offset + i * dict::Societe::NomTarif1.width,
                  dict::Societe::NomTarif1.width, noms[i]);
  // A code of more than a mode's 6 characters names none.
  Disposition({Bouton(kModeReglement2, "CB"), Bouton(kModeReglement2, "ZZ"), Bouton(kModeReglement2, "CBCBCBC"),
               Bouton(kTarif1), Bouton(kTarif2), Bouton(kTarif3), Bouton(kTarif4), Bouton(kTarif5)});
  CEcranVenteFrame* frame = Ouvrir();
  frame->GetTicket().ChangerTarif(2, 0, false, false);
  CButtonFormDivers* pad = Pad(frame, 3, 4);
  ASSERT_EQ(pad->GetNbBoutons(), 8);
  EXPECT_EQ(pad->GetBouton(0)->text(), libelle);
  EXPECT_TRUE(pad->GetBouton(0)->HasToolTip());
  EXPECT_EQ(pad->GetBouton(1)->text(), QStringLiteral("Mode de règlement 2"));
  EXPECT_EQ(pad->GetBouton(2)->text(), QStringLiteral("Mode de règlement 2"));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(pad->GetBouton(3 + i)->text(), QString::fromLatin1(noms[i]));
    EXPECT_EQ(pad->GetBouton(3 + i)->GetCheck(), i == 2 ? 1 : 0) << i;
  }
  // The ticket moves the check when the price list changes; a touch on a
  // price-list key toggles it.
  frame->GetTicket().ChangerTarif(0, 0, false, false);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pad->GetBouton(3 + i)->GetCheck(), i == 0 ? 1 : 0) << i;
}

TEST_F(Fonctions, AKeyWithoutAPictureShowsItsCaptionWhateverItsHiddenCaptionSays) {
  const std::string image = dossier.Folder() + "/touche.png";
  QImage rouge(20, 20, QImage::Format_RGB32);
  rouge.fill(Qt::red);
  ASSERT_TRUE(rouge.save(QString::fromStdString(image)));
  std::vector<SBoutonCaisse> boutons;
  for (const char* fichier : {"", "/absent/touche.png", image.c_str()}) {
    SBoutonCaisse b = Bouton(kQuitter);
    b.pictureShown = true;
    b.pictureFile = fichier;
    b.captionHidden = true;
    boutons.push_back(b);
  }
  SBoutonCaisse sansImage = Bouton(kQuitter);
  sansImage.pictureFile = image.c_str();
  sansImage.captionHidden = true;
  boutons.push_back(sansImage);
  Disposition(boutons);
  CEcranVenteFrame* frame = Ouvrir();
  CButtonFormDivers* pad = Pad(frame, 2, 2);
  ASSERT_EQ(pad->GetNbBoutons(), 4);
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(pad->GetBouton(i)->text(), QStringLiteral("Quitter")) << i;
    EXPECT_TRUE(pad->GetBouton(i)->GetBitmapSize().isEmpty()) << i;
  }
  EXPECT_TRUE(pad->GetBouton(2)->text().isEmpty());
  EXPECT_FALSE(pad->GetBouton(2)->GetBitmapSize().isEmpty());
}

TEST_F(Fonctions, KeysTakeTheComputedStatesAndCommandsPassTheOneRightsCheck) {
  CEcranVenteFrame* frame = Ouvrir();
  CButtonFormDivers* pad = Pad(frame, 6, 6);
  // An empty ticket: leaving and recall on, the line and payment keys off.
  EXPECT_TRUE(pad->GetTouche(kQuitter)->isEnabled());
  EXPECT_TRUE(pad->GetTouche(kRappelTicket)->isEnabled());
  EXPECT_FALSE(pad->GetTouche(kReglements)->isEnabled());
  EXPECT_FALSE(pad->GetTouche(kSupprimerLigne)->isEnabled());
  EXPECT_EQ(pad->GetTouche(kAImprimer)->GetCheck(), 1);

  EWistral::SetCurrentUserAsking("V2", [](int droit) { return droit != 239 && droit != 228; }, false);
  frame->MAJBoutonsFonctions();
  EXPECT_FALSE(pad->GetTouche(kOuvertureTiroir)->isEnabled());
  struct Cas {
    bool parametrage;
    int commande;
    bool refus;  // the login's message is shown
  };
  for (const Cas& c : {Cas{false, kSupprimerLigne, true}, Cas{false, kClient, false}, Cas{true, kSupprimerLigne, false},
                       Cas{true, kOuvertureTiroir, true}, Cas{false, 12345, false}}) {
    if (c.parametrage != frame->IsModeParametrage()) c.parametrage ? frame->OnModeParametrage() : frame->OnModeVente();
    dossier.Messages().Clear();
    // The customer key opens its list: cancelled.
    if (c.commande == kClient) OnNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    pad->OnCommand(c.commande);
    EXPECT_EQ(dossier.Messages().Messages().size(), c.refus ? 1u : 0u) << c.commande << " " << c.parametrage;
  }
  if (frame->IsModeParametrage()) frame->OnModeVente();
  pad = frame->GetPadFonctions();
  // A shortcut takes the same way.
  dossier.Messages().Clear();
  frame->ExecuterRaccourci(3);  // "Supprimer la ligne"
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
  EWistral::ResetCurrentUser();

  // Outside layout-edit mode a right click opens nothing.
  bool menu = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      menu = true;
      popup->close();
    }
  });
  QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(5, 5), pad->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(pad, &clic);
  QApplication::processEvents();
  EXPECT_FALSE(menu);
  EXPECT_EQ(pad->GetNbBoutons(), 35);
}

}  // namespace FonctionsPadTest
