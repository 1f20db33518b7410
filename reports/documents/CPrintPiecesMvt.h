#pragma once
// CPrintPiecesMvt: the print dialog of the stock documents (inventories,
// entries, exits, manufacturing orders, transfers between depots): the
// document print dialog with the order of the lines in the printout, a
// sort on the article code or on one criterion of the article, the
// sub-totals of a family or a location, and the lines grouped by depot.
// Its choices go into the print's settings as they are made.
#include "reports/documents/CDlgPrintPieces.h"

class QCheckBox;
class QRadioButton;

class CPrintPiecesMvt : public CDlgPrintPieces {
 public:
  enum { IDD = 4468 };
  enum {
    IDC_APPLY_SORT = 26104,
    IDC_BY_ARTICLE = 26126,
    IDC_BY_FAMILY = 26128,
    IDC_BY_DESIGNATION = 26127,
    IDC_BY_LOCATION = 28046,
    IDC_BY_BARCODE = 28047,
    IDC_SUBTOTAL_FAMILY = 25321,
    IDC_SUBTOTAL_LOCATION = 25322,
    IDC_BY_DEPOT = 28075,
  };

  CPrintPiecesMvt(SPrintPiece* settings, GDocument* source, QWidget* parent = nullptr);
  bool OnInitDialog() override;

  void OnApplySort();
  // The radio of `id` chosen: its sort, the others cleared.
  void OnSortChoice(int id);

 private:
  void EnableControls();

  SPrintPiece* m_settings;
  QCheckBox* m_apply = nullptr;
  QRadioButton* m_radios[5] = {};
  QCheckBox* m_subtotalFamily = nullptr;
  QCheckBox* m_subtotalLocation = nullptr;
  QCheckBox* m_byDepot = nullptr;
};
