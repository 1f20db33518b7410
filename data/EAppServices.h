#pragma once
// EAppServices: what the record layer asks of the application object, which
// registers itself at start-up: the count of transactions open on any
// table, the feedback of long operations, the one message function, the
// open dossier and its lock files. Without an application the tables count
// nothing and show nothing, and messages are recorded (batch runs, tests).
// Called on the user-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/ReferenceCaches.h"

class EDataTable;
class GDataTable;
class ELockFile;
class QWidget;

class EAppServices {
 public:
  // Buttons of a task message (combined), the answers, the icons.
  enum {
    kTaskButtonOk = 1,
    kTaskButtonYes = 2,
    kTaskButtonNo = 4,
    kTaskButtonCancel = 8,
    kTaskButtonRetry = 16,
    kTaskButtonClose = 32,
  };
  enum { kIdOk = 1, kIdCancel = 2, kIdRetry = 4, kIdYes = 6, kIdNo = 7, kIdClose = 8 };
  enum {
    kTaskIconWarning = 0xFFFF,
    kTaskIconError = 0xFFFE,
    kTaskIconInformation = 0xFFFD,
  };

  virtual ~EAppServices() = default;

  // A table began / ended (closed or aborted) a transaction.
  virtual void TransactionStarted() = 0;
  virtual void TransactionEnded() = 0;
  // True while a transaction begun on some table is still open.
  virtual bool IsInTransaction() const = 0;
  // True while the user holds the Shift key down.
  virtual bool IsShiftKeyDown() const { return false; }
  // True in the register program.
  virtual bool IsFrontOffice() const { return false; }
  // True while the dossier is linked to its accounting dossier.
  virtual bool IsLienComptaActif() const { return false; }

  // Shows `text` in the status bar with the wait cursor until
  // HideLongOperation.
  virtual void ShowLongOperation(const Chaine& text) = 0;
  virtual void HideLongOperation() = 0;
  // True when the user pressed Ctrl+Break since the last call.
  virtual bool IsBreakRequested() = 0;

  // Shows a task message titled with the application's title and returns
  // the answer (see ShowTaskMessage).
  virtual int TaskMessageBox(QWidget* parent, const Chaine& instruction, int buttons, const Chaine& content,
                             int icon, int defaultButton) = 0;

  // Opens a document, a folder or an http, https or mailto address with
  // the desktop's opener, never with raised rights: a code above 32 on
  // success, else 2 file not found, 3 folder not found, 5 refused, 31
  // nothing to open it with (always, without a desktop).
  virtual int OpenWithDesktop(const Chaine& target);

  // True in a batch run whose command line carries the switch "Quiet": the
  // dossier opening then shows nothing. False without an application.
  virtual bool IsQuietRun() { return false; }

  // The application's check of a general account number typed in a record
  // (`label` names the field in its message): one that may be empty or a
  // single digit, without the root-account check. False, told to the user,
  // when refused. Without an application no account rule applies: true.
  virtual bool CheckCompteGeneral(const Chaine& /*number*/, const Chaine& /*label*/) { return true; }
  // The same with the whole rule: an account of at least two digits and
  // no root account of the linked accounting dossier's chart (it may be
  // empty).
  virtual bool CheckCompteComplet(const Chaine& /*number*/, const Chaine& /*label*/) { return true; }
  // The application's check of a journal code typed in a record (it may
  // be empty). False, told to the user, when refused.
  virtual bool CheckJournal(const Chaine& /*code*/) { return true; }
  // The accounting transfer's checks of the accounts and journals of its
  // entries: required, with the whole account rule (`context` names the
  // entry in the message; `dossier` and `accounts`, when given, are the
  // linked accounting dossier's record and chart). The refusal's text goes
  // to `error`, nothing is shown. Without an application: true.
  virtual bool CheckCompteTransfert(const Chaine& /*number*/, const Chaine& /*context*/, GDataTable* /*dossier*/,
                                    GDataTable* /*accounts*/, Chaine& /*error*/) {
    return true;
  }
  virtual bool CheckJournalTransfert(const Chaine& /*code*/, Chaine& /*error*/) { return true; }

