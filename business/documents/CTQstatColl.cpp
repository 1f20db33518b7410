#include "business/documents/CTQstatColl.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "dict/Ligne.h"

namespace {

namespace Q = dict::TQstatColl;

// The groups of four columns, then the totals.
const DFieldLayout* const kGroupesColl[] = {
    &Q::QteVendu,   &Q::MontantVendu,  &Q::MontantReste,     &Q::MargeLignesVendu, &Q::QteReste,
    &Q::MontantVendu2, &Q::MargeMontantNet, &Q::MontantReste2, &Q::Groupe,          &Q::TaxePremier,
    &Q::TaxeSecond, &Q::TaxesTousColonne, &Q::TaxePremier2, &Q::MontantPourcPremier, &Q::MontantPourcSecond};
const DFieldLayout* const kTotauxColl[] = {
    &Q::QteAchete,   &Q::MontantAchete,         &Q::TaxePremierColonne,  &Q::MontantPourcSecondColonne,
    &Q::MontantAchete2, &Q::MontantPourcPremierColonne, &Q::TaxeSecondColonne, &Q::TaxePremierAchats,
    &Q::MontantVenduColonneLess, &Q::MontantVenduColonneLess2, &Q::TaxesTousColonne2, &Q::TaxePremierColonne2};

double DColl(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

// What remains of the purchases after each column's sales.
void Restes(uint8_t* r) {
  for (int c = 0; c < CTQstatColl::kColonnes; ++c) {
    RecordPut(r, Q::QteReste.At(c), DColl(r, Q::QteAchete.offset) - DColl(r, Q::QteVendu.At(c)));
    RecordPut(r, Q::MontantReste.At(c), DColl(r, Q::MontantAchete2.offset) - DColl(r, Q::MontantVendu.At(c)));
    RecordPut(r, Q::MontantReste2.At(c), DColl(r, Q::MontantAchete.offset) - DColl(r, Q::MontantVendu2.At(c)));
  }
}

}  // namespace

CTQstatColl::CTQstatColl() : GDataTable(kTableId, nullptr, -1, 0, false) { Raz(); }

void CTQstatColl::Raz() {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;
  for (const DFieldLayout* g : kGroupesColl)
    for (int c = 0; c < kColonnes; ++c) RecordPut(r, g->At(c), 0.0);
  for (const DFieldLayout* t : kTotauxColl) RecordPut(r, t->offset, 0.0);
}

void CTQstatColl::AjouterA(uint8_t* total) const {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r || !total) return;
  for (const DFieldLayout* g : kGroupesColl)
    for (int c = 0; c < kColonnes; ++c) RecordPut(total, g->At(c), DColl(total, g->At(c)) + DColl(r, g->At(c)));
  for (const DFieldLayout* t : kTotauxColl) RecordPut(total, t->offset, DColl(total, t->offset) + DColl(r, t->offset));
}

void CTQstatColl::CalcRestes() {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;
  Restes(r);
}

void CTQstatColl::CumulerLigne(uint8_t* r, unsigned colonnes, const uint8_t* ligne, bool achat) {
  namespace L = dict::Ligne;
  if (!r || !ligne) return;
  const double qte = RecordGet<double>(ligne, L::Quantite.offset);
  const double montant = RecordGet<double>(ligne, L::MontantHTNet.offset);
  const double marge = RecordGet<double>(ligne, L::MargeHT.offset);
  auto ajouter = [r](int offset, double valeur) { RecordPut(r, offset, DColl(r, offset) + valeur); };
  if (achat) {
    ajouter(Q::QteAchete.offset, qte);
    ajouter(Q::MontantAchete.offset, montant);
    ajouter(Q::MontantAchete2.offset, montant);
  } else {
    for (int c = 0; c < kColonnes; ++c) {
      if (!(colonnes & (1u << c))) continue;
      ajouter(Q::QteVendu.At(c), qte);
      ajouter(Q::MontantVendu.At(c), montant);
      ajouter(Q::MargeLignesVendu.At(c), marge);
      ajouter(Q::MontantVendu2.At(c), montant - marge);
    }
  }
  Restes(r);
}
