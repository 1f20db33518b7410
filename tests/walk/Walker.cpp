#include "tests/walk/Walker.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QToolBar>
#include <QWindow>
#include <QWizard>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "management/app/CMainFrame.h"
#include "management/editor/COuvrirPiecesView.h"
#include "tests/e2e/Driver.h"
#include "tests/fixtures/XScreen.h"
#include "tests/walk/KnownFindings.h"
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataTreeCtrl.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/browse/CBrowseView.h"
#include "ui/controls/CSortIndexBuild.h"

namespace walk {

QString ClassName(const QWidget* widget) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status);
  const QString name = QString::fromLatin1(demangled ? demangled : typeid(*widget).name());
  std::free(demangled);
  return name;
}

namespace {

// Whether `finding` is one of the walk this program runs.
bool OfThisWalk(const KnownFinding& finding) {
  return QFileInfo(QCoreApplication::applicationFilePath()).fileName() ==
         u"test_"_qs + QString::fromUtf16(finding.walk) + u"_walk"_qs;
}

// The top-level windows that show, but for popups and tooltips.
QList<QWidget*> Shown() {
  QList<QWidget*> shown;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && !(top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)) shown << top;
  return shown;
}

// How long a window may take to settle, on a loaded machine: an index
// built for a list's order, a tree filled.
constexpr int kSettling = 30000;
// How long a window smaller than its minimum may take to grow to it.
constexpr int kGrowing = 3000;

// What of `window` has not settled yet, for the measures to see what a
// person sees once it is there: the window exposed, no list waiting for
// the index of its order (its rows come with it), no tree being filled
// off the window's thread; empty once all is done. The events the
// program has to handle at once (layouts, paintings, the reads they
// post) are handled first, for a moment at most: a window that never
// stops painting itself leaves the rest to be measured.
QString Unsettled(QWidget* window) {
  if (!window->isVisible()) return {};
  e2e::Idle(500);
  if (!window->isVisible()) return {};
  const QWindow* handle = window->window()->windowHandle();
  if (!handle || !handle->isExposed()) return u"the window is not exposed"_qs;
  for (const CBrowseGridMethod* list : window->findChildren<CBrowseGridMethod*>())
    if (const CSortIndexBuild* index = list->GetIndexBuilder(); index && index->IsBuilding())
      return QString(u"the list \"%1\" waits for the index of its order"_qs).arg(ToQString(list->GetTitle()));
  for (const EDataTreeCtrl* tree : window->findChildren<EDataTreeCtrl*>())
    if (tree->IsBrowsing()) return QString(u"the tree %1 is being filled"_qs).arg(tree->objectName());
  return {};
}

}  // namespace

Walker::Walker(CMainFrame& frame, QRect screen, const std::set<QString>* identifiers,
               std::function<bool(const QString&)> skipped)
    : m_frame(frame), m_inspector(screen, identifiers), m_skipped(std::move(skipped)) {
  m_poll.setInterval(15);
  QObject::connect(&m_poll, &QTimer::timeout, [this] { PollModal(); });
  m_poll.start();
}

void Walker::Run() {
  Visit(&m_frame, u"la fenêtre principale"_qs);
  for (const auto& [action, path] : Commands()) RunCommand(action, path);
}

