#pragma once
// EWizSave: the backup wizard. The first page names the dossier folder to
// save and the archive to write; going on runs the backup, the second page
// tells how it ended. The outcome is written into the backup data.
#include <QWizard>

#include "base/Chaine.h"

class ESaveData;
class QLabel;
class QLineEdit;

class EWizSave : public QWizard {
 public:
  enum { pageChoose, pageResult };

  // `data` (kept by the caller) gives the dossier path and takes the
  // archive, the saved files and the success.
  explicit EWizSave(ESaveData* data, QWidget* parent = nullptr);

  // The dossier open in the program, offered when the data names none.
  void SetOpenSociety(const Chaine& path);

  // Runs the wizard modally; 1 when the backup was made, else 0.
  int Run();

  bool validateCurrentPage() override;

 private:
  ESaveData* m_data;
  QLineEdit* m_dossier;
  QLineEdit* m_archive;
  QLabel* m_result;
};
