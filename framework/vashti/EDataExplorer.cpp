#include "framework/vashti/EDataExplorer.h"

#include <utility>

int EDataExplorerLevels::AddLevel(const Chaine& header, const EDataExplorerVariableID& value,
                                  const EDataExplorerVariableID& display, std::shared_ptr<ILevelUI> ui, bool flag) {
  m_levels.push_back({header, value, display, std::move(ui), flag});
  return GetCount() - 1;
}

int EDataExplorerValue::Compare(const EDataExplorerValue& a, const EDataExplorerValue& b, int compareSource) {
  if (compareSource == 0) {
    const int byLabel = a.GetLabel().Compare(b.GetLabel());
    if (byLabel != 0) return byLabel;
  }
  return a.GetCode().Compare(b.GetCode());
}

int EDataExplorerTag::KnownValuesCount() const {
  int count = 0;
  for (const Entry& entry : m_entries) count += entry.value.IsKnown() ? 1 : 0;
  return count;
}

Chaine EDataExplorerTag::DisplayID(int display) const {
  Chaine text;
  for (const Entry& entry : m_entries) {
    if (!entry.value.IsKnown()) continue;
    if (!text.IsEmpty()) text += " - ";
    text += entry.value.GetText(display);
  }
  return text;
}

int EDataExplorerSortDesc::SortLevelCount(int shownOnly) const {
  if (shownOnly != 1) return static_cast<int>(m_keys.size());
  int count = 0;
  for (const SortKey& key : m_keys) count += key.hide ? 0 : 1;
  return count;
}

int EDataExplorerSortDesc::PositionOf(int level) const {
  for (int i = 0; i < static_cast<int>(m_keys.size()); ++i)
    if (m_keys[i].level == level) return i;
  return -1;
}

void EDataExplorerSortDesc::SetHide(int level, bool hide) {
  const int position = PositionOf(level);
  if (position >= 0) m_keys[position].hide = hide;
}

void EDataExplorerSortDesc::Swap(int a, int b) {
  if (a < 0 || b < 0 || a >= static_cast<int>(m_keys.size()) || b >= static_cast<int>(m_keys.size())) return;
  std::swap(m_keys[a], m_keys[b]);
}
