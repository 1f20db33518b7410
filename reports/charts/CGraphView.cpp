#include "reports/charts/CGraphView.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QFileDialog>
#include <QFormLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QPieSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "framework/qt/QtText.h"
#include "ui/layout/GLayoutSettings.h"
#include "reports/framework/ReportHelpers.h"

using namespace graph;

namespace {

// The fill colours of the series.
const QColor kSeriesColors[4] = {QColor(0x80, 0x80, 0xFF), QColor(0x38, 0xFF, 0x04), QColor(0xFF, 0xFF, 0x00),
                                 QColor(0xFF, 0x00, 0x00)};

// "Fichiers Jpeg (*.jpg)|*.jpg|Tous les fichiers(*.*)|*.*||" as the file
// dialog's filters.
QString FileFilters(const QString& text) {
  const QStringList parts = text.split(u'|', Qt::SkipEmptyParts);
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
  return filters.join(QStringLiteral(";;"));
}

}  // namespace

CGraphView::CGraphView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_view = new QChartView(new QChart, this);
  m_view->setRenderHint(QPainter::Antialiasing);
  layout->addWidget(m_view);
}

CGraphView::~CGraphView() = default;

QChart* CGraphView::GetQChart() const { return m_view->chart(); }

void CGraphView::SetSource(int kind, const Chaine& code, const Chaine& name, const MonthlyFigures& figures) {
  m_kind = kind;
  m_code = code;
  m_name = name;
  m_figures = figures;
  BuildSeries();
  if (!m_placed) {
    m_placed = true;
    RestorePlacement();
  }
}

void CGraphView::SavePlacement() {
  const Chaine title = FromQString(windowTitle());
  if (title.IsEmpty()) return;
  GLayoutSettings(title).SaveWindowPlacement(window(), title);
}

void CGraphView::RestorePlacement() {
  const Chaine title = FromQString(windowTitle());
  if (title.IsEmpty()) return;
  GLayoutSettings(title).RestoreWindowPlacement(window(), title);
}

void CGraphView::closeEvent(QCloseEvent* event) {
  SavePlacement();
  QWidget::closeEvent(event);
}

void CGraphView::SetChart(const graph::Chart& chart) {
  m_kind = 0;
  m_chart = chart;
  Draw();
}

void CGraphView::BuildSeries() {
  // A chart given whole keeps its series; only its drawing follows the type.
  if (m_kind != 0) m_chart = Build(m_kind, m_figures, m_code, m_name, m_type, QDate::currentDate());
  Draw();
}

void CGraphView::Draw() {
  setWindowTitle(m_chart.windowTitle);
  QChart* chart = m_view->chart();
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  chart->setTitle(m_chart.title);
  chart->setTitleBrush(m_titleColor);
  QLinearGradient background(0, 0, 0, 1);
  background.setCoordinateMode(QGradient::ObjectBoundingMode);
  background.setColorAt(0, m_background1);
  background.setColorAt(1, m_background2);
  chart->setBackgroundBrush(background);
  chart->setAnimationOptions(QChart::NoAnimation);
  QStringList labels;
  for (const QString& label : m_chart.labels) labels << label;
  double minimum = 0, maximum = 0;
  for (const Series& s : m_chart.series)
    for (double v : s.values) {
      minimum = std::min(minimum, v);
      maximum = std::max(maximum, v);
    }

  if (IsPie(m_type)) {
    // A pie has one series: the first.
    auto* pie = new QPieSeries;
    if (!m_chart.series.empty())
      for (int i = 0; i < 12; ++i) pie->append(labels.value(i), std::max(0.0, m_chart.series[0].values[i]));
    chart->addSeries(pie);
    return;
  }
  const bool horizontal = m_type == typeBars || m_type == typeStackedBars || m_type == typeGroupedBars3D;
  const bool bars = horizontal || m_type == typeHistogram || m_type == typeStackedHistogram ||
                    m_type == typeHistogram3D || m_type == typeManhattan;
  auto* categories = new QBarCategoryAxis;
  categories->append(labels);
  categories->setLabelsAngle(-45);
  auto* values = new QValueAxis;
  values->setLabelFormat(QStringLiteral("%6.0f"));
  chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
  chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
  if (bars) {
    QAbstractBarSeries* series = nullptr;
    if (m_type == typeStackedHistogram) series = new QStackedBarSeries;
    else if (m_type == typeStackedBars) series = new QHorizontalStackedBarSeries;
    else if (horizontal) series = new QHorizontalBarSeries;
    else series = new QBarSeries;
    for (size_t s = 0; s < m_chart.series.size(); ++s) {
      auto* set = new QBarSet(m_chart.series[s].header);
      for (double v : m_chart.series[s].values) *set << v;
      set->setColor(kSeriesColors[s % 4]);
      const int index = static_cast<int>(s);
      connect(set, &QBarSet::hovered, this, [this, index](bool on, int point) {
        if (on && point >= 0 && point < 12)
          QToolTip::showText(QCursor::pos(), TipText(m_chart, index, point, m_chart.series[index].values[point]));
      });
      series->append(set);
    }
    chart->addSeries(series);
    series->attachAxis(categories);
    series->attachAxis(values);
  } else {
    // Lines, points and areas over the twelve months, by their index.
    auto* index = new QValueAxis;
    index->setRange(0, 11);
    index->setVisible(false);
    chart->addAxis(index, Qt::AlignTop);
    for (size_t s = 0; s < m_chart.series.size(); ++s) {
      QXYSeries* line = nullptr;
      if (m_type == typeScatter) line = new QScatterSeries;
      else line = new QLineSeries;
      line->setName(m_chart.series[s].header);
      for (int i = 0; i < 12; ++i) line->append(i, m_chart.series[s].values[i]);
      line->setColor(kSeriesColors[s % 4]);
      if (m_type == typeScatterLines) line->setPointsVisible(true);
      const int number = static_cast<int>(s);
      connect(line, &QXYSeries::hovered, this, [this, number](const QPointF& point, bool on) {
        const int i = qBound(0, qRound(point.x()), 11);
        if (on) QToolTip::showText(QCursor::pos(), TipText(m_chart, number, i, m_chart.series[number].values[i]));
      });
      if (m_type == typeArea || m_type == typeArea3D) {
        auto* area = new QAreaSeries(static_cast<QLineSeries*>(line));
        area->setName(m_chart.series[s].header);
        area->setColor(kSeriesColors[s % 4]);
        chart->addSeries(area);
        area->attachAxis(index);
        area->attachAxis(values);
      } else {
        chart->addSeries(line);
        line->attachAxis(index);
        line->attachAxis(values);
      }
    }
  }
  const bool shown = graph::AxesShown(minimum, maximum, static_cast<int>(chart->plotArea().width()));
  categories->setVisible(shown);
  values->setVisible(shown);
}

