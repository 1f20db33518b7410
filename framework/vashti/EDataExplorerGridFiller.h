#pragma once
// EDataExplorerGridFiller: lays the rows of a cursor cache out for a grid,
// below a node of the tree: with two levels laid out, one line per value of
// the first shown level below the node and one column per value of the
// second (a matrix; each cell the priority calculation over the rows at
// that crossing); with one, one line per value of the next level and one
// column per calculation; with none, one line (the node) and one column,
// the priority calculation over every row under the node. A crossing without any row stays empty. Levels
// are taken in the order of the sort description, values ordered by code
// or by label (the tree's compare source). "COMMONVAL" makes several rows
// one value when their bytes agree, nothing otherwise; "SUM" adds them up.
// The filler sends its layout to a grid builder, which shows it as records,
// and maps a cell back to the variable and the tag it shows. It keeps row
// ids, not rows: a cell of a layout made before the rows were read again
// shows nothing. Window thread; its owner reads the cache and sends the
// layout under the cursor lock.
#include <memory>
#include <vector>

#include "framework/vashti/EDataExplorer.h"
#include "framework/vashti/EDataExplorerCursor.h"

class EDataExplorerCursorCache;
class EDataExplorerGridUIBuildEData;

// What a filler sends: the node, the values of the lines and of the
// columns, and the rows (their cache ids) of each cell, line after line.
struct EDataExplorerGridLayout {
  EDataExplorerTag node;
  int lineLevel = -1;    // -1: one line, the node itself
  int columnLevel = -1;  // -1: one column per calculation
  std::vector<EDataExplorerValue> lines, columns;
  std::vector<std::vector<uint32_t>> cells;
  int ColumnCount() const { return static_cast<int>(columns.size()); }
};

class EDataExplorerGridFiller : public EDataExplorerCursor::INotifier {
 public:
  // A filler over the rows of `cache`.
  static std::unique_ptr<EDataExplorerGridFiller> Build(EDataExplorerCursorCache* cache);
  explicit EDataExplorerGridFiller(EDataExplorerCursorCache* cache) : m_cache(cache) {}
  EDataExplorerGridFiller(const EDataExplorerGridFiller&) = delete;
  EDataExplorerGridFiller& operator=(const EDataExplorerGridFiller&) = delete;

  EDataExplorerCursorCache* GetCache() const { return m_cache; }
  // The calculations, how many levels are laid out (0 to 2) and their
  // order (the tree's sort description and compare source).
  void SetParams(const EDataExplorerCalculations& calculations, int levels, const EDataExplorerSortDesc& sort,
                 int compareSource = 1);
  const EDataExplorerCalculations& GetCalculations() const { return m_calculations; }
  int GetLevels() const { return m_levels; }

  // Lays the rows under `node` out and hands the layout to `builder`.
  void SendTo(EDataExplorerGridUIBuildEData& builder, const EDataExplorerTag& node);
  const EDataExplorerGridLayout& GetLayout() const { return m_layout; }
  // The calculation and the tag of the cell at `column` (from 0), `line`
  // of the last layout: the node with the line's value (and the column's in
  // a matrix). False outside the layout.
  bool GetSelection(int column, long line, EDataExplorerVariableID& variable, EDataExplorerTag& tag) const {
    return GetSelection(m_layout, column, line, variable, tag);
  }
  // The same in `layout` (one this filler made).
  bool GetSelection(const EDataExplorerGridLayout& layout, int column, long line, EDataExplorerVariableID& variable,
                    EDataExplorerTag& tag) const;
  // The calculation column `column` of the layout shows; null outside it.
  const EDataExplorerCalculation* CalculationOf(const EDataExplorerGridLayout& layout, int column) const;
  // The text of `calculation` over the rows of the ids `rows` (those the
  // cache no longer holds left out): empty without any.
  Chaine Aggregate(const EDataExplorerCalculation& calculation, const std::vector<uint32_t>& rows) const;

  // The rows were read again: the last layout is dropped.
  void OnCursorRead() override;

 private:
  // The first shown sort level at or after sort position `position`, by
  // its sort position; -1 when none.
  int NextShownPosition(int position) const;
  std::vector<EDataExplorerValue> ValuesOf(const std::vector<size_t>& rows, int level) const;

  EDataExplorerCursorCache* m_cache;
  EDataExplorerCalculations m_calculations;
  int m_levels = 2;
  EDataExplorerSortDesc m_sort;
  int m_compareSource = 1;
  EDataExplorerGridLayout m_layout;
};
