#pragma once
// ImportWizard: the wizard of the CSV imports: the file to read, its format
// (a kept format, or a separator and whether the first line holds the
// columns' titles, optionally kept under a name), the caller's own pages,
// the association of the file's columns with the destination's fields,
// then the import itself with its progress and a cancel, and its result.
//
// The pages in order: FilePage, FormatPage (= LastSchemaPage), the user
// pages in the order they were added, ReconciliationPage, ResultPage. The
// import runs when the user leaves ReconciliationPage ("Importer"), after
// CheckAssociations allowed it, through ImportEngine (data/ImportEngine.h)
// in one transaction: a cancel in the progress leaves nothing of the run.
// The counters of the import are in the auxiliary data afterwards.
//
// The fields offered are the destination's (GetFields with the build
// flags), without those RemoveField withdrew, plus the caller's fields of
// AddUserField, each handed over under its name with each row.
#include <QString>
#include <QWizard>
#include <set>
#include <vector>

#include "base/Chaine.h"
#include "data/EAuxImport.h"
#include "data/ErFieldComposite.h"
#include "framework/fennick/CsvFormat.h"

class ImportDestinationTable;
class ImportAssociationModel;
class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

class ImportWizard;

// A page of an import's own options, added by AddUserPage: it reads its
// options when it is shown (initializePage) and writes them back when it is
// left, forwards or backwards (LeavePage). NextImportPage chooses the page
// after it: 0 for the next page in order (the association page after the
// last); another user page's id, or ReconciliationPage, to go there.
class ImportOptionPage : public QWizardPage {
 public:
  using QWizardPage::QWizardPage;
  virtual int NextImportPage() const { return 0; }
  virtual void LeavePage() {}
  bool validatePage() override;
  void cleanupPage() override;
  // The wizard the page belongs to, and its auxiliary data (null before
  // the page is added).
  ImportWizard* GetImportWizard() const;
  EAuxImport* GetAuxData() const;
};

class ImportWizard : public QWizard {
 public:
  enum { ID_WIZFINISH = 12325 };
  enum { FilePage = 1, FormatPage = 2, LastSchemaPage = FormatPage, ReconciliationPage = 3, ResultPage = 4,
         FirstUserPage = 100 };
  enum {
    IDS_FILE = 64710,          // "&Fichier à importer :"
    IDS_BROWSE = 64711,        // "&Parcourir..."
    IDS_KEPT_FORMAT = 64712,   // "&Format enregistré :"
    IDS_NEW_FORMAT = 64713,    // "(nouveau format)"
    IDS_SEPARATOR = 64714,     // "&Séparateur :"
    IDS_HEADER = 64715,        // "La première ligne contient les &titres des colonnes"
    IDS_SAVE_AS = 64716,       // "&Enregistrer le format sous :"
    IDS_COLUMN = 64717,        // "Colonne"
    IDS_SAMPLE = 64718,        // "Exemple"
    IDS_FIELD = 64719,         // "Champ"
    IDS_COLUMN_FIELD = 64720,  // "C&hamp de la colonne :"
    IDS_NOT_IMPORTED = 64721,  // "(non importée)"
    IDS_COLUMN_N = 64722,      // "Colonne %d"
    IDS_IMPORT = 64723,        // "&Importer"
    IDS_RUNNING = 64724,       // "Import en cours..."
    IDS_CANCEL = 64725,        // "Annuler"
    IDS_RESULT = 64726,        // "%d ajouté(s), %d modifié(s), %d inchangé(s), %d refusé(s) ou incorrect(s)."
    IDS_CANCELLED = 64727,     // "Import annulé : rien n'a été enregistré."
    IDS_NO_FILE = 64728,       // "Le fichier %s est introuvable."
    IDS_NO_COLUMN = 64729,     // "Associez au moins une colonne à un champ."
    IDS_TITLE_FILE = 64730,    // "Fichier à importer"
    IDS_TITLE_FORMAT = 64731,  // "Format du fichier"
    IDS_TITLE_COLUMNS = 64732, // "Colonnes et champs"
    IDS_TITLE_RESULT = 64733,  // "Résultat de l'import"
    IDS_FAILED = 64734,        // "L'import a échoué : rien n'a été enregistré."
    IDS_FILTER = 64735,        // "Fichiers CSV (*.csv *.txt);;Tous les fichiers (*)"
    IDS_NOT_SAVED = 64736,     // "Le format %s n'a pas pu être enregistré."
    IDS_BAD_NAME = 64737,      // "Le nom de format %s n'est pas valable."
    IDS_BACK = 64738,          // "< &Précédent"
    IDS_NEXT = 64739,          // "&Suivant >"
    IDS_FINISH = 64740,        // "&Terminer"
    IDS_SEMICOLON = 64741,     // "Point-virgule ( ; )"
    IDS_COMMA = 64742,         // "Virgule ( , )"
  };

