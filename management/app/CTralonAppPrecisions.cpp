// The services around the open dossier: its decimals, the set-up checks
// that precede documents, its VAT rates, the dossier last opened.
#include <QApplication>
#include <QMainWindow>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CDepot.h"
#include "business/company/CHistDev.h"
#include "business/company/CSociete.h"
#include "ui/controls/CTauxEuro.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/palvik/InternalModeSettings.h"
#include "management/app/CTralonApp.h"

namespace {

enum {
  kDepotPrincipalManquant = 5030,
  kCoursDeviseManquant = 5084,
  kCleDernierDossier = 5875,
  kValeurDernierDossier = 5876,
  kCommandeDepots = 20520,
};

// The record files' owner name in the internal mode.
constexpr const char* kFilesOwnerName = "TQ5FENK8";

Chaine& CurrentDossier() {
  static Chaine path;
  return path;
}

}  // namespace

void CTralonApp::ReloadPrecisions() {
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* dico = schema ? schema->GetDico() : nullptr;
  if (!dico) return;
  Decimals decimals;
  struct Category {
    const char* id;
    int Decimals::*field;
  };
  static const Category kCategories[] = {
      {"Prix", &Decimals::unitPrices},
      {"Montant", &Decimals::amounts},
      {"Taux", &Decimals::rates},
      {"Taxes", &Decimals::taxes},
      {"Quantité", &Decimals::quantities},
      {"Formules de Commissions", &Decimals::formulas},
      {"Paliers HT Frais de port", &Decimals::shippingBrackets},
      {"Paliers CA Codes Remise", &Decimals::discountBrackets},
      {"Poids", &Decimals::weights},
      {"Coefficient Multiplicateur", &Decimals::coefficients},
  };
  for (const Category& category : kCategories) {
    const int precision = dico->GetPrecision(category.id, 0);
    decimals.*category.field = precision == DDico::kPrecisionNotSet ? dico->GetDefaultPrecision() : precision;
  }
  SetDecimals(decimals);
}

bool CTralonApp::CheckDossierSetup() {
  const uint8_t* record = CurrentSocieteRecord();
  const bool sansDevise = record && record[CSociete::kCodeDevise] == 0;
  if (sansDevise && IsDossierVide()) {
    // Nobody answers a batch run: the dossier stays without currency.
    if (m_runMode != 0 || !m_societe) return false;
    CTauxEuro dialog(m_societe.get(), GetMainWnd());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    record = CurrentSocieteRecord();
    if (!accepted || !record || record[CSociete::kCodeDevise] == 0) return false;
  }
  const std::vector<uint8_t>& depots = GetDepotCache();
  for (size_t entry = 0; entry + CDepot::kCacheEntrySize <= depots.size(); entry += CDepot::kCacheEntrySize)
    if (depots[entry + CDepot::kCachePrincipal]) return true;
  ShowTaskMessage(nullptr, Texte(kDepotPrincipalManquant), kTaskButtonOk, Chaine(),
                  kTaskIconError, 0);
  QMetaObject::invokeMethod(
      m_queued.get(), [this] { ExecuteCommand(kCommandeDepots); }, Qt::QueuedConnection);
  return false;
}

bool CTralonApp::CheckCoursDevise() {
  char devise[CHistDev::kTailleCode];
  if (CHistDev::GetDeviseDossier(devise)) {
    CHistDev historique;
    historique.SetKeyRange(0, devise, CHistDev::kTailleCode, nullptr, 0);
    if (historique.GetFirst() >= 0) return true;
  }
  ShowTaskMessage(nullptr, Texte(kCoursDeviseManquant), kTaskButtonOk, Chaine(),
                  kTaskIconWarning, 0);
  return false;
}

bool CTralonApp::IsInventaireStockReel() { return ERegValue(ERegKey("Inventaire"), "Stock Réel").Get(1u) != 0; }

Chaine CTralonApp::GetFilesOwnerName() {
  SInternalModeSettings modes;
  return ReadInternalModeSettings(modes).internalMode ? Chaine(kFilesOwnerName) : Chaine();
}

double CTralonApp::GetVatRate(int index) const {
  const uint8_t* record = GetSociete() ? static_cast<const uint8_t*>(GetSociete()->GetBuffer()) : nullptr;
  if (!record || index < 0 || index > 9) return 0;
  return CSociete::GetTaux(record, 0, index);
}

void CTralonApp::RememberLastDossier(const Chaine& path) {
  CurrentDossier() = path;
  ERegValue(ERegKey(Texte(kCleDernierDossier)), Texte(kValeurDernierDossier)).Set(path);
}

const Chaine& CTralonApp::GetCurrentDossier() { return CurrentDossier(); }
