#pragma once
// The standard letters: the letter page (CLettreTypeDlg) that shows a
// table's templates as a tree of binders and templates and lets the user
// make, edit and delete them; the letter dialog (CDlgLettreType) whose
// output commands open, print, mail or text the letters; the provider
// (SPrintLettreType) that has the chosen order's index built and then
// starts the merge; the two small dialogs that name a new binder and a new
// template. The merge itself (MergeLetterTemplate) writes every merged
// letter into the program's private folder. User-interface thread.
#include <QDateTime>
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/merge/RemplFieldAccess.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/CPrintDefaultPage.h"
#include "reports/framework/SPrintOption.h"
#include "ui/GDialog.h"

class CContacts;
class CLettreTypeDlg;
struct ESMS;
class EDataTable;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class RTFAdder;

// The provider of the letter dialog: it carries the template chosen and
// the page to call back; its run makes no report but calls its callback
// with itself, which merges the letters, then deletes it.
class SPrintLettreType : public SPrintOption {
 public:
  explicit SPrintLettreType(int tableId);
  ~SPrintLettreType() override;
  int CreateReportFromProvider() override;

  Chaine m_template;
  Chaine m_binder;
  bool m_print = false;
  QPointer<CLettreTypeDlg> m_page;
};

// What one merge did, for the caller and the tests.
struct LetterMergeResult {
  int merged = 0;                   // letters merged
  std::vector<Chaine> opened;       // files handed to the desktop
  std::vector<Chaine> written;      // files written
};

class CLettreTypeDlg : public CPrintDefaultPage {
 public:
  enum {
    IDD = 4014,
    IDC_TREE = 25355,
    IDC_MODIFIER = 4585,
    IDC_CREER = 4578,
    IDC_SUPPRIMER = 4579,
    IDC_NOUVEAU = 4577,
  };
  // The tables that have letters.
  enum : int { kTableClients = dict::Client::kTableId, kTableFournisseurs = dict::Fourn::kTableId };
  // Output modes, set by the dialog's commands.
  enum { kModeDocument = 0, kModeEMail = 1, kModeSMS = 2 };
  // Kinds of the history actions the letters record.
  enum { kActionEMail = 4, kActionLettre = 6, kActionSMS = 9 };
  // Tree item roles: the item's kind.
  enum { kItemBinder = 1, kItemTemplate = 2 };
  // Address override blocks: 144 bytes of address, a 16-bit value, a byte.
  static constexpr int kAddressBlock = 147;
  // The customers' right to record customer-relation actions.
  static constexpr int kRightRelations = 180;

  explicit CLettreTypeDlg(QWidget* parent = nullptr);
  ~CLettreTypeDlg() override;

  // The records to merge: a table id and positions (the page opens its own
  // table), or an open table (the caller's) with positions or the whole
  // table under the dialog's criteria.
  void SetSelection(int tableId, const std::vector<int32_t>* positions);
  void SetTable(EDataTable* table, const std::vector<int32_t>* positions, bool wholeTable);
  int GetTableId() const { return m_tableId; }
  EDataTable* GetTable() const { return m_table; }
  const std::vector<int32_t>& GetSelection() const { return m_selection; }
  bool IsWholeTable() const { return m_wholeTable; }
  // The table's dictionary name ("Client", "Fourn"); empty without table.
  Chaine GetTableName() const;

  // The letters folder of the page's table; empty when there is none.
  Chaine GetLettersFolder() const;
  // The template `name` of `binder` (empty: none), or the binder's folder
  // with `binderOnly`; empty for an unsafe name.
  Chaine BuildTemplatePath(const Chaine& name, const Chaine& binder, bool binderOnly = false) const;
  // The merged letter of `name` for `record` (none: the shared one) in
  // the merge's private folder.
  Chaine BuildOutputFileName(const Chaine& name, const uint8_t* record) const;

  void OnInitDialog() override;
  // The tree made again from the letters folder.
  void FillTree();
  // Commands of the page.
  void OnNouveau();
  void OnCreer();
  void OnModifier();
  void OnSupprimer();
  // The selected template: merged and opened, or merged and printed.
  virtual void GenerateLetters();
  virtual void PrintLetters();
  // Stores the template in the dialog's provider and runs it.
  void StartMerge(const Chaine& name, const Chaine& binder, bool print);
  // The whole merge of the template with the page's records.
  void MergeLetterTemplate(const Chaine& name, const Chaine& binder, bool print);
  // Opens a template for editing: the field picker, then the template.
  void EditTemplate(const Chaine& path);
  // Records the letter as customer-relation actions of `positions`; the
  // stored copy of the file, empty when none was stored.
  Chaine RecordActions(const std::vector<long>& positions, const Chaine& subject, const Chaine& text,
                       const Chaine& file, uint16_t kind, bool rename);

