#pragma once
// EDataListCtrl: a list of every record of a table, one row per record and
// one column per chosen field, with optional check boxes and row icons,
// sorted by clicking a column header (the same header again reverses the
// order). A field is named plainly or by a path through the table's links
// ("Famille>Fourn.Nom", see EFieldPath.h). Window thread.
#include <QIcon>
#include <QTreeWidget>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "framework/vashti/EFieldPath.h"

class EDataTable;
class ErBuffer;

class EDataListCtrl : public QTreeWidget {
 public:
  explicit EDataListCtrl(QWidget* parent = nullptr);
  ~EDataListCtrl() override;

  // The fields shown: names separated by ',' in one text, a list of names,
  // or dictionary ids (a list, or an array ended by 0). Rebuilds the
  // columns; a name that gives no field is left out.
  void SetFields(EDataTable* table, const Chaine& names);
  void SetFields(EDataTable* table, const std::vector<Chaine>& names);
  void SetFields(EDataTable* table, const std::vector<uint32_t>& ids);
  void SetFields(EDataTable* table, const uint32_t* ids);
  void BuildColumns();
  // Reads the table and fills the rows: the table's status (end of file
  // counts as 0); 1 without fields, the list then empty.
  int Fill();
  bool IsFilled() const { return m_bFilled; }

  void SetCheckField(const Chaine& name);
  void SetCheckField(uint32_t id);
  void SetAllChecked(bool checked);
  void SetDefaultIcon(const QIcon& icon) { m_hDefaultIcon = icon; }

  std::set<long> GetCheckedPositions() const;
  void SetCheckedPositions(const std::set<long>& positions);
  std::set<long> GetSelectedPositions() const;
  void SetSelectedPositions(const std::set<long>& positions);
  int FindRow(long position) const;
  long GetRowPosition(int row) const;
  // The image index of a row's icon (-1 without); rows with the same icons
  // share one index.
  int GetRowImage(int row) const;
  int GetImageCount() const { return static_cast<int>(m_images.size()); }

  // Sorts on a column: descending when it is the sort column and the order
  // is ascending, else ascending.
  void SortBy(int column);
  void SortByFieldName(const Chaine& name);
  int GetSortColumn() const { return m_nSortColumn; }
  bool IsDescending() const { return m_bDescending; }
  // The cell text of a row as filled.
  Chaine GetCellText(int row, int column) const;

 protected:
  virtual Chaine FormatCell(EDataTable* table, const ErBuffer& value);
  virtual QIcon GetRowIcon(EDataTable* table, bool large);
  virtual bool IsRowChecked(EDataTable* table);

 private:
  class Row;
  EFieldPathTarget FieldOf(const Chaine& name);
  void AddField(const EFieldPathTarget& field);
  void SortRows();
  int ImageIndex(const QIcon& large, const QIcon& small);

  EDataTable* m_pData = nullptr;
  std::vector<EFieldPathTarget> m_fields;
  bool m_bAllChecked = false;
  EFieldPathTarget m_pCheckField;
  QIcon m_hDefaultIcon;
  std::vector<QIcon> m_images;
  std::map<std::pair<qint64, qint64>, int> m_iconIndexes;
  int m_nSortColumn = 0;
  bool m_bDescending = false;
  bool m_bFilled = false;
};
