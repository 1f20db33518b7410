#include "tests/e2e/Driver.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWindow>
#include <dlfcn.h>
#include <xcb/xcb.h>
#include <cstdlib>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <QTreeView>
#include <QStyledItemDelegate>
#include <QStyleHints>
#include <QPainter>
#include <QPaintEngine>
#include <QTextDocumentFragment>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QCursor>
#include <QToolBar>
#include <QToolButton>
#include <QStyleOptionToolButton>
#include <QtTest/QTest>
#include <cstdlib>

#include "tests/e2e/XInput.h"

namespace e2e {

bool WaitFor(const std::function<bool()>& condition, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(10);
  }
  return true;
}

void Settle() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

bool Idle(int ms) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return true;
  QElapsedTimer clock;
  clock.start();
  // Twice nothing to do in a row: a round that handled the last event
  // may have posted another.
  for (int quiet = 0; quiet < 2;) {
    quiet = dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
    if (quiet == 0 && clock.elapsed() > ms) return false;
  }
  return true;
}

QString Plain(const QString& caption) {
  // A menu item's text ends with its shortcut after a tab.
  QString text = caption.section(u'\t', 0, 0);
  text.replace(u"&&"_qs, u"\x01"_qs).remove(u'&').replace(u'\x01', u'&');
  return text.trimmed();
}

namespace {
bool g_atScreen = false;
Pace g_pace = qEnvironmentVariable("TRALON_E2E_PACE") == u"person"_qs ? Pace::kPerson : Pace::kFast;
}  // namespace

bool AtScreen() { return g_atScreen; }

void WorkAtScreen() {
  g_atScreen = false;
  if (QGuiApplication::platformName() != u"xcb"_qs) {
    ADD_FAILURE() << "a person's clicks need a real screen: the application runs on \""
                  << QGuiApplication::platformName().toStdString() << "\", not on an X server";
    return;
  }
  QString missing;
  if (!xinput::Available(&missing)) {
    ADD_FAILURE() << "a person's clicks need the X server's input: " << missing.toStdString();
    return;
  }
  g_atScreen = true;
}

Pace CurrentPace() { return g_pace; }
void SetPace(Pace pace) { g_pace = pace; }

namespace {
int g_reachPatience = kTimeout;
}  // namespace

ReachPatienceFor::ReachPatienceFor(int ms) : m_before(g_reachPatience) { g_reachPatience = ms; }
ReachPatienceFor::~ReachPatienceFor() { g_reachPatience = m_before; }

namespace {

// Where the top-level `top`'s origin is on the screen, as the X server has
// it: asked of the server through the toolkit's own connection (its
// library is already loaded by the toolkit's platform plugin).
QPoint ServerOrigin(const QWidget* top) {
  using Translate = xcb_translate_coordinates_cookie_t (*)(xcb_connection_t*, xcb_window_t, xcb_window_t, int16_t,
                                                           int16_t);
  using Reply = xcb_translate_coordinates_reply_t* (*)(xcb_connection_t*, xcb_translate_coordinates_cookie_t,
                                                       xcb_generic_error_t**);
  static void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  static auto translate = library ? reinterpret_cast<Translate>(dlsym(library, "xcb_translate_coordinates")) : nullptr;
  static auto reply = library ? reinterpret_cast<Reply>(dlsym(library, "xcb_translate_coordinates_reply")) : nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  const QPoint toolkit = top->mapToGlobal(QPoint());
  if (!AtScreen() || !x11 || !translate || !reply || !top->windowHandle() || !top->screen()) return toolkit;
  xcb_connection_t* connection = x11->connection();
  xcb_window_t rootWindow = 0;
  {
    using Setup = const xcb_setup_t* (*)(xcb_connection_t*);
    using Roots = xcb_screen_iterator_t (*)(const xcb_setup_t*);
    static auto setup = reinterpret_cast<Setup>(dlsym(library, "xcb_get_setup"));
    static auto roots = reinterpret_cast<Roots>(dlsym(library, "xcb_setup_roots_iterator"));
    if (!setup || !roots) return toolkit;
    rootWindow = roots(setup(connection)).data->root;
  }
  xcb_translate_coordinates_reply_t* place =
      reply(connection, translate(connection, static_cast<xcb_window_t>(top->winId()), rootWindow, 0, 0), nullptr);
  if (!place) return toolkit;
  const QPoint origin(place->dst_x, place->dst_y);
  std::free(place);
  return origin;
}

}  // namespace

QWidget* WidgetAt(QPoint global) {
  QWidget* top = QApplication::topLevelAt(global);
  if (!top) return nullptr;
  QWidget* child = top->childAt(global - ServerOrigin(top));
  return child ? child : top;
}

namespace {

// Whether a click at the global point `global` reaches `widget`: it shows
// there, or one of its own parts does (a line edit's button, a combo's
// edit, a widget's focus proxy).
bool Reaches(QWidget* widget, QPoint global) {
  QWidget* under = WidgetAt(global);
  if (!under) return false;
  if (under == widget || widget->isAncestorOf(under)) return true;
  return under->focusProxy() == widget || widget->focusProxy() == under;
}

}  // namespace

QPoint OnScreen(const QWidget* widget, QPoint at) {
  const QWidget* top = widget->window();
  return ServerOrigin(top) + widget->mapTo(top, at);
}

bool DragAt(QWidget* source, QPoint from, QWidget* target, QPoint to) {
  if (!AtScreen() || !source || !target) {
    ADD_FAILURE() << "a drag needs a real screen and its two widgets";
    return false;
  }
  for (const auto& [widget, at] : {std::pair(source, from), std::pair(target, to)})
    if (!WaitFor([&] { return widget->isVisible() && Reaches(widget, OnScreen(widget, at)); }, kTimeout)) {
      ADD_FAILURE() << Describe(widget).toStdString() << " cannot be reached at " << at.x() << "," << at.y();
      return false;
    }
  const bool sent = xinput::Drag(OnScreen(source, from), OnScreen(target, to));
  Settle();
  return sent;
}

