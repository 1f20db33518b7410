#pragma once
// CTemplateSelectDlg: the new-template dialog ("Création d'un nouveau
// modèle"): the family of the new template, chosen among those given
// (sorted), and its name. OK is enabled while a family is chosen and the
// name is not empty; a name the family has already is refused (4005) and
// the dialog stays open. Under the option bits 0x101 or 0x202 it first
// asks whether the template is a system one (4017).
#include <QDialog>
#include <memory>

#include "base/Chaine.h"
#include "base/PTableau.h"

class CPMReportList;
class QComboBox;
class QLineEdit;
class QPushButton;

class CTemplateSelectDlg : public QDialog {
 public:
  enum { IDD = 4003, IDC_FAMILLE = 1000, IDC_NOM = 1002 };
  enum : unsigned { kNameTaken = 4005, kAskSystem = 4017 };

  CTemplateSelectDlg(const PTableau<Chaine>& families, QWidget* parent = nullptr);
  ~CTemplateSelectDlg() override;

  // The question 4017 when the options allow system templates, then the
  // dialog.
  int exec() override;
  void accept() override;

  // After OK: the family chosen (its position in the list given, -1 for
  // none), the name, whether the template is a system one.
  int GetFamilyIndex() const { return m_familyIndex; }
  const Chaine& GetFamily() const { return m_family; }
  const Chaine& GetName() const { return m_name; }
  bool IsSystem() const { return m_system; }

  QComboBox* GetFamilyCombo() const { return m_families; }
  QLineEdit* GetNameEdit() const { return m_nameEdit; }
  QPushButton* GetOkButton() const { return m_ok; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnChange();

  PTableau<Chaine> m_familyList;
  int m_familyIndex = -1;
  Chaine m_family;
  Chaine m_name;
  bool m_system = false;
  std::unique_ptr<CPMReportList> m_list;
  QComboBox* m_families;
  QLineEdit* m_nameEdit;
  QPushButton* m_ok;
};
