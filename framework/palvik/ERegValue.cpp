#include "framework/palvik/ERegValue.h"

#include <cstdint>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "framework/qt/QtText.h"

namespace {

// Each access opens the root's file: Qt shares the parsed file between the
// objects of a process and notices changes made by others.
class Store {
 public:
  Store(const ERegKey& key, const Chaine& name)
      : m_settings(ToQString(key.GetStoreFile()), QSettings::IniFormat),
        m_key(ToQString(key.GetStorePath()) + QLatin1Char('/') + ToQString(name)) {}

  QVariant Read() const { return m_settings.value(m_key); }
  bool Exist() const { return m_settings.contains(m_key); }
  bool Write(const QVariant& value) {
    m_settings.setValue(m_key, value);
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
  }
  bool Remove() {
    m_settings.remove(m_key);
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
  }

 private:
  QSettings m_settings;
  QString m_key;
};

}  // namespace

ERegValue::ERegValue(const ERegKey& key, const Chaine& name) : m_key(key), m_name(name) {}

bool ERegValue::Exist() const { return Store(m_key, m_name).Exist(); }

uint32_t ERegValue::Get(uint32_t def) const {
  const QVariant value = Store(m_key, m_name).Read();
  if (!value.isValid()) return def;
  bool ok = false;
  const QString text = value.toString().trimmed();
  // Negative numbers are the same 32 bits seen as signed.
  const qlonglong number = text.toLongLong(&ok);
  if (!ok || number < INT32_MIN || number > UINT32_MAX) return def;
  return static_cast<uint32_t>(number);
}

Chaine ERegValue::Get(const Chaine& def) const {
  const QVariant value = Store(m_key, m_name).Read();
  return value.isValid() ? FromQString(value.toString()) : def;
}

bool ERegValue::GetBinary(std::vector<unsigned char>& bytes) const {
  const QVariant value = Store(m_key, m_name).Read();
  if (!value.isValid()) return false;
  const QByteArray data = value.toByteArray();
  bytes.assign(data.begin(), data.end());
  return true;
}

bool ERegValue::Set(uint32_t value) { return Store(m_key, m_name).Write(QVariant(value)); }

bool ERegValue::Set(const Chaine& value) {
  return Store(m_key, m_name).Write(QVariant(ToQString(value)));
}

bool ERegValue::Set(const void* bytes, int length) {
  return Store(m_key, m_name).Write(
      QVariant(QByteArray(static_cast<const char*>(bytes), length < 0 ? 0 : length)));
}

bool ERegValue::Delete() { return Store(m_key, m_name).Remove(); }
