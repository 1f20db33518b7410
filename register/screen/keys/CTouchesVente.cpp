#include "register/screen/keys/CTouchesVente.h"

#include "register/screen/CEcranVenteFrame.h"

bool CTouchesVente::Executer(int) { return false; }
