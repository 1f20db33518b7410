#include "ui/controls/gammes/GammeDataTree.h"

#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/vashti/EDataTree.h"
#include "ui/controls/gammes/GammeLevels.h"

GammeDataTree::GammeDataTree() = default;

GammeDataTree::~GammeDataTree() {
  if (m_filled) m_cursor.CursorUnlock();
}

int GammeDataTree::FillTree(EDataTable* table, unsigned mask, const Chaine& order, const Chaine& caption,
                            const char* valueFormat) {
  if (!table || m_filled) return EDataExplorerCursor::statusError;
  const Chaine rubric = table->GetRubric() ? table->GetRubric()->GetName() : Chaine();
  for (int axis : GammeAxisOrder(order, GammeAxisCount()))
    if (axis < 32 && (mask >> axis) & 1u) AddGammeLevel(m_levels, rubric, axis, valueFormat);
  m_cursor.Init(&m_levels, table, false);
  m_cursor.GetCursorExclusive();
  m_filled = true;
  m_tree = std::make_unique<EDataTree>(&m_cursor, caption, QIcon());
  return m_tree->Fill(&m_cursor);
}

int GammeDataTree::DescendToChoice(EDataTreeNode* node) {
  m_current = node;
  if (!m_current) return 0;
  while (!m_current->IsLeaf() && m_current->GetChildCount() == 1) m_current = m_current->GetChild(0);
  return m_current->IsLeaf() ? 1 : m_current->GetChildCount();
}

void GammeDataTree::NextSibling() {
  if (m_current && m_current->GetNextSibling()) m_current = m_current->GetNextSibling();
}

Chaine GammeDataTree::GetPathText() const {
  if (!m_tree || !m_current) return Chaine();
  Chaine text = m_tree->GetCaption();
  const EDataExplorerTag& tag = m_current->GetTag();
  for (int i = 0; i < tag.KnownLevelsCount(); ++i) {
    text += " \\ ";
    text += tag.Value(i).GetText(1);
  }
  return text;
}

Chaine GammeDataTree::GetNextLevelHeader() const {
  if (!m_current || m_current->IsLeaf()) return Chaine();
  const int level = m_current->GetChild(0)->GetLevel();
  return level >= 0 && level < m_levels.GetCount() ? m_levels.Get(level).header : Chaine();
}
