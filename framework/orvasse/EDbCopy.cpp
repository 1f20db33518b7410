#include "framework/orvasse/EDbCopy.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/NativePath.h"
#include "framework/orvasse/ERecordLocks.h"
#include "framework/orvasse/ESchema.h"

namespace {

std::string Name(const Chaine& name) { return std::string(name.GetString(), name.GetLength()); }

bool SameKeys(std::vector<EDbKeyDef> a, std::vector<EDbKeyDef> b) {
  const auto byNumber = [](const EDbKeyDef& x, const EDbKeyDef& y) { return x.number < y.number; };
  std::sort(a.begin(), a.end(), byNumber);
  std::sort(b.begin(), b.end(), byNumber);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].number != b[i].number || a[i].unique != b[i].unique || a[i].nullable != b[i].nullable) return false;
  return true;
}

bool CopyTable(EDbDatabase& from, EDbDatabase& to, const EDbStoredTable& stored, EDbCopyCount& count,
               std::string& error) {
  const std::string name = Name(stored.name);
  if (to.TableExists(stored.name) || to.TableExists(stored.name + "$values")) {
    error = "table " + name + " exists already in the target";
    return false;
  }
  std::unique_ptr<EDbTable> source = from.OpenTable(stored.name, stored.keys, false);
  std::unique_ptr<EDbTable> target = to.OpenTable(stored.name, stored.keys, true);
  if (!source || !target) {
    error = "table " + name + " not opened: " + (source ? to.LastError() : from.LastError());
    return false;
  }
  EDbRow row;
  std::vector<std::pair<uint32_t, std::string>> values;
  int status = dbOk;
  for (int64_t pos = -1; (pos = source->ReadRow(pos, row, status)) >= 0;) {
    if (source->ReadValues(pos, values) != dbOk) {
      error = "values of table " + name + " unreadable: " + from.LastError();
      return false;
    }
    if ((status = target->InsertRow(row)) != dbOk) {
      error = "record " + std::to_string(pos) + " of table " + name + " not written: " + to.LastError();
      return false;
    }
    for (const auto& [variable, data] : values) {
      if (target->WriteValue(pos, variable, data.data(), data.size()) != dbOk) {
        error = "value of record " + std::to_string(pos) + " of table " + name + " not written: " + to.LastError();
        return false;
      }
    }
    ++count.records;
    count.values += static_cast<int64_t>(values.size());
  }
  if (status != dbEndOfFile) {
    error = "table " + name + " unreadable: " + from.LastError();
    return false;
  }
  ++count.tables;
  return true;
}

bool CompareTable(EDbDatabase& a, EDbDatabase& b, const EDbStoredTable& stored, std::string& error) {
  const std::string name = Name(stored.name);
  std::unique_ptr<EDbTable> left = a.OpenTable(stored.name, stored.keys, false);
  std::unique_ptr<EDbTable> right = b.OpenTable(stored.name, stored.keys, false);
  if (!left || !right) {
    error = "table " + name + " missing";
    return false;
  }
  EDbRow x, y;
  std::vector<std::pair<uint32_t, std::string>> xv, yv;
  int64_t at = -1;
  for (;;) {
    int sx = dbOk, sy = dbOk;
    const int64_t px = left->ReadRow(at, x, sx);
    const int64_t py = right->ReadRow(at, y, sy);
    if (px < 0 || py < 0) {
      if (sx != dbEndOfFile || sy != dbEndOfFile) {
        error = "table " + name + ": " + (px < 0 && py < 0 ? "unreadable" : "a record missing after position " +
                                                                                  std::to_string(at));
        return false;
      }
      return true;
    }
    if (px != py || x.record != y.record || x.keys != y.keys) {
      error = "table " + name + ": record " + std::to_string(std::min(px, py)) + " differs";
      return false;
    }
    if (left->ReadValues(px, xv) != dbOk || right->ReadValues(py, yv) != dbOk || xv != yv) {
      error = "table " + name + ": values of record " + std::to_string(px) + " differ";
      return false;
    }
    at = px;
  }
}

}  // namespace

