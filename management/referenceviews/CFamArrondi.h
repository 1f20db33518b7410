#pragma once
// CFamArrondi: the page "Coefficients / Arrondis" of the article-family
// record view: for each of the five sale tariffs (rows titled by the
// company's tariff names) its coefficient, whether its price is rounded on
// the TTC value and its rounding method; the TTC-from-coefficient flag,
// which rounds every tariff on TTC, and what a purchase-price change
// recalculates. Clearing the flag while tariffs are rounded on TTC asks
// whether to clear theirs too.
#include "management/referenceviews/CFamPage.h"

class EEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class RecordCheck;
class RecordChoice;
class RecordCombo;

class CFamArrondi : public CFamPage {
 public:
  enum { IDD = 4114, IDC_TTC_COEFF = 27578, IDC_GRILLE = 25042, IDC_COEFFICIENTS = 25887, IDC_TARIFS = 25889 };
  // The controls of row k (0 to 4) are numbered from these.
  enum { IDC_COEFF_0 = 29900, IDC_ARRONDI_TTC_0 = 29910, IDC_METHODE_0 = 29920 };
  static constexpr int kNbTarifs = 5;
  // "Souhaitez-vous décocher les options ..."
  static constexpr unsigned kDecocherTTC = 65501;

  explicit CFamArrondi(CFichiersView& view, QWidget* parent = nullptr);
  void OnSetActive() override;

  QCheckBox* GetTTCCoeff() const;
  QCheckBox* GetArrondiTTC(int k) const;
  QComboBox* GetMethode(int k) const;
  QLabel* GetTitre(int k) const { return m_titres[k]; }

 private:
  void OnTTCCoeff();
  void EnableArrondiTTC();

  RecordCheck* m_ttcCoeff = nullptr;
  RecordChoice* m_recalcul = nullptr;
  QLabel* m_titres[kNbTarifs] = {};
  EEdit* m_coeffs[kNbTarifs] = {};
  RecordCheck* m_arrondiTTC[kNbTarifs] = {};
  RecordCombo* m_methodes[kNbTarifs] = {};
};