std::vector<std::pair<QAction*, QString>> Walker::Commands() {
  std::vector<std::pair<QAction*, QString>> commands;
  std::set<QAction*> seen;
  std::set<QString> ids;
  std::function<void(QMenu*, const QString&)> walkMenu = [&](QMenu* menu, const QString& path) {
    m_barMenus.insert(menu);
    // A menu fills or updates its items as it opens.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
      if (action->isSeparator() || !action->isVisible() || !seen.insert(action).second) continue;
      const QString way = path + u" > "_qs + e2e::Plain(action->text());
      if (action->menu()) {
        walkMenu(action->menu(), way);
        continue;
      }
      if (action->isCheckable() || m_skipped(action->text())) continue;
      if (!action->objectName().isEmpty() && !ids.insert(action->objectName()).second) continue;
      commands.emplace_back(action, way);
    }
    emit menu->aboutToHide();
  };
  for (QAction* top : m_frame.menuBar()->actions())
    if (top->menu()) walkMenu(top->menu(), e2e::Plain(top->menu()->title()));
  for (QToolBar* bar : m_frame.findChildren<QToolBar*>())
    for (QAction* action : bar->actions()) {
      if (action->isSeparator() || !action->isVisible() || !seen.insert(action).second) continue;
      if (action->menu() || action->isCheckable() || m_skipped(action->text())) continue;
      if (!action->objectName().isEmpty() && !ids.insert(action->objectName()).second) continue;
      commands.emplace_back(action, u"barre d'outils > "_qs + e2e::Plain(action->text()));
    }
  return commands;
}

void Walker::RunCommand(QAction* action, const QString& path) {
  // The command's state as the frame's update gives it.
  m_frame.OnUpdateCommands();
  if (!action->isEnabled()) {
    std::printf("  (disabled: %s)\n", qPrintable(path));
    return;
  }
  if (std::getenv("TRALON_WALK_TRACE"))
    std::printf("  run: %s (main %dx%d%s, area minimum %dx%d)\n", qPrintable(path), m_frame.width(), m_frame.height(),
                m_frame.isMaximized() ? " maximised" : "", m_frame.centralWidget()->minimumSizeHint().width(),
                m_frame.centralWidget()->minimumSizeHint().height());
  // As a person runs it: through its menus or its tool bar's button. A
  // window that hides its menu bar (the register's sales screen) has its
  // commands run as they are, to measure what they open.
  if (!m_frame.menuBar()->isVisible()) return Step(path, [action] { action->trigger(); });
  Step(path, [this, action] { e2e::RunCommand(m_frame, action); });
}

void Walker::Step(const QString& way, const std::function<void()>& act) {
  const QList<QMdiSubWindow*> before = m_frame.GetMdiArea()->subWindowList();
  const QList<QWidget*> topBefore = Shown();
  m_way = way;
  act();
  e2e::Settle();
  VisitOpened(before, topBefore, way);
}

void Walker::VisitOpened(const QList<QMdiSubWindow*>& before, const QList<QWidget*>& topBefore, const QString& way) {
  QList<QPointer<QWidget>> opened;
  for (QMdiSubWindow* window : m_frame.GetMdiArea()->subWindowList())
    if (!before.contains(window)) opened << window;
  for (QWidget* top : Shown())
    if (!topBefore.contains(top)) opened << top;
  for (const QPointer<QWidget>& window : opened) {
    if (window) Visit(window, way);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window.data()); sub && m_insert) InsertFrom(sub, way);
    if (window) Close(window);
  }
}

