#pragma once
// The data explorer's descriptions: a value of a level (its code and the
// text shown for it), the levels of a tree (one per variable that groups
// the records), a node's tag (the values of the levels from the root down
// to it) and the sort description (the order in which the levels are shown,
// each ascending or descending, shown or hidden).
#include <QIcon>
#include <memory>
#include <vector>

#include "base/Chaine.h"

// A variable of a record as the explorer names it: a field name, or a path
// through the links of the table ("Table>Link.Field", see EFieldPath.h).
using EDataExplorerVariableID = Chaine;

class EDataExplorerValue {
 public:
  // An empty value: no code, no label.
  EDataExplorerValue() = default;
  EDataExplorerValue(const Chaine& code, const Chaine& label, bool known = true)
      : m_code(code), m_label(label), m_known(known) {}

  const Chaine& GetCode() const { return m_code; }
  const Chaine& GetLabel() const { return m_label; }
  // The text of the display mode: 0 the code, 1 the label (the code when
  // the label is empty).
  const Chaine& GetText(int display) const { return display == 1 && !m_label.IsEmpty() ? m_label : m_code; }
  // False for a level the node does not group on (a hidden level above it):
  // any record matches it.
  bool IsKnown() const { return m_known; }
  bool operator==(const EDataExplorerValue& other) const { return m_code == other.m_code; }
  // The order of two values: by label, then by code (`compareSource` 0),
  // or by code alone (1); below, equal or above 0.
  static int Compare(const EDataExplorerValue& a, const EDataExplorerValue& b, int compareSource);

 private:
  Chaine m_code;
  Chaine m_label;
  bool m_known = true;
};

// The values of a node, from the root down: entry i is the value of the
// level shown at sort position i.
class EDataExplorerTag {
 public:
  struct Entry {
    int level;  // index of the level (EDataExplorerLevels::AddLevel)
    EDataExplorerValue value;
  };
  int KnownLevelsCount() const { return static_cast<int>(m_entries.size()); }
  const EDataExplorerValue& Value(int i) const { return m_entries[i].value; }
  int Level(int i) const { return m_entries[i].level; }
  void Add(int level, const EDataExplorerValue& value) { m_entries.push_back({level, value}); }
  const std::vector<Entry>& Entries() const { return m_entries; }
  // The entries that name a value (a hidden level above the node names
  // none).
  int KnownValuesCount() const;
  // The text the node is shown by: the texts of its known values in the
  // display mode (0 codes, 1 labels), from the root down, separated by
  // " - "; empty for the root.
  Chaine DisplayID(int display) const;

 private:
  std::vector<Entry> m_entries;
};

class EDataExplorerLevels {
 public:
  // What a level shows beside its values: its icon and each value's icon.
  class ILevelUI {
   public:
    virtual ~ILevelUI() = default;
    virtual QIcon LevelIcon() const = 0;
    virtual QIcon Icon(const EDataExplorerValue& value) const = 0;
  };
  // A level icon, and no icon for the values.
  class LevelUI : public ILevelUI {
   public:
    LevelUI(const QIcon& icon, bool shared) : m_icon(icon), m_shared(shared) {}
    QIcon LevelIcon() const override { return m_icon; }
    QIcon Icon(const EDataExplorerValue&) const override { return QIcon(); }
    bool IsShared() const { return m_shared; }

   private:
    QIcon m_icon;
    bool m_shared;
  };

  struct Level {
    Chaine header;
    EDataExplorerVariableID value;    // the variable grouping the records
    EDataExplorerVariableID display;  // the variable giving the label
    std::shared_ptr<ILevelUI> ui;
    bool flag = false;
  };

  // Appends a level; returns its index.
  int AddLevel(const Chaine& header, const EDataExplorerVariableID& value, const EDataExplorerVariableID& display,
               std::shared_ptr<ILevelUI> ui, bool flag);
  int GetCount() const { return static_cast<int>(m_levels.size()); }
  const Level& Get(int index) const { return m_levels[index]; }
  void RemoveAll() { m_levels.clear(); }

 private:
  std::vector<Level> m_levels;
};

// One shown level of the tree, in display order.
struct SortKey {
  int level = 0;
  bool descending = false;
  bool hide = false;
};
using SortKeyArray = std::vector<SortKey>;

// One value a grid shows for a set of rows: the variable of the rows, the
// way several rows make one value ("COMMONVAL": the value when every row
// agrees, else nothing; "SUM": the total), the variable's type and size
// (the field-buffer type ids), the caption of its column and its decimals.
struct EDataExplorerCalculation {
  Chaine aggregation;
  EDataExplorerVariableID variable;
  int16_t type = 0;
  int size = 0;
  Chaine caption;
  int decimals = 0;
};
inline constexpr const char* kAggregationCommonValue = "COMMONVAL";
inline constexpr const char* kAggregationSum = "SUM";

// The calculations a grid lays out, in order, and the priority one (the
// one a matrix cell shows).
class EDataExplorerCalculations {
 public:
  void Add(const EDataExplorerCalculation& calculation) { m_list.push_back(calculation); }
  int GetCount() const { return static_cast<int>(m_list.size()); }
  const EDataExplorerCalculation& Get(int i) const { return m_list[static_cast<size_t>(i)]; }
  void RemoveAll() { m_list.clear(); m_priority = 0; }
  // Out of range: the first.
  void SetPriority(int index) { m_priority = index; }
  int GetPriority() const { return m_priority >= 0 && m_priority < GetCount() ? m_priority : 0; }
  // Null when there is none.
  const EDataExplorerCalculation* Priority() const { return m_list.empty() ? nullptr : &m_list[static_cast<size_t>(GetPriority())]; }

 private:
  std::vector<EDataExplorerCalculation> m_list;
  int m_priority = 0;
};

class EDataExplorerSortDesc {
 public:
  // Kinds of change: 0 the levels were reordered, 1 the compare source
  // changed.
  enum { changeOrder = 0, changeCompare = 1 };
  // Told after the sort description changed.
  class INotifier {
   public:
    virtual ~INotifier() = default;
    virtual void OnSortChanged(int kind) = 0;
  };

  const SortKeyArray& GetKeys() const { return m_keys; }
  void SetKeys(const SortKeyArray& keys) { m_keys = keys; }
  // The number of levels; with `shownOnly` 1, of the levels not hidden.
  int SortLevelCount(int shownOnly) const;
  // The sort position of a level; -1 when it is not sorted on.
  int PositionOf(int level) const;
  void SetHide(int level, bool hide);
  void Swap(int a, int b);

 private:
  SortKeyArray m_keys;
};
