#pragma once
// CFilterTableStorage: the saved filters of the tables, kept in a
// CFilterTable. A filter's condition text (CCondition) is held in its
// settings block, zero-terminated, so at most kMaxConditionLength
// characters.
#include <cstdint>
#include <map>
#include <memory>

#include "base/Chaine.h"

class CCondition;
class CFilterTable;
class DRubricTable;

class CFilterTableStorage {
 public:
  static constexpr int kMaxConditionLength = 79;

  // `table` stays the caller's.
  explicit CFilterTableStorage(CFilterTable* table) : m_table(table) {}

  // Filter `index` (from 0) of table `tableName`: its id and name; false
  // past the last one.
  bool EnumFilters(const Chaine& tableName, int index, int32_t& id, Chaine& name) const;
  // Every filter of the table, id to name.
  std::map<int32_t, Chaine> ListFilters(const Chaine& tableName) const;
  // The condition of filter `id` of `tableName`, compiled against `rubric`;
  // null when the filter is not found, is another table's, or its condition
  // does not compile.
  std::unique_ptr<CCondition> LoadFilter(const Chaine& tableName, int32_t id, const DRubricTable& rubric) const;
  // The condition text of filter `id`; false when not found.
  bool GetConditionText(int32_t id, Chaine& text) const;
  // Stores a new filter (id 0) or changes filter `id`; false, nothing
  // stored, when the text is too long or the write fails. The new id in
  // `id`.
  bool SaveFilter(const Chaine& tableName, const Chaine& name, const Chaine& condition, int32_t& id);
  bool DeleteFilter(int32_t id);

 private:
  CFilterTable* m_table;
};
