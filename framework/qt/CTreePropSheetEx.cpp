#include "framework/qt/CTreePropSheetEx.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kSeparator = QStringLiteral("::");

// The node's name and the entry's text of a caption; no entry text for a
// caption without the separator.
QString NodeName(const QString& caption) { return caption.section(kSeparator, 0, 0); }
QString EntryText(const QString& caption) {
  const int at = caption.indexOf(kSeparator);
  return at < 0 ? QString() : caption.mid(at + kSeparator.size());
}

}  // namespace

CTreePropSheetEx::CTreePropSheetEx(QWidget* parent) : QDialog(parent) {
  m_tree = new QTreeWidget;
  m_tree->setObjectName(QStringLiteral("tree"));
  m_tree->setHeaderHidden(true);
  m_stack = new QStackedWidget;
  m_caption = new QLabel;
  m_caption->setObjectName(QStringLiteral("caption"));
  QFont bold = m_caption->font();
  bold.setBold(true);
  m_caption->setFont(bold);
  m_caption->setVisible(false);
  auto* right = new QVBoxLayout;
  right->addWidget(m_caption);
  right->addWidget(m_stack, 1);
  auto* pages = new QHBoxLayout;
  pages->addWidget(m_tree);
  pages->addLayout(right, 1);
  m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  connect(m_buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(m_buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(pages, 1);
  layout->addWidget(m_buttons);
  connect(m_tree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { OnTreeSelection(item); });
}

CTreePropSheetEx::~CTreePropSheetEx() = default;

void CTreePropSheetEx::SetTreeWidth(int width) {
  m_treeWidth = width;
  FitTree();
}

void CTreePropSheetEx::FitTree() {
  if (m_treeWidth <= 0) return;
  // Each caption after its indentation and icon, with the item's margins;
  // then the frame and room for a vertical scroll bar.
  int needed = 0;
  const int decoration = m_tree->rootIsDecorated() ? 1 : 0;
  for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
    int depth = decoration;
    for (const QTreeWidgetItem* parent = (*it)->parent(); parent; parent = parent->parent()) ++depth;
    int width = depth * m_tree->indentation() + m_tree->fontMetrics().horizontalAdvance((*it)->text(0)) + 12;
    if (!(*it)->icon(0).isNull()) width += m_tree->iconSize().width() + 4;
    needed = std::max(needed, width);
  }
  needed += 2 * m_tree->frameWidth() + m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tree);
  m_tree->setFixedWidth(std::max(m_treeWidth, needed));
}

void CTreePropSheetEx::SetPageCaptionShown(bool shown) {
  m_caption->setVisible(shown);
  RefreshCaption();
}

QWidget* CTreePropSheetEx::PageOf(const QTreeWidgetItem* item) {
  return item ? reinterpret_cast<QWidget*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* CTreePropSheetEx::FindNode(const QString& name) const {
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    if (m_tree->topLevelItem(i)->text(0) == name) return m_tree->topLevelItem(i);
  return nullptr;
}

QTreeWidgetItem* CTreePropSheetEx::FindItem(const QWidget* page) const {
  if (!page) return nullptr;
  for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
    if (PageOf(*it) == page) return *it;
  return nullptr;
}

void CTreePropSheetEx::AddPage(QWidget* page, const QString& caption, const QIcon& icon) {
  if (!page || GetPageIndex(page) >= 0) return;
  m_pages.push_back({page, caption});
  m_stack->addWidget(page);
  const QString entry = EntryText(caption);
  QTreeWidgetItem* node = FindNode(NodeName(caption));
  QTreeWidgetItem* item = nullptr;
  if (caption.contains(kSeparator)) {
    if (!node) node = new QTreeWidgetItem(m_tree, QStringList(NodeName(caption)));
    item = new QTreeWidgetItem(node, QStringList(entry));
  } else if (node && !PageOf(node)) {
    item = node;
  } else {
    node = item = new QTreeWidgetItem(m_tree, QStringList(caption));
  }
  item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(page)));
  if (!icon.isNull()) item->setIcon(0, icon);
  node->setExpanded(true);
  FitTree();
}

void CTreePropSheetEx::RemovePage(QWidget* page) {
  const int index = GetPageIndex(page);
  if (index < 0) return;
  QTreeWidgetItem* item = FindItem(page);
  if (GetActivePage() == page) {
    // The page of its node, else the first other page; the page going away
    // is not asked whether it may be left.
    QWidget* next = item && item->parent() ? PageOf(item->parent()) : nullptr;
    for (size_t i = 0; !next && i < m_pages.size(); ++i)
      if (m_pages[i].page != page) next = m_pages[i].page;
    m_shown = nullptr;
    m_changing = true;
    if (next) {
      OnPageActivating(next);
      m_stack->setCurrentWidget(next);
      m_shown = next;
      m_tree->setCurrentItem(FindItem(next));
    }
    m_changing = false;
  }
  m_pages.erase(m_pages.begin() + index);
  m_stack->removeWidget(page);
  m_changing = true;
  if (item && item->childCount() > 0)
    item->setData(0, Qt::UserRole, QVariant());
  else
    delete item;
  m_changing = false;
  RefreshCaption();
}

void CTreePropSheetEx::SetPageCaption(QWidget* page, const QString& caption) {
  const int index = GetPageIndex(page);
  if (index < 0) return;
  m_pages[static_cast<size_t>(index)].caption = caption;
  if (QTreeWidgetItem* item = FindItem(page))
    item->setText(0, item->parent() ? EntryText(caption) : NodeName(caption));
  RefreshCaption();
}

QString CTreePropSheetEx::GetPageCaption(const QWidget* page) const {
  const int index = GetPageIndex(page);
  return index < 0 ? QString() : m_pages[static_cast<size_t>(index)].caption;
}

QWidget* CTreePropSheetEx::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)].page : nullptr;
}

int CTreePropSheetEx::GetPageIndex(const QWidget* page) const {
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i].page == page) return static_cast<int>(i);
  return -1;
}

QWidget* CTreePropSheetEx::GetActivePage() const { return m_shown; }

bool CTreePropSheetEx::SetActivePage(QWidget* page) {
  if (GetPageIndex(page) < 0) return false;
  QWidget* active = GetActivePage();
  if (active != page) {
    if (active && !OnPageLeaving(active)) {
      m_changing = true;
      m_tree->setCurrentItem(FindItem(active));
      m_changing = false;
      return false;
    }
    OnPageActivating(page);
    m_stack->setCurrentWidget(page);
    m_shown = page;
  }
  if (QTreeWidgetItem* item = FindItem(page); item && m_tree->currentItem() != item) {
    m_changing = true;
    m_tree->setCurrentItem(item);
    m_changing = false;
  }
  RefreshCaption();
  return true;
}

void CTreePropSheetEx::OnTreeSelection(QTreeWidgetItem* item) {
  if (m_changing) return;
  // A node without a page of its own shows its first entry's page.
  while (item && !PageOf(item) && item->childCount() > 0) item = item->child(0);
  if (QWidget* page = PageOf(item)) SetActivePage(page);
}

void CTreePropSheetEx::RefreshCaption() {
  QString text = GetPageCaption(GetActivePage());
  m_caption->setText(text.replace(kSeparator, QStringLiteral(" - ")));
}

void CTreePropSheetEx::showEvent(QShowEvent* event) {
  if (!m_shown && !m_pages.empty()) SetActivePage(m_pages.front().page);
  FitTree();
  QDialog::showEvent(event);
}

void CTreePropSheetEx::OnPageActivating(QWidget*) {}

bool CTreePropSheetEx::OnPageLeaving(QWidget*) { return true; }
