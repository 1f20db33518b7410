#include "framework/orvasse/controls/EEdit.h"

#include <QFocusEvent>
#include <algorithm>
#include <QMessageBox>
#include <cstring>

#include "base/ELoc.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"

namespace {

// Characters a text field holds: a zero-terminated one keeps its last byte
// for the zero.
int TextCapacity(const EFieldDesc& field) {
  switch (field.type) {
    case 0: return field.width - 1;
    case 7: case 21: return field.width;
    default: return 32767;
  }
}

// The value `text` gives a bounded field, as the record would store it.
double ValueOf(const EFieldDesc& field, const Chaine& text) {
  std::string bytes(static_cast<size_t>(field.width), '\0');
  WriteFieldText({field.type, 0, field.width, field.decimals}, bytes.data(), text);
  if (field.type == 2) {
    double value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
  }
  // A signed little-endian integer of the field's width.
  uint64_t bits = 0;
  for (int i = field.width - 1; i >= 0; --i) bits = (bits << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
  const int unused = 64 - 8 * field.width;
  return static_cast<double>(static_cast<int64_t>(bits << unused) >> unused);
}

}  // namespace

EEdit::EEdit(int id, QWidget* parent) : QLineEdit(parent), EControl(this) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { OnTextEdited(text); });
}

void EEdit::UpdateFromRecord() {
  SetFilling(true);
  if (IsBound()) setMaxLength(TextCapacity(GetField()) > 0 ? TextCapacity(GetField()) : 32767);
  const QString text = ToQString(GetFieldText());
  if (text != this->text()) setText(text);
  SetFilling(false);
  KeepAccepted();
}

void EEdit::SetMinMax(double min, double max) {
  m_bounded = true;
  m_min = min;
  m_max = max;
  KeepAccepted();
}

void EEdit::ClearMinMax() { m_bounded = false; }

bool EEdit::IsBoundedField() const {
  const EFieldDesc& field = GetField();
  if (!m_bounded || !IsBound()) return false;
  if (field.type == 2) return field.width == 8;
  return field.type == 1 && (field.width == 1 || field.width == 2 || field.width == 4 || field.width == 8);
}

bool EEdit::IsInMinMax() const {
  if (!IsBound()) return true;
  // A text the field's type cannot hold (an integer past its width) is out
  // of bounds as well: the writer refuses it.
  std::string bytes(static_cast<size_t>(std::max(GetField().width, 16)), '\0');
  if (!WriteFieldText({GetField().type, 0, GetField().width, GetField().decimals}, bytes.data(), FromQString(text())))
    return false;
  if (!IsBoundedField()) return true;
  const double value = ValueOf(GetField(), FromQString(text()));
  return value >= m_min && value <= m_max;
}

void EEdit::KeepAccepted() {
  if (!GetOrigin() || !IsBound()) {
    m_accepted.clear();
    return;
  }
  const char* at = static_cast<const char*>(GetOrigin()) + GetField().offset;
  m_accepted.assign(at, static_cast<size_t>(GetField().width));
}

void EEdit::OnTextEdited(const QString& text) {
  if (IsInMinMax()) {
    OnUserChange(FromQString(text));
    return;
  }
  // Out of bounds: the record goes back to the value last accepted.
  if (!GetOrigin() || m_accepted.size() != static_cast<size_t>(GetField().width)) return;
  char* at = static_cast<char*>(GetOrigin()) + GetField().offset;
  if (std::memcmp(at, m_accepted.data(), m_accepted.size()) == 0) return;
  std::memcpy(at, m_accepted.data(), m_accepted.size());
  SendWindowMessage(GetOwnerWindow(this), WM_CONTROL_MODIFIED, GetControlId(this), 0);
}

void EEdit::focusInEvent(QFocusEvent* event) {
  KeepAccepted();
  QLineEdit::focusInEvent(event);
}

void EEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Another window activated, a menu opened or the edit hidden: the user
  // has not left the field.
  const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
  // A value shown as the record holds it may be left as it is.
  if (!leaving || !isVisible() || !isModified() || IsInMinMax()) return;
  UpdateFromRecord();
  const Chaine message = ELoc::GetMessage(1);
  if (!ShowFieldMessage(window(), message)) QMessageBox::information(window(), window()->windowTitle(), ToQString(message));
  setFocus();
}
