#pragma once
// The settings file that one access of a key works on: the store of the
// thread's batch when one is open, else a store of its own that each write
// syncs at once. Inside the palvik library only.
#include <cstdint>
#include <memory>

#include <QSettings>
#include <QString>

#include "framework/palvik/ERegKey.h"

class RegStore {
 public:
  explicit RegStore(const ERegKey& key);
  RegStore(const RegStore&) = delete;
  RegStore& operator=(const RegStore&) = delete;

  QSettings& Settings() { return *m_settings; }
  // The key's path in the file ("/"-separated).
  const QString& Path() const { return m_path; }
  // The store path of the value `name` of the key.
  QString ValuePath(const QString& name) const;

  // QSettings removes a key together with everything below it of the same
  // name, where the registry holds a value and a sub-key of one name apart:
  // removing one keeps the other.
  void RemoveValue(const QString& name);
  void RemoveTree();

  // After a change: true when it reached the file (or lies in the batch,
  // whose end tells). The change is noted for the key (LastChange).
  bool Done();

  // The stamp of the last change made in this process to the key of store
  // path `path` in `file`, to a key below it or to a key holding it; 0 when
  // none was made.
  static uint64_t LastChange(const QString& file, const QString& path);

 private:
  std::unique_ptr<QSettings> m_own;
  QSettings* m_settings = nullptr;
  QString m_file;
  QString m_path;
};
