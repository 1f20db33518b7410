#include "framework/orvasse/EReOrg.h"

#include <algorithm>

void EReOrg::SetTableLevel(const Chaine& name, int level) {
  for (auto& [table, value] : m_levels) {
    if (table.EqualsNoCase(name)) {
      value = level;
      return;
    }
  }
  m_levels.emplace_back(name, level);
}

int EReOrg::GetTableLevel(const Chaine& name) const {
  for (const auto& [table, value] : m_levels)
    if (table.EqualsNoCase(name)) return value;
  return 0;
}

bool EReOrg::IsSelected(uint32_t id) const {
  return m_selected.empty() || std::find(m_selected.begin(), m_selected.end(), id) != m_selected.end();
}
