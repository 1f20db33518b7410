#pragma once
// The option pages that select records of a reference table by ranges of
// codes, names or labels typed into lookup combos, some with a state
// choice. One shape serves them all: each range is a pair of lookup combos
// on (table, key, field); the from combo starts empty, the to combo on the
// table's last record in that key's order, so that an untouched range
// covers the whole table. The report dialog reads the combos' records, the
// page's filter condition and its state after the apply message.
#include <vector>

#include "reports/framework/CPrintDefaultPage.h"

class GEditCombo;
class QGroupBox;
class QLabel;
class QWidget;

class COptionRanges : public CPrintDefaultPage {
 public:
  enum { IDC_STATE_LABEL = 26461, IDC_STATE = 26236 };
  // The combo class of a range (null: a plain GEditCombo).
  using ComboMaker = GEditCombo* (*)(int id, QWidget* parent);
  template <class Combo>
  static GEditCombo* Make(int id, QWidget* parent) {
    return new Combo(id, parent);
  }
  struct Range {
    int fromId;
    int toId;
    uint32_t table;
    int key;
    uint32_t variable;
    const char* label;
    ComboMaker make = nullptr;
    // The to combo starts on the key's last record (else empty too).
    bool toAtLast = true;
    // The number of the range's group box; 0 when it has none.
    int groupId = 0;
  };
  struct State {
    unsigned textId;
    int value;
  };

  // A page made of ranges alone, as the reference lists' tables give it.
  struct Page {
    unsigned templateId;
    const char* caption;
    unsigned controls;
    int filterTable;
    std::vector<Range> ranges;
    // Printing the selection greys the ranges (OnPrintSelection).
    bool selectionDisablesRanges = false;
  };
  explicit COptionRanges(const Page& page, QWidget* parent = nullptr);
  // `filterTable`: the table of the page's saved filters (0: the dialog's).
  COptionRanges(unsigned templateId, const QString& caption, unsigned controls, int filterTable,
                std::vector<Range> ranges, const char* stateLabel = nullptr, std::vector<State> states = {},
                int initialState = 0, QWidget* parent = nullptr);

  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  // With `SetSelectionDisablesRanges`: the provider prints the selection
  // as the box says and the ranges are greyed while it does; nothing else
  // changes.
  void OnPrintSelection() override;

  int GetRangeCount() const { return static_cast<int>(m_ranges.size()); }
  GEditCombo* GetFrom(int range) const { return m_combos[2 * range]; }
  GEditCombo* GetTo(int range) const { return m_combos[2 * range + 1]; }
  QGroupBox* GetGroup(int range) const { return m_groups[range]; }
  const Range& GetRange(int range) const { return m_ranges[range]; }
  // The value the combo's record shows; empty when it holds none.
  static Chaine GetBound(const GEditCombo* combo);
  // The unsigned number (of 1, 2 or 4 bytes) the combo's record shows; 0
  // when it holds none.
  static uint32_t GetNumberBound(const GEditCombo* combo);
  // The item data of the chosen state, as of the last apply.
  int GetState() const { return m_state; }
  QComboBox* GetStateCombo() const { return m_stateCombo; }

 protected:
  void SetSelectionDisablesRanges(bool on) { m_selectionDisablesRanges = on; }
  // Binds the combos of `range` (the pages whose combos look up in a
  // scope of their own bind them themselves).
  virtual void InitRange(int range);

 private:
  std::vector<Range> m_ranges;
  std::vector<GEditCombo*> m_combos;
  std::vector<QGroupBox*> m_groups;
  bool m_selectionDisablesRanges = false;
  std::vector<State> m_states;
  QComboBox* m_stateCombo = nullptr;
  int m_state;
};

// Sales representatives: codes and names; state "Tous" 2, "Actif" 0,
// "Inactif" 1.
class COptionRepresentant : public COptionRanges {
 public:
  enum { IDD = 4250 };
  explicit COptionRepresentant(QWidget* parent = nullptr);
};

// Standard texts by label; printing the selection greys the labels.
class COptionTextes : public COptionRanges {
 public:
  enum { IDD = 4286 };
  explicit COptionTextes(QWidget* parent = nullptr);
};

// Units: codes and labels.
class COptionUnites : public COptionRanges {
 public:
  enum { IDD = 4292 };
  explicit COptionUnites(QWidget* parent = nullptr);
};

// Subscription kinds: codes and labels; state "Tous" 0, "Actif" 1,
// "Inactif" 2.
class COptionTypesAbonnements : public COptionRanges {
 public:
  enum { IDD = 28120 };
  explicit COptionTypesAbonnements(QWidget* parent = nullptr);
};

// Customers' subscriptions: numbers, customer codes and kinds; state
// "Tous" 0, "Nouveau" 1, "En cours" 2, "Terminé" 3, "Périmé" 4.
class COptionUsageAbonnements : public COptionRanges {
 public:
  enum { IDD = 28145 };
  explicit COptionUsageAbonnements(QWidget* parent = nullptr);
};
