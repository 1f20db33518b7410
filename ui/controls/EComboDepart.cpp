#include "ui/controls/EComboDepart.h"

#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"

namespace {

bool IsTextType(int type) { return type == 0 || type == 9; }
bool IsIntegerType(int type) {
  switch (type) {
    case 1: case 14: case 15: case 16: case 18: case 21: case 22: return true;
    default: return false;
  }
}

}  // namespace

EComboDepart::EComboDepart(int id, QWidget* parent) : QComboBox(parent), EControl(this) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  connect(this, &QComboBox::activated, this, [this] { StringInValue(); });
}

void EComboDepart::SetSource(EDataTable* table, void* buffer, int16_t keyValue) {
  m_table = table;
  m_buffer = buffer;
  m_key = keyValue;
}

void EComboDepart::Fill(const EFieldDesc* display) {
  if (display) {
    m_display = *display;
    m_hasDisplay = true;
  } else if (!m_hasDisplay && m_table && m_table->GetRubric()) {
    m_display = EFieldDesc{0, 0, m_table->GetRubric()->GetRecordSize(), 0};
    m_hasDisplay = true;
  }
  SetFilling(true);
  clear();
  if (m_table) {
    // The key value as key 0 stores it: two bytes, little-endian.
    const unsigned char key[2] = {static_cast<unsigned char>(m_key & 0xff),
                                  static_cast<unsigned char>((uint16_t(m_key) >> 8) & 0xff)};
    m_table->SetKeyRange(0, key, 2, nullptr, 0);
    const void* record = m_buffer ? m_buffer : m_table->GetBuffer();
    for (long position = m_table->GetFirst(0); position >= 0; position = m_table->GetNext())
      addItem(ToQString(ReadFieldText(m_display, record)), QVariant::fromValue<qlonglong>(position));
    m_itemsHaveData = true;
  }
  SetFilling(false);
  UpdateFromRecord();
}

void EComboDepart::UpdateFromRecord() {
  if (!IsBound() || !GetOrigin()) return;
  const int type = GetField().type;
  const QString value = ToQString(GetFieldText());
  int selection = -1;
  if (IsTextType(type)) {
    selection = findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
  } else if (IsIntegerType(type)) {
    const qlonglong number = value.trimmed().toLongLong();
    selection = int(number);
    if (m_itemsHaveData) {
      selection = -1;
      for (int item = 0; item < count() && selection < 0; ++item)
        if (itemData(item).toLongLong() == number) selection = item;
    }
  }
  SetFilling(true);
  setCurrentIndex(selection >= -1 && selection < count() ? selection : -1);
  SetFilling(false);
}

void EComboDepart::StringInValue() {
  const int index = currentIndex();
  if (index < 0 || !IsBound() || IsFilling()) return;
  const qlonglong selected = m_itemsHaveData ? itemData(index).toLongLong() : index;
  const int type = GetField().type;
  if (IsTextType(type))
    OnUserChange(FromQString(itemText(index)));
  else if (IsIntegerType(type))
    OnUserChange(Chaine(QByteArray::number(selected == -1 ? index : selected).constData()));
}
