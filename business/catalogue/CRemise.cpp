#include "business/catalogue/CRemise.h"
#include "business/catalogue/CopierPlage.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"

void CRemise::InitBuffer() {
  GDataTable::InitBuffer();
  if (!Record()) return;
  Record()[kTypeRemiseVente] = 1;
  Record()[kTypeRemiseAchat] = 1;
}

void CRemise::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  RecordPutText(r, kLibBaseVente, kLibBaseSize, Libelle(r[kBaseVente] == baseCA ? kTexteCA : kTexteQuantite).GetString());
  RecordPutText(r, kLibBaseAchat, kLibBaseSize, Libelle(r[kBaseAchat] == baseCA ? kTexteCA : kTexteQuantite).GetString());
}

bool CRemise::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return GDataTable::DeleteOne(position);
  if (!StartTransaction()) return false;
  CRemiseGrille lignes;
  lignes.SelectRemise(Record());
  bool ok = lignes.DeleteLoop() >= 0;
  ok = ok && RePos(pos) >= 0 && GDataTable::DeleteOne(pos);
  return FinTransaction(*this, ok);
}

long CRemise::Update(long position) {
  if (!Record()) return -1;
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, kJournal, ChampTexte(Record(), kCodeRemise, kCodeRemiseSize), Chaine(), Chaine());
  return GDataTable::Update(position);
}

bool CRemise::CalcRemise(bool vente, int tarif, const uint8_t* grille, double quantite, double montant, double taux,
                         double& valeur, bool& pourcentage) const {
  const uint8_t* r = Record();
  if (!r || (vente && !grille && (tarif < 0 || tarif > 4))) return false;
  const uint8_t base = r[vente ? kBaseVente : kBaseAchat];
  if (base != baseQuantite && base != baseCA) return false;
  bool atteint = false;
  for (int s = 0; s < kNbSeuils; ++s) {
    double seuil = RecordGet<double>(r, (vente ? kSeuilVente : kSeuilAchat) + 8 * s);
    if (seuil == 0) continue;
    if (base == baseCA && taux != 0) MultiplyRounded(seuil, seuil, taux, EAppServices::CurrentDecimals().amounts);
    if ((base == baseQuantite ? quantite : montant) < seuil) continue;
    atteint = true;
    if (!vente) {
      valeur = RecordGet<double>(r, kTauxAchat + 8 * s);
      pourcentage = r[kTypeRemiseAchat] != 0;
    } else if (grille) {
      valeur = RecordGet<double>(grille, CRemiseGrille::kTauxGrille + 8 * s);
      pourcentage = grille[CRemiseGrille::kTypeRemiseGrille] != 0;
    } else {
      valeur = RecordGet<double>(r, kTauxVente + 40 * tarif + 8 * s);
      pourcentage = r[kTypeRemiseVente] != 0;
    }
  }
  return atteint;
}

void CRemiseGrille::SelectRemise(const uint8_t* remise) {
  char code[CRemise::kCodeRemiseSize] = {};
  if (remise) std::strncpy(code, reinterpret_cast<const char*>(remise), CRemise::kCodeRemiseSize - 1);
  SetKeyRange(0, code, CRemise::kCodeRemiseSize, nullptr, 0);
}

bool CRemiseGrille::Chercher(const Chaine& remise, const Chaine& grille) {
  char key[kCleSize] = {};
  std::strncpy(key, remise.GetString(), CRemise::kCodeRemiseSize - 1);
  std::strncpy(key + kCodeGrille, grille.GetString(), kCodeGrilleSize - 1);
  return GetEqual(0, key, kCleSize) >= 0;
}

TRALON_TABLE_CLASS(CRemise);

long CRemise::Dupliquer(const Chaine& source, const Chaine& code) {
  return DupliquerFiche(*this, dict::Remise::CodeRemise.offset, dict::Remise::CodeRemise.width, source, code, nullptr, [&] {
    return CopierPlageCode(dict::RemiseGrille::kTableId, dict::RemiseGrille::CodeRemise.width, source, code);
  });
}
