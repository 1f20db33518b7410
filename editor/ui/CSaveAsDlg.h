#pragma once
// CSaveAsDlg: a new name, and so a new file, for the open template. OK is
// enabled while the name is not empty and differs from the template's.
// A name free in the family gets a new file in the user folder (".krv"),
// or with "Modèle système" ticked in the system folder (".krd"); a name
// the family has already asks 4009: Yes takes that template's file,
// whatever the box says, No keeps the dialog open. The box is hidden
// unless the option bits 0x101 or 0x202 are set. The name goes to the
// template file; the caller writes it to the chosen path.
#include <QDialog>

#include "base/Chaine.h"

class CDeviceModele;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CSaveAsDlg : public QDialog {
 public:
  enum { IDD = 4007, IDC_NOM = 1002, IDC_SYSTEME = 1035 };
  enum : unsigned { kReplace = 4009 };
  static constexpr uint32_t kHelpId = 0x30005;

  CSaveAsDlg(CDeviceModele& modele, QWidget* parent = nullptr);

  // After OK: where the template is to be written.
  const Chaine& GetChosenPath() const { return m_path; }
  QLineEdit* GetNameEdit() const { return m_name; }
  QCheckBox* GetSystemBox() const { return m_system; }
  QPushButton* GetOkButton() const { return m_ok; }

  void accept() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateOk();

  CDeviceModele& m_modele;
  Chaine m_path;
  QLineEdit* m_name;
  QCheckBox* m_system;
  QPushButton* m_ok;
};
