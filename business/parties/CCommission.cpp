// The commission operations of the representatives: one formula applied
// to one line or one document, the commission going to the buffer's
// Commission field.
#include <cmath>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CFormule.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"

namespace {

// "Exclure les frais de port des commissions sur CA" of the company.
constexpr int kSocieteExclurePort = dict::Societe::CASurCommissionsPort.offset;
// The line's net margin, computed with the line's amounts.
constexpr int kLigneMargeNette = dict::Ligne::MargeNette.offset;

bool EstFrontOffice() { return EAppServices::Get() && EAppServices::Get()->IsFrontOffice(); }

bool ExclurePort() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[kSocieteExclurePort] != 0;
}

// Whether the document's currency differs from the company's.
bool EnDevise(const uint8_t* piece) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return false;
  return std::strncmp(reinterpret_cast<const char*>(piece + CPiece::kCodeDevise),
                      reinterpret_cast<const char*>(societe + CSociete::kCodeDevise), 9) != 0;
}

// The document's turnover before tax, without shipping when the company
// excludes it from commissions.
double CAPiece(const uint8_t* piece) {
  double ca = RecordGet<double>(piece, CPiece::kTotalHTNetPort);
  if (ExclurePort()) ca -= RecordGet<double>(piece, CPiece::kFraisPortHT);
  return ca;
}

bool MemeCode(const uint8_t* a, int offsetA, const uint8_t* b, int offsetB, int size) {
  return std::strncmp(reinterpret_cast<const char*>(a + offsetA), reinterpret_cast<const char*>(b + offsetB),
                      static_cast<size_t>(size)) == 0;
}

}  // namespace

double CRepresentant::Commission() const { return Record() ? RecordGet<double>(Record(), kCommission) : 0; }

void CRepresentant::SetCommission(double value) {
  if (Record()) RecordPut<double>(Record(), kCommission, value);
}

uint8_t* CRepresentant::RazCommission() {
  SetCommission(0);
  return Record();
}

void CRepresentant::AjouterCommission(const uint8_t* autre) {
  if (autre) SetCommission(Commission() + RecordGet<double>(autre, kCommission));
}

void CRepresentant::AppliquerFormule(double montant, const uint8_t* formule, const uint8_t* ligne,
                                     const uint8_t* piece, bool deviseSociete, CommissionDetail& detail) {
  if (!Record() || !formule || !piece) return;
  const EAppServices::Decimals& decimals = EAppServices::CurrentDecimals();
  const int base = formule[CFormule::kBaseCalcul];
  const bool parPiece = formule[CFormule::kGlobale] || !ligne;
  if (base != CFormule::baseCATTCEncaisse) detail.montantBase = 0;

  double minimum = RecordGet<double>(formule, CFormule::kMinimum);
  double maximum = RecordGet<double>(formule, CFormule::kMaximum);
  const double taux = RecordGet<double>(piece, CPiece::kTauxDevise);
  const bool convertir = !deviseSociete && EnDevise(piece);
  if (base != CFormule::baseQuantite) {
    if (taux != 0 && convertir) {
      MultiplyRounded(RecordGet<double>(formule, CFormule::kMinimum), minimum, taux, decimals.amounts);
      MultiplyRounded(RecordGet<double>(formule, CFormule::kMaximum), maximum, taux, decimals.amounts);
    }
    RoundToDecimals(montant, decimals.formulas);
    RoundToDecimals(minimum, decimals.formulas);
    RoundToDecimals(maximum, decimals.formulas);
  }
  if (std::fabs(montant) < minimum || std::fabs(montant) > maximum) return;

  double commission = 0;
  const int mode = formule[CFormule::kModeCalcul];
  if (mode == CFormule::modeMontant) {
    commission = RecordGet<double>(formule, CFormule::kValeur);
    if (base == CFormule::baseMarge)
      detail.montantBase = parPiece ? RecordGet<double>(piece, CPiece::kMargeNette) : RecordGet<double>(ligne, kLigneMargeNette);
    else if (base != CFormule::baseCATTCEncaisse)
      detail.montantBase = parPiece ? CAPiece(piece) : RecordGet<double>(ligne, CLigne::kMontantHTNet);
    if (convertir) MultiplyRounded(commission, commission, taux, decimals.amounts);
    if (montant < 0) commission = -commission;
  } else if (mode == CFormule::modePourcentageCA) {
    if (!parPiece)
      detail.montantBase = RecordGet<double>(ligne, CLigne::kMontantHTNet);
    else if (base != CFormule::baseCATTCEncaisse)
      detail.montantBase = CAPiece(piece);
    commission = RecordGet<double>(formule, CFormule::kValeur) * detail.montantBase / 100;
  } else {
    detail.montantBase = parPiece ? RecordGet<double>(piece, CPiece::kMargeNette) : RecordGet<double>(ligne, kLigneMargeNette);
    commission = RecordGet<double>(formule, CFormule::kValeur) * detail.montantBase / 100;
  }
  RoundToDecimals(commission, decimals.amounts);
  SetCommission(commission);
}

