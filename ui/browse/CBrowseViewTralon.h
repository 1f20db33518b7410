#pragma once
// CBrowseViewTralon: the list window of every table of the back office.
// It creates the table's strategy, names the record window a row opens
// (a form of the table's fields until the table has a record view of its
// own), enables the record commands per table, checks and confirms
// deletions (a record open on another workstation stops them all), gives
// each record its label, asks the code of a copy, and runs the commands
// of the tables' context menus: customer statuses, the purge of the
// transfer history, the removal of the shortcuts, e-mail and web site.
// Bulk changes need the right of their command and are made in one
// transaction. User-interface thread.
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "ui/browse/CBrowseView.h"

class CBrowseGridMethodTralon;
class QMenu;

class CSaisirCodeDlg;

class CBrowseViewTralon : public CBrowseView {
 public:
  enum {
    IDS_PAS_LE_DROIT = 5805,      // "Vous n'avez pas le droit d'utiliser cette fonctionnalité !"
    IDS_SUPPRIMER = 5279,         // "Supprimer :"
    IDS_CONFIRM = 5653,           // "Confirmez-vous la suppression ?"
    IDS_OPEN_ELSEWHERE = 7011,
    IDS_HISTO_TRANSFERT = 2742,   // "Historique Transfert Veduva n°%i"
    IDS_GRILLE = 5635,
    IDS_GRILLE_CODE = 5505,       // "Grille de tarifs : %s"
    IDS_PURGE = 64901,            // "Voulez-vous vraiment purger l'historique ?"
    IDS_IN_USE_ELSEWHERE = 5934,  // "Fiche '%s' en cours d'utilisation\nsur un autre poste\n"
    IDS_BAD_ADDRESS = 28903,      // "Adresse non valide"
    IDS_COPY_FAILED = 28905,      // "Le programme de fidélité n'a pas pu être copié."
  };
  // Commands of the tables.
  enum {
    cmdStatusFirst = 1025, cmdStatusLast = 1077, cmdEmail = 6274, cmdWeb = 6275, cmdRequery = 20151,
    cmdShortcutRemoveAll = 20280, cmdPurgeHistory = 20828, cmdFournActif = 20596, cmdFournInactif = 20595,
    cmdRepActif = 20727, cmdRepInactif = 20728, cmdTvaAchat = 20779, cmdDepotDefaut = 20523, cmdShortcutKey = 20276,
    cmdShortcutRemove = 20279, cmdHistory = 6246, cmdContactLists = 20190, cmdResetFile = 20404,
    cmdMajClassification = 20488, cmdMajClassificationFourn = 20592, cmdMajClassificationRep = 20729,
    cmdNewSales = 5541, cmdAccountingEntries = 6173,
    // The register's payments entry of the customer selected.
    cmdSaisieReglements = 6268,
    // The payments and the payment schedule of the selected parties.
    cmdImprimerReglements = 20089, cmdImprimerEcheancier = 20090, cmdLettres = 6177, cmdPageHtml = 20040,
    cmdFacturesAGenererClient = 20600, cmdFacturesAGenererFamille = 20601,
    // The labels of the selected suppliers.
    cmdEtiquettes = 6310,
    // The assembly or dismantling of the selected articles.
    cmdAssemblage = 6168,
    // The commission formulas copied to the selected representatives.
    cmdRecopierFormules = 20765,
  };
  // Commands of the application the list hands on: the lists of contacts
  // (of suppliers 20186, else 6428), the connection history (20153), the
  // resets of the post codes (2371), NAF codes (2372), waste scales (2373)
  // and customs codes (2382), the classification updates of customers
  // (20488), suppliers (20592) and sales representatives (20729).
  enum {
    appContacts = 6428, appSupplierContacts = 20186, appConnectionHistory = 20153, appResetPostCodes = 2371,
    appResetNaf = 2372, appResetDeee = 2373, appResetNc8 = 2382, appMajClassification = 20488,
    appMajClassificationFourn = 20592, appMajClassificationRep = 20729,
  };
  enum { IDS_TVA_FAMILLE = 7407 };

  explicit CBrowseViewTralon(QWidget* parent = nullptr);
  ~CBrowseViewTralon() override;