// A list's Insert: the window of a new record, measured and closed.
void Walker::InsertFrom(QMdiSubWindow* list, const QString& path) {
  QAbstractItemView* grid = nullptr;
  QList<QWidget*> inside = list->findChildren<QWidget*>();
  inside.prepend(list->widget());
  for (QWidget* widget : inside) {
    if (auto* browse = dynamic_cast<CBrowseView*>(widget)) grid = browse->GetGrid();
    if (auto* pieces = dynamic_cast<COuvrirPiecesView*>(widget)) grid = pieces->GetGrid();
    if (grid) break;
  }
  if (!grid) return;
  // A list whose sort index is still being built shows its grid once the
  // index is there, as a person waits for it.
  // On a loaded machine that takes seconds; a grid that never shows is a
  // list a user cannot work in, and its Insert would go unmeasured.
  const QPointer<QAbstractItemView> shown = grid;
  QPointer<QMdiSubWindow> alive = list;
  e2e::WaitFor([&shown] { return !shown || shown->isVisible(); }, 30000);
  if (!alive || !shown) return;
  if (!grid->isVisible()) {
    ++m_hidden;
    std::printf("  (grid still hidden after 30 s: %s)\n", qPrintable(path));
    return;
  }
  QMdiArea* area = m_frame.GetMdiArea();
  // A window the same command opened over the list (the payments of its
  // customer) leaves it behind: brought forward first, as a person does.
  if (area->activeSubWindow() != list) {
    area->setActiveSubWindow(list);
    e2e::Settle();
  }
  const QList<QMdiSubWindow*> before = area->subWindowList();
  m_way = path + u" > Insertion"_qs;
  // The grid takes the focus from a click on its first row (or on its
  // empty page), then Insert.
  const QModelIndex first = grid->indexAt(QPoint(5, 5));
  e2e::ClickAt(grid->viewport(), first.isValid() ? grid->visualRect(first).center() : QPoint(5, 5));
  e2e::PressKey(Qt::Key_Insert);
  QList<QPointer<QMdiSubWindow>> opened;
  for (QMdiSubWindow* window : area->subWindowList())
    if (!before.contains(window)) opened << window;
  for (const QPointer<QMdiSubWindow>& window : opened) {
    if (window) Visit(window, m_way);
    if (window) Close(window);
  }
  if (!alive) return;
  // A list that shows its new record in place: Escape leaves it.
  if (alive->isVisible() && QApplication::focusWidget() && alive->isAncestorOf(QApplication::focusWidget()))
    e2e::PressKey(Qt::Key_Escape);
  e2e::Settle();
}

void Walker::Close(QWidget* window) {
  QPointer<QWidget> alive = window;
  // A document window by its title bar's (or tab's) close button, as a
  // person closes it; a top-level window as its window manager's button
  // does; the windows of commands run as they are (see RunCommand), as
  // they are.
  auto* sub = qobject_cast<QMdiSubWindow*>(window);
  if (!sub || !e2e::AtScreen() || !m_frame.menuBar()->isVisible() || !e2e::ClickTitleBarClose(sub)) window->close();
  e2e::Settle();
  if (alive && alive->isVisible()) {
    ++m_stuck;
    std::printf("  (still open after closing: %s)\n", qPrintable(m_way));
    alive->hide();
    alive->deleteLater();
    e2e::Settle();
  }
}

// A modal window that shows: measured once its window is exposed, then
// answered as a user who goes back would (No, else Escape's button,
// else Cancel).
void Walker::PollModal() {
  if (m_busy) return;
  // A pop-up menu a command showed is closed; the menus of the bar that
  // the walk opens to choose a command are its own.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    if (!m_barMenus.count(qobject_cast<QMenu*>(popup))) popup->close();
    return;
  }
  QWidget* top = QApplication::activeModalWidget();
  if (!top || !top->isVisible() || !top->windowHandle() || !top->windowHandle()->isExposed()) return;
  if (std::find(m_exploring.begin(), m_exploring.end(), top) != m_exploring.end()) return;
  auto seen = m_seen.find(top);
  if (seen == m_seen.end() || !seen->second.alive) {
    // Measured a tick after it is exposed, once the window manager has
    // placed it.
    m_seen[top] = {top, 0};
    return;
  }
  if (seen->second.ticks++ == 0) {
    m_busy = true;
    // Qt's own dialogs are left alone; a plain QDialog is a window of ours
    // built from our widgets.
    const bool own = !ClassName(top).startsWith(u'Q') || ClassName(top) == u"QDialog"_qs ||
                     qobject_cast<QMessageBox*>(top) || qobject_cast<QWizard*>(top);
    const QPointer<QWidget> alive = top;
    if (own) Visit(top, m_way + (qobject_cast<QMessageBox*>(top) ? u" > message"_qs : QString()));
    m_busy = false;
    if (alive && own && m_explore && m_exploring.size() < 2) Explore(top);
    // A window that the program or a test's own step closed meanwhile (a
    // salesperson's code ends the lock) is answered no more: the keys
    // would go to the window below.
    if (!alive || !top->isVisible() || QApplication::activeModalWidget() != top) return;
  }
  if (m_seen[top].ticks > 100) {
    // Nothing closed it: the walk goes on without it.
    ++m_stuck;
    std::printf("  (a window does not close: %s)\n", qPrintable(e2e::Describe(top)));
    top->hide();
    return;
  }
  // Answered by a click on its button; a dialog by Escape, then, if it
  // stays, rejected.
  const auto press = [](QAbstractButton* button) {
    if (!e2e::ClickAt(button)) button->click();
  };
  if (auto* box = qobject_cast<QMessageBox*>(top)) {
    for (QAbstractButton* button : box->buttons())
      if (box->buttonRole(button) == QMessageBox::NoRole) return press(button);
    if (QAbstractButton* escape = box->escapeButton()) return press(escape);
    if (!box->buttons().isEmpty()) return press(box->buttons().last());
  }
  if (e2e::AtScreen() && m_seen[top].ticks == 1) {
    e2e::PressKeyFor(top, Qt::Key_Escape);
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(top)) return dialog->reject();
  top->close();
}

