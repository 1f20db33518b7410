#pragma once
// EReOrg: what a reorganisation converts and in which order: the tables
// chosen (every table when none is) and the level of each table, lower
// levels first, so that the hooks of a table find the tables they read or
// fill already converted. Tables without a level are at level 0; tables of
// one level keep the dictionary's order.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Chaine.h"

class EReOrg {
 public:
  // The level of the table of that name (case-insensitive); set again, the
  // last level holds.
  void SetTableLevel(const Chaine& name, int level);
  int GetTableLevel(const Chaine& name) const;

  // Chooses the tables by dictionary id; an empty list chooses them all.
  void SelectTables(const std::vector<uint32_t>& ids) { m_selected = ids; }
  const std::vector<uint32_t>& GetSelectedTables() const { return m_selected; }
  bool IsSelected(uint32_t id) const;

 private:
  std::vector<std::pair<Chaine, int>> m_levels;
  std::vector<uint32_t> m_selected;
};
