#pragma once
// CFraisPortView: the record window of one shipping cost: its code (typed
// once, for a new one) and label; how the cost is found (typed on each
// document, a percentage of the total excluding tax, or up to seven bands
// by total or by weight, each a fixed cost or a percentage); the VAT of the
// cost and its accounts, for sales and purchases. The save refuses an
// empty code, an account the application refuses and decreasing band
// thresholds. Changes need right 65; a shipping cost is never deleted from
// here. User-interface thread.
#include "ui/views/CFichiersView.h"

class EEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

class CFraisPortView : public CFichiersView {
 public:
  enum { IDD = 4102, IDC_CODE = 26912, IDC_LIBELLE = 26916, IDC_MONTANT = 26927, IDC_POURCENTAGE = 26919,
         IDC_TAUX = 26921, IDC_PALIERS = 26939, IDC_PALIERS_HT = 26941, IDC_PALIERS_POIDS = 26954,
         IDC_UNITE = 26241, IDC_FIXE = 28138, IDC_PCT = 26554, IDC_VENTE = 26749, IDC_ACHAT = 26771,
         IDC_SOUMIS_TVA = 26944, IDC_TVA = 26943, IDC_DOM_TOM = 27475 };
  static constexpr int kIdsSeuils[7] = {26922, 26924, 26925, 26928, 26930, 26931, 26932};
  static constexpr int kIdsFrais[7] = {26933, 26935, 26937, 26938, 26940, 26942, 26952};
  static constexpr int kIdsComptes[3] = {26945, 26950, 26951};
  static constexpr int kRightFraisPort = 65;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // "La valeur de la colonne renfermant %10.*f\ndoit être supérieure à %10.*f"
  static constexpr unsigned kSeuilDecroissant = 4687;
  // The ways a cost is found (the record's calculation mode).
  enum Mode { modePourcentage = 0, modePaliersHT = 1, modeSaisi = 2, modePaliersPoids = 3, modePaliersHTPct = 4,
              modePaliersPoidsPct = 5 };

  explicit CFraisPortView(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  EEdit* GetCodeEdit() const { return m_code; }
  QRadioButton* GetRadio(int id) const;
  EEdit* GetSeuil(int band) const { return m_seuils[band]; }
  EEdit* GetFrais(int band) const { return m_frais[band]; }
  EEdit* GetCompte(int zone) const { return m_comptes[zone]; }
  QComboBox* GetTva() const { return m_tva; }
  QCheckBox* GetDomTom() const { return m_domTom; }
  QComboBox* GetUnite() const { return m_unite; }
  // The radios shown from the record's mode, then their rules.
  void ShowMode();
  // Which radios may be used, and the band basis and cost kind kept for
  // the next time bands are chosen.
  void RadioLogic();
  // The sales (or purchase) accounts in the three account edits.
  void ShowComptes(bool ventes);

 protected:
  // A copy takes a code of its own.
  void ClearCopiedFields(uint8_t* record) override;

 private:
  void EnableTva();
  uint8_t ModeChoisi() const;

  EEdit* m_code = nullptr;
  QRadioButton* m_montant = nullptr;
  QRadioButton* m_pourcentage = nullptr;
  QRadioButton* m_paliers = nullptr;
  QRadioButton* m_paliersHT = nullptr;
  QRadioButton* m_paliersPoids = nullptr;
  QRadioButton* m_fixe = nullptr;
  QRadioButton* m_pct = nullptr;
  QRadioButton* m_vente = nullptr;
  QRadioButton* m_achat = nullptr;
  EEdit* m_taux = nullptr;
  QLabel* m_tauxLabel = nullptr;
  QLabel* m_seuilsLabel = nullptr;
  QLabel* m_fraisLabel = nullptr;
  EEdit* m_seuils[7] = {};
  EEdit* m_frais[7] = {};
  EEdit* m_comptes[3] = {};
  QComboBox* m_unite = nullptr;
  QCheckBox* m_soumisTva = nullptr;
  QComboBox* m_tva = nullptr;
  QCheckBox* m_domTom = nullptr;
  bool m_filling = false;
};
