#pragma once
// EDataExplorerGridUIBuildEData: the grid builder: takes the layout a
// grid filler sends and shows it as records of memory (one per line, one
// text field per column holding the cell's value as its calculation
// writes it), with the labels of its lines and columns in the display mode
// (0 codes, 1 labels). A grid shows it as it shows any records of memory
// (EGrid::Init); GetSelection maps a cell back to the variable and the tag
// it shows, IsCellEmpty tells a crossing without any row, and RefreshCell
// reads one cell again from the cache after a change of its rows, leaving
// the other cells as they are. As an item model (a two-level pivot of the
// rows): rows are the lines, columns the columns, headers their labels, a
// cell without rows not editable. User-interface thread.
#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/EMemoryData.h"
#include "framework/vashti/EDataExplorerGridFiller.h"

class EDataExplorerGridUIBuildEData : public QAbstractTableModel, public EMemoryData {
  Q_OBJECT
 public:
  // The width of a cell's text for a number.
  static constexpr int kNumberCellWidth = 40;

  // Over the calculations of `filler` (kept while the builder lives).
  explicit EDataExplorerGridUIBuildEData(const EDataExplorerGridFiller& filler, int display = 0,
                                         QObject* parent = nullptr);
  ~EDataExplorerGridUIBuildEData() override;

  void SetDisplay(int display) { m_display = display; }
  int GetDisplay() const { return m_display; }

  // The filler's layout: the records are made anew.
  void Receive(const EDataExplorerGridFiller& filler, EDataExplorerGridLayout layout);
  const EDataExplorerGridLayout& GetLayout() const { return m_layout; }

  // The labels of the lines, of one column.
  const std::vector<Chaine>& LinesLabels() const { return m_linesLabels; }
  Chaine ColumnLabel(int column) const;
  int GetColumnCount() const { return m_layout.ColumnCount(); }
  // The field of column `column` (from 0) in the records.
  EFieldDesc ColumnField(int column) const;
  // The variable and tag of the cell at `column`, `line`; false outside.
  bool GetSelection(int column, long line, EDataExplorerVariableID& variable, EDataExplorerTag& tag) const;
  // No row lies at the crossing (outside the layout too).
  bool IsCellEmpty(long line, int column) const;
  // The cell's text read again from the rows of its crossing.
  void RefreshCell(long line, int column);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void WriteCell(long line, int column);

  const EDataExplorerGridFiller* m_filler;
  int m_display;
  EDataExplorerGridLayout m_layout;
  std::unique_ptr<DRubricTable> m_rubric;
  std::vector<EFieldDesc> m_fields;
  std::vector<Chaine> m_linesLabels;
};
