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
  RemoveItems();
  QAction* before = nullptr;
  const QList<QAction*> actions = menu->actions();
  const int at = actions.indexOf(placeholder);
  if (at >= 0 && at + 1 < actions.size()) before = actions[at + 1];
  for (int i = 0; i < kSize && !m_entries[i].IsEmpty(); ++i) {
    Chaine name;
    GetDisplayName(name, i);
    // Every "&" of the name shows as itself.
    const QString text = QStringLiteral("&%1 ").arg((i + 1) % 10) + ToQString(name).replace(u'&', QStringLiteral("&&"));
    auto* item = new QAction(text, menu);
    item->setObjectName(QStringLiteral("ctl%1").arg(kFirstCommand + i));
    QObject::connect(item, &QAction::triggered, menu, [open, i] { open(i); });
    menu->insertAction(before, item);
    m_items << item;
  }
  placeholder->setVisible(m_items.isEmpty());
  placeholder->setEnabled(false);
}
