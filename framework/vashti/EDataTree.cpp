#include "framework/vashti/EDataTree.h"

#include "framework/vashti/EDataExplorerCursor.h"

EDataTree::EDataTree(EDataExplorerCursor* cursor, const Chaine& caption, const QIcon& icon)
    : m_cursor(cursor), m_caption(caption), m_icon(icon), m_root(std::make_unique<EDataTreeNode>()) {}

int EDataTree::Fill(EDataExplorerCursor* cursor) {
  if (cursor) m_cursor = cursor;
  if (!m_cursor || !m_cursor->GetLevels()) return EDataExplorerCursor::statusError;
  SortKeyArray keys;
  for (int level = 0; level < m_cursor->GetLevels()->GetCount(); ++level) keys.push_back({level, false, false});
  m_sort.SetKeys(keys);
  std::vector<EDataExplorerCursor::Row> rows;
  const int status = m_cursor->Read(rows);
  m_root = EDataTreeNode::Build(rows, keys, 1);
  return status;
}