  // The open dossier: its path (empty when none) and whether it is open.
  const Chaine& GetDossierPath() const { return m_dossierPath; }
  void SetDossierPath(const Chaine& path) { m_dossierPath = path; }
  bool IsDossierOpen() const { return m_dossierOpen; }
  void SetDossierOpen(bool open) { m_dossierOpen = open; }

  // Numbers of decimals of the open dossier, by kind of value: the
  // precisions of the dictionary's categories, read when the dossier opens
  // (CTralonApp::ReloadPrecisions).
  struct Decimals {
    int amounts = 2;           // "Montant"
    int unitPrices = 2;        // "Prix"
    int rates = 2;             // "Taux"
    int quantities = 3;        // "Quantité"
    int weights = 3;           // "Poids"
    int formulas = 3;          // "Formules de Commissions"
    int taxes = 2;             // "Taxes"
    int shippingBrackets = 2;  // "Paliers HT Frais de port"
    int discountBrackets = 2;  // "Paliers CA Codes Remise"
    int coefficients = 3;      // "Coefficient Multiplicateur"
    bool operator==(const Decimals&) const = default;
  };
  const Decimals& GetDecimals() const { return m_decimals; }
  // Reads the decimals again from the open dossier's dictionary, after
  // they changed there; nothing here.
  virtual void ReloadPrecisions() {}
  void SetDecimals(const Decimals& decimals) { m_decimals = decimals; }
  // The registered application's decimals; the defaults without one.
  static const Decimals& CurrentDecimals();

  // The company object of the open dossier, positioned on the company
  // record; null when none.
  EDataTable* GetSociete() const { return m_societe; }
  void SetSociete(EDataTable* societe) { m_societe = societe; }
  // The registered application's company record; null when none.
  static const uint8_t* CurrentSocieteRecord();

  // The depot cache of the open dossier: fixed entries laid out by CDepot,
  // rebuilt by CDepot::ChargerCache; empty when the dossier has no depot.
  std::vector<uint8_t>& GetDepotCache() { return m_depotCache; }

  // The workstation's current depot (code of at most 5 characters), given
  // to new documents; empty when none was chosen.
  const Chaine& GetCurrentDepot() const { return m_currentDepot; }
  void SetCurrentDepot(const Chaine& code) { m_currentDepot = code.Left(5); }
  // The register code of the workstation (4 characters at most), given to
  // the cash movements recorded without one; empty when the workstation
  // is no register.
  const Chaine& GetCodeCaisse() const { return m_codeCaisse; }
  void SetCodeCaisse(const Chaine& code) { m_codeCaisse = code.Left(4); }
  // Set while a batch job rewrites records in bulk (recalculation, upgrade):
  // the writes then keep the stamps and leave the history as it is.
  bool IsRecalculEnCours() const { return m_recalculEnCours; }
  void SetRecalculEnCours(bool on) { m_recalculEnCours = on; }
  // Set while the data upgrades of a dossier opening run.
  bool IsMajDonneesEnCours() const { return m_majDonneesEnCours; }
  void SetMajDonneesEnCours(bool on) { m_majDonneesEnCours = on; }
  // Set while the lines of a sales document show the column of the
  // supplier's reference: new lines then take the article's only one.
  bool IsColonneRefFournisseur() const { return m_colonneRefFournisseur; }
  void SetColonneRefFournisseur(bool on) { m_colonneRefFournisseur = on; }
  // The accounting tables (journals, accounts, grids, workstations) may be
  // opened: the code fields of those tables make theirs only then.
  bool IsTablesOptionnelles() const { return m_tablesOptionnelles; }
  void SetTablesOptionnelles(bool on) { m_tablesOptionnelles = on; }
  // Raised by a receipt printed on a page model; the ticket's save lowers
  // it before its printouts.
  bool IsRapportImprime() const { return m_rapportImprime; }
  void SetRapportImprime(bool on) { m_rapportImprime = on; }
  // The registered application's flags; false without one.
  static bool CurrentRecalculEnCours();
  static bool CurrentMajDonneesEnCours();
  static bool CurrentColonneRefFournisseur();

