// The window walk: the program started on a real X server (a screen of
// the size TRALON_WALK_SCREEN names, "1366x768" or "1024x768", whose
// display tools/x-screens.sh exports as TRALON_X_<size>), every command
// of its menus and tool bars run in turn, each window it opens measured
// (a record list's Insert too) and closed. The walk prints, per check,
// how many windows fail it, and each fault with the way to its window.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QWizard>
#include <QtTest/QTest>
#include <array>
#include <cxxabi.h>
#include <typeinfo>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "management/app/CMainFrame.h"
#include "management/editor/COuvrirPiecesView.h"
#include "tests/PrivateTmpdir.h"
#include "tests/e2e/KorvaneRun.h"
#include "tests/walk/Checks.h"
#include "ui/browse/CBrowseView.h"
#include "ui/grid/CGridCtrl.h"

namespace {

const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/window-walk-XXXXXX");

// Commands the walk does not run: they end the program or the dossier,
// open another dossier, or hand the session to another program.
bool Skipped(const QString& caption) {
  static const QStringList words{u"Quitter"_qs,    u"Fermer"_qs,   u"Nouveau..."_qs, u"Ouvrir..."_qs,
                                 u"Restaurer"_qs,  u"Sauvegarder"_qs, u"Changer d'utilisateur"_qs,
                                 u"Verrouiller"_qs, u"Réorganiser"_qs, u"Réindexer"_qs, u"Lancer Tessary"_qs};
  const QString plain = e2e::Plain(caption);
  for (const QString& word : words)
    if (plain.startsWith(word, Qt::CaseInsensitive)) return true;
  return false;
}

// The class of `widget` as its code names it (most have no meta-object
// of their own).
QString ClassName(const QWidget* widget) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status);
  const QString name = QString::fromLatin1(demangled ? demangled : typeid(*widget).name());
  std::free(demangled);
  return name;
}

class Walker {
 public:
  Walker(CMainFrame& frame, QRect screen, const std::set<QString>* identifiers)
      : m_frame(frame), m_inspector(screen, identifiers) {
    m_poll.setInterval(15);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { PollModal(); });
    m_poll.start();
  }

  void Run() {
    Visit(&m_frame, u"la fenêtre principale"_qs);
    for (const auto& [action, path] : Commands()) RunCommand(action, path);
  }

  int Windows() const { return m_windows; }
  const std::array<std::set<QString>, walk::kCheckCount>& Failing() const { return m_failing; }
  int Stuck() const { return m_stuck; }
  int Hidden() const { return m_hidden; }

 private:
  // The commands of the menus, depth first, then those of the tool bars
  // that no menu holds; each with the way to it.
  std::vector<std::pair<QAction*, QString>> Commands() {
    std::vector<std::pair<QAction*, QString>> commands;
    std::set<QAction*> seen;
    std::set<QString> ids;
    std::function<void(QMenu*, const QString&)> walkMenu = [&](QMenu* menu, const QString& path) {
      // A menu fills or updates its items as it opens.
      emit menu->aboutToShow();
      for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || !seen.insert(action).second) continue;
        const QString way = path + u" > "_qs + e2e::Plain(action->text());
        if (action->menu()) {
          walkMenu(action->menu(), way);
          continue;
        }
        if (action->isCheckable() || Skipped(action->text())) continue;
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
        if (action->menu() || action->isCheckable() || Skipped(action->text())) continue;
        if (!action->objectName().isEmpty() && !ids.insert(action->objectName()).second) continue;
        commands.emplace_back(action, u"barre d'outils > "_qs + e2e::Plain(action->text()));
      }
    return commands;
  }

  void RunCommand(QAction* action, const QString& path) {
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
    QMdiArea* area = m_frame.GetMdiArea();
    const QList<QMdiSubWindow*> before = area->subWindowList();
    m_way = path;
    action->trigger();
    e2e::Settle();
    QList<QPointer<QMdiSubWindow>> opened;
    for (QMdiSubWindow* window : area->subWindowList())
      if (!before.contains(window)) opened << window;
    for (const QPointer<QMdiSubWindow>& window : opened) {
      if (window) Visit(window, path);
      if (window) InsertFrom(window, path);
      if (window) Close(window);
    }
  }

  // A list's Insert: the window of a new record, measured and closed.
  void InsertFrom(QMdiSubWindow* list, const QString& path) {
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
    e2e::WaitFor([&shown] { return !shown || shown->isVisible(); }, 30000);
    if (!list || !shown) return;
    if (!grid->isVisible()) {
      ++m_hidden;
      std::printf("  (grid still hidden after 30 s: %s)\n", qPrintable(path));
      return;
    }
    QMdiArea* area = m_frame.GetMdiArea();
    const QList<QMdiSubWindow*> before = area->subWindowList();
    m_way = path + u" > Insertion"_qs;
    grid->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(grid, Qt::Key_Insert);
    e2e::Settle();
    QList<QPointer<QMdiSubWindow>> opened;
    for (QMdiSubWindow* window : area->subWindowList())
      if (!before.contains(window)) opened << window;
    for (const QPointer<QMdiSubWindow>& window : opened) {
      if (window) Visit(window, m_way);
      if (window) Close(window);
    }
    if (!list) return;
    // A list that shows its new record in place: Escape leaves it.
    if (list->isVisible() && QApplication::focusWidget() && list->isAncestorOf(QApplication::focusWidget()))
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    e2e::Settle();
  }

  void Close(QMdiSubWindow* window) {
    QPointer<QMdiSubWindow> alive = window;
    window->close();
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
  void PollModal() {
    if (m_busy) return;
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      return;
    }
    QWidget* top = QApplication::activeModalWidget();
    if (!top || !top->isVisible() || !top->windowHandle() || !top->windowHandle()->isExposed()) return;
    if (!m_seen.count(top)) {
      // Measured a tick after it is exposed, once the window manager has
      // placed it.
      m_seen[top] = 0;
      return;
    }
    if (m_seen[top]++ == 0) {
      m_busy = true;
      const bool own = !ClassName(top).startsWith(u'Q') ||
                       qobject_cast<QMessageBox*>(top) || qobject_cast<QWizard*>(top);
      if (own) Visit(top, m_way + (qobject_cast<QMessageBox*>(top) ? u" > message"_qs : QString()));
      m_busy = false;
    }
    if (m_seen[top] > 100) {
      // Nothing closed it: the walk goes on without it.
      ++m_stuck;
      std::printf("  (a window does not close: %s)\n", qPrintable(e2e::Describe(top)));
      top->hide();
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(top)) {
      for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::NoRole) return button->click();
      if (QAbstractButton* escape = box->escapeButton()) return escape->click();
      if (!box->buttons().isEmpty()) return box->buttons().last()->click();
    }
    if (auto* dialog = qobject_cast<QDialog*>(top)) return dialog->reject();
    top->close();
  }

  void Visit(QWidget* window, const QString& way) {
    ++m_windows;
    QWidget* shown = qobject_cast<QMdiSubWindow*>(window) && static_cast<QMdiSubWindow*>(window)->widget()
                         ? static_cast<QMdiSubWindow*>(window)->widget()
                         : window;
    if (auto* inner = qobject_cast<QMainWindow*>(shown); inner && inner != &m_frame && inner->centralWidget())
      shown = inner->centralWidget();
    const QString name = ClassName(shown);
    const QString title = window->windowTitle();
    const std::vector<walk::Fault> faults = m_inspector.Inspect(window);
    std::set<walk::Check> failed;
    for (const walk::Fault& fault : faults) failed.insert(fault.check);
    const QString key = way + u" ["_qs + name + u" \""_qs + title + u"\"]"_qs;
    for (walk::Check check : failed) m_failing[check].insert(key);
    std::printf("%s%s\n", qPrintable(key), faults.empty() ? " ok" : "");
    for (const walk::Fault& fault : faults)
      std::printf("    %s: %s\n", walk::CheckName(fault.check), qPrintable(fault.detail));
  }

  CMainFrame& m_frame;
  walk::Inspector m_inspector;
  QTimer m_poll;
  bool m_busy = false;
  QString m_way;
  std::map<QWidget*, int> m_seen;
  int m_windows = 0;
  int m_stuck = 0;
  int m_hidden = 0;
  std::array<std::set<QString>, walk::kCheckCount> m_failing;
};

