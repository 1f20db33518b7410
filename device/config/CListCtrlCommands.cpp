#include "device/config/CListCtrlCommands.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QToolTip>

// --- model ------------------------------------------------------------------------

CCommandsModel::CCommandsModel(QObject* parent) : QAbstractTableModel(parent) {}

void CCommandsModel::SetColumns(const QStringList& titles, const std::vector<Qt::Alignment>& alignments) {
  beginResetModel();
  m_titles = titles;
  m_alignments = alignments;
  m_rows.clear();
  endResetModel();
}

int CCommandsModel::AddRow(const QStringList& texts) {
  const int row = static_cast<int>(m_rows.size());
  beginInsertRows(QModelIndex(), row, row);
  m_rows.push_back({texts, false});
  endInsertRows();
  return row;
}

void CCommandsModel::SetText(int row, int column, const QString& text) {
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0) return;
  QStringList& texts = m_rows[row].texts;
  while (texts.size() <= column) texts.append(QString());
  texts[column] = text;
  emit dataChanged(index(row, column), index(row, column));
}

void CCommandsModel::Clear() {
  if (m_rows.empty()) return;
  beginResetModel();
  m_rows.clear();
  endResetModel();
}

bool CCommandsModel::IsChecked(int row) const {
  return row >= 0 && row < rowCount() && m_rows[static_cast<size_t>(row)].checked;
}

void CCommandsModel::SetChecked(int row, bool checked) {
  if (row < 0 || row >= rowCount() || m_rows[static_cast<size_t>(row)].checked == checked) return;
  m_rows[static_cast<size_t>(row)].checked = checked;
  const QModelIndex cell = index(row, 0);
  emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

QString CCommandsModel::Text(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0) return QString();
  return m_rows[static_cast<size_t>(row)].texts.value(column);
}

Qt::Alignment CCommandsModel::ColumnAlignment(int column) const {
  return column >= 0 && column < static_cast<int>(m_alignments.size()) ? m_alignments[static_cast<size_t>(column)]
                                                                      : Qt::AlignLeft;
}

int CCommandsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CCommandsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant CCommandsModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      return Text(index.row(), index.column());
    case Qt::CheckStateRole:
      if (index.column() == 0) return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
      return QVariant();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(index.column()) | Qt::AlignVCenter);
    default:
      return QVariant();
  }
}

QVariant CCommandsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return QVariant();
  if (role == Qt::DisplayRole) return m_titles[section];
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlignment(section) | Qt::AlignVCenter);
  return QVariant();
}

