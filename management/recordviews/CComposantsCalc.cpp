#include "management/recordviews/CComposantsCalc.h"

#include <cstring>

#include "base/EResources.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "management/recordviews/PlacerLigne.h"

namespace {
using ComposantsCalcC = CComposant;
Chaine TextComposantsCalc(unsigned id) { return Chaine(id, FindResourceModule("recordviews")); }
int ShowComposantsCalc(unsigned id, int icon) {
  return EAppServices::ShowTaskMessage(nullptr, TextComposantsCalc(id), EAppServices::kTaskButtonOk, Chaine(), icon, 0);
}
}  // namespace

void CComposantsCalc::CleInsertion(uint8_t* row, const uint8_t* previous, const uint8_t* next,
                                   const uint8_t* compose) {
  std::memcpy(row + ComposantsCalcC::kCodeCompose, compose + CArticle::kCodeArt, ComposantsCalcC::kCodeSize);
  PlacerLigne(row, ComposantsCalcC::kGroupe, ComposantsCalcC::kPosition, previous, next);
}

bool CComposantsCalc::VerifierLigne(const uint8_t* row, const uint8_t* compose) {
  if (!row[ComposantsCalcC::kCodeCompose]) {
    ShowComposantsCalc(kValidezFiche, EAppServices::kTaskIconWarning);
    return false;
  }
  if (!row[ComposantsCalcC::kCodeComposant]) return false;
  CArticle articles;
  char cle[ComposantsCalcC::kCodeSize] = {};
  std::memcpy(cle, row + ComposantsCalcC::kCodeComposant, ComposantsCalcC::kCodeSize);
  if (articles.GetEqual(0, cle, ComposantsCalcC::kCodeSize) < 0) {
    ShowComposantsCalc(kCodeIncorrect, EAppServices::kTaskIconError);
    return false;
  }
  const uint8_t type = static_cast<const uint8_t*>(articles.GetBuffer())[CArticle::kTypeArt];
  if (std::strncmp(cle, reinterpret_cast<const char*>(compose + CArticle::kCodeArt), ComposantsCalcC::kCodeSize) == 0 ||
      type == CArticle::typeCompose || type == CArticle::typeForfait) {
    ShowComposantsCalc(kTypeInterdit, EAppServices::kTaskIconWarning);
    return false;
  }
  CComposant composants;
  const Chaine code(reinterpret_cast<const char*>(compose + CArticle::kCodeArt));
  composants.SetRangeComposant(code);
  if (composants.GetFirst(1) >= 0) {
    const auto* autre = static_cast<const uint8_t*>(composants.GetBuffer());
    Chaine message;
    message.Format(TextComposantsCalc(kDejaComposant).GetString(), code.GetString(),
                   reinterpret_cast<const char*>(autre + ComposantsCalcC::kCodeCompose));
    EAppServices::ShowTaskMessage(nullptr, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }
  return true;
}

void CComposantsCalc::PourcentageSaisi(CComposant& table, int k, const uint8_t* compose) {
  auto* r = static_cast<uint8_t*>(table.GetBuffer());
  if (!r || k < 0 || k >= ComposantsCalcC::kNbTarifs) return;
  const double quantite = RecordGet<double>(r, ComposantsCalcC::kQuantite);
  double montant =
      RecordGet<double>(compose, CArticle::kPxVenteHT + 8 * k) * RecordGet<double>(r, ComposantsCalcC::kPourcVentilation + 8 * k) / 100;
  if (quantite != 0) montant /= quantite;
  RoundToDecimals(montant, EAppServices::CurrentDecimals().unitPrices);
  RecordPut(r, ComposantsCalcC::kMontantVentilation + 8 * k, montant);
}

void CComposantsCalc::MontantSaisi(CComposant& table, int k, const uint8_t* compose) {
  auto* r = static_cast<uint8_t*>(table.GetBuffer());
  if (!r || k < 0 || k >= ComposantsCalcC::kNbTarifs) return;
  const double ht = RecordGet<double>(compose, CArticle::kPxVenteHT + 8 * k);
  if (ht != 0)
    RecordPut(r, ComposantsCalcC::kPourcVentilation + 8 * k, RecordGet<double>(r, ComposantsCalcC::kMontantVentilation + 8 * k) / ht * 100);
  table.SetCompose(compose);
  table.CalcVentilation();
}

uint8_t CComposantsCalc::TypeSelonLignes(uint8_t kind, bool avecLignes) {
  if (!avecLignes) return CArticle::typeSimple;
  return kind == CArticle::typeSimple ? static_cast<uint8_t>(CArticle::typeCompose) : kind;
}
