#include "ui/grid/CGridProperty.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridLayout.h"
#include "ui/grid/GridLinks.h"

namespace {

QString Text(const Chaine& text) { return ToQString(text); }
QString T(const char* text) { return ToQString(Chaine(text)); }

const char* const kStyleLabels[CGridLayout::typeCount] = {
    "Titre des colonnes", "Titre des Lignes", "Ligne paires", "Lignes impaires", "Ligne courante",
    "Colonne de tri (Lignes paires)", "Colonne de tri (Lignes impaires)"};

const char kSample[] = "Portez ce vieux whisky au juge blond qui fume...";

void ShowStyle(QLabel* preview, const GridStyle& style) {
  preview->setFont(GridFont(style.font));
  preview->setAutoFillBackground(true);
  QPalette p = preview->palette();
  p.setColor(QPalette::Window, GridColor(style.backColor));
  p.setColor(QPalette::WindowText, GridColor(style.textColor));
  preview->setPalette(p);
}

uint32_t ColumnKey(uint32_t field, const std::vector<uint32_t>& links) {
  return links.empty() ? field : links.front() * 10000 + field;
}

// A field the columns page may offer.
bool Offered(const DVariable* variable) {
  return (!variable->GetFlags() || variable->GetFlag(5)) && variable->IsForCurrentCountry();
}

}  // namespace

// --- "Champs" --------------------------------------------------------------

CGridPropData::CGridPropData(CGridLayout* layout, CGridCtrl* grid)
    : m_layout(layout), m_grid(grid), m_list(new QListWidget(this)), m_tree(new QTreeWidget(this)) {
  setWindowTitle(T("Champs"));
  m_tree->setObjectName("ctl25054");
  m_list->setObjectName("ctl25969");
  m_tree->setHeaderHidden(true);
  auto* add = new QPushButton(T("&Ajouter"), this);
  auto* remove = new QPushButton(T("&Supprimer"), this);
  auto* up = new QPushButton(T("&Haut"), this);
  auto* down = new QPushButton(T("&Bas"), this);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {add, remove, up, down}) buttons->addWidget(button);
  buttons->addStretch();
  auto* box = new QHBoxLayout(this);
  box->addWidget(m_tree);
  box->addLayout(buttons);
  box->addWidget(m_list);
  connect(add, &QPushButton::clicked, this, [this] {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) return;
    // The links between the field and the root, nearest first.
    std::vector<uint32_t> links;
    for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent())
      if (const uint32_t link = up->data(0, roleLink).toUInt()) links.push_back(link);
    AddField(item->data(0, Qt::UserRole).toUInt(), links);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    if (QListWidgetItem* item = m_list->currentItem()) RemoveEntry(item->data(Qt::UserRole).toUInt());
  });
  connect(up, &QPushButton::clicked, this, [this] {
    const int row = m_list->currentRow();
    if (row > 0) MoveEntry(row, row - 1);
  });
  connect(down, &QPushButton::clicked, this, [this] {
    const int row = m_list->currentRow();
    if (row >= 0 && row + 1 < m_list->count()) MoveEntry(row, row + 1);
  });
  // The stored columns as the grid shows them.
  for (int n = 1; n <= m_layout->GetColumnCount(); ++n) {
    Entry entry;
    uint32_t third = 0;
    int width = 0, linkCount = 0;
    if (!m_layout->ReadColumn(n, entry.field, third, width, linkCount) || !entry.field) continue;
    if (linkCount > 0) {
      m_layout->ReadLinks(n, entry.links, linkCount);
      std::reverse(entry.links.begin(), entry.links.end());
    }
    entry.key = ColumnKey(entry.field, entry.links);
    m_entries.push_back(entry);
  }
  FillList();
  FillTree();
}

void CGridPropData::SetExcludedFields(const std::vector<uint32_t>* fields) {
  m_excluded = fields;
  FillTree();
}

void CGridPropData::SetExcludedLinks(const std::vector<uint32_t>* tables) {
  m_excludedLinks = tables;
  FillTree();
}

bool CGridPropData::IsExcluded(uint32_t field) const {
  return m_excluded && std::find(m_excluded->begin(), m_excluded->end(), field) != m_excluded->end();
}

void CGridPropData::FillTree() {
  m_tree->clear();
  const EDataTable* table = m_grid->GetDataSource()->GetData();
  DRubricTable* rubric = table ? table->GetRubric() : nullptr;
  if (!rubric) return;
  auto* root = new QTreeWidgetItem(m_tree, {Text(rubric->GetHeader())});
  root->setData(0, Qt::UserRole, 0u);
  for (DDicoBase* item = rubric->GetFirstChild(DDicoBase::browseVariables); item; item = rubric->GetNextItem()) {
    auto* variable = dynamic_cast<DVariable*>(item);
    if (!variable || !Offered(variable) || IsExcluded(variable->GetAccelerator())) continue;
    auto* node = new QTreeWidgetItem(root, {Text(variable->GetHeader())});
    node->setData(0, Qt::UserRole, variable->GetAccelerator());
  }
  AddLinks(root, rubric, {});
  root->setExpanded(true);
}

