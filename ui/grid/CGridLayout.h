#pragma once
// CGridLayout: the layout of one list grid kept from one run to the next,
// one key of the settings store per grid: the columns (field, width and the
// links that reach the field), the heights, the seven styles; defaults from
// "Liste.ini" for a list never laid out; the highlights of saved filters in
// the dossier's "HighLights.ini" (CGridHighlightStore). The stored texts are
// those of the window layouts (GLayoutSettings), whose readers it shares.
// Without a key name every operation does nothing and reads give 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "ui/grid/GridStyle.h"
#include "ui/layout/GLayoutSettings.h"

class CGridCtrl;

// The section of one grid in "HighLights.ini" of the dossier's data folder.
class CGridHighlightStore {
 public:
  void SetSection(const Chaine& section);
  bool IsEnabled() const { return m_enabled; }
  bool Write(const char* key, const Chaine& value);
  bool ReadText(const char* key, Chaine& value) const;
  int GetCount() const;
  void Clear();
  // The file (the dossier's "HighLights.ini").
  static Chaine GetPath();
  // Tests and tools: the folder of the file (empty: the dossier's).
  static void SetFolder(const Chaine& folder);

 private:
  Chaine m_section;
  bool m_enabled = false;
};

class CGridLayout {
 public:
  // The style types, in the order of the display-properties page.
  enum {
    typeHeader,
    typeSelector,
    typeLineOdd,
    typeLineEven,
    typeCurrentLine,
    typeIndexLineOdd,
    typeIndexLineEven,
    typeCount
  };

  CGridLayout() = default;
  explicit CGridLayout(const Chaine& keyName) { Load(keyName); }

  // Names the layout (empty: keeps its name) and, with a grid, applies the
  // heights, the styles and the highlights to it. True when a row height is
  // stored (always in touch mode): the owner then builds the stored columns.
  bool Load(const Chaine& keyName = Chaine(), CGridCtrl* grid = nullptr, const Chaine& highlightSection = Chaine());
  const Chaine& GetKeyName() const { return m_settings.GetKeyName(); }

  // Builds the stored columns in the grid's row source; a column it refuses
  // is dropped from the layout. The number dropped.
  int CreateColumns(CGridCtrl* grid);
  // Stores the grid's columns in display order, with their widths, and its
  // heights; nothing is written when they are still those CreateColumns
  // built, each as stored, and nothing went through this layout since.
  void SaveColumns(CGridCtrl* grid);

  bool ReadColumn(int n, uint32_t& field, uint32_t& third, int& width, int& linkCount) const;
  // `links` innermost first; stored from the grid's table outwards.
  void WriteColumn(int n, uint32_t field, int width, uint32_t third, const std::vector<uint32_t>* links) {
    m_built.reset();
    WriteColumnEntry(n, field, width, third, links);
  }
  void ReadLinks(int n, std::vector<uint32_t>& links, int count) const;
  // The grid moved its column `from` to `to` (0-based display positions):
  // the stored entries follow, each with its own links, so that the links
  // stay with their field when the columns are saved by position. Nothing
  // when either entry is not stored.
  void MoveColumn(int from, int to);
  // Columns `a` and `b` (0-based display positions) exchanged places: the
  // two stored entries exchange whole (field, width, third value and
  // links). Nothing when either entry is not stored.
  void SwapColumns(int a, int b);
  int GetColumnCount() const { return m_settings.GetColumnCount(); }
  void SetColumnCount(int count) {
    m_built.reset();
    m_settings.SetColumnCount(count);
  }
  void ClearColumns() {
    m_built.reset();
    m_settings.ClearColumns();
  }

  int GetRowsHeight() const;
  int GetSizeHeader() const { return static_cast<int>(m_settings.GetNumber("SizeHeader")); }
  int GetSizeSelector() const { return static_cast<int>(m_settings.GetNumber("SizeSelector")); }

  bool ReadStyle(int type, GridStyle& style) const;
  void WriteStyle(int type, const GridStyle& style);
  static void ApplyStyle(CGridCtrl* grid, int type, const GridStyle& style);
  static GridStyle DefaultStyle(int type);
  static bool ParseStyle(const Chaine& text, GridStyle& style) { return GLayoutSettings::ParseStyle(text, style); }
  static Chaine FormatStyle(const GridStyle& style) { return GLayoutSettings::FormatStyle(style); }

  int GetHighlightCount() const { return m_highlights.GetCount(); }
  bool ReadHighlight(int n, sHighlightStyle& style) const;
  void SaveHighlight(const sHighlightStyle& style);
  void ClearHighlights() { m_highlights.Clear(); }

  void SetTouchMode(bool on) { m_touch = on; }

 private:
  // The grid's columns and heights are those CreateColumns built, each as
  // stored.
  bool Unchanged(CGridCtrl* grid) const;
  void WriteColumnEntry(int n, uint32_t field, int width, uint32_t third, const std::vector<uint32_t>* links);
  // What CreateColumns read, every column stored and built: each column's
  // stored text, and the stored heights (empty when missing).
  struct Built {
    // Each column's stored text, and its field and width when the text is
    // the one SaveColumns writes for them (else 0 and -1).
    std::vector<Chaine> columns;
    struct Column {
      uint32_t field = 0;
      int width = -1;
    };
    std::vector<Column> saved;
    Chaine rowsHeight, sizeSelector, sizeHeader;
    bool hasRowsHeight = false, hasSizeSelector = false, hasSizeHeader = false;
    bool touch = false;  // the row height read is the touch one
  };
  std::unique_ptr<Built> m_built;
  GLayoutSettings m_settings;
  CGridHighlightStore m_highlights;
  bool m_touch = false;
};