bool EDbCompare(EDbDatabase& a, EDbDatabase& b, std::string& error) {
  const std::vector<EDbStoredTable> left = a.StoredTables(), right = b.StoredTables();
  if (left.size() != right.size()) {
    error = "not the same tables";
    return false;
  }
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i].name != right[i].name || !SameKeys(left[i].keys, right[i].keys)) {
      error = "table " + Name(left[i].name) + " not stored alike";
      return false;
    }
    if (!CompareTable(a, b, left[i], error)) return false;
  }
  return true;
}

bool EDbCopy(EDbDatabase& from, EDbDatabase& to, EDbCopyCount* count, std::string& error) {
  EDbCopyCount counted;
  const std::vector<EDbStoredTable> tables = from.StoredTables();
  if (tables.empty()) {
    error = "no table to copy: " + from.LastError();
    return false;
  }
  // The source as committed, kept still by its write lock; the target in
  // one transaction.
  if (!from.Begin()) {
    error = "source busy: " + from.LastError();
    return false;
  }
  if (!to.Begin()) {
    error = "target busy: " + to.LastError();
    from.Rollback();
    return false;
  }
  bool ok = true;
  for (const EDbStoredTable& table : tables) ok = ok && CopyTable(from, to, table, counted, error);
  ok = ok && EDbCompare(from, to, error);
  if (ok && !to.Commit()) {
    error = "copy not committed: " + to.LastError();
    ok = false;
  }
  if (!ok) to.Rollback();
  from.Rollback();
  if (ok && count) *count = counted;
  return ok;
}

bool EDbCopyFolder(const Chaine& from, const Chaine& to, EDbCopyCount* count, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(ToNativePath(from), ec) || !std::filesystem::is_directory(ToNativePath(to), ec)) {
    error = "no such data folder";
    return false;
  }
  // The source stays as it is while it is read; nobody uses the target.
  const int sourceLock = ERecordLocks::OpenLockFile(from + "/" + ESchema::kLockFile);
  const int targetLock = ERecordLocks::OpenLockFile(to + "/" + ESchema::kLockFile);
  const auto unlock = [&] {
    if (sourceLock >= 0) close(sourceLock);
    if (targetLock >= 0) close(targetLock);
  };
  if (!ERecordLocks::LockWhole(sourceLock, false) || !ERecordLocks::LockWhole(targetLock, true)) {
    error = "dossier in use or out of reach";
    unlock();
    return false;
  }
  const Chaine file = to + "/" + ESchema::kDatabaseFile;
  const bool made = !ESchema::IsServerFolder(to) && !std::filesystem::exists(ToNativePath(file), ec);
  bool ok;
  {
    Chaine why;
    std::unique_ptr<EDbDatabase> source = ESchema::OpenDatabase(from, false, why);
    std::unique_ptr<EDbDatabase> target = source ? ESchema::OpenDatabase(to, true, why) : nullptr;
    ok = source && target;
    if (!ok) error = why.GetString();
    if (ok && !target->StoredTables().empty()) {
      error = "the target holds a dossier already";
      ok = false;
    }
    ok = ok && EDbCopy(*source, *target, count, error);
  }
  if (ok) {
    // The dictionary the dossier was made from goes with it.
    const std::string dictionary = ToNativePath(from + "/" + ESchema::kDictionaryFile);
    const std::string copy = ToNativePath(to + "/" + ESchema::kDictionaryFile);
    if (std::filesystem::exists(dictionary, ec) && !std::filesystem::exists(copy, ec) &&
        !std::filesystem::copy_file(dictionary, copy, ec)) {
      error = "dictionary not copied";
      ok = false;
    }
  }
  if (!ok && made)
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove(ToNativePath(file + suffix).c_str());
  unlock();
  return ok;
}