void Walker::Explore(QWidget* window) {
  const QPointer<QWidget> alive = window;
  const QString way = m_way;
  m_exploring.push_back(window);
  // A timer's handler does not run again while it runs: the windows these
  // buttons show are answered by a timer of their own.
  QTimer poll;
  poll.setInterval(15);
  QObject::connect(&poll, &QTimer::timeout, [this] { PollModal(); });
  poll.start();
  for (const QPointer<QAbstractButton> button : m_explore(window)) {
    if (!alive) break;
    if (!button || !button->isVisible() || !button->isEnabled()) continue;
    m_way = way + u" > "_qs + e2e::Plain(button->text()).simplified();
    const QList<QWidget*> topBefore = Shown();
    if (!e2e::ClickAt(button)) button->click();
    e2e::Settle();
    // What it opened without a loop of its own.
    for (QWidget* top : Shown())
      if (!topBefore.contains(top) && top != QApplication::activeModalWidget()) {
        const QPointer<QWidget> opened = top;
        Visit(top, m_way);
        if (opened) Close(opened);
      }
  }
  m_exploring.pop_back();
  m_way = way;
}

void Walker::Visit(QWidget* window, const QString& way) {
  // Measured once it has settled.
  const QPointer<QWidget> alive = window;
  QString unsettled;
  const bool settled = e2e::WaitFor(
      [&] {
        unsettled = alive ? Unsettled(alive) : QString();
        return unsettled.isEmpty();
      },
      kSettling);
  if (!alive) return;
  if (!settled)
    ADD_FAILURE() << qPrintable(way) << " [" << qPrintable(ClassName(window)) << " \"" << qPrintable(window->windowTitle())
                  << "\"] never settled: " << qPrintable(unsettled) << " after " << kSettling / 1000 << " s";
  // A window that grew its minimum (a wizard's wider page) asks the
  // window manager for the size, which comes back a moment later on a
  // loaded machine: measured once it has come, or once it plainly will
  // not.
  e2e::WaitFor(
      [&] {
        if (!alive || !alive->isVisible()) return true;
        const QSize need = alive->minimumSizeHint().expandedTo(alive->minimumSize());
        return !need.isValid() || (alive->width() >= need.width() - 1 && alive->height() >= need.height() - 1);
      },
      kGrowing);
  if (!alive) return;
  ++m_windows;
  QWidget* shown = qobject_cast<QMdiSubWindow*>(window) && static_cast<QMdiSubWindow*>(window)->widget()
                       ? static_cast<QMdiSubWindow*>(window)->widget()
                       : window;
  if (auto* inner = qobject_cast<QMainWindow*>(shown); inner && inner != &m_frame && inner->centralWidget())
    shown = inner->centralWidget();
  const QString name = ClassName(shown);
  const QString title = window->windowTitle();
  m_inspector.SetTouchSize(m_touchSize ? m_touchSize(window) : m_isTouch && m_isTouch(window) ? m_touch : QSize());
  const std::vector<Fault> faults = m_inspector.Inspect(window);
  const QString key = way + u" ["_qs + name + u" \""_qs + title + u"\"]"_qs;
  m_visited.insert(key);
  std::printf("%s%s\n", qPrintable(key), faults.empty() ? " ok" : "");
  for (const Fault& fault : faults) {
    // A fault of the list of those to mend is said, and fails nothing.
    const auto known = std::find_if(std::begin(kKnownFindingsToMend), std::end(kKnownFindingsToMend),
                                    [&](const KnownFinding& finding) {
                                      return OfThisWalk(finding) && finding.check == fault.check &&
                                             key == QString::fromUtf16(finding.window) &&
                                             fault.detail.startsWith(QString::fromUtf16(finding.where));
                                    });
    if (known != std::end(kKnownFindingsToMend)) m_known.insert(known - std::begin(kKnownFindingsToMend));
    else m_failing[fault.check].insert(key);
    std::printf("    %s%s: %s\n", known != std::end(kKnownFindingsToMend) ? "known, to mend: " : "",
                CheckName(fault.check), qPrintable(fault.detail));
  }
  if (m_onVisit) m_onVisit(window, key);
}