namespace {

// Where the last click at a real screen went, on the screen.
QPoint& LastClick() {
  static QPoint place;
  return place;
}

// ClickAt at a real screen, at the point `place` gives of `widget`, asked
// again each time the click looks where the widget is: a window that lays
// out its controls once it shows (what its opening showed or hid) moves
// and sizes them after a step began, and the point a person aims at is
// where the widget is when the click comes.
bool ClickAtScreen(QWidget* widget, const std::function<QPoint()>& place, Qt::MouseButton button, bool twice,
                   bool settle) {
  // A control that its page's scroll frame holds outside its view is
  // scrolled to, as a person scrolls the page to reach it.
  // The document area scrolls its windows the same way.
  for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
    auto* frame = qobject_cast<QAbstractScrollArea*>(parent);
    if (!frame || qobject_cast<QAbstractItemView*>(frame) || !frame->viewport()->isAncestorOf(widget)) continue;
    const QPoint inView = widget->mapTo(frame->viewport(), place());
    const QSize view = frame->viewport()->size();
    const auto scroll = [](QScrollBar* bar, int position, int length) {
      if (position < 0)
        bar->setValue(bar->value() + position - 20);
      else if (position >= length)
        bar->setValue(bar->value() + position - length + 20);
    };
    if (!frame->viewport()->rect().contains(inView)) {
      scroll(frame->horizontalScrollBar(), inView.x(), view.width());
      scroll(frame->verticalScrollBar(), inView.y(), view.height());
      Settle();
    }
  }
  // A window just shown is placed and mapped by the window manager a
  // little later.
  QWidget* top = widget->window();
  WaitFor(
      [&] {
        return widget->isVisible() && top->windowHandle() && top->windowHandle()->isExposed() &&
               Reaches(widget, OnScreen(widget, place()));
      },
      g_reachPatience);
  // A modal window that just showed takes clicks once the window manager
  // made it the active one, as a person sees it come: made active
  // meanwhile, it would lose a button's press before its release.
  if (top == QApplication::activeModalWidget() && top->windowHandle())
    WaitFor([top] { return !top->isVisible() || xinput::KeyboardFocus() == top->windowHandle(); }, kTimeout);
  QPoint global = OnScreen(widget, place());
  if (!widget->isVisible() || !widget->screen()->geometry().contains(global)) {
    ADD_FAILURE() << Describe(widget).toStdString() << (widget->isVisible() ? " shows off the screen, at " : " is hidden, at ")
                  << global.x() << "," << global.y();
    return false;
  }
  // The window manager may still be restacking, moving or resizing the
  // window (a window of the program just closed, a dialog laid out again
  // at the size it was given): reached a moment ago, the widget is given
  // three seconds to be reached again, a loaded machine's pace (no more
  // than the patience a test set shorter).
  if (!WaitFor([&] { return Reaches(widget, global = OnScreen(widget, place())); }, std::min(3000, g_reachPatience))) {
    QWidget* under = WidgetAt(global);
    QStringList chain;
    for (QWidget* w = under; w; w = w->parentWidget())
      chain << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    for (QWidget* w = widget; w; w = w->parentWidget())
      if (auto* area = qobject_cast<QMdiArea*>(w)) {
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
          chain << u"[window "_qs + sub->windowTitle() + u' ' + sub->objectName() +
                       (sub->isMaximized() ? u" maximised"_qs : QString()) + (sub->isVisible() ? QString() : u" hidden"_qs) +
                       (sub == area->activeSubWindow() ? u" active"_qs : QString()) + u']';
        break;
      }
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible())
        chain << u"[top "_qs + QString::fromLatin1(t->metaObject()->className()) + u' ' + t->windowTitle() + u' ' +
                     QString::number(t->geometry().x()) + u',' + QString::number(t->geometry().y()) + u' ' +
                     QString::number(t->width()) + u'x' + QString::number(t->height()) +
                     (t->isMinimized() ? u" minimised"_qs : QString()) + u" server "_qs +
                     QString::number(ServerOrigin(t).x()) + u',' + QString::number(ServerOrigin(t).y()) + u']';
    const QPoint at = place();
    const QRect shown(widget->mapTo(top, QPoint()), widget->size());
    ADD_FAILURE() << Describe(widget).toStdString() << " (" << widget->objectName().toStdString() << ") at "
                  << global.x() << "," << global.y() << " (" << at.x() << "," << at.y() << " in its " << shown.width()
                  << "x" << shown.height() << " at " << shown.x() << "," << shown.y()
                  << " of its window) is covered by " << (under ? std::string() : std::string("nothing "))
                  << chain.join(u" < "_qs).toStdString();
    return false;
  }
  // A second click at the same place within the double-click time would
  // make a double click of two: the person's next click comes later.
  QPoint& lastPlace = LastClick();
  static QElapsedTimer lastClick;
  const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
  if (!twice && lastClick.isValid() && lastClick.elapsed() < doubleClick &&
      (global - lastPlace).manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance() + 2) {
    const qint64 rest = doubleClick - lastClick.elapsed();
    if (rest > 0) QTest::qWait(static_cast<int>(rest));
    global = OnScreen(widget, place());
  }
  // Without `settle`, the click is the server's to deliver to the event
  // loop that runs (a dialog's, which it may end), nothing run here.
  // From a menu's item into its sub-menu, a person's hand goes across
  // first (down first, it would open the items it passes over).
  QWidget* from = QApplication::widgetAt(QCursor::pos());
  const bool acrossFirst = from && qobject_cast<QMenu*>(from->window()) && qobject_cast<QMenu*>(top);
  const bool clicked = xinput::Click(global, button, twice && settle ? 2 : 1, settle, acrossFirst);
  lastPlace = global;
  lastClick.start();
  if (clicked && settle) Settle();
  return clicked;
}

}  // namespace

bool ClickAt(QWidget* widget, QPoint at, Qt::MouseButton button, bool twice, bool settle) {
  if (!widget) {
    ADD_FAILURE() << "nothing to click";
    return false;
  }
  if (!AtScreen()) {
    if (at.isNull()) at = widget->rect().center();
    QTest::mouseClick(widget, button, Qt::NoModifier, at);
    if (twice) QTest::mouseDClick(widget, button, Qt::NoModifier, at);
    if (settle) Settle();
    return true;
  }
  // Its middle, unless told.
  const auto place = [widget, at] { return at.isNull() ? widget->rect().center() : at; };
  return ClickAtScreen(widget, place, button, twice, settle);
}

bool ClickMenuArrow(QToolButton* button) {
  if (!button) return ClickAt(nullptr);
  // The arrow as the button is laid out when the driver looks: a dialog
  // just shown may lay its buttons out a round later (the button 0x0 then).
  const auto arrow = [button] {
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.text = button->text();
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    return button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button);
  };
  if (!WaitFor([&] { return !arrow().isEmpty(); }, std::min(3000, g_reachPatience))) {
    ADD_FAILURE() << button->text().toStdString() << " has no drop-down part";
    return false;
  }
  if (!AtScreen()) return ClickAt(button, arrow().center());
  return ClickAtScreen(
      button, [arrow] { return arrow().center(); }, Qt::LeftButton, false, true);
}

bool ClickCell(QAbstractItemView* grid, int row, int column, bool twice) {
  const QModelIndex cell = grid && grid->model() ? grid->model()->index(row, column) : QModelIndex();
  if (!cell.isValid()) {
    ADD_FAILURE() << "no cell " << row << "," << column;
    return false;
  }
  grid->scrollTo(cell);
  Settle();
  const QRect place = grid->visualRect(cell);
  if (place.isEmpty() || !grid->viewport()->rect().intersects(place)) {
    ADD_FAILURE() << "cell " << row << "," << column << " is not shown";
    return false;
  }
  QWidget* target = grid->viewport();
  if (AtScreen()) {
    // Where the cell is when the click comes: a grid whose window lays it
    // out once it shows (its columns sized to their contents) moves it.
    const QPersistentModelIndex aimed = cell;
    const auto middle = [grid, aimed] {
      return grid->visualRect(aimed).intersected(grid->viewport()->rect()).center();
    };
    return ClickAtScreen(target, middle, Qt::LeftButton, twice, true);
  }
  // A cell in edition is covered by its editor, which takes the click, as
  // it does at a screen.
  QPoint at = place.intersected(target->rect()).center();
  if (QWidget* child = target->childAt(at)) {
    at = child->mapFrom(target, at);
    target = child;
  }
  return ClickAt(target, at, Qt::LeftButton, twice);
}

