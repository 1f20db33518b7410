#pragma once
// CPropertiesDlg: the properties of the open template: its family and
// folder (read-only), its name and its file's name. OK takes a file name
// with the extension of the template's kind (".krd" for a system
// template, ".krv" otherwise), made a valid file name of its folder; a
// new file name moves the template's file there at once (never over
// another file: 4006), after checking that a new name is free in the
// family (4005); the dialog stays open on either refusal. The name goes
// to the template file. A system template's properties cannot be
// confirmed unless the option bits 0x101 or 0x202 are set.
#include <QDialog>

#include "base/Chaine.h"

class CDeviceModele;
class QLineEdit;
class QPushButton;

class CPropertiesDlg : public QDialog {
 public:
  enum { IDD = 4005, IDC_NOM = 1003, IDC_FICHIER = 1004, IDC_FAMILLE = 1005, IDC_REPERTOIRE = 1006 };
  enum : unsigned { kNameTaken = 4005, kFileTaken = 4006 };
  static constexpr uint32_t kHelpId = 0x30004;

  CPropertiesDlg(CDeviceModele& modele, QWidget* parent = nullptr);

  // After OK: the template's path (moved when its file name changed).
  const Chaine& GetNewPath() const { return m_newPath; }
  QLineEdit* GetNameEdit() const { return m_name; }
  QLineEdit* GetFileEdit() const { return m_file; }
  QPushButton* GetOkButton() const { return m_ok; }

  void accept() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CDeviceModele& m_modele;
  Chaine m_openingName;
  Chaine m_folder;
  Chaine m_openingPath;
  Chaine m_newPath;
  QLineEdit* m_name;
  QLineEdit* m_file;
  QPushButton* m_ok;
};
