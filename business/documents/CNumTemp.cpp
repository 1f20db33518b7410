#include "business/documents/CNumTemp.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/orvasse/ESchema.h"

namespace {

constexpr int32_t kCleCompteur = 1;

Chaine CheminCompteur() {
  const ESchema* schema = ESchema::GetCurrent();
  return (schema ? schema->GetTempFolder() : Chaine::GetTempPath()) + "/" + CNumTemp::kNomFichier;
}

// The types whose working copies take the prefix of their company counter.
bool PrefixeDeSociete(uint8_t type) {
  switch (type) {
    case TypePiece::kCommandeFournisseur: case TypePiece::kFactureFournisseur: case TypePiece::kEntreeStock:
    case TypePiece::kDevis: case TypePiece::kCommandeClient: case TypePiece::kBonLivraison:
    case TypePiece::kFacture: case TypePiece::kSortieStock: case TypePiece::kOrdreFabrication:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A file of its own that outlives the table object: the counter lasts as
// long as the workstation's temporary folder.
CNumTemp::CNumTemp() : GDataTable(kTableId, CheminCompteur().GetString(), 0, 0, false) {
  // Another process of the workstation may be making the file this very
  // moment: opening waits for it a little.
  for (int essai = 0; IsError() != 0 && essai < 50; ++essai) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    AttachTable(kTableId, CheminCompteur().GetString(), 0, 0, false, false);
  }
}

long CNumTemp::Reserver(int32_t numero) {
  if (!StartTransaction()) return -1;
  const long pos = ReserverDansTransaction(numero);
  if (pos < 0) {
    AbortTransaction();
    return -1;
  }
  return CloseTransaction() ? pos : -1;
}

long CNumTemp::ReserverDansTransaction(int32_t numero) {
  const int32_t cle = kCleCompteur;
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (GetEqual(0, &cle, sizeof cle) < 0) {
    InitBuffer();
    RecordPut<int32_t>(r, kCle, kCleCompteur);
    RecordPut<int32_t>(r, kDernierNumero, numero);
    return Insert();
  }
  if (static_cast<uint32_t>(numero) > RecordGet<uint32_t>(r, kDernierNumero)) {
    RecordPut<int32_t>(r, kDernierNumero, numero);
    return Update(GetCurrent());
  }
  return GetCurrent();
}

void CNumTemp::GetNumeroSuivant(uint8_t type, char* prefixe, int32_t& numero) {
  // The transaction holds the file's write lock from the first read on.
  if (StartTransaction()) {
    long pos = ReserverDansTransaction(numero);
    if (pos >= 0) {
      auto* r = static_cast<uint8_t*>(GetBuffer());
      const int32_t suivant = RecordGet<int32_t>(r, kDernierNumero) + 1;
      RecordPut<int32_t>(r, kDernierNumero, suivant);
      pos = Update(pos);
      if (pos >= 0 && CloseTransaction()) numero = suivant;
      else if (pos < 0) AbortTransaction();
    } else {
      AbortTransaction();
    }
  }
  if (PrefixeDeSociete(type)) {
    if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
      const int offset = CSociete::GetOffsetCompteur(type);
      std::memset(prefixe, 0, CSociete::kTaillePrefixe);
      std::memcpy(prefixe, societe + offset, strnlen(reinterpret_cast<const char*>(societe + offset),
                                                     CSociete::kTaillePrefixe - 1));
    }
  }
}
