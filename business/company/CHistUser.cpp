#include "business/company/CHistUser.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/company/CConnexions.h"
#include "data/TimeHelpers.h"

CHistUser::CHistUser() : GDataTable(kTableId) {}

long CHistUser::AjouterEvenement(const void* connexion, bool connexion_ouverte) {
  const char* c = static_cast<const char*>(connexion);
  if (!c || c[CConnexions::kNomPoste] == 0) return -1;
  InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  std::memcpy(r + kNomPoste, c + CConnexions::kNomPoste, kNomPosteSize - 1);
  StampNow(r, kDate, kHeure);
  r[kConnexion] = connexion_ouverte ? 1 : 0;
  std::memcpy(r + kCodeUtilisateur, c + CConnexions::kCodeUtilisateur, kCodeUtilisateurSize - 1);
  return Insert();
}

TRALON_TABLE_CLASS(CHistUser);
