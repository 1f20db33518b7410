#pragma once
// SQL text shared by the engines, which differ only in how they write
// their parameters ("?N" for SQLite, "$N" for PostgreSQL).
#include <string>
#include <string_view>
#include <vector>

#include "framework/orvasse/EDbEngine.h"

// Where the keys added at run time are described, one row per table and key.
inline constexpr const char* kBuiltKeys = "\"$keys\"";

// The read of table `table` (quoted) in the order of key column `column`
// for `seek`, within the bounds asked for: parameter 1 the key value, 2 the
// cursor's position, 3 the low bound, 4 the high bound; `limit` ends it
// (a number or a parameter). A key without duplicates orders by its column
// alone; a key with duplicates by (column, pos). The row's columns: pos,
// rec (null unless `recordColumn`), the key (unless `keyColumn` is false),
// then `more` (", "-separated, each after a comma).
std::string EDbKeyReadSql(const std::string& table, const std::string& column, bool unique, EDbTable::Seek seek,
                          bool low, bool high, char parameter, const std::string& limit,
                          const std::string& more = std::string(), bool keyColumn = true,
                          bool recordColumn = true);
// The same read after or before the cursor on a key with duplicates in
// SQLite, in its two parts, each ordered and limited: the rows of the
// cursor's own value (`same`), then those beyond it (`beyond`), which
// EDbKeyReadSql joins in one statement; false (nothing written) for any
// other read. Run one after the other, they spare the copy of every row
// the joined statement makes.
bool EDbKeyReadSqlParts(const std::string& table, const std::string& column, bool unique, EDbTable::Seek seek, bool low,
                        bool high, char parameter, const std::string& limit, const std::string& more, bool keyColumn,
                        bool recordColumn, std::string& same, std::string& beyond);

// The condition of an update that keys keep their stored value: for each
// key i of `keys` whose bit is set in parameter `mask` (an integer), its
// column is the same as parameter `first + i`, both null included. True
// when no bit is set.
// `parameter` is what names a parameter before its number ("$", "?", or
// the name of a row's columns).
std::string EDbFixedKeysSql(const std::vector<EDbKeyDef>& keys, int first, int mask, std::string_view parameter);