  uint32_t GetTableId() const { return m_tableId; }
  CBrowseGridMethodTralon* GetTralonMethod() const;
  // The form of the record view of `table`; 0 when the table has none.
  static int RecordFormOf(uint32_t table);
  // The record view the lists of `table` open in place of the generic form.
  static void RegisterRecordView(uint32_t table, CViewFactory view);
  // The record window's view of `table` that its lists open: its own, else
  // the generic form of the table's fields; empty when it has neither.
  static CViewFactory RecordViewOf(uint32_t table);
  // The consultation window that command `command` of the lists of
  // `table` opens on the record selected.
  static void RegisterConsultation(int command, uint32_t table, CViewFactory view);
  // A companion window of the lists of `table` (CBrowseView::AddCompanionView),
  // numbered by its form `id`.
  template <class View>
  static void RegisterCompanionView(uint32_t table, unsigned id) {
    RegisterCompanionView(table, id, [] { return new View; },
                          [](const CFichiersView* view) { return dynamic_cast<const View*>(view) != nullptr; });
  }
  static void RegisterCompanionView(uint32_t table, unsigned id, CViewFactory view,
                                    std::function<bool(const CFichiersView*)> isOne);
  // The code field a copy of `table` is sorted on; 0 when none.
  static uint32_t DuplicateCodeField(uint32_t table);
  // The text that names a record of table `tableId` (`size` bytes) in
  // the confirmations; empty when the table has none.
  static Chaine RecordLabel(uint32_t tableId, const uint8_t* record, int size);
  // The grid's context menu with each item enabled as its command is.
  std::unique_ptr<QMenu> BuildContextMenu();

  // mailto: and http(s): addresses; an empty URL when the address holds
  // CR, LF, '?' or '&' or is empty.
  static QUrl MailToUrl(const Chaine& address);
  static QUrl WebUrl(const Chaine& address);
  // Opens the URLs (the desktop's handler; replaced by tests).
  static void SetUrlOpener(std::function<void(const QUrl&)> opener);
  // Runs a command of the application once the list's own command is
  // over; without one the commands that need it stay disabled.
  static void SetApplicationCommand(std::function<void(int)> run);
  // The application's command that command `command` of a list of table
  // `table` hands on; 0 when none.
  static int ApplicationCommandOf(int command, uint32_t table);
  // Keeps the customer record the application's next new document takes
  // (an empty one: none).
  static void SetPendingCustomer(std::function<void(std::vector<uint8_t>)> keep);
  // Prints the report of a party list's command (the payments or the
  // schedule) of the parties at the selected positions; `suppliers` tells
  // the supplier list from the customer list. Without one those commands
  // stay disabled.
  static void SetPartyReport(std::function<void(int command, bool suppliers, const std::vector<int32_t>& positions)> run);
  // Prints the labels of the articles at the selected positions (6310 of
  // the article list). Without one the command stays disabled there.
  static void SetArticleLabels(std::function<void(const std::vector<int32_t>& positions)> run);
  // Prints the list report of table `table` of the records at the selected
  // positions ("Imprimer", enabled with a selection when `has` says the
  // table has a list report). Without one the command stays disabled.
  static void SetListPrint(std::function<bool(uint32_t table)> has,
                           std::function<void(uint32_t table, const std::vector<int32_t>& positions)> print);
  void PrintList(uint32_t tableId, const std::vector<int32_t>& positions) override;
  // The HTML page of the article or customer list (20040): its table, its
  // current record and the selected positions. Without one the command
  // stays disabled.
  static void SetHtmlPage(
      std::function<void(uint32_t table, const std::vector<uint8_t>& current, const std::vector<int32_t>& positions)> run);
  // The forecast of the invoices to generate of the highlighted customer
  // (20600) or customer family (20601): its table and its record. Without
  // one the commands stay disabled.
  static void SetFacturesAGenerer(std::function<void(uint32_t table, const std::vector<uint8_t>& current)> run);

  // The assembly of the articles at the selected positions (command 6168,
  // enabled while the first of them is a composed article managed in
  // stock). Without one the command stays disabled.
  static void SetAssemblage(std::function<void(const std::vector<int32_t>& positions, QWidget* parent)> run);

  // Runs the dialog that asks a copy's code and writes the copy (its
  // exec by default, and again for none); the dialog's result.
  static void SetCodeDialogRunner(std::function<int(CSaisirCodeDlg&)> runner);
  // Copies commission formulas to the representatives at the selected
  // positions (the record windows' dialog, given by the application);
  // without one the command stays disabled.
  static void SetFormulaCopy(std::function<void(const std::vector<long>&, QWidget*)> copy);

