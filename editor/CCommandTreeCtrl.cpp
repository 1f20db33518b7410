#include "editor/CCommandTreeCtrl.h"

#include <QDrag>
#include <QMimeData>
#include <algorithm>

#include "device/CDeviceUI.h"
#include "device/DeviceResources.h"
#include "device/config/CDevicesConfiguration.h"
#include "editor/PlemoraResources.h"
#include "framework/qt/QtText.h"

namespace {

// The device library's words of the sort.
enum : unsigned { kBeginWord = 8922, kEndWord = 8923, kNotWord = 8932 };

bool StartsNoCase(const Chaine& text, const Chaine& word) {
  return !word.IsEmpty() && text.GetLength() >= word.GetLength() && text.Left(word.GetLength()).EqualsNoCase(word);
}

Chaine Normalised(const Chaine& name) {
  static const Chaine begin = DeviceText(kBeginWord), end = DeviceText(kEndWord), no = DeviceText(kNotWord);
  if (StartsNoCase(name, end)) return begin + name.Mid(end.GetLength(), name.GetLength());
  if (StartsNoCase(name, no)) return name.Mid(no.GetLength(), name.GetLength());
  return name;
}

}  // namespace

int CompareCommandNames(const Chaine& a, const Chaine& b) {
  const Chaine x = Normalised(a), y = Normalised(b);
  const auto* p = reinterpret_cast<const unsigned char*>(x.GetString());
  const auto* q = reinterpret_cast<const unsigned char*>(y.GetString());
  const int n = std::min(x.GetLength(), y.GetLength());
  for (int i = 0; i < n; ++i)
    if (p[i] != q[i]) return p[i] < q[i] ? -1 : 1;
  return x.GetLength() < y.GetLength() ? -1 : x.GetLength() > y.GetLength() ? 1 : 0;
}

CCommandTreeCtrl::CCommandTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(kPaneId));
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

CCommandTreeCtrl::~CCommandTreeCtrl() = default;

void CCommandTreeCtrl::FillCommands() {
  clear();
  m_classItems.clear();
  const PTableau<int64_t> classes = CDevicesConfiguration::GetOutputDevices();
  for (int i = 0; i < classes.GetSize(); ++i) {
    auto* item = new QTreeWidgetItem(this, QStringList(ToQString(CDevicesConfiguration::GetDeviceClassName(classes[i]))));
    const QImage icon = CDeviceUI::GetDeviceIcon(classes[i], -1, -1);
    if (!icon.isNull()) item->setIcon(0, QIcon(QPixmap::fromImage(icon)));
    m_classItems.push_back(item);
    std::vector<Chaine> names;
    const PTableau<Chaine> commands = CDevicesConfiguration::GetSupportedCommands(classes[i], true);
    for (int c = 0; c < commands.GetSize(); ++c) names.push_back(commands[c]);
    // Names that compare equal keep the order the library gives them.
    std::stable_sort(names.begin(), names.end(),
                     [](const Chaine& a, const Chaine& b) { return CompareCommandNames(a, b) < 0; });
    for (const Chaine& name : names) {
      auto* command = new QTreeWidgetItem(item, QStringList(ToQString(name)));
      command->setIcon(0, item->icon(0));
    }
  }
}

QMimeData* CCommandTreeCtrl::CreateDragData(const QTreeWidgetItem* item) {
  // A command is an item under a class; a class without commands is no
  // command.
  if (!item || !item->parent()) return nullptr;
  const QString text = QStringLiteral("${#") + item->text(0) + QStringLiteral("#}");
  auto* data = new QMimeData;
  data->setText(text);
  data->setData(QStringLiteral("text/rtf"), text.toUtf8());
  return data;
}

void CCommandTreeCtrl::OnBeginDrag(QTreeWidgetItem* item) {
  if (!item) return;
  setCurrentItem(item);
  if (QMimeData* data = CreateDragData(item)) ExecDrag(data);
}

void CCommandTreeCtrl::startDrag(Qt::DropActions) { OnBeginDrag(currentItem()); }

void CCommandTreeCtrl::ExecDrag(QMimeData* data) {
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction);
}
