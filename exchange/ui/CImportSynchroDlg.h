#pragma once
// CImportSynchroDlg: where the register takes the head office's data from
// (command 20342): "Un e-mail" or "Un fichier", with the register export
// file to import. "Importer" closes it only on a file that exists, which
// becomes "LastImportXML" under "BO2FO"; the register program never reads
// the mailbox itself, so the e-mail source has nothing to import here (the
// back office imports its waiting messages from its popup). Cancel changes
// nothing. User-interface thread.
#include "base/Chaine.h"
#include "ui/GDialog.h"

class EFileNameEdit;
class QPushButton;
class QRadioButton;

class CImportSynchroDlg : public GDialog {
 public:
  enum { IDD = 4695, IDC_MAIL = 26471, IDC_FICHIER = 27434, IDC_CHEMIN = 26473 };
  enum { sourceMail = 0, sourceFichier = 1 };

  explicit CImportSynchroDlg(QWidget* parent);

  int GetSource() const { return m_source; }
  // The file chosen, once the dialog ended with "Importer".
  const Chaine& GetFichier() const { return m_fichier; }

  // Command 20342: the dialog, then the import of the file it gave, for a
  // user who holds the command's right; false when nothing was imported.
  static bool Commande(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Evaluate();
  bool IsFichierValide() const;

  QRadioButton *m_mail, *m_fichierSource;
  EFileNameEdit* m_chemin;
  QPushButton* m_importer;
  int m_source = sourceMail;
  Chaine m_fichier;
};
