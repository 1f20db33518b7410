#include "business/company/CConnexions.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <vector>

#include "business/company/CHistUser.h"
#include "data/TimeHelpers.h"
#include "framework/wistral/EWistral.h"

CConnexions::CConnexions() : GDataTable(kTableId) {}

Chaine CConnexions::NomPoste() const {
  Chaine name;
  name.GetComputerName();
  return name;
}

long CConnexions::ChercherPoste(const Chaine& poste) {
  char key[kNomPosteSize];
  poste.CopyToBuffer(key, kNomPosteSize);
  return GetEqual(0, key, kNomPosteSize);
}

// The count and its history event are written together, in a transaction
// that holds the dossier's write lock from the first read: two programs of
// one computer connecting at once both count.
long CConnexions::Connecter() {
  const Chaine poste = NomPoste();
  if (poste.IsEmpty()) return -1;
  if (!StartTransaction()) return -1;
  const long found = ChercherPoste(poste);
  int16_t count = 0;
  if (found >= 0)
    std::memcpy(&count, static_cast<const uint8_t*>(GetBuffer()) + kNbConnexions, sizeof count);
  else
    InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  // The login library keeps a code and rights for each user, no name or
  // address: the code alone describes the user.
  std::memset(r, 0, kNomPoste);
  EWistral::GetCurrentUserCode().CopyToBuffer(reinterpret_cast<char*>(r) + kCodeUtilisateur,
                                              kCodeUtilisateurSize);
  poste.CopyToBuffer(reinterpret_cast<char*>(r) + kNomPoste, kNomPosteSize);
  StampNow(r, kDateConnexion, kHeureConnexion);
  count = found >= 0 ? static_cast<int16_t>(count + 1) : 1;
  std::memcpy(r + kNbConnexions, &count, sizeof count);
  long pos = found >= 0 ? Update(found) : Insert();
  CHistUser history;
  if (pos >= 0 && history.AjouterEvenement(r, true) < 0) pos = -1;
  if (pos < 0) {
    AbortTransaction();
    return -1;
  }
  return CloseTransaction() ? pos : -1;
}

long CConnexions::Deconnecter() {
  const Chaine poste = NomPoste();
  if (poste.IsEmpty()) return -1;
  if (!StartTransaction()) return -1;
  long pos = ChercherPoste(poste);
  if (pos < 0) {
    CloseTransaction();
    return -1;
  }
  auto* r = static_cast<uint8_t*>(GetBuffer());
  int16_t count = 0;
  std::memcpy(&count, r + kNbConnexions, sizeof count);
  count = static_cast<int16_t>(count - 1);
  std::memcpy(r + kNbConnexions, &count, sizeof count);
  // The record as it was read names the computer and the user of the
  // event, also once it is deleted.
  const std::vector<uint8_t> record(r, r + GetSizeBuffer());
  if (count > 0) {
    pos = Update(pos);
  } else if (!DeleteOne(pos)) {
    pos = -1;
  }
  CHistUser history;
  if (pos >= 0 && history.AjouterEvenement(record.data(), false) < 0) pos = -1;
  if (pos < 0) {
    AbortTransaction();
    return -1;
  }
  return CloseTransaction() ? pos : -1;
}

TRALON_TABLE_CLASS(CConnexions);