void CGridPropData::AddLinks(QTreeWidgetItem* node, DRubricTable* table, const std::vector<uint32_t>& reached) {
  const uint32_t gridTable = m_grid->GetDataSource()->GetData()->GetRubric()->GetAccelerator();
  for (const OfferedLink& offered : OfferedLinks(table, m_excludedLinks, reached)) {
    if (IsExcluded(offered.link->GetAccelerator())) continue;
    auto* item = new QTreeWidgetItem(node, {Text(offered.title)});
    item->setData(0, Qt::UserRole, 0u);
    item->setData(0, roleLink, offered.link->GetAccelerator());
    item->setData(0, roleTable, offered.table->GetAccelerator());
    for (int i = 0; i < offered.table->GetChildCount(); ++i) {
      auto* variable = dynamic_cast<DVariable*>(offered.table->GetChild(i));
      if (!variable || !Offered(variable) || IsExcluded(variable->GetAccelerator())) continue;
      bool keyField = false;
      for (int s = 0; s < offered.key->GetNbSegments(); ++s) keyField |= offered.key->GetSegment(s).variable == variable;
      if (keyField) continue;
      auto* field = new QTreeWidgetItem(item, {Text(variable->GetHeader())});
      field->setData(0, Qt::UserRole, variable->GetAccelerator());
    }
    // Below the first level neither the grid's table nor a table already
    // on the way is offered again.
    std::vector<uint32_t> further = reached;
    if (further.empty()) further.push_back(gridTable);
    further.push_back(offered.table->GetAccelerator());
    AddLinks(item, offered.table, further);
  }
}

void CGridPropData::FillList() {
  m_list->clear();
  CGridData* data = m_grid->GetDataSource();
  const DRubricTable* rubric = data->GetData() ? data->GetData()->GetRubric() : nullptr;
  for (const Entry& entry : m_entries) {
    const DDicoBase* item = rubric && rubric->GetDicoHandler() ? rubric->GetDicoHandler()->GetItem(entry.field) : nullptr;
    auto* row = new QListWidgetItem(item ? Text(item->GetHeader()) : QString::number(entry.field), m_list);
    row->setData(Qt::UserRole, entry.key);
  }
}

void CGridPropData::MoveEntry(int from, int to) {
  const int count = static_cast<int>(m_entries.size());
  if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
  const Entry moved = m_entries[static_cast<size_t>(from)];
  m_entries.erase(m_entries.begin() + from);
  m_entries.insert(m_entries.begin() + to, moved);
  FillList();
  m_list->setCurrentRow(to);
  m_modified = true;
}

bool CGridPropData::AddField(uint32_t field, const std::vector<uint32_t>& links) {
  m_modified = true;
  const uint32_t key = ColumnKey(field, links);
  if (!field || std::any_of(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.key == key; }))
    return false;
  m_entries.push_back(Entry{key, field, links});
  FillList();
  m_list->setCurrentRow(m_list->count() - 1);
  return true;
}

void CGridPropData::RemoveEntry(uint32_t key) {
  m_modified = true;
  std::erase_if(m_entries, [key](const Entry& e) { return e.key == key; });
  FillList();
}

void CGridPropData::Apply() {
  CGridData* data = m_grid->GetDataSource();
  if (!data->GetData() || !data->GetData()->GetRubric()) return;
  // The widths stored before, by field: the first column of each field.
  std::map<uint32_t, int> widths;
  for (int n = 1; n <= m_layout->GetColumnCount(); ++n) {
    uint32_t field = 0, third = 0;
    int width = 0, links = 0;
    if (m_layout->ReadColumn(n, field, third, width, links) && !widths.count(field)) widths[field] = width;
  }
  m_grid->RemoveAllColumns();
  m_layout->ClearColumns();
  int n = 0;
  for (const Entry& entry : m_entries) {
    const auto width = widths.find(entry.field);
    m_layout->WriteColumn(++n, entry.field, width == widths.end() ? 0 : width->second, 0,
                          entry.links.empty() ? nullptr : &entry.links);
  }
  m_layout->SetColumnCount(n);
  m_layout->CreateColumns(m_grid);
  m_grid->ApplyColumnWidths();
  data->Refresh(-1, true);
  m_modified = false;
}

// --- "Styles" ---------------------------------------------------------------

