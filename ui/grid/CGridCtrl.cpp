#include "ui/grid/CGridCtrl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridLayout.h"

namespace {

struct MenuItem {
  int id;
  const char* text;
};

// Menu 4498, "Selection": the commands of every list.
const MenuItem kSelectionMenu[] = {{5581, "&Modifier\tEntrée"},  {5582, "&Nouveau\tInser"},
                                   {6171, "&Dupliquer"},         {5580, "&Supprimer\tSuppr"},
                                   {-1, ""},                     {57607, "&Imprimer...\tCtrl+P"},
                                   {-1, ""},                     {6200, "Nouveau &Filtre..."},
                                   {2761, "&Rafraîchir\tF5"},    {5584, "&Propriétés..."}};

bool IsBrowse(IGridOwner* owner) {
  return owner && (owner->GetGridOwnerKind() == IGridOwner::ownerBrowseView ||
                   owner->GetGridOwnerKind() == IGridOwner::ownerBrowseDialog);
}

bool IsViewKind(IGridOwner* owner) {
  return owner && (owner->GetGridOwnerKind() == IGridOwner::ownerView ||
                   owner->GetGridOwnerKind() == IGridOwner::ownerBrowseView);
}

bool IsDialogKind(IGridOwner* owner) {
  return owner && (owner->GetGridOwnerKind() == IGridOwner::ownerDialog ||
                   owner->GetGridOwnerKind() == IGridOwner::ownerBrowseDialog);
}

}  // namespace

GridStyle CGridCtrl::DefaultStyle(int style) {
  const QPalette palette = QApplication::palette();
  GridStyle s;
  s.font.faceName = "MS Sans Serif";
  s.font.height = -11;
  s.font.weight = 400;
  s.textColor = GridColorRef(palette.color(QPalette::WindowText));
  s.backColor = GridColorRef(palette.color(QPalette::Base));
  switch (style) {
    case styleHeader:
      s.font.weight = 700;
      s.backColor = GridColorRef(palette.color(QPalette::Window));
      break;
    case styleSelector: s.backColor = GridColorRef(palette.color(QPalette::Window)); break;
    case styleIndexLineEven:
    case styleIndexLineOdd:
      s.font.height = 12;
      s.font.weight = 600;
      break;
    case styleCurrentLine:
      s.textColor = GridColorRef(palette.color(QPalette::HighlightedText));
      s.backColor = GridColorRef(palette.color(QPalette::Highlight));
      break;
    default: break;
  }
  return s;
}

// --- headings ----------------------------------------------------------------

CGridHeader::CGridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
  // As the table view sets up its own headings.
  setSectionsClickable(true);
  setHighlightSections(true);
}

namespace {

// What a heading's measure depends on besides its text, and the text.
struct HeadingKey {
  const QStyle* style;
  const QMetaObject* kind;  // the style's class, should another take its place
  int font;  // among the fonts seen
  int flags;
  QString text;
  bool operator==(const HeadingKey& other) const {
    return style == other.style && kind == other.kind && font == other.font && flags == other.flags && text == other.text;
  }
};

size_t qHash(const HeadingKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.style, key.font, key.flags, key.text);
}

}  // namespace

QSize CGridHeader::sectionSizeFromContents(int logical) const {
  ensurePolished();
  QAbstractItemModel* data = model();
  // A picture, a size given by the model or a style sheet's rules are
  // measured as Qt measures them, each time.
  if (!data || style()->inherits("QStyleSheetStyle") ||
      data->headerData(logical, orientation(), Qt::SizeHintRole).isValid() ||
      !data->headerData(logical, orientation(), Qt::DecorationRole).isNull())
    return QHeaderView::sectionSizeFromContents(logical);
  const QVariant fontData = data->headerData(logical, orientation(), Qt::FontRole);
  const QFont heading = fontData.isValid() && fontData.canConvert<QFont>() ? qvariant_cast<QFont>(fontData) : font();
  // Measuring a text shapes it: every list measures the same headings at
  // each opening, and again whenever a column comes or goes.
  static std::vector<QFont> fonts;
  static QHash<HeadingKey, QSize> measured;
  auto known = std::find(fonts.begin(), fonts.end(), heading);
  if (known == fonts.end()) {
    if (fonts.size() >= 64) {
      fonts.clear();
      measured.clear();
    }
    known = fonts.insert(fonts.end(), heading);
  }
  const HeadingKey key{style(), style()->metaObject(), static_cast<int>(known - fonts.begin()),
                       int(orientation()) | (isSortIndicatorShown() ? 0x10 : 0) | (int(defaultAlignment()) << 8),
                       data->headerData(logical, orientation(), Qt::DisplayRole).toString()};
  if (const auto found = measured.constFind(key); found != measured.constEnd()) return *found;
  if (measured.size() >= 4096) measured.clear();
  const QSize size = QHeaderView::sectionSizeFromContents(logical);
  measured.insert(key, size);
  return size;
}

