#include "framework/palvik/ERegValue.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <memory>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "framework/palvik/RegStore.h"
#include "framework/qt/QtText.h"

namespace {

// The outermost batch of this thread.
thread_local ERegBatch* t_batch = nullptr;

// Each access opens the root's file: Qt shares the parsed file between the
// objects of a process and notices changes made by others. Within a batch
// the batch's own store serves, written when the batch ends.
class Store {
 public:
  Store(const ERegKey& key, const Chaine& name) : m_store(key), m_key(m_store.ValuePath(ToQString(name))), m_name(ToQString(name)) {}

  QVariant Read() { return m_store.Settings().value(m_key); }
  bool Exist() { return m_store.Settings().contains(m_key); }
  bool Write(const QVariant& value) {
    // A value the file already holds is not written again: each write of
    // the file takes its lock and replaces it whole.
    if (Holds(value)) return true;
    m_store.Settings().setValue(m_key, value);
    return m_store.Done();
  }
  bool Remove() {
    m_store.RemoveValue(m_name);
    return m_store.Done();
  }

 private:
  // The file keeps numbers and texts as text, bytes apart.
  bool Holds(const QVariant& value) {
    const QVariant held = m_store.Settings().value(m_key);
    if (!held.isValid()) return false;
    const bool bytes = value.typeId() == QMetaType::QByteArray;
    if (bytes != (held.typeId() == QMetaType::QByteArray)) return false;
    if (bytes) return held.toByteArray() == value.toByteArray();
    if (held.typeId() != QMetaType::QString && held.typeId() != value.typeId()) return false;
    return held.toString() == value.toString();
  }

  RegStore m_store;
  QString m_key;
  QString m_name;
};

}  // namespace

struct ERegBatch::Files {
  std::map<QString, std::unique_ptr<QSettings>> stores;
  // The files the batch changed: the others have nothing to write.
  std::set<QString> changed;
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
    if (m_files->changed.count(file)) settings->sync();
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

void ERegBatch::NoteChange(const QString& file) {
  if (t_batch) t_batch->m_files->changed.insert(file);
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

bool ERegValue::Read(Chaine& text) const {
  const QVariant value = Store(m_key, m_name).Read();
  if (!value.isValid()) return false;
  text = FromQString(value.toString());
  return true;
}

bool ERegValue::GetBinary(std::vector<unsigned char>& bytes) const {
  const QVariant value = Store(m_key, m_name).Read();
  if (!value.isValid()) return false;
  const QByteArray data = value.toByteArray();
  bytes.assign(data.begin(), data.end());
  return true;
}

bool ERegValue::GetBool(bool def) const {
  const QVariant value = Store(m_key, m_name).Read();
  if (!value.isValid() || value.typeId() == QMetaType::QByteArray) return def;
  const QString text = value.toString().trimmed();
  bool ok = false;
  const qlonglong number = text.toLongLong(&ok);
  if (ok) return number != 0;
  if (text.compare(u"true", Qt::CaseInsensitive) == 0) return true;
  if (text.compare(u"false", Qt::CaseInsensitive) == 0) return false;
  return def;
}

bool ERegValue::GetBinary(void* buffer, int size) const {
  if (!buffer || size < 0) return false;
  const QVariant value = Store(m_key, m_name).Read();
  if (!value.isValid()) return false;
  const QByteArray data = value.toByteArray();
  if (data.size() != size) return false;
  std::memcpy(buffer, data.constData(), static_cast<size_t>(size));
  return true;
}

bool ERegValue::SetBool(bool value) { return Set(value ? 1u : 0u); }

bool ERegValue::Set(uint32_t value) { return Store(m_key, m_name).Write(QVariant(value)); }

bool ERegValue::Set(const Chaine& value) {
  return Store(m_key, m_name).Write(QVariant(ToQString(value)));
}

bool ERegValue::Set(const void* bytes, int length) {
  return Store(m_key, m_name).Write(
      QVariant(QByteArray(static_cast<const char*>(bytes), length < 0 ? 0 : length)));
}

bool ERegValue::Delete() { return Store(m_key, m_name).Remove(); }
