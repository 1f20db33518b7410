#pragma once
// CAppCommandTargets: the windows of the application's menu commands that
// live in libraries built over the application's own (the document editor,
// the document and stock lists, the reports). The program installs those
// it has; a target left empty keeps its commands disabled. Tests install
// recording ones.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"

class CTralonApp;

struct CAppCommandTargets {
  // The list window of the table of dictionary id `table`; empty: the
  // application's own list windows.
  std::function<void(uint32_t table)> openTable;
  // The document editor: a new document of the application's pending kind
  // (record null), asking its type as the application's ask flags say, or
  // the stored document whose header record is `record`.
  std::function<void(CTralonApp& app, const std::vector<uint8_t>* record)> openPiece;
  // The sales, purchase and stock document lists, of the application's
  // pending sales, purchase or stock kind; the stock document editor.
  std::function<void(CTralonApp& app)> salesList;
  std::function<void(CTralonApp& app)> purchaseList;
  std::function<void(CTralonApp& app)> stockList;
  std::function<void(CTralonApp& app)> stockEditor;
  // The inventory preparation (command 6263): its kind asked, the wizard,
  // the run and the inventory opened.
  std::function<void(CTralonApp& app)> inventory;
  // The grouping wizard of the stored documents of kind `source` into
  // documents of kind `target`, and its run.
  std::function<void(CTralonApp& app, uint8_t source, uint8_t target)> grouping;
  // The documents a run made (their header positions), under `titre`,
  // from which the user opens those he ticks.
  std::function<void(CTralonApp& app, const Chaine& titre, const std::vector<long>& positions)> generatedDocuments;
  // The delivery of the open customer orders of a period.
  std::function<void(CTralonApp& app)> deliveries;
  // The reception of the open supplier orders of a period.
  std::function<void(CTralonApp& app)> receptions;
  // Periodic invoicing: the preparation of the invoices due and their
  // generation; with `realign`, every entry's next date recomputed first;
  // `silent` at the dossier's opening.
  std::function<void(CTralonApp& app, bool realign, bool silent)> periodicInvoicing;
  // The alerts of periodic invoicing (command 20494); `idle` at the
  // dossier's opening, the check then going through the idle time.
  std::function<void(CTralonApp& app, bool idle)> periodicAlerts;
  // The bulk update of periodic invoicing (command 20577).
  std::function<void(CTralonApp& app)> periodicUpdate;
  // The forecast print of the invoices to generate (command 20586), of
  // every customer, of one customer or of one customer family.
  std::function<void(CTralonApp& app, const Chaine& client, const Chaine& famille)> periodicForecast;
  // The generation of gift vouchers (command 20251).
  std::function<void(CTralonApp& app)> vouchers;
  // The exchange-of-goods declaration window (one per process).
  std::function<void(CTralonApp& app)> tradeDeclaration;
  // The bank remittance window (command 5748, one per process).
  std::function<void(CTralonApp& app)> bankRemittance;
  // The disbursements of supplier payments (command 6300, one per process).
  std::function<void(CTralonApp& app)> disbursements;
  // The line search of document type `type` (23 sales, 12 purchases, 9
  // stock).
  std::function<void(CTralonApp& app, uint8_t type)> lineSearch;
  // The event log window; the dashboard of the open dossier and of those
  // chosen beside it.
  std::function<void(CTralonApp& app)> eventLog;
  std::function<void(CTralonApp& app)> dashboard;
  // The dashboard report of the open dossier's own figures.
  std::function<void(CTralonApp& app)> dashboardReport;
  // The HTML dashboard of the open dossier (command 20213), one window.
  std::function<void(CTralonApp& app)> htmlDashboard;
  // The journal of the documents of type `type` (23 sales, 19 down-payment
  // invoices, 12 purchases), of the sales discounts when `discounts`.
  std::function<void(CTralonApp& app, uint8_t type, bool discounts)> journal;
  // The stock reports: the stock movements, and the stock state (which
  // needs the stock figures of the articles over a period).
  std::function<void(CTralonApp& app)> stockMovements;
  std::function<void(CTralonApp& app)> stockState;
  // The reports of the stock and of the open orders and quotes, by their
  // command: the reorder report (20041), the stock availability (20084),
  // the customer (20053) and supplier (20054) order portfolios and the
  // quotes portfolio (20136).
  std::function<void(CTralonApp& app, int command)> report;
  // The payments (6268) or customer-relation (5416) page of the parties
  // list of table `table`, once that list is open. Empty while the lists
  // have no such page: the customers' and suppliers' payments and the
  // customer relation then stay disabled.
  std::function<void(CTralonApp& app, uint32_t table, int page)> partiesPage;
  // Whether the lists have page `page` (unset: every page that partiesPage
  // serves); a page they lack keeps its menu entry disabled.
  std::function<bool(int page)> hasPartiesPage;
  // The document printing: the document at `position` of the document
  // table with its kind's print model, as a PDF file at `path`; false when
  // nothing was written.
  std::function<bool(long position, const Chaine& path)> printPdf;
  // The register program's sales screen: commands 20271 (a new sale) and
  // 20272 (the screen's layout), as CTralonApp::OuvrirEcranVente.
  std::function<void(CTralonApp& app, bool parametrage, bool nouvelleVente)> ecranVente;
  // The program's own work at every start, once the application object is
  // set up and before the session starts.
  std::function<void(CTralonApp& app)> started;
  // The program's own menu commands (the register's till and peripheral
  // commands): whether `id` is one of them, and its run.
  std::function<bool(int id)> isProgramCommand;
  std::function<void(CTralonApp& app, int id)> programCommand;
  // The register program's preferences (command 5590), in place of the
  // dossier's; on page "Caisse" when `pageCaisse`.
  std::function<void(CTralonApp& app, bool pageCaisse)> preferences;
  // The program's own work once a dossier is open (after the application's),
  // and before its files close.
  std::function<void(CTralonApp& app)> dossierOpened;
  std::function<void(CTralonApp& app)> dossierClosing;
  // The dashboard an interactive opening shows, once the opening's other
  // work is over, for a user who has its right and did not untick it.
  std::function<void(CTralonApp& app)> openingDashboard;
  // The automatic reorder wizard (command 6245) and the assembly wizard
  // (command 6175), once their right was checked.
  std::function<void(CTralonApp& app)> reorder;
  std::function<void(CTralonApp& app)> assembly;
  // The article sleep wizard (command 20415, `mode` 1) and its activation
  // mode (command 20807, `mode` 0), once their right was checked.
  std::function<void(CTralonApp& app, int mode)> articleSleep;
  // The family VAT update wizard (command 20816), once its right was checked.
  std::function<void(CTralonApp& app)> familyVat;
  // The payment generation wizard (command 20495); its pages check the
  // rights of the parties' kinds.
  std::function<void(CTralonApp& app)> paymentGeneration;
  // The copy of another dossier's data into the open one (command 20072),
  // once its right was checked.
  std::function<void(CTralonApp& app)> dossierCopy;
};
