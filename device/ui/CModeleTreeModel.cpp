#include "device/ui/CModeleTreeModel.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "framework/qt/QtText.h"

namespace {

// Image `n` of the tree's image list, 16 pixels square.
QPixmap TreeImage(int n) {
  QSvgRenderer renderer(QStringLiteral(":/device/ui/8857-%1.svg").arg(n));
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (renderer.isValid()) {
    QPainter painter(&image);
    renderer.render(&painter);
  }
  return QPixmap::fromImage(image);
}

// An icon of the image and its selected image.
QIcon TreeIcon(int normal, int selected) {
  QIcon icon;
  icon.addPixmap(TreeImage(normal), QIcon::Normal);
  icon.addPixmap(TreeImage(selected), QIcon::Selected);
  return icon;
}

// Internal id of a row: 0 for a family, else its family's row plus one.
constexpr quintptr kFamilyId = 0;

}  // namespace

CModeleTreeModel::CModeleTreeModel(const CDeviceReportList::ModeleList& list, QObject* parent)
    : QAbstractItemModel(parent), m_familyIcon(TreeIcon(0, 1)), m_templateIcon(TreeIcon(2, 3)) {
  for (const auto& [family, names] : list) {
    Family entry{family, {}};
    for (int i = 0; i < names.GetSize(); ++i) entry.templates.push_back(names[i]);
    m_families.push_back(std::move(entry));
  }
}

QModelIndex CModeleTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return QModelIndex();
  if (!parent.isValid()) return createIndex(row, column, kFamilyId);
  return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex CModeleTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kFamilyId) return QModelIndex();
  return createIndex(static_cast<int>(child.internalId() - 1), 0, kFamilyId);
}

int CModeleTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(m_families.size());
  if (parent.column() != 0 || parent.internalId() != kFamilyId) return 0;
  return static_cast<int>(m_families[parent.row()].templates.size());
}

int CModeleTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool CModeleTreeModel::IsFamily(const QModelIndex& index) { return index.isValid() && index.internalId() == kFamilyId; }

Chaine CModeleTreeModel::GetFamily(const QModelIndex& index) const {
  if (!index.isValid()) return Chaine();
  const size_t row = IsFamily(index) ? index.row() : index.internalId() - 1;
  return m_families[row].name;
}

Chaine CModeleTreeModel::GetName(const QModelIndex& index) const {
  if (!index.isValid() || IsFamily(index)) return Chaine();
  return m_families[index.internalId() - 1].templates[index.row()];
}

QVariant CModeleTreeModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return QVariant();
  const bool family = IsFamily(index);
  if (role == Qt::DisplayRole) return ToQString(family ? GetFamily(index) : GetName(index));
  if (role == Qt::DecorationRole) return family ? m_familyIcon : m_templateIcon;
  return QVariant();
}
