#pragma once
// EDicoTreeCtrl: the tree of a data dictionary's tables and their
// variables. Each item passes AcceptItem before it shows (a table refused
// hides its variables); the tables sort by their caption, the variables
// keep the dictionary's order. A variable dragged away offers, as plain
// text, its output format with %1 its name, %2 its width and %3 its
// caption: the format of its type category when one is set, else the
// default one. FindNext finds the next variable whose name begins with a
// text.
#include <QTreeView>
#include <map>
#include <memory>

#include "base/Chaine.h"

class DDicoBase;
class DVariable;
class QMimeData;
class QSortFilterProxyModel;

class EDicoTreeCtrl : public QTreeView {
 public:
  explicit EDicoTreeCtrl(QWidget* parent = nullptr);
  ~EDicoTreeCtrl() override;

  // The dictionary (or table) whose children the tree shows; not owned.
  // `flags` is kept for callers that pass one.
  void SetRoot(DDicoBase* root, int flags);
  DDicoBase* GetRoot() const { return m_root; }
  // Shows the dictionary again, each item asked AcceptItem anew.
  void Update();
  // Sorts the tables by caption.
  void SortItems();

  void SetDefOutputFormat(const Chaine& format) { m_defaultFormat = format; }
  void SetOutputFormat(const Chaine& format, int category) { m_formats[category] = format; }
  // The text a drag of `variable` offers.
  Chaine GetOutputText(const DVariable& variable) const;

  // The next shown variable after `start` (none: after the current item,
  // or from the top) whose name begins with `text`, without regard to
  // case; with `wrap` the search goes on from the top. Invalid when none.
  QModelIndex FindNext(const Chaine& text, const QModelIndex& start, bool wrap) const;
  // Ends the drag under way, if any; nothing is dropped.
  void CancelDrag();
  bool IsDragging() const { return m_dragging; }

  // The item of a shown index; null for none.
  DDicoBase* GetItem(const QModelIndex& index) const;
  // The shown index of `item`; invalid when it is not shown.
  QModelIndex GetIndex(const DDicoBase* item) const;
  // The data a drag of `index` offers; null unless it shows a variable.
  QMimeData* CreateDragData(const QModelIndex& index) const;

  // True shows `item`.
  virtual bool AcceptItem(const DDicoBase& item);

  class Model;

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  // Runs the drag of `data` (taken); replaced by tests.
  virtual void ExecDrag(QMimeData* data);

 private:
  DDicoBase* m_root = nullptr;
  std::unique_ptr<Model> m_model;
  QSortFilterProxyModel* m_proxy;
  Chaine m_defaultFormat;
  std::map<int, Chaine> m_formats;
  bool m_dragging = false;
};
