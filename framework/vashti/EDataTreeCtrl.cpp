#include "framework/vashti/EDataTreeCtrl.h"

#include <QPainter>

#include "framework/qt/QtText.h"
#include "framework/vashti/EDataExplorerCursorCache.h"

EDataTreeCtrl::EDataTreeCtrl(QWidget* parent) : QTreeView(parent), m_model(new EDataTreeModel(this)) {
  setHeaderHidden(true);
  setModel(m_model);
  connect(this, &EDataTreeCtrl::browseFinished, this, &EDataTreeCtrl::TakeResult, Qt::QueuedConnection);
}

EDataTreeCtrl::~EDataTreeCtrl() { WaitForBrowse(); }

void EDataTreeCtrl::WaitForBrowse() {
  if (m_worker.joinable()) m_worker.join();
}

void EDataTreeCtrl::Init(EDataExplorerCursorCache* cache, const EDataExplorerLevels* levels,
                         const Chaine& rootCaption, const QIcon& icon) {
  WaitForBrowse();
  m_cache = cache;
  m_model->SetLevels(levels);
  m_model->SetRootParams(rootCaption, icon);
  m_model->SetTree(nullptr);
}

void EDataTreeCtrl::SetSortLevels(const SortKeyArray& keys, bool redraw) {
  m_sort.SetKeys(keys);
  if (redraw) Refresh();
}

void EDataTreeCtrl::SetHideLevelFlags(const std::vector<int>& levels, int hide, bool redraw) {
  for (int level : levels) m_sort.SetHide(level, hide != 0);
  if (redraw) Refresh();
}

void EDataTreeCtrl::SetDisplay(int mode, bool redraw) {
  m_model->SetDisplay(mode);
  if (redraw) Refresh();
}

void EDataTreeCtrl::SetCompareSource(int source, bool redraw) {
  const bool changed = source != m_compareSource;
  m_compareSource = source;
  if (redraw) Refresh();
  if (changed) NotifySort(EDataExplorerSortDesc::changeCompare);
}

void EDataTreeCtrl::NotifySort(int kind) {
  if (m_notifier) m_notifier->OnSortChanged(kind);
}

void EDataTreeCtrl::Fill() {
  if (!m_cache) return;
  WaitForBrowse();
  OnBrowseStart();
  m_cache->Load();
  const quint64 generation = ++m_generation;
  if (m_fillMode != fillBackground) {
    Install(EDataTreeNode::Build(m_cache->Rows(), m_sort.GetKeys(), m_compareSource));
    OnBrowseDone();
    return;
  }
  // The worker gets its own copy of the rows' values (their records it
  // needs not): the window may change the cache while it builds.
  std::vector<EDataExplorerCursor::Row> rows;
  rows.reserve(m_cache->Rows().size());
  for (const EDataExplorerCursor::Row& row : m_cache->Rows()) rows.push_back({row.position, row.values, {}});
  m_worker = std::thread([this, rows = std::move(rows), keys = m_sort.GetKeys(), compare = m_compareSource,
                          generation] {
    m_cache->CursorLock(true);
    std::unique_ptr<EDataTreeNode> root = EDataTreeNode::Build(rows, keys, compare);
    m_cache->CursorUnlock();
    {
      std::lock_guard<std::mutex> lock(m_resultLock);
      m_result = std::move(root);
      m_resultGeneration = generation;
    }
    emit browseFinished(generation);
  });
}

void EDataTreeCtrl::FinishBrowse() {
  if (!IsBrowsing()) return;
  TakeResult(m_generation);
}

void EDataTreeCtrl::TakeResult(quint64 generation) {
  WaitForBrowse();
  std::unique_ptr<EDataTreeNode> root;
  {
    std::lock_guard<std::mutex> lock(m_resultLock);
    if (generation != m_generation || m_resultGeneration != generation || !m_result) return;
    root = std::move(m_result);
  }
  Install(std::move(root));
  OnBrowseDone();
}

void EDataTreeCtrl::Install(std::unique_ptr<EDataTreeNode> root) {
  m_model->SetTree(std::move(root));
  expandAll();
  viewport()->update();
}

void EDataTreeCtrl::Refresh() {
  if (!m_cache) return;
  const EDataExplorerTag selected = Selected();
  m_model->SetTree(EDataTreeNode::Build(m_cache->Rows(), m_sort.GetKeys(), m_compareSource));
  expandAll();
  Select(selected);
  viewport()->update();
}

void EDataTreeCtrl::RefreshDeletedNode(const EDataExplorerTag&) { Refresh(); }

EDataExplorerTag EDataTreeCtrl::Selected() const {
  const EDataTreeNode* node = m_model->NodeOf(currentIndex());
  return node ? node->GetTag() : EDataExplorerTag();
}

bool EDataTreeCtrl::Select(const EDataExplorerTag& tag) {
  EDataTreeNode* node = m_model->GetRoot()->Find(tag);
  if (!node) {
    setCurrentIndex(m_model->IndexOf(m_model->GetRoot()));
    return false;
  }
  setCurrentIndex(m_model->IndexOf(node));
  return true;
}

void EDataTreeCtrl::MoveSelectedLevelUp() { MoveSelectedLevel(-1); }
void EDataTreeCtrl::MoveSelectedLevelDown() { MoveSelectedLevel(1); }

void EDataTreeCtrl::MoveSelectedLevel(int direction) {
  const EDataTreeNode* node = m_model->NodeOf(currentIndex());
  if (!node || node->GetLevel() < 0) return;
  const SortKeyArray& keys = m_sort.GetKeys();
  const int from = m_sort.PositionOf(node->GetLevel());
  int to = from + direction;
  while (to >= 0 && to < static_cast<int>(keys.size()) && keys[to].hide) to += direction;
  if (from < 0 || to < 0 || to >= static_cast<int>(keys.size())) return;
  m_sort.Swap(from, to);
  Refresh();
  setCurrentIndex(m_model->IndexOf(m_model->GetRoot()));
  NotifySort(EDataExplorerSortDesc::changeOrder);
}

void EDataTreeCtrl::paintEvent(QPaintEvent* event) {
  QTreeView::paintEvent(event);
  if (!m_cache || !m_cache->IsEmpty() || m_emptyText.IsEmpty()) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, ToQString(m_emptyText));
}
