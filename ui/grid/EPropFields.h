#pragma once
// "Champs": the columns of a grid over a data table. On the left a tree
// offers the fields of the grid's table and, under one node per link, the
// fields of the tables reached through links; on the right the grid's
// columns, in order. The user adds and removes columns and orders them;
// on OK or Apply the layout's column entries are rewritten in the new
// order, each field keeping its width, and the grid's columns rebuilt.
//
// A column is known by the pair (field, nearest link), so two columns
// never share a key. While the page is open the columns' links are kept
// in a scratch file of the user's private temporary folder, created for
// the page alone and removed with it; the layout itself changes only on
// OK or Apply.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "ui/grid/EGridPropSheet.h"

class DDicoBase;
class DKey;
class DRubricTable;
class GDragListBox;
class GLayoutSettings;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class EPropFields : public EGridPropPage {
 public:
  enum { IDD = 4163, IDC_TREE = 25054, IDC_LIST = 25969, IDC_ADD = 25055, IDC_REMOVE = 25056, IDS_COLUMNS = 4748 };
  // Tree images: a table or link node, a field not chosen, a chosen one.
  enum { imageNode = 0, imageField = 1, imageChosen = 2 };
  // Field items with this flag are offered whatever their type.
  static constexpr uint32_t kFlagShown = 0x20;

  struct Column {
    uint32_t field = 0;
    std::vector<uint32_t> links;  // nearest first
    // The list key: the field and the link nearest to it (0: none).
    std::pair<uint32_t, uint32_t> Key() const { return {field, links.empty() ? 0u : links.front()}; }
  };

  // The column entries of `layout`, in order, links nearest first.
  static std::vector<Column> ReadColumns(const GLayoutSettings& layout);
  // Rewrites the column entries of `layout` as `columns`, in that order:
  // each keeps the width the grid shows for its field (`shownWidths`), else
  // the width of the first former entry of the same field, else 0; display
  // flags 0.
  static void RewriteColumns(GLayoutSettings& layout, const std::vector<Column>& columns,
                             const std::map<uint32_t, int>* shownWidths = nullptr);

  explicit EPropFields(EGridPropSheet* sheet);
  ~EPropFields() override;

  // The scratch file; empty when it could not be made.
  const Chaine& GetScratchPath() const { return m_scratch; }
  QTreeWidget* GetTree() const { return m_tree; }
  GDragListBox* GetList() const { return m_list; }
  // The list's columns, in order.
  std::vector<Column> GetColumns() const;
  // The tree item of a field under the node of `link` (0: the grid's own
  // table); null when none.
  QTreeWidgetItem* FindItem(uint32_t field, uint32_t link) const;
  static int ImageOf(const QTreeWidgetItem* item);

  void OnTreeSelection();
  // Adds the selected field; false when it is no field or a column already.
  bool OnAdd();
  void OnRemove();
  void OnListSelection();
  void Write() override;

 protected:
  void OnCreate() override;
  bool event(QEvent* event) override;

 private:
  std::vector<uint32_t> LinkPath(const QTreeWidgetItem* item) const;
  bool ReadScratch(std::pair<uint32_t, uint32_t> key, Column& column) const;
  bool WriteScratch(const Column& column);
  int ListRowOf(std::pair<uint32_t, uint32_t> key) const;
  void AppendEntry(const Column& column);
  Chaine Title(uint32_t id) const;
  bool Excluded(const std::vector<uint32_t>* list, uint32_t id) const;
  void AddFields(QTreeWidgetItem* node, DRubricTable* table, const DKey* linkKey, uint32_t nearestLink);
  void AddLinks(QTreeWidgetItem* node, DRubricTable* table);
  void SetImage(QTreeWidgetItem* item, int image);
  void RefreshImages();
  void UpdateButtons(const QTreeWidgetItem* item);

  Chaine m_scratch;
  DRubricTable* m_table = nullptr;
  QTreeWidget* m_tree = nullptr;
  GDragListBox* m_list = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_remove = nullptr;
};
