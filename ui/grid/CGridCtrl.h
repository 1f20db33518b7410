#pragma once
// CGridCtrl: the read-only list grid of both programs. It shows the rows of
// a CGridData, draws them in seven text styles (even and odd lines, even
// and odd lines of the sort column, headings, row selector, current line)
// and in the highlight styles of saved filters, and tells the window that
// owns it what the user does, through IGridOwner: the current row, a double
// click, the keys that open, add, delete or close, the context menu's
// commands, a column moved, a heading double-clicked to sort.
#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "ui/grid/GridStyle.h"

class CGridData;
class CGridLayout;
class QMenu;

// The grid's headings: a heading's text is measured once a run for each
// font and style, not at every opening of a list. Over a grid's rows the
// header's own measure also outlives the rows read again: only the
// columns' headings, or the rows' own headings when the rows have some,
// make it measure its sections again.
class CGridHeader : public QHeaderView {
 public:
  explicit CGridHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;
  QSize sizeHint() const override;
  void reset() override;

 protected:
  QSize sectionSizeFromContents(int logical) const override;
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // What the measure kept depends on besides the headings' texts.
  struct HintKey {
    const QAbstractItemModel* model = nullptr;
    const QStyle* style = nullptr;
    const QMetaObject* kind = nullptr;
    QFont font;
    QFont heading;
    int count = -1;
    int flags = 0;
    bool operator==(const HintKey&) const = default;
  };
  HintKey MakeHintKey() const;
  void Forget() { m_hint = QSize(); }
  // A reset of the model that may change the headings of this header.
  bool ResetChangesHeadings() const;

  mutable HintKey m_hintKey;
  mutable QSize m_hint;
  std::vector<QMetaObject::Connection> m_modelLinks;
};

// The window that owns a list grid. Everything goes by value.
class IGridOwner {
 public:
  enum Kind { ownerView, ownerPropertyPage, ownerDialog, ownerBrowseView, ownerBrowseDialog, ownerOther };
  virtual ~IGridOwner() = default;
  virtual Kind GetGridOwnerKind() const = 0;
  // A command (5581 open, 5582 new, 5580 delete, 1 OK, a menu item...).
  virtual void OnGridCommand(int /*command*/) {}
  // A message of the grid: 2162 current row, 2367 right click (x, y),
  // 2368 sort by field, 2369 column moved (from, to), 2370 painted, 5581
  // open. The meaning of the two numbers goes with the message.
  virtual void OnGridMessage(int /*message*/, long /*first*/, long /*second*/) {}
  // Backspace or Tab typed in the grid.
  virtual void OnGridKey(int /*key*/) {}
  // Escape typed in the grid.
  virtual void OnGridClose() {}
  // A browse view opened to choose a record for another window.
  virtual bool IsChoiceMode() const { return false; }
  virtual void ChooseRecord() {}
  // Browse views and dialogs: their type-ahead search box, and their sort.
  virtual QWidget* GetSearchBox() const { return nullptr; }
  virtual void SortByField(uint32_t /*field*/) {}
  // A browse view: the current row's record changed.
  virtual void OnCurrentRecord(long /*position*/) {}
};

class CGridCtrl : public QTableView {
  Q_OBJECT

 public:
  enum Style {
    styleLineEven,
    styleLineOdd,
    styleIndexLineEven,
    styleIndexLineOdd,
    styleHeader,
    styleSelector,
    styleCurrentLine,
    styleCount
  };
  enum Message {
    msgRowChanged = 2162,
    msgRightClick = 2367,
    msgSortByField = 2368,
    msgColumnMoved = 2369,
    msgPainted = 2370,
    msgOpen = 5581
  };
  enum Command { cmdDelete = 5580, cmdOpen = 5581, cmdNew = 5582, cmdProperties = 5584, cmdNewFilter = 6200,
                 cmdRefresh = 2761, cmdPrint = 57607, cmdOK = 1 };
  // The context menu every list starts with.
  static constexpr int kDefaultMenu = 4498;

  explicit CGridCtrl(QWidget* parent = nullptr, IGridOwner* owner = nullptr);
  // On the caller's row source from the start (it must outlive the grid's
  // use of it): the model is set once, not swapped for it later.
  CGridCtrl(QWidget* parent, IGridOwner* owner, CGridData& data);
  ~CGridCtrl() override;

  void SetOwner(IGridOwner* owner) { m_owner = owner; }
  IGridOwner* GetOwner() const { return m_owner; }

  // The row source: the grid's own until another is given (that one stays
  // the caller's).
  CGridData* GetDataSource() const { return m_data; }
  void SetDataSource(CGridData* data);
  // Shows the row source's columns with their widths; run after columns
  // were added or rebuilt.
  void SetUp();
  bool IsSetUp() const { return m_setUp; }

