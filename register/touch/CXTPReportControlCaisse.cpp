#include "register/touch/CXTPReportControlCaisse.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>
#include <cmath>

#include "framework/qt/QtText.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/CTicketModel.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "ui/ScreenSettingsNames.h"

namespace {
constexpr int kCellMargin = 4;
const char16_t kWatermark[] = u"Mode formation";
}  // namespace

CReportMultilinePaintManager::CReportMultilinePaintManager(QTreeView* view) : QStyledItemDelegate(view), m_view(view) {}

QSize CReportMultilinePaintManager::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QFontMetrics metrics(option.font);
  const int standard = metrics.height() + 5;
  int tallest = 0;
  // The tallest cell of the row decides; each cell's text wrapped in its
  // column's width less the margins.
  const QAbstractItemModel* model = index.model();
  for (int column = 0; column < model->columnCount(index.parent()); ++column) {
    if (m_view->isColumnHidden(column)) continue;
    const QString text = model->index(index.row(), column, index.parent()).data().toString();
    if (text.isEmpty()) continue;
    const int width = qMax(1, m_view->header()->sectionSize(column) - kCellMargin);
    tallest = qMax(tallest, metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height());
  }
  return QSize(m_view->header()->sectionSize(index.column()), qMax(standard, tallest + 5));
}

void CReportMultilinePaintManager::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString text = opt.text;
  opt.text.clear();
  const QWidget* widget = opt.widget;
  (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  if (text.isEmpty()) return;
  painter->save();
  painter->setFont(opt.font);
  painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(opt.rect.adjusted(2, 1, -2, 0), int(opt.displayAlignment) | Qt::TextWordWrap, text);
  painter->restore();
}

CXTPReportControlCaisse::CXTPReportControlCaisse(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(false);
  setWordWrap(true);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setItemDelegate(new CReportMultilinePaintManager(this));
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  QPalette clear = palette();
  clear.setColor(QPalette::Base, Qt::transparent);
  setPalette(clear);
  // Rows follow the width of their columns.
  connect(header(), &QHeaderView::sectionResized, this, [this](int column, int oldSize, int newSize) {
    scheduleDelayedItemsLayout();
    OnSectionResized(column, oldSize, newSize);
  });
}

void CXTPReportControlCaisse::SetAutoColumnSizing(bool fit) {
  m_autoColumnSizing = fit;
  if (!fit) return;
  if (m_baseWidths.empty()) BaseWidthsFromSections();
  FitColumns();
}

void CXTPReportControlCaisse::SetColumnBaseWidth(int column, int width) {
  if (column < 0 || column >= header()->count()) return;
  if (int(m_baseWidths.size()) < header()->count()) BaseWidthsFromSections();
  m_baseWidths[size_t(column)] = qMax(1, width);
  if (m_autoColumnSizing) {
    FitColumns();
  } else {
    m_fitting = true;
    header()->resizeSection(column, width);
    m_fitting = false;
  }
}

void CXTPReportControlCaisse::SetColumnMinimumWidth(int column, int width) {
  if (column < 0 || column >= header()->count()) return;
  if (int(m_minimumWidths.size()) <= column) m_minimumWidths.resize(size_t(column) + 1, 0);
  width = qMax(0, width);
  if (m_minimumWidths[size_t(column)] == width) return;
  m_minimumWidths[size_t(column)] = width;
  if (m_autoColumnSizing) FitColumns();
}

int CXTPReportControlCaisse::ColumnBaseWidth(int column) const {
  if (column >= 0 && column < int(m_baseWidths.size())) return m_baseWidths[size_t(column)];
  return column >= 0 && column < header()->count() ? header()->sectionSize(column) : 0;
}

void CXTPReportControlCaisse::BaseWidthsFromSections() {
  const QHeaderView* h = header();
  m_baseWidths.resize(size_t(h->count()));
  for (int i = 0; i < h->count(); ++i)
    if (!h->isSectionHidden(i) || m_baseWidths[size_t(i)] <= 0)
      m_baseWidths[size_t(i)] = qMax(1, h->isSectionHidden(i) ? h->defaultSectionSize() : h->sectionSize(i));
}

