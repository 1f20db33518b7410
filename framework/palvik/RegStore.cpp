#include "framework/palvik/RegStore.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <QVariant>

#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"

namespace {

// The changes made through the stores of this process: the stamp of the
// last one of each key, by file and key path.
struct Changes {
  std::mutex lock;
  uint64_t last = 0;
  std::map<std::pair<QString, QString>, uint64_t> byKey;
};
Changes& AllChanges() {
  static Changes changes;
  return changes;
}

// `inner` is `outer` or a key below it.
bool Within(const QString& inner, const QString& outer) {
  return outer.isEmpty() || inner == outer ||
         (inner.size() > outer.size() && inner.startsWith(outer) && inner[outer.size()] == QLatin1Char('/'));
}

// Qt keeps the parsed text of a settings file while a settings object of
// the process is on it, else in a small cache that a file of a few hundred
// values does not fit (the layouts of the lists soon make it that long):
// each access would then read and parse the whole file again. One object
// is kept on each file for the life of the process; Qt still reads the
// file again once another program changed it (its size or its time).
void RegStoreKeepParsed(const QString& file) {
  static std::mutex lock;
  // Left at the end of the process: Qt's own tables of files may go first.
  static auto* kept = new std::map<QString, std::unique_ptr<QSettings>>;
  const std::lock_guard<std::mutex> hold(lock);
  std::unique_ptr<QSettings>& settings = (*kept)[file];
  if (!settings) settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
}

}  // namespace

RegStore::RegStore(const ERegKey& key) {
  key.GetStoreNames(m_file, m_path);
  RegStoreKeepParsed(m_file);
  m_settings = ERegBatch::StoreOf(m_file);
  if (!m_settings) {
    m_own = std::make_unique<QSettings>(m_file, QSettings::IniFormat);
    m_settings = m_own.get();
  }
}

QString RegStore::ValuePath(const QString& name) const {
  return m_path.isEmpty() ? name : m_path + QLatin1Char('/') + name;
}

void RegStore::RemoveValue(const QString& name) {
  const QString path = ValuePath(name);
  std::vector<std::pair<QString, QVariant>> below;
  m_settings->beginGroup(path);
  for (const QString& key : m_settings->allKeys()) below.emplace_back(key, m_settings->value(key));
  m_settings->endGroup();
  m_settings->remove(path);
  for (const auto& [key, value] : below) m_settings->setValue(path + QLatin1Char('/') + key, value);
}

void RegStore::RemoveTree() {
  if (m_path.isEmpty()) return;
  const bool hasValue = m_settings->contains(m_path);
  const QVariant value = hasValue ? m_settings->value(m_path) : QVariant();
  m_settings->remove(m_path);
  if (hasValue) m_settings->setValue(m_path, value);
}

bool RegStore::Done() {
  {
    Changes& changes = AllChanges();
    const std::lock_guard<std::mutex> hold(changes.lock);
    changes.byKey[{m_file, m_path}] = ++changes.last;
  }
  if (!m_own) {
    ERegBatch::NoteChange(m_file);
    return true;  // the batch's end tells
  }
  m_settings->sync();
  return m_settings->status() == QSettings::NoError;
}

uint64_t RegStore::LastChange(const QString& file, const QString& path) {
  Changes& changes = AllChanges();
  const std::lock_guard<std::mutex> hold(changes.lock);
  uint64_t last = 0;
  for (const auto& [key, stamp] : changes.byKey)
    if (key.first == file && (Within(key.second, path) || Within(path, key.second))) last = std::max(last, stamp);
  return last;
}
