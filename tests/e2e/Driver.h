#pragma once
// Drives the program's windows as a user would, for the end-to-end tests:
// menu commands, typing, keys and clicks, modal windows and message boxes
// answered, list rows read. Every wait has a timeout that fails the test
// with what was on screen, so a window nobody expected never hangs a run.
//
//   e2e::KorvaneRun korvane(root);                 // the program's folders
//   korvane.Session([&](e2e::Driver& user) {       // one start of the program
//     user.Modals([&] { user.Menu({u"Fichier"_qs, u"Nouveau..."_qs}); },
//                 {[&](QWidget* box) { user.Answer(box, QMessageBox::Ok); },
//                  [&](QWidget* wizard) { ... user.Click(user.Button(wizard, u"Terminer"_qs)); }});
//     QMdiSubWindow* list = user.Command(5596);    // a list opened by its command
//     user.Key(user.First<CGridCtrl>(list), Qt::Key_Insert);
//     auto* view = user.WaitForWindow<CArticleView>(list);
//     user.Type(user.Find(view, CArticleView::IDC_CODE), u"CAFE250"_qs);
//     user.Message([&] { user.Key(view, Qt::Key_Escape); }, QMessageBox::Yes);
//   });
//
// Names: a control the program numbers is found by its number ("ctl26793"
// is Find(root, 26793)), any other by its object name, a button or a label
// by its caption (the "&" of mnemonics and the case ignored). User-interface
// thread only; one driver at a time.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <set>
#include <vector>

class QAbstractItemView;
class QAction;
class QComboBox;
class QModelIndex;
class QMainWindow;
class QMenu;
class QTimer;
class QToolButton;

namespace e2e {

// How long a step may wait for a window, a row or a message, in ms.
constexpr int kTimeout = 10000;

// Processes events until `condition` holds or `ms` have passed; whether it
// holds.
bool WaitFor(const std::function<bool()>& condition, int ms = kTimeout);
// Processes the pending events, those posted by them included.
void Settle();
// Processes events until the program has nothing left to do at once (no
// posted event, no timer due, nothing read from the X server that it has
// not handled), for at most `ms`; whether it came to that.
bool Idle(int ms = kTimeout);

// Whether the driver works at a real screen (an X server with a window
// manager), once WorkAtScreen was called. There it works as a person: its
// clicks and keys are the X server's own input (the XTest extension), so
// that the server sends each where a person's would go and when: a click
// to the window under the pointer where the widget shows (it fails
// beforehand when the place is off the screen or another window or
// widget covers it), which the window manager then makes the active one;
// keys to the window that has the keyboard focus, in any keyboard layout
// (a character the layout lacks is bound to a free key code while it is
// typed). Nothing gives the focus or selects a text in code, and a cell is
// left by the next click or by closing its window. Offscreen, clicks and
// keys are the toolkit's events, sent to the widgets themselves.
bool AtScreen();
// Fails the test when the application is not on an X server with the
// XTest extension (saying what is missing).
void WorkAtScreen();

// How fast the driver works at a real screen: at a person's pace (the
// pointer taken to its place in steps and resting there, each button and
// key held a moment and the next one a moment later, the program running
// all the while), or fast (a click, or a text typed, sent to the server
// at once, the program reading it as it can: keys typed faster than it
// handles them wait in its queue, as a scanner's do). The environment
// variable TRALON_E2E_PACE ("person" or "fast") sets it for a run; fast
// unless told. Either way a step returns once the program has read
// what was sent.
enum class Pace { kPerson, kFast };
Pace CurrentPace();
void SetPace(Pace pace);
// The pace `pace` for the life of the object, then the one before.
class PaceFor {
 public:
  explicit PaceFor(Pace pace) : m_before(CurrentPace()) { SetPace(pace); }
  ~PaceFor() { SetPace(m_before); }
  PaceFor(const PaceFor&) = delete;
  PaceFor& operator=(const PaceFor&) = delete;

 private:
  Pace m_before;
};
// How long a click at a real screen waits for its widget to show and be
// reached (kTimeout unless set), for the life of the object, then the
// patience before: a test of a click that must fail (a covered widget)
// needs no more than a moment to see it fail.
class ReachPatienceFor {
 public:
  explicit ReachPatienceFor(int ms);
  ~ReachPatienceFor();
  ReachPatienceFor(const ReachPatienceFor&) = delete;
  ReachPatienceFor& operator=(const ReachPatienceFor&) = delete;

