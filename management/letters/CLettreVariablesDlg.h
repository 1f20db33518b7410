#pragma once
// The field picker of the letter templates: the tables the letter page
// registered and their fields, a search box, and the chosen field copied
// to the clipboard as "${Table.Field}" for pasting into the word
// processor, where the template is open. The last table and search are
// kept in the user's settings. Modeless; it deletes itself when closed.
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class RemplFieldAccess;

class CLettreVariablesDlg : public GDialog {
 public:
  enum { IDD = 62904, IDC_RECHERCHE = 62905, IDC_CHAMPS = 62910, IDC_COPIER = 62906, IDC_OUVRIR = 62907 };
  using Group = std::pair<Chaine, std::vector<Chaine>>;

  // The groups and fields of `access` as they are now; `templatePath`: the
  // template "&Ouvrir le modèle" opens.
  CLettreVariablesDlg(const RemplFieldAccess& access, const Chaine& templatePath, QWidget* parent = nullptr);
  ~CLettreVariablesDlg() override;

  static std::vector<Group> GroupsOf(const RemplFieldAccess& access);
  // The marker of a field: "${group.field}".
  static Chaine Marker(const Chaine& group, const Chaine& field);
  // Shows the fields whose name or table holds `text` (without case).
  void Filter(const QString& text);
  // Copies the selected field's marker; false when no field is selected.
  bool CopySelected();
  QTreeWidget* GetTree() const { return m_tree; }
  QLineEdit* GetSearch() const { return m_search; }
  const Chaine& GetTemplatePath() const { return m_template; }

 private:
  void SaveState() const;

  std::vector<Group> m_groups;
  Chaine m_template;
  QLineEdit* m_search = nullptr;
  QTreeWidget* m_tree = nullptr;
  QPushButton* m_copy = nullptr;
};
