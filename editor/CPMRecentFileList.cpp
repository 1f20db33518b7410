#include "editor/CPMRecentFileList.h"

#include <QAction>
#include <QMenu>

#include "device/CDeviceModele.h"
#include "editor/TemplatePaths.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"

namespace {

Chaine RecentEntryName(int index) {
  Chaine name;
  name.Format(CPMRecentFileList::kEntryFormat, index + 1);
  return name;
}

}  // namespace

CPMRecentFileList::CPMRecentFileList() : m_entries(kSize) {}

CPMRecentFileList::~CPMRecentFileList() { RemoveItems(); }

void CPMRecentFileList::RemoveItems() {
  for (const QPointer<QAction>& item : m_items) delete item.data();
  m_items.clear();
}

void CPMRecentFileList::ReadList() {
  const ERegKey section(kSection);
  for (int i = 0; i < kSize; ++i) m_entries[i] = section[RecentEntryName(i)].Get(Chaine());
}

void CPMRecentFileList::WriteList() const {
  const ERegKey section(kSection);
  for (int i = 0; i < kSize; ++i) {
    ERegValue value = section[RecentEntryName(i)];
    if (m_entries[i].IsEmpty())
      value.Delete();
    else
      value.Set(m_entries[i]);
  }
}

void CPMRecentFileList::Add(const Chaine& path) {
  const Chaine canonical = CanonicalTemplatePath(path);
  if (canonical.IsEmpty()) return;
  int at = kSize - 1;
  for (int i = 0; i < kSize; ++i)
    if (m_entries[i] == canonical) {
      at = i;
      break;
    }
  for (int i = at; i > 0; --i) m_entries[i] = m_entries[i - 1];
  m_entries[0] = canonical;
}

void CPMRecentFileList::Remove(int index) {
  if (index < 0 || index >= kSize) return;
  for (int i = index; i + 1 < kSize; ++i) m_entries[i] = m_entries[i + 1];
  m_entries[kSize - 1].Empty();
}

bool CPMRecentFileList::GetDisplayName(Chaine& name, int index) const {
  name.Empty();
  if (index < 0 || index >= kSize || m_entries[index].IsEmpty()) return false;
  CDeviceModele modele;
  if (!modele.Open(m_entries[index], false)) return false;
  name = modele.GetDisplayName();
  return !name.IsEmpty();
}

void CPMRecentFileList::UpdateMenu(QMenu* menu, QAction* placeholder, const std::function<void(int)>& open) {
  // The items stay from one update to the next, their texts renewed: a
  // menu being opened keeps the items it holds.
  if (m_items.size() != kSize || m_items.contains(nullptr) || m_items.front()->parent() != menu) {
    RemoveItems();
    const QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(placeholder);
    QAction* before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
    for (int i = 0; i < kSize; ++i) {
      auto* item = new QAction(menu);
      item->setObjectName(QStringLiteral("ctl%1").arg(kFirstCommand + i));
      menu->insertAction(before, item);
      m_items << item;
    }
  }
  // The entries up to the first empty one.
  bool any = false, listing = true;
  for (int i = 0; i < kSize; ++i) {
    QAction* item = m_items[i];
    listing = listing && !m_entries[i].IsEmpty();
    const bool shown = listing;
    item->setVisible(shown);
    QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
    if (!shown) continue;
    any = true;
    Chaine name;
    GetDisplayName(name, i);
    // Every "&" of the name shows as itself.
    item->setText(QStringLiteral("&%1 ").arg((i + 1) % 10) + ToQString(name).replace(u'&', QStringLiteral("&&")));
    QObject::connect(item, &QAction::triggered, menu, [open, i] { open(i); });
  }
  placeholder->setVisible(!any);
  placeholder->setEnabled(false);
}
