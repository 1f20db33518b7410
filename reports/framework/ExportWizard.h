#pragma once
// ExportWizard: the last step of an export: the fields of the source to
// write, in their order (all offered fields but raw bytes and pictures,
// ticked), and the file to write. The file is a CSV file as the program's
// other CSV files: UTF-8, a line of the fields' titles, then a line per
// record, cells separated by ';' (CsvCell). It is written under a
// temporary name and renamed once whole: a failed export leaves no file
// and keeps any file of that name as it was. User-interface thread.
#include <QDialog>
#include <QString>
#include <vector>

#include "base/Chaine.h"

class ExportSourceTable;
class QLineEdit;
class QListWidget;

class ExportWizard : public QDialog {
 public:
  enum { ID_WIZFINISH = 12325 };
  enum {
    IDS_FIELDS = 64790,   // "&Champs à exporter :"
    IDS_FILE = 64791,     // "&Fichier :"
    IDS_BROWSE = 64792,   // "&Parcourir..."
    IDS_EXPORT = 64793,   // "&Exporter"
    IDS_FAILED = 64794,   // "Le fichier %s n'a pas pu être écrit : %s"
    IDS_NO_FIELD = 64795, // "Cochez au moins un champ à exporter."
    IDS_REPLACE = 64796,  // "Le fichier %s existe déjà. Voulez-vous le remplacer ?"
  };

  ExportWizard(const Chaine& title, QWidget* parent);
  ~ExportWizard() override;

  // The engine's integer setting (kept; bit 4 asked by the exports).
  void SetSetting(int setting) { m_setting = setting; }
  int GetSetting() const { return m_setting; }
  // The source whose fields are offered; the caller keeps it.
  void SetSourceTable(ExportSourceTable* source);
  // ID_WIZFINISH once the file is written; 2 (cancel) otherwise.
  int DoModal();
  // "File#" and the path of the file written.
  Chaine GetDestination() const;

  // Writes the file and closes with ID_WIZFINISH; a failure is said and
  // the wizard stays open. A file already there is replaced only when the
  // user says so.
  bool Finish();
  QListWidget* GetFieldList() const { return m_fields; }
  QLineEdit* GetPathEdit() const { return m_path; }

  // Writes `fields` (indexes of the source's offered fields) of every
  // record of `source` to `path`. False with the reason when the file
  // cannot be written.
  static bool WriteFile(ExportSourceTable& source, const std::vector<int>& fields, const QString& path,
                        QString& error);
  // Whether an offered field has a text to write (not raw bytes nor a
  // picture, sound or video).
  static bool IsWritable(const ExportSourceTable& source, int field);

 private:
  void OnBrowse();

  ExportSourceTable* m_source = nullptr;
  QListWidget* m_fields;
  QLineEdit* m_path;
  QString m_written;
  QString m_confirmed;
  int m_setting = 0;
};
