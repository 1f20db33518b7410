#include "trace/CTreeListCtrl.h"

#include <QHeaderView>

namespace {

// Moves the texts of `node` and its children one column to the right from
// `index` on, leaving an empty text at `index`.
void OpenColumn(QTreeWidgetItem* node, int index, int count, Qt::Alignment alignment) {
  for (int c = count; c > index; --c) {
    node->setText(c, node->text(c - 1));
    node->setTextAlignment(c, Qt::Alignment(node->textAlignment(c - 1)));
  }
  node->setText(index, QString());
  node->setTextAlignment(index, alignment | Qt::AlignVCenter);
  for (int i = 0; i < node->childCount(); ++i) OpenColumn(node->child(i), index, count, alignment);
}

}  // namespace

CTreeListCtrl::CTreeListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(0);
  setRootIsDecorated(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setTextElideMode(Qt::ElideRight);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
}

int CTreeListCtrl::InsertColumn(int index, const QString& headerText, Qt::Alignment alignment,
                                int width) {
  const int count = GetColumnCount();
  if (index < 0 || index > count) index = count;
  setColumnCount(count + 1);
  m_Alignments.insert(m_Alignments.begin() + index, alignment);
  QTreeWidgetItem* head = headerItem();
  for (int c = count; c > index; --c) {
    head->setText(c, head->text(c - 1));
    head->setTextAlignment(c, Qt::Alignment(head->textAlignment(c - 1)));
    header()->resizeSection(c, header()->sectionSize(c - 1));
  }
  head->setText(index, headerText);
  head->setTextAlignment(index, alignment | Qt::AlignVCenter);
  header()->resizeSection(index, width);
  for (int i = 0; i < topLevelItemCount(); ++i)
    OpenColumn(topLevelItem(i), index, count, alignment);
  return index;
}

QTreeWidgetItem* CTreeListCtrl::InsertItem(const QString& text, int image, QTreeWidgetItem* parent) {
  auto* node = new QTreeWidgetItem;
  for (int c = 0; c < GetColumnCount(); ++c) node->setTextAlignment(c, m_Alignments[c] | Qt::AlignVCenter);
  node->setText(0, text);
  if (image >= 0 && image < m_Images.size()) node->setIcon(0, m_Images[image]);
  if (parent) parent->addChild(node);
  else addTopLevelItem(node);
  return node;
}

bool CTreeListCtrl::SetItemText(QTreeWidgetItem* node, int column, const QString& text) {
  if (!node || column < 0 || column >= GetColumnCount()) return false;
  node->setText(column, text);
  return true;
}

void CTreeListCtrl::DeleteAllItems() { clear(); }