namespace {

// At a real screen, before keys: the program idle (a window it is
// opening or closing done with, so that the focus goes where it goes),
// then the keyboard focus, as the X server has it, on the window the
// keys are for: the modal window on top, which has it once the window
// manager gave it (a person sees it come before typing), else the window
// the toolkit has the focus in. A menu that shows holds the keyboard
// itself. False, with a failure, when the focus does not come there.
// With `window`, the keys are for that window only: false, without a
// failure, once it has closed.
bool KeyboardReady(const char* what, const QWidget* window = nullptr) {
  const QPointer<const QWidget> only = window;
  const auto closed = [&] { return window && (!only || !only->isVisible()); };
  Idle(500);
  if (closed()) return false;
  if (QApplication::activePopupWidget()) return true;
  QWindow* target = nullptr;
  QString focus;
  const auto ready = [&] {
    if (closed()) return true;
    QWindow* toolkit = QGuiApplication::focusWindow();
    if (window) {
      target = only->window()->windowHandle();
      return target && toolkit == target && xinput::KeyboardFocus(&focus) == target;
    }
    QWidget* modal = QApplication::activeModalWidget();
    // A window that the modal one opened above itself takes the keys too.
    QWidget* holder = QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr;
    const bool above = modal && holder && holder->windowHandle() == toolkit && (holder == modal || modal->isAncestorOf(holder));
    target = modal && modal->isVisible() && !above ? modal->windowHandle() : toolkit;
    return target && toolkit == target && xinput::KeyboardFocus(&focus) == target;
  };
  if (ready() || WaitFor(ready, kTimeout)) return !closed();
  ADD_FAILURE() << "the keyboard focus is on " << focus.toStdString() << ", not on "
                << (target ? "the program's window \"" + target->title().toStdString() + "\"" : std::string("a window of the program"))
                << ", for " << what;
  return false;
}

// Qt's key events for a character offscreen: the key's own code for the
// printable ASCII characters, its text alone for the others.
void SendCharacter(QWidget* target, QChar c) {
  if (c == u'\t')
    QTest::keyClick(target, Qt::Key_Tab);
  else if (c == u'\n')
    QTest::keyClick(target, Qt::Key_Return);
  else if (c.unicode() < 0x80 && c.isPrint())
    QTest::keyClick(target, c.toLatin1());
  else
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace

void TypeKeys(const QString& text) {
  if (AtScreen()) {
    if (text.isEmpty() || !KeyboardReady("a text")) return;
    std::vector<xinput::Stroke> strokes;
    for (const char32_t c : text.toUcs4()) {
      strokes.push_back({xinput::CharacterSymbol(c), Qt::NoModifier});
      if (!strokes.back().keysym) {
        ADD_FAILURE() << "no key types the character U+" << std::hex << static_cast<uint32_t>(c) << " of \""
                      << text.toStdString() << "\"";
        return;
      }
    }
    if (xinput::Type(strokes)) Settle();
    return;
  }
  for (const QChar c : text) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
      ADD_FAILURE() << "no widget has the focus for \"" << text.toStdString() << "\"";
      return;
    }
    SendCharacter(focus, c);
  }
  Settle();
}

namespace {

// A key into whatever holds the focus, or only into `window` when given;
// false when `window` closed first.
bool SendKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QWidget* window) {
  if (AtScreen()) {
    if (!KeyboardReady("a key", window)) return false;
    const uint32_t sym = xinput::KeySymbol(key);
    if (!sym) {
      ADD_FAILURE() << "no X key for the key 0x" << std::hex << key;
      return false;
    }
    if (key == Qt::Key_Backtab) modifiers |= Qt::ShiftModifier;
    if (xinput::Type({{sym, modifiers}})) Settle();
    return true;
  }
  if (window && !window->isVisible()) return false;
  QWidget* focus = QApplication::focusWidget();
  if (window && (!focus || focus->window() != window->window())) focus = const_cast<QWidget*>(window);
  if (!focus) {
    ADD_FAILURE() << "no widget has the focus for a key";
    return false;
  }
  QTest::keyClick(focus, key, modifiers);
  Settle();
  return true;
}

}  // namespace

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) { SendKey(key, modifiers, nullptr); }

bool PressKeyFor(const QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  return SendKey(key, modifiers, window);
}

bool ClickTitleBarClose(QMdiSubWindow* window) {
  // In the tabbed document area each window is closed by its tab's button.
  for (QWidget* parent = window->parentWidget(); parent; parent = parent->parentWidget())
    if (auto* area = qobject_cast<QMdiArea*>(parent); area && area->viewMode() == QMdiArea::TabbedView) {
      auto* tabs = area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
      const int index = area->subWindowList(QMdiArea::CreationOrder).indexOf(window);
      QWidget* button = tabs && index >= 0 ? tabs->tabButton(index, QTabBar::RightSide) : nullptr;
      if (!button) button = tabs && index >= 0 ? tabs->tabButton(index, QTabBar::LeftSide) : nullptr;
      if (!button || !button->isVisible()) {
        ADD_FAILURE() << "the tab of " << window->windowTitle().toStdString() << " has no close button";
        return false;
      }
      return ClickAt(button);
    }
  QStyleOptionTitleBar option;
  option.initFrom(window);
  option.subControls = QStyle::SC_All;
  option.titleBarFlags = window->windowFlags();
  option.titleBarState = window->windowState() | Qt::WindowActive;
  option.state |= QStyle::State_Active;
  option.text = window->windowTitle();
  const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
  option.rect = QRect(0, 0, window->width(), height);
  const QRect close = window->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, window);
  if (close.isEmpty()) {
    ADD_FAILURE() << "the window " << window->windowTitle().toStdString() << " has no close button";
    return false;
  }
  return ClickAt(window, close.center());
}

QStringList VisibleTitles(QAbstractItemView* view) {
  QStringList titles;
  auto* table = qobject_cast<QTableView*>(view);
  QHeaderView* header = table ? table->horizontalHeader() : nullptr;
  if (!header || !header->isVisible() || header->height() < header->fontMetrics().height()) return titles;
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0) continue;
    const int x = header->sectionViewportPosition(logical);
    if (x + header->sectionSize(logical) <= 0 || x >= header->viewport()->width()) continue;
    // Some of the section's pixels stand out from the strip's background.
    const QRect place(x, 0, header->sectionSize(logical), header->height());
    const QImage image = header->grab(place.intersected(header->rect())).toImage();
    const QColor background = image.pixelColor(1, 1);
    int ink = 0;
    for (int py = 0; py < image.height(); ++py)
      for (int px = 2; px < image.width() - 2; ++px)
        if (std::abs(image.pixelColor(px, py).lightness() - background.lightness()) > 80) ++ink;
    if (ink < 6) continue;
    titles << Plain(header->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  return titles;
}

// --- what a view draws -----------------------------------------------------------

bool Drawn::Cut() const {
  const QChar ellipsis(0x2026);
  return clipped || (painted.contains(ellipsis) && !text.contains(ellipsis)) ||
         (painted.contains(u"..."_qs) && !text.contains(u"..."_qs));
}

