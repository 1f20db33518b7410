#pragma once
// CEnteteFrnTabView: the header tab of a purchase document window (supplier
// order, receipt note, supplier invoice). It works as the sales header
// does, with the supplier in place of the customer, and keeps the delivery
// delay and the delivery date together: either one typed gives the other
// from the document date.
#include "management/editor/CEnteteTabView.h"

class QSpinBox;

class CEnteteFrnTabView : public CEnteteTabView {
 public:
  enum {
    IDD = 4230, IDC_GROUPE_FOURN = 25485, IDC_ADRESSE_LIV_FRN = 25491, IDC_CP_LIV_FRN = 25492,
    IDC_VILLE_LIV_FRN = 25493, IDC_PAYS_LIV_FRN = 25494, IDC_DELAI = 25486, IDC_DATE_LIVRAISON_FRN = 25075,
    IDC_AUTOLIQUIDATION_FRN = 28361, IDC_REFERENCE_FRN = 25490
  };
  enum { kDelaiMax = 365, kReceptionneePartiellement = 5933 };

  CEnteteFrnTabView(CFactureDoc* document, QWidget* parent);

 protected:
  void CreerControles() override;
  void InitValidable() override;
  void OnValidable(int focus) override;
  bool OnControleModifie(int id) override;
  bool OnEnregistrementTrouve(int id, EEditCombo* combo) override;
  void Rafraichir() override;
  // Known as a supplier of the European Union.
  bool AvecModeTransport() const override;

 private:
  QSpinBox* m_delai = nullptr;
};
