#pragma once
// The families and names of a template list as a two-level tree: each
// family a top-level row, its template names under it. A snapshot of the
// list as it was given.
#include <QAbstractItemModel>
#include <QIcon>
#include <vector>

#include "base/Chaine.h"
#include "device/CDeviceReportList.h"

class CModeleTreeModel : public QAbstractItemModel {
 public:
  explicit CModeleTreeModel(const CDeviceReportList::ModeleList& list, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Whether the row is a family (else a template).
  static bool IsFamily(const QModelIndex& index);
  // The family of a row (its own for a family) and the name of a template
  // row (empty for a family).
  Chaine GetFamily(const QModelIndex& index) const;
  Chaine GetName(const QModelIndex& index) const;

 private:
  struct Family {
    Chaine name;
    std::vector<Chaine> templates;
  };
  std::vector<Family> m_families;
  QIcon m_familyIcon;
  QIcon m_templateIcon;
};
