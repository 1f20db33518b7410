#pragma once
// CFamGeneralites: the page "Généralités" of the article-family record
// view: the default supplier, the packing quantity, the article state,
// whether the articles are kept out of stock, the stock valuation and the
// barcode weight unit.
#include "management/referenceviews/CFamPage.h"

class RecordCheck;
class RecordChoice;
class RecordCombo;

class CFamGeneralites : public CFamPage {
 public:
  enum {
    IDD = 4113, IDC_FOURNISSEUR = 25035, IDC_COLISAGE = 25040, IDC_ETAT = 26230, IDC_HORS_STOCK = 25376,
    IDC_PMP = 25823, IDC_DERNIER_PR = 25824, IDC_GRAMME = 28138, IDC_KILOGRAMME = 26554
  };

  explicit CFamGeneralites(CFichiersView& view, QWidget* parent = nullptr);
  void OnSetActive() override;

 private:
  RecordCombo* m_etat = nullptr;
  RecordCheck* m_horsStock = nullptr;
  RecordChoice* m_valorisation = nullptr;
  RecordChoice* m_unite = nullptr;
};
