#pragma once
// CTreeFormat: the display formats in a tree, one node per category
// ("Texte", "Entier", "Décimal", "Date", "Heure", "Booléen") holding its
// formats; a format's item carries its name (the item's identifier), a
// category's none. The default format of a category is shown in bold.
#include <QTreeWidget>

#include "base/Chaine.h"

class CListFormat;

class CTreeFormat : public QTreeWidget {
 public:
  explicit CTreeFormat(QWidget* parent = nullptr);
  // Shows the formats of `list` (kept, not owned); `category` -1 shows
  // every category, `expand` 1 opens the nodes.
  void Init(CListFormat* list, int category, int expand);
  // Builds the tree again from the list.
  void Fill(int category, int expand);
  // The identifier of an item: its format's name; empty for a category.
  static Chaine GetIdentifier(const QTreeWidgetItem* item);
  Chaine GetSelectedIdentifier() const;
  // Selects the item of format `name`; false when there is none.
  bool SelectFormat(const Chaine& name);

 private:
  CListFormat* m_list = nullptr;
};

// The format dialogs: a new format of the category chosen in the tree (or
// the text category), and the modification of the selected user format.
// 1 when the list changed, 0 otherwise.
int WizardCreateFormat(CListFormat& list, CTreeFormat& tree, QWidget* parent);
int DlgModifyFormat(CListFormat& list, const Chaine& name, QWidget* parent);
