#pragma once
// GLayoutSettings: the look of one window and of the editable grid in it,
// kept from one run to the next as values of one key of the settings store
// (the program's root): the window's placement, the grid's columns (field,
// width, display flags, the links that reach the field), its heights, the
// styles of its five parts, its background brush and picture. Values kept
// as numbers are numbers in the store, the others texts in fixed forms.
// "Liste.ini" (CListeIni) gives default heights and widths by key name.
// Without a key name every operation does nothing and every read gives 0,
// false or an empty text. User-interface thread.
#include <cstdint>
#include <map>
#include <vector>

#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"

class DRubricTable;
class EGrid;
class QWidget;

// A Windows font description, as the styles store it.
struct ELogFont {
  int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
  uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
  uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  Chaine faceName;  // 31 characters at most
};

// The style of one part of a grid; colours are 0x00BBGGRR.
struct GridStyleDef {
  uint32_t textColor = 0;
  uint32_t backColor = 0;
  ELogFont font;
  uint32_t bordersStyle = 0;
  uint32_t bordersColor = 0;
};

// One column of a grid, as stored and as added to a grid.
struct GLayoutColumn {
  uint32_t field = 0;
  int width = 0;
  uint32_t flags = 0;
  std::vector<uint32_t> links;  // from the grid's own table outwards
  int titleImage = 0;           // 19101 to 19103 for sort columns, else 0
};

// What a grid shows, for SaveGrid: its columns in order and its heights.
struct GGridShape {
  std::vector<GLayoutColumn> columns;
  int heightLines = 0;
  int lengthSelector = 0;  // width of the line titles
  int heightHeader = 0;
};

// The columns and heights `grid` shows now.
GGridShape ShapeOfGrid(const EGrid& grid);

class GLayoutSettings {
 public:
  // The parts of a grid.
  enum { kindHeader = 0, kindSelector, kindLineOdd, kindLineEven, kindCurrentLine, kindCount };
  // The most columns a layout may hold.
  enum { kMaxColumns = 100 };
  // Title images of the sort columns.
  enum { kImageSortKey = 19101, kImageCurrentKey = 19102, kImageCurrentKeyDown = 19103 };

  GLayoutSettings() = default;
  explicit GLayoutSettings(const Chaine& keyName) { Load(keyName); }

  // Keys the layout on `keyName` (empty: keeps the key it has). True when
  // "HeightSelector" holds a value other than 0.
  bool Load(const Chaine& keyName = Chaine());
  // The same, then the grid takes the layout: its heights, the styles of
  // its five parts, its background brush and picture. When the grid's
  // window is a GGridWnd it keeps this layout, to take it again when the
  // system colours change.
  bool Load(const Chaine& keyName, EGrid* grid);
  const Chaine& GetKeyName() const { return m_keyName; }
  bool HasKey() const { return !m_keyName.IsEmpty(); }

  // The grid's heights and styles as they apply: each height stored, else
  // the one of "Liste.ini" (0 when neither has one); each style stored,
  // else the default of its part.
  int GetAppliedHeightLines() const;
  int GetAppliedHeightSelector() const;
  int GetAppliedHeightHeader() const;

  // Writes the grid's columns and heights. A column whose entry is stored
  // already keeps its count of links; a new one reached through a link of
  // `linkMap` (field to link) gets that link.
  void SaveGrid(const GGridShape& grid, int keyIconActive, const std::map<uint32_t, uint32_t>* linkMap = nullptr);
  // The stored columns to add to a grid over `table`, in order, each field
  // once, in `columns`; missing or unreadable entries are passed over. With
  // key numbers, the fields of those keys' first segments go to
  // `sortFields` and, with `showKeyImages`, their columns get the sort
  // images. False, nothing added, when the stored count is above
  // kMaxColumns (a damaged layout: the grid keeps its defaults).
  bool AddColumnsToGrid(std::vector<GLayoutColumn>& columns, const DRubricTable* table, bool showKeyImages,
                        const std::vector<int>* keyNumbers, std::vector<uint32_t>& sortFields) const;

  // Column n (from 1). Present: true only when it reads in full. Missing:
  // the width of "Liste.ini" for n and true when the file has one, else
  // `resultWhenMissing`; the field is left as given.
  bool ReadColumn(int n, uint32_t& field, uint32_t& flags, int& width, int& linkCount, bool resultWhenMissing) const;
  // Field, width and flags 0 without links remove the entry. `links` come
  // nearest first and are stored from the grid's table outwards.
  void WriteColumn(int n, uint32_t field, int width, uint32_t flags, const std::vector<uint32_t>* links);
  // Link entries 0 to count - 1 of `field`, appended; the list is emptied
  // when one is missing or unreadable.
  void ReadLinks(uint32_t field, std::vector<uint32_t>& links, int count) const;
  void ClearColumns();