namespace {

// A device that paints nothing and keeps the texts painted on it, each
// with its place: what a delegate or a header writes, as written.
class TextRecorder : public QPaintDevice {
 public:
  struct Run {
    QPointF at;  // the base line's start
    qreal width;
    QString text;
  };
  explicit TextRecorder(const QWidget* like) : m_like(like) {}
  QPaintEngine* paintEngine() const override { return &m_engine; }
  const std::vector<Run>& Runs() const { return m_engine.runs; }
  // The runs as lines, top to bottom, each line's runs left to right.
  QString Text() const {
    std::vector<Run> runs = m_engine.runs;
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
      return std::abs(a.at.y() - b.at.y()) > 2 ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QString text;
    for (size_t i = 0; i < runs.size(); ++i) {
      if (i > 0 && std::abs(runs[i].at.y() - runs[i - 1].at.y()) > 2) text += u'\n';
      text += runs[i].text;
    }
    return text;
  }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: case PdmHeight: return 100000;
      case PdmWidthMM: case PdmHeightMM: return 100000 * 254 / 960;
      case PdmDepth: return 32;
      case PdmNumColors: return 1 << 24;
      case PdmDpiX: case PdmPhysicalDpiX: return m_like ? m_like->logicalDpiX() : 96;
      case PdmDpiY: case PdmPhysicalDpiY: return m_like ? m_like->logicalDpiY() : 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  struct Engine : QPaintEngine {
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
      runs.push_back({painter()->transform().map(at), item.width(), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }
    std::vector<Run> runs;
  };
  const QWidget* m_like;
  mutable Engine m_engine;
};

// Qt's own preparations of a drawing, which the classes keep to
// themselves and their subclasses.
struct ViewAccess : QAbstractItemView {
  static void Option(const QAbstractItemView* view, QStyleOptionViewItem* option) {
    (view->*(&ViewAccess::initViewItemOption))(option);
  }
};
struct DelegateAccess : QStyledItemDelegate {
  static void Option(const QStyledItemDelegate* delegate, QStyleOptionViewItem* option, const QModelIndex& index) {
    (delegate->*(&DelegateAccess::initStyleOption))(option, index);
  }
};
struct HeaderAccess : QHeaderView {
  static void Option(const QHeaderView* header, QStyleOptionHeader* option, int logical) {
    (header->*(&HeaderAccess::initStyleOptionForIndex))(option, logical);
  }
  static void Paint(const QHeaderView* header, QPainter* painter, const QRect& rect, int logical) {
    (header->*(&HeaderAccess::paintSection))(painter, rect, logical);
  }
};

int Widest(const QString& text, const QFont& font) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& line : text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// The display text alone, as the delegate writes it.
QString DisplayText(const QAbstractItemView* view, const QModelIndex& index) {
  const QVariant value = index.data(Qt::DisplayRole);
  if (!value.isValid() || value.isNull()) return {};
  if (auto* styled = qobject_cast<const QStyledItemDelegate*>(view->itemDelegateForIndex(index)))
    return styled->displayText(value, view->locale());
  return value.toString();
}

Drawn Heading(const QHeaderView* header, int logical) {
  Drawn drawn;
  const QAbstractItemModel* model = header->model();
  drawn.text = model->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
  const bool across = header->orientation() == Qt::Horizontal;
  const QRect rect = across ? QRect(0, 0, header->sectionSize(logical), std::max(header->height(), 1))
                            : QRect(0, 0, std::max(header->width(), 1), header->sectionSize(logical));
  QStyleOptionHeaderV2 option;
  option.initFrom(header);
  HeaderAccess::Option(header, &option, logical);
  option.rect = rect;
  QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
  if (!option.icon.isNull())
    label.setWidth(label.width() - header->style()->pixelMetric(QStyle::PM_SmallIconSize, &option, header) - 2);
  const QVariant own = model->headerData(logical, header->orientation(), Qt::FontRole);
  drawn.need = Widest(drawn.text, own.isValid() && own.canConvert<QFont>() ? qvariant_cast<QFont>(own) : header->font());
  drawn.room = label.width();
  drawn.clipped = !drawn.text.trimmed().isEmpty() && drawn.need > drawn.room;
  TextRecorder recorder(header);
  {
    QPainter painter(&recorder);
    HeaderAccess::Paint(header, &painter, rect, logical);
  }
  drawn.painted = recorder.Text();
  return drawn;
}

std::vector<Drawn> Headings(const QHeaderView* header) {
  std::vector<Drawn> titles;
  if (!header || header->isHidden() || !header->model()) return titles;
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (!header->isSectionHidden(logical)) titles.push_back(Heading(header, logical));
  }
  return titles;
}

}  // namespace

Drawn CellText(const QAbstractItemView* view, const QModelIndex& index) {
  Drawn drawn;
  if (!view || !index.isValid() || index.model() != view->model()) return drawn;
  drawn.text = DisplayText(view, index);
  QStyleOptionViewItem option;
  ViewAccess::Option(view, &option);
  option.rect = view->visualRect(index);
  if (option.rect.isEmpty()) option.rect = QRect(QPoint(), view->itemDelegateForIndex(index)->sizeHint(option, index));
  QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
  // The room the style leaves for the text (beside a check box or a
  // picture), less the margins it draws the text within.
  QStyleOptionViewItem styled = option;
  if (auto* own = qobject_cast<const QStyledItemDelegate*>(delegate)) DelegateAccess::Option(own, &styled, index);
  else styled.text = drawn.text, styled.features |= QStyleOptionViewItem::HasDisplay;
  const QWidget* widget = styled.widget ? styled.widget : view;
  const int margin = widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  drawn.room = widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &styled, widget).width() - 2 * margin;
  drawn.need = Widest(drawn.text, styled.font);
  TextRecorder recorder(view);
  {
    QPainter painter(&recorder);
    delegate->paint(&painter, option, index);
  }
  drawn.painted = recorder.Text();
  for (const TextRecorder::Run& run : recorder.Runs())
    if (!run.text.trimmed().isEmpty() &&
        (run.at.x() < option.rect.left() - 1 || run.at.x() + run.width > option.rect.right() + 2))
      drawn.clipped = true;
  return drawn;
}

std::vector<QStringList> DrawnRows(const QAbstractItemView* view, int limit) {
  std::vector<QStringList> rows;
  const QAbstractItemModel* model = view ? view->model() : nullptr;
  if (!model) return rows;
  const auto* table = qobject_cast<const QTableView*>(view);
  const auto* tree = qobject_cast<const QTreeView*>(view);
  const QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
  std::vector<int> columns;
  for (int visual = 0; visual < model->columnCount(); ++visual) {
    const int logical = header ? header->logicalIndex(visual) : visual;
    if (logical < 0 || (header && header->isSectionHidden(logical))) continue;
    columns.push_back(logical);
  }
  const std::function<void(const QModelIndex&)> add = [&](const QModelIndex& parent) {
    for (int row = 0; row < model->rowCount(parent) && static_cast<int>(rows.size()) < limit; ++row) {
      if ((table && table->isRowHidden(row)) || (tree && tree->isRowHidden(row, parent))) continue;
      QStringList cells;
      for (int column : columns) cells << DisplayText(view, model->index(row, column, parent));
      rows.push_back(cells);
      const QModelIndex first = model->index(row, 0, parent);
      if (tree && tree->isExpanded(first)) add(first);
    }
  };
  add(view->rootIndex());
  return rows;
}

std::vector<Drawn> RowTitles(const QAbstractItemView* view) {
  const auto* table = qobject_cast<const QTableView*>(view);
  return Headings(table ? table->verticalHeader() : nullptr);
}

std::vector<Drawn> ColumnTitles(const QAbstractItemView* view) {
  const auto* table = qobject_cast<const QTableView*>(view);
  const auto* tree = qobject_cast<const QTreeView*>(view);
  return Headings(table ? table->horizontalHeader() : tree ? tree->header() : nullptr);
}

QString MessageText(const QWidget* box) {
  const auto plain = [](const QString& text, Qt::TextFormat format) {
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
  };
  if (auto* message = qobject_cast<const QMessageBox*>(box)) {
    const QString text = plain(message->text(), message->textFormat());
    const QString more = plain(message->informativeText(), message->textFormat());
    return more.isEmpty() ? text : text + u'\n' + more;
  }
  // A box of the program's own: its labels' texts, in their order.
  QStringList texts;
  if (box)
    for (const QLabel* label : box->findChildren<QLabel*>())
      if (label->isVisible() && !label->text().trimmed().isEmpty()) texts << plain(label->text(), label->textFormat());
  return texts.join(u'\n');
}