void CGridHeader::setModel(QAbstractItemModel* data) {
  if (data == model()) return;
  for (const QMetaObject::Connection& link : m_modelLinks) disconnect(link);
  m_modelLinks.clear();
  Forget();
  // Linked before the header's own handlers, which may measure at once.
  if (data) {
    const auto forget = [this] { Forget(); };
    const auto mine = [this](Qt::Orientation orientation) { return [this, orientation] { if (orientation == this->orientation()) Forget(); }; };
    m_modelLinks = {
        connect(data, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation) { if (orientation == this->orientation()) Forget(); }),
        connect(data, &QAbstractItemModel::modelAboutToBeReset, this, [this] { if (ResetChangesHeadings()) Forget(); }),
        connect(data, &QAbstractItemModel::layoutAboutToBeChanged, this, forget),
        connect(data, &QAbstractItemModel::rowsAboutToBeInserted, this, mine(Qt::Vertical)),
        connect(data, &QAbstractItemModel::rowsAboutToBeRemoved, this, mine(Qt::Vertical)),
        connect(data, &QAbstractItemModel::rowsAboutToBeMoved, this, mine(Qt::Vertical)),
        connect(data, &QAbstractItemModel::columnsAboutToBeInserted, this, mine(Qt::Horizontal)),
        connect(data, &QAbstractItemModel::columnsAboutToBeRemoved, this, mine(Qt::Horizontal)),
        connect(data, &QAbstractItemModel::columnsAboutToBeMoved, this, mine(Qt::Horizontal)),
    };
  }
  QHeaderView::setModel(data);
}

bool CGridHeader::ResetChangesHeadings() const {
  // The rows read again leave the columns' headings, and the rows' when
  // they have none of their own.
  const auto* rows = qobject_cast<const CGridData*>(model());
  return !rows || !rows->IsResettingRows() || (orientation() == Qt::Vertical && rows->HasRowHeadings());
}

void CGridHeader::reset() {
  if (ResetChangesHeadings()) Forget();
  QHeaderView::reset();
}

bool CGridHeader::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ApplicationFontChange:
    case QEvent::Polish:
      Forget();
      break;
    default:
      break;
  }
  return QHeaderView::event(event);
}

bool CGridHeader::viewportEvent(QEvent* event) {
  // Hidden with its grid (a window that closes), the header leaves the
  // grid's geometry as it is: the grid lays itself out again when it shows.
  // Hidden alone, the grid takes its room back.
  if (event->type() == QEvent::Hide && parentWidget() && !parentWidget()->isVisible())
    return QAbstractItemView::viewportEvent(event);
  return QHeaderView::viewportEvent(event);
}

CGridHeader::HintKey CGridHeader::MakeHintKey() const {
  HintKey key{model(), style(), style()->metaObject(), font(), QFont(), count(),
              int(orientation()) | (isSortIndicatorShown() ? 0x10 : 0) | (int(defaultAlignment()) << 8)};
  // Every heading of a grid is in the one font of its style.
  if (key.count > 0) {
    const QVariant heading = model()->headerData(0, orientation(), Qt::FontRole);
    if (heading.isValid() && heading.canConvert<QFont>()) key.heading = qvariant_cast<QFont>(heading);
  }
  return key;
}

