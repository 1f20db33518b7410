#pragma once
// The customer list, the customer labels (the loyalty cards) and the list
// of the customers whose outstanding amount is over their maximum: one
// provider, one dialog and one call-back, two flags given to the builder
// choosing. Every mode may be restricted to the customers with an invoice
// in a period; the list then shows those invoices under each customer,
// and its periodic-invoicing settings, contacts and addresses.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/sDate.h"
#include "business/parties/CClient.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"

class CCondition;
class COptionEtiquettes;
class COptionFactureClient;
class QWidget;

// The model families: the list's is also the structure of its criteria.
inline constexpr char kFamilleClientsListe[] = "Clients!Liste";
inline constexpr char kFamilleClientsEtiquettes[] = "Clients!Etiquettes";
inline constexpr char kFamilleClientsEncours[] = "Clients!Encours dépassés";

// The menu commands: "&Clients..." of "Do&nnées", "&Cartes de fidélités
// clients..." of "&Etiquettes" and "Encours dépassés..." of "&Impressions".
enum { kCommandPrintClients = 20018, kCommandCartesFidelite = 6205, kCommandEncoursDepasses = 20052 };

// The criteria record handed to the list's model, 154 bytes: the customer
// table's filter, then the invoice period (both dates empty: no invoice
// filter; one empty: that end open).
struct ClientsListCriteria {
  ClientFilter filter;
  sDate factureDu;
  sDate factureAu;
  bool HasInvoicePeriod() const { return factureDu.year != 0 || factureAu.year != 0; }
};
static_assert(sizeof(ClientsListCriteria) == 154, "the criteria record of the customer list");

// The customers a run reads: the customer table's own record test, less
// one customer when the register's default customer is given (the
// register leaves it out of its lists).
class CPrintClient : public CClient {
 public:
  CPrintClient() = default;
  // `excluded` compared with the stored code byte by byte, 11 bytes at most.
  void SetClientExclu(const Chaine& excluded);
  bool IsInFilter() override;

 private:
  char m_exclu[kCodeSize] = {};
  bool m_hasExclu = false;
};

class SPrintClients : public SPrintOption {
 public:
  enum {
    sectionClient = 0,
    sectionFacture = 1,
    sectionAvantPeriodiques = 2,
    sectionPeriodique = 3,
    sectionApresPeriodiques = 4,
    sectionAvantContacts = 5,
    sectionContact = 6,
    sectionApresContacts = 7,
    sectionAvantAdresses = 8,
    sectionAdresse = 9,
    sectionApresAdresses = 10,
  };
  enum { kMinCopies = 1, kMaxCopies = 99 };

  SPrintClients();
  ~SPrintClients() override;

  CPrintClient& Clients() { return *m_clients; }
  // Attaches the criteria (and the page's saved filter) to the table and
  // switches its record filter on.
  void AttachCriteria(std::shared_ptr<CCondition> condition);
  bool HasCriteria() const { return m_criteriaAttached; }

  // The register's form: no periodic-invoicing sections, never the chart
  // of accounts, its default customer `defaultCustomer` left out.
  void SetRegister(const Chaine& defaultCustomer);
  bool IsRegister() const { return m_register; }

  ClientsListCriteria m_criteria;
  int32_t m_copies = 1;
  uint8_t m_labels = 0;
  uint8_t m_exceeded = 0;

 private:
  std::unique_ptr<CPrintClient> m_clients;
  std::shared_ptr<CCondition> m_condition;
  bool m_criteriaAttached = false;
  bool m_register = false;
};

// The general page of the list: the selection, the order (the
// classification first once one is chosen), "&Ordre croissant", the
// filter and the model.
class COptionFicheClient : public COptionDefault {
 public:
  enum { IDD = 4436 };
  explicit COptionFicheClient(QWidget* parent = nullptr);
  void OnInitDialog() override;
};

// The general page of the exceeded outstanding: the same without
// "&Ordre croissant".
class COptionEncours : public COptionDefault {
 public:
  enum { IDD = 4442 };
  explicit COptionEncours(QWidget* parent = nullptr);
  void OnInitDialog() override;
};

class CDlgOptionClients : public CPrintDlg {
 public:
  enum { kStringPreview = 5551, kStringPreparation = 5794, kStringList = 5789, kStringExceeded = 5790,
         kStringLabels = 5791 };

  explicit CDlgOptionClients(SPrintClients* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // False, the dialog kept open, when the copies are outside 1 to 99 or a
  // page's saved filter or order is refused.
  bool ApplyOptions() override;

  // "de la liste des clients", "des encours dépassés" or "des étiquettes
  // Clients".
  static Chaine ModeTextOf(bool labels, bool exceeded);

  CPrintDefaultPage* GetGeneralPage() const { return m_general; }
  COptionEtiquettes* GetLabelPage() const { return m_labelPage; }
  COptionFactureClient* GetCustomerPage() const { return m_customers; }

 private:
  SPrintClients* m_provider;
  CPrintDefaultPage* m_general = nullptr;
  COptionEtiquettes* m_labelPage = nullptr;
  COptionFactureClient* m_customers = nullptr;
};

// The key range of the customer order `index` by `p`'s criteria: on its
// first field when that is the code, the company name or the post code
// with its upper bound set, or the representative or the family with its
// lower bound set (the other end open then); an order that begins with the
// classification has no key range (the record test keeps that
// classification and the ranges).
void ClientsKeyRange(const EIxIndex* index, SPrintClients& p);

// The run: per customer section 0 (copies times in a label run; under the
// invoice filter only for a customer with an invoice in the period, the
// list and the exceeded mode then playing 1 per invoice), then in the
// list its periodic-invoicing settings (2, 3, 4), contacts (5, 6, 7) and
// addresses (8, 9, 10). The exceeded mode prints only the customers over
// their maximum, the excess in the record. 1 when a play failed (the
// report is then not ended), else 0.
int PrintClientsCallback(SReport* handle);

// The provider the builder runs: the model family of the mode, the print
// document titled "Aperçu " and the mode text, the selection copied.
SPrintClients* NewClientsProvider(const std::vector<int32_t>* selection, bool labels, bool exceeded);

// The builder: the dialog over `selection` (none: the whole table), then
// the output chosen.
void PrintClients(const std::vector<int32_t>* selection, bool labels, bool exceeded, QWidget* parent = nullptr);
// The register's form of the same, its default customer left out.
void PrintClientsCaisse(const std::vector<int32_t>* selection, bool labels, bool exceeded,
                        const Chaine& defaultCustomer, QWidget* parent = nullptr);
