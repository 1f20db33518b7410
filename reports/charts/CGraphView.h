#pragma once
// CGraphView: the chart window's view of a record's last twelve months,
// drawn with Qt Charts in one of the fourteen display types (the 3D ones
// flat), with its colours, a tip per point, and its image saved as a JPEG
// file. CGraphProp: the properties dialog (type and three colours).
#include <QColor>
#include <QWidget>

#include "reports/charts/GraphSeries.h"
#include "ui/GDialog.h"

class QChart;
class QChartView;
class QComboBox;
class QMenu;
class QPushButton;

class CGraphView : public QWidget {
 public:
  enum { ID_SAVE_JPEG = 20095, ID_PRINT = 20096, ID_PROPERTIES = 20097, kStringJpegFilter = 4739 };

  explicit CGraphView(QWidget* parent = nullptr);
  ~CGraphView() override;

  // The record charted: its table, code, name and figures. The first time,
  // the window takes back the placement kept under its title.
  void SetSource(int kind, const Chaine& code, const Chaine& name, const graph::MonthlyFigures& figures);
  // The placement of the window, kept under its title.
  void SavePlacement();
  void RestorePlacement();
  // Rebuilds the series (after the properties or new figures).
  void BuildSeries();
  // Draws `chart` as it is given (another window's figures, such as the
  // dashboard's), in the view's type and colours.
  void SetChart(const graph::Chart& chart);

  uint32_t GetType() const { return m_type; }
  void SetType(uint32_t type) { m_type = type; }
  QColor m_background1 = QColor(0xFF, 0xFF, 0xFF), m_background2 = QColor(0xFF, 0xFF, 0xFF);
  // 0xD89A63 as the program's colours store it (blue, green, red).
  QColor m_titleColor = QColor(0x63, 0x9A, 0xD8);

  const graph::Chart& GetChart() const { return m_chart; }
  QChart* GetQChart() const;
  // Whether the view draws its axes now.
  bool AxesShown() const;
  // Writes the chart's image as a JPEG file; false when it cannot.
  bool SaveJpeg(const QString& path);
  // "&Enregistrer au format JPEG": asks where, then saves.
  void OnSaveJpeg();
  void OnProperties();
  // "&Imprimer...": the chart on the printer chosen.
  void OnPrint();
  // The context menu "Graphique": save as JPEG, print, properties.
  QMenu* BuildContextMenu();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Draw();

  bool m_placed = false;
  QChartView* m_view = nullptr;
  int m_kind = 0;
  Chaine m_code, m_name;
  graph::MonthlyFigures m_figures;
  uint32_t m_type = graph::kDefaultType;
  graph::Chart m_chart;
};

class CGraphProp : public GDialog {
 public:
  enum { IDD = 4028, IDC_TYPE = 25463, IDC_COLOR1 = 25465, IDC_COLOR2 = 25466, IDC_TITLE_COLOR = 25469 };
  explicit CGraphProp(CGraphView* view, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // OK: the view takes the type and the colours.
  void OnOK() override;
  QComboBox* GetTypeCombo() const { return m_types; }
  QColor m_colors[3];

 private:
  CGraphView* m_graph;
  QComboBox* m_types = nullptr;
};
