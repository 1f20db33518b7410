#include "ui/grid/EPropFields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIniFile.h"
#include "framework/quenti/QuentiFolders.h"
#include "ui/controls/ECommandMessage.h"
#include "ui/controls/EListBox.h"
#include "ui/controls/GDragListBox.h"
#include "ui/grid/GridLinks.h"
#include "ui/layout/GLayoutSettings.h"

namespace {

// Roles of the tree items and list entries.
constexpr int kRoleId = Qt::UserRole;         // tree: the item's dictionary id; list: the field
constexpr int kRoleImage = Qt::UserRole + 1;  // tree: its image; list: the nearest link
constexpr int kRoleTable = Qt::UserRole + 2;  // tree: the table a node stands for

constexpr int LBN_SELCHANGE = 1;

Chaine Section(std::pair<uint32_t, uint32_t> key) {
  Chaine name;
  name.Format("%u-%u", key.first, key.second);
  return name;
}

}  // namespace

// --- columns of a layout ---------------------------------------------------------

std::vector<EPropFields::Column> EPropFields::ReadColumns(const GLayoutSettings& layout) {
  std::vector<Column> columns;
  for (int n = 1; n <= layout.GetColumnCount(); ++n) {
    Column column;
    uint32_t flags = 0;
    int width = 0, linkCount = 0;
    if (!layout.ReadColumn(n, column.field, flags, width, linkCount, true) || column.field == 0) continue;
    if (linkCount > 0) {
      layout.ReadLinks(column.field, column.links, linkCount);
      std::reverse(column.links.begin(), column.links.end());
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

void EPropFields::RewriteColumns(GLayoutSettings& layout, const std::vector<Column>& columns,
                                 const std::map<uint32_t, int>* shownWidths) {
  // The former entries: field and width.
  std::vector<std::pair<uint32_t, int>> former;
  for (int n = 1; n <= layout.GetColumnCount(); ++n) {
    uint32_t field = 0, flags = 0;
    int width = 0, linkCount = 0;
    if (layout.ReadColumn(n, field, flags, width, linkCount, true) && field) former.emplace_back(field, width);
  }
  layout.ClearColumns();
  int c = 0;
  for (const Column& column : columns) {
    const auto old = std::find_if(former.begin(), former.end(), [&](const auto& f) { return f.first == column.field; });
    int width = old == former.end() ? 0 : old->second;
    if (shownWidths) {
      if (const auto shown = shownWidths->find(column.field); shown != shownWidths->end()) width = shown->second;
    }
    layout.WriteColumn(++c, column.field, width, 0, column.links.empty() ? nullptr : &column.links);
  }
  layout.SetColumnCount(c);
}

// --- the page ------------------------------------------------------------------------

EPropFields::EPropFields(EGridPropSheet* sheet) : EGridPropPage(sheet, IDD) {
  setWindowTitle(QStringLiteral("Champs"));
  // A file of the page's own, made in the user's private folder.
  m_scratch = Chaine::GetTempFileNameIn(GetTempAppDirectory(), "Grid");
  if (EDataTable* data = sheet->GetGrid()->GetData()) m_table = data->GetRubric();
}

EPropFields::~EPropFields() {
  if (!m_scratch.IsEmpty()) ::unlink(m_scratch.GetString());
}

bool EPropFields::ReadScratch(std::pair<uint32_t, uint32_t> key, Column& column) const {
  if (m_scratch.IsEmpty()) return false;
  const EIniFile ini(m_scratch);
  const Chaine section = Section(key);
  unsigned field = 0, count = 0;
  if (std::sscanf(ini.GetString(section.GetString(), "Variable").GetString(), "%u", &field) != 1 ||
      std::sscanf(ini.GetString(section.GetString(), "NbLink").GetString(), "%u", &count) != 1 ||
      count > GLayoutSettings::kMaxColumns)
    return false;
  column.field = field;
  column.links.clear();
  for (unsigned i = 0; i < count; ++i) {
    Chaine name;
    name.Format("%u-Link%u", field, i);
    unsigned link = 0;
    if (std::sscanf(ini.GetString(section.GetString(), name.GetString()).GetString(), "%u", &link) != 1) return false;
    column.links.push_back(link);
  }
  return true;
}

bool EPropFields::WriteScratch(const Column& column) {
  if (m_scratch.IsEmpty()) return false;
  EIniFile ini(m_scratch);
  const Chaine section = Section(column.Key());
  Chaine value;
  value.Format("%u", column.field);
  bool ok = ini.WritePrivateProfileStringA(section.GetString(), "Variable", value.GetString());
  value.Format("%u", static_cast<unsigned>(column.links.size()));
  ok = ok && ini.WritePrivateProfileStringA(section.GetString(), "NbLink", value.GetString());
  for (size_t i = 0; ok && i < column.links.size(); ++i) {
    Chaine name;
    name.Format("%u-Link%u", column.field, static_cast<unsigned>(i));
    value.Format("%u", column.links[i]);
    ok = ini.WritePrivateProfileStringA(section.GetString(), name.GetString(), value.GetString());
  }
  return ok;
}

Chaine EPropFields::Title(uint32_t id) const {
  const DDicoHandler* handler = m_table ? m_table->GetDicoHandler() : nullptr;
  const DDicoBase* item = handler ? handler->GetItem(id) : nullptr;
  if (!item) {
    Chaine number;
    number.Format("%u", id);
    return number;
  }
  return item->GetHeader().IsEmpty() ? item->GetName() : item->GetHeader();
}

bool EPropFields::Excluded(const std::vector<uint32_t>* list, uint32_t id) const {
  return list && std::find(list->begin(), list->end(), id) != list->end();
}

int EPropFields::ImageOf(const QTreeWidgetItem* item) { return item ? item->data(0, kRoleImage).toInt() : -1; }

void EPropFields::SetImage(QTreeWidgetItem* item, int image) {
  static const QStyle::StandardPixmap kPixmaps[] = {QStyle::SP_DirIcon, QStyle::SP_FileIcon,
                                                    QStyle::SP_DialogApplyButton};
  item->setData(0, kRoleImage, image);
  item->setIcon(0, style()->standardIcon(kPixmaps[image]));
}

void EPropFields::OnCreate() {
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("ctl%1").arg(IDC_TREE));
  m_tree->setHeaderHidden(true);
  m_list = new GDragListBox(IDC_LIST, this);
  m_list->EnableNew(false);
  m_add = new QPushButton(QStringLiteral("&Ajouter"), this);
  m_add->setObjectName(QStringLiteral("ctl%1").arg(IDC_ADD));
  m_add->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  m_remove = new QPushButton(QStringLiteral("&Supprimer"), this);
  m_remove->setObjectName(QStringLiteral("ctl%1").arg(IDC_REMOVE));
  m_remove->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  Chaine title;
  title.LoadString(IDS_COLUMNS);
  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_add);
  buttons->addWidget(m_remove);
  buttons->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(ToQString(title), this));
  right->addWidget(m_list);
  auto* box = new QHBoxLayout(this);
  box->addWidget(m_tree);
  box->addLayout(buttons);
  box->addLayout(right);

  // The columns: those the layout stores, else those the grid shows.
  std::vector<Column> columns = ReadColumns(*GetSheet()->GetLayout());
  if (columns.empty()) {
    const EGrid* grid = GetSheet()->GetGrid();
    for (int place = 0; place < grid->GetNbCols(); ++place) {
      uint32_t field = 0, flags = 0;
      int width = 0;
      if (grid->GetColumnInfo(place, field, width, flags)) columns.push_back(Column{field, {}});
    }
  }
  for (const Column& column : columns) {
    if (ListRowOf(column.Key()) >= 0) continue;
    WriteScratch(column);
    AppendEntry(column);
  }
  if (m_list->GetList()->count()) m_list->GetList()->setCurrentRow(0);

  if (m_table) {
    auto* root = new QTreeWidgetItem(m_tree, {ToQString(Title(m_table->GetAccelerator()))});
    root->setData(0, kRoleId, m_table->GetAccelerator());
    root->setData(0, kRoleTable, m_table->GetAccelerator());
    SetImage(root, imageNode);
    AddFields(root, m_table, nullptr, 0);
    AddLinks(root, m_table);
    root->setExpanded(true);
    m_tree->scrollToItem(root);
  }
  UpdateButtons(nullptr);

  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelection(); });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
    OnTreeSelection();
    if (m_add->isEnabled()) OnAdd();
  });
  connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
  connect(m_list->GetList(), &QListWidget::currentRowChanged, this, [this] { OnListSelection(); });
}

