#include "business/catalogue/CArtInventaire.h"

#include <cstring>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"

namespace {

constexpr int kCleSize = CArtInventaire::kCodeDepotSize + CArtInventaire::kCodeArtSize + 1;

Chaine CodeDepotCache(int i) {
  return Chaine(reinterpret_cast<const char*>(CDepot::GetCacheEntry(i) + CDepot::kCacheCode), CDepot::kCodeSize,
                true);
}

}  // namespace

CArtInventaire::CArtInventaire() : GDataTable(kTableId) {}

void CArtInventaire::CalcExtensions() {
  uint8_t* r = Record();
  if (!r) return;
  const Chaine prefixe(reinterpret_cast<const char*>(r + kPrefixe), kPrefixeSize, true);
  Chaine libelle;
  libelle.Format("%s%s%d", prefixe.GetString(), prefixe.IsEmpty() ? "" : " ", RecordGet<int32_t>(r, kNumero));
  std::memset(r + kLibelle, 0, kLibelleSize);
  std::strncpy(reinterpret_cast<char*>(r + kLibelle), libelle.GetString(), kLibelleSize - 1);
}

long CArtInventaire::Find(const Chaine& article, const Chaine& depot, bool valide) {
  char key[kCleSize];
  PutCode(key, depot, kCodeDepotSize);
  PutCode(key + kCodeDepotSize, article, kCodeArtSize);
  key[kCleSize - 1] = valide ? 1 : 0;
  return GetEqual(kCleDepotArticle, key, kCleSize);
}

bool CArtInventaire::SupprimerCourant(long pos) {
  BeginDelete();
  const bool ok = DeleteOne(pos);
  EndDelete();
  return ok;
}