QSize CGridHeader::sizeHint() const {
  ensurePolished();
  // Over other models, with hidden sections or a style sheet, the measure
  // is Qt's own.
  if (!qobject_cast<const CGridData*>(model()) || hiddenSectionCount() > 0 || style()->inherits("QStyleSheetStyle"))
    return QHeaderView::sizeHint();
  HintKey key = MakeHintKey();
  if (m_hint.isValid() && key == m_hintKey) return m_hint;
  // Measured anew: Qt's own measure is kept through a change of font or
  // sort indicator that no signal tells of.
  if (key.count > 0) const_cast<CGridHeader*>(this)->headerDataChanged(orientation(), 0, key.count - 1);
  m_hint = QHeaderView::sizeHint();
  m_hintKey = std::move(key);
  return m_hint;
}

// --- grid ----------------------------------------------------------------------

CGridCtrl::CGridCtrl(QWidget* parent, IGridOwner* owner) : CGridCtrl(parent, owner, *new CGridData) {
  m_ownData.reset(m_data);
}

CGridCtrl::CGridCtrl(QWidget* parent, IGridOwner* owner, CGridData& data)
    : QTableView(parent), m_owner(owner) {
  setHorizontalHeader(new CGridHeader(Qt::Horizontal, this));
  setVerticalHeader(new CGridHeader(Qt::Vertical, this));
  m_data = &data;
  m_data->SetGrid(this);
  for (int i = 0; i < styleCount; ++i) {
    m_styles[i] = DefaultStyle(i);
    m_fonts[i] = GridFont(m_styles[i].font);
  }
  setModel(m_data);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  horizontalHeader()->setSectionsMovable(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &CGridCtrl::OnSectionMoved);
  connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int logical) { SortByHeading(horizontalHeader()->visualIndex(logical)); });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CGridCtrl::OnColumnResized);
  connect(verticalHeader(), &QHeaderView::sectionResized, this, &CGridCtrl::OnRowResized);
  ConnectData();
  SetContextMenu(kDefaultMenu);
  ApplyPalette();
}

CGridCtrl::~CGridCtrl() {
  setModel(nullptr);
}

void CGridCtrl::SetDataSource(CGridData* data) {
  // A new source may take the place in memory of one deleted meanwhile
  // (a list turned to another table): the view then shows no model, and
  // the address alone does not tell the source is already shown.
  if (!data || (data == m_data && model() == data)) return;
  setModel(data);
  m_ownData.reset();
  m_data = data;
  m_data->SetGrid(this);
  ConnectData();
}

void CGridCtrl::ConnectData() {
  connect(m_data, &CGridData::RowMadeCurrent, this, &CGridCtrl::GoToRow);
  connect(m_data, &QAbstractItemModel::modelReset, this, &CGridCtrl::FitColumnsToCells);
  connect(m_data, &QAbstractItemModel::rowsInserted, this, &CGridCtrl::FitColumnsToCells);
}

void CGridCtrl::SetUp() {
  if (!m_rowHeight) m_rowHeight = fontMetrics().height() + 4;
  verticalHeader()->setDefaultSectionSize(m_rowHeight);
  verticalHeader()->setFixedWidth(m_selectorWidth ? m_selectorWidth : 20);
  if (m_headerHeight) horizontalHeader()->setFixedHeight(m_headerHeight);
  m_setUp = true;
  ApplyColumnWidths();
  ApplyPalette();
  FitColumnsToCells();
}

void CGridCtrl::SetStyle(int style, const GridStyle& value) {
  if (style < 0 || style >= styleCount) return;
  m_styles[style] = value;
  m_fonts[style] = GridFont(value.font);
  if (style == styleLineEven) setFont(m_fonts[style]);
  if (style == styleCurrentLine || style == styleLineEven || style == styleSelector) ApplyPalette();
  viewport()->update();
}

void CGridCtrl::ApplyPalette() {
  QPalette p = palette();
  p.setColor(QPalette::Base, GridColor(m_styles[styleLineEven].backColor));
  p.setColor(QPalette::Highlight, GridColor(m_styles[styleCurrentLine].backColor));
  p.setColor(QPalette::HighlightedText, GridColor(m_styles[styleCurrentLine].textColor));
  setPalette(p);
}

void CGridCtrl::AddHighlight(const sHighlightStyle& style) {
  for (sHighlightStyle& existing : m_highlights) {
    if (existing.filterId == style.filterId) {
      existing = style;
      viewport()->update();
      return;
    }
  }
  m_highlights.push_back(style);
  viewport()->update();
}