void CXTPReportControlCaisse::SetTitlesWhole(const QFont& font) {
  m_titlesWhole = true;
  m_titleFont = font;
  header()->setFont(font);
  updateGeometry();
  if (m_autoColumnSizing) FitColumns();
}

int CXTPReportControlCaisse::TitleMargin() const {
  // What the header's style (its style sheet's padding and border) leaves
  // around a title.
  const QHeaderView* h = header();
  QStyleOptionHeader section;
  section.initFrom(h);
  section.orientation = Qt::Horizontal;
  section.state |= QStyle::State_Horizontal;
  section.rect = QRect(0, 0, 1000, qMax(1, h->height()));
  return section.rect.width() - h->style()->subElementRect(QStyle::SE_HeaderLabel, &section, h).width();
}

int CXTPReportControlCaisse::CellsMinimum(int logical) const {
  // What a column needs besides its title: its cells, the header's minimum.
  return qMax(qMax(1, header()->minimumSectionSize()),
              logical < int(m_minimumWidths.size()) ? m_minimumWidths[size_t(logical)] : 0);
}

QSize CXTPReportControlCaisse::minimumSizeHint() const {
  QSize size = QTreeView::minimumSizeHint();
  const QHeaderView* h = header();
  if (!m_titlesWhole || !h->model()) return size;
  // Every title shown whole in the smallest font the fitting takes, and the
  // scroll bar the rows may need; not the cells' texts, so that the pane
  // keeps its width as lines come.
  const bool points = m_titleFont.pointSizeF() > 0;
  const qreal own = points ? m_titleFont.pointSizeF() : qreal(m_titleFont.pixelSize());
  const qreal step = points ? 0.5 : 1;
  QFont smallest = m_titleFont;
  const qreal least = own - step * std::floor((own - own * 3 / 5) / step);
  if (points) smallest.setPointSizeF(least);
  else smallest.setPixelSize(int(least));
  const QFontMetrics metrics(smallest);
  const int margin = TitleMargin();
  int total = 0;
  for (int logical = 0; logical < h->count(); ++logical)
    if (!h->isSectionHidden(logical))
      total += qMax(metrics.horizontalAdvance(h->model()->headerData(logical, Qt::Horizontal).toString()) + margin,
                    qMax(1, h->minimumSectionSize()));
  if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) total += verticalScrollBar()->sizeHint().width();
  size.setWidth(qMax(size.width(), total + 2 * frameWidth()));
  return size;
}

std::vector<int> CXTPReportControlCaisse::TitleWidths(const std::vector<int>& shown, int room) {
  QHeaderView* h = header();
  std::vector<int> titles(size_t(h->count()), 0);
  if (!m_titlesWhole || !h->model()) return titles;
  const int margin = TitleMargin();
  const bool points = m_titleFont.pointSizeF() > 0;
  const qreal own = points ? m_titleFont.pointSizeF() : qreal(m_titleFont.pixelSize());
  const auto cellsOf = [this](int logical) { return CellsMinimum(logical); };
  QFont font = m_titleFont;
  int total = 0;
  for (qreal size = own;; size -= points ? 0.5 : 1) {
    if (points) font.setPointSizeF(size);
    else font.setPixelSize(int(size));
    const QFontMetrics metrics(font);
    total = 0;
    for (int logical : shown) {
      titles[size_t(logical)] =
          metrics.horizontalAdvance(h->model()->headerData(logical, Qt::Horizontal).toString()) + margin;
      total += qMax(titles[size_t(logical)], cellsOf(logical));
    }
    if (total <= room || size - (points ? 0.5 : 1) < own * 3 / 5) break;
  }
  if (h->font() != font) h->setFont(font);
  // Too narrow even so: the titles give way, each in proportion to what it
  // asks beyond the rest, rather than a column leaving the grid.
  if (total > room) {
    long long beyond = 0;
    for (int logical : shown) beyond += qMax(0, titles[size_t(logical)] - cellsOf(logical));
    const long long kept = qMax(0LL, beyond - (total - room));
    for (int logical : shown)
      if (const int over = titles[size_t(logical)] - cellsOf(logical); over > 0 && beyond > 0)
        titles[size_t(logical)] = cellsOf(logical) + int(over * kept / beyond);
  }
  return titles;
}