 private:
  int m_before;
};
// Where the point `at` of `widget` shows on the screen, as the X server
// has its window: the toolkit's own idea of a window's place can stay
// where it was before the window manager placed it (a frameless dialog
// seen at 0,0 while it shows in the middle).
QPoint OnScreen(const QWidget* widget, QPoint at);
// The widget a click at the global point `global` lands on: the top-level
// window the server has there, then its child at that place.
QWidget* WidgetAt(QPoint global);
// A click of `button` at `at` in `widget` (its middle when null), twice
// when `twice` (a double click), then the events it posted processed
// unless `settle` is false (at a real screen the button is then let go
// once the program has its press, and the release left to the event loop
// that runs, a dialog's that it may end; `twice` is not heeded). A single
// click at the place of the last one waits out the double-click time
// first, as a person's next click does. False, with a failure, when
// nothing can be clicked there.
bool ClickAt(QWidget* widget, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton, bool twice = false,
             bool settle = true);
// Drags from the point `from` of `source` to the point `to` of `target`
// with the left button, both inside the screen and not covered; at a real
// screen only. False, with a failure, otherwise.
bool DragAt(QWidget* source, QPoint from, QWidget* target, QPoint to);
// A click on the drop-down part of a split button (the arrow at its right
// end), where a person opens its menu.
bool ClickMenuArrow(QToolButton* button);
// A click in the middle of the cell (`row`, `column`) of `grid`, scrolled
// to it first; false when the cell is not shown.
bool ClickCell(QAbstractItemView* grid, int row, int column, bool twice = false);
// At a real screen, the list of `combo` opened by a click on its arrow (a
// click the combo did not take made again) and its item `index` clicked;
// false, with a failure, when the list does not open or the item is not
// taken.
bool ClickComboItem(QComboBox* combo, int index);
// `text` typed key by key into whatever holds the focus ("\t" is Tab,
// "\n" Return).
void TypeKeys(const QString& text);
// One key, with `modifiers`, into whatever holds the focus.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The same for the window `window` only (a dialog being answered): sent
// once the keyboard focus is on it; not sent, false, when it closed
// first (a step of the test ended it meanwhile), whose key would go to
// the window below.
bool PressKeyFor(const QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A click on the close button of the document window's title bar.
bool ClickTitleBarClose(QMdiSubWindow* window);
// Opens the menus `menus` in turn (a menu of `frame`'s menu bar, then its
// sub-menus) and clicks `item` of the last one, as the mouse does at a
// real screen (offscreen the menus pop up in place); false, with a
// failure naming `what`, when a menu does not open or the item is hidden,
// disabled or has no place. A command that opens a modal window returns
// once that window is closed.
bool ClickMenuItem(QMainWindow& frame, const std::vector<QMenu*>& menus, QAction* item, const QString& what);
// Runs the command `action` of `frame` as a person does: by the item of
// the menus that hold it, else by the button of the tool bar that shows
// it (offscreen, triggered); false, with a failure, when neither shows it.
bool RunCommand(QMainWindow& frame, QAction* action);
// The column titles that `grid`'s header draws, left to right, for the
// visible sections: a title counts only where the strip shows ink; empty
// when the header is hidden or has no height.
QStringList VisibleTitles(QAbstractItemView* grid);

// --- what a view draws ---------------------------------------------------------
// A text as a view draws it in its place, with the room it has there.
struct Drawn {
  QString text;     // the whole text: the display data as the delegate writes it
  QString painted;  // what the delegate painted, its lines joined by "\n" (shortened where it elides)
  int need = 0;     // the width, in px, the widest line of `text` needs in its font
  int room = 0;     // the width the place leaves it (the cell's or heading's text area)
  // Painted past the edges of its cell, or (a heading) wider than the
  // room its section leaves, so that the edge cuts it.
  bool clipped = false;
  // Whether the reader sees less than the whole text: elided ("…" or
  // "..." painted where the text has none) or clipped.
  bool Cut() const;
};
// The cell `index` of `view` as it draws it: the model's display data
// written by the view's item delegate (a QStyledItemDelegate's
// displayText, in the view's locale) and the texts the delegate paints
// for it (a delegate that paints in its own way included), measured in
// the cell's font against the room the style leaves for its text.
Drawn CellText(const QAbstractItemView* view, const QModelIndex& index);
// The rows of `view` as it draws them: each row's cells, in the order its
// header shows the columns and without the hidden ones, as CellText's
// `text`; the children of a tree's rows follow their row. At most
// `limit` rows.
std::vector<QStringList> DrawnRows(const QAbstractItemView* view, int limit = 10000);
// The titles of the rows (the vertical header of a table) and of the
// columns of `view`, in the order they show, hidden sections left out;
// empty when its header is hidden.
std::vector<Drawn> RowTitles(const QAbstractItemView* view);
std::vector<Drawn> ColumnTitles(const QAbstractItemView* view);
// What a message box says, as its reader reads it: its text then its
// informative text (a rich text as plain), its detailed text left out.
QString MessageText(const QWidget* box);

// A caption without its mnemonic mark and its shortcut, trimmed, for
// comparisons.
QString Plain(const QString& caption);
// What a window shows, for failure messages: its class and title, and the
// texts of its message, labels and line edits.
QString Describe(const QWidget* window);

class Driver {
 public:
  // `patience`: how long a modal window nobody handles may stay, in ms.
  explicit Driver(QMainWindow& frame, int patience = kTimeout);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  QMainWindow& Frame() const { return m_frame; }

  // --- commands ------------------------------------------------------------
  // Opens the menus along `path` (menu titles, then item captions) and
  // clicks the last item, as the mouse would; fails when an item is
  // missing, hidden or disabled. Returns once the command is over: a
  // command that opens a modal window must go through Modal.
  void Menu(std::initializer_list<QString> path);
  // The same for the command `id` of the menus (object name "ctl<id>"),
  // found wherever it lies in the menu bar; the document window that is
  // active afterwards (null when none).
  QMdiSubWindow* Command(int id);
  // Runs `open`, which shows a pop-up menu, and clicks its item `caption`;
  // fails (false) when no menu shows or it has no such item, enabled. A
  // command that opens a modal window must go through Modal.
  bool PopupItem(const std::function<void()>& open, const QString& caption);
  // The same for the context menu of `owner`, as a right click asks it.
  bool ContextMenu(QWidget* owner, const QString& caption);
  // The same for the menu of row `row` of a list's grid, right-clicked.
  bool RowMenu(QAbstractItemView* grid, int row, const QString& caption);
  // The window of the main window's document area that is active; null
  // when none.
  QMdiSubWindow* ActiveWindow() const;
  // Waits until the active document window is another than `previous`
  // and has a widget of type T (a list, a record view); the widget.
  template <class T>
  T* WaitForWindow(const QMdiSubWindow* previous = nullptr, int ms = kTimeout);

  // --- controls --------------------------------------------------------------
  // The control numbered `id` under `root`, of type T; fails (null) when
  // none is found or it has another type.
  template <class T = QWidget>
  T* Find(QWidget* root, int id) const;
  template <class T = QWidget>
  T* Find(QWidget* root, const QString& objectName) const;
  // The first widget of type T under `root` (a list's grid).
  template <class T>
  T* First(QWidget* root) const;
  // The visible button under `root` whose caption is `caption`.
  QAbstractButton* Button(QWidget* root, const QString& caption) const;
  // The edit beside the label whose caption is `caption` (its buddy, or
  // the next control of its layout).
  QWidget* Labelled(QWidget* root, const QString& caption) const;

  // Gives `edit` the focus, selects what it holds and types `text` key by
  // key (a line edit, a spin box or an editable combo); fails when the
  // control is hidden or disabled. `leave`: Tab after it, as a user goes
  // to the next field.
  void Type(QWidget* edit, const QString& text, bool leave = true);
  // Gives `widget` the focus as a click would, its window made active
  // first; false when it does not take it.
  bool Focus(QWidget* widget);
  // A key (with `modifiers`) on `widget`, which takes the focus first (a
  // widget that passes its focus on still gets the key).
  void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // A left click in the middle of `widget` (a button, a check box, a tab).
  void Click(QWidget* widget);
  // Chooses the item `text` of a combo box through the keyboard; fails
  // when it has none.
  void Choose(QWidget* combo, const QString& text);
  // Closes the document window `window` as a user does: by its title bar's
  // button at a real screen.
  void Close(QMdiSubWindow* window);
  // Shows page `caption` of the tab widget `tabs` by a click on its tab.
  void Tab(QWidget* tabs, const QString& caption);
  // Shows `page` by a click on its tab, in the tab widget that holds it.
  void ShowPage(QWidget* page);
  // The column of `grid` whose header is `caption`; -1 when none.
  int Column(QAbstractItemView* grid, const QString& caption) const;
  // Types `text` into the cell (`row`, `column`) of an editable grid: a
  // click on the cell, the text (its first key opens the cell's editor; F2
  // would start a new record in a record window), then Return offscreen; at
  // a real screen the cell stays open until the next click.
  void TypeInCell(QAbstractItemView* grid, int row, int column, const QString& text);

  // --- modal windows -------------------------------------------------------
  // Runs `open`, which shows a modal window (a dialog, a wizard or a message
  // box), and `step` on that window once it shows. Fails when no window
  // showed within `ms` (with the window that was on screen), or when the
  // window is still open after `step` and the command.
  void Modal(const std::function<void()>& open, const std::function<void(QWidget*)>& step, int ms = kTimeout);
  // The same for a command that shows several modal windows one after the
  // other (a warning, then a dialog): `steps` in order, one per window.
  void Modals(const std::function<void()>& open, const std::vector<std::function<void(QWidget*)>>& steps,
              int ms = kTimeout);
  // Runs `open` and answers the message box it shows with its button
  // `button`; the message's text (its instruction, then its content).
  QString Message(const std::function<void()>& open, QMessageBox::StandardButton button, int ms = kTimeout);
  // Answers the message box `box` with its button `button` (a click).
  void Answer(QWidget* box, QMessageBox::StandardButton button);
  // Answers the file dialog `modal` with `file`, typed as its name, and
  // Return.
  void SaveAs(QWidget* modal, const QString& file);
  // The texts of the message boxes that showed and that no step expected:
  // the driver closes them (Escape) after its patience and fails the
  // test.
  const QStringList& Unexpected() const { return m_unexpected; }

  // --- lists -------------------------------------------------------------------
  // The rows the list's grid `view` shows, each cell's display text.
  std::vector<QStringList> Rows(QAbstractItemView* view) const;
  // Waits until `view` shows `count` rows (-1: at least one); the rows.
  std::vector<QStringList> WaitForRows(QAbstractItemView* view, int count = -1, int ms = kTimeout);
  // The row of `view` whose cells hold `text`; -1 when none.
  int FindRow(QAbstractItemView* view, const QString& text) const;

 private:
  void Watch();
  QWidget* FindNamed(QWidget* root, const QString& name) const;

  QMainWindow& m_frame;
  const int m_patience;
  QTimer* m_watchdog;
  // The modal windows a step is working on, and when the top one was
  // first seen without one.
  std::set<const QWidget*> m_handled;
  const QWidget* m_waiting = nullptr;
  qint64 m_waitingSince = 0;
  QStringList m_unexpected;
};

template <class T>
T* Driver::WaitForWindow(const QMdiSubWindow* previous, int ms) {
  T* found = nullptr;
  const bool shown = WaitFor(
      [&] {
        QMdiSubWindow* active = ActiveWindow();
        found = active && active != previous ? First<T>(active) : nullptr;
        return found != nullptr;
      },
      ms);
  EXPECT_TRUE(shown) << "no window of the kind asked became active";
  return found;
}

template <class T>
T* Driver::Find(QWidget* root, int id) const {
  return Find<T>(root, QString(u"ctl%1"_qs).arg(id));
}

template <class T>
T* Driver::Find(QWidget* root, const QString& objectName) const {
  QWidget* widget = FindNamed(root, objectName);
  T* typed = dynamic_cast<T*>(widget);
  EXPECT_TRUE(typed) << objectName.toStdString() << (widget ? " has another type" : " not found") << " in "
                     << Describe(root).toStdString();
  return typed;
}

template <class T>
T* Driver::First(QWidget* root) const {
  if (!root) return nullptr;
  if (auto* self = dynamic_cast<T*>(root)) return self;
  for (QWidget* child : root->findChildren<QWidget*>())
    if (auto* typed = dynamic_cast<T*>(child)) return typed;
  return nullptr;
}

}  // namespace e2e
