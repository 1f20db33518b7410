#include "framework/orvasse/controls/EEditCombo.h"

#include <QAction>
#include <QStyle>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/qt/StandardIcons.h"

EEditCombo::EEditCombo(int id, QWidget* parent) : QLineEdit(parent), EControl(this) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  // The arrow made once per style: the search panes make dozens of combos.
  m_button = addAction(StandardIcon(this, QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  connect(m_button, &QAction::triggered, this, [this] { CallFunction(); });
  connect(this, &QLineEdit::textEdited, this, [this] { m_modified = true; });
}

EEditCombo::~EEditCombo() = default;

void EEditCombo::ShowButton(bool show) { m_button->setVisible(show); }

bool EEditCombo::Init(uint32_t table, int key1, int key2, uint32_t variable, void* buffer, uint32_t, uint32_t,
                      uint32_t) {
  if (!AttachTable(table, key1, key2)) return false;
  const DRubricTable* rubric = m_table->GetRubric();
  m_variable = rubric ? rubric->FindVariable(variable) : nullptr;
  if (!m_variable) return false;
  if (!IsBound() || m_ownBinding) {
    m_ownBinding = Bind(*m_variable);
    if (!buffer) {
      m_ownRecord.assign(static_cast<size_t>(rubric->GetRecordSize()), 0);
      buffer = m_ownRecord.data();
    }
    SetOrigin(this, buffer);
  } else if (buffer) {
    SetOrigin(this, buffer);
  }
  return true;
}

void EEditCombo::SetSegment(const void* bytes, int length, bool onKey1, bool onKey2) {
  m_segment.assign(static_cast<const char*>(bytes), static_cast<size_t>(std::max(length, 0)));
  m_segmentOnKey1 = onKey1;
  m_segmentOnKey2 = onKey2;
}

bool EEditCombo::AttachTable(uint32_t id, int key1, int key2) {
  if (!m_table || !m_table->GetRubric() || m_table->GetRubric()->GetAccelerator() != id) {
    auto table = std::make_unique<EDataTable>(static_cast<int>(id), ESchema::GetCurrent());
    if (!table->GetRubric() || table->IsError()) return false;
    m_table = std::move(table);
  }
  m_key1 = key1;
  m_key2 = key2;
  return true;
}

uint8_t* EEditCombo::GetInternalValue() const {
  return GetOrigin() && IsBound() ? static_cast<uint8_t*>(GetOrigin()) + GetField().offset : nullptr;
}

int EEditCombo::KeyLength(int key) const {
  const DKey* desc = m_table && key >= 0 ? m_table->GetKeyDesc(key) : nullptr;
  return desc ? desc->GetLength() : 0;
}

std::string EEditCombo::BuildKeyText(bool withSegment) const {
  std::string text = withSegment ? m_segment : std::string();
  const Chaine typed = FromQString(this->text());
  text.append(typed.GetString(), static_cast<size_t>(typed.GetLength()));
  // Never longer than the keys it is read on.
  const size_t bound = static_cast<size_t>(std::max(KeyLength(m_key1), KeyLength(m_key2)));
  if (text.size() > bound) text.resize(bound);
  return text;
}

std::string EEditCombo::GetKeyValue(int key) const {
  std::string bytes;
  const DKey* desc = m_table && key >= 0 ? m_table->GetKeyDesc(key) : nullptr;
  if (!desc) return bytes;
  const auto* record = static_cast<const char*>(m_table->GetBuffer());
  for (int i = 0; i < desc->GetNbSegments(); ++i) {
    const DKeySegment& seg = desc->GetSegment(i);
    const int offset = seg.variable ? seg.variable->GetOffset() : seg.offset;
    const int length = seg.variable ? seg.variable->GetSize() : seg.length;
    if (offset < 0 || offset + length > m_table->GetSizeBuffer()) break;
    bytes.append(record + offset, static_cast<size_t>(length));
  }
  return bytes;
}

long EEditCombo::ReadEqual(int key, const std::string& text) {
  const int length = KeyLength(key);
  if (length <= 0 || text.empty()) return -1;
  std::string whole(text, 0, std::min(text.size(), static_cast<size_t>(length)));
  whole.resize(static_cast<size_t>(length), '\0');
  const long position = m_table->GetEqual(key, whole.data(), length);
  if (position >= 0) m_lastKey = key;
  return position;
}

long EEditCombo::ReadGreaterEqual(int key, const std::string& text) {
  const int length = KeyLength(key);
  if (length <= 0 || text.empty()) return -1;
  const int n = std::min(static_cast<int>(text.size()), length);
  const long position = m_table->GetGreaterEqual(key, text.data(), n);
  if (position >= 0) m_lastKey = key;
  return position;
}

bool EEditCombo::KeyBeginsWith(int key, const std::string& text) const {
  const std::string value = GetKeyValue(key);
  if (value.size() < text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(value[i])) != std::toupper(static_cast<unsigned char>(text[i])))
      return false;
  }
  return true;
}

long EEditCombo::SeekValue() {
  if (!m_table) return -1;
  m_lastKeyText = BuildKeyText(m_segmentOnKey1);
  if (m_lastKeyText.empty()) return -1;
  m_table->SaveBuffer();
  const long position = ReadEqual(m_key1, m_lastKeyText);
  m_table->RestoreBuffer();
  return position;
}

bool EEditCombo::IsSameValue() {
  return m_table && m_table->GetCurrent() >= 0 && !m_lastKeyText.empty() &&
         KeyBeginsWith(m_table->CurKey(), m_lastKeyText);
}

void EEditCombo::SetData(long position) {
  const bool byUser = m_modified || m_listRequested;
  if (position >= 0 && m_table && m_variable) {
    if (m_table->RePos(position, true) < 0) return;
    const auto* record = static_cast<const char*>(m_table->GetBuffer());
    // A number shows as its figures, a text as its bytes.
    const Chaine value = m_variable->IsNumber()
                             ? ReadFieldText(FieldDesc(*m_variable), record)
                             : Chaine(record + m_variable->GetOffset(), m_variable->GetSize(), true);
    if (GetOrigin() && IsBound()) WriteFieldText(GetField(), GetOrigin(), value);
    SetFilling(true);
    setText(ToQString(value));
    SetFilling(false);
  } else {
    if (uint8_t* bytes = GetInternalValue()) std::memset(bytes, 0, static_cast<size_t>(GetSizeValue()));
    SetFilling(true);
    clear();
    SetFilling(false);
  }
  m_modified = false;
  const int id = GetControlId(this);
  if (byUser) SendWindowMessage(GetOwnerWindow(this), WM_CONTROL_MODIFIED, id, 0);
  if (position >= 0) SendWindowMessage(parentWidget(), WM_VALUE_FROM_TABLE, id, reinterpret_cast<intptr_t>(this));
}

long EEditCombo::OpenListe(long position) {
  const int id = GetControlId(this);
  m_listPosition = position;
  return static_cast<long>(SendWindowMessage(GetOwnerWindow(this), WM_OPEN_LISTE, id, reinterpret_cast<intptr_t>(this)));
}

void EEditCombo::CallFunction() {
  if (!m_table) return;
  m_listRequested = true;
  OpenListe(m_table->GetCurrent());
}

void EEditCombo::UpdateFromRecord() {
  SetFilling(true);
  const QString text = ToQString(GetFieldText());
  if (text != this->text()) setText(text);
  m_modified = false;
  SetFilling(false);
}
