#pragma once
// The walker of the window walks: runs a program's commands one by one
// (its menus and tool bars, or whatever a test hands it), measures every
// window a command opens with walk::Inspector, modal ones as they show,
// and closes it again as a user who goes back would.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "tests/walk/Checks.h"

class CMainFrame;
class QAction;
class QMdiSubWindow;
class QMenu;
class QWidget;

namespace walk {

// The class of `widget` as its code names it (most have no meta-object
// of their own).
QString ClassName(const QWidget* widget);

class Walker {
 public:
  // `skipped`: the commands, by caption, the walk does not run.
  Walker(CMainFrame& frame, QRect screen, const std::set<QString>* identifiers,
         std::function<bool(const QString& caption)> skipped);

  Inspector& GetInspector() { return m_inspector; }
  // The windows `isTouch` names are touch windows: their buttons are
  // measured against `size` too.
  void SetTouch(QSize size, std::function<bool(const QWidget* window)> isTouch) {
    m_touch = size;
    m_isTouch = std::move(isTouch);
  }
  // The buttons of each window measured against the size `touchSize`
  // gives it (an invalid size: not a touch window).
  void SetTouch(std::function<QSize(const QWidget* window)> touchSize) { m_touchSize = std::move(touchSize); }
  // The main window, then every command of its menus and tool bars, each
  // clicked as a person chooses it.
  void Run();
  // The commands of the menus, depth first, then those of the tool bars
  // that no menu holds; each with the way to it.
  std::vector<std::pair<QAction*, QString>> Commands();
  void RunCommand(QAction* action, const QString& path);
  // `act` run as the step `way`: the modal windows it shows measured and
  // answered, then the document and top-level windows it left open
  // measured and closed.
  void Step(const QString& way, const std::function<void()>& act);
  // The buttons of a modal window that open further windows, pressed in
  // turn once it is measured (what they open is measured and answered the
  // same way, two levels deep at most).
  void SetExplore(std::function<QList<class QAbstractButton*>(QWidget* window)> explore) { m_explore = std::move(explore); }
  // A list's Insert from each document window a command opens (a click on
// its grid, then the key).
  void SetInsertFromLists(bool insert) { m_insert = insert; }
  // Called with each window measured, after its checks.
  void SetOnVisit(std::function<void(QWidget* window, const QString& key)> onVisit) { m_onVisit = std::move(onVisit); }
  void Visit(QWidget* window, const QString& way);

  int Windows() const { return m_windows; }
  // The windows that fail each check, by the way to them, but for the
  // faults of kKnownFindingsToMend (tests/walk/KnownFindings.h); an entry of
  // that list whose window the walk opened without its fault fails too.
  std::array<std::set<QString>, kCheckCount> Failing() const;
  int Stuck() const { return m_stuck; }
  int Hidden() const { return m_hidden; }

 private:
  void VisitOpened(const QList<QMdiSubWindow*>& before, const QList<QWidget*>& topBefore, const QString& way);
  void InsertFrom(QMdiSubWindow* list, const QString& path);
  void Close(QWidget* window);
  void PollModal();

  CMainFrame& m_frame;
  Inspector m_inspector;
  std::function<bool(const QString&)> m_skipped;
  QSize m_touch;
  std::function<bool(const QWidget*)> m_isTouch;
  std::function<QSize(const QWidget*)> m_touchSize;
  bool m_insert = true;
  QTimer m_poll;
  bool m_busy = false;
  QString m_way;
  void Explore(QWidget* window);
  struct SSeen {
    QPointer<QWidget> alive;  // null once gone: another window may take its address
    int ticks = 0;
  };
  std::map<QWidget*, SSeen> m_seen;
  std::set<QMenu*> m_barMenus;  // the menus of the menu bar, which the walk opens itself
  std::set<QString> m_visited;  // the windows measured, by the way to them
  std::set<size_t> m_known;     // the entries of kKnownFindingsToMend found
  std::function<QList<QAbstractButton*>(QWidget*)> m_explore;
  std::function<void(QWidget*, const QString&)> m_onVisit;
  std::vector<QWidget*> m_exploring;  // windows whose buttons are being pressed
  int m_windows = 0;
  int m_stuck = 0;
  int m_hidden = 0;
  std::array<std::set<QString>, kCheckCount> m_failing;
};

// The screen the walk runs on: TRALON_WALK_SCREEN ("1366x768" unless
// set), on the X display tools/x-screens.sh exports for it, made the
// program's; false when there is no such display.
bool UseScreen(QString* size);
// The field names no label may show (DictionaryIdentifiers of the
// program's dictionary and strings).
std::set<QString> Identifiers();
// The available area of the screen of `frame`, once it shows on the
// walk's screen framed by the window manager; from then on the walk's
// clicks and keys are the X server's (e2e::WorkAtScreen).
QRect Framed(QWidget& frame, const QString& size);

// The faults the walk found, printed per check and failed one by one; the
// walk's time and count of windows printed first.
void Report(const QString& screenSize, int windows, double seconds, const std::array<std::set<QString>, kCheckCount>& failing);

}  // namespace walk
