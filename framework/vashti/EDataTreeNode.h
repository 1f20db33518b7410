#pragma once
// EDataTreeNode: a node of a data-explorer tree built from the rows of a
// cursor: the root, then one level of nodes per shown sort level, each
// grouping the rows that hold its value and the values of its parents.
#include <memory>
#include <vector>

#include "framework/vashti/EDataExplorer.h"
#include "framework/vashti/EDataExplorerCursor.h"

class EDataTreeNode {
 public:
  EDataTreeNode() = default;
  EDataTreeNode(const EDataTreeNode&) = delete;
  EDataTreeNode& operator=(const EDataTreeNode&) = delete;

  const EDataExplorerValue& GetValue() const { return m_value; }
  // The level grouped at this node; -1 for the root.
  int GetLevel() const { return m_level; }
  const EDataExplorerTag& GetTag() const { return m_tag; }
  EDataTreeNode* GetParent() const { return m_parent; }
  int GetIndex() const { return m_index; }
  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  EDataTreeNode* GetChild(int i) const { return m_children[i].get(); }
  bool IsLeaf() const { return m_children.empty(); }
  // The next child of the same parent; null for the last one or the root.
  EDataTreeNode* GetNextSibling() const;
  // The node whose tag holds the same values; null when none.
  EDataTreeNode* Find(const EDataExplorerTag& tag);

  // Groups `rows` by the values of the shown levels of `keys`, in that
  // order; values sorted by code (`compareSource` 1) or by label (0),
  // descending where the key says so.
  static std::unique_ptr<EDataTreeNode> Build(const std::vector<EDataExplorerCursor::Row>& rows,
                                              const SortKeyArray& keys, int compareSource);

 private:
  EDataExplorerValue m_value;
  int m_level = -1;
  EDataExplorerTag m_tag;
  EDataTreeNode* m_parent = nullptr;
  int m_index = 0;
  std::vector<std::unique_ptr<EDataTreeNode>> m_children;
};
