#pragma once
// One table of the dossier written with plain SQL as the storage keeps it:
// the record, and each key's column in its stored form (EKeyCodec), NULL
// where a nullable key is empty. The statements are prepared once.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "bench/PlainSqlite.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EKeyCodec.h"

class PlainRows {
 public:
  // `changed`: the key numbers an update sets beside the record (those the
  // work changes; an update leaves the others as they are).
  PlainRows(sqlite3* db, const DRubricTable& rubric, std::vector<int> changed = {})
      : m_db(db), m_name(rubric.GetFileName().GetString()), m_size(rubric.GetRecordSize()), m_changed(std::move(changed)) {
    for (int i = 0; i < rubric.GetChildCount(); ++i)
      if (rubric.GetChild(i)->GetKind() == DDicoBase::kindKey) m_keys.push_back(static_cast<const DKey*>(rubric.GetChild(i)));
    std::string insert = "INSERT INTO " + m_name + "(rec", values = "?1";
    for (size_t i = 0; i < m_keys.size(); ++i) {
      insert += ", k" + std::to_string(m_keys[i]->GetNumber());
      values += ", ?" + std::to_string(i + 2);
    }
    m_insert = PlainPrepare(db, (insert + ") VALUES(" + values + ")").c_str());
    std::string update = "UPDATE " + m_name + " SET rec = ?1";
    for (size_t i = 0; i < m_changed.size(); ++i)
      update += ", k" + std::to_string(m_changed[i]) + " = ?" + std::to_string(i + 2);
    m_update = PlainPrepare(db, (update + " WHERE pos = ?" + std::to_string(m_changed.size() + 2)).c_str());
    m_delete = PlainPrepare(db, ("DELETE FROM " + m_name + " WHERE pos = ?1").c_str());
  }
  ~PlainRows() {
    for (sqlite3_stmt* s : {m_insert, m_update, m_delete}) sqlite3_finalize(s);
    for (sqlite3_stmt* s : m_reads) sqlite3_finalize(s);
  }
  PlainRows(const PlainRows&) = delete;
  PlainRows& operator=(const PlainRows&) = delete;

  // The numbers of the keys of `rubric` with a segment over one of the
  // fields (offset, width) given: those a change of the fields changes.
  static std::vector<int> KeysOver(const DRubricTable& rubric, std::initializer_list<std::pair<int, int>> fields) {
    std::vector<int> numbers;
    for (int i = 0; i < rubric.GetChildCount(); ++i) {
      if (rubric.GetChild(i)->GetKind() != DDicoBase::kindKey) continue;
      const auto* k = static_cast<const DKey*>(rubric.GetChild(i));
      bool over = false;
      for (int s = 0; s < k->GetNbSegments(); ++s)
        for (const auto& [offset, width] : fields)
          over = over || (k->GetSegment(s).offset < offset + width && offset < k->GetSegment(s).offset + k->GetSegment(s).length);
      if (over) numbers.push_back(k->GetNumber());
    }
    return numbers;
  }

  bool IsReady() const { return m_insert && m_update && m_delete; }
  const std::string& Name() const { return m_name; }
  int Size() const { return m_size; }

  // The stored form of key `number` of `record`; false when it is empty.
  bool Key(int number, const uint8_t* record, std::string& out) const {
    for (const DKey* k : m_keys)
      if (k->GetNumber() == number) return EKeyCodec::EncodeRecord(*k, record, out);
    return false;
  }
  // A statement reading (pos, rec) of the rows whose key `number` is ?1.
  sqlite3_stmt* Reader(int number) {
    m_reads.push_back(
        PlainPrepare(m_db, ("SELECT pos, rec FROM " + m_name + " WHERE k" + std::to_string(number) + " = ?1").c_str()));
    return m_reads.back();
  }
  // The row read by `reader` (Reader) for the key `number` of `record`,
  // copied into `record`; its position, or -1.
  int64_t ReadEqual(sqlite3_stmt* reader, int number, uint8_t* record) {
    std::string key;
    Key(number, record, key);
    sqlite3_bind_blob(reader, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int64_t pos = -1;
    if (sqlite3_step(reader) == SQLITE_ROW) {
      pos = sqlite3_column_int64(reader, 0);
      const int n = std::min(sqlite3_column_bytes(reader, 1), m_size);
      std::memcpy(record, sqlite3_column_blob(reader, 1), n);
    }
    sqlite3_reset(reader);
    return pos;
  }
  int64_t Insert(const uint8_t* record) {
    sqlite3_bind_blob(m_insert, 1, record, m_size, SQLITE_STATIC);
    for (size_t i = 0; i < m_keys.size(); ++i) BindKey(m_insert, static_cast<int>(i + 2), *m_keys[i], record);
    const bool ok = sqlite3_step(m_insert) == SQLITE_DONE;
    sqlite3_reset(m_insert);
    return ok ? sqlite3_last_insert_rowid(m_db) : -1;
  }
  bool Update(int64_t pos, const uint8_t* record) {
    sqlite3_bind_blob(m_update, 1, record, m_size, SQLITE_STATIC);
    for (size_t i = 0; i < m_changed.size(); ++i)
      for (const DKey* k : m_keys)
        if (k->GetNumber() == m_changed[i]) BindKey(m_update, static_cast<int>(i + 2), *k, record);
    sqlite3_bind_int64(m_update, static_cast<int>(m_changed.size() + 2), pos);
    const bool ok = sqlite3_step(m_update) == SQLITE_DONE;
    sqlite3_reset(m_update);
    return ok;
  }
  bool Delete(int64_t pos) {
    sqlite3_bind_int64(m_delete, 1, pos);
    const bool ok = sqlite3_step(m_delete) == SQLITE_DONE;
    sqlite3_reset(m_delete);
    return ok;
  }

 private:
  static void BindKey(sqlite3_stmt* s, int index, const DKey& key, const uint8_t* record) {
    std::string stored;
    if (EKeyCodec::EncodeRecord(key, record, stored))
      sqlite3_bind_blob(s, index, stored.data(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
    else
      sqlite3_bind_null(s, index);
  }

  sqlite3* m_db;
  std::string m_name;
  int m_size;
  std::vector<int> m_changed;
  std::vector<const DKey*> m_keys;
  sqlite3_stmt *m_insert = nullptr, *m_update = nullptr, *m_delete = nullptr;
  std::vector<sqlite3_stmt*> m_reads;
};