void CXTPReportControlCaisse::FitColumns() {
  m_fitPending = false;
  Fit({});
}

void CXTPReportControlCaisse::OnSectionResized(int column, int oldSize, int newSize) {
  // A column shown or hidden changes what the grid needs at least.
  if ((oldSize == 0) != (newSize == 0)) updateGeometry();
  if (!m_autoColumnSizing || m_fitting) return;
  if (oldSize == 0 || newSize == 0) {
    // Shown or hidden: the others make room or take it, once the header
    // is done with it.
    if (!m_fitPending) {
      m_fitPending = true;
      QMetaObject::invokeMethod(this, [this] { if (m_fitPending) FitColumns(); }, Qt::QueuedConnection);
    }
    return;
  }
  // Widened or narrowed: it and the columns before it keep their widths.
  std::vector<int> kept;
  const QHeaderView* h = header();
  for (int visual = 0; visual <= h->visualIndex(column) && visual < h->count(); ++visual) {
    const int logical = h->logicalIndex(visual);
    if (!h->isSectionHidden(logical)) kept.push_back(logical);
  }
  // Their new proportions stay, unless the room was too small to keep them.
  if (Fit(kept)) BaseWidthsFromSections();
}

bool CXTPReportControlCaisse::Fit(const std::vector<int>& kept) {
  QHeaderView* h = header();
  if (int(m_baseWidths.size()) < h->count()) BaseWidthsFromSections();
  const int room = viewport()->width();
  if (room <= 0) return false;
  const int headerMinimum = qMax(1, h->minimumSectionSize());
  std::vector<int> shown;
  for (int visual = 0; visual < h->count(); ++visual) {
    const int logical = h->logicalIndex(visual);
    if (!h->isSectionHidden(logical)) shown.push_back(logical);
  }
  if (shown.empty()) return false;
  const std::vector<int> titles = TitleWidths(shown, room);
  const auto minimumOf = [&](int logical) {
    const int own = logical < int(m_minimumWidths.size()) ? m_minimumWidths[size_t(logical)] : 0;
    return qMax(qMax(headerMinimum, own), titles[size_t(logical)]);
  };
  std::vector<int> widths(size_t(h->count()), 0);
  auto keptHas = [&](int logical) { return std::find(kept.begin(), kept.end(), logical) != kept.end(); };
  int keptWidth = 0, keptMinimum = 0, free = 0, freeMinimum = 0;
  for (int logical : shown) {
    if (keptHas(logical)) {
      widths[size_t(logical)] = qMax(minimumOf(logical), h->sectionSize(logical));
      keptWidth += widths[size_t(logical)];
      keptMinimum += minimumOf(logical);
    } else {
      ++free;
      freeMinimum += minimumOf(logical);
    }
  }
  // The others share what the columns kept leave. When that is too little
  // for them, they take their minimums and the kept ones share the rest in
  // proportion to their new widths; when even that does not fit, all share
  // the room.
  const bool keep = free > 0 && room - keptWidth >= freeMinimum;
  const bool squeeze = !keep && free > 0 && !kept.empty() && room - freeMinimum >= keptMinimum;
  std::vector<int> base = m_baseWidths;
  std::vector<int> sharing;
  for (int logical : shown) {
    if (squeeze) {
      if (keptHas(logical)) {
        base[size_t(logical)] = widths[size_t(logical)];
        sharing.push_back(logical);
      } else {
        widths[size_t(logical)] = minimumOf(logical);
      }
    } else if (!keep || !keptHas(logical)) {
      sharing.push_back(logical);
    }
  }
  int share = keep ? room - keptWidth : squeeze ? room - freeMinimum : room;
  // In proportion to the base widths; a column that would fall under the
  // minimum takes the minimum and leaves the share of the others.
  std::vector<bool> atMinimum(size_t(h->count()), false);
  for (bool again = true; again;) {
    again = false;
    long long total = 0;
    int left = share;
    for (int logical : sharing)
      if (!atMinimum[size_t(logical)]) total += base[size_t(logical)];
      else left -= minimumOf(logical);
    long long cumulated = 0;
    int given = 0;
    for (int logical : sharing) {
      if (atMinimum[size_t(logical)]) {
        widths[size_t(logical)] = minimumOf(logical);
        continue;
      }
      cumulated += base[size_t(logical)];
      const int upTo = total > 0 ? int(qMax(0LL, (static_cast<long long>(left) * cumulated + total / 2) / total)) : 0;
      widths[size_t(logical)] = upTo - given;
      given = upTo;
      if (widths[size_t(logical)] < minimumOf(logical)) {
        atMinimum[size_t(logical)] = true;
        again = true;
      }
    }
    if (again && std::all_of(sharing.begin(), sharing.end(), [&](int l) { return atMinimum[size_t(l)]; })) break;
  }
  // Too little room even for the minimums: each has its own.
  for (int logical : sharing)
    if (atMinimum[size_t(logical)]) widths[size_t(logical)] = minimumOf(logical);
  m_fitting = true;
  for (int logical : shown)
    if (h->sectionSize(logical) != widths[size_t(logical)]) h->resizeSection(logical, widths[size_t(logical)]);
  m_fitting = false;
  return kept.empty() || keep || squeeze;
}