namespace {

bool SameCaption(const QString& a, const QString& b) { return Plain(a).compare(Plain(b), Qt::CaseInsensitive) == 0; }

bool Shown(const QWidget* widget) { return widget && widget->isVisible(); }

}  // namespace

QString Describe(const QWidget* window) {
  if (!window) return u"(no window)"_qs;
  QStringList parts{QString::fromLatin1(window->metaObject()->className()) + u" \""_qs + window->windowTitle() +
                    u"\""_qs};
  if (auto* box = qobject_cast<const QMessageBox*>(window)) {
    parts << box->text() << box->informativeText();
    return parts.join(u" | "_qs);
  }
  int labels = 0;
  for (const QLabel* label : window->findChildren<QLabel*>())
    if (Shown(label) && !label->text().isEmpty() && ++labels <= 12) parts << label->text();
  for (const QLineEdit* edit : window->findChildren<QLineEdit*>())
    if (Shown(edit) && !edit->text().isEmpty()) parts << edit->objectName() + u"="_qs + edit->text();
  return parts.join(u" | "_qs);
}

Driver::Driver(QMainWindow& frame, int patience) : m_frame(frame), m_patience(patience), m_watchdog(new QTimer) {
  m_watchdog->setInterval(100);
  QObject::connect(m_watchdog, &QTimer::timeout, [this] { Watch(); });
  m_watchdog->start();
}

Driver::~Driver() { delete m_watchdog; }

void Driver::Watch() {
  QWidget* top = QApplication::activeModalWidget();
  if (!top || m_handled.count(top)) {
    m_waiting = nullptr;
    return;
  }
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (top != m_waiting) {
    m_waiting = top;
    m_waitingSince = now;
    return;
  }
  if (now - m_waitingSince < m_patience) return;
  // Nobody answers this window: it goes, and the test says what it showed.
  const QString text = Describe(top);
  m_unexpected << text;
  // Whether it could take a person's click or keys meanwhile, for the
  // failure: the last click's place, and where the focus is.
  QString focus = u"-"_qs;
  if (AtScreen()) xinput::KeyboardFocus(&focus);
  ADD_FAILURE() << "a window nobody expected stayed open: " << text.toStdString() << " ("
                << (top->isActiveWindow() ? "active" : "not active") << (top->isEnabled() ? "" : ", disabled")
                << ", the last click at " << LastClick().x() << "," << LastClick().y() << " on "
                << Describe(WidgetAt(LastClick())).toStdString() << ", the keyboard focus on " << focus.toStdString()
                << ")";
  m_waiting = nullptr;
  // Closed as the user escapes it: a message then answers what Escape
  // answers (Cancel, or No).
  QPointer<QWidget> window = top;
  QTest::keyClick(top, Qt::Key_Escape);
  if (!window || !window->isVisible()) return;
  if (auto* dialog = qobject_cast<QDialog*>(window.data()))
    dialog->reject();
  else
    window->close();
}

// --- commands ------------------------------------------------------------------

bool ClickMenuItem(QMainWindow& frame, const std::vector<QMenu*>& menus, QAction* item, const QString& what) {
  if (AtScreen()) {
    // The menu bar's title, then each sub-menu's item, then the item.
    QMenuBar* bar = frame.menuBar();
    QAction* title = menus.front()->menuAction();
    if (!ClickAt(bar, bar->actionGeometry(title).center())) return false;
    // A click the bar did not take (the window manager still giving the
    // frame its focus, a popup of the program closing under it) is made
    // again, as a person clicks again on a menu that did not open.
    if (!WaitFor([&] { return menus.front()->isVisible(); }, kTimeout / 2) &&
        !ClickAt(bar, bar->actionGeometry(title).center()))
      return false;
    for (size_t i = 0; i < menus.size(); ++i) {
      QMenu* menu = menus[i];
      if (!WaitFor([menu] { return menu->isVisible(); }, kTimeout)) {
        ADD_FAILURE() << "the menu of " << what.toStdString() << " does not open";
        PressKey(Qt::Key_Escape);
        return false;
      }
      QAction* next = i + 1 < menus.size() ? menus[i + 1]->menuAction() : item;
      if (!next->isVisible() || !next->isEnabled() || menu->actionGeometry(next).isEmpty()) {
        ADD_FAILURE() << what.toStdString() << (!next->isVisible() ? " is hidden" : next->isEnabled() ? " has no place" : " is disabled");
        for (auto open = menus.rbegin(); open != menus.rend(); ++open) (*open)->hide();
        return false;
      }
      if (!ClickAt(menu, menu->actionGeometry(next).center())) {
        for (auto open = menus.rbegin(); open != menus.rend(); ++open) (*open)->hide();
        return false;
      }
    }
    return true;
  }
  QPoint at(10, 10);
  for (QMenu* menu : menus) {
    menu->popup(frame.mapToGlobal(at));
    if (!WaitFor([menu] { return menu->isVisible(); }, kTimeout)) {
      ADD_FAILURE() << "the menu of " << what.toStdString() << " does not open";
      return false;
    }
    at += QPoint(40, 0);
  }
  QMenu* last = menus.back();
  if (!item->isVisible() || !item->isEnabled()) {
    ADD_FAILURE() << what.toStdString() << (item->isVisible() ? " is disabled" : " is hidden");
    for (auto menu = menus.rbegin(); menu != menus.rend(); ++menu) (*menu)->hide();
    return false;
  }
  const QRect place = last->actionGeometry(item);
  if (place.isEmpty()) {
    ADD_FAILURE() << what.toStdString() << " has no place in its menu";
    for (auto menu = menus.rbegin(); menu != menus.rend(); ++menu) (*menu)->hide();
    return false;
  }
  QTest::mouseMove(last, place.center());
  QTest::mouseClick(last, Qt::LeftButton, Qt::NoModifier, place.center());
  Settle();
  return true;
}

namespace {

// The menus of `frame`'s bar that lead to the item `found` finds, depth
// first: the menu of the bar, then its sub-menus down to the one that
// holds it; the item.
std::pair<std::vector<QMenu*>, QAction*> MenuPath(QMainWindow& frame, const std::function<bool(QAction*)>& found) {
  std::function<bool(QMenu*, std::vector<QMenu*>&, QAction*&)> search = [&](QMenu* menu, std::vector<QMenu*>& chain,
                                                                             QAction*& item) {
    chain.push_back(menu);
    for (QAction* action : menu->actions()) {
      if (found(action)) {
        item = action;
        return true;
      }
      if (action->menu() && search(action->menu(), chain, item)) return true;
    }
    chain.pop_back();
    return false;
  };
  std::vector<QMenu*> chain;
  QAction* item = nullptr;
  for (QAction* top : frame.menuBar()->actions())
    if (top->menu() && search(top->menu(), chain, item)) break;
  return {item ? chain : std::vector<QMenu*>(), item};
}

}  // namespace

bool RunCommand(QMainWindow& frame, QAction* action) {
  if (!action) {
    ADD_FAILURE() << "no command to run";
    return false;
  }
  const QString what = Plain(action->text());
  const auto [menus, item] = MenuPath(frame, [action](QAction* candidate) { return candidate == action; });
  if (item) return ClickMenuItem(frame, menus, item, what);
  for (QToolBar* bar : frame.findChildren<QToolBar*>())
    if (QWidget* button = bar->widgetForAction(action); button && bar->isVisible()) {
      if (!AtScreen()) {
        action->trigger();
        Settle();
        return true;
      }
      return ClickAt(button);
    }
  ADD_FAILURE() << "neither a menu nor a tool bar shows the command " << what.toStdString();
  return false;
}