CGridPropertyStyles::CGridPropertyStyles(CGridLayout* layout, CGridCtrl* grid)
    : m_layout(layout), m_grid(grid), m_list(new QListWidget(this)), m_preview(new QLabel(T(kSample), this)) {
  setWindowTitle(T("Styles"));
  m_list->setObjectName("ctl25051");
  m_preview->setObjectName("ctl25045");
  static const int gridStyles[CGridLayout::typeCount] = {
      CGridCtrl::styleHeader,      CGridCtrl::styleSelector,     CGridCtrl::styleLineOdd,      CGridCtrl::styleLineEven,
      CGridCtrl::styleCurrentLine, CGridCtrl::styleIndexLineOdd, CGridCtrl::styleIndexLineEven};
  for (int type = 0; type < CGridLayout::typeCount; ++type) {
    if (!m_layout->ReadStyle(type, m_styles[type])) m_styles[type] = m_grid->GetStyle(gridStyles[type]);
    m_list->addItem(T(kStyleLabels[type]));
  }
  auto* font = new QPushButton(T("&Police de caractères..."), this);
  auto* text = new QPushButton(T("Couleur du &texte..."), this);
  auto* back = new QPushButton(T("Couleur de f&ond..."), this);
  auto* defaults = new QPushButton(T("Appliquer les paramètres par &défaut"), this);
  auto* box = new QVBoxLayout(this);
  box->addWidget(m_list);
  for (QPushButton* button : {font, text, back, defaults}) box->addWidget(button);
  box->addWidget(m_preview);
  connect(m_list, &QListWidget::currentRowChanged, this, &CGridPropertyStyles::ShowSelected);
  connect(font, &QPushButton::clicked, this, [this] {
    const int type = m_list->currentRow();
    if (type < 0) return;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, GridFont(m_styles[type].font), this);
    if (!ok) return;
    GridStyle style = m_styles[type];
    style.font = GridLogFont(chosen);
    SetStyle(type, style);
  });
  const auto colour = [this](bool textColour) {
    const int type = m_list->currentRow();
    if (type < 0) return;
    GridStyle style = m_styles[type];
    uint32_t& target = textColour ? style.textColor : style.backColor;
    const QColor chosen = QColorDialog::getColor(GridColor(target), this);
    if (!chosen.isValid()) return;
    target = GridColorRef(chosen);
    SetStyle(type, style);
  };
  connect(text, &QPushButton::clicked, this, [colour] { colour(true); });
  connect(back, &QPushButton::clicked, this, [colour] { colour(false); });
  connect(defaults, &QPushButton::clicked, this, &CGridPropertyStyles::SetDefaults);
  m_list->setCurrentRow(0);
}

void CGridPropertyStyles::ShowSelected() {
  const int type = m_list->currentRow();
  if (type >= 0) ShowStyle(m_preview, m_styles[type]);
}

void CGridPropertyStyles::SetStyle(int type, const GridStyle& style) {
  if (type < 0 || type >= CGridLayout::typeCount) return;
  m_styles[type] = style;
  m_modified = true;
  ShowSelected();
}

void CGridPropertyStyles::SetDefaults() {
  for (int type = 0; type < CGridLayout::typeCount; ++type) m_styles[type] = CGridLayout::DefaultStyle(type);
  m_modified = true;
  ShowSelected();
}

void CGridPropertyStyles::Apply() {
  for (int type = 0; type < CGridLayout::typeCount; ++type) {
    m_layout->WriteStyle(type, m_styles[type]);
    CGridLayout::ApplyStyle(m_grid, type, m_styles[type]);
  }
  m_modified = false;
}

// --- "Styles conditionnels" ---------------------------------------------------

GridStyle CGridPropertyHighlights::DefaultHighlightStyle() {
  GridStyle style = CGridLayout::DefaultStyle(CGridLayout::typeLineEven);
  style.backColor = 211 | 249 << 8 | 188 << 16;
  return style;
}

CGridPropertyHighlights::CGridPropertyHighlights(CGridLayout* layout, CGridCtrl* grid)
    : m_layout(layout), m_grid(grid), m_list(new QListWidget(this)),
      m_enabled(new QCheckBox(T("Mise en forme conditionnelle"), this)) {
  setWindowTitle(T("Styles conditionnels"));
  m_list->setObjectName("ctl28157");
  m_enabled->setObjectName("ctl28149");
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(T("Filtres"), this));
  box->addWidget(m_list);
  box->addWidget(m_enabled);
  for (int n = 0; n < m_layout->GetHighlightCount(); ++n) {
    sHighlightStyle style;
    if (m_layout->ReadHighlight(n, style)) m_highlights[style.filterId] = style;
  }
  FillFilterList();
  connect(m_list, &QListWidget::currentRowChanged, this, &CGridPropertyHighlights::ShowSelected);
  connect(m_enabled, &QCheckBox::clicked, this, [this](bool on) {
    if (QListWidgetItem* item = m_list->currentItem()) SetHighlight(item->data(Qt::UserRole).toInt(), on);
  });
  m_list->setCurrentRow(0);
}

