#include "register/screen/keys/CTouchesCaisse.h"

#include "register/screen/CEcranVenteFrame.h"

bool CTouchesCaisse::Executer(int) { return false; }