  ImportWizard(const Chaine& title, QWidget* parent);
  ~ImportWizard() override;

  // The destination and the import's options and counters, both kept by
  // the caller.
  void SetDestination(ImportDestinationTable* destination, int32_t buildFlags = 0);
  void SetAuxData(EAuxImport* aux) { m_aux = aux; }
  EAuxImport* GetAuxData() const { return m_aux; }
  // The engine's integer setting, kept.
  void SetSetting(int setting) { m_setting = setting; }
  int GetSetting() const { return m_setting; }

  // A page of the caller's, shown after the format page; the wizard owns it.
  int AddUserPage(QWizardPage* page, bool shown = true);
  void SetActiveUserPage(int id);
  // An extra field offered to the columns: the destination's field of
  // dictionary id `id` under `name`, or a free text field for id 0.
  void AddUserField(const Chaine& name, uint32_t id, int reserved = 0, int width = -1);
  // Whether a column is associated with the field of dictionary id `id`
  // (or named `name`).
  bool IsFieldImported(uint32_t id) const;
  bool IsFieldImported(const Chaine& name) const;
  // Withdraws a field from those offered; ResetFields offers all again.
  void RemoveField(uint32_t id);
  void RemoveField(const Chaine& name);
  void ResetFields();

  void SetFormatUserChaine(const Chaine& text) { m_format.userText = text; }
  Chaine GetFormatUserChaine() const { return m_format.userText; }
  // The user text as `count` option flags, and back (CsvFormat).
  std::vector<int> GetFormatUserFlags(int count) const { return m_format.ReadUserFlags(count); }
  void SetFormatUserFlags(const std::vector<int>& flags) { m_format.WriteUserFlags(flags); }

  // Whether the associations allow the import; false keeps the user on
  // the association page (the replacement says why).
  virtual bool CheckAssociations();

  // The pages and the import: ID_WIZFINISH when an import was kept, 2
  // otherwise.
  int DoModal();
  // "File#" and the path of the file.
  Chaine GetSource() const;
  bool WasImported() const { return m_imported; }
  const std::vector<Chaine>& GetLogLines() const { return m_log; }

  // What the pages hold, for the tests and the callers' pages.
  QLineEdit* GetPathEdit() const { return m_path; }
  QComboBox* GetKeptFormats() const { return m_kept; }
  QComboBox* GetSeparator() const { return m_separator; }
  QCheckBox* GetHeader() const { return m_header; }
  QLineEdit* GetSaveAs() const { return m_saveAs; }
  QTableView* GetAssociations() const { return m_table; }
  QComboBox* GetFieldChoice() const { return m_fieldChoice; }
  QAbstractItemModel* GetAssociationModel() const;
  QLabel* GetResultLabel() const { return m_result; }
  // The fields offered, in order.
  const ErFieldComposite& GetOfferedFields() const { return m_offered; }
  // The format the import runs with (the pages' choices).
  CsvFormat CurrentFormat() const;

  int nextId() const override;

 private:
  friend class ImportWizardFilePage;
  friend class ImportWizardFormatPage;
  friend class ImportWizardColumnsPage;
  void BuildOffered();
  void FillFieldChoice();
  void OnBrowse();
  void OnKeptFormat(int index);
  void LoadColumns();
  void OnRowChosen();
  void OnFieldChosen(int index);
  bool ValidateFile();
  bool ValidateFormat();
  // Runs the import; true when it was kept.
  bool RunImport();

  ImportDestinationTable* m_destination = nullptr;
  int32_t m_buildFlags = 0;
  EAuxImport m_ownAux;
  EAuxImport* m_aux = &m_ownAux;
  int m_setting = 0;
  CsvFormat m_format;  // the kept format chosen (its associations, user text)
  ErFieldComposite m_offered;
  ErFieldComposite m_userFields;
  std::set<QString> m_removed;
  std::vector<int> m_userPages;
  std::vector<Chaine> m_log;
  bool m_imported = false;

  QLineEdit* m_path;
  QLabel* m_fileError;
  QComboBox* m_kept;
  QComboBox* m_separator;
  QCheckBox* m_header;
  QLineEdit* m_saveAs;
  QLabel* m_formatError;
  QTableView* m_table;
  QComboBox* m_fieldChoice;
  QLabel* m_columnsError;
  ImportAssociationModel* m_model;
  QLabel* m_result;
  QPlainTextEdit* m_resultLog;
};