bool Driver::PopupItem(const std::function<void()>& open, const QString& caption) {
  // The menu may run its own loop inside `open`: it is looked for and
  // clicked from a timer.
  bool shown = false;
  bool clicked = false;
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    poll->stop();
    shown = true;
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->isVisible() && SameCaption(action->text(), caption)) item = action;
    const QRect place = item && item->isEnabled() ? menu->actionGeometry(item) : QRect();
    if (place.isEmpty()) {
      menu->close();
      return;
    }
    clicked = true;
    if (AtScreen()) {
      clicked = ClickAt(menu, place.center());
      return;
    }
    QTest::mouseMove(menu, place.center());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
  });
  poll->start();
  open();
  // A click the button did not take (a window still being shown, a busy
  // machine) is made again, as a person does when no menu opens.
  if (!WaitFor([&] { return !poll->isActive(); }, kTimeout / 2) && !shown) open();
  WaitFor([&] { return !poll->isActive(); }, kTimeout);
  delete poll;
  Settle();
  EXPECT_TRUE(shown) << "no menu showed for \"" << caption.toStdString() << "\"";
  EXPECT_TRUE(!shown || clicked) << "the menu has no item \"" << caption.toStdString() << "\", enabled";
  return clicked;
}

bool Driver::ContextMenu(QWidget* owner, const QString& caption) {
  if (!owner) {
    ADD_FAILURE() << "no window to right-click for \"" << caption.toStdString() << "\"";
    return false;
  }
  return PopupItem(
      [&] {
        if (AtScreen()) {
          // A person right-clicks a free spot of the page, away from its
          // fields.
          for (int y = 5; y < owner->height(); y += 10)
            for (int x = 5; x < owner->width(); x += 10) {
              QWidget* under = QApplication::widgetAt(owner->mapToGlobal(QPoint(x, y)));
              if (under && (under == owner || owner->isAncestorOf(under)) && under->focusPolicy() == Qt::NoFocus &&
                  !qobject_cast<QLabel*>(under) && !qobject_cast<QAbstractButton*>(under)) {
                ClickAt(owner, QPoint(x, y), Qt::RightButton);
                return;
              }
            }
          ADD_FAILURE() << Describe(owner).toStdString() << " has no free spot to right-click";
          return;
        }
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), owner->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(owner, &event);
      },
      caption);
}

bool Driver::RowMenu(QAbstractItemView* grid, int row, const QString& caption) {
  if (!grid || !grid->model() || row < 0 || row >= grid->model()->rowCount()) {
    ADD_FAILURE() << "no row " << row << " to right-click for \"" << caption.toStdString() << "\"";
    return false;
  }
  if (AtScreen()) {
    if (!ClickCell(grid, row, 0)) return false;
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    return PopupItem([&] { ClickAt(grid->viewport(), at, Qt::RightButton); }, caption);
  }
  const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  return PopupItem(
      [&] {
        QTest::mousePress(grid->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, Qt::NoModifier, at);
      },
      caption);
}

void Driver::Menu(std::initializer_list<QString> path) {
  ASSERT_GE(path.size(), 2u);
  const QString what = QStringList(path).join(u" > "_qs);
  std::vector<QMenu*> menus;
  QList<QAction*> items = m_frame.menuBar()->actions();
  QAction* item = nullptr;
  for (const QString& caption : path) {
    item = nullptr;
    for (QAction* action : items)
      if (SameCaption(action->menu() ? action->menu()->title() : action->text(), caption)) item = action;
    ASSERT_TRUE(item) << what.toStdString() << ": no item \"" << caption.toStdString() << "\"";
    if (&caption != path.end() - 1) {
      ASSERT_TRUE(item->menu()) << what.toStdString() << ": \"" << caption.toStdString() << "\" is no menu";
      menus.push_back(item->menu());
      items = item->menu()->actions();
    }
  }
  ClickMenuItem(m_frame, menus, item, what);
}

QMdiSubWindow* Driver::Command(int id) {
  const QString name = QString(u"ctl%1"_qs).arg(id);
  const auto [chain, found] = MenuPath(m_frame, [&name](QAction* action) { return action->objectName() == name; });
  if (!found) {
    ADD_FAILURE() << "no menu holds command " << id;
    return nullptr;
  }
  ClickMenuItem(m_frame, chain, found, QString(u"command %1 (%2)"_qs).arg(id).arg(Plain(found->text())));
  return ActiveWindow();
}

QMdiSubWindow* Driver::ActiveWindow() const {
  auto* area = m_frame.findChild<QMdiArea*>();
  return area ? area->currentSubWindow() : nullptr;
}

// --- controls ------------------------------------------------------------------

QWidget* Driver::FindNamed(QWidget* root, const QString& name) const {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  QWidget* first = nullptr;
  for (QWidget* child : root->findChildren<QWidget*>(name)) {
    if (Shown(child)) return child;
    if (!first) first = child;
  }
  return first;
}

QAbstractButton* Driver::Button(QWidget* root, const QString& caption) const {
  if (root)
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
      if (Shown(button) && SameCaption(button->text(), caption)) return button;
  ADD_FAILURE() << "no button \"" << caption.toStdString() << "\" in " << Describe(root).toStdString();
  return nullptr;
}

namespace {

// The layout of `layout`, or of its nested layouts, that holds `widget`
// itself.
QLayout* LayoutHolding(QLayout* layout, const QWidget* widget) {
  if (!layout) return nullptr;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == widget) return layout;
    if (QLayout* inner = LayoutHolding(item->layout(), widget)) return inner;
  }
  return nullptr;
}

}  // namespace

QWidget* Driver::Labelled(QWidget* root, const QString& caption) const {
  if (root)
    for (QLabel* label : root->findChildren<QLabel*>()) {
      if (!Shown(label) || !SameCaption(label->text(), caption)) continue;
      if (label->buddy()) return label->buddy();
      QWidget* parent = label->parentWidget();
      QLayout* holding = parent ? LayoutHolding(parent->layout(), label) : nullptr;
      auto* grid = qobject_cast<QGridLayout*>(holding);
      if (grid) {
        int row, column, rows, columns;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        if (QLayoutItem* next = grid->itemAtPosition(row, column + columns); next && next->widget())
          return next->widget();
      } else if (QLayout* layout = holding) {
        if (QLayoutItem* next = layout->itemAt(layout->indexOf(label) + 1); next && next->widget())
          return next->widget();
      }
    }
  ADD_FAILURE() << "no field labelled \"" << caption.toStdString() << "\" in " << Describe(root).toStdString();
  return nullptr;
}