Qt::ItemFlags CCommandsModel::flags(const QModelIndex& index) const {
  // The check changes through the list, which asks whether it may.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// --- drawing ----------------------------------------------------------------------

namespace {

// Offsets of the shortening and text margins: first column, others.
constexpr int kOffsetFirst = 4, kOffsetOthers = 12;
constexpr int kMarginFirst = 2, kMarginOthers = 6;

class CCommandsDelegate : public QStyledItemDelegate {
 public:
  explicit CCommandsDelegate(CListCtrlCommands* list) : QStyledItemDelegate(list), m_list(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row(), column = index.column();
    const QPalette& palette = option.palette;
    const bool lit = m_list->IsRowHighlighted(row);
    const QRect rect = option.rect;
    painter->save();
    painter->fillRect(rect, lit ? palette.color(QPalette::Highlight) : m_list->RowColour(row));
    int left = rect.left();
    if (column == 0) {
      QStyleOptionViewItem check(option);
      check.rect = m_list->CheckRect(row);
      check.state = (check.state & ~QStyle::State_HasFocus) |
                    (m_list->IsChecked(row) ? QStyle::State_On : QStyle::State_Off);
      m_list->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, m_list);
      left = check.rect.right() + 1;
    }
    const QString text = m_list->GetModel()->Text(row, column);
    if (!text.isEmpty()) {
      const int offset = column == 0 ? kOffsetFirst : kOffsetOthers;
      const int margin = column == 0 ? kMarginFirst : kMarginOthers;
      const QString shown = CListCtrlCommands::Shorten(option.fontMetrics, text, rect.right() - left, offset);
      Qt::Alignment align = m_list->GetModel()->ColumnAlignment(column);
      if (shown != text || column == 0) align = Qt::AlignLeft;
      painter->setPen(palette.color(lit ? QPalette::HighlightedText : QPalette::Text));
      const QRect area(left + margin, rect.top(), rect.right() - left - 2 * margin, rect.height());
      painter->drawText(area, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    }
    painter->setPen(palette.color(QPalette::Mid));
    painter->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter->restore();
  }

 private:
  CListCtrlCommands* m_list;
};

}  // namespace

// --- list -------------------------------------------------------------------------

CListCtrlCommands::CListCtrlCommands(QWidget* parent) : QTableView(parent), m_model(new CCommandsModel(this)) {
  setModel(m_model);
  setItemDelegate(new CCommandsDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setHighlightSections(false);
  // Rows, their colours and highlight, reach the right border.
  horizontalHeader()->setStretchLastSection(true);
  m_evenColour = palette().color(QPalette::Button);
  m_oddColour = palette().color(QPalette::Base);
}

CListCtrlCommands::~CListCtrlCommands() = default;

void CListCtrlCommands::ToggleCheck(int row) {
  if (row < 0 || row >= m_model->rowCount()) return;
  const bool checked = !IsChecked(row);
  if (OnCheckChanging(row, checked)) SetCheck(row, checked);
}

void CListCtrlCommands::SetTextBkColor(const QColor& colour) {
  m_oddColour = colour;
  viewport()->update();
}

bool CListCtrlCommands::IsRowHighlighted(int row) const {
  return selectionModel() && selectionModel()->isRowSelected(row, QModelIndex()) &&
         (hasFocus() || m_showSelectionAlways);
}

bool CListCtrlCommands::OnCheckChanging(int, bool) { return true; }

void CListCtrlCommands::GetToolTipText(int, int, QString& text) const { text.clear(); }

int CListCtrlCommands::CellRectFromPoint(const QPoint& point, QRect& cell, int& column) const {
  const QModelIndex index = indexAt(point);
  if (!index.isValid()) return -1;
  cell = visualRect(index).intersected(viewport()->rect());
  column = index.column();
  return index.row();
}

QRect CListCtrlCommands::CheckRect(int row) const {
  const QRect cell = visualRect(m_model->index(row, 0));
  const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
  const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  return QRect(cell.left() + 2, cell.top() + (cell.height() - height) / 2, width, height);
}

QString CListCtrlCommands::Shorten(const QFontMetrics& metrics, const QString& text, int width, int offset) {
  if (metrics.horizontalAdvance(text) + offset <= width) return text;
  const QString dots = QStringLiteral("...");
  const int dotsWidth = metrics.horizontalAdvance(dots);
  int length = static_cast<int>(text.size());
  while (length > 1 && metrics.horizontalAdvance(text.left(length)) + offset + dotsWidth > width) --length;
  return text.left(length) + dots;
}

void CListCtrlCommands::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const QModelIndex index = indexAt(point);
  if (event->button() == Qt::LeftButton && index.isValid() && index.column() == 0) {
    // Left of the text, the check image: a click there toggles and goes
    // no further, so the row is not selected.
    const QRect check = CheckRect(index.row());
    if (point.x() <= check.right() && point.x() >= visualRect(index).left()) {
      ToggleCheck(index.row());
      event->accept();
      return;
    }
  }
  QTableView::mousePressEvent(event);
}

void CListCtrlCommands::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && selectionModel()) {
    const QModelIndexList rows = selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex& index : rows)
      if (first < 0 || index.row() < first) first = index.row();
    if (first >= 0) ToggleCheck(first);
  }
  QTableView::keyPressEvent(event);
}

bool CListCtrlCommands::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    QRect cell;
    int column = -1;
    QString text;
    const int row = CellRectFromPoint(help->pos(), cell, column);
    if (row >= 0) GetToolTipText(row, column, text);
    if (text.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), text.left(kMaxToolTip), viewport(), cell);
    }
    return true;
  }
  return QTableView::viewportEvent(event);
}

void CListCtrlCommands::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  // The focus frame goes round the whole row.
  const QModelIndex current = currentIndex();
  if (!hasFocus() || !current.isValid() || m_model->columnCount() == 0) return;
  QStyleOptionFocusRect frame;
  frame.initFrom(this);
  frame.rect = visualRect(m_model->index(current.row(), 0))
                   .united(visualRect(m_model->index(current.row(), m_model->columnCount() - 1)))
                   .adjusted(0, 0, -1, -1);
  frame.backgroundColor = palette().color(QPalette::Base);
  QPainter painter(viewport());
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void CListCtrlCommands::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  viewport()->update();
}

void CListCtrlCommands::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}