bool CXTPReportControlCaisse::viewportEvent(QEvent* event) {
  const bool handled = QTreeView::viewportEvent(event);
  if (event->type() == QEvent::Resize && m_autoColumnSizing) FitColumns();
  return handled;
}

void CXTPReportControlCaisse::SetTicketModel(CTicketModel* model) {
  m_model = model;
  setModel(model);
}

int CXTPReportControlCaisse::AjouterLigne(const CLigneListe& record, bool focus) {
  if (!m_model) return -1;
  const int row = m_model->AjouterLigne(record);
  if (focus && row >= 0) setCurrentIndex(m_model->index(row, 0));
  return row;
}

void CXTPReportControlCaisse::SetTrainingMode(bool training) {
  m_training = training;
  viewport()->update();
}

bool CXTPReportControlCaisse::InDialog() const {
  return qobject_cast<const QDialog*>(window()) != nullptr;
}

namespace {
ERegKey PaneStore(CXTPDockingPaneCaisse* pane) {
  return pane ? pane->StoreKey() : screen_settings::ParametrageKey();
}
}  // namespace

uint32_t CXTPReportControlCaisse::GetCouleurFond1() const {
  return screen_store::ReadColour(PaneStore(m_pane), "Couleur Fond 1", screen_store::kOrange);
}
uint32_t CXTPReportControlCaisse::GetCouleurFond2() const {
  return screen_store::ReadColour(PaneStore(m_pane), "Couleur Fond 2", screen_store::kCream);
}
uint32_t CXTPReportControlCaisse::GetCouleurPolice() const {
  return screen_store::ReadColour(PaneStore(m_pane), "Bouton Couleur Police", 0);
}
uint32_t CXTPReportControlCaisse::GetCouleurBoutonNavigation() const {
  return screen_store::ReadColour(PaneStore(m_pane), "Couleur Bouton Navigation", screen_store::kOrange);
}

bool CXTPReportControlCaisse::IsSubtotalMode() const { return m_model && m_model->IsSubtotalMode(); }
void CXTPReportControlCaisse::EnterSubtotalMode() {
  if (m_model) m_model->EnterSubtotalMode();
}
void CXTPReportControlCaisse::LeaveSubtotalMode() {
  if (m_model) m_model->LeaveSubtotalMode();
}