bool Driver::Focus(QWidget* widget) {
  // The widget has the focus once it or a widget of its own holds it (a
  // grid's cell editor).
  const auto holds = [widget] {
    QWidget* focus = QApplication::focusWidget();
    return widget->hasFocus() || (focus && widget->isAncestorOf(focus));
  };
  if (AtScreen()) {
    if (holds() && widget->window()->isActiveWindow()) return true;
    // A window that just showed is given the focus by the window manager,
    // a moment later on a loaded machine: a person waits for it to come
    // rather than click in the middle of the window, where a control may
    // lie (a combo, whose list would open and keep the focus).
    const auto given = [widget, &holds] {
      return !widget->isVisible() || (holds() && widget->isActiveWindow() && widget->windowHandle() &&
                                      xinput::KeyboardFocus() == widget->windowHandle());
    };
    if (widget->isWindow() && WaitFor(given, kTimeout)) return widget->isVisible();
    // A grid takes the focus on its current cell, else its first one.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
      const QModelIndex current = view->currentIndex().isValid() ? view->currentIndex() : view->model()->index(0, 0);
      if (current.isValid()) {
        if (!ClickCell(view, current.row(), current.column())) return false;
      } else if (!ClickAt(view->viewport(), QPoint(5, 5))) {
        return false;
      }
    } else if (!ClickAt(widget)) {
      return false;
    }
    if (WaitFor(holds, kTimeout)) return true;
    // Where the focus went instead, for the failure that follows.
    QString server;
    xinput::KeyboardFocus(&server);
    const QWidget* focus = QApplication::focusWidget();
    ADD_FAILURE() << "the focus stays on "
                  << (focus ? Describe(focus).toStdString() + " of " + Describe(focus->window()).toStdString()
                            : std::string("no widget"))
                  << " (the server's keyboard focus on " << server.toStdString() << ")";
    return false;
  }
  // A window that a message box covered is active again a little later:
  // keys typed before would go nowhere.
  QWidget* window = widget->window();
  if (QApplication::activeWindow() != window) {
    window->activateWindow();
    WaitFor([window] { return QApplication::activeWindow() == window; }, kTimeout);
  }
  // Offscreen, the toolkit gives the focus at once within the active
  // window: a widget that passes it on (a sub-window to its area's tab
  // bar) never comes to hold it, however long one waits.
  widget->setFocus(Qt::TabFocusReason);
  Settle();
  return holds();
}

void Driver::Type(QWidget* edit, const QString& text, bool leave) {
  ASSERT_TRUE(edit);
  ASSERT_TRUE(Shown(edit) && edit->isEnabled())
      << edit->objectName().toStdString() << (Shown(edit) ? " is disabled" : " is hidden");
  QWidget* target = edit;
  if (auto* combo = qobject_cast<QComboBox*>(edit); combo && combo->lineEdit()) target = combo->lineEdit();
  ASSERT_TRUE(Focus(target)) << target->objectName().toStdString() << " takes no focus";
  if (AtScreen()) {
    // A field that completes what is typed shows its list below or above
    // it: the pointer is brought onto the field first, as a person's hand
    // is, so that the list never opens under the pointer and takes the
    // item there for the text (the file dialogs' names).
    if (auto* line = qobject_cast<QLineEdit*>(target);
        line && line->completer() && !line->rect().contains(line->mapFromGlobal(QCursor::pos()))) {
      ASSERT_TRUE(ClickAt(line));
    }
    // What the field holds is selected as a person selects it, and the
    // text typed over it.
    const auto* line = qobject_cast<QLineEdit*>(target);
    const auto* spin = qobject_cast<QAbstractSpinBox*>(target);
    const auto* plain = qobject_cast<QPlainTextEdit*>(target);
    const auto* rich = qobject_cast<QTextEdit*>(target);
    const bool holds = (line && !line->text().isEmpty()) || (spin && !spin->text().isEmpty()) ||
                       (plain && !plain->toPlainText().isEmpty()) || (rich && !rich->toPlainText().isEmpty());
    if (holds) PressKey(Qt::Key_A, Qt::ControlModifier);
    TypeKeys(text);
    if (leave) PressKey(Qt::Key_Tab);
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(target))
    line->selectAll();
  else if (auto* spin = qobject_cast<QAbstractSpinBox*>(target))
    spin->selectAll();
  else if (auto* rich = qobject_cast<QTextEdit*>(target))
    rich->selectAll();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(target))
    plain->selectAll();
  for (const QChar c : text) SendCharacter(target, c);
  if (leave && target) QTest::keyClick(target, Qt::Key_Tab);
  Settle();
}

void Driver::Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
  ASSERT_TRUE(widget);
  if (AtScreen()) {
    ASSERT_TRUE(Focus(widget)) << Describe(widget).toStdString() << " takes no focus";
    PressKey(static_cast<Qt::Key>(key), modifiers);
    return;
  }
  Focus(widget);
  QTest::keyClick(widget, static_cast<Qt::Key>(key), modifiers);
  Settle();
}

void Driver::Click(QWidget* widget) {
  ASSERT_TRUE(widget);
  ASSERT_TRUE(Shown(widget) && widget->isEnabled())
      << Describe(widget).toStdString() << (Shown(widget) ? " is disabled" : " is hidden");
  ClickAt(widget);
}

void Driver::Close(QMdiSubWindow* window) {
  ASSERT_TRUE(window);
  if (!AtScreen()) {
    window->close();
    Settle();
    return;
  }
  ClickTitleBarClose(window);
}

bool ClickComboItem(QComboBox* combo, int index) {
  // The list opens on a click on the combo's arrow, at its right end as
  // it is laid out when clicked; the item is clicked in it.
  const auto arrow = [combo] { return QPoint(combo->width() - 8, combo->height() / 2); };
  const auto open = [&] {
    return AtScreen() ? ClickAtScreen(combo, arrow, Qt::LeftButton, false, true) : ClickAt(combo, arrow());
  };
  if (!open()) return false;
  QAbstractItemView* list = combo->view();
  // A click the combo did not take is made again, as for a menu title.
  if (!WaitFor([list] { return list->isVisible(); }, kTimeout / 2) && !open()) return false;
  if (!WaitFor([list] { return list->isVisible(); }, kTimeout)) {
    ADD_FAILURE() << "the list of " << combo->objectName().toStdString() << " does not open";
    return false;
  }
  Settle();
  if (!ClickCell(list, index, combo->modelColumn())) return false;
  if (!WaitFor([list] { return !list->isVisible(); }, kTimeout)) {
    ADD_FAILURE() << "the list of " << combo->objectName().toStdString() << " stays open";
    return false;
  }
  return WaitFor([combo, index] { return combo->currentIndex() == index; }, kTimeout);
}

void Driver::Choose(QWidget* widget, const QString& text) {
  auto* combo = qobject_cast<QComboBox*>(widget);
  ASSERT_TRUE(combo) << Describe(widget).toStdString() << " is no combo box";
  int index = -1;
  for (int i = 0; i < combo->count() && index < 0; ++i)
    if (SameCaption(combo->itemText(i), text)) index = i;
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  ASSERT_GE(index, 0) << combo->objectName().toStdString() << " offers no \"" << text.toStdString()
                      << "\" but " << items.join(u", "_qs).toStdString();
  if (AtScreen()) {
    ASSERT_TRUE(ClickComboItem(combo, index));
    EXPECT_EQ(combo->currentIndex(), index) << combo->objectName().toStdString();
    return;
  }
  ASSERT_TRUE(Focus(combo));
  if (combo->currentIndex() != index) QTest::keyClick(combo, Qt::Key_Home);
  for (int step = 0; combo->currentIndex() < index && step < combo->count(); ++step)
    QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->currentIndex(), index) << combo->objectName().toStdString();
  Settle();
}

void Driver::Tab(QWidget* widget, const QString& caption) {
  auto* tabs = qobject_cast<QTabWidget*>(widget);
  ASSERT_TRUE(tabs) << Describe(widget).toStdString() << " is no tab widget";
  for (int i = 0; i < tabs->count(); ++i)
    if (SameCaption(tabs->tabText(i), caption)) {
      QTabBar* bar = tabs->tabBar();
      ClickAt(bar, bar->tabRect(i).center());
      EXPECT_EQ(tabs->currentIndex(), i) << caption.toStdString();
      return;
    }
  ADD_FAILURE() << "no page \"" << caption.toStdString() << "\"";
}

