#include "framework/palvik/ERegValue.h"

#include <cstdint>
#include <map>
#include <memory>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "framework/qt/QtText.h"

namespace {

// The outermost batch of this thread.
thread_local ERegBatch* t_batch = nullptr;

// Each access opens the root's file: Qt shares the parsed file between the
// objects of a process and notices changes made by others. Within a batch
// the batch's own store serves, written when the batch ends.
class Store {
 public:
  Store(const ERegKey& key, const Chaine& name)
      : m_key(ToQString(key.GetStorePath()) + QLatin1Char('/') + ToQString(name)) {
    const QString file = ToQString(key.GetStoreFile());
    m_settings = ERegBatch::StoreOf(file);
    if (!m_settings) {
      m_own = std::make_unique<QSettings>(file, QSettings::IniFormat);
      m_settings = m_own.get();
    }
  }

  QVariant Read() const { return m_settings->value(m_key); }
  bool Exist() const { return m_settings->contains(m_key); }
  bool Write(const QVariant& value) {
    m_settings->setValue(m_key, value);
    return Done();
  }
  bool Remove() {
    m_settings->remove(m_key);
    return Done();
  }

 private:
  bool Done() {
    if (!m_own) return true;  // the batch's end tells
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
  }

  std::unique_ptr<QSettings> m_own;
  QSettings* m_settings = nullptr;
  QString m_key;
};

}  // namespace

struct ERegBatch::Files {
  std::map<QString, std::unique_ptr<QSettings>> stores;
};

ERegBatch::ERegBatch() : m_outer(t_batch == nullptr), m_files(std::make_unique<Files>()) {
  if (m_outer) t_batch = this;
}

ERegBatch::~ERegBatch() { Close(); }

bool ERegBatch::Close() {
  if (!m_open) return true;
  m_open = false;
  if (!m_outer) return true;
  t_batch = nullptr;
  bool ok = true;
  for (auto& [file, settings] : m_files->stores) {
    settings->sync();
    ok = ok && settings->status() == QSettings::NoError;
  }
  m_files->stores.clear();
  return ok;
}

QSettings* ERegBatch::StoreOf(const QString& file) {
  if (!t_batch) return nullptr;
  std::unique_ptr<QSettings>& settings = t_batch->m_files->stores[file];
  if (!settings) settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
  return settings.get();
}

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