  // The output mode of the dialog holding the page (document outside one).
  int GetOutputMode() const;
  // The state the customer and supplier dialogs set.
  void SetRecordActions(bool on) { m_recordActions = on; }
  bool IsRecordingActions() const { return m_recordActions; }
  // The action every recorded action starts from (its deal, its label):
  // a record of the history table.
  void SetActionTemplate(const uint8_t* action);
  // Billing and delivery addresses merged in place of the record's, for a
  // single record (null: the record's own).
  void SetAddressOverrides(const uint8_t* billing, const uint8_t* delivery);
  void SetBirthdayFilter(bool on, const EDate& start, const EDate& end);
  // Whether the customer's birthday (day, month) lies in the period.
  static bool BirthdayInPeriod(int day, int month, const EDate& start, const EDate& end);

  // The e-mail choices (the e-mail dialog's): grouped sending, subject,
  // text, the files the user attached.
  void SetGroupedEMail(bool on) { m_grouped = on; }
  bool IsGroupedEMail() const { return m_grouped; }
  void SetSubject(const Chaine& subject) { m_subject = subject; }
  const Chaine& GetSubject() const { return m_subject; }
  void SetText(const Chaine& text) { m_text = text; }
  const Chaine& GetText() const { return m_text; }
  std::vector<Chaine>& Attachments() { return m_attachments; }
  // The SMS choices (the SMS dialog's): the provider's name and the time
  // the sending waits for (none: at once).
  void SetSMSProvider(const Chaine& provider) { m_smsProvider = provider; }
  const Chaine& GetSMSProvider() const { return m_smsProvider; }
  void SetSMSDeferred(const QDateTime& when) { m_smsDeferred = when; }
  const QDateTime& GetSMSDeferred() const { return m_smsDeferred; }
  // Whether the template names a field of the party's records (its table
  // or a table linked to it): its letters then differ by record, and are
  // never sent as one text to every recipient.
  bool TemplateUsesPartyFields(const Chaine& name, const Chaine& binder);

  RemplFieldAccess& GetFieldAccess() { return m_access; }
  // The registered tables' names, for the field picker.
  const std::vector<Chaine>& GetRubricNames() const { return m_rubricNames; }
  QTreeWidget* GetTree() const { return m_tree; }
  QPushButton* GetButton(int id) const;
  // The selected item's template and binder; false when no template is
  // selected.
  bool GetSelectedTemplate(Chaine& name, Chaine& binder) const;
  const LetterMergeResult& GetLastMerge() const { return m_lastMerge; }
  bool IsMergePending() const { return m_mergePending; }
  void SetMergePending(bool on) { m_mergePending = on; }
  int GetMergesStarted() const { return m_mergesStarted; }
  // The provider whose run is merging (its range and order), while it is.
  void SetRunningProvider(const SPrintLettreType* provider) { m_running = provider; }

 protected:
  // The dialog's "Editer" and "&Modifier" follow the tree's selection.
  void UpdateButtons();
  // Registers the table and its links, the information and company
  // tables for the merge's fields.
  virtual void RegisterRubrics();
  // The registered fields and the page's own table forgotten.
  void ForgetRubrics();

 private:
  struct MergeRun;
  struct LetterContact {
    Chaine email, name, mobile;
  };
  bool ReadContact(MergeRun& run, const uint8_t* record, LetterContact& contact);
  bool QueueMail(MergeRun& run, const std::vector<Chaine>& to, const std::vector<Chaine>& bcc,
                 const Chaine& letterFile);
  void FinishPass(MergeRun& run, const std::vector<long>& positions, bool wholeTable);
  void MergeRecord(MergeRun& run, bool wholeTable);
  void FinishMerge(MergeRun& run);
  void ShowMessage(unsigned id, int icon, const Chaine& content = Chaine());
  void OnItemDoubleClicked(QTreeWidgetItem* item);
  QTreeWidgetItem* FindBinderItem(const Chaine& name) const;