  int GetColumnCount() const { return static_cast<int>(GetNumber("#Columns")); }
  void SetColumnCount(int count) { SetNumber("#Columns", static_cast<uint32_t>(count)); }
  int GetHeightLines() const { return static_cast<int>(GetNumber("HeightLines")); }
  int GetHeightSelector() const { return static_cast<int>(GetNumber("HeightSelector")); }
  int GetHeightHeader() const { return static_cast<int>(GetNumber("HeightHeader")); }
  int GetKeyIconActive() const { return static_cast<int>(GetNumber("KeyIconActive")); }
  // "IDCommand<n>" and "Column<n>" read as plain numbers.
  uint32_t GetCommandState(unsigned n) const;
  uint32_t GetColumnNumber(unsigned n) const;

  bool ReadStyle(int kind, GridStyleDef& style) const;
  void WriteStyle(int kind, const GridStyleDef& style);
  // The style a part has when none is stored.
  static GridStyleDef DefaultStyle(int kind);
  // The stored style of a part, else its default.
  GridStyleDef GetAppliedStyle(int kind) const;

  // A part's style on the grid: the column titles and the line titles take
  // borders, colours and font; the lines and the current line colours and
  // font.
  static void ApplyStyle(EGrid* grid, int kind, const GridStyleDef& style);
  // The grid's background: a hatch (Windows hatch style 1 to 5, or
  // kHatchHorizontal) of the pattern colour on the background colour, or
  // the background colour alone for 0.
  static constexpr int kHatchHorizontal = 6;
  static void ApplyBrush(EGrid* grid, uint32_t backColor, uint32_t patternColor, int hatchStyle);
  // The grid's background picture, from the image file at `path` (none for
  // an empty path); `flag` shows it or not.
  static void ApplyBitmap(EGrid* grid, const Chaine& path, int flag);

  bool ReadBrush(uint32_t& backColor, uint32_t& patternColor, int& hatchStyle) const;
  void WriteBrush(uint32_t backColor, uint32_t patternColor, int hatchStyle);
  bool ReadBitmap(Chaine& path, int& flag) const;
  void WriteBitmap(const Chaine& path, int flag);
  // "CurrentKey": true only when its three numbers read.
  bool ReadCurrentKey(int& field, unsigned& image, unsigned& unused) const;

  // The window's placement, under `valueName` (empty: "WindowPlacement").
  void SaveWindowPlacement(QWidget* window, const Chaine& valueName = Chaine());
  void RestoreWindowPlacement(QWidget* window, const Chaine& valueName = Chaine());
  // A window that its screen does not show whole (placed on a larger
  // screen) moves, and shrinks if it must, into the screen's available
  // area.
  static void KeepOnScreen(QWidget* window);

  Chaine GetString(const Chaine& valueName) const;
  void SetString(const Chaine& valueName, const Chaine& text);

  // Names and paths in the stored texts: a blank becomes '@' (the texts
  // are read word by word); '@' and '%' themselves are kept as "%40" and
  // "%25", so that they read back as written.
  static Chaine EncodeName(const Chaine& text);
  static Chaine DecodeName(const Chaine& text);

  // The text form of a style: its two reserved numbers, background and
  // text colours, the font's numbers and its encoded face name. A text
  // reads only when all 18 items are there and the face fits 31
  // characters.
  static Chaine FormatStyle(const GridStyleDef& style);
  static bool ParseStyle(const Chaine& text, GridStyleDef& style);
  // The text form of a column entry: field, width, flags, -1 and the count
  // of links, "%u,%u,%u,%u,%ul"; it reads when the five numbers are there.
  static Chaine FormatColumn(uint32_t field, int width, uint32_t flags, unsigned linkCount);
  static bool ParseColumn(const Chaine& text, uint32_t& field, int& width, uint32_t& flags, int& linkCount);

  // Plain values of the key; 0, false or nothing without a key.
  uint32_t GetNumber(const char* name) const;
  void SetNumber(const char* name, uint32_t value);
  bool GetText(const Chaine& name, Chaine& text) const;
  void DeleteValue(const Chaine& name);

 private:

  Chaine m_keyName;
  ERegKey m_key;
};
