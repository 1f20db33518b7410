#pragma once
// Code fields looked up inside a scope the owner gives them: the contacts
// and the addresses of one customer or supplier (party kind and code), the
// post codes and the departments of one country. The scope is the leading
// part of the table's key: a record of another scope is never taken. The
// post-code and department fields are strict on the first visit (a code
// absent from the table opens the list) and free afterwards (what is typed
// becomes the value) until the owner resets the count.
#include <cstdint>
#include <string>

#include "ui/controls/GEditCombo.h"

// The contacts or the addresses of one party: the kind (0 customer, 2
// supplier) and the owner's zero-terminated code (up to 11 bytes; null
// reads as empty). `m_partySet` keeps the lists opened for the field to
// that party; with `m_frameworkButton` the button keeps the framework's
// action.
class EEditComboParty : public GEditCombo {
 public:
  EEditComboParty(int id, QWidget* parent);
  uint8_t m_partyKind = 0;
  const char* m_partyCode = nullptr;
  bool m_partySet = true;
  bool m_frameworkButton = false;
  long m_lastFound = -1;

  void CallFunction() override;
  // The record of the bound value in the scope (kept as m_lastFound).
  virtual long GetValueInData() = 0;
  // The bound value found again in the scope shows as the record has it.
  void UpdateFromRecord() override;
  // Leaving the field: a text that begins one record of the party alone
  // takes it, except in a field sorted on the contacts' e-mail (14993),
  // which keeps any address that is not exactly a contact's as typed.
  void OnKillFocus(QWidget* focus) override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  // Reads `bytes` (scope then text) on `key` at or after them; -1 unless
  // the record's first `scope` bytes are the same, case aside.
  long ReadInScope(int key, const std::string& bytes, size_t scope);
};

class EEditComboContact : public EEditComboParty {
 public:
  using EEditComboParty::EEditComboParty;
  void SetParty(uint8_t kind, const char* code);
  long GetValueInData() override;
  long SeekValue() override;
};

class EEditComboAdresse : public EEditComboParty {
 public:
  using EEditComboParty::EEditComboParty;
  // 0 any address of the party, 1 billing (order), 2 delivery.
  uint8_t m_addressType = 0;
  long GetValueInData() override;
  long SeekValue() override;

 private:
  std::string ScopeKey(const std::string& name) const;
};

// Post codes (2145) and departments (1349) of the country `m_country`
// points to (null: country 0).
class EEditComboCountry : public GEditCombo {
 public:
  // `codeWidth`: bytes of the code after the 16-bit country.
  EEditComboCountry(int id, QWidget* parent, int codeWidth);
  const int16_t* m_country = nullptr;
  int m_focusCount = -1;
  long m_lastFound = -1;

  long GetValueInData();
  long SeekValue() override;
  void OnKillFocus(QWidget* focus) override;
  void UpdateFromRecord() override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  // The scope then the typed text, over `length` bytes at most.
  std::string ScopeKey(bool onKey1) const;

  int m_codeWidth;
};

class EEditComboCP : public EEditComboCountry {
 public:
  EEditComboCP(int id, QWidget* parent) : EEditComboCountry(id, parent, 10) {}
};

class EEditComboDepart : public EEditComboCountry {
 public:
  EEditComboDepart(int id, QWidget* parent) : EEditComboCountry(id, parent, 4) {}
  void OnKillFocus(QWidget* focus) override;
};

class EEditDepart : public EEditComboDepart {
 public:
  using EEditComboDepart::EEditComboDepart;
};

// The init functions of the post-code and department fields; those that
// keep the list to the company's country read it in the company record.
void InitComboCP(GEditCombo* combo);
void InitComboCPUpper(GEditCombo* combo);
void InitComboCPBySecondKey(GEditCombo* combo);
void InitComboCPBySecondKeyAtLast(GEditCombo* combo);
void InitComboDepart(GEditCombo* combo);
void InitComboDepartAtLast(GEditCombo* combo);
void InitComboDepartBySecondKey(GEditCombo* combo);
void InitComboDepartBySecondKeyAtLast(GEditCombo* combo);
