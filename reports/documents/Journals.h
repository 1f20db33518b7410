#pragma once
// The sales journals (invoices with the register tickets, sales discounts,
// down-payment invoices) and the purchase journal: their report
// call-backs, their dialogs and the commands that run them.
#include "base/Chaine.h"
#include "framework/plandor/Plandor.h"
#include "reports/framework/CPrintDlg.h"

class COptionClient;
class COptionFournisseur;
class COptionPieceVente;
class COptionPeriodeJournalVente;
class COptionPrintDepots;
class COptionPrintDevises;
class COptionRepresentant;
class QWidget;
class SPrintJal;

// Sections of the journals' totals and breakdowns.
namespace journal {
enum {
  kSalesCurrencyTotal = 9,
  kSalesVat = 10,
  kSalesSecondTax = 13,
  kSalesPaymentModes = 16,
  kSalesCurrencies = 19,
  kSalesEco1 = 22,
  kSalesEco2 = 25,
  kPurchasesCurrencyTotal = 8,
  kPurchasesVat = 9,
  kPurchasesPaymentModes = 12,
  kPurchasesCurrencies = 15,
};
}  // namespace journal

// The run of a sales journal (its provider a SPrintJalVente) and of the
// purchase journal (a SPrintJalAchat): documents read through the
// provider's key range and filter, one line each, the subtotals, a total
// per currency (or for the report) with its breakdowns. 0 when a section
// was refused (nothing more is printed, no End), else what End gives.
int JournalVenteCallback(SReport* handle);
int JournalAchatCallback(SReport* handle);

// The dialog of the sales journals: period, customers, representatives,
// options, currencies and (with more than two depots) depots.
class CDlgPrintJalVente : public CPrintDlg {
 public:
  enum { kStringTitle = 4805, kStringDownPayments = 4180, kStringTickets = 6724, kStringDiscounts = 7417 };
  CDlgPrintJalVente(SPrintJal* provider, QWidget* parent = nullptr);
  ~CDlgPrintJalVente() override;
  bool OnInitDialog() override;
  bool ApplyOptions() override;
  // The journal's name for the caption, by the provider's type and flags.
  static unsigned TitleId(const SPrintJal& provider);

  COptionPeriodeJournalVente* GetPeriodPage() const { return m_period; }
  COptionClient* GetCustomerPage() const { return m_customers; }
  COptionRepresentant* GetRepresentativePage() const { return m_representatives; }
  COptionPieceVente* GetOptionsPage() const { return m_options; }
  COptionPrintDevises* GetCurrencyPage() const { return m_currencies; }
  COptionPrintDepots* GetDepotPage() const { return m_depots; }

 private:
  SPrintJal* m_journal;
  COptionPeriodeJournalVente* m_period = nullptr;
  COptionClient* m_customers = nullptr;
  COptionRepresentant* m_representatives = nullptr;
  COptionPieceVente* m_options = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};

// The dialog of the purchase journal: period, suppliers, options,
// currencies and (with more than two depots) depots.
class CDlgPrintJalAchat : public CPrintDlg {
 public:
  enum { kStringTitle = 4800 };
  CDlgPrintJalAchat(SPrintJal* provider, QWidget* parent = nullptr);
  ~CDlgPrintJalAchat() override;
  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }
  COptionPieceVente* GetOptionsPage() const { return m_options; }

 private:
  SPrintJal* m_journal;
  COptionPeriodeJournalVente* m_period = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  COptionPieceVente* m_options = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};


// What the journals' dialogs and the document lists' read alike.
namespace journal {
// The key number of the dialog's sort into the provider's key range, the
// document type (23 with the register tickets, unless the provider lists
// its type alone) into its first segment when the order begins with it;
// the party's code or name bounds too when the order follows the type with
// it. The mode the order after the type, currency and depot gives (1 date,
// 2 party, 3 representative), 0 for another order.
int SortMode(const CPrintDlg& dialog, SPrintJal& journal);
// The depot page's choice into the provider's depot range.
void DepotRange(COptionPrintDepots* page, SPrintJal& journal);
// The currency page (else the value "DeviseLocale" of the report key).
void Currencies(COptionPrintDevises* page, SPrintJal& journal, const Chaine& key);
// The representatives page, when it was shown.
void ReadRepresentatives(COptionRepresentant* page, SPrintJal& journal);
}  // namespace journal

// The journal commands: the sales journal (type 23, or 19 for the
// down-payment invoices; `discounts` for the journal of sales discounts)
// and the purchase journal, each through its dialog.
void RunJournalVentes(QWidget* parent, int type, bool discounts);
void RunJournalAchats(QWidget* parent);
