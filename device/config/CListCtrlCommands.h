#pragma once
// CListCtrlCommands: the list of a driver file's commands, one row per
// command and one column per field, with a check box in front of each row.
// Rows alternate the button-face colour (even rows, counted from 0) and
// the window colour (odd rows); columns are parted by vertical lines; a
// text too wide for its cell ends with "..." and is then left-aligned
// whatever its column's alignment. The check box toggles on a click on its
// image (which does not select the row) or with Space on the first
// selected row, each time asking OnCheckChanging, which may refuse. A cell
// shows the tooltip GetToolTipText gives it, at most 79 characters; none
// while it gives no text. User-interface thread.
//
// CCommandsModel holds the rows: their texts by column, their checks.
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <vector>

class QFontMetrics;

class CCommandsModel : public QAbstractTableModel {
 public:
  explicit CCommandsModel(QObject* parent = nullptr);

  // The columns' titles and alignments (Qt::AlignLeft, AlignRight,
  // AlignHCenter); the rows are emptied.
  void SetColumns(const QStringList& titles, const std::vector<Qt::Alignment>& alignments = {});
  // A row at the end, unchecked; its index.
  int AddRow(const QStringList& texts);
  void Clear();
  bool IsChecked(int row) const;
  void SetChecked(int row, bool checked);
  QString Text(int row, int column) const;
  // Replaces the text of a cell that exists.
  void SetText(int row, int column, const QString& text);
  Qt::Alignment ColumnAlignment(int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct SRow {
    QStringList texts;
    bool checked = false;
  };
  QStringList m_titles;
  std::vector<Qt::Alignment> m_alignments;
  std::vector<SRow> m_rows;
};

class CListCtrlCommands : public QTableView {
 public:
  // The longest tooltip shown.
  static constexpr int kMaxToolTip = 79;

  explicit CListCtrlCommands(QWidget* parent = nullptr);
  ~CListCtrlCommands() override;

  CCommandsModel* GetModel() const { return m_model; }
  bool IsChecked(int row) const { return m_model->IsChecked(row); }
  // Sets the check without asking OnCheckChanging.
  void SetCheck(int row, bool checked) { m_model->SetChecked(row, checked); }
  // Asks OnCheckChanging, then flips the check when it agrees.
  void ToggleCheck(int row);

  // The colour of odd rows (the window colour at first) and of even rows
  // (the button-face colour at first).
  void SetTextBkColor(const QColor& colour);
  QColor GetTextBkColor() const { return m_oddColour; }
  QColor GetEvenRowColor() const { return m_evenColour; }
  // The colour a row is filled with when not highlighted.
  QColor RowColour(int row) const { return row % 2 == 0 ? m_evenColour : m_oddColour; }
  // Whether selected rows stay highlighted while the list has no focus.
  void SetShowSelectionAlways(bool always) { m_showSelectionAlways = always; }
  bool IsShowSelectionAlways() const { return m_showSelectionAlways; }
  // The row's highlight as it is drawn now.
  bool IsRowHighlighted(int row) const;

  // Whether the user may change the row's check to `checked`; true here.
  virtual bool OnCheckChanging(int row, bool checked);
  // The cell under `point` (viewport coordinates): its rectangle and
  // column, the row as result; -1 when none.
  virtual int CellRectFromPoint(const QPoint& point, QRect& cell, int& column) const;
  // The tooltip of a cell; none while it is left empty.
  virtual void GetToolTipText(int row, int column, QString& text) const;

  // A text made to fit `width` pixels with `offset`: kept when it fits,
  // else shortened from its end and ended with "...".
  static QString Shorten(const QFontMetrics& metrics, const QString& text, int width, int offset);
  // The rectangle of the check image of a row.
  QRect CheckRect(int row) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CCommandsModel* m_model;
  QColor m_oddColour;
  QColor m_evenColour;
  bool m_showSelectionAlways = false;
};
