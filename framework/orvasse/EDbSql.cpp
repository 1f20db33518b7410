#include "framework/orvasse/EDbSql.h"

namespace {
// The columns of a read by key up to its WHERE, and the bounds' conditions.
void EDbKeyReadSqlHead(const std::string& table, const std::string& k, bool low, bool high, char parameter,
                       const std::string& more, bool keyColumn, bool recordColumn, std::string& select,
                       std::string& bounds) {
  const auto p = [parameter](int n) { return std::string(1, parameter) + std::to_string(n); };
  select = std::string(recordColumn ? "SELECT pos, rec" : "SELECT pos, NULL") + (keyColumn ? ", " + k : std::string()) +
           more + " FROM " + table + " WHERE ";
  bounds.clear();
  if (low) bounds += " AND " + k + " >= " + p(3);
  if (high) bounds += " AND " + k + " < " + p(4);
}
}  // namespace

bool EDbKeyReadSqlParts(const std::string& table, const std::string& k, bool unique, EDbTable::Seek seek, bool low,
                        bool high, char parameter, const std::string& limit, const std::string& more, bool keyColumn,
                        bool recordColumn, std::string& same, std::string& beyond) {
  if (parameter != '?' || unique || (seek != EDbTable::seekAfter && seek != EDbTable::seekBeforeCursor)) return false;
  const auto p = [parameter](int n) { return std::string(1, parameter) + std::to_string(n); };
  std::string select, bounds;
  EDbKeyReadSqlHead(table, k, low, high, parameter, more, keyColumn, recordColumn, select, bounds);
  const bool after = seek == EDbTable::seekAfter;
  same = select + k + " = " + p(1) + " AND pos " + (after ? "> " : "< ") + p(2) + bounds +
         (after ? " ORDER BY pos" : " ORDER BY pos DESC") + " LIMIT " + limit;
  beyond = select + k + (after ? " > " : " < ") + p(1) + bounds +
           (after ? " ORDER BY " + k + ", pos" : " ORDER BY " + k + " DESC, pos DESC") + " LIMIT " + limit;
  return true;
}

std::string EDbKeyReadSql(const std::string& table, const std::string& k, bool unique, EDbTable::Seek seek,
                          bool low, bool high, char parameter, const std::string& limit, const std::string& more,
                          bool keyColumn, bool recordColumn) {
  const auto p = [parameter](int n) { return std::string(1, parameter) + std::to_string(n); };
  std::string select, bounds;
  EDbKeyReadSqlHead(table, k, low, high, parameter, more, keyColumn, recordColumn, select, bounds);
  if (parameter == '?' && !unique && (seek == EDbTable::seekAfter || seek == EDbTable::seekBeforeCursor)) {
    // SQLite seeks its index on the key's column alone for a comparison of
    // the pair (the position is the row id): every row of the same key
    // value before the cursor would be stepped over, and a walk resumed
    // far into a long run of equal keys would slow down with it. The rows
    // of the cursor's own value, then those beyond it, each read on its
    // own seek.
    std::string same, beyond;
    EDbKeyReadSqlParts(table, k, unique, seek, low, high, parameter, limit, more, keyColumn, recordColumn, same, beyond);
    return "SELECT * FROM (" + same + ") UNION ALL SELECT * FROM (" + beyond + ") LIMIT " + limit;
  }
  std::string sql = select;
  // A comparison of the column leaves out the rows without the key and lets
  // both engines use a partial index: the key's own test would cost a step
  // of every row. A comparison of a pair of values does neither.
  const std::string listed = k + " IS NOT NULL";
  bool descending = false;
  switch (seek) {
    case EDbTable::seekEqual: sql += k + " = " + p(1); break;
    case EDbTable::seekFirst: sql += listed; break;
    case EDbTable::seekLast: sql += listed; descending = true; break;
    case EDbTable::seekAtOrAfter: sql += k + " >= " + p(1); break;
    case EDbTable::seekAfter:
      sql += unique ? k + " > " + p(1) : listed + " AND (" + k + ", pos) > (" + p(1) + ", " + p(2) + ")";
      break;
    case EDbTable::seekBefore: sql += k + " < " + p(1); descending = true; break;
    case EDbTable::seekBeforeCursor:
      sql += unique ? k + " < " + p(1) : listed + " AND (" + k + ", pos) < (" + p(1) + ", " + p(2) + ")";
      descending = true;
      break;
  }
  sql += bounds;
  // One value: a key without duplicates needs no order.
  if (seek == EDbTable::seekEqual)
    sql += unique ? "" : " ORDER BY pos";
  else if (unique)
    sql += descending ? " ORDER BY " + k + " DESC" : " ORDER BY " + k;
  else
    sql += descending ? " ORDER BY " + k + " DESC, pos DESC" : " ORDER BY " + k + ", pos";
  return sql + " LIMIT " + limit;
}

std::string EDbFixedKeysSql(const std::vector<EDbKeyDef>& keys, int first, int mask, std::string_view parameter) {
  const auto p = [parameter](int n) { return std::string(parameter) + std::to_string(n); };
  std::string sql = "TRUE";
  for (size_t i = 0; i < keys.size(); ++i)
    sql += " AND ((" + p(mask) + " & " + std::to_string(uint64_t{1} << i) + ") = 0 OR k" +
           std::to_string(keys[i].number) + " IS NOT DISTINCT FROM " + p(first + static_cast<int>(i)) + ")";
  return sql;
}