void CGridPropertyHighlights::FillFilterList() {
  m_list->clear();
  std::vector<std::pair<int, std::pair<int32_t, Chaine>>> sorted;
  int next = 1024;
  for (const auto& [id, name] : m_grid->GetDataSource()->GetFilterList()) {
    const auto found = m_highlights.find(id);
    sorted.push_back({found != m_highlights.end() && found->second.order >= 0 ? found->second.order : next++, {id, name}});
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, filter] : sorted) {
    auto* item = new QListWidgetItem(Text(filter.second), m_list);
    item->setData(Qt::UserRole, filter.first);
  }
}

void CGridPropertyHighlights::ShowSelected() {
  QListWidgetItem* item = m_list->currentItem();
  if (!item) return;
  const int32_t id = item->data(Qt::UserRole).toInt();
  if (!m_highlights.count(id)) m_highlights[id] = sHighlightStyle{DefaultHighlightStyle(), id, -1, 0};
  m_enabled->setChecked(m_highlights[id].enabled != 0);
}

std::vector<int32_t> CGridPropertyHighlights::GetOrder() const {
  std::vector<int32_t> ids;
  for (int row = 0; row < m_list->count(); ++row) ids.push_back(m_list->item(row)->data(Qt::UserRole).toInt());
  return ids;
}

void CGridPropertyHighlights::MoveFilter(int from, int to) {
  if (from < 0 || to < 0 || from >= m_list->count() || to >= m_list->count()) return;
  QListWidgetItem* item = m_list->takeItem(from);
  m_list->insertItem(to, item);
  m_list->setCurrentRow(to);
}

void CGridPropertyHighlights::SetHighlight(int32_t filterId, bool enabled, const GridStyle* style) {
  sHighlightStyle& entry = m_highlights[filterId];
  if (entry.filterId != filterId) entry = sHighlightStyle{DefaultHighlightStyle(), filterId, -1, 0};
  entry.enabled = enabled ? 1 : 0;
  if (style) entry.style = *style;
  m_modified = true;
  ShowSelected();
}

void CGridPropertyHighlights::Apply() {
  m_layout->ClearHighlights();
  m_grid->ClearHighlights();
  int count = 0;
  for (const int32_t id : GetOrder()) {
    auto found = m_highlights.find(id);
    if (found == m_highlights.end() || !found->second.enabled) continue;
    found->second.order = count++;
    m_layout->SaveHighlight(found->second);
    m_grid->AddHighlight(found->second);
  }
  m_grid->GetDataSource()->ReloadConditions(nullptr);
  m_modified = false;
}

// --- the sheet ------------------------------------------------------------------

CGridProperty::CGridProperty(CGridLayout* layout, CGridCtrl* grid, bool showColumns, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(T("Propriétés"));
  auto* tabs = new QTabWidget(this);
  const EDataTable* table = grid->GetDataSource()->GetData();
  if (showColumns && table && table->GetRubric()) {
    m_columns = new CGridPropData(layout, grid);
    tabs->addTab(m_columns, m_columns->windowTitle());
  }
  m_styles = new CGridPropertyStyles(layout, grid);
  tabs->addTab(m_styles, m_styles->windowTitle());
  if (grid->GetDataSource()->GetFilterStorage()) {
    m_highlights = new CGridPropertyHighlights(layout, grid);
    tabs->addTab(m_highlights, m_highlights->windowTitle());
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  buttons->button(QDialogButtonBox::Apply)->setText(T("&Appliquer"));
  buttons->button(QDialogButtonBox::Cancel)->setText(T("Annuler"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CGridProperty::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CGridProperty::reject);
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &CGridProperty::Apply);
  auto* box = new QVBoxLayout(this);
  box->addWidget(tabs);
  box->addWidget(buttons);
}

void CGridProperty::SetExcludedFields(const std::vector<uint32_t>* fields) {
  if (m_columns) m_columns->SetExcludedFields(fields);
}

void CGridProperty::SetExcludedLinks(const std::vector<uint32_t>* tables) {
  if (m_columns) m_columns->SetExcludedLinks(tables);
}

void CGridProperty::Apply() {
  if (m_columns && m_columns->IsModified()) m_columns->Apply();
  if (m_styles->IsModified()) m_styles->Apply();
  if (m_highlights && m_highlights->IsModified()) m_highlights->Apply();
}

void CGridProperty::accept() {
  Apply();
  QDialog::accept();
}
