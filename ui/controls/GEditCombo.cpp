#include "ui/controls/GEditCombo.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstring>

#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"

namespace {

// The frame a widget lives in: its record or list window, else its window.
QWidget* FrameOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(w)) return w;
  return widget ? widget->window() : nullptr;
}

}  // namespace

GEditCombo::GEditCombo(int id, QWidget* parent) : EEditCombo(id, parent) {}

GEditCombo::~GEditCombo() = default;

void GEditCombo::CallFunction() {
  if (!GetData()) return;
  SetListRequested(true);
  OpenListe(GetData()->GetCurrent());
}

bool GEditCombo::AttachTable(uint32_t id, int key1, int key2) {
  if (m_altTable != 0 && id == m_altTable) {
    m_altKey1 = key1;
    m_altKey2 = key2;
  } else {
    m_mainTable = id;
    m_mainKey1 = key1;
    m_mainKey2 = key2;
  }
  return EEditCombo::AttachTable(id, key1, key2);
}

void GEditCombo::SetAlternativeTable(uint32_t id, int key1, int key2) {
  m_altTable = id;
  m_altKey1 = key1;
  m_altKey2 = key2;
}

void GEditCombo::SwitchTable() {
  const EDataTable* table = GetData();
  const uint32_t current = table && table->GetRubric() ? table->GetRubric()->GetAccelerator() : 0;
  if (m_altTable != 0 && m_altTable == current)
    AttachTable(m_mainTable, m_mainKey1, m_mainKey2);
  else if (m_altTable != 0)
    AttachTable(m_altTable, m_altKey1, m_altKey2);
}

uint32_t GEditCombo::GetSortKey() const {
  if (ERegValue(ERegKey("Settings"), "Sauvegarder le tri dans les grilles de recherche").Get(0u) != 0) return 0;
  const DVariable* variable = GetVariable();
  const EDataTable* table = GetData();
  if (variable && variable->GetAccelerator() != 0 && table && table->GetRubric() &&
      variable->GetParent() == table->GetRubric())
    return variable->GetAccelerator();
  return m_defaultSortKey;
}

long GEditCombo::OpenListeAndResetGrid(long position) { return OpenListe(position); }

long GEditCombo::SeekValue() {
  if (!m_validate) return 0;
  EDataTable* table = GetData();
  if (!table) return -1;
  std::string text = BuildKeyText(m_segmentOnKey2);
  if (text.empty()) return -1;
  table->SaveBuffer();
  // First pass: exactly on key 1 then key 2, else as a prefix.
  long position = ReadEqual(m_key1, text);
  if (position < 0) position = ReadEqual(m_key2, text);
  m_exactMatch = position >= 0;
  if (position < 0) {
    position = ReadGreaterEqual(m_key1, text);
    if (position < 0) position = ReadGreaterEqual(m_key2, text);
  }
  if (position >= 0 && !KeyBeginsWith(m_lastKey, text)) {
    position = ReadGreaterEqual(m_key2, text);
    if (position >= 0 && !KeyBeginsWith(m_key2, text)) position = -1;
  }
  // Second pass on key 1 alone, with the segment as key 1 wants it.
  if (position < 0 && m_key1 != m_key2) {
    text = BuildKeyText(m_segmentOnKey1);
    position = ReadEqual(m_key1, text);
    m_exactMatch = position >= 0;
    if (position < 0) position = ReadGreaterEqual(m_key1, text);
    if (position >= 0 && !KeyBeginsWith(m_key1, text)) position = -1;
  }
  if (position < 0) m_exactMatch = false;
  m_lastKeyText = text;
  table->RestoreBuffer();
  return position;
}

void GEditCombo::focusOutEvent(QFocusEvent* event) {
  EEditCombo::focusOutEvent(event);
  // Leaving the program or its window: the text stays as typed.
  if (event->reason() == Qt::ActiveWindowFocusReason) return;
  OnKillFocus(QApplication::focusWidget());
}

bool GEditCombo::OpenListWhenAmbiguous(long position) {
  EDataTable* table = GetData();
  std::vector<uint8_t> saved;
  if (const uint8_t* value = GetInternalValue()) saved.assign(value, value + GetSizeValue());
  table->SaveBuffer();
  table->RePos(position, true);
  const bool ambiguous = table->GetNext() >= 0 && IsSameValue();
  table->RestoreBuffer();
  if (!ambiguous) return false;
  table->RePosIsNecessary(position, false);
  if (uint8_t* value = GetInternalValue(); value && !saved.empty()) std::memcpy(value, saved.data(), saved.size());
  if (!IsListRequested()) OpenListeAndResetGrid(position);
  SetListRequested(true);
  return true;
}

void GEditCombo::TakeTypedText() {
  uint8_t* value = GetInternalValue();
  if (!value || GetSizeValue() <= 0) return;
  const Chaine typed = FromQString(text());
  const size_t size = static_cast<size_t>(GetSizeValue());
  std::memset(value, 0, size);
  std::memcpy(value, typed.GetString(), std::min(static_cast<size_t>(typed.GetLength()), size - 1));
}

void GEditCombo::TakeRecordValue(long position) {
  EDataTable* table = GetData();
  const DVariable* variable = GetVariable();
  if (!table || !variable || position < 0 || !GetOrigin() || !IsBound()) return;
  table->SaveBuffer();
  if (table->RePos(position, true) == position) {
    const auto* record = static_cast<const char*>(table->GetBuffer());
    WriteFieldText(GetField(), GetOrigin(), Chaine(record + variable->GetOffset(), variable->GetSize(), true));
  }
  table->RestoreBuffer();
}

bool GEditCombo::MayValidate(QWidget* focus, bool mainFrame) const {
  if (qobject_cast<QDialog*>(parentWidget())) return true;
  QWidget* focusFrame = FrameOf(focus);
  if (focus && focusFrame == FrameOf(const_cast<GEditCombo*>(this))) return true;
  return mainFrame && focus && focusFrame == focus->window() && qobject_cast<QMainWindow*>(focusFrame);
}

void GEditCombo::OnKillFocus(QWidget* focus) {
  if (!m_validate) {
    // The text stays as typed: it becomes the value, and the owner hears
    // of the change as of any other edit's.
    if (IsModify()) {
      TakeTypedText();
      ClearModify();
      SendWindowMessage(GetOwnerWindow(this), WM_CONTROL_MODIFIED, GetControlId(this), 0);
    }
    return;
  }
  EDataTable* table = GetData();
  if (!table) return;
  if (!MayValidate(focus, true)) return;

  if (IsModify()) {
    if (text().isEmpty()) {
      SetData(-1);
    } else {
      const long position = SeekValue();
      if (position < 0) {
        if (!IsListRequested()) OpenListeAndResetGrid(-1);
      } else if (m_exactMatch) {
        SetData(position);
      } else {
        // Found by its beginning: unique unless the next record begins so too.
        if (!OpenListWhenAmbiguous(position)) SetData(position);
      }
    }
  } else if (IsListRequested()) {
    const long position = SeekValue();
    if (position >= 0) {
      table->RePos(position, false);
      SetData(position);
    }
  }
  m_exactMatch = false;
}
