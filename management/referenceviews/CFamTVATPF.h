#pragma once
// CFamTVATPF: the page "TVA / TPF" of the article-family record view: the
// sale VAT code of each tariff (labelled with the company's tariff name,
// or "Tarif n" when it has none), the parafiscal tax code and how it is
// computed, the purchase VAT code, and the WEEE and eco-furniture scales
// (each shown with its label).
#include "management/referenceviews/CFamPage.h"

class QLabel;
class RecordChoice;
class RecordCombo;

class CFamTVATPF : public CFamPage {
 public:
  enum { IDD = 4112, IDC_TPF = 27013, IDC_TVA_ACHAT = 27011 };
  enum { IDC_DEEE = 27633, IDC_DEEE_TEXTE = 27637, IDC_ECO = 27663, IDC_ECO_TEXTE = 27665 };
  enum { IDC_AUCUN = 27006, IDC_BASE_HT = 25034, IDC_BASE_HT_TVA = 25033, IDC_POIDS_BRUT = 25035, IDC_POIDS_NET = 25036 };
  static constexpr int kNbTarifs = 5;
  static constexpr int kLabels[kNbTarifs] = {26522, 26523, 26524, 26525, 26526};
  static constexpr int kCombos[kNbTarifs] = {27010, 27012, 27014, 27015, 27016};
  // "Tarif %d"
  static constexpr unsigned kTarifN = 5265;

  explicit CFamTVATPF(CFichiersView& view, QWidget* parent = nullptr);
  void OnSetActive() override;
  // A scale chosen or typed: its label is shown again.
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  QLabel* GetLabel(int k) const { return m_labels[k]; }

 private:
  void MontrerBaremes();

  QLabel* m_deeeTexte = nullptr;
  QLabel* m_ecoTexte = nullptr;
  QLabel* m_labels[kNbTarifs] = {};
  RecordCombo* m_tva[kNbTarifs] = {};
  RecordCombo* m_tpf = nullptr;
  RecordCombo* m_tvaAchat = nullptr;
  RecordChoice* m_calcul = nullptr;
};