  // --- CBrowseView ---------------------------------------------------------
  void CreateMethod() override;
  void OnMethodCreated() override;
  void OnInitialUpdate() override;
  bool IsCommandEnabled(int command) override;
  // The ticked state of the active and inactive items: one supplier (or
  // representative) selected whose flag is the item's.
  bool IsCommandChecked(int command);
  void OnGridCommand(int command) override;
  // Articles and generic articles: the other tab's table replaces the
  // list's once its record windows are closed.
  void OnTabChanged(int id, int previous) override;
  // A field linked to a list of the article tabs: the list goes back to
  // the field's table and the tabs go.
  void SetEditCombo(EEditCombo* combo) override;
  void OnGridMessage(int message, long first, long second) override;
  void OnDelete() override;
  void OnModify() override;
  bool CanDeleteRecord(const uint8_t* record) override;
  bool CanDuplicate() override;
  bool ConfirmDeleteList(const std::vector<Chaine>& labels, const std::vector<long>& positions) override;
  Chaine GetRecordLabel(const uint8_t* record) override;

  // --- the table commands ----------------------------------------------------
  // Status `status` (1 to 53) on every selected customer; false, nothing
  // changed, when refused or when one of them could not be written.
  bool SetCustomerStatus(int16_t status);
  // Deletes the selected entries of the transfer history.
  bool PurgeTransferHistory();
  bool PurgeTransferHistory(const std::vector<long>& positions);
  // Deletes every article shortcut and takes the key off every other one.
  bool RemoveAllShortcuts();
  // The inactive flag of every selected supplier or representative.
  bool SetInactive(bool inactive);
  // The purchase VAT code asked once, written into every selected article
  // or family (and, for each family the user names, into its articles).
  bool UpdatePurchaseVat();
  // The first selected depot becomes the default one.
  bool SetDefaultDepot();
  // The key of the first selected shortcut, asked in the shortcut dialog.
  bool AssignShortcutKey();
  // The selected shortcut loses its key (a command) or goes (an article).
  bool RemoveShortcut();

  // Changes every record of `positions` in `table` with `change` in one
  // transaction, each record locked while it is written; records gone
  // meanwhile are skipped. False, nothing written, when one is held on
  // another workstation (named in message 5934) or cannot be written.
  bool UpdateRecords(GDataTable& table, const std::vector<long>& positions,
                     const std::function<void(uint8_t*)>& change, bool inTransaction = false);
  // The list shows table `table` in place of its own (the tab of the
  // articles or of the generic articles); false when it is already on it.
  bool SwitchTable(uint32_t table);
  // The e-mail address or web site of the first selected record.
  Chaine GetContactAddress(bool web);
  // A new sales document of the application (5541), on the first selected
  // record; the customer list hands that customer to the document, unless
  // it may not be invoiced, or its outstanding amount is over its limit
  // and the user does not go on: then no customer is kept and nothing
  // asked. False when the application was not asked.
  bool NewSalesDocument();

 private:
  static std::map<uint32_t, CViewFactory>& RecordViews();
  static std::map<std::pair<int, uint32_t>, CViewFactory>& Consultations();
  struct Companion {
    unsigned id;
    CViewFactory view;
    std::function<bool(const CFichiersView*)> isOne;
  };
  static std::multimap<uint32_t, Companion>& Companions();
  void ChooseRecordView();
  // The article lists show a tab for the articles and one for the generic
  // articles when the company uses variant axes, unless they serve a
  // field.
  bool WantsArticleTabs() const;
  // After a copy: the list sorted on `field`, searched on `text`.
  void ShowCopy(uint32_t field, const Chaine& text);
  bool CopyLoyaltyProgramme();
  // Closes the record windows of the list's document; false when one
  // keeps its changes.
  bool CloseRecordWindows();
  // The user holds the right of command `command`; else says so.
  bool CheckRight(int command);
  size_t SelectedCount();
  // The first selected shortcut, read in `shortcuts`; false when none.
  bool ReadSelectedShortcut(GDataTable& shortcuts);
  std::vector<long> Selected();

  uint32_t m_tableId = 0;
};