  // The currency chosen for a new dossier, given to its company record;
  // empty when none was chosen.
  const Chaine& GetCodeDevise() const { return m_codeDevise; }
  void SetCodeDevise(const Chaine& code) { m_codeDevise = code; }
  // The caches of the open dossier's currencies and countries.
  std::vector<SDeviseCache>& GetCacheDevises() { return m_cacheDevises; }
  std::vector<SPaysCache>& GetCachePays() { return m_cachePays; }

  // True while the open dossier holds no document, article or supplier and
  // its only customer is the default one ("DIV001", made with every
  // dossier).
  static bool IsDossierVide();

  // The data folder of the open dossier: the current schema's folder, else
  // the dossier path when it is a folder, else the folder holding it; empty
  // when there is none.
  Chaine GetDossierFolder() const;

  // The lock file of a document type in the dossier folder, held open and
  // locked: "<folder>/<word>.lck", the word "Ecart" (type 9), "ComFrn" (10),
  // "BR" (11), "Achat" (12), "Entrees" (13), "Devis" (20), "ComCli" (21),
  // "BL" (22), "Vente" (23), "Caisse" (24), "Sorties" (25), "OF" (26),
  // "TransferInterDepot" (27), for type 0 the text of string `stringId` of
  // the program. Null for any other type, without a dossier folder, and
  // when another holder has the file.
  std::unique_ptr<ELockFile> OpenTypeLockFile(uint8_t type, uint32_t stringId) const;
  // The name of that lock file, "<word>.lck"; empty when there is none.
  static Chaine TypeLockName(uint8_t type, uint32_t stringId);

  // The registered application; null when none.
  static EAppServices* Get();
  // Registers the application (null: none).
  static void Register(EAppServices* services);

  // The one message function of the program. Shows through the registered
  // application; records the message instead while a recorder is active or
  // when no application is registered, and answers as the recorder says.
  // When no content is given the instruction becomes the content.
  static int ShowTaskMessage(QWidget* parent, const Chaine& instruction, int buttons, const Chaine& content,
                             int icon, int defaultButton);
  // Tells the user, once for each loss, that the open dossier's server
  // went away, with the reason the engine gives, and that the work in the
  // windows is kept: true when it did. Every message asks it first; the
  // application asks it between messages as well.
  static bool TellConnectionLost(QWidget* parent);

 private:
  Chaine m_dossierPath;
  bool m_dossierOpen = false;
  Decimals m_decimals;
  EDataTable* m_societe = nullptr;
  std::vector<uint8_t> m_depotCache;
  Chaine m_codeDevise;
  Chaine m_currentDepot;
  Chaine m_codeCaisse;
  bool m_recalculEnCours = false;
  bool m_tablesOptionnelles = true;
  bool m_majDonneesEnCours = false;
  bool m_colonneRefFournisseur = false;
  bool m_rapportImprime = false;
  std::vector<SDeviseCache> m_cacheDevises;
  std::vector<SPaysCache> m_cachePays;
};

// One message as the message function received it.
struct ERecordedMessage {
  Chaine instruction;
  Chaine content;
  int buttons = 0;
  int icon = 0;
  int defaultButton = 0;
};

// Records the messages of the program instead of showing them while it
// lives (tests, batch runs), and answers them: with the queued answers in
// order, then with the message's default answer (the default button, else
// OK, else Yes, else the first button). One recorder at a time.
class EMessageRecorder {
 public:
  EMessageRecorder();
  ~EMessageRecorder();
  EMessageRecorder(const EMessageRecorder&) = delete;
  EMessageRecorder& operator=(const EMessageRecorder&) = delete;

  void QueueAnswer(int answer) { m_answers.push_back(answer); }
  const std::vector<ERecordedMessage>& Messages() const { return m_messages; }
  void Clear() { m_messages.clear(); }

  // The active recorder; null when none.
  static EMessageRecorder* Active();
  // Records `message` and gives the answer.
  int Record(const ERecordedMessage& message);
  // The answer a message gets when nobody chose one.
  static int DefaultAnswer(int buttons, int defaultButton);

 private:
  std::vector<ERecordedMessage> m_messages;
  std::vector<int> m_answers;
  size_t m_next = 0;
  EMessageRecorder* m_previous = nullptr;
};
