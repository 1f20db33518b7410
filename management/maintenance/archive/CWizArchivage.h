#pragma once
// The archive of the open dossier: the wizard that chooses the archive
// file (commands 20400, every table, and 20401, one table chosen), its
// progress dialog, and the export that runs under it. The archive is a
// zip of one CSV file per table (ExportDBInteractive), written readable by
// its owner only in a folder of the owner's (0700).
//
// Names: the default name is "<base>-<short name>-<company>-yyyyMMdd.zip"
// in the archive folder (special folder 34), with "(1)", "(2)" ... before
// ".zip" while the name is taken; the base is "Archive", or the chosen
// table's header. A typed name loses only its own extension, never a part
// of a folder's name; a folder typed alone gets the default name inside
// it; a name holding \ / : * ? " < > |, or "." or "..", and a name in a
// folder that does not exist are refused (the field empties, Finish stays
// off). User-interface thread.
#include <QDate>
#include <cstdint>
#include <functional>

#include "base/Chaine.h"
#include "data/ExportDBInteractive.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/wizard/CWizPropertyPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CWizArchivage;

// The welcome page: the reminder of the rules of the archive.
class CWizArchivage1 : public CWizPropertyPage {
 public:
  enum { IDD = 4704 };
  explicit CWizArchivage1(CWizArchivage& sheet);
  void OnSetActive() override;
};

// The file page: the archive's full path, and the table in the one-table
// mode.
class CWizArchivage3 : public CWizPropertyPage {
 public:
  enum { IDD = 4706, IDC_FICHIER = 25944, IDC_PARCOURIR = 25947, IDC_LIBELLE_TABLE = 25945, IDC_TABLE = 25946 };
  explicit CWizArchivage3(CWizArchivage& sheet);
  void OnSetActive() override;
  bool OnWizardFinish() override;

  // The default name for the chosen table (or "Archive") in `folder`.
  Chaine BuildArchiveName(const Chaine& folder) const;
  // A new table chosen: the default name in the archive folder.
  void OnSelchangeTable();
  // The name typed, made the archive's (see the header's rules).
  void OnFichierChange();
  void OnParcourir();

  QLineEdit* GetFichierEdit() const { return m_fichier; }
  QComboBox* GetTableCombo() const { return m_table; }

 protected:
  bool OnInitDialog() override;

 private:
  void MajBoutons();

  CWizArchivage& m_sheet;
  QLabel* m_libelleTable = nullptr;
  QComboBox* m_table = nullptr;
  QLineEdit* m_fichier = nullptr;
};

class CWizArchivage : public CWizPropertySheet {
 public:
  enum { IDS_CAPTION_ARCHIVE = 6576, IDS_CAPTION_TABLE = 6577 };
  // `uneTable`: the one-table mode (command 20401): the file page first,
  // with the table to choose.
  CWizArchivage(bool uneTable, QWidget* parent);

  bool m_bL215;
  Chaine m_strFichier;
  uint32_t m_nTable = 0;
  // The day the default name carries (today unless set).
  QDate m_date;

  CWizArchivage1* GetAccueil() const { return m_accueil; }
  CWizArchivage3* GetFichier() const { return m_fichier; }

  // The default name in `folder`: base, short name, company and date
  // joined by "-", then ".zip"; the first free one of "(1)", "(2)" ...
  static Chaine DefaultArchivePath(const Chaine& folder, const Chaine& base, const Chaine& shortName,
                                   const Chaine& company, const QDate& date);
  // The archive's path for a name typed (`makeDefault` gives the default
  // name in a folder); empty when the name is refused.
  // A relative name lies in `folder`.
  static Chaine TypedArchivePath(const Chaine& typed, const Chaine& folder,
                                 const std::function<Chaine(const Chaine&)>& makeDefault);
  // The archive folder (special folder 34), created with its missing
  // parents, readable by its owner only; empty when it cannot be made.
  static Chaine ArchiveFolder();
  // Special folder `id`, created as ArchiveFolder makes its own.
  static Chaine PrivateSpecialFolder(int id);

 private:
  CWizArchivage1* m_accueil;
  CWizArchivage3* m_fichier;
};

// The progress of the archive's writing, with its Cancel.
class CArchivageDlg : public CProgressDlg {
 public:
  enum { IDD = 4615, IDS_CAPTION = 6582, ctlIcon = 25416 };
  explicit CArchivageDlg(CWizArchivage& sheet);
  // Writes the archive of the sheet's file and table. True when it is
  // whole; false after a cancel or a failure (GetError says why; empty
  // for a cancel).
  bool RunExport();
  const Chaine& GetError() const { return m_error; }
  bool WasCancelled() const { return m_cancelled; }

 protected:
  void BuildTemplate() override;
  void OnOK() override {}

 private:
  CWizArchivage& m_sheet;
  Chaine m_error;
  bool m_cancelled = false;
};

// The dossier export under a progress dialog: its bar follows the export,
// its Cancel stops it.
class CExportDBHandler : public ExportDBInteractive {
 public:
  explicit CExportDBHandler(IProgressDlg* progress) : m_progress(progress) {}
  bool SetPercentage(int percent) override;

 private:
  IProgressDlg* m_progress;
};
