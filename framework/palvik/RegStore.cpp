#include "framework/palvik/RegStore.h"

#include <utility>
#include <vector>

#include <QVariant>

#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"

RegStore::RegStore(const ERegKey& key) : m_path(ToQString(key.GetStorePath())) {
  const QString file = ToQString(key.GetStoreFile());
  m_settings = ERegBatch::StoreOf(file);
  if (!m_settings) {
    m_own = std::make_unique<QSettings>(file, QSettings::IniFormat);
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
  if (!m_own) return true;  // the batch's end tells
  m_settings->sync();
  return m_settings->status() == QSettings::NoError;
}
