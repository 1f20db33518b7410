#include "management/statpages/CGridStatData.h"

#include <QBrush>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <algorithm>
#include <cstring>

#include "base/ELoc.h"
#include "base/StringText.h"
#include "business/catalogue/CDepot.h"
#include "data/Rounding.h"
#include "framework/qt/QtText.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"

namespace {
constexpr unsigned kReport = 4667;
constexpr unsigned kTotalGridStatData = 4668;
constexpr unsigned kInventaire = 4669;
constexpr unsigned kQuantite = 5959;
constexpr unsigned kHeures = 5971;

constexpr int kTypeDoubleGridStatData = 2;

const QColor kOrange(233, 184, 82);
const QColor kCreme(245, 232, 188);
}  // namespace

void CGridStatData::SetRows(EDataStatsArray* rows) {
  beginResetModel();
  m_rows = rows;
  endResetModel();
}

void CGridStatData::FitRowHeadings(CGridCtrl* grid) const {
  if (!grid || grid->GetSelectorWidth() > 0) return;
  const QFontMetrics metrics(grid->verticalHeader()->font());
  int largeur = 0;
  const int rows = m_rows ? m_rows->GetRowCount() : 0;
  for (int row = 0; row < rows; ++row)
    largeur = std::max(largeur, metrics.horizontalAdvance(ToQString(GetRowHeading(row))));
  // The header's margins on both sides.
  if (largeur > 0) grid->verticalHeader()->setFixedWidth(largeur + 2 * metrics.averageCharWidth() + 8);
}

void CGridStatData::FlatColumnHeadings(CGridCtrl* grid) const {
  if (!grid) return;
  const QColor fond = GetHeaderBackColor(), texte = GetHeaderTextColor();
  grid->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: %1; color: %2; border: 0px; border-right: 1px solid %3; "
                     "padding: 0px 3px; }")
          .arg(fond.name(), texte.name(), fond.darker(130).name()));
}

void CGridStatData::Redraw() {
  beginResetModel();
  endResetModel();
}

Chaine CGridStatData::GetCellString(int column) const {
  const CGridCol* col = GetColumn(column);
  return col ? GetColumnHeading(*col) : Chaine();
}

void CGridStatData::Prepare(CGridCtrl* grid, EDataStatsArray* rows, CGridLayout& layout, const Chaine& key) {
  SetRows(rows);
  grid->SetDataSource(this);
  grid->SetLayout(&layout);
  layout.Load(key, grid);
  GridStyle style = grid->GetStyle(CGridCtrl::styleHeader);
  style.font.faceName = "Verdana";
  style.font.height = -10;
  style.font.weight = 400;
  grid->SetStyleHeader(style);
  grid->SetStyleSelector(style);
  style.font.italic = style.font.underline = style.font.strikeOut = 0;
  style.font.charSet = 0;  // ANSI
  grid->SetStyleLineEven(style);
  grid->SetStyleLineOdd(style);
  grid->SetStyleCurrentLine(style);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  QPalette palette = grid->palette();
  palette.setColor(QPalette::Window, grid->palette().color(QPalette::Button));
  grid->setPalette(palette);
}

void CGridStatData::AddStatColumn(const CGridLayout& layout, int n, unsigned title, const void* buffer, int type,
                                  int size, int decimals) {
  uint32_t field = 0, third = 0;
  int width = 0, links = 0;
  if (!layout.ReadColumn(n, field, third, width, links)) width = 0;
  AddBufferColumn(Texte(title), buffer, type, size, decimals, width > 0 ? width : 80, Qt::AlignRight);
  CGridCol* column = GetColumn(GetColumnCount() - 1);
  column->fieldId = title;
  // Without a saved width, at least as wide as its title.
  if (width <= 0 && GetGrid())
    column->width = std::max(column->width, GetGrid()->horizontalHeader()->sectionSizeHint(GetColumnCount() - 1));
}

Chaine CGridStatData::GetColumnText(const CGridCol& column) const {
  if (column.buffer && column.dataType == kTypeDoubleGridStatData) {
    double value = 0;
    std::memcpy(&value, column.buffer, sizeof(value));
    // With the dossier's decimal separator, as its other figures.
    Chaine text = FormatAmount(value, column.field.decimals, false);
    text.ReplaceFirstChar('.', ELoc::GetDisplayDecimalSeparator());
    return text;
  }
  return CGridData::GetColumnText(column);
}

int CGridStatData::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !m_rows ? 0 : m_rows->GetRowCount();
}

