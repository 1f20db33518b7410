#pragma once
// ETactileCombo: a touch button that acts as a drop-down list. It keeps
// item texts, shows the chosen one as its caption and, on a tap, opens the
// items as a touch menu under itself; a choice selects the item and tells
// the parent with a command message: the button's control number and the
// combo code of a changed selection (1).
#include <QStringList>
#include <map>

#include "register/touch/CHoverButtonEx.h"

class ETactileCombo : public CHoverButtonEx {
  Q_OBJECT

 public:
  // The notification code of a changed selection; the commands of the
  // menu's items.
  enum { kSelectionChanged = 1, kFirstCommand = 48000, kLastCommand = 49024 };

  explicit ETactileCombo(QWidget* parent = nullptr);

  // Removes every item and empties the caption; the selection stays as it
  // was.
  void ResetContent();
  // Appends an item with icon resource `iconId` (0: none); its number.
  int AddString(const QString& text, unsigned iconId = 0);
  // An unknown item is made with 0.
  void SetItemData(int item, int data);
  int GetItemData(int item);
  int GetCount() const { return m_items.size(); }
  int GetCurSel() const { return m_selected; }
  // Empty for an item that does not exist.
  QString GetLBText(int item) const;
  // Selects `item`: past the items, nothing is selected and the caption
  // stays; a valid item becomes the caption. The selection.
  int SetCurSel(int item);

  // Opens the items as a touch menu under the button; the item chosen, or
  // -1.
  int OpenList();

 private:
  void OnCommand(uint32_t command);

  QStringList m_items;
  std::map<int, unsigned> m_icons;
  std::map<int, int> m_data;
  int m_selected = -1;
};