void EPropFields::AppendEntry(const Column& column) {
  auto* entry = new QListWidgetItem(ToQString(Title(column.field)), m_list->GetList());
  entry->setData(kRoleId, column.Key().first);
  entry->setData(kRoleImage, column.Key().second);
}

int EPropFields::ListRowOf(std::pair<uint32_t, uint32_t> key) const {
  const QListWidget* list = m_list->GetList();
  for (int row = 0; row < list->count(); ++row) {
    const QListWidgetItem* entry = list->item(row);
    if (entry->data(kRoleId).toUInt() == key.first && entry->data(kRoleImage).toUInt() == key.second) return row;
  }
  return -1;
}

void EPropFields::AddFields(QTreeWidgetItem* node, DRubricTable* table, const DKey* linkKey, uint32_t nearestLink) {
  const std::vector<uint32_t>* excluded = GetSheet()->GetRubricList();
  for (int i = 0; i < table->GetChildCount(); ++i) {
    const auto* field = dynamic_cast<const DVariable*>(table->GetChild(i));
    if (!field || Excluded(excluded, field->GetAccelerator()) || !field->IsForCurrentCountry()) continue;
    bool keyField = false;
    for (int s = 0; linkKey && s < linkKey->GetNbSegments(); ++s) keyField |= linkKey->GetSegment(s).variable == field;
    if (keyField) continue;
    // Fields that a grid can show, or marked to be shown.
    const bool shown = (field->GetFlags() & kFlagShown) ||
                       (field->IsBufferOK() && !field->IsBlob() && !field->IsDicoCalc());
    if (!shown) continue;
    auto* item = new QTreeWidgetItem(node, {ToQString(Title(field->GetAccelerator()))});
    item->setData(0, kRoleId, field->GetAccelerator());
    SetImage(item, ListRowOf({field->GetAccelerator(), nearestLink}) >= 0 ? imageChosen : imageField);
  }
}

