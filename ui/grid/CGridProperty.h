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
class QTreeWidgetItem;
class DRubricTable;

// "Champs": the columns in display order, and the fields of the table that
// may become one.
class CGridPropData : public QWidget {
  Q_OBJECT

 public:
  // Tree items: the field (Qt::UserRole, 0 for a table or link node);
  // for a link node its link and the table it reaches.
  enum { roleLink = Qt::UserRole + 1, roleTable = Qt::UserRole + 2 };

  CGridPropData(CGridLayout* layout, CGridCtrl* grid);
  // Fields not offered, tables whose fields are not offered through links
  // (the lists stay the caller's).
  void SetExcludedFields(const std::vector<uint32_t>* fields);
  void SetExcludedLinks(const std::vector<uint32_t>* tables);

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
  // Adds `field`, of the grid's table or reached through `links`
  // (innermost first) / removes the entry of key.
  bool AddField(uint32_t field, const std::vector<uint32_t>& links = {});
  void RemoveEntry(uint32_t key);
  bool IsModified() const { return m_modified; }
  void Apply();
  QTreeWidget* GetTree() const { return m_tree; }

 private:
  void FillList();
  void FillTree();
  // The links under `node` of `table`, without the tables `reached` on
  // the way.
  void AddLinks(QTreeWidgetItem* node, DRubricTable* table, const std::vector<uint32_t>& reached);
  bool IsExcluded(uint32_t field) const;

  const std::vector<uint32_t>* m_excluded = nullptr;
  const std::vector<uint32_t>* m_excludedLinks = nullptr;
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
  // Fields the columns page does not offer, and tables it does not offer
  // through links; the lists stay the owner's.
  void SetExcludedFields(const std::vector<uint32_t>* fields);
  void SetExcludedLinks(const std::vector<uint32_t>* tables);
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
