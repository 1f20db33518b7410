#include "management/app/CTralonPhoneEdit.h"

#include <QValidator>
#include <cstring>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"

CTralonPhoneEdit::CTralonPhoneEdit(QWidget* parent) : QLineEdit(parent) {}

void CTralonPhoneEdit::AttachField(char* field, int size) {
  m_field = field;
  m_size = size;
  if (!m_field || m_size <= 0) return;
  const size_t length = strnlen(m_field, static_cast<size_t>(m_size));
  setMaxLength(m_size - 1);
  setText(ToQString(Chaine(std::string(m_field, length).c_str())));
}

void CTralonPhoneEdit::AttachDicoField(uint32_t id, void* buffer) {
  ESchema* schema = ESchema::GetCurrent();
  DDicoBase* item = schema && schema->GetDico() ? schema->GetDico()->GetItem(id) : nullptr;
  if (!item || item->GetKind() != DDicoBase::kindVariable || !buffer) return;
  const auto* variable = static_cast<DVariable*>(item);
  AttachField(static_cast<char*>(buffer) + variable->GetOffset(), variable->GetSize());
}

bool CTralonPhoneEdit::Validate(const Chaine& text) {
  if (m_field && m_size > 0) text.CopyToBuffer(m_field, m_size);
  const QValidator* check = validator();
  if (!check) return true;
  QString value = ToQString(text);
  int position = 0;
  return check->validate(value, position) == QValidator::Acceptable;
}
