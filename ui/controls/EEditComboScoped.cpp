#include "ui/controls/EEditComboScoped.h"

#include <QFocusEvent>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "data/EAppServices.h"
#include "dict/Adresses.h"
#include "dict/Contacts.h"
#include "dict/Depart.h"
#include "dict/Societe.h"
#include "dict/Villes.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"

namespace {

constexpr int kCodeTiers = 11;

// Kind then the party's code on 11 bytes (a null code reads as empty).
std::string PartyScope(uint8_t kind, const char* code) {
  std::string bytes(1 + kCodeTiers, '\0');
  bytes[0] = static_cast<char>(kind);
  if (code) std::memcpy(&bytes[1], code, std::min(std::strlen(code), size_t{kCodeTiers - 1}));
  return bytes;
}

std::string TypedText(const QLineEdit& edit, size_t max) {
  const Chaine typed = FromQString(edit.text());
  std::string text(typed.GetString(), static_cast<size_t>(typed.GetLength()));
  if (text.size() > max) text.resize(max);
  return text;
}

bool SameNoCase(const std::string& a, const std::string& b, size_t n) {
  if (a.size() < n || b.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string BoundValue(const EEditCombo& combo) {
  const uint8_t* value = combo.GetInternalValue();
  if (!value) return std::string();
  const auto* text = reinterpret_cast<const char*>(value);
  return std::string(text, strnlen(text, static_cast<size_t>(combo.GetSizeValue())));
}

int16_t CompanyCountry() {
  const uint8_t* record = EAppServices::CurrentSocieteRecord();
  int16_t country = 0;
  if (record) std::memcpy(&country, record + dict::Societe::PaysSociete.offset, sizeof country);
  return country;
}

}  // namespace

// --- contacts and addresses ---------------------------------------------------------

EEditComboParty::EEditComboParty(int id, QWidget* parent) : GEditCombo(id, parent) {
  SetDefaultSortKey(dict::Contacts::NomContact.id);
  SetFreeText(true);
}

void EEditComboParty::CallFunction() {
  if (!GetData() || m_frameworkButton) {
    EEditCombo::CallFunction();
    return;
  }
  SetListRequested(true);
  OpenListe(GetData()->GetCurrent());
}

void EEditComboParty::UpdateFromRecord() {
  if (const long found = GetValueInData(); found >= 0) TakeRecordValue(found);
  GEditCombo::UpdateFromRecord();
}

void EEditComboParty::OnKillFocus(QWidget* focus) {
  if (!IsValidate()) {
    UpdateFromRecord();
    return;
  }
  if (!GetData() || !MayValidate(focus, false)) return;
  if (IsModify()) {
    if (text().isEmpty()) {
      SetData(-1);
    } else if (const long position = SeekValue(); position < 0) {
      if (!IsListRequested()) OpenListeAndResetGrid(-1);
    } else if (IsExactMatch()) {
      SetData(position);
    } else if (!OpenListWhenAmbiguous(position)) {
      // The one record that begins so: taken, but a recipient's address
      // that is only the beginning of a contact's stays as typed.
      if (GetDefaultSortKey() == dict::Contacts::AdresseMail.id)
        TakeTypedText();
      else
        SetData(position);
    }
  }
  SetExactMatch(false);
}

void EEditComboParty::focusInEvent(QFocusEvent* event) {
  GEditCombo::focusInEvent(event);
  SetListRequested(false);
}

long EEditComboParty::ReadInScope(int key, const std::string& bytes, size_t scope) {
  EDataTable* table = GetData();
  table->SaveBuffer();
  m_lastKeyText = bytes;
  long position = ReadGreaterEqual(key, bytes);
  // A record of another party (or kind) is not this field's.
  const std::string found = position >= 0 ? GetKeyValue(key) : std::string();
  if (position >= 0 && !SameNoCase(found, bytes, scope)) position = -1;
  SetExactMatch(position >= 0 && SameNoCase(found, bytes, bytes.size()) &&
                (found.size() == bytes.size() || found[bytes.size()] == '\0'));
  table->RestoreBuffer();
  return position;
}

void EEditComboContact::SetParty(uint8_t kind, const char* code) {
  m_partyKind = kind;
  if (code) {
    m_partyCode = code;
    m_partySet = true;
  }
}

long EEditComboContact::GetValueInData() {
  EDataTable* table = GetData();
  m_lastFound = -1;
  if (!table || !IsValidate()) return -1;
  const std::string value = BoundValue(*this);
  const int key = GetKey2();
  std::string bytes;
  if (key == 2) {
    bytes = std::string(1, static_cast<char>(m_partyKind)) + value;
    bytes.resize(81, '\0');
  } else if (key == 6 || key == 7) {
    bytes = PartyScope(m_partyKind, m_partyCode) + value;
    bytes.resize(key == 6 ? 94 : 92, '\0');
  } else {
    return -1;
  }
  table->SaveBuffer();
  m_lastFound = table->GetEqual(key, bytes.data(), static_cast<int>(bytes.size()));
  table->RestoreBuffer();
  return m_lastFound;
}

long EEditComboContact::SeekValue() {
  const int key = GetKey2();
  if (!GetData() || (key != 2 && key != 6 && key != 7)) return -1;
  if (key == 2) return ReadInScope(key, std::string(1, static_cast<char>(m_partyKind)) + TypedText(*this, 80), 1);
  return ReadInScope(key, PartyScope(m_partyKind, m_partyCode) + TypedText(*this, key == 6 ? 82 : 80), 1 + kCodeTiers);
}

std::string EEditComboAdresse::ScopeKey(const std::string& name) const {
  std::string bytes = PartyScope(m_partyKind, m_partyCode);
  bytes += static_cast<char>(m_addressType == 1 ? 1 : 0);
  bytes += name.substr(0, 31);
  bytes.resize(m_addressType == 0 ? 12 : 44, '\0');
  return bytes;
}

long EEditComboAdresse::GetValueInData() {
  EDataTable* table = GetData();
  m_lastFound = -1;
  if (!table || !IsValidate() || GetKey2() != 0) return -1;
  const std::string bytes = ScopeKey(BoundValue(*this));
  table->SaveBuffer();
  m_lastFound = table->GetEqual(0, bytes.data(), static_cast<int>(bytes.size()));
  table->RestoreBuffer();
  return m_lastFound;
}

long EEditComboAdresse::SeekValue() {
  if (!GetData() || GetKey2() != 0) return -1;
  const std::string bytes = ScopeKey(TypedText(*this, 31));
  return ReadInScope(0, bytes, bytes.size());
}

// --- post codes and departments -----------------------------------------------------

EEditComboCountry::EEditComboCountry(int id, QWidget* parent, int codeWidth)
    : GEditCombo(id, parent), m_codeWidth(codeWidth) {}

std::string EEditComboCountry::ScopeKey(bool onKey1) const {
  std::string bytes;
  const bool segment = onKey1 ? m_segmentOnKey1 : m_segmentOnKey2;
  if (segment && !m_segment.empty()) {
    bytes = m_segment;
  } else {
    const int16_t country = m_country ? *m_country : 0;
    bytes.assign(reinterpret_cast<const char*>(&country), sizeof country);
  }
  return bytes + TypedText(*this, static_cast<size_t>(m_codeWidth));
}

long EEditComboCountry::GetValueInData() {
  EDataTable* table = GetData();
  m_lastFound = -1;
  const std::string value = BoundValue(*this);
  if (!table || GetKey1() == -1 || value.empty()) return -1;
  std::string bytes;
  if (m_segmentOnKey1 && !m_segment.empty()) {
    bytes = m_segment + value;
  } else {
    const int16_t country = m_country ? *m_country : 0;
    bytes.assign(reinterpret_cast<const char*>(&country), sizeof country);
    bytes += value.substr(0, static_cast<size_t>(m_codeWidth));
    bytes.resize(static_cast<size_t>(2 + m_codeWidth), '\0');
  }
  table->SaveBuffer();
  m_lastFound = table->GetEqual(GetKey1(), bytes.data(), static_cast<int>(bytes.size()));
  table->RestoreBuffer();
  return m_lastFound;
}

long EEditComboCountry::SeekValue() {
  EDataTable* table = GetData();
  if (!table) return -1;
  table->SaveBuffer();
  const int whole = 2 + m_codeWidth;
  const int16_t country = m_country ? *m_country : 0;
  std::string exact(reinterpret_cast<const char*>(&country), sizeof country);
  exact += TypedText(*this, static_cast<size_t>(m_codeWidth));
  exact.resize(static_cast<size_t>(whole), '\0');
  const int key = GetKey2() >= 0 ? GetKey2() : GetKey1();
  long position = ReadGreaterEqual(key, exact);
  if (position >= 0 && !SameNoCase(GetKeyValue(key), exact, static_cast<size_t>(whole))) position = -1;
  SetExactMatch(position >= 0);
  if (position < 0 && GetKey1() != key) {
    const std::string prefix = ScopeKey(true);
    m_lastKeyText = prefix;
    position = ReadGreaterEqual(GetKey1(), prefix);
    if (position >= 0 && !KeyBeginsWith(GetKey1(), prefix)) position = -1;
  } else {
    m_lastKeyText = exact;
  }
  table->RestoreBuffer();
  return position;
}

void EEditComboCountry::OnKillFocus(QWidget* focus) {
  EDataTable* table = GetData();
  if (!table || !MayValidate(focus, false)) return;
  if (IsModify() && !text().isEmpty()) {
    const long position = SeekValue();
    if (m_focusCount != 0) {
      if (position < 0) {
        // A later visit: a code outside the table is taken as typed.
        TakeTypedText();
        return;
      }
      if (position == m_lastFound) return;
    } else if (position < 0) {
      // The first visit: an unknown code opens the list.
      OpenListeAndResetGrid(-1);
      SetListRequested(true);
      return;
    }
    if (OpenListWhenAmbiguous(position)) {
      m_lastFound = GetListPosition();
    } else {
      SetData(position);
      m_lastFound = position;
    }
  } else if (IsModify()) {
    TakeTypedText();
  } else if (IsListRequested()) {
    const long position = SeekValue();
    if (position >= 0) table->RePos(position, false);
  } else {
    TakeTypedText();
  }
}

void EEditComboCountry::UpdateFromRecord() {
  if (const long found = GetValueInData(); found >= 0) TakeRecordValue(found);
  GEditCombo::UpdateFromRecord();
}

void EEditComboCountry::focusInEvent(QFocusEvent* event) {
  GEditCombo::focusInEvent(event);
  SetListRequested(false);
  ++m_focusCount;
}

void EEditComboDepart::OnKillFocus(QWidget* focus) {
  EDataTable* table = GetData();
  if (!table || !MayValidate(focus, false)) return;
  if (IsModify() && !text().isEmpty() && m_focusCount == 0) {
    const long position = SeekValue();
    m_lastFound = position;
    if (position < 0) {
      OpenListeAndResetGrid(-1);
      SetListRequested(true);
    } else if (!OpenListWhenAmbiguous(position)) {
      SetData(position);
    }
  } else if (IsModify()) {
    TakeTypedText();
  } else if (IsListRequested()) {
    const long position = SeekValue();
    if (position >= 0) {
      table->RePos(position, false);
      SetData(position);
    }
  }
}

// --- init functions ---------------------------------------------------------------

namespace {

void InitScoped(GEditCombo* combo, uint32_t table, int key, uint32_t variable) {
  combo->Init(table, key, -1, variable, nullptr, 0, 0, 0);
}

// The combo's table limited to the company's country on `key`, then its
// first (or last) record as the value.
void KeepToCompanyCountry(GEditCombo* combo, int key, bool last) {
  EDataTable* table = combo->GetData();
  if (!table) return;
  const int16_t country = CompanyCountry();
  table->SetKeyRange(key, &country, sizeof country, nullptr, 0);
  combo->SetData(last ? table->GetLast() : table->GetFirst());
}

}  // namespace

void InitComboCP(GEditCombo* combo) {
  InitScoped(combo, dict::Villes::kTableId, 0, dict::Villes::CodePostal.id);
  if (EDataTable* table = combo->GetData()) table->InitBuffer();
  combo->UpdateFromRecord();
}

void InitComboCPUpper(GEditCombo* combo) { InitComboCP(combo); }

void InitComboCPBySecondKey(GEditCombo* combo) {
  InitScoped(combo, dict::Villes::kTableId, 1, dict::Villes::NomVille.id);
}

void InitComboCPBySecondKeyAtLast(GEditCombo* combo) {
  InitComboCPBySecondKey(combo);
  KeepToCompanyCountry(combo, 1, true);
}

void InitComboDepart(GEditCombo* combo) {
  InitScoped(combo, dict::Depart::kTableId, 0, dict::Depart::CodeDepartement.id);
  KeepToCompanyCountry(combo, 0, false);
}

void InitComboDepartAtLast(GEditCombo* combo) {
  InitScoped(combo, dict::Depart::kTableId, 0, dict::Depart::CodeDepartement.id);
  KeepToCompanyCountry(combo, 0, true);
}

void InitComboDepartBySecondKey(GEditCombo* combo) {
  InitScoped(combo, dict::Depart::kTableId, 1, dict::Depart::NomDepartement.id);
  KeepToCompanyCountry(combo, 1, false);
}

void InitComboDepartBySecondKeyAtLast(GEditCombo* combo) {
  InitScoped(combo, dict::Depart::kTableId, 1, dict::Depart::NomDepartement.id);
  KeepToCompanyCountry(combo, 1, true);
}