std::array<std::set<QString>, kCheckCount> Walker::Failing() const {
  std::array<std::set<QString>, kCheckCount> failing = m_failing;
  // A known fault that no longer shows in its window, which the walk
  // opened: its entry goes from the list.
  for (size_t i = 0; i < std::size(kKnownFindingsToMend); ++i) {
    const KnownFinding& finding = kKnownFindingsToMend[i];
    if (OfThisWalk(finding) && !finding.sometimes && !m_known.count(i) &&
        m_visited.count(QString::fromUtf16(finding.window)))
      failing[finding.check].insert(QString(u"%1 (%2): a fault of kKnownFindingsToMend no longer shows, remove it"_qs)
                                        .arg(QString::fromUtf16(finding.window), QString::fromUtf16(finding.where)));
  }
  return failing;
}

bool UseScreen(QString* size) {
  const char* name = std::getenv("TRALON_WALK_SCREEN");
  *size = QString::fromLatin1(name ? name : "1366x768");
  const std::string display = XScreenDisplay(size->toStdString());
  if (display.empty()) return false;
  setenv("DISPLAY", display.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

std::set<QString> Identifiers() {
  return DictionaryIdentifiers(QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"),
                               QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
}

QRect Framed(QWidget& frame, const QString& size) {
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame, e2e::kTimeout));
  // Its clicks and keys are the X server's.
  e2e::WorkAtScreen();
  const QRect screen = frame.screen()->geometry();
  EXPECT_EQ(QString(u"%1x%2"_qs).arg(screen.width()).arg(screen.height()), size);
  // The window manager frames the window, a while after it shows on a
  // loaded machine: the walk's places and clicks are the framed window's.
  EXPECT_TRUE(e2e::WaitFor([&] { return frame.frameGeometry() != frame.geometry(); }))
      << "the window manager did not frame the main window";
  e2e::Settle();
  return frame.screen()->availableGeometry();
}

void Report(const QString& screenSize, int windows, double seconds, const std::array<std::set<QString>, kCheckCount>& failing) {
  std::printf("\nwindow walk at %s: %d windows opened in %.1f s\n", qPrintable(screenSize), windows, seconds);
  std::set<QString> any;
  for (int check = 0; check < kCheckCount; ++check) {
    std::printf("  %-48s %3zu windows\n", CheckName(static_cast<Check>(check)), failing[check].size());
    any.insert(failing[check].begin(), failing[check].end());
  }
  std::printf("  %-48s %3zu windows\n", "at least one check", any.size());
  for (int check = 0; check < kCheckCount; ++check)
    for (const QString& window : failing[check])
      ADD_FAILURE() << CheckName(static_cast<Check>(check)) << ": " << window.toStdString();
}

}  // namespace walk
