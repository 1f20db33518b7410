#pragma once
// EWizRestore: the restore wizard. The first page names the archive and the
// dossier folder to restore into (the open dossier by default); going on
// checks the archive and the folder (a new or empty folder, or a dossier
// that the user agrees to replace), closes the open dossier through the
// application when it is the one replaced, and restores; the second page
// tells how it ended.
#include <QWizard>

#include "base/Chaine.h"

class QLabel;
class QLineEdit;

class EWizRestore : public QWizard {
 public:
  enum { pageChoose, pageResult };

  explicit EWizRestore(QWidget* parent = nullptr);

  // The dossier open in the program: the folder offered, and the dossier
  // closed before it is replaced.
  void SetOpenSociety(const Chaine& path);

  // Runs the wizard modally; 1 when a dossier was restored, else 0.
  int Run();

  bool validateCurrentPage() override;

 private:
  Chaine m_openFolder;
  bool m_restored = false;
  QLineEdit* m_archive;
  QLineEdit* m_folder;
  QLabel* m_result;
};
