#pragma once
// CXTPReportControlCaisse: the ticket grid of the sales screen and the
// lists of the register dialogs: a tree view over a CTicketModel whose
// rows grow to show wrapped text, painted over the pane's gradient (inside
// a dialog, over the dialog's own, with no edge between them), with a large
// "Mode formation" in training mode. It keeps the "<<" and ">>" of its
// pane's caption enabled only when they can scroll, and scrolls one row on
// them; "+"/"-" switches its sub-total view. With its columns sized to fit,
// the columns shown share its width in proportion to their widths.
#include <QFont>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <cstdint>
#include <vector>

#include "register/touch/CXTCaptionCaisse.h"

class CTicketModel;
struct CLigneListe;
class CXTPDockingPaneCaisse;

// The colours of a pane, as the sales screen's theme reads them.
class ICaissePaneInfos {
 public:
  virtual ~ICaissePaneInfos() = default;
  virtual uint32_t GetCouleurFond1() const = 0;
  virtual uint32_t GetCouleurFond2() const = 0;
  virtual uint32_t GetCouleurPolice() const = 0;
  virtual uint32_t GetCouleurBoutonNavigation() const = 0;
};

// Rows as high as their tallest cell's wrapped text, plus 5 pixels.
class CReportMultilinePaintManager : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CReportMultilinePaintManager(QTreeView* view);
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QTreeView* m_view;
};

class CXTPReportControlCaisse : public QTreeView,
                                public ICaissePaneInfos,
                                public IPaneCommandTarget,
                                public ISubtotalView {
  Q_OBJECT

 public:
  explicit CXTPReportControlCaisse(QWidget* parent = nullptr);

  void SetTicketModel(CTicketModel* model);
  // Adds a record to the model; with `focus` its row becomes the current
  // one. Its row, -1 when it is not shown.
  int AjouterLigne(const CLigneListe& record, bool focus);
  CTicketModel* GetTicketModel() const { return m_model; }
  // The pane that holds the grid; none in a dialog.
  void SetPane(CXTPDockingPaneCaisse* pane) { m_pane = pane; }
  // The sales screen's training mode.
  void SetTrainingMode(bool training);

  uint32_t GetCouleurFond1() const override;
  uint32_t GetCouleurFond2() const override;
  uint32_t GetCouleurPolice() const override;
  uint32_t GetCouleurBoutonNavigation() const override;

  bool IsSubtotalMode() const override;
  void EnterSubtotalMode() override;
  void LeaveSubtotalMode() override;
  void OnPaneCommand(int id, QWidget* sender) override;

  // The first row shown.
  int TopRow() const;
  void ScrollUpOneRow();
  void ScrollDownOneRow();
  // Enables "<<" when rows lie above, ">>" when rows pass the bottom; makes
  // the pane's buttons when they are missing.
  void UpdateNavigationButtons();
  // The pane's buttons made when missing (after a change of colours or
  // layout).
  void EnsurePaneButtons();
  // Moves the current row down or up one row.
  static void ReportSelectNextRow(QAbstractItemView* view);
  static void ReportSelectPreviousRow(QAbstractItemView* view);

  // The watermark's font for an area, and the area it is drawn in.
  QFont WatermarkFont(const QRect& area) const;

  // Columns sized to fit: the columns shown always fill the rows' width,
  // each in proportion to its base width, none narrower than the header's
  // minimum. A column the user widens or narrows keeps its new width, the
  // columns after it sharing what is left, and its new proportions become
  // the base widths.
  void SetAutoColumnSizing(bool fit);
  bool IsAutoColumnSizing() const { return m_autoColumnSizing; }
  // The width `column` is given in proportion to (its width as it is
  // without fitting).
  void SetColumnBaseWidth(int column, int width);
  int ColumnBaseWidth(int column) const;
  // The width under which the fitting never narrows `column` (0: the
  // header's minimum), for a column whose texts must show whole; fitted
  // again when it changes.
  void SetColumnMinimumWidth(int column, int width);
  // The widths fitted again to the rows' width (after columns were shown
  // or hidden).
  void FitColumns();
  // Titles whole: no column fitted narrower than its title in `font`; when
  // the titles shown do not all fit the rows' width so, they take a smaller
  // font, down to three fifths of `font`'s size, and under that they give
  // way before a column would leave the grid.
  void SetTitlesWhole(const QFont& font);
  // With titles whole, as wide as every column shown needs for its title
  // in the smallest font the fitting takes: the pane holding the grid is
  // never made narrower.
  QSize minimumSizeHint() const override;

 signals:
  // A context menu asked over the rows.
  void contextMenuAsked(const QPoint& point);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  bool InDialog() const;
  // A column resized from outside the fitting (`column` of `oldSize` now
  // `newSize`).
  void OnSectionResized(int column, int oldSize, int newSize);
  // Fits the columns shown; those of `kept` keep their width when the
  // others find room beside them, or share what the others' minimums
  // leave. False when the room was too small for that (or none).
  bool Fit(const std::vector<int>& kept);
  void BaseWidthsFromSections();
  // The widths the titles shown need (by column, 0 for the others) in the
  // largest font down from the titles' own that lets them and the columns'
  // own minimums fit `room`; that font becomes the header's.
  std::vector<int> TitleWidths(const std::vector<int>& shown, int room);
  // What the header's style leaves around a title.
  int TitleMargin() const;
  // The least width of column `logical` besides its title.
  int CellsMinimum(int logical) const;

  std::vector<int> m_baseWidths;
  std::vector<int> m_minimumWidths;  // by column, 0 when none
  bool m_autoColumnSizing = false;
  bool m_titlesWhole = false;
  QFont m_titleFont;
  bool m_fitting = false;
  bool m_fitPending = false;

  CTicketModel* m_model = nullptr;
  CXTPDockingPaneCaisse* m_pane = nullptr;
  bool m_training = false;
};
