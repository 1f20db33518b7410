#pragma once
// GammeDataTree: the variants of one generic article as a tree in memory,
// without a window, for the register's variant choice: its levels are the
// axes of the article's mask in the article's order; the caller descends
// from the root, value after value, until it stands on a leaf (one
// variant). The tree is filled once and keeps its cursor exclusively until
// it is destroyed. Window thread.
#include <memory>

#include "base/Chaine.h"
#include "framework/vashti/EDataExplorer.h"
#include "framework/vashti/EDataExplorerCursor.h"

class EDataTable;
class EDataTree;
class EDataTreeNode;

class GammeDataTree {
 public:
  GammeDataTree();
  ~GammeDataTree();
  GammeDataTree(const GammeDataTree&) = delete;
  GammeDataTree& operator=(const GammeDataTree&) = delete;

  // Builds one level per axis whose bit (2 to the power N) the mask sets,
  // in the order of `order`, and fills the tree from `table` (its current
  // key range). The axis values are the variables that `valueFormat` names
  // for 1 to 3 ("Gamme%d" in the combinations, "CodeGamme%d" in the
  // articles). A cursor status.
  int FillTree(EDataTable* table, unsigned mask, const Chaine& order, const Chaine& caption,
               const char* valueFormat = "Gamme%d");
  // Stands on `node`, then on its only child while there is exactly one;
  // 1 (true) on a leaf, else the number of children to choose from.
  int DescendToChoice(EDataTreeNode* node);
  void NextSibling();
  // The root's caption, then " \ " and the label of each level known at
  // the current node; empty before the first descent.
  Chaine GetPathText() const;
  // The header of the level of the current node's children; empty on a
  // leaf or before the first descent.
  Chaine GetNextLevelHeader() const;

  EDataTree* GetTree() const { return m_tree.get(); }
  EDataTreeNode* GetCurrentNode() const { return m_current; }
  const EDataExplorerLevels& GetLevels() const { return m_levels; }

 private:
  EDataExplorerLevels m_levels;
  EDataExplorerCursorEData m_cursor;
  std::unique_ptr<EDataTree> m_tree;
  EDataTreeNode* m_current = nullptr;
  bool m_filled = false;
};