void CGridCtrl::RemoveHighlight(int32_t filterId) {
  std::erase_if(m_highlights, [filterId](const sHighlightStyle& s) { return s.filterId == filterId; });
  viewport()->update();
}

void CGridCtrl::ClearHighlights() {
  m_highlights.clear();
  viewport()->update();
}

const sHighlightStyle* CGridCtrl::GetHighlight(int32_t filterId) const {
  for (const sHighlightStyle& style : m_highlights)
    if (style.filterId == filterId) return &style;
  return nullptr;
}

void CGridCtrl::SetRowHeight(int height) {
  if (height < 1 || height > 1024) return;
  m_rowHeight = height;
  if (m_setUp) verticalHeader()->setDefaultSectionSize(height);
}

void CGridCtrl::SetSelectorWidth(int width) {
  m_selectorWidth = width;
  if (m_setUp && width > 0) verticalHeader()->setFixedWidth(width);
}

void CGridCtrl::SetHeaderHeight(int height) {
  m_headerHeight = height;
  if (m_setUp && height > 0) horizontalHeader()->setFixedHeight(height);
}

void CGridCtrl::RemoveAllColumns() {
  m_data->RemoveAllColumns();
  m_columnOrder.clear();
}

void CGridCtrl::ApplyColumnWidths() {
  m_columnOrder.clear();
  m_sizedByHand.assign(static_cast<size_t>(m_data->GetColumnCount()), false);
  const QScopedValueRollback sizing(m_sizingColumns, true);
  QHeaderView* header = horizontalHeader();
  // The display order starts again from the row source's order.
  for (int column = 0; column < m_data->GetColumnCount(); ++column) {
    if (header->visualIndex(column) != column) header->moveSection(header->visualIndex(column), column);
  }
  for (int column = 0; column < m_data->GetColumnCount(); ++column) {
    // A saved width stays as saved; a column without one is at least as
    // wide as its heading (measured once a run by the header).
    if (const int width = m_data->GetColumn(column)->width; width > 0)
      setColumnWidth(column, width);
    else if (const int heading = header->sectionSizeHint(column); columnWidth(column) < heading)
      setColumnWidth(column, heading);
    m_columnOrder.push_back(static_cast<unsigned>(column));
  }
}

void CGridCtrl::GetSelectedRows() {
  m_SelectedPositions.clear();
  m_SelectedRows.clear();
  if (!selectionModel()) return;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    const int row = index.row();
    if (row < 0) break;
    if (row >= m_data->rowCount()) continue;
    if (std::find(m_SelectedRows.begin(), m_SelectedRows.end(), row) != m_SelectedRows.end()) continue;
    m_SelectedPositions.push_back(static_cast<int32_t>(m_data->GetRowPosition(row)));
    m_SelectedRows.push_back(row);
  }
}

void CGridCtrl::SetContextMenu(int id) {
  m_menu = std::make_unique<QMenu>();
  if (id == kDefaultMenu)
    for (const MenuItem& item : kSelectionMenu) AddMenuEntry(item.id, item.text);
}

std::unique_ptr<QMenu> CGridCtrl::LoadMenu(int id) {
  auto menu = std::make_unique<QMenu>();
  if (id != kDefaultMenu) return menu;
  for (const MenuItem& item : kSelectionMenu) {
    if (item.id == -1) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(ToQString(Chaine(item.text)));
    action->setData(item.id);
    connect(action, &QAction::triggered, this, [this, command = item.id] { PostCommand(command); });
  }
  return menu;
}

void CGridCtrl::AddMenuEntry(int id, const Chaine& text, QMenu* popup) {
  if (!m_menu) m_menu = std::make_unique<QMenu>();
  if (popup) {
    popup->setTitle(ToQString(text));
    m_menu->addMenu(popup);
    return;
  }
  if (id == -1 || text.IsEmpty()) {
    m_menu->addSeparator();
    return;
  }
  QAction* action = m_menu->addAction(ToQString(text).replace('\t', QString("\t")));
  action->setData(id);
  connect(action, &QAction::triggered, this, [this, id] { PostCommand(id); });
}

void CGridCtrl::Post(std::function<void()> step) { QTimer::singleShot(0, this, std::move(step)); }

void CGridCtrl::PostCommand(int command) {
  if (m_owner) Post([this, command] { m_owner->OnGridCommand(command); });
}