bool CGraphView::AxesShown() const {
  for (QAbstractAxis* axis : m_view->chart()->axes())
    if (axis->isVisible()) return true;
  return false;
}

bool CGraphView::SaveJpeg(const QString& path) {
  if (path.isEmpty()) return false;
  return m_view->grab().save(path, "JPG");
}

void CGraphView::OnSaveJpeg() {
  const QString path =
      QFileDialog::getSaveFileName(this, QString(), QString(), FileFilters(LoadText(kStringJpegFilter)));
  if (!path.isEmpty()) SaveJpeg(path);
}

void CGraphView::OnPrint() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter(&printer);
  const QPixmap image = m_view->grab();
  const QRect page = painter.viewport();
  const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
  painter.drawPixmap(QRect(page.topLeft(), size), image);
}

QMenu* CGraphView::BuildContextMenu() {
  auto* menu = new QMenu(ToQString(Chaine("Graphique")), this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(ToQString(Chaine("&Enregistrer au format JPEG")), this, [this] { OnSaveJpeg(); })
      ->setData(int(ID_SAVE_JPEG));
  menu->addAction(ToQString(Chaine("&Imprimer...")), this, [this] { OnPrint(); })->setData(int(ID_PRINT));
  menu->addAction(ToQString(Chaine("&Propriétés...")), this, [this] { OnProperties(); })->setData(int(ID_PROPERTIES));
  return menu;
}

void CGraphView::contextMenuEvent(QContextMenuEvent* event) { BuildContextMenu()->popup(event->globalPos()); }

void CGraphView::OnProperties() {
  CGraphProp properties(this, this);
  if (properties.exec() == QDialog::Accepted) BuildSeries();
}

// --- CGraphProp ---------------------------------------------------------------------------

CGraphProp::CGraphProp(CGraphView* view, QWidget* parent) : GDialog(IDD, parent), m_graph(view) {
  setWindowTitle(ToQString(Chaine("Propriétés du graphique")));
  auto* form = new QFormLayout(this);
  m_types = new QComboBox(this);
  m_types->setObjectName(QStringLiteral("ctl%1").arg(IDC_TYPE));
  form->addRow(ToQString(Chaine("Type de graphe ")), m_types);
  const int ids[3] = {IDC_COLOR1, IDC_COLOR2, IDC_TITLE_COLOR};
  const char* texts[3] = {"Choix de la couleur &1", "Choix de la couleur &2", "Choix de la couleur"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(ToQString(Chaine(texts[i])), this);
    button->setObjectName(QStringLiteral("ctl%1").arg(ids[i]));
    connect(button, &QPushButton::clicked, this, [this, i] {
      const QColor color = QColorDialog::getColor(m_colors[i], this);
      if (color.isValid()) m_colors[i] = color;
    });
    form->addRow(button);
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(ToQString(Chaine("Annuler")), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  form->addRow(ok, cancel);
}

bool CGraphProp::OnInitDialog() {
  GDialog::OnInitDialog();
  m_types->clear();
  for (const TypeEntry& entry : Types()) m_types->addItem(ToQString(Chaine(entry.text)), entry.type);
  m_types->setCurrentIndex(m_types->findData(m_graph->GetType()));
  m_colors[0] = m_graph->m_background1;
  m_colors[1] = m_graph->m_background2;
  m_colors[2] = m_graph->m_titleColor;
  return true;
}

void CGraphProp::OnOK() {
  if (m_types->currentIndex() >= 0) m_graph->SetType(m_types->currentData().toUInt());
  m_graph->m_background1 = m_colors[0];
  m_graph->m_background2 = m_colors[1];
  m_graph->m_titleColor = m_colors[2];
  GDialog::OnOK();
}
