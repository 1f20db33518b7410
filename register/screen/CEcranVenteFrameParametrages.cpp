// The sales screen's screen settings: the sheet of command 6536.
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CBandeau.h"
#include "register/settings/screen/CParamCouleurs.h"

void CEcranVenteFrame::OnParametrages() {
  // The layout as it is now, so that the sheet starts from it.
  EnregistrerDisposition();
  EnregistrerParametrage();
  EnregistrerPads();
  // The banner's pictures are kept in the dossier's pictures folder.
  SImageBandeau image;
  image.lire = [] { return CBandeau::GetFichierImage(true); };
  image.ecrire = [](const Chaine& path) { return CBandeau::SetFichierImage(path, 1); };
  CParamCouleurs::Ouvrir(this, image, [this] { OnParametresModifies(); });
}