void EPropFields::AddLinks(QTreeWidgetItem* node, DRubricTable* table) {
  // A table already reached above this node is not offered again.
  std::vector<uint32_t> reached;
  for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent())
    reached.push_back(up->data(0, kRoleTable).toUInt());
  for (const OfferedLink& offered : OfferedLinks(table, GetSheet()->GetTableList(), reached)) {
    auto* item = new QTreeWidgetItem(node, {ToQString(offered.title)});
    item->setData(0, kRoleId, offered.link->GetAccelerator());
    item->setData(0, kRoleTable, offered.table->GetAccelerator());
    SetImage(item, imageNode);
    AddFields(item, offered.table, offered.key, offered.link->GetAccelerator());
    AddLinks(item, offered.table);
  }
}

std::vector<uint32_t> EPropFields::LinkPath(const QTreeWidgetItem* item) const {
  std::vector<uint32_t> path;
  for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up && up->parent(); up = up->parent()) {
    if (const uint32_t link = up->data(0, kRoleId).toUInt()) path.push_back(link);
  }
  return path;
}

void EPropFields::UpdateButtons(const QTreeWidgetItem* item) {
  const int image = ImageOf(item);
  const bool field = item && image != imageNode;
  m_add->setVisible(field);
  m_remove->setVisible(field);
  m_add->setEnabled(field && image == imageField);
  m_remove->setEnabled(field && image == imageChosen);
}

void EPropFields::OnTreeSelection() {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (item && ImageOf(item) != imageNode) {
    const Column column{item->data(0, kRoleId).toUInt(), LinkPath(item)};
    const int row = ListRowOf(column.Key());
    Column stored;
    if (row >= 0 && ReadScratch(column.Key(), stored) && stored.field == column.field) {
      const QSignalBlocker quiet(m_list->GetList());
      m_list->GetList()->setCurrentRow(row);
      SetImage(item, imageChosen);
    } else {
      SetImage(item, imageField);
    }
  }
  UpdateButtons(item);
}

bool EPropFields::OnAdd() {
  SetModified();
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item || ImageOf(item) != imageField) return false;
  const Column column{item->data(0, kRoleId).toUInt(), LinkPath(item)};
  if (ListRowOf(column.Key()) >= 0 || !WriteScratch(column)) return false;
  SetImage(item, imageChosen);
  UpdateButtons(item);
  AppendEntry(column);
  const QSignalBlocker quiet(m_list->GetList());
  m_list->GetList()->setCurrentRow(m_list->GetList()->count() - 1);
  return true;
}