void CXTPReportControlCaisse::OnPaneCommand(int id, QWidget*) {
  if (id == CXTCaptionCaisse::kCmdPrevious) ScrollUpOneRow();
  if (id == CXTCaptionCaisse::kCmdNext) ScrollDownOneRow();
}

int CXTPReportControlCaisse::TopRow() const { return verticalScrollBar()->value(); }

void CXTPReportControlCaisse::ScrollUpOneRow() {
  if (TopRow() > 0) verticalScrollBar()->setValue(TopRow() - 1);
  viewport()->update();
}

void CXTPReportControlCaisse::ScrollDownOneRow() {
  verticalScrollBar()->setValue(TopRow() + 1);
  viewport()->update();
}

void CXTPReportControlCaisse::EnsurePaneButtons() {
  if (!m_pane) return;
  CXTCaptionCaisse* caption = m_pane->GetCaption();
  if (!caption->GetPreviousButton() || !caption->GetNextButton()) caption->CreateNavigationButtons(true);
  if (!caption->GetSubtotalButton()) caption->CreateSubtotalButton();
}

void CXTPReportControlCaisse::UpdateNavigationButtons() {
  if (!m_pane) return;
  EnsurePaneButtons();
  CXTCaptionCaisse* caption = m_pane->GetCaption();
  const int rows = model() ? model()->rowCount() : 0;
  caption->GetPreviousButton()->setEnabled(TopRow() > 0);
  bool passes = false;
  if (rows > 0) {
    const QRect last = visualRect(model()->index(rows - 1, 0));
    passes = last.isEmpty() || last.bottom() >= viewport()->height();
  }
  caption->GetNextButton()->setEnabled(passes);
}

void CXTPReportControlCaisse::ReportSelectNextRow(QAbstractItemView* view) {
  const QModelIndex current = view->currentIndex();
  const int row = current.isValid() ? current.row() + 1 : 0;
  if (view->model() && row < view->model()->rowCount()) view->setCurrentIndex(view->model()->index(row, 0));
}

void CXTPReportControlCaisse::ReportSelectPreviousRow(QAbstractItemView* view) {
  const QModelIndex current = view->currentIndex();
  if (current.isValid() && current.row() > 0) view->setCurrentIndex(view->model()->index(current.row() - 1, 0));
}

QFont CXTPReportControlCaisse::WatermarkFont(const QRect& area) const {
  QFont font(ToQString(screen_store::SubstituteFace("Arial")));
  font.setPointSizeF(50);
  const QString text = QString::fromUtf16(kWatermark);
  const QFontMetricsF measured(font);
  const double width = measured.horizontalAdvance(text), height = measured.height();
  if (width <= 0 || height <= 0 || area.isEmpty()) return font;
  const double scale = qMin(area.width() / width, area.height() / height);
  font.setPointSizeF(qMax(1.0, 50 * scale));
  return font;
}

void CXTPReportControlCaisse::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(viewport());
    // In a dialog the dialog's gradient shows through; in a pane, the
    // pane's own.
    if (!InDialog()) {
      QLinearGradient gradient(QPointF(0, 0.5), QPointF(0, viewport()->height() - 0.5));
      gradient.setColorAt(0, screen_store::ColorFromRef(GetCouleurFond1()));
      gradient.setColorAt(1, screen_store::ColorFromRef(GetCouleurFond2()));
      painter.fillRect(viewport()->rect(), gradient);
    }
    if (m_training) {
      const QRect area = viewport()->rect();
      painter.setFont(WatermarkFont(area));
      painter.setPen(QColor(0, 255, 0));
      painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf16(kWatermark));
    }
  }
  QTreeView::paintEvent(event);
  UpdateNavigationButtons();
}

void CXTPReportControlCaisse::contextMenuEvent(QContextMenuEvent* event) {
  if (viewport()->geometry().contains(event->pos())) emit contextMenuAsked(event->pos());
  event->accept();
}