void CGridCtrl::GoToRow(int row) {
  if (row < 0 || row >= m_data->rowCount()) return;
  clearSelection();
  selectionModel()->setCurrentIndex(m_data->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CGridCtrl::SortByHeading(int position) {
  if (m_columnOrder.empty() || position < 0 || position >= static_cast<int>(m_columnOrder.size())) return;
  const CGridCol* column = m_data->GetColumn(static_cast<int>(m_columnOrder[static_cast<size_t>(position)]));
  if (!column) return;
  EDataTable* table = m_data->GetData();
  if (table && m_data->GetSortField() && column->fieldId == m_data->GetSortField()) {
    table->SetOrder(!table->GetOrder());
    m_data->Refresh(-1, true);
    return;
  }
  if (!table || !m_data->GetSortField()) return;
  if (IsBrowse(m_owner))
    m_owner->SortByField(column->fieldId);
  else if (m_owner)
    m_owner->OnGridMessage(msgSortByField, static_cast<long>(column->fieldId), 0);
}

void CGridCtrl::OnSectionMoved(int, int from, int to) {
  if (from < 0 || to < 0 || from >= static_cast<int>(m_columnOrder.size()) ||
      to >= static_cast<int>(m_columnOrder.size()))
    return;
  const unsigned moved = m_columnOrder[static_cast<size_t>(from)];
  m_columnOrder.erase(m_columnOrder.begin() + from);
  m_columnOrder.insert(m_columnOrder.begin() + to, moved);
  if (m_owner) m_owner->OnGridMessage(msgColumnMoved, from, to);
}

void CGridCtrl::OnRowResized(int, int, int newSize) {
  if (newSize <= 0) {
    verticalHeader()->setDefaultSectionSize(1);
    newSize = 1;
  }
  m_rowHeight = newSize;
}

void CGridCtrl::OnColumnResized(int column, int, int newSize) {
  if (!m_sizingColumns && column >= 0) {
    if (static_cast<size_t>(column) >= m_sizedByHand.size()) m_sizedByHand.resize(static_cast<size_t>(column) + 1, false);
    m_sizedByHand[static_cast<size_t>(column)] = true;
  }
  if (newSize <= 0) setColumnWidth(column, 1);
}

void CGridCtrl::FitColumnsToCells() {
  if (!m_setUp || !m_data || !itemDelegate()) return;
  const int columns = m_data->columnCount();
  const int rows = std::min(m_data->rowCount(), 200);
  if (columns <= 0 || rows <= 0) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // Row by row, so that each record is read once.
  std::vector<int> widest(static_cast<size_t>(columns), 0);
  for (int row = 0; row < rows; ++row) {
    if (isRowHidden(row) || m_data->GetRowPosition(row) == -1) continue;
    for (int column = 0; column < columns; ++column) {
      const CGridCol* col = m_data->GetColumn(column);
      if (!col || col->width > 0 || isColumnHidden(column)) continue;
      if (static_cast<size_t>(column) < m_sizedByHand.size() && m_sizedByHand[static_cast<size_t>(column)]) continue;
      const QModelIndex index = m_data->index(row, column);
      QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
      if (!delegate) continue;
      widest[static_cast<size_t>(column)] =
          std::max(widest[static_cast<size_t>(column)], delegate->sizeHint(option, index).width());
    }
  }
  const int most = fontMetrics().averageCharWidth() * kMostFittedChars;
  const QScopedValueRollback sizing(m_sizingColumns, true);
  for (int column = 0; column < columns; ++column) {
    // The grid's lines between the cells take a pixel of each.
    const int need = std::min(widest[static_cast<size_t>(column)] + (showGrid() ? 1 : 0), most);
    if (need > columnWidth(column)) setColumnWidth(column, need);
  }
}

void CGridCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  const int row = current.row();
  if (row < 0 || m_data->rowCount() == 0 || !m_owner) return;
  switch (m_owner->GetGridOwnerKind()) {
    case IGridOwner::ownerBrowseView: m_owner->OnCurrentRecord(m_data->GetRowPosition(row)); break;
    case IGridOwner::ownerView:
    case IGridOwner::ownerPropertyPage: m_owner->OnGridMessage(msgRowChanged, row, 0); break;
    default: break;
  }
}

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
  QTableView::mousePressEvent(event);
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!m_owner || !index.isValid()) return;
  if (event->button() == Qt::RightButton) {
    const QPoint at = event->position().toPoint();
    m_owner->OnGridMessage(msgRightClick, at.x(), at.y());
  } else if (m_data->rowCount() && (IsViewKind(m_owner) || IsDialogKind(m_owner))) {
    const int row = index.row();
    Post([this, row] { m_owner->OnGridMessage(msgRowChanged, row, 0); });
  }
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid() || !m_owner) return;
  switch (m_owner->GetGridOwnerKind()) {
    case IGridOwner::ownerBrowseView:
      if (m_owner->IsChoiceMode())
        m_owner->ChooseRecord();
      else
        PostCommand(cmdOpen);
      break;
    case IGridOwner::ownerView:
    case IGridOwner::ownerPropertyPage: PostCommand(cmdOpen); break;
    case IGridOwner::ownerDialog:
    case IGridOwner::ownerBrowseDialog:
      if (!m_bNoDialogOK) {
        PostCommand(cmdOK);
        break;
      }
      [[fallthrough]];
    default: Post([this] { m_owner->OnGridMessage(msgOpen, 0, 0); }); break;
  }
}

