#pragma once
// The print of the documents of one type that pass the criteria of the
// print-documents dialog ("Impression des pièces"): type, period, quote
// state, numbers, not yet printed, copies, customer, representative or
// supplier ranges, currencies and depots. Each document is printed with its
// own document report (PrintDocumentCallback), all of them into one
// composite output.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/CRepresentant.h"
#include "framework/orvasse/EDate.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/CPrintDlg.h"
#include "ui/controls/EEditNoPiece.h"

class CCondition;
class COptionClient;
class COptionFournisseur;
class COptionPieces;
class COptionPrintDepots;
class COptionPrintDevises;
class COptionPrintPiece;
class COptionRepresentant;
class CompositeDoc;
class QWidget;

// What the dialog's pages chose. Empty bounds do not restrict.
struct DocumentListCriteria {
  int type = 19;
  EDate start, end;
  // The options page: its numbers and copies count only once it was shown.
  bool optionsShown = false;
  SNoPiece first, last;
  bool notPrintedOnly = false;
  bool useDocumentCopies = false;
  uint16_t copies = 1;
  // Sales: the customer and representative pages; purchases: the supplier
  // page; each with its saved filter.
  ClientFilter customer;
  bool customerPage = false;
  std::shared_ptr<CCondition> customerCondition;
  RepresentantFilter representative{};
  bool representativePage = false;
  std::shared_ptr<CCondition> representativeCondition;
  SupplierFilter supplier;
  bool supplierPage = false;
  std::shared_ptr<CCondition> supplierCondition;
  // Currencies by name; depots by code and by name.
  Chaine firstCurrency, lastCurrency;
  char firstDepot[5] = {}, lastDepot[5] = {};
  char firstDepotName[33] = {}, lastDepotName[33] = {};
  // Quotes of one state only.
  bool quoteStateFilter = false;
  int quoteState = 0;

  // Whether `record` passes the criteria; `currencyName` and `depotName`
  // are those of its currency and depot, null when not found (no test
  // then).
  bool Accepts(const uint8_t* record, const char* currencyName, const char* depotName) const;
};

// The party tests of the criteria: the customer (and representative) pages
// on sales documents, the supplier page on the others, each with its saved
// filter, and the quote state. A party that cannot be read is judged by
// the document's codes alone.
class DocumentPartyCheck {
 public:
  explicit DocumentPartyCheck(const DocumentListCriteria& criteria);
  bool Passes(const uint8_t* header);

 private:
  const DocumentListCriteria& m_criteria;
  CClient m_customers;
  CRepresentant m_representatives;
  CFourn m_suppliers;
};

// The customer, representative (sales) or supplier (purchases) pages that
// were shown, read into `c`, with their saved filters; the others leave
// their criteria open.
void ReadPartyPages(bool sales, COptionClient* customers, COptionRepresentant* representatives,
                    COptionFournisseur* suppliers, DocumentListCriteria& c);
// The currencies page when it was shown (the company currency flag into
// the provider, the currency range by name into `c`); else the value
// "DeviseLocale" of the report key `key` (default on), every currency.
void ReadCurrencyPage(COptionPrintDevises* currencies, const Chaine& key, SPrintOption& provider,
                      DocumentListCriteria& c);

// The document table of a list print: its criteria as its filter
// (SetFilter with a DocumentListCriteria).
class CPiecePrintAll : public CPiece {
 public:
  CPiecePrintAll();
  ~CPiecePrintAll() override;
  bool IsInFilter() override;

 private:
  std::unique_ptr<EDataTable> m_currencies;
  std::unique_ptr<EDataTable> m_depots;
};

// The positions of the documents that `table` reads in its range and
// order and that pass `criteria`, the saved filter `condition` and their
// parties' pages, until `canceled` says to stop.
std::vector<long> SelectDocuments(CPiecePrintAll& table, DocumentListCriteria& criteria, CCondition* condition,
                                  const std::function<bool()>& canceled);

// What a provider that prints many documents holds: the documents read,
// and the composite output they are printed into, finished when it is
// deleted (the run deletes the provider).
class DocumentRunOutput {
 public:
  DocumentRunOutput();
  ~DocumentRunOutput();
  DocumentRunOutput(const DocumentRunOutput&) = delete;
  DocumentRunOutput& operator=(const DocumentRunOutput&) = delete;

  // The documents read for the run.
  CPiecePrintAll& Documents();
  // Starts the composite output titled `title`, kept open between the
  // documents' runs.
  CompositeDoc* StartComposite(const Chaine& title);
  CompositeDoc* GetComposite() const { return m_composite.get(); }

 private:
  std::unique_ptr<CPiecePrintAll> m_documents;
  std::unique_ptr<CompositeDoc> m_composite;
};

// The provider of a list print.
class SPreparePrintPriece : public SPrintPiece, public DocumentRunOutput {
 public:
  SPreparePrintPriece();
  ~SPreparePrintPriece() override;

  DocumentListCriteria m_criteria;
  // A command-line job reads the documents without their file to itself.
  bool m_commandLineJob = false;

  bool AcceptsDocument(const uint8_t* record, const char* currencyName, const char* depotName) const {
    return m_criteria.Accepts(record, currencyName, depotName);
  }
};

// The report call-back of the list: each document of the provider's table
// (an SPreparePrintPriece) in its key range and order whose party passes
// its page is printed by a run of its own. Without the exclusive use of
// the document file nothing is printed. 0.
int PrintDocumentListCallback(SReport* handle);

// The print-documents dialog: "Général" (type, period, quote state, model,
// sort), "Options" (numbers, not printed, copies), the customer and
// representative pages for sales types or the supplier page for purchase
// types, currencies and (with more than two depots) depots.
class CDlgPrintAllPieces : public CPrintDlg {
 public:
  enum { kStringTitle = 4791 };
  explicit CDlgPrintAllPieces(SPreparePrintPriece* provider, QWidget* parent = nullptr);
  ~CDlgPrintAllPieces() override;
  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionPieces* GetGeneralPage() const { return m_general; }
  COptionPrintPiece* GetOptionsPage() const { return m_options; }
  COptionClient* GetCustomerPage() const { return m_customers; }
  COptionRepresentant* GetRepresentativePage() const { return m_representatives; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }
  COptionPrintDevises* GetCurrencyPage() const { return m_currencies; }
  COptionPrintDepots* GetDepotPage() const { return m_depots; }
  // The party pages the sheet holds: sales (customer and representative)
  // or purchases (supplier).
  bool ShowsSalesParties() const { return m_salesParties; }

 private:
  // The type changed: the model of the kind, and the party pages made
  // anew for the other side.
  void FollowType(int type, bool ttc);

  SPreparePrintPriece* m_provider;
  COptionPieces* m_general = nullptr;
  COptionPrintPiece* m_options = nullptr;
  COptionClient* m_customers = nullptr;
  COptionRepresentant* m_representatives = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
  COptionPrintDepots* m_depots = nullptr;
  bool m_salesParties = true;
};

// The print of documents (command 6227): the dialog, then the documents it
// chose printed, previewed, written to one PDF or exported.
void RunPrintDocumentList(QWidget* parent);

// The command-line job "PrintFact": the invoices dated `days` days before
// today, in one PDF "Factures du <date>.pdf" written in `folder` (never
// over a file nor through a link). The written path; empty when no
// invoice model or nothing was written.
Chaine PrintInvoicesOfDay(const Chaine& folder, int days);
