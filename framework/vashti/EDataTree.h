#pragma once
// EDataTree: a data-explorer tree without a window, built once, at once,
// from the rows of a cursor; its levels follow the cursor's levels in
// their order, all shown.
#include <QIcon>
#include <memory>

#include "base/Chaine.h"
#include "framework/vashti/EDataTreeNode.h"

class EDataExplorerCursor;

class EDataTree {
 public:
  EDataTree(EDataExplorerCursor* cursor, const Chaine& caption, const QIcon& icon);
  EDataTree(const EDataTree&) = delete;
  EDataTree& operator=(const EDataTree&) = delete;

  // Reads the cursor's records and builds the nodes; a cursor status.
  int Fill(EDataExplorerCursor* cursor);
  EDataTreeNode* GetRoot() const { return m_root.get(); }
  const Chaine& GetCaption() const { return m_caption; }
  // The sort description: each level of the cursor in order, ascending.
  const EDataExplorerSortDesc& GetSortDesc() const { return m_sort; }

 private:
  EDataExplorerCursor* m_cursor;
  Chaine m_caption;
  QIcon m_icon;
  EDataExplorerSortDesc m_sort;
  std::unique_ptr<EDataTreeNode> m_root;
};
