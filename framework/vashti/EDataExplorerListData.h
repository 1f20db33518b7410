#pragma once
// EDataExplorerListData: the list form of the rows under a node of a data
// explorer tree (EDataExplorerCursorCache::AllocEData): copies of their
// records in the cursor's row layout, one after the other, in the tree's
// order. A grid shows and edits it as records of memory (EGrid::Init); its
// owner hands each edited record to the cache (Update), which finds the
// row by the record's "#Row". As an item model: one row per record, one
// column per variable of the layout (the row id aside) showing its field
// text, editable. User-interface thread.
#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "framework/orvasse/EMemoryData.h"

class DVariable;

class EDataExplorerListData : public QAbstractTableModel, public EMemoryData {
  Q_OBJECT
 public:
  // Records of the row layout `rubric` (not owned, kept while the list
  // lives).
  explicit EDataExplorerListData(DRubricTable* rubric, QObject* parent = nullptr);

  // Appends a copy of `record`; its index.
  long Append(const uint8_t* record);
  // The cache's id of the row record `index` holds; 0 out of range.
  uint32_t RowId(long index) const;
  // The variable column `column` shows; null out of range.
  const DVariable* ColumnVariable(int column) const;

  bool WriteRecord(long index, const void* record) override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  std::vector<const DVariable*> m_columns;
  const DVariable* m_rowId = nullptr;
};
