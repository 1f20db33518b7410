#pragma once
// A table of the plain side keeping the same indexes as the dossier's table
// of the same record: one key column per key of the dictionary, holding the
// key's stored form, indexed as the framework indexes it (unique keys
// alone, the others with the position; a nullable key's all-null records
// left out of its index).
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/PlainSqlite.h"
#include "framework/ketrine/DKey.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EKeyCodec.h"

namespace bench {

class PlainDictTable {
 public:
  // The table `name` in `db`, with the keys of the dossier's table `tableId`
  // (read from the open dossier: the dictionary holds them).
  PlainDictTable(sqlite3* db, const std::string& name, int tableId) : m_db(db), m_name(name) {
    EDataTable source(tableId, nullptr);
    Make(source);
  }
  // The same with the keys `source` holds now (a work table's keys made
  // for the run with them).
  PlainDictTable(sqlite3* db, const std::string& name, EDataTable& source) : m_db(db), m_name(name) { Make(source); }
  ~PlainDictTable() {
    for (sqlite3_stmt* s : m_find) sqlite3_finalize(s);
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_update);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_read);
  }
  PlainDictTable(const PlainDictTable&) = delete;
  PlainDictTable& operator=(const PlainDictTable&) = delete;

 private:
  void Make(EDataTable& source) {
    const std::string& name = m_name;
    for (int number : source.GetKeyNumbers())
      if (const DKey* key = source.GetKeyDesc(number)) m_keys.push_back(key);
    std::string create = "CREATE TABLE " + name + "(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL";
    std::string columns = "rec", values = "?1";
    for (size_t i = 0; i < m_keys.size(); ++i) {
      const std::string k = std::string("k").append(std::to_string(m_keys[i]->GetNumber()));
      create += ", " + k + " BLOB";
      columns += ", " + k;
      values += ", ?" + std::to_string(i + 2);
    }
    PlainExec(m_db, (create + ")").c_str());
    for (const DKey* key : m_keys) {
      const std::string k = std::string("k").append(std::to_string(key->GetNumber()));
      PlainExec(m_db, (std::string("CREATE ") + (key->IsUnique() ? "UNIQUE " : "") + "INDEX " + name + "_" + k + " ON " +
                       name + "(" + k + (key->IsUnique() ? "" : ", pos") + ")" +
                       (key->IsNullable() ? " WHERE " + k + " IS NOT NULL" : ""))
                          .c_str());
    }
    m_insert = PlainPrepare(m_db, ("INSERT INTO " + name + "(" + columns + ") VALUES(" + values + ")").c_str());
    std::string update = "UPDATE " + name + " SET rec = ?1";
    for (size_t i = 0; i < m_keys.size(); ++i)
      update += ", k" + std::to_string(m_keys[i]->GetNumber()) + " = ?" + std::to_string(i + 2);
    m_update = PlainPrepare(m_db, (update + " WHERE pos = ?" + std::to_string(m_keys.size() + 2)).c_str());
    m_delete = PlainPrepare(m_db, ("DELETE FROM " + name + " WHERE pos = ?1").c_str());
  }

 public:
  int Keys() const { return static_cast<int>(m_keys.size()); }
  const std::string& Name() const { return m_name; }
  // The column of the `index`th key (in the dictionary's order).
  std::string Column(size_t index) const { return std::string("k").append(std::to_string(m_keys[index]->GetNumber())); }
  // The position of the row whose `index`th key equals that of `record`
  // (first in position order), -1 when none.
  int64_t Find(size_t index, const uint8_t* record) {
    if (m_find.size() <= index) m_find.resize(index + 1, nullptr);
    sqlite3_stmt*& s = m_find[index];
    if (!s)
      s = PlainPrepare(m_db,
                       ("SELECT pos FROM " + m_name + " WHERE " + Column(index) + " = ?1 ORDER BY pos LIMIT 1").c_str());
    if (!EKeyCodec::EncodeRecord(*m_keys[index], record, m_sought)) return -1;
    sqlite3_bind_blob(s, 1, m_sought.data(), static_cast<int>(m_sought.size()), SQLITE_STATIC);
    const int64_t pos = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_reset(s);
    return pos;
  }
  // Reads the row `pos` into `record` (as long as the stored one); false
  // when there is none.
  bool Read(int64_t pos, std::vector<uint8_t>& record) {
    if (!m_read) m_read = PlainPrepare(m_db, ("SELECT rec FROM " + m_name + " WHERE pos = ?1").c_str());
    sqlite3_bind_int64(m_read, 1, pos);
    const bool found = sqlite3_step(m_read) == SQLITE_ROW;
    if (found) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_read, 0));
      record.assign(r, r + sqlite3_column_bytes(m_read, 0));
    }
    sqlite3_reset(m_read);
    return found;
  }
  // Inserts `record` with every key's stored form; the SQLite result.
  int Insert(const std::vector<uint8_t>& record) { return Write(m_insert, record); }
  // Deletes the row `pos`; the SQLite result.
  int Delete(int64_t pos) {
    sqlite3_bind_int64(m_delete, 1, pos);
    const int rc = sqlite3_step(m_delete);
    sqlite3_reset(m_delete);
    return rc;
  }
  // Writes `record` over the row `pos`, its keys with it; the SQLite result.
  int Update(int64_t pos, const std::vector<uint8_t>& record) {
    sqlite3_bind_int64(m_update, static_cast<int>(m_keys.size() + 2), pos);
    return Write(m_update, record);
  }

 private:
  int Write(sqlite3_stmt* statement, const std::vector<uint8_t>& record) {
    sqlite3_bind_blob(statement, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
    m_encoded.resize(m_keys.size());
    for (size_t i = 0; i < m_keys.size(); ++i) {
      if (EKeyCodec::EncodeRecord(*m_keys[i], record.data(), m_encoded[i]))
        sqlite3_bind_blob(statement, static_cast<int>(i + 2), m_encoded[i].data(),
                          static_cast<int>(m_encoded[i].size()), SQLITE_STATIC);
      else
        sqlite3_bind_null(statement, static_cast<int>(i + 2));
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
  }
  sqlite3* m_db;
  std::string m_name;
  std::vector<const DKey*> m_keys;  // the dictionary's, which outlives the table
  std::vector<std::string> m_encoded;
  std::string m_sought;
  sqlite3_stmt* m_insert = nullptr;
  sqlite3_stmt* m_update = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  sqlite3_stmt* m_read = nullptr;
  std::vector<sqlite3_stmt*> m_find;
};

}  // namespace bench