QVariant CGridStatData::data(const QModelIndex& index, int role) const {
  const CGridCol* column = GetColumn(index.column());
  const int row = index.row();
  if (!column || !index.isValid() || row >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      m_rows->LoadBuffer(row);
      return ToQString(GetColumnText(*column));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(column->alignment ? Qt::AlignRight | Qt::AlignVCenter
                                                                 : Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ForegroundRole: return GetLineTextColor(row);
    case Qt::BackgroundRole: return QBrush(GetLineBackColor(row));
    case Qt::FontRole:
      if (GetGrid()) return GridFont(GetGrid()->GetStyle(CGridCtrl::styleLineEven).font);
      return {};
    default: return {};
  }
}

QVariant CGridStatData::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (section < 0 || section >= rowCount()) return {};
    switch (role) {
      case Qt::DisplayRole: return ToQString(GetRowHeading(section));
      case Qt::ForegroundRole: return GetSelectorTextColor(section);
      case Qt::BackgroundRole: return QBrush(GetSelectorBackColor(section));
      case Qt::FontRole:
        if (GetGrid()) return GridFont(GetGrid()->GetStyle(CGridCtrl::styleSelector).font);
        return {};
      default: return {};
    }
  }
  if (!GetColumn(section)) return {};
  switch (role) {
    case Qt::DisplayRole: return ToQString(GetCellString(section));
    case Qt::ForegroundRole: return GetHeaderTextColor();
    case Qt::BackgroundRole: return QBrush(GetHeaderBackColor());
    case Qt::FontRole:
      if (GetGrid()) return GridFont(GetGrid()->GetStyle(CGridCtrl::styleHeader).font);
      return {};
    default: return {};
  }
}

// --- month grids ---------------------------------------------------------------

CGridStatMonths::Kind CGridStatMonths::KindOf(int row) const {
  const int first = m_stock ? 1 : 0;
  if (m_stock && row == 0) return kindInventaire;
  if (row == first) return kindReport;
  if (row == first + 13) return kindTotal;
  return kindMonth;
}

void CGridStatMonths::Periode(EDate today, EDate& start, EDate& end) {
  if (today.IsEmpty()) today.Today();
  end = EDate(today.GetYear(), today.GetMonth(), today.GetLastDayOfMonth());
  start = EDate(today.GetYear(), today.GetMonth(), 1);
  start.SetNbMonths(-11);
}

Chaine CGridStatMonths::GetRowHeading(int row) const {
  const int first = m_stock ? 1 : 0;
  if (row < 0 || row > first + 13) return Chaine();
  switch (KindOf(row)) {
    case kindInventaire: return Texte(kInventaire);
    case kindReport: return Texte(kReport);
    case kindTotal: return Texte(kTotalGridStatData);
    case kindMonth: break;
  }
  EDate month = m_today;
  if (month.IsEmpty()) month.Today();
  month.Set(month.GetYear(), month.GetMonth(), 1);
  month.SetNbMonths(row - (first + 12));
  return month.DateToString(m_format);
}

QColor CGridStatMonths::GetLineBackColor(int row) const {
  switch (KindOf(row)) {
    case kindReport: return kOrange;
    case kindTotal: return Bleu();
    case kindInventaire: return kCreme;
    case kindMonth: break;
  }
  return Qt::white;
}

QColor CGridStatMonths::GetLineTextColor(int row) const {
  const Kind kind = KindOf(row);
  return kind == kindReport || kind == kindTotal ? QColor(Qt::white) : QColor(Qt::black);
}

QColor CGridStatMonths::GetSelectorBackColor(int row) const {
  return KindOf(row) == kindMonth ? QColor(Qt::white) : GetLineBackColor(row);
}

QColor CGridStatMonths::GetSelectorTextColor(int row) const {
  switch (KindOf(row)) {
    case kindMonth: return Bleu();
    case kindInventaire: return Qt::black;
    default: return Qt::white;
  }
}

Chaine CGridStatMonths::GetCellString(int column) const {
  const CGridCol* col = GetColumn(column);
  if (col && col->fieldId == kQuantite && m_heures && m_heures()) return Texte(kHeures);
  return CGridStatData::GetCellString(column);
}

// --- stock state -----------------------------------------------------------------

bool CGridStatEtatStock::IsTotal(int row) const { return row == rowCount() - 1; }

Chaine CGridStatEtatStock::GetRowHeading(int row) const {
  if (row < 0 || row >= rowCount()) return Chaine();
  if (IsTotal(row)) return Texte(kTotalGridStatData);
  // Row k is the depot of cache entry k + 1, named as the cache names it.
  const uint8_t* entry = CDepot::GetCacheEntry(row + 1);
  if (!entry) return Chaine();
  return Chaine(reinterpret_cast<const char*>(entry + CDepot::kCacheLibelle), CDepot::kLibelleSize, true);
}

QColor CGridStatEtatStock::GetLineBackColor(int row) const { return IsTotal(row) ? Bleu() : QColor(Qt::white); }
QColor CGridStatEtatStock::GetLineTextColor(int row) const {
  return IsTotal(row) ? QColor(Qt::white) : QColor(Qt::black);
}
QColor CGridStatEtatStock::GetSelectorBackColor(int row) const { return GetLineBackColor(row); }
QColor CGridStatEtatStock::GetSelectorTextColor(int row) const { return IsTotal(row) ? QColor(Qt::white) : Bleu(); }
