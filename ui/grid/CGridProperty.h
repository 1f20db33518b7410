#pragma once
// CGridProperty: the display properties of a list grid ("Propriétés"):
// the columns shown ("Champs", for a grid on a real table), the seven
// text styles ("Styles") and the highlights of saved filters ("Styles
// conditionnels", for a grid whose row source has saved filters). OK and
// "Appliquer" store the layout and apply it to the grid at once; Cancel
// leaves both as they were at the last apply.
#include <QDialog>
#include <cstdint>
#include <map>
#include <vector>

#include "ui/grid/GridStyle.h"

class CGridCtrl;
class CGridLayout;
class QDialogButtonBox;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QCheckBox;
class QLabel;

// "Champs": the columns in display order, and the fields of the table that
// may become one.
class CGridPropData : public QWidget {
  Q_OBJECT

 public:
  CGridPropData(CGridLayout* layout, CGridCtrl* grid);
  // Fields not offered (the list stays the caller's).
  void SetExcludedFields(const std::vector<uint32_t>* fields);

  // A column: its key (the field, or innermost link × 10000 + field), its
  // field and its links (innermost first).
  struct Entry {
    uint32_t key = 0;
    uint32_t field = 0;
    std::vector<uint32_t> links;
  };
  const std::vector<Entry>& GetEntries() const { return m_entries; }
  // Moves the entry at `from` to `to`.
  void MoveEntry(int from, int to);
  // Adds the field of the grid's table `field` / removes the entry of key.
  bool AddField(uint32_t field);
  void RemoveEntry(uint32_t key);
  bool IsModified() const { return m_modified; }
  void Apply();

 private:
  void FillList();
  void FillTree();

  const std::vector<uint32_t>* m_excluded = nullptr;
  CGridLayout* m_layout;
  CGridCtrl* m_grid;
  std::vector<Entry> m_entries;
  QListWidget* m_list;
  QTreeWidget* m_tree;
  bool m_modified = false;
};

// "Styles": the seven styles of the grid.
class CGridPropertyStyles : public QWidget {
  Q_OBJECT

 public:
  CGridPropertyStyles(CGridLayout* layout, CGridCtrl* grid);
  const GridStyle& GetStyle(int type) const { return m_styles[type]; }
  void SetStyle(int type, const GridStyle& style);
  void SetDefaults();
  bool IsModified() const { return m_modified; }
  void Apply();

 private:
  void ShowSelected();

  CGridLayout* m_layout;
  CGridCtrl* m_grid;
  GridStyle m_styles[7];
  QListWidget* m_list;
  QLabel* m_preview;
  bool m_modified = false;
};

// "Styles conditionnels": a style per saved filter, on or off, in order of
// priority (the list's order).
class CGridPropertyHighlights : public QWidget {
  Q_OBJECT

 public:
  CGridPropertyHighlights(CGridLayout* layout, CGridCtrl* grid);
  // The filters in the list's order.
  std::vector<int32_t> GetOrder() const;
  void MoveFilter(int from, int to);
  // The highlight of a filter: on or off, and its style.
  void SetHighlight(int32_t filterId, bool enabled, const GridStyle* style = nullptr);
  bool IsModified() const { return m_modified; }
  void Apply();
  static GridStyle DefaultHighlightStyle();

 private:
  void FillFilterList();
  void ShowSelected();

  CGridLayout* m_layout;
  CGridCtrl* m_grid;
  std::map<int32_t, sHighlightStyle> m_highlights;
  QListWidget* m_list;
  QCheckBox* m_enabled;
  bool m_modified = false;
};

class CGridProperty : public QDialog {
  Q_OBJECT

 public:
  CGridProperty(CGridLayout* layout, CGridCtrl* grid, bool showColumns, QWidget* parent = nullptr);
  // Fields the columns page does not offer; the list stays the owner's.
  void SetExcludedFields(const std::vector<uint32_t>* fields);
  CGridPropData* GetColumnsPage() const { return m_columns; }
  CGridPropertyStyles* GetStylesPage() const { return m_styles; }
  CGridPropertyHighlights* GetHighlightsPage() const { return m_highlights; }
  // OK and "Appliquer".
  void Apply();
  void accept() override;

 private:
  CGridPropData* m_columns = nullptr;
  CGridPropertyStyles* m_styles = nullptr;
  CGridPropertyHighlights* m_highlights = nullptr;
};
