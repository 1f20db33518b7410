// The combos that the company record fills for the record views.
#include <QComboBox>
#include <cstring>

#include "base/StringText.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Devises.h"
#include "framework/qt/QtText.h"

namespace {

enum : unsigned {
  kExo = 5228,
  kTarifN = 5265,
  kGramme = 5224,
  kKilogramme = 5221,
  kTonne = 5222,
  kMilligramme = 5223,
  kAucun = 4662,
  kAuPlusProche = 5417,
};

constexpr int kDevisesSocieteCombos = dict::Devises::kTableId;
constexpr int kSymboleDevise = dict::Devises::Symbole.offset;
constexpr int kTailleSymbole = dict::Devises::Symbole.width;

void Ajouter(QComboBox* combo, const Chaine& text, int data) { combo->addItem(ToQString(text), data); }

}  // namespace

void CSociete::RemplirComboCivilites(QComboBox* combo) const {
  const auto* r = static_cast<const char*>(GetBuffer());
  if (!combo || !r) return;
  combo->addItem(QString());
  for (int i = 0; i < kNbCivilites; ++i) {
    const Chaine civilite(r + kCivilite + kTailleCivilite * i, kTailleCivilite, true);
    if (!civilite.IsEmpty()) combo->addItem(ToQString(civilite));
  }
  combo->setCurrentIndex(0);
}

void CSociete::RemplirComboTVA(QComboBox* combo) { RemplirComboTaux(combo, 0); }

void CSociete::RemplirComboTPF(QComboBox* combo) { RemplirComboTaux(combo, 1); }

void CSociete::RemplirComboTaux(QComboBox* combo, int kind) {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!combo || !r) return;
  const EAppServices::Decimals& decimals = EAppServices::CurrentDecimals();
  Ajouter(combo, Texte(kExo), 0);
  const double zero = 0;
  std::memcpy(r + kTableTVA + kTaux, &zero, sizeof zero);
  Chaine symbole;
  bool symboleCherche = false;
  for (int code = 1; code < kNbTaux; ++code) {
    const int entry = (kind ? kTableTPF : kTableTVA) + kTailleTaux * code;
    double value = GetTaux(r, kind, code);
    if (value == 0) continue;
    Chaine text;
    if (kind == 0) {
      text.Format("%6.*f", decimals.rates, value);
    } else if (!r[entry + kTauxParKg]) {
      text.Format("%6.*f %%", decimals.rates, value);
    } else {
      value /= 100;
      RoundToDecimals(value, decimals.amounts);
      text.Format("%6.*f", decimals.amounts, value);
      if (!symboleCherche) {
        symboleCherche = true;
        EDataTable devises(kDevisesSocieteCombos, GetSchema());
        if (devises.GetEqual(0, r + kCodeDevise, kTailleCodeDevise) >= 0)
          symbole = Chaine(static_cast<const char*>(devises.GetBuffer()) + kSymboleDevise, kTailleSymbole, true);
      }
      if (!symbole.IsEmpty()) {
        text += " ";
        text += symbole;
      }
    }
    Ajouter(combo, text, code);
  }
  combo->setCurrentIndex(0);
}

void CSociete::RemplirComboTarifs(QComboBox* combo) const {
  const auto* r = static_cast<const char*>(GetBuffer());
  if (!combo || !r) return;
  for (int i = 0; i < 5; ++i) {
    Chaine name(r + kNomTarif + kTailleNomTarif * i, kTailleNomTarif, true);
    if (name.IsEmpty()) name.FormatId(kTarifN, i + 1);
    Ajouter(combo, name, i);
  }
  combo->setCurrentIndex(0);
}

void CSociete::RemplirComboUnitePoids(QComboBox* combo) {
  if (!combo) return;
  Ajouter(combo, Texte(kGramme), 0);
  Ajouter(combo, Texte(kKilogramme), 1);
  Ajouter(combo, Texte(kTonne), 2);
  Ajouter(combo, Texte(kMilligramme), 3);
}

void CSociete::RemplirComboArrondi(QComboBox* combo) {
  if (!combo) return;
  static const double kPas[] = {-1.0, -0.5, -0.1, -0.05, 0.05, 0.1, 0.5, 1.0, 0.05, 0.1, 0.5, 1.0};
  Ajouter(combo, Texte(kAucun), 0);
  const Chaine plusProche = Texte(kAuPlusProche);
  for (int code = 1; code <= 12; ++code) {
    Chaine text;
    if (code <= 8)
      text.Format("%5.2f", kPas[code - 1]);
    else
      text.Format("%5.2f %s", kPas[code - 1], plusProche);
    Ajouter(combo, text, code);
  }
  combo->setCurrentIndex(0);
}