void CGridCtrl::contextMenuEvent(QContextMenuEvent* event) {
  if (m_popupEnabled && m_menu && !m_menu->isEmpty()) m_menu->popup(event->globalPos());
}

bool CGridCtrl::event(QEvent* event) {
  // Tab goes to the owner, not to the next cell.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QTableView::event(event);
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const auto toSearchBox = [this, event] {
    QWidget* box = m_owner ? m_owner->GetSearchBox() : nullptr;
    if (!box) return false;
    box->setFocus();
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
    QApplication::sendEvent(box, &copy);
    return true;
  };
  switch (key) {
    case Qt::Key_Insert:
      if (IsViewKind(m_owner)) PostCommand(cmdNew);
      return;
    case Qt::Key_Delete:
      if (IsViewKind(m_owner)) PostCommand(cmdDelete);
      return;
    case Qt::Key_Backspace:
      if (IsBrowse(m_owner) && toSearchBox()) return;
      if (m_owner) Post([this] { m_owner->OnGridKey(Qt::Key_Backspace); });
      return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (m_owner) Post([this] { m_owner->OnGridKey(Qt::Key_Tab); });
      return;
    case Qt::Key_F5:
      m_data->Refresh(-1, true);
      if (m_owner && m_owner->GetGridOwnerKind() == IGridOwner::ownerView)
        m_owner->OnGridMessage(msgRowChanged, 0, 0);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (m_owner && m_owner->GetGridOwnerKind() == IGridOwner::ownerBrowseView && m_owner->IsChoiceMode())
        m_owner->ChooseRecord();
      else if (IsViewKind(m_owner))
        PostCommand(cmdOpen);
      else if (IsDialogKind(m_owner))
        PostCommand(cmdOK);
      return;
    case Qt::Key_Escape:
      if (m_owner) Post([this] { m_owner->OnGridClose(); });
      return;
    case Qt::Key_End:
    case Qt::Key_Home:
      if (ctrl) {
        clearSelection();
        EDataTable* table = m_data->GetData();
        const bool end = key == Qt::Key_End;
        if (table) {
          const long position = end ? table->GetLast() : table->GetFirst();
          const int row = m_data->Refresh(position, false);
          if (row >= 0) {
            GoToRow(row);
            scrollTo(m_data->index(row, 0), end ? PositionAtBottom : PositionAtTop);
          }
        } else if (m_data->rowCount()) {
          GoToRow(end ? m_data->rowCount() - 1 : 0);
        }
        return;
      }
      break;
    default:
      if (!ctrl && !event->text().isEmpty() && event->text()[0].isPrint() && IsBrowse(m_owner) && toSearchBox())
        return;
      break;
  }
  QTableView::keyPressEvent(event);
}

void CGridCtrl::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (m_owner) m_owner->OnGridMessage(msgPainted, 0, 0);
}

void CGridCtrl::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::ApplicationPaletteChange && m_layout) {
    m_layout->Load(Chaine(), this);
    viewport()->update();
  }
}
