#pragma once
// EDataTreeModel: a data-explorer tree as a Qt item model: one top item
// (the root, with its caption) and below it the nodes of EDataTreeNode.
// The text of a node is its value's code or label (display mode 0 or 1);
// its icon comes from its level's UI. Window thread.
#include <QAbstractItemModel>
#include <QIcon>
#include <memory>

#include "base/Chaine.h"
#include "framework/vashti/EDataTreeNode.h"

class EDataTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit EDataTreeModel(QObject* parent = nullptr);
  ~EDataTreeModel() override;

  void SetLevels(const EDataExplorerLevels* levels) { m_levels = levels; }
  void SetRootParams(const Chaine& caption, const QIcon& icon);
  // Takes a new tree (null: the root alone).
  void SetTree(std::unique_ptr<EDataTreeNode> root);
  void SetDisplay(int mode);
  int GetDisplay() const { return m_display; }

  EDataTreeNode* GetRoot() const { return m_root.get(); }
  EDataTreeNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const EDataTreeNode* node) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  const EDataExplorerLevels* m_levels = nullptr;
  std::unique_ptr<EDataTreeNode> m_root;
  Chaine m_caption;
  QIcon m_icon;
  int m_display = 0;
};
