#pragma once
// The search pane of the document lists and of the line search: a panel
// of groups, one per search criterion ("Date", "Numéro de pièce", the
// party, "Autre recherche") and "Filtres". At most one group is expanded;
// the expanded group decides the sort and the search range of the list
// beside it. The expanded group is kept under the list's key ("Panneau de
// recherche").
//
// A control changed in the panel (2125) goes on to the list view; Tab
// gives the focus to the list's grid (2366 to the view); Escape closes the
// list's window. A value chosen into an edit combo keeps 38 characters.
#include <QWidget>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"

class CFilterTableStorage;
class CSearchMDIChildWnd;
class DRubric;
class EIxIndex;
class QComboBox;
class QToolButton;
class QVBoxLayout;

class CSearchPanel : public QWidget {
 public:
  enum {
    WM_VALUE_MODIFIED = 2125, WM_ASK_LIST = 2128, WM_COMBO_CHOSEN = 2132, WM_FOCUS_GRID = 2366,
  };
  enum { kGroupeDate = 5877, kGroupeNumero = 6972, kGroupeAutre = 6978, kGroupeFiltres = 4969 };
  enum { kAucun = 4662, kTailleChoix = 38 };

  struct Group {
    int id = 0;
    QToolButton* header = nullptr;
    QWidget* body = nullptr;
    QVBoxLayout* items = nullptr;
    bool expandable = true;
    bool expanded = false;
  };

  explicit CSearchPanel(QWidget* parent = nullptr);
  ~CSearchPanel() override;

  // The concrete panel's groups, controls and pages, with their saved
  // values.
  virtual void CreateGroups() = 0;
  // The sort and search key of the expanded group; the panel keeps it.
  virtual EIxIndex* BuildSearchIndex() = 0;
  virtual bool ExpandOtherSearchGroup() = 0;
  virtual bool ExpandDefaultGroup() = 0;
  virtual void ExpandGroupForField(uint32_t fieldId) = 0;
  virtual void OnDocumentTypeChanged() {}
  virtual void ApplyControlFonts() {}
  // Fills the saved-filter combo: "Aucun" (data 0), then the saved filters
  // of the listed table (data: their id); the selection is kept. With
  // `notify` the concrete panel hears of the selection (OnFilterSelected),
  // otherwise "Aucun" is selected.
  virtual void FillFilterCombo(QComboBox* combo, bool notify);

  // Groups, by the string id of their caption.
  Group* AddGroup(int id, const Chaine& caption);
  Group* FindGroup(int id);
  const std::vector<std::unique_ptr<Group>>& GetGroups() const { return m_groups; }
  // Adds `control` to the group; the control keeps its own id.
  void AddControlItem(int groupId, QWidget* control);
  // Expands or collapses one group; expanding collapses the others first.
  void SetExpanded(Group* group, bool expanded);
  void CollapseAllGroups();
  // Expands the group `id` alone; false when there is none to expand (also
  // when it is expanded already).
  bool ExpandOnlyGroup(int id);
  // The expanded group's id; 0 when none.
  int GetExpandedGroup() const;
  // Reads the expanded group saved under the key of `title` (the list's
  // title); none saved: the default group, else the first one.
  void RestoreExpandedGroup(const Chaine& title);
  void SaveExpandedGroup();

  // The hosted buttons repaint on their group's new background.
  void InvalidateButtons();
  // The list view beside the panel, which hears 2125 and 2366.
  void SetActiveView(QWidget* view) { m_view = view; }
  QWidget* GetActiveView() const { return m_view; }
  void SetRubric(DRubric* rubric) { m_rubric = rubric; }
  DRubric* GetRubric() const { return m_rubric; }
  void SetFilterStorage(std::unique_ptr<CFilterTableStorage> storage);
  CFilterTableStorage* GetFilterStorage() const { return m_filters.get(); }
  const ERegKey& GetKey() const { return m_key; }

 protected:
  // A group is expanding (before) / changed (after): the accordion and the
  // repaint; concrete panels add to OnGroupExpanded.
  virtual void OnGroupExpanding(Group* group, bool expanding);
  virtual void OnGroupExpanded(Group* group);
  // The filter combo's selection, when FillFilterCombo notifies.
  virtual void OnFilterSelected(QComboBox*) {}
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void SetSearchIndex(std::unique_ptr<EIxIndex> index);
  EIxIndex* GetSearchIndex() const { return m_index.get(); }

 private:
  std::unique_ptr<CFilterTableStorage> m_filters;
  ERegKey m_key;
  DRubric* m_rubric = nullptr;
  std::unique_ptr<EIxIndex> m_index;
  std::vector<std::unique_ptr<Group>> m_groups;
  // The last RestoreExpandedGroup: the title, the saved value and the
  // number of groups it read, and the group it expanded (0: none).
  struct SRestauration {
    Chaine titre;
    uint32_t valeur = 0;
    size_t groupes = 0;
    int groupe = 0;
  };
  SRestauration m_restauration;
  QVBoxLayout* m_layout;
  QWidget* m_view = nullptr;
};

// The base of the small pages hosted in a group: Enter and Escape never
// close them, Tab gives the focus to the list's grid, 2125 goes on to the
// panel.
class CSearchPanelDlg : public QWidget {
 public:
  CSearchPanelDlg(unsigned templateId, CSearchPanel* panel);
  CSearchPanel* GetPanel() const { return m_panel; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Call once the page's controls exist: their keys pass through the page.
  void WatchKeys();

 private:
  CSearchPanel* m_panel;
};