void Driver::ShowPage(QWidget* page) {
  ASSERT_TRUE(page);
  // The tab's page is the page or the frame that scrolls it.
  for (QWidget* tab = page; tab; tab = tab->parentWidget())
    for (QWidget* parent = tab->parentWidget(); parent; parent = parent->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(parent); tabs && tabs->indexOf(tab) >= 0) {
        const int index = tabs->indexOf(tab);
        ASSERT_TRUE(tabs->isTabVisible(index) && tabs->isTabEnabled(index)) << tabs->tabText(index).toStdString();
        QTabBar* bar = tabs->tabBar();
        ClickAt(bar, bar->tabRect(index).center());
        EXPECT_EQ(tabs->currentWidget(), tab) << tabs->tabText(index).toStdString();
        return;
      }
  ADD_FAILURE() << page->objectName().toStdString() << " is on no tab";
}

int Driver::Column(QAbstractItemView* grid, const QString& caption) const {
  const QAbstractItemModel* model = grid ? grid->model() : nullptr;
  if (model)
    for (int column = 0; column < model->columnCount(); ++column)
      if (SameCaption(model->headerData(column, Qt::Horizontal).toString(), caption)) return column;
  ADD_FAILURE() << "no column \"" << caption.toStdString() << "\"";
  return -1;
}

void Driver::TypeInCell(QAbstractItemView* grid, int row, int column, const QString& text) {
  ASSERT_TRUE(grid && grid->model());
  ASSERT_FALSE(text.isEmpty());
  const QModelIndex cell = grid->model()->index(row, column);
  ASSERT_TRUE(cell.isValid()) << "no cell " << row << ", " << column;
  if (AtScreen()) {
    ASSERT_TRUE(ClickCell(grid, row, column));
    TypeKeys(text);
    QWidget* editor = QApplication::focusWidget();
    EXPECT_TRUE(editor && grid->isAncestorOf(editor) && editor != grid && editor != grid->viewport())
        << "the cell " << row << ", " << column << " takes no text: " << Describe(editor).toStdString();
    return;
  }
  grid->scrollTo(cell);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
  Settle();
  // The first key opens the cell's editor, which takes the others.
  SendCharacter(grid, text.front());
  Settle();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && grid->isAncestorOf(editor))
      << "the cell " << row << ", " << column << " takes no text: " << Describe(editor).toStdString();
  for (const QChar c : text.mid(1)) SendCharacter(editor, c);
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();
}

// --- modal windows -----------------------------------------------------------

void Driver::Modal(const std::function<void()>& open, const std::function<void(QWidget*)>& step, int ms) {
  Modals(open, {step}, ms);
}

void Driver::Modals(const std::function<void()>& open, const std::vector<std::function<void(QWidget*)>>& steps,
                    int ms) {
  const QWidget* before = QApplication::activeModalWidget();
  size_t done = 0;
  QPointer<QWidget> last;
  std::vector<QPointer<QWidget>> shown;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (done == steps.size() || !modal || modal == before || !modal->isVisible()) return;
    if (last && last == modal) return;
    last = modal;
    shown.emplace_back(modal);
    clock.restart();
    m_handled.insert(modal);
    // What the window does once shown, from a single-shot timer of its own
    // (totals read, with their progress), is done before a person acts on
    // it: its progress window would take the click or the keys meanwhile.
    const QPointer<QWidget> window = modal;
    WaitFor([&window] {
      if (!window) return true;
      const QList<QTimer*> timers = window->findChildren<QTimer*>();
      return std::none_of(timers.begin(), timers.end(), [](const QTimer* t) { return t->isSingleShot() && t->isActive(); });
    });
    if (!window) {
      m_handled.erase(modal);
      return;
    }
    steps[done++](modal);
    m_handled.erase(modal);
  });
  poll.start();
  open();
  // A window shown without a loop of its own comes a little later.
  WaitFor([&] { return done == steps.size(); }, std::max<int>(0, ms - static_cast<int>(clock.elapsed())));
  poll.stop();
  if (done < steps.size()) {
    ADD_FAILURE() << "window " << done + 1 << " of " << steps.size()
                  << " did not show; on screen: " << Describe(QApplication::activeModalWidget()).toStdString();
    return;
  }
  for (const QPointer<QWidget>& window : shown)
    if (window && window->isVisible() && !WaitFor([&] { return !window || !window->isVisible(); }, ms)) {
      ADD_FAILURE() << "a window is still open after its step: " << Describe(window).toStdString();
      if (auto* dialog = qobject_cast<QDialog*>(window.data())) dialog->reject();
    }
  Settle();
}

QString Driver::Message(const std::function<void()>& open, QMessageBox::StandardButton button, int ms) {
  QString text;
  Modal(
      open,
      [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
          ADD_FAILURE() << "a window showed in place of a message: " << Describe(modal).toStdString();
          return;
        }
        text = MessageText(box);
        Answer(box, button);
      },
      ms);
  return text;
}

void Driver::Answer(QWidget* modal, QMessageBox::StandardButton button) {
  auto* box = qobject_cast<QMessageBox*>(modal);
  ASSERT_TRUE(box) << Describe(modal).toStdString() << " is no message box";
  QAbstractButton* choice = box->button(button);
  ASSERT_TRUE(choice) << "the message has no such button: " << Describe(box).toStdString();
  if (AtScreen()) {
    ClickAt(choice);
    return;
  }
  QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, choice->rect().center());
}

void Driver::SaveAs(QWidget* modal, const QString& file) {
  auto* files = qobject_cast<QFileDialog*>(modal);
  ASSERT_TRUE(files) << Describe(modal).toStdString() << " is no file dialog";
  auto* name = Find<QLineEdit>(files, u"fileNameEdit"_qs);
  ASSERT_TRUE(name);
  // The toolkit's file dialog completes a name as it is typed, and at a
  // real screen its list of names, open beside the field, can put the name
  // of a file of the folder in place of what was typed: a person then sees
  // it and types the name again, and presses Return a second time when the
  // first one only closed the list.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Type(name, file, false);
    Settle();
    if (name->text() == file) break;
  }
  EXPECT_EQ(name->text(), file) << "the file dialog kept another name than the one typed";
  for (int attempt = 0; attempt < 2 && files->isVisible(); ++attempt) {
    Key(name, Qt::Key_Return);
    WaitFor([files] { return !files->isVisible(); }, 1000);
  }
}

// --- lists -----------------------------------------------------------------------

std::vector<QStringList> Driver::Rows(QAbstractItemView* view) const {
  std::vector<QStringList> rows;
  const QAbstractItemModel* model = view ? view->model() : nullptr;
  if (!model) return rows;
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
      cells << model->data(model->index(row, column)).toString();
    rows.push_back(cells);
  }
  return rows;
}

std::vector<QStringList> Driver::WaitForRows(QAbstractItemView* view, int count, int ms) {
  const bool reached = WaitFor(
      [&] {
        const int rows = view && view->model() ? view->model()->rowCount() : 0;
        return count < 0 ? rows > 0 : rows == count;
      },
      ms);
  EXPECT_TRUE(reached) << "the list shows " << (view && view->model() ? view->model()->rowCount() : 0)
                       << " rows, not " << count;
  return Rows(view);
}

int Driver::FindRow(QAbstractItemView* view, const QString& text) const {
  const std::vector<QStringList> rows = Rows(view);
  for (size_t row = 0; row < rows.size(); ++row)
    for (const QString& cell : rows[row])
      if (cell.trimmed() == text) return static_cast<int>(row);
  return -1;
}

}  // namespace e2e
