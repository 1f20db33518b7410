#pragma once
// The devices a new user's workstation is given, and what the register of
// the demonstration dossier starts with.
//
// A workstation without a device configuration gets three devices of our
// own service objects (framework/opos) whose channel is a file of the
// user's data folder, "Peripheriques" beside the dossiers: the receipt
// printer "Imprimante ticket", the customer display "Afficheur client" and
// the cash drawer "Tiroir caisse" each append what they receive, as a real
// device would get it, to "<name>.txt" there. Nothing is made when the
// workstation has a configuration, and no declaration of a logical device
// that exists is replaced.
//
// The register of the demonstration dossier, when its settings file does
// not exist yet, gets the shop's settings: the default customer, the cash
// mode, the drawer opened on cash payments, and the roles of the virtual
// devices when the workstation's configuration holds them.
#include "base/Chaine.h"

class CRegisterSettings;

namespace poste_virtuel {

inline constexpr const char* kImprimante = "Imprimante ticket";
inline constexpr const char* kAfficheur = "Afficheur client";
inline constexpr const char* kTiroir = "Tiroir caisse";

// "<data folder>/Peripheriques".
Chaine DossierFichiers();
// The file a virtual device writes to.
Chaine FichierPeripherique(const char* nom);

// Makes the virtual configuration when the workstation has none; true when
// it was made now.
bool CreerConfiguration();

// Fills the new settings file of the demonstration register; false when
// it could not be written.
bool PreparerCaisseDemo(CRegisterSettings& settings);

}  // namespace poste_virtuel
