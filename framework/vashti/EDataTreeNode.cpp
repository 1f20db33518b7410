#include "framework/vashti/EDataTreeNode.h"

#include <algorithm>

using EDataTreeNodeRow = EDataExplorerCursor::Row;

EDataTreeNode* EDataTreeNode::GetNextSibling() const {
  if (!m_parent || m_index + 1 >= m_parent->GetChildCount()) return nullptr;
  return m_parent->GetChild(m_index + 1);
}

EDataTreeNode* EDataTreeNode::Find(const EDataExplorerTag& tag) {
  EDataTreeNode* node = this;
  for (int i = 0; i < tag.KnownLevelsCount(); ++i) {
    if (!tag.Value(i).IsKnown()) continue;
    EDataTreeNode* next = nullptr;
    for (const auto& child : node->m_children)
      if (child->m_level == tag.Level(i) && child->m_value == tag.Value(i)) next = child.get();
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

std::unique_ptr<EDataTreeNode> EDataTreeNode::Build(const std::vector<EDataTreeNodeRow>& rows, const SortKeyArray& keys,
                                                    int compareSource) {
  auto root = std::make_unique<EDataTreeNode>();
  std::vector<const EDataTreeNodeRow*> all;
  for (const EDataTreeNodeRow& row : rows) all.push_back(&row);

  // Depth first: the node at sort position `position` and below.
  struct Builder {
    const SortKeyArray& keys;
    int compareSource;
    void Children(EDataTreeNode* parent, const std::vector<const EDataTreeNodeRow*>& rows, int position) {
      // Hidden levels above the next shown one are known to the tag as "any".
      EDataExplorerTag tag = parent->m_tag;
      while (position < static_cast<int>(keys.size()) && keys[position].hide) {
        tag.Add(keys[position].level, EDataExplorerValue(Chaine(), Chaine(), false));
        ++position;
      }
      if (position >= static_cast<int>(keys.size())) return;
      const SortKey& key = keys[position];
      std::vector<const EDataTreeNodeRow*> sorted = rows;
      auto valueOf = [&](const EDataTreeNodeRow* row) -> const EDataExplorerValue& { return row->values[key.level]; };
      std::stable_sort(sorted.begin(), sorted.end(), [&](const EDataTreeNodeRow* a, const EDataTreeNodeRow* b) {
        const int c = EDataExplorerValue::Compare(valueOf(a), valueOf(b), compareSource);
        return key.descending ? c > 0 : c < 0;
      });
      for (size_t i = 0; i < sorted.size();) {
        size_t j = i + 1;
        while (j < sorted.size() && valueOf(sorted[j]) == valueOf(sorted[i])) ++j;
        auto child = std::make_unique<EDataTreeNode>();
        child->m_value = valueOf(sorted[i]);
        child->m_level = key.level;
        child->m_parent = parent;
        child->m_index = parent->GetChildCount();
        child->m_tag = tag;
        child->m_tag.Add(key.level, child->m_value);
        EDataTreeNode* added = child.get();
        parent->m_children.push_back(std::move(child));
        Children(added, std::vector<const EDataTreeNodeRow*>(sorted.begin() + i, sorted.begin() + j), position + 1);
        i = j;
      }
    }
  };
  std::vector<const EDataTreeNodeRow*> valid;
  for (const EDataTreeNodeRow* row : all) {
    bool ok = true;
    for (const SortKey& key : keys) ok = ok && key.level >= 0 && key.level < static_cast<int>(row->values.size());
    if (ok) valid.push_back(row);
  }
  Builder{keys, compareSource}.Children(root.get(), valid, 0);
  return root;
}