TEST(WindowWalk, EveryWindowFitsItsScreenAndShowsItsTexts) {
  const char* size = std::getenv("TRALON_WALK_SCREEN");
  const QString screenSize = QString::fromLatin1(size ? size : "1366x768");
  const char* display = std::getenv(("TRALON_X_" + screenSize.toStdString()).c_str());
  if (!display || !*display) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  setenv("DISPLAY", display, 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  QElapsedTimer clock;
  clock.start();
  const std::set<QString> identifiers = walk::DictionaryIdentifiers(
      QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"), QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
  ASSERT_FALSE(identifiers.empty());

  e2e::KorvaneRun korvane(g_tmp.Path() + "/" + screenSize.toStdString());
  int windows = 0;
  std::array<std::set<QString>, walk::kCheckCount> failing;
  korvane.Session([&](e2e::Driver&) {
    CMainFrame& frame = korvane.Frame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QRect screen = frame.screen()->availableGeometry();
    ASSERT_EQ(QString(u"%1x%2"_qs).arg(frame.screen()->geometry().width()).arg(frame.screen()->geometry().height()),
              screenSize);
    // The window manager frames the window.
    e2e::WaitFor([&] { return frame.frameGeometry() != frame.geometry(); }, 3000);
    e2e::Settle();
    Walker walker(frame, screen, &identifiers);
    walker.Run();
    windows = walker.Windows();
    failing = walker.Failing();
    EXPECT_EQ(walker.Stuck(), 0) << "windows that would not close";
    EXPECT_EQ(walker.Hidden(), 0) << "lists whose grid never showed";
  });

  std::printf("\nwindow walk at %s: %d windows opened in %.1f s\n", qPrintable(screenSize), windows,
              clock.elapsed() / 1000.0);
  std::set<QString> any;
  for (int check = 0; check < walk::kCheckCount; ++check) {
    std::printf("  %-48s %3zu windows\n", walk::CheckName(static_cast<walk::Check>(check)), failing[check].size());
    any.insert(failing[check].begin(), failing[check].end());
  }
  std::printf("  %-48s %3zu windows\n", "at least one check", any.size());
  EXPECT_GT(windows, 50);
  for (int check = 0; check < walk::kCheckCount; ++check)
    for (const QString& window : failing[check])
      ADD_FAILURE() << walk::CheckName(static_cast<walk::Check>(check)) << ": " << window.toStdString();
}

}  // namespace