void CRepresentant::CalcCommissionLigne(const uint8_t* formule, const uint8_t* ligne, const uint8_t* article,
                                        const uint8_t* piece, bool deviseSociete, const PeriodeCommission& periode,
                                        CommissionDetail& detail, const uint8_t* famille) {
  SetCommission(0);
  if (!formule || !ligne || !piece) return;
  switch (formule[CFormule::kPortee]) {
    case CFormule::porteeFamille:
      if (!famille || !MemeCode(famille, 0, formule, CFormule::kCodeFamille, CFormule::kCodeFamilleSize)) return;
      break;
    case CFormule::porteeArticle:
      if (!article || !MemeCode(article, 0, formule, CFormule::kCodeArticle, CFormule::kCodeArticleSize)) return;
      break;
    case CFormule::porteeClassification:
      if (!article || !MemeCode(article, CArticle::kCodeArtMaster, formule, CFormule::kCodeClassification,
                                CFormule::kCodeClassificationSize))
        return;
      break;
    default:
      break;
  }
  detail.dateEncaissement = EDate();
  switch (formule[CFormule::kBaseCalcul]) {
    case CFormule::baseQuantite:
      AppliquerFormule(RecordGet<double>(ligne, CLigne::kQuantite), formule, ligne, piece, deviseSociete, detail);
      break;
    case CFormule::baseMarge:
      AppliquerFormule(RecordGet<double>(ligne, kLigneMargeNette), formule, ligne, piece, deviseSociete, detail);
      break;
    case CFormule::baseCA:
      AppliquerFormule(RecordGet<double>(ligne, CLigne::kMontantHTNet), formule, ligne, piece, deviseSociete, detail);
      break;
    case CFormule::baseCAEncaisse:
      if (!EstFrontOffice()) CalcCommissionEncaissee(formule, piece, ligne, periode, deviseSociete, detail, false);
      break;
    default:
      break;
  }
}

void CRepresentant::CalcCommissionPiece(const uint8_t* formule, const uint8_t* piece, bool deviseSociete,
                                        const PeriodeCommission& periode, CommissionDetail& detail) {
  SetCommission(0);
  if (!formule || !piece) return;
  switch (formule[CFormule::kBaseCalcul]) {
    case CFormule::baseMarge:
      AppliquerFormule(RecordGet<double>(piece, CPiece::kMargeNette), formule, nullptr, piece, deviseSociete, detail);
      break;
    case CFormule::baseCA:
      AppliquerFormule(CAPiece(piece), formule, nullptr, piece, deviseSociete, detail);
      break;
    case CFormule::baseCAEncaisse:
    case CFormule::baseCATTCEncaisse:
      if (!EstFrontOffice())
        CalcCommissionEncaissee(formule, piece, nullptr, periode, deviseSociete, detail,
                                formule[CFormule::kBaseCalcul] == CFormule::baseCATTCEncaisse);
      break;
    default:
      break;
  }
}

void CRepresentant::CalcCommissionEncaissee(const uint8_t* formule, const uint8_t* piece, const uint8_t* ligne,
                                            const PeriodeCommission& periode, bool deviseSociete,
                                            CommissionDetail& detail, bool ttc) {
  if (!formule || !piece) return;
  const int decimalesMontant = EAppServices::CurrentDecimals().amounts;
  double encaisse = 0, reste = 0, regle = 0;

  CGEcheance echeances;
  CEchLink liens;
  CPaiement paiements;
  echeances.SetKeyRange(CGEcheance::kCleDocument, piece, CGEcheance::kTailleIdentite, nullptr, 0);
  for (long pos = echeances.GetFirst(); pos >= 0; pos = echeances.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(echeances.GetBuffer());
    const double montantRegle = RecordGet<double>(e, CGEcheance::kMontantRegle);
    if (RecordGet<int32_t>(e, CGEcheance::kNumLettrage) != 0) {
      // The due date's links, by its identity as the links hold it.
      uint8_t cle[CEchLink::kTailleCleEcheance] = {e[CGEcheance::kOrigine]};
      std::memcpy(cle + 1, e + CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers);
      std::memcpy(cle + 12, e + CGEcheance::kPrefixePiece, 8);
      std::memcpy(cle + 20, e + CGEcheance::kNumEcheance, 12);
      liens.SetKeyRange(CEchLink::kCleEcheance, cle, sizeof cle, nullptr, 0);
      // A due date counts once, however many of its payments fall within
      // the period.
      for (long lien = liens.GetFirst(CEchLink::kCleEcheance); lien >= 0; lien = liens.GetNext()) {
        const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
        uint8_t clePaiement[CPaiement::kTailleCleNumero] = {e[CGEcheance::kOrigine]};
        std::memcpy(clePaiement + 1, e + CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers);
        std::memcpy(clePaiement + 12, l + CEchLink::kNumPaiement, 12);
        if (paiements.GetEqual(CPaiement::kCleNumero, clePaiement, sizeof clePaiement) < 0) continue;
        const EDate date = RecordGet<EDate>(static_cast<const uint8_t*>(paiements.GetBuffer()), CPaiement::kDatePaiement);
        if (!periode.Contient(date)) continue;
        encaisse += montantRegle;
        detail.dateEncaissement = date;
        break;
      }
    }
    if (!ttc) reste += RecordGet<double>(e, CGEcheance::kReste);
    regle += montantRegle;
  }
  if (!ttc) {
    RoundToDecimals(reste, decimalesMontant);
    encaisse -= regle;
  } else if (ExclurePort()) {
    encaisse -= RecordGet<double>(piece, CPiece::kTVAPort) + RecordGet<double>(piece, CPiece::kFraisPortHT);
  }
  RoundToDecimals(encaisse, decimalesMontant);

  const bool retenue = ttc ? encaisse > 0 : (reste == 0 && encaisse == 0);
  if (!retenue) return;
  if (formule[CFormule::kGlobale] || !ligne) {
    detail.montantBase = ttc ? encaisse : RecordGet<double>(piece, CPiece::kTotalHTNetPort);
  } else {
    detail.montantBase = RecordGet<double>(ligne, CLigne::kMontantHTNet);
  }
  AppliquerFormule(detail.montantBase, formule, ligne, piece, deviseSociete, detail);
}
