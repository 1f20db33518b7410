#pragma once
// The code fields that make their table themselves when they are bound to
// a variable of a record: accounting journals, delivery terms, price grids
// of the accounting link, transport modes, transaction natures, accounts
// and workstations. They never look a typed code up when the focus leaves
// them (the text stays as typed); the button opens their chooser, whose
// choice comes back through SetData. The journals, accounts, grids and
// workstations make their table only while the application may open the
// accounting tables. User-interface thread.
#include <array>
#include <cstdint>

#include "ui/controls/GEditCombo.h"

class EEditTableCombo : public GEditCombo {
 public:
  // `accounting`: the table is one of the accounting tables.
  EEditTableCombo(int id, QWidget* parent, uint32_t tableId, bool accounting);

  // Binds the field to variable `variable` of `record` (laid out as that
  // variable's table) and makes the table; false when the variable or
  // the table does not exist.
  bool SetBuffer(uint32_t variable, void* record);
  // Whether the table is made, and its list opens, only while the
  // accounting tables may be used; before SetBuffer.
  void SetAccounting(bool accounting) { m_accounting = accounting; }
  // The record at `position`: its code into the bound value, shown; the
  // owner hears of a changed value (2125) and the parent of a value from
  // the table (2132).
  void SetData(long position) override;
  // Opens the chooser (modal); -1, the choice coming back through SetData.
  long OpenListe(long position) override;
  // Leaving the field keeps the text as typed, as the value, and the owner
  // hears of a change (2125).
  void OnKillFocus(QWidget* focus) override;

 protected:
  // The table may exist now.
  bool MayHaveTable() const;
  // Positions the table on the bound code.
  void PositionOnValue();
  // The chooser of the table for the field.
  virtual void RunChooser();
  // Installs the field's record filter on the table (none by default).
  virtual void ApplyFilter() {}

  uint32_t m_tableId;
  bool m_accounting;
};

class EEditCondLiv : public EEditTableCombo {
 public:
  EEditCondLiv(int id, QWidget* parent);
};

class EEditModeTrans : public EEditTableCombo {
 public:
  EEditModeTrans(int id, QWidget* parent);
  // The 32-bit code bound: exactly on the first key, else the next one.
  long SeekValue() override;
};

class EEditNatureTrans : public EEditTableCombo {
 public:
  EEditNatureTrans(int id, QWidget* parent);
};

class EEditPostes : public EEditTableCombo {
 public:
  EEditPostes(int id, QWidget* parent);
};

class EEditCodejal : public EEditTableCombo {
 public:
  EEditCodejal(int id, QWidget* parent);
  // Journals of type `type` whose code begins with `prefix` (null: any).
  void SetJournalFilter(int32_t type, const char* prefix);
  const std::array<uint8_t, 13>& GetJournalFilter() const { return m_filter; }

 protected:
  void ApplyFilter() override;

 private:
  std::array<uint8_t, 13> m_filter{};
};

class EEditGrilles : public EEditTableCombo {
 public:
  EEditGrilles(int id, QWidget* parent);
  // Grids of kind `kind` (0 to 3) only.
  void SetKindFilter(int kind);
  const std::array<uint8_t, 4>& GetKindFilter() const { return m_filter; }

 protected:
  void ApplyFilter() override;

 private:
  std::array<uint8_t, 4> m_filter{};
};

class EEditNoCompta : public EEditTableCombo {
 public:
  EEditNoCompta(int id, QWidget* parent);
  // The account kind that presets the list (4, 6, 7, 51, 401, 411...).
  void SetAccountKind(int32_t kind) { m_kind = kind; }
  int32_t GetAccountKind() const { return m_kind; }
  // Accounts that pass the account table's filter for `value` only.
  void SetAccountFilter(int32_t value);

 protected:
  void RunChooser() override;

 private:
  int32_t m_kind = 0;
  int32_t m_filterValue = 0;
  bool m_filterSet = false;
};