bool CArtInventaire::FinTransaction(bool ok) {
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

bool CArtInventaire::Enregistrer(const Chaine& article, const Chaine& depot, int64_t idInventaire,
                                 const EDate& date, bool remplacer) {
  if (!Record()) return false;
  char prefixe[kPrefixeSize];
  int32_t numero = 0;
  CDepot::SplitIdInventaire(idInventaire, prefixe, numero);
  if (!StartTransaction()) return false;
  const long pos = Find(article, depot, false);
  if (pos >= 0) {
    if (!remplacer && std::memcmp(Record() + kPrefixe, prefixe, kPrefixeSize) == 0 &&
        RecordGet<int32_t>(Record(), kNumero) == numero) {
      bool ok = Lock(pos, true) >= 0 && RePos(pos) >= 0;
      if (ok) {
        ++Record()[kNbSaisies];
        ok = Update(pos) >= 0;
      }
      Unlock();
      return FinTransaction(ok);
    }
    if (!SupprimerCourant(pos)) return FinTransaction(false);
  }
  InitBuffer();
  uint8_t* r = Record();
  PutCode(reinterpret_cast<char*>(r + kCodeArt), article, kCodeArtSize);
  PutCode(reinterpret_cast<char*>(r + kCodeDepot), depot, kCodeDepotSize);
  std::memcpy(r + kPrefixe, prefixe, kPrefixeSize);
  RecordPut(r, kNumero, numero);
  r[kValide] = 0;
  RecordPut(r, kDate, date);
  return FinTransaction(Insert() >= 0);
}

Chaine CArtInventaire::GetAutreInventaire(const Chaine& article, const Chaine& depot, int64_t idInventaire) {
  if (!Record() || Find(article, depot, false) < 0) return Chaine();
  char prefixe[kPrefixeSize];
  int32_t numero = 0;
  CDepot::SplitIdInventaire(idInventaire, prefixe, numero);
  if (std::memcmp(Record() + kPrefixe, prefixe, kPrefixeSize) == 0 && RecordGet<int32_t>(Record(), kNumero) == numero)
    return Chaine();
  CalcExtensions();
  return Chaine(reinterpret_cast<const char*>(Record() + kLibelle), kLibelleSize, true);
}

bool CArtInventaire::RetirerSaisie(const Chaine& article, const Chaine& depot, int64_t idInventaire) {
  if (!Record()) return false;
  char prefixe[kPrefixeSize];
  int32_t numero = 0;
  CDepot::SplitIdInventaire(idInventaire, prefixe, numero);
  const long pos = Find(article, depot, false);
  if (pos < 0 || std::memcmp(Record() + kPrefixe, prefixe, kPrefixeSize) != 0 ||
      RecordGet<int32_t>(Record(), kNumero) != numero)
    return true;
  if (!StartTransaction()) return false;
  if (Record()[kNbSaisies] == 0) return FinTransaction(SupprimerCourant(pos));
  bool ok = Lock(pos, true) >= 0 && RePos(pos) >= 0;
  if (ok) {
    --Record()[kNbSaisies];
    ok = Update(pos) >= 0;
  }
  Unlock();
  return FinTransaction(ok);
}

bool CArtInventaire::EnregistrerTousDepots(const Chaine& article, int64_t idInventaire, const EDate& date,
                                           bool remplacer) {
  if (!StartTransaction()) return false;
  bool ok = true;
  for (int i = 1; ok && i < CDepot::GetNbCache(); ++i)
    ok = Enregistrer(article, CodeDepotCache(i), idInventaire, date, remplacer);
  return FinTransaction(ok);
}

bool CArtInventaire::SupprimerInventaire(const char* prefixe, int32_t numero) {
  char key[kPrefixeSize + 4] = {};
  std::strncpy(key, prefixe, kPrefixeSize);
  std::memcpy(key + kPrefixeSize, &numero, 4);
  SetKeyRange(kCleInventaire, key, sizeof key, nullptr, 0);
  const bool ok = DeleteLoop() >= 0;
  SetKeyRange(kCleInventaire, nullptr, 0, nullptr, 0);
  return ok;
}

bool CArtInventaire::ValiderInventaire(int64_t idInventaire, bool partiel) {
  char prefixe[kPrefixeSize];
  int32_t numero = 0;
  CDepot::SplitIdInventaire(idInventaire, prefixe, numero);
  if (!Record() || !StartTransaction()) return false;
  bool ok = true;
  if (!partiel) {
    GDataTable pieces(LigneStock::kTablePiece);
    char cle[LigneStock::kIdentiteSize] = {static_cast<char>(LigneStock::typeInventaire)};
    std::memcpy(cle + 1, prefixe, kPrefixeSize);
    std::memcpy(cle + 5, &numero, 4);
    if (pieces.GetEqual(0, cle, sizeof cle) < 0) return FinTransaction(false);
    const Chaine depot = LigneStock::Texte(static_cast<const uint8_t*>(pieces.GetBuffer()), LigneStock::kPieceDepot,
                                           LigneStock::kCodeDepotSize);
    std::vector<Chaine> depots;
    if (!depot.IsEmpty()) depots.push_back(depot);
    else
      for (int i = 1; i < CDepot::GetNbCache(); ++i) depots.push_back(CodeDepotCache(i));
    for (const Chaine& code : depots) {
      char key[kCodeDepotSize];
      PutCode(key, code, kCodeDepotSize);
      SetKeyRange(kCleDepotArticle, key, kCodeDepotSize, nullptr, 0);
      ok = ok && DeleteLoop() >= 0;
    }
    SetKeyRange(kCleDepotArticle, nullptr, 0, nullptr, 0);
    return FinTransaction(ok);
  }
  // Rotating inventory: the positions first, as the writes move the records
  // within the key.
  char key[kPrefixeSize + 4];
  std::memcpy(key, prefixe, kPrefixeSize);
  std::memcpy(key + kPrefixeSize, &numero, 4);
  std::vector<long> positions;
  SetKeyRange(kCleInventaire, key, sizeof key, nullptr, 0);
  for (long p = GetFirst(kCleInventaire); p >= 0; p = GetNext()) positions.push_back(p);
  SetKeyRange(kCleInventaire, nullptr, 0, nullptr, 0);
  for (long p : positions) {
    if (!ok) break;
    if (RePos(p) < 0) continue;
    if (Record()[kValide]) continue;
    const Chaine article = LigneStock::Texte(Record(), kCodeArt, kCodeArtSize);
    const Chaine depot = LigneStock::Texte(Record(), kCodeDepot, kCodeDepotSize);
    const long valide = Find(article, depot, true);
    if (valide >= 0 && valide != p) {
      const bool autre = std::memcmp(Record() + kPrefixe, key, kPrefixeSize) != 0 ||
                         RecordGet<int32_t>(Record(), kNumero) != numero;
      if (autre && !SupprimerCourant(valide)) ok = false;
    }
    if (!ok) break;
    ok = Lock(p, true) >= 0 && RePos(p) >= 0;
    if (ok) {
      Record()[kValide] = 1;
      ok = Update(p) >= 0;
    }
    Unlock();
  }
  return FinTransaction(ok);
}

bool CArtInventaire::DevaliderInventaire(const uint8_t* piece, ListeProgression* progression) {
  if (progression) progression->SetTitre(kTitreTournant);
  if (!piece || CDepot::GetNbCache() <= 2 || !piece[LigneStock::kPieceTournant]) return true;
  char key[kPrefixeSize + 4];
  std::memcpy(key, piece + LigneStock::kPiecePrefixe, kPrefixeSize);
  std::memcpy(key + kPrefixeSize, piece + LigneStock::kPieceNumero, 4);
  std::vector<long> positions;
  SetKeyRange(kCleInventaire, key, sizeof key, nullptr, 0);
  for (long p = GetFirst(kCleInventaire); p >= 0; p = GetNext()) positions.push_back(p);
  SetKeyRange(kCleInventaire, nullptr, 0, nullptr, 0);
  if (!StartTransaction()) return false;
  bool ok = true;
  for (long p : positions) {
    ok = Lock(p, true) >= 0 && RePos(p) >= 0;
    if (!ok) break;
    if (progression) {
      Chaine ligne;
      ligne.Format(kLigneArticle, LigneStock::Texte(Record(), kCodeArt, kCodeArtSize).GetString());
      progression->Ajouter(ligne);
    }
    Record()[kValide] = 0;
    ok = Update(p) >= 0;
    Unlock();
    if (!ok) break;
  }
  Unlock();
  return FinTransaction(ok);
}

EDate CArtInventaire::GetDateInventaire(const Chaine& article, const Chaine& depot, bool valide) {
  EDate date = valide ? CDepot::GetDateDernierInventaireComplet(depot) : CDepot::GetDateInventaireCompletEnCours(depot);
  if (Find(article, depot, valide) >= 0) {
    const EDate propre = RecordGet<EDate>(Record(), kDate);
    if (propre > date) date = propre;
  }
  return date;
}

bool CArtInventaire::IsPosterieurInventaire(const Chaine& article, const Chaine& depot, const EDate& reference,
                                            const EDate& effet) {
  const EDate inventaire = GetDateInventaire(article, depot, true);
  return effet.IsValid() ? effet >= inventaire : reference >= inventaire;
}