  int m_tableId = 0;
  EDataTable* m_table = nullptr;
  std::unique_ptr<EDataTable> m_ownTable;
  std::unique_ptr<EDataTable> m_infos;
  std::unique_ptr<EDataTable> m_societe;
  std::vector<int32_t> m_selection;
  bool m_wholeTable = false;
  bool m_recordActions = false;
  std::vector<uint8_t> m_actionTemplate;
  std::unique_ptr<std::array<uint8_t, kAddressBlock>> m_billing;
  std::unique_ptr<std::array<uint8_t, kAddressBlock>> m_delivery;
  bool m_grouped = false;
  Chaine m_subject, m_text;
  std::vector<Chaine> m_attachments;
  Chaine m_smsProvider;
  QDateTime m_smsDeferred;
  bool m_birthday = false;
  EDate m_birthdayStart, m_birthdayEnd;
  RemplFieldAccess m_access;
  std::vector<Chaine> m_rubricNames;
  bool m_registered = false;
  LetterMergeResult m_lastMerge;
  bool m_mergePending = false;
  int m_mergesStarted = 0;
  const SPrintLettreType* m_running = nullptr;
  Chaine m_runFolder;

  QTreeWidget* m_tree = nullptr;
  QPushButton* m_modifier = nullptr;
  QPushButton* m_creer = nullptr;
  QPushButton* m_supprimer = nullptr;
  QPushButton* m_nouveau = nullptr;
};

// The letter dialog: the letter page (and the pages the customer and
// supplier dialogs add), "Editer" with its output menu, "Annuler", "Aide".
class CDlgLettreType : public CPrintDlg {
 public:
  enum {
    IDD = 4267,
    ID_EDITER = 27252,
    ID_IMPRIMER = 27251,
    ID_EMAIL = 25217,
    ID_SMS = 20722,
    kMenuImpression = 20627,
  };

  // `page`: the letter page to use (the dialog takes it); null: a plain
  // one. The dialog makes its provider.
  CDlgLettreType(int tableId, QWidget* parent = nullptr, CLettreTypeDlg* page = nullptr);
  ~CDlgLettreType() override;

  CLettreTypeDlg* GetLetterPage() const { return m_page; }
  int GetOutputMode() const { return m_mode; }
  SPrintLettreType* GetLetterProvider() const { return m_provider; }
  // An output command: its mode, the sub-dialog of the e-mail and SMS
  // modes, then the page's merge; the dialog ends with OK.
  void OnOutputCommand(int id);
  bool IsOutputEnabled(int id) const;
  QMenu* GetOutputMenu() const { return m_menu; }

 protected:
  // The e-mail and SMS choices over the page; false when cancelled.
  virtual bool AskEMail();
  virtual bool AskSMS();

 private:
  CLettreTypeDlg* m_page;
  SPrintLettreType* m_provider;
  QMenu* m_menu = nullptr;
  int m_mode = CLettreTypeDlg::kModeDocument;
};

// OK and "Annuler" of the letters' small dialogs, ending `dialog`.
QDialogButtonBox* LetterOkCancel(QDialog* dialog);

// "Nouveau Classeur": the binder's name, made in the letters folder on OK.
class CNouveauClasseurDlg : public GDialog {
 public:
  enum { IDD = 4015, IDC_NOM = 25356 };
  CNouveauClasseurDlg(const Chaine& folder, QWidget* parent);
  const Chaine& GetName() const { return m_name; }
  QLineEdit* GetEdit() const { return m_edit; }

 protected:
  void OnOK() override;

 private:
  Chaine m_folder;
  Chaine m_name;
  QLineEdit* m_edit = nullptr;
};

// "Nouvelle lettre": the template's name and binder ("Aucun", or a binder
// of the tree).
class CNouvelleLettreTypeDlg : public GDialog {
 public:
  enum { IDD = 4016, IDC_NOM = 4583, IDC_CLASSEUR = 4581 };
  CNouvelleLettreTypeDlg(const Chaine& folder, const std::vector<Chaine>& binders, const Chaine& selected,
                         QWidget* parent);
  const Chaine& GetName() const { return m_name; }
  const Chaine& GetBinder() const { return m_binder; }
  QLineEdit* GetEdit() const { return m_edit; }
  QComboBox* GetCombo() const { return m_combo; }

 protected:
  void OnOK() override;

 private:
  Chaine m_folder;
  Chaine m_name;
  Chaine m_binder;
  QLineEdit* m_edit = nullptr;
  QComboBox* m_combo = nullptr;
};
