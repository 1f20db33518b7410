#pragma once
// CArtComptes: the page "Numéros de comptes" of the article record view:
// the article's accounts for sales or for purchases (the radio buttons
// choose which set the twelve fields edit): one per VAT code, then the EU
// and the international one.
#include "ui/views/GResizablePage.h"

class CArticleFiche;
class EEditNoCompta;
class QRadioButton;

class CArtComptes : public GResizablePage {
 public:
  enum { IDD = 4055, IDC_VENTES = 27001, IDC_ACHATS = 27003, IDC_UE = 26763, IDC_INTERNATIONAL = 26766 };
  static constexpr int kNbComptes = 12;
  CArtComptes(CArticleFiche& fiche, QWidget* parent = nullptr);

  // The fields bound to the sales (`ventes`) or purchase accounts, with the
  // account class their chooser opens on (700 or 600).
  void Lier(bool ventes);
  void OnSetActive();
  EEditNoCompta* GetCompte(int n) const { return m_comptes[n]; }
  QRadioButton* GetAchats() const { return m_achats; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CArticleFiche& m_fiche;
  EEditNoCompta* m_comptes[kNbComptes] = {};
  QRadioButton* m_ventes = nullptr;
  QRadioButton* m_achats = nullptr;
  bool m_lieVentes = true;
};
