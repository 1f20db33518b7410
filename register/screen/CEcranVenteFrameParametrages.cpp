// The sales screen's screen settings: the sheet of command 6536.
#include "register/screen/CAfficheurForm.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CBandeau.h"
#include "register/settings/screen/CParamCouleurs.h"
#include "register/touch/CXTPDockingPaneCaisse.h"

void CEcranVenteFrame::OnParametrages() {
  // The layout as it is now, so that the sheet starts from it.
  EnregistrerDisposition();
  EnregistrerParametrage();
  EnregistrerPads();
  // The banner's pictures are kept in the dossier's pictures folder.
  SImageBandeau image;
  image.lire = [] { return CBandeau::GetFichierImage(true); };
  image.ecrire = [](const Chaine& path) { return CBandeau::SetFichierImage(path, 1); };
  // What a theme saves and applies of the screen; a theme's picture is
  // kept in the themes folder.
  SEcranTheme theme;
  theme.enregistrerDisposition = [this] { return EnregistrerDisposition(); };
  theme.chargerDisposition = [this] { return m_PaneManager->LoadDockingLayout(); };
  theme.enregistrerBoutons = [this](const Chaine& path) { return m_XmlAffichage.Save(true, path); };
  theme.chargerBoutons = [this](const Chaine& path) {
    OuvrirFichierAffichage(path);
    CompleterTouchesFonctions();
  };
  theme.fichierBoutons = m_strFichierAffichage;
  theme.appliquerAfficheur = [this] {
    if (!m_pAfficheur) return;
    m_pAfficheur->ChargerParametrage(false);
    m_pAfficheur->UpdateCaptions();
  };
  theme.redessiner = [this] {
    m_PaneManager->RedrawPanes();
    repaint();
  };
  theme.lireImage = [] { return CBandeau::GetFichierImage(true); };
  theme.copierImageTheme = [](const Chaine& path) { return CBandeau::SetFichierImage(path, 2); };
  CParamCouleurs::Ouvrir(this, image, [this] { OnParametresModifies(); }, theme);
}