  const GridStyle& GetStyle(int style) const { return m_styles[style]; }
  // The font of a style, made once when the style is set: the model gives
  // it for every cell and heading it is asked about.
  const QFont& GetStyleFont(int style) const { return m_fonts[style]; }
  void SetStyle(int style, const GridStyle& value);
  void SetStyleLineEven(const GridStyle& s) { SetStyle(styleLineEven, s); }
  void SetStyleLineOdd(const GridStyle& s) { SetStyle(styleLineOdd, s); }
  void SetStyleIndexLineEven(const GridStyle& s) { SetStyle(styleIndexLineEven, s); }
  void SetStyleIndexLineOdd(const GridStyle& s) { SetStyle(styleIndexLineOdd, s); }
  void SetStyleCurrentLine(const GridStyle& s) { SetStyle(styleCurrentLine, s); }
  void SetStyleHeader(const GridStyle& s) { SetStyle(styleHeader, s); }
  void SetStyleSelector(const GridStyle& s) { SetStyle(styleSelector, s); }
  static GridStyle DefaultStyle(int style);

  // Highlights, one per saved filter, in the order they were added.
  void AddHighlight(const sHighlightStyle& style);
  void RemoveHighlight(int32_t filterId);
  void ClearHighlights();
  bool HasHighlight(int32_t filterId) const { return GetHighlight(filterId) != nullptr; }
  const sHighlightStyle* GetHighlight(int32_t filterId) const;
  std::vector<sHighlightStyle>& Highlights() { return m_highlights; }

  void SetLayout(CGridLayout* layout) { m_layout = layout; }
  CGridLayout* GetLayout() const { return m_layout; }
  void SetRowHeight(int height);
  int GetRowHeight() const { return m_rowHeight; }
  void SetSelectorWidth(int width);
  int GetSelectorWidth() const { return m_selectorWidth; }
  void SetHeaderHeight(int height);
  int GetHeaderHeight() const { return m_headerHeight; }

  // Columns: every one removed / the stored widths applied.
  void RemoveAllColumns();
  void ApplyColumnWidths();
  // The columns without a saved width that no one has sized by hand
  // widened to the cells of the rows read (never narrowed, at most
  // kMostFittedChars average characters): called whenever rows come.
  void FitColumnsToCells();
  static constexpr int kMostFittedChars = 120;
  // Display position to row-source column.
  const std::vector<unsigned>& GetColumnOrder() const { return m_columnOrder; }

  // The selected rows, each once, in the order of the selection: their
  // record positions and row numbers.
  void GetSelectedRows();
  std::vector<int32_t> m_SelectedPositions;
  std::vector<int32_t> m_SelectedRows;

  // The context menu: the items of menu `id` (0: none).
  void SetContextMenu(int id);
  void AddMenuEntry(int id, const Chaine& text, QMenu* popup = nullptr);
  // Hands command `command` to the grid's owner once the event loop runs.
  void PostCommand(int command);
  // A new menu with the items of menu `id` (each action's data its
  // command), whose commands reach the owner as the grid's own do.
  std::unique_ptr<QMenu> LoadMenu(int id);
  QMenu* GetContextMenu() const { return m_menu.get(); }
  // Owners that want the menu switch it on.
  void SetPopupMenuEnabled(bool on) { m_popupEnabled = on; }

  // A double-click in a dialog's grid does not end the dialog.
  bool m_bNoDialogOK = false;

  // What a double-click on heading `position` does.
  void SortByHeading(int position);
  // Makes `row` current.
  void GoToRow(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Post(std::function<void()> step);
  void ApplyPalette();
  void OnSectionMoved(int logical, int from, int to);
  void OnRowResized(int row, int oldSize, int newSize);
  void OnColumnResized(int column, int oldSize, int newSize);
  void ConnectData();

  IGridOwner* m_owner = nullptr;
  CGridData* m_data = nullptr;
  std::unique_ptr<CGridData> m_ownData;
  std::vector<unsigned> m_columnOrder;
  GridStyle m_styles[styleCount];
  QFont m_fonts[styleCount];
  std::vector<sHighlightStyle> m_highlights;
  CGridLayout* m_layout = nullptr;
  std::unique_ptr<QMenu> m_menu;
  bool m_popupEnabled = false;
  bool m_setUp = false;
  int m_rowHeight = 0;
  int m_selectorWidth = 0;
  int m_headerHeight = 0;
  // Set while the grid sizes its columns itself; the columns a person
  // sized keep their width.
  bool m_sizingColumns = false;
  std::vector<bool> m_sizedByHand;
};
