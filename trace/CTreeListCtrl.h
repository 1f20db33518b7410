#pragma once
// A tree whose nodes carry several texts side by side under column
// headers. Clicking anywhere on a row selects its node; the columns scroll
// sideways together with their headers when they are wider than the view.
#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <vector>

class CTreeListCtrl : public QTreeWidget {
 public:
  explicit CTreeListCtrl(QWidget* parent = nullptr);

  // Inserts a column at `index` (at the end when past it) with its header
  // text, alignment and width in pixels; every node gets an empty text
  // there. Returns the column's index.
  int InsertColumn(int index, const QString& header, Qt::Alignment alignment, int width);
  int GetColumnCount() const { return static_cast<int>(m_Alignments.size()); }

  // Inserts a node as the last child of `parent` (null: the top level),
  // with `text` in column 0, empty texts in the others and image `image`
  // of the image list.
  QTreeWidgetItem* InsertItem(const QString& text, int image, QTreeWidgetItem* parent);
  // Sets the text of `node` in `column`; false when there is no such column.
  bool SetItemText(QTreeWidgetItem* node, int column, const QString& text);
  void DeleteAllItems();

  void SetImageList(const QList<QIcon>& images) { m_Images = images; }

 private:
  std::vector<Qt::Alignment> m_Alignments;
  QList<QIcon> m_Images;
};
