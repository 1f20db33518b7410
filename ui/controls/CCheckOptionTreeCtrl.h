#pragma once
// CCheckOptionTreeCtrl: the option tree of the import, synchronisation and
// voucher pages: groups and check items added under numeric ids, each item
// carrying a value of the page's.
#include <QHash>
#include <QTreeWidget>
#include <cstdint>

class CCheckOptionTreeCtrl : public QTreeWidget {
 public:
  CCheckOptionTreeCtrl(int id, QWidget* parent);

  // A group node under `parent` (null: at the top), after `after` (null:
  // last); the id then finds it (a group id given twice finds the last).
  QTreeWidgetItem* AddGroup(int id, const QString& text, QTreeWidgetItem* parent = nullptr, bool expanded = false,
                            QTreeWidgetItem* after = nullptr);
  // A check item: null when the id is 0 or used already, the tree left
  // unchanged.
  QTreeWidgetItem* AddItem(int id, const QString& text, QTreeWidgetItem* parent, int selectedImage, int image,
                           QTreeWidgetItem* after = nullptr, intptr_t value = 0);

  QTreeWidgetItem* GetItem(int id) const { return m_items.value(id, nullptr); }
  intptr_t GetItemValue(const QTreeWidgetItem* item) const { return m_values.value(item, 0); }
  // The image of an item (the selected one when `selected`).
  static int GetImage(const QTreeWidgetItem* item, bool selected);

 private:
  QTreeWidgetItem* Insert(int id, const QString& text, QTreeWidgetItem* parent, QTreeWidgetItem* after, bool uniqueId);

  QHash<int, QTreeWidgetItem*> m_items;
  QHash<const QTreeWidgetItem*, intptr_t> m_values;
};
