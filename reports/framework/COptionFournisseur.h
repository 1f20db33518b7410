#pragma once
// The supplier and payment-mode pages of the report dialogs.
//
// COptionFournisseur ("Fournisseurs"): ranges of supplier codes, company
// names, supplier families and post codes, and the supplier state (2 all,
// 0 active, 1 inactive). COptionModeRegl ("Modes de règlements"): ranges of
// payment-mode codes and labels, and the payment-mode type (100 all).
//
// Both are also the bases of wizard pages on other layouts, where any of
// their controls may be missing: each step that concerns a control is
// taken only when the page has it. The ranges stay in the combos: the
// report dialog reads their records after the apply message.
#include "business/parties/CFourn.h"
#include "reports/framework/CPrintDefaultPage.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/EEditCombos.h"

class EIxIndex;
class QComboBox;
class SPrintOption;

// The lookup combos of the supplier and payment-mode ranges.
class EEditCodeFrn : public GEditCombo {
 public:
  EEditCodeFrn(int id, QWidget* parent) : GEditCombo(id, parent) {}
};
class EEditRsFrn : public GEditCombo {
 public:
  EEditRsFrn(int id, QWidget* parent) : GEditCombo(id, parent) {}
};
class EEditFamFrnCode : public GEditCombo {
 public:
  EEditFamFrnCode(int id, QWidget* parent) : GEditCombo(id, parent) {}
};
class EEditLibModeRegl : public GEditCombo {
 public:
  EEditLibModeRegl(int id, QWidget* parent) : GEditCombo(id, parent) {}
};

class COptionFournisseur : public CPrintDefaultPage {
 public:
  enum {
    IDD = 4202,
    IDC_POST_FROM = 25077,
    IDC_POST_TO = 25081,
    IDC_CODE_FROM = 25085,
    IDC_CODE_TO = 25087,
    IDC_NAME_FROM = 25070,
    IDC_NAME_TO = 25073,
    IDC_FAMILY_FROM = 25535,
    IDC_FAMILY_TO = 25536,
    IDC_STATE_LABEL = 26461,
    IDC_STATE = 26236,
  };
  enum { kSupplierTable = 1427, kFamilyTable = 10059, kPostCodeTable = 2145 };
  enum Range { rangeCode, rangeName, rangeFamily, rangePostCode, rangeCount };
  enum { kAllStates = 2 };

  explicit COptionFournisseur(QWidget* parent = nullptr);
  // A page on another layout: `ranges` the ranges it holds (bits of
  // Range), `state` whether it has the state combo.
  COptionFournisseur(unsigned templateId, const QString& caption, unsigned ranges, bool state,
                     QWidget* parent = nullptr);

  DRubricTable* GetDicoTable() const override;
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;

  bool HasRange(Range range) const { return m_from[range] != nullptr; }
  GEditCombo* GetFrom(Range range) const { return m_from[range]; }
  GEditCombo* GetTo(Range range) const { return m_to[range]; }
  // The value a combo's record shows; empty when it holds none.
  Chaine GetBound(Range range, bool to) const;
  QComboBox* GetStateCombo() const { return m_stateCombo; }
  // The supplier table's filter of the page's ranges and state as of the
  // last apply.
  SupplierFilter GetFilter() const;

  // 2 all suppliers, 0 active ones, 1 inactive ones.
  int EtatFournisseurs = kAllStates;

 private:
  GEditCombo* m_from[rangeCount] = {};
  GEditCombo* m_to[rangeCount] = {};
  QComboBox* m_stateCombo = nullptr;
  int16_t m_country = 0;
};

// The key range of `provider` for the supplier order `index` by `criteria`:
// when the order's first field is the code, the company name, the family or
// the order address's post code and that range's upper bound is set (its
// lower one for the post code with `postCodeByFrom`), the range runs from
// the lower bound to the upper one, an empty bound open; otherwise the
// whole key (m_bounded 0).
void SupplierKeyRange(const EIxIndex* index, SPrintOption& provider, const SupplierFilter& criteria,
                      bool postCodeByFrom = false);

class COptionModeRegl : public CPrintDefaultPage {
 public:
  enum { IDD = 4284, IDC_CODE_FROM = 25678, IDC_CODE_TO = 25679, IDC_LABEL_FROM = 25680, IDC_LABEL_TO = 25681,
         IDC_TYPE = 26135 };
  enum { kModeTable = 1902, kAllTypes = 100, kStringAll = 5819 };

  explicit COptionModeRegl(QWidget* parent = nullptr);
  COptionModeRegl(unsigned templateId, const QString& caption, bool codes, bool labels, bool type,
                  QWidget* parent = nullptr);

  void OnInitDialog() override;

  GEditCombo* GetCodeFrom() const { return m_codeFrom; }
  GEditCombo* GetCodeTo() const { return m_codeTo; }
  GEditCombo* GetLabelFrom() const { return m_labelFrom; }
  GEditCombo* GetLabelTo() const { return m_labelTo; }
  QComboBox* GetTypeCombo() const { return m_typeCombo; }

  // The payment-mode type; follows the type combo at once. 100 all types.
  int TypeModeRegl = kAllTypes;

 private:
  GEditCombo* m_codeFrom = nullptr;
  GEditCombo* m_codeTo = nullptr;
  GEditCombo* m_labelFrom = nullptr;
  GEditCombo* m_labelTo = nullptr;
  QComboBox* m_typeCombo = nullptr;
};
