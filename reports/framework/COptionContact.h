#pragma once
// COptionContact: the selection page of the contact export: the kind of
// party the contacts belong to (customers, suppliers, others) and a range
// of that party's codes. The export reads the combos' records and the
// chosen kind after the apply message.
#include "reports/framework/CPrintDefaultPage.h"

class GEditCombo;
class QGroupBox;
class QLabel;

class COptionContact : public CPrintDefaultPage {
 public:
  enum {
    IDD = 4784,
    IDC_KIND_LABEL = 26461,
    IDC_KIND = 26135,
    IDC_GROUP = 28164,
    IDC_CUSTOMER_FROM = 25067,
    IDC_CUSTOMER_TO = 25068,
    IDC_SUPPLIER_FROM = 28162,
    IDC_SUPPLIER_TO = 28163,
    IDC_FROM_LABEL = 25377,
    IDC_TO_LABEL = 25375,
  };
  enum { kContactTable = 14979, kCustomerTable = 1190, kSupplierTable = 1427 };
  // The party kinds of the combo's items.
  enum { kindCustomer = 0, kindSupplier = 2, kindOther = 3 };

  explicit COptionContact(QWidget* parent = nullptr);

  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  // A kind was chosen: only its range shows.
  void OnSelchangeTypeContact();

  // The kind chosen: 0 customers, 2 suppliers, 3 others.
  int GetKind() const { return m_kind; }
  QComboBox* GetKindCombo() const { return m_kindCombo; }
  GEditCombo* GetCustomerFrom() const { return m_customerFrom; }
  GEditCombo* GetCustomerTo() const { return m_customerTo; }
  GEditCombo* GetSupplierFrom() const { return m_supplierFrom; }
  GEditCombo* GetSupplierTo() const { return m_supplierTo; }
  QGroupBox* GetGroup() const { return m_group; }
  QLabel* GetFromLabel() const { return m_fromLabel; }
  QLabel* GetToLabel() const { return m_toLabel; }

 private:
  QComboBox* m_kindCombo = nullptr;
  QGroupBox* m_group = nullptr;
  QLabel* m_fromLabel = nullptr;
  QLabel* m_toLabel = nullptr;
  GEditCombo* m_customerFrom = nullptr;
  GEditCombo* m_customerTo = nullptr;
  GEditCombo* m_supplierFrom = nullptr;
  GEditCombo* m_supplierTo = nullptr;
  int m_kind = kindCustomer;
};