void EPropFields::OnRemove() {
  SetModified();
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item || ImageOf(item) == imageNode) return;
  SetImage(item, imageField);
  UpdateButtons(item);
  const Column column{item->data(0, kRoleId).toUInt(), LinkPath(item)};
  const int row = ListRowOf(column.Key());
  if (row < 0) return;
  QListWidget* list = m_list->GetList();
  {
    const QSignalBlocker quiet(list);
    delete list->takeItem(row);
    list->setCurrentRow(-1);
  }
  if (row > 0) list->setCurrentRow(row - 1);
}

QTreeWidgetItem* EPropFields::FindItem(uint32_t field, uint32_t link) const {
  // Depth first, children before their parent.
  std::function<QTreeWidgetItem*(QTreeWidgetItem*)> search = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
    for (int i = 0; i < item->childCount(); ++i) {
      if (QTreeWidgetItem* found = search(item->child(i))) return found;
    }
    if (ImageOf(item) == imageNode || item->data(0, kRoleId).toUInt() != field) return nullptr;
    const QTreeWidgetItem* parent = item->parent();
    const uint32_t parentLink = parent && parent->parent() ? parent->data(0, kRoleId).toUInt() : 0;
    return parentLink == link ? item : nullptr;
  };
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    if (QTreeWidgetItem* found = search(m_tree->topLevelItem(i))) return found;
  }
  return nullptr;
}

void EPropFields::OnListSelection() {
  const QListWidgetItem* entry = m_list->GetList()->currentItem();
  if (!entry) return;
  Column column;
  if (!ReadScratch({entry->data(kRoleId).toUInt(), entry->data(kRoleImage).toUInt()}, column)) return;
  if (QTreeWidgetItem* item = FindItem(column.field, column.Key().second)) m_tree->setCurrentItem(item);
}

void EPropFields::RefreshImages() {
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    if (ImageOf(item) != imageNode) {
      const Column column{item->data(0, kRoleId).toUInt(), LinkPath(item)};
      SetImage(item, ListRowOf(column.Key()) >= 0 ? imageChosen : imageField);
    }
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) walk(m_tree->topLevelItem(i));
  UpdateButtons(m_tree->currentItem());
}

bool EPropFields::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    switch (message->message) {
      case EListBox::WM_ITEM_DELETED:
        // The list's own Delete button took an entry out.
        SetModified();
        RefreshImages();
        if (message->wParam > 0 && message->wParam < m_list->GetList()->count())
          m_list->GetList()->setCurrentRow(static_cast<int>(message->wParam));
        return true;
      case EListBox::WM_ITEM_UP:
      case EListBox::WM_ITEM_DOWN: SetModified(); return true;
      case WM_COMMAND_MESSAGE:
        if ((message->wParam >> 16) == GDragListBox::NOTIFY_DROP ||
            ((message->wParam >> 16) == LBN_SELCHANGE && (message->wParam & 0xFFFF) == IDC_LIST)) {
          // A drag may have changed the order.
          if ((message->wParam >> 16) == LBN_SELCHANGE) SetModified();
          return true;
        }
        break;
      default: break;
    }
  }
  return EGridPropPage::event(event);
}

std::vector<EPropFields::Column> EPropFields::GetColumns() const {
  std::vector<Column> columns;
  const QListWidget* list = m_list->GetList();
  for (int row = 0; row < list->count(); ++row) {
    Column column;
    const QListWidgetItem* entry = list->item(row);
    if (ReadScratch({entry->data(kRoleId).toUInt(), entry->data(kRoleImage).toUInt()}, column))
      columns.push_back(column);
  }
  return columns;
}

void EPropFields::Write() {
  EGrid* grid = GetSheet()->GetGrid();
  if (!grid->GetData() || !m_table) return;
  GLayoutSettings* layout = GetSheet()->GetLayout();
  // The widths the grid shows now, as the user left them.
  std::map<uint32_t, int> shown;
  for (int place = 0; place < grid->GetNbCols(); ++place) {
    uint32_t field = 0, flags = 0;
    int width = 0;
    if (grid->GetColumnInfo(place, field, width, flags)) shown.emplace(field, width);
  }
  const std::vector<Column> columns = GetColumns();
  grid->RemoveAllCols();
  RewriteColumns(*layout, columns, &shown);
  std::vector<GLayoutColumn> stored;
  std::vector<uint32_t> sortFields;
  layout->AddColumnsToGrid(stored, m_table, layout->GetKeyIconActive() != 0, nullptr, sortFields);
  for (const GLayoutColumn& column : stored) {
    // Fields reached through links are for the grid's owner to show.
    if (column.links.empty()) grid->AddCol(column.field, Chaine(), column.width, column.flags);
  }
}
