#pragma once
// The dictionary pane ("Dictionnaire"): a search box (1033) above the
// dictionary tree (1034) of the tables and variables that the country, the
// macros and the section's tables allow. A variable dragged into the view
// comes in as its field reference: "${name}", "${name,T:10,A:D}" for the
// type categories 26, 27, 29 and 2, "${name,T:width}" for 25 and 161.
// Enter in the search box or its button finds the next variable of that
// name; the pane stays as it is.
#include <QWidget>
#include <unordered_map>
#include <string>

#include "base/Chaine.h"
#include "editor/CPMParams.h"
#include "framework/ollimer/EDicoTreeCtrl.h"

class EButtonEdit;

// The dictionary tree of the editor: the items of the country and the
// macros, and of the tables of the section shown.
class CTemplateDicoTreeCtrl : public EDicoTreeCtrl {
 public:
  static constexpr unsigned kHelpId = 0x30007;

  explicit CTemplateDicoTreeCtrl(QWidget* parent = nullptr);

  void SetCountry(const Chaine& country) { m_country = country; }
  void SetMacros(const CPMMacros& macros) { m_macros = macros; }
  // The tables of the section, by their file names (compared with case);
  // none: every table. The number of names.
  int SetSectionTables(const PTableau<Chaine>& tables);
  // Of the country, of one of the macros (none: any), and, for a table,
  // of the section's tables.
  bool AcceptItem(const DDicoBase& item) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unordered_map<std::string, int> m_tables;
  Chaine m_country;
  CPMMacros m_macros;
};

class CDicoBar : public QWidget {
 public:
  // The pane's number in the main window (its title's too), its controls'.
  enum { kPaneId = 4002, kSearchId = 1033, kTreeId = 1034 };

  explicit CDicoBar(QWidget* parent = nullptr);
  ~CDicoBar() override;

  // Once, after the pane is made: the dictionary root (not owned), the
  // country and the macros that filter it, the output formats.
  void SetUp(DDicoBase* root, const Chaine& country, const CPMMacros& macros);
  // The tables of the section shown; the caller then updates and sorts
  // the tree.
  int SetSectionTables(const PTableau<Chaine>& tables) { return m_tree->SetSectionTables(tables); }
  // Selects the next variable named `text` (null: the search box's text);
  // none found: a beep and the first table selected.
  void Search(const Chaine* text = nullptr);

  CTemplateDicoTreeCtrl* GetTree() const { return m_tree; }
  EButtonEdit* GetSearchBox() const { return m_search; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CTemplateDicoTreeCtrl* m_tree;
  EButtonEdit* m_search;
  DDicoBase* m_root = nullptr;
  Chaine m_country;
};
