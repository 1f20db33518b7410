#pragma once
// CFamComptes: the page "Numéros de comptes / Ventilation Analytiques" of
// the article-family record view: the sale or the purchase accounts of the
// family (the choice shows one set, changing nothing): one per VAT code,
// one for the EU and one for international trade.
#include "management/referenceviews/CFamPage.h"

class EEditNoCompta;
class QRadioButton;

class CFamComptes : public CFamPage {
 public:
  enum { IDD = 4337, IDC_VENTE = 27001, IDC_ACHAT = 27003, IDC_UE = 26996, IDC_INTERNATIONAL = 26999 };
  static constexpr int kNbCodes = 10;
  static constexpr int kNationaux[kNbCodes] = {26765, 26767, 26768, 26769, 26770, 26771, 26772, 26773, 26774, 26775};

  explicit CFamComptes(CFichiersView& view, QWidget* parent = nullptr);
  void OnSetActive() override;
  // Shows the sale accounts, or the purchase accounts.
  void Montrer(bool ventes);
  EEditNoCompta* GetNational(int n) const { return m_nationaux[n]; }
  EEditNoCompta* GetUE() const { return m_ue; }
  QRadioButton* GetVente() const { return m_vente; }
  QRadioButton* GetAchat() const { return m_achat; }

 private:
  bool m_ventes = true;
  QRadioButton* m_vente;
  QRadioButton* m_achat;
  EEditNoCompta* m_nationaux[kNbCodes] = {};
  EEditNoCompta* m_ue;
  EEditNoCompta* m_international;
};
