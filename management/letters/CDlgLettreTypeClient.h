#pragma once
// The customer and supplier flavours of the letter dialog. They choose the
// records merged: the whole table under the option pages' ranges and the
// dialog's order (from the menu), or the records a list or a window gives;
// a single record's letter may take other addresses of its party; the
// customers' letters may be recorded in the customer-relations history.
#include <functional>
#include <memory>
#include <vector>

#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "framework/orvasse/EDate.h"
#include "management/letters/CLettreTypeDlg.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPeriode.h"

class QComboBox;
class QGroupBox;

// The letter page of a party: the address block of a single record.
class CPartyLettreType : public CLettreTypeDlg {
 public:
  enum { IDC_ADRESSES = 25586, IDC_FACTURATION = 27653, IDC_LIVRAISON = 27654 };
  explicit CPartyLettreType(bool suppliers, QWidget* parent = nullptr);

  // The record a caller gave (copied; null: none) and whether several
  // records are merged.
  void SetRecord(const uint8_t* record, int size, bool several);
  void OnInitDialog() override;
  void GenerateLetters() override;
  void PrintLetters() override;
  QGroupBox* GetAddressBlock() const { return m_addresses; }
  QComboBox* GetBillingCombo() const { return m_billingCombo; }
  QComboBox* GetDeliveryCombo() const { return m_deliveryCombo; }
  // The addresses of the party offered for a use (1 billing or order, 2
  // delivery or pickup): the record's own first, then those of the
  // addresses table.
  void FillAddressCombo(QComboBox* combo, uint8_t use, int offset);

 private:
  bool ApplyOptions();
  // The given record in the table's buffer, and the address block of a
  // single record.
  void ShowRecord();

  bool m_suppliers;
  std::vector<uint8_t> m_record;
  bool m_several = true;
  QGroupBox* m_addresses = nullptr;
  QComboBox* m_billingCombo = nullptr;
  QComboBox* m_deliveryCombo = nullptr;
  std::vector<std::vector<uint8_t>> m_billingBlocks, m_deliveryBlocks;
};

class CClientLettreType : public CPartyLettreType {
 public:
  explicit CClientLettreType(QWidget* parent = nullptr) : CPartyLettreType(false, parent) {}
};
class CFournLettreType : public CPartyLettreType {
 public:
  explicit CFournLettreType(QWidget* parent = nullptr) : CPartyLettreType(true, parent) {}
};

class CDlgLettreTypeParty : public CDlgLettreType {
 public:
  // Applies the option pages shown in this run before a merge: the
  // criteria, the key range of the chosen order, the birthday period, the
  // customer-relations question. False: nothing is merged.
  virtual bool ApplyLetterOptions() = 0;

 protected:
  CDlgLettreTypeParty(int tableId, QWidget* parent, CPartyLettreType* page) : CDlgLettreType(tableId, parent, page) {}
};

class CDlgLettreTypeClient : public CDlgLettreTypeParty {
 public:
  explicit CDlgLettreTypeClient(QWidget* parent = nullptr);
  // `record`: the one record a caller gives (null: none); `positions`:
  // the records chosen; `wholeTable`: every customer, under the option
  // pages.
  void SetClients(const uint8_t* record, const std::vector<int32_t>* positions, bool wholeTable);
  bool ApplyLetterOptions() override;
  CClientLettreType* GetClientPage() const { return m_page; }
  COptionClient* GetCustomerPage() const { return m_customers; }
  COptionPeriodeAnniv* GetBirthdayPage() const { return m_birthday; }
  const ClientFilter& GetFilter() const { return m_filter; }

 private:
  CClientLettreType* m_page;
  std::unique_ptr<CClient> m_clients;
  COptionClient* m_customers = nullptr;
  COptionPeriodeAnniv* m_birthday = nullptr;
  ClientFilter m_filter;
};

class CDlgLettreTypeFourn : public CDlgLettreTypeParty {
 public:
  explicit CDlgLettreTypeFourn(QWidget* parent = nullptr);
  void SetFournisseurs(const uint8_t* record, const std::vector<int32_t>* positions, bool wholeTable);
  bool ApplyLetterOptions() override;
  CFournLettreType* GetFournPage() const { return m_page; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }
  const SupplierFilter& GetFilter() const { return m_filter; }
  // The key range of the suppliers' chosen order from the criteria.
  static void KeyRangeOf(const EIxIndex* index, SPrintOption& provider, const SupplierFilter& criteria);

 private:
  CFournLettreType* m_page;
  std::unique_ptr<CFourn> m_fourns;
  COptionFournisseur* m_suppliers = nullptr;
  SupplierFilter m_filter;
};

// The menu commands of the customers' and the suppliers' letters.
enum { kCommandeLettresClients = 20048, kCommandeLettresFournisseurs = 20049 };

// The commands of the letters: the dialog on every customer or supplier,
// or on the records of a list or a window.
void RunLettresClients(QWidget* parent, const uint8_t* record = nullptr, const std::vector<int32_t>* positions = nullptr);
void RunLettresFournisseurs(QWidget* parent, const uint8_t* record = nullptr,
                            const std::vector<int32_t>* positions = nullptr);

// The deal chosen for the customer-relation actions of the letters, asked
// by the application's deal dialog: false when the user cancelled. Without
// one installed no deal is asked.
struct LetterDealChooser {
  std::function<bool(uint8_t* action, QWidget* parent)> choose;
  static LetterDealChooser& Get();
};
