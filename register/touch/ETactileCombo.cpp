#include "register/touch/ETactileCombo.h"

#include "base/Chaine.h"
#include "framework/qt/QtText.h"
#include "register/touch/menu/ETactileMenu.h"
#include "ui/controls/ECommandMessage.h"

ETactileCombo::ETactileCombo(QWidget* parent) : CHoverButtonEx(parent) {
  connect(this, &QAbstractButton::clicked, this, [this] { OpenList(); });
}

void ETactileCombo::ResetContent() {
  m_items.clear();
  m_icons.clear();
  m_data.clear();
  setText(QString());
}

int ETactileCombo::AddString(const QString& text, unsigned iconId) {
  const int item = m_items.size();
  m_items.append(text);
  m_icons[item] = iconId;
  m_data[item] = 0;
  return item;
}

void ETactileCombo::SetItemData(int item, int data) { m_data[item] = data; }

int ETactileCombo::GetItemData(int item) { return m_data[item]; }

QString ETactileCombo::GetLBText(int item) const {
  return item >= 0 && item < m_items.size() ? m_items[item] : QString();
}

int ETactileCombo::SetCurSel(int item) {
  if (item >= m_items.size() || item < 0) item = -1;
  m_selected = item;
  if (item >= 0) setText(m_items[item]);
  return m_selected;
}

int ETactileCombo::OpenList() {
  ETactileMenu menu;
  const int count = std::min<int>(m_items.size(), kLastCommand - kFirstCommand + 1);
  for (int item = 0; item < count; ++item) {
    const auto icon = m_icons.find(item);
    menu.AppendIconItem(kMenuOwnerDraw, kFirstCommand + item, FromQString(m_items[item]),
                        icon == m_icons.end() ? 0 : icon->second);
  }
  menu.SetOwner(this);
  const uint32_t command = menu.TrackPopupMenu(mapToGlobal(rect().bottomLeft() + QPoint(0, 1)));
  menu.DestroyOwnerDrawn();
  OnCommand(command);
  return command >= kFirstCommand && command <= kLastCommand ? static_cast<int>(command - kFirstCommand) : -1;
}

void ETactileCombo::OnCommand(uint32_t command) {
  if (command < kFirstCommand || command > kLastCommand) return;
  SetCurSel(static_cast<int>(command - kFirstCommand));
  SendCommandMessage(parentWidget(), GetControlId(this), kSelectionChanged, this);
}
