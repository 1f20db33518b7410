#pragma once
// EDataTreeCtrl: a tree view of the records of a cursor cache, grouped by
// the values of its levels in the order of its sort description. Fill
// reads the records on the window thread and builds the tree either at
// once or on a worker thread (the fill setting): the worker builds under
// the cursor lock and hands the tree back by a queued signal, so the
// window only ever touches the model on its own thread.
#include <QTreeView>
#include <memory>
#include <mutex>
#include <thread>

#include "base/Chaine.h"
#include "framework/vashti/EDataExplorer.h"
#include "framework/vashti/EDataTreeModel.h"

class EDataExplorerCursorCache;

class EDataTreeCtrl : public QTreeView {
  Q_OBJECT
 public:
  // Fill settings: the tree built by a worker thread, or at once.
  enum { fillBackground = 0, fillDirect = 1 };

  explicit EDataTreeCtrl(QWidget* parent = nullptr);
  ~EDataTreeCtrl() override;

  // The cache shown (not owned), with the root's caption and icon.
  void Init(EDataExplorerCursorCache* cache, const EDataExplorerLevels* levels, const Chaine& rootCaption,
            const QIcon& icon);
  EDataExplorerCursorCache* GetCache() const { return m_cache; }
  void SetEmptyText(const Chaine& text) { m_emptyText = text; }
  const Chaine& GetEmptyText() const { return m_emptyText; }
  void SetRootParams(const Chaine& caption, const QIcon& icon) { m_model->SetRootParams(caption, icon); }

  const EDataExplorerSortDesc& GetSortDesc() const { return m_sort; }
  void SetSortLevels(const SortKeyArray& keys, bool redraw);
  // Sets the hide flag of each level of `levels`.
  void SetHideLevelFlags(const std::vector<int>& levels, int hide, bool redraw);
  // 0 codes, 1 labels.
  void SetDisplay(int mode, bool redraw);
  int GetDisplay() const { return m_model->GetDisplay(); }
  // 1 by code, 0 by label.
  void SetCompareSource(int source, bool redraw);
  int GetCompareSource() const { return m_compareSource; }
  void SetFillMode(uint32_t mode) { m_fillMode = mode; }
  uint32_t GetFillMode() const { return m_fillMode; }
  void SetSortNotifier(EDataExplorerSortDesc::INotifier* notifier) { m_notifier = notifier; }

  // Reads the records and builds the tree.
  void Fill();
  // Builds the tree again from the cache, keeping the selected node when
  // it still exists.
  void Refresh();
  void RefreshDeletedNode(const EDataExplorerTag& tag);
  // Whether a worker is building the tree.
  bool IsBrowsing() const { return m_worker.joinable(); }
  // Waits for a running worker to end (its tree is installed later, by the
  // queued signal). Owners call it before they free the cache.
  void WaitForBrowse();
  // Waits for a running worker and shows its tree at once (the queued
  // signal then finds nothing left to take): for an owner that cannot go
  // on without the tree.
  void FinishBrowse();

  // The tag of the selected node; the root's (no level) when none.
  EDataExplorerTag Selected() const;
  // Selects the node of `tag`; false when the tree has none.
  bool Select(const EDataExplorerTag& tag);
  // Moves the level of the selected node one shown place up or down.
  void MoveSelectedLevelUp();
  void MoveSelectedLevelDown();

  EDataTreeModel* GetModel() const { return m_model; }

 signals:
  void browseFinished(quint64 generation);

 protected:
  virtual void OnBrowseStart() {}
  virtual void OnBrowseDone() {}
  void paintEvent(QPaintEvent* event) override;

 private:
  void TakeResult(quint64 generation);
  void Install(std::unique_ptr<EDataTreeNode> root);
  void MoveSelectedLevel(int direction);
  void NotifySort(int kind);

  EDataExplorerCursorCache* m_cache = nullptr;
  EDataTreeModel* m_model;
  EDataExplorerSortDesc m_sort;
  EDataExplorerSortDesc::INotifier* m_notifier = nullptr;
  Chaine m_emptyText;
  int m_compareSource = 1;
  uint32_t m_fillMode = fillBackground;

  std::thread m_worker;
  std::mutex m_resultLock;
  std::unique_ptr<EDataTreeNode> m_result;
  quint64 m_resultGeneration = 0;
  quint64 m_generation = 0;
};
