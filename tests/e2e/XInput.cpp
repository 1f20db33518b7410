#include "tests/e2e/XInput.h"

#include <gtest/gtest.h>

#include "tests/e2e/Driver.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <cstring>
#include <utility>
// Last: the X headers define names (KeyPress, None, Bool) that the
// toolkit's headers use.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

namespace e2e::xinput {

namespace {

// What the program read from the server: counted as its connection hands
// the events over, before the toolkit delivers them (a key for a window
// that a modal window blocks is read, then dropped by the toolkit).
class Reader : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_KEY_PRESS: ++keyPresses; break;
      case XCB_KEY_RELEASE: ++keyReleases; break;
      case XCB_BUTTON_PRESS: ++buttonPresses; break;
      case XCB_BUTTON_RELEASE: ++buttonReleases; break;
      case XCB_GE_GENERIC: {
        // The toolkit reads the pointer through the X input extension,
        // which sends each button event from the master pointer (the
        // Virtual core pointer, device 2 on every X server), which the
        // toolkit handles once the window manager lets its click go by,
        // and from the device beneath it, at once: only the first counts.
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        constexpr uint16_t kXIButtonPress = 4, kXIButtonRelease = 5, kCorePointer = 2;
        if (inputOpcode == 0 || generic->extension != inputOpcode) break;
        if (generic->event_type != kXIButtonPress && generic->event_type != kXIButtonRelease) break;
        // xcb_input_button_press_event_t: the device at byte 10.
        uint16_t device = 0;
        std::memcpy(&device, reinterpret_cast<const uint8_t*>(event) + 10, sizeof device);
        if (device != kCorePointer) break;
        if (generic->event_type == kXIButtonPress) ++buttonPresses;
        if (generic->event_type == kXIButtonRelease) ++buttonReleases;
        break;
      }
      default: break;
    }
    return false;
  }
  long keyPresses = 0;
  long keyReleases = 0;
  long buttonPresses = 0;
  long buttonReleases = 0;
  int inputOpcode = 0;
};

struct Server {
  std::string name;
  Display* display = nullptr;
  QString missing;  // why there is no input, when display is null
  Reader reader;
  QPointer<QCoreApplication> readerOf;
};

Server& TheServer() {
  static Server server;
  return server;
}

// The connection for the input, opened on the display the application
// uses; the reader installed on the application. Null when the server has
// no XTest extension.
Server* Connect() {
  Server& server = TheServer();
  const std::string name = qEnvironmentVariable("DISPLAY").toStdString();
  if (!server.display || server.name != name) {
    if (server.display) XCloseDisplay(server.display);
    server.name = name;
    server.missing.clear();
    server.reader.inputOpcode = 0;
    server.display = XOpenDisplay(name.c_str());
    if (!server.display) {
      server.missing = QString(u"no X server answers on display \"%1\""_qs).arg(QString::fromStdString(name));
      return nullptr;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(server.display, &event, &error, &major, &minor)) {
      XCloseDisplay(server.display);
      server.display = nullptr;
      server.missing = QString(u"the X server of display \"%1\" has no XTest extension"_qs).arg(QString::fromStdString(name));
      return nullptr;
    }
    int opcode = 0;
    if (XQueryExtension(server.display, "XInputExtension", &opcode, &event, &error)) server.reader.inputOpcode = opcode;
  }
  if (!server.display) return nullptr;
  if (server.readerOf != QCoreApplication::instance() && QCoreApplication::instance()) {
    QCoreApplication::instance()->installNativeEventFilter(&server.reader);
    server.readerOf = QCoreApplication::instance();
  }
  return &server;
}

// Runs the program's events for `ms`, as the time a person takes.
void Pause(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(500);
  }
}

// Runs the program's events until `done` holds or the program has had
// `ms` to read what was sent: the time its window thread spent busy in
// one handler (a command at work, a window being built) does not count,
// since nothing is read meanwhile, as a person's keys wait in the queue.
template <class Condition>
bool Until(Condition done, int ms) {
  constexpr qint64 kBusy = 50;  // a round of events that long was the program at work
  QElapsedTimer clock;
  clock.start();
  qint64 busy = 0;
  while (!done()) {
    if (clock.elapsed() - busy > ms) return false;
    QElapsedTimer round;
    round.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (round.elapsed() > kBusy) busy += round.elapsed();
    if (!done()) QThread::usleep(300);
  }
  return true;
}

bool AtPersonsPace() { return CurrentPace() == Pace::kPerson; }

// One event of the plan a hand follows, and the time until the next.
struct Move {
  std::function<void()> send;
  int pause = 0;  // ms
};

// Sends the moves of `plan` in turn: the first now, each next one its
// pause after the one before, from a timer, which also runs in the event
// loops the program opens meanwhile (a menu or a dialog that a press
// shows), as a finger lifts whatever the program does; true in the flag
// once all are sent.
std::shared_ptr<bool> Play(Display* display, std::vector<Move> plan) {
  auto done = std::make_shared<bool>(false);
  auto next = std::make_shared<size_t>(0);
  auto moves = std::make_shared<std::vector<Move>>(std::move(plan));
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setSingleShot(true);
  // The moves up to a pause reach the server together: sent one by one,
  // the server could take the first (a key press that closes its window)
  // to the program, and the program's requests that the press causes
  // (the window unmapped, the focus moved) before the next, which would
  // go to another window than a person's does.
  const auto step = [display, done, next, moves, timer] {
    while (*next < moves->size()) {
      const Move& move = (*moves)[(*next)++];
      move.send();
      if (move.pause > 0 && *next < moves->size()) {
        XFlush(display);
        timer->start(move.pause);
        return;
      }
    }
    XFlush(display);
    *done = true;
    timer->deleteLater();
  };
  QObject::connect(timer, &QTimer::timeout, step);
  step();
  return done;
}

// The server's key codes and the symbols each one gives, read anew for
// each call (another client may change them).
class Keymap {
 public:
  explicit Keymap(Display* display) {
    XDisplayKeycodes(display, &m_min, &m_max);
    KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(m_min), m_max - m_min + 1, &m_per);
    if (syms) m_syms.assign(syms, syms + static_cast<size_t>(m_max - m_min + 1) * m_per);
    XFree(syms);
  }
  // The key code that gives `sym` at its first level (0) or its shifted
  // one (1).
  std::optional<std::pair<int, int>> Find(KeySym sym) const {
    for (int level = 0; level < std::min(m_per, 2); ++level)
      for (int code = m_min; code <= m_max; ++code)
        if (At(code, level) == sym) return std::make_pair(code, level);
    return std::nullopt;
  }
  // A key code that gives nothing, the highest first; 0 when none.
  int Spare() const {
    for (int code = m_max; code >= m_min; --code) {
      bool empty = true;
      for (int level = 0; level < m_per && empty; ++level) empty = At(code, level) == NoSymbol;
      if (empty) return code;
    }
    return 0;
  }
  void Bind(int code, KeySym sym) {
    for (int level = 0; level < m_per; ++level) m_syms[Index(code, level)] = level < 2 ? sym : NoSymbol;
  }

 private:
  size_t Index(int code, int level) const { return static_cast<size_t>(code - m_min) * m_per + level; }
  KeySym At(int code, int level) const { return m_syms.empty() ? NoSymbol : m_syms[Index(code, level)]; }
  int m_min = 8, m_max = 255, m_per = 0;
  std::vector<KeySym> m_syms;
};

// A stroke as the server's keys: the key code, and whether Shift gives
// its symbol.
struct Press {
  int code = 0;
  bool shifted = false;
  Qt::KeyboardModifiers modifiers;
};

constexpr KeySym kShift = 0xffe1, kControl = 0xffe3, kAlt = 0xffe9, kSuper = 0xffeb;

// The window that has the server's keyboard focus, as the server has it
// now.
Window ServerFocus(Display* display) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

QWindow* ProgramWindow(Window id) {
  for (QWindow* window : QGuiApplication::allWindows())
    if (window->handle() && window->winId() == id) return window;
  return nullptr;
}

QString FocusName(Window focus) {
  if (const QWindow* window = ProgramWindow(focus)) return QString(u"the program's window \"%1\""_qs).arg(window->title());
  if (focus == None) return u"no window"_qs;
  if (focus == PointerRoot) return u"the window under the pointer"_qs;
  return QString(u"window 0x%1, not one of the program's top-level windows"_qs).arg(focus, 0, 16);
}

// The presses typed, each key held and let go, with its modifiers round
// it; once the program read every release.
bool Send(Server& server, const Keymap& map, const std::vector<Press>& presses) {
  Display* display = server.display;
  const auto modifier = [&](KeySym sym) {
    const std::optional<std::pair<int, int>> place = map.Find(sym);
    return place && place->second == 0 ? place->first : 0;
  };
  const long start = server.reader.keyReleases, startPresses = server.reader.keyPresses;
  long sent = 0;
  int lastReleased = 0;
  // At a person's pace each key is held a moment and the next one comes a
  // moment later, from a timer (a key that opens a dialog keeps neither
  // its own release nor the next keys waiting); fast, all at once.
  std::vector<Move> plan;
  const auto key = [&](int code, bool down, int pause) {
    // The toolkit takes a release and a press of one key at the same
    // moment for the key's auto-repeat: the next press comes a little
    // later, as a person's does.
    const unsigned long delay = down && code == lastReleased && !AtPersonsPace() ? 20 : 0;
    if (!down) {
      lastReleased = code;
      ++sent;
    }
    plan.push_back({[display, code, down, delay] {
                      XTestFakeKeyEvent(display, static_cast<unsigned>(code), down ? True : False, delay);
                    },
                    AtPersonsPace() ? pause : 0});
  };
  for (const Press& press : presses) {
    std::vector<int> held;
    const std::pair<Qt::KeyboardModifier, KeySym> modifiers[] = {
        {Qt::ShiftModifier, kShift}, {Qt::ControlModifier, kControl}, {Qt::AltModifier, kAlt}, {Qt::MetaModifier, kSuper}};
    for (const auto& [flag, sym] : modifiers) {
      if (!(press.modifiers & flag) && !(flag == Qt::ShiftModifier && press.shifted)) continue;
      const int code = modifier(sym);
      if (!code) {
        ADD_FAILURE() << "the keyboard layout of the X server has no key for the modifier 0x" << std::hex << sym;
        return false;
      }
      held.push_back(code);
    }
    for (int code : held) key(code, true, 20);
    key(press.code, true, 45);
    key(press.code, false, held.empty() ? 90 : 20);
    for (size_t i = held.size(); i-- > 0;) key(held[i], false, i == 0 ? 90 : 20);
  }
  const Window focus = ServerFocus(display);
  const std::shared_ptr<bool> played = Play(display, std::move(plan));
  const long target = start + sent, pressed = startPresses + sent;
  const int patience = 5000 + (AtPersonsPace() ? 200 : 20) * static_cast<int>(sent);
  // A key that closes the window it is typed into (Escape, Return on a
  // dialog) moves the focus, and its release goes where the focus went,
  // maybe to no window of the program, as a person's does: every press
  // read, and the focus gone from where the keys went, they all arrived.
  QElapsedTimer asked;
  const bool read = Until(
      [&] {
        if (!*played) return false;
        if (server.reader.keyReleases >= target) return true;
        if (server.reader.keyPresses < pressed) return false;
        if (asked.isValid() && asked.elapsed() < 10) return false;
        asked.start();
        return ServerFocus(display) != focus;
      },
      patience);
  if (read) return true;
  ADD_FAILURE() << server.reader.keyReleases - start << " of " << sent << " keys reached the program ("
                << server.reader.keyPresses - startPresses << " pressed): the keyboard focus is on "
                << FocusName(ServerFocus(display)).toStdString() << ", on " << FocusName(focus).toStdString()
                << " when they were sent";
  return false;
}

// The window the window manager made the active one (its
// _NET_ACTIVE_WINDOW); `known` false when it publishes none.
Window ManagerActive(Display* display, bool* known) {
  static const Atom property = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window active = None;
  *known = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, XA_WINDOW, &type, &format,
                              &count, &after, &data) == Success &&
           type == XA_WINDOW && format == 32 && count == 1;
  if (*known) active = *reinterpret_cast<const unsigned long*>(data);
  if (data) XFree(data);
  return active;
}

}  // namespace

QWindow* KeyboardFocus(QString* name) {
  Server* server = Connect();
  if (!server) {
    if (name) *name = TheServer().missing;
    return nullptr;
  }
  const Window focus = ServerFocus(server->display);
  if (name) *name = FocusName(focus);
  QWindow* window = ProgramWindow(focus);
  // A window manager that has not yet made that window the active one
  // (it has still to learn that the window above it closed) moves the
  // focus again once it does, keys typed meanwhile lost on the way.
  bool known = false;
  const Window active = ManagerActive(server->display, &known);
  if (!window || !known || active == focus) return window;
  if (name) *name += u", which the window manager has yet to make the active one instead of "_qs + FocusName(active);
  return nullptr;
}

bool WindowManagerCaughtUp(int ms) {
  Server* server = Connect();
  if (!server) return false;
  Display* display = server->display;
  static const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  static const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  const Window root = DefaultRootWindow(display);
  // A window never mapped, which the manager answers for by setting its
  // frame's sizes on it.
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  const Window probe =
      XCreateWindow(display, root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, nullptr, CWEventMask, &attributes);
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = probe;
  message.xclient.message_type = request;
  message.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &message);
  XFlush(display);
  bool answered = false;
  const bool inTime = Until(
      [&] {
        XEvent event;
        while (!answered && XCheckTypedWindowEvent(display, probe, PropertyNotify, &event))
          answered = event.xproperty.atom == extents;
        return answered;
      },
      ms);
  XDestroyWindow(display, probe);
  XFlush(display);
  return inTime;
}

bool Available(QString* why) {
  if (Connect()) return true;
  if (why) *why = TheServer().missing;
  return false;
}

uint32_t CharacterSymbol(char32_t ucs) {
  switch (ucs) {
    case U'\t': return 0xff09;
    case U'\n': return 0xff0d;
    case U'\b': return 0xff08;
    case U'\x1b': return 0xff1b;
    // The symbols of the keyboard layouts for the typographer's signs.
    case U'€': return 0x20ac;
    case U'Œ': return 0x13bc;
    case U'œ': return 0x13bd;
    case U'Ÿ': return 0x13be;
    case U'…': return 0xaae;
    case U'‘': return 0xad0;
    case U'’': return 0xad1;
    case U'“': return 0xad2;
    case U'”': return 0xad3;
    case U'–': return 0xaaa;
    case U'—': return 0xaa9;
    default: break;
  }
  if ((ucs >= 0x20 && ucs < 0x7f) || (ucs >= 0xa0 && ucs <= 0xff)) return ucs;
  if (ucs < 0x20 || (ucs >= 0x7f && ucs < 0xa0) || ucs > 0x10ffff) return 0;
  return 0x01000000 | ucs;
}

uint32_t KeySymbol(Qt::Key key) {
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xffbe + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Escape: return 0xff1b;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0xff09;
    case Qt::Key_Backspace: return 0xff08;
    case Qt::Key_Return: return 0xff0d;
    case Qt::Key_Enter: return 0xff8d;
    case Qt::Key_Insert: return 0xff63;
    case Qt::Key_Delete: return 0xffff;
    case Qt::Key_Pause: return 0xff13;
    case Qt::Key_Print: return 0xff61;
    case Qt::Key_Home: return 0xff50;
    case Qt::Key_End: return 0xff57;
    case Qt::Key_Left: return 0xff51;
    case Qt::Key_Up: return 0xff52;
    case Qt::Key_Right: return 0xff53;
    case Qt::Key_Down: return 0xff54;
    case Qt::Key_PageUp: return 0xff55;
    case Qt::Key_PageDown: return 0xff56;
    case Qt::Key_Shift: return kShift;
    case Qt::Key_Control: return kControl;
    case Qt::Key_Alt: return kAlt;
    case Qt::Key_Meta: return kSuper;
    case Qt::Key_Menu: return 0xff67;
    default: break;
  }
  // A character's key: the toolkit names letters by their capital.
  if (key >= 0x20 && key <= 0xff) return CharacterSymbol(QChar(static_cast<char16_t>(key)).toLower().unicode());
  return 0;
}

bool Drag(QPoint from, QPoint to) {
  Server* server = Connect();
  if (!server) {
    ADD_FAILURE() << "no input at the screen: " << TheServer().missing.toStdString();
    return false;
  }
  Display* display = server->display;
  std::vector<Move> plan;
  plan.push_back({[display, from] { XTestFakeMotionEvent(display, -1, from.x(), from.y(), 0); }, 150});
  plan.push_back({[display] { XTestFakeButtonEvent(display, 1, True, 0); }, 150});
  // Past the drag distance in small steps, then resting on the target a
  // moment before the release, as the drop target needs to see it.
  constexpr int kSteps = 16;
  for (int step = 1; step <= kSteps; ++step) {
    const QPoint at = from + (to - from) * step / kSteps;
    plan.push_back({[display, at] { XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0); }, 40});
  }
  plan.push_back({[display, to] { XTestFakeMotionEvent(display, -1, to.x(), to.y(), 0); }, 300});
  plan.push_back({[display] { XTestFakeButtonEvent(display, 1, False, 0); }, 100});
  const std::shared_ptr<bool> sent = Play(display, std::move(plan));
  return Until([&] { return *sent; }, 10000);
}

bool Click(QPoint global, Qt::MouseButton button, int clicks, bool wait, bool acrossFirst) {
  Server* server = Connect();
  if (!server) {
    ADD_FAILURE() << "no input at the screen: " << TheServer().missing.toStdString();
    return false;
  }
  Display* display = server->display;
  const unsigned code = button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
  const long presses = server->reader.buttonPresses + clicks, releases = server->reader.buttonReleases + clicks;
  if (AtPersonsPace()) {
    // The pointer goes to its place in a few steps, one direction then
    // the other as a hand goes from a menu's title down into the menu (not
    // across the next titles), and rests there.
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
    const QPoint corner = acrossFirst ? QPoint(global.x(), y) : QPoint(x, global.y());
    constexpr int kSteps = 4;
    for (const auto& [from, to] : {std::pair(QPoint(x, y), corner), std::pair(corner, global)})
      for (int step = 1; step <= kSteps; ++step) {
        const QPoint at = from + (to - from) * step / kSteps;
        XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0);
        XFlush(display);
        Pause(20);
      }
  }
  XTestFakeMotionEvent(display, -1, global.x(), global.y(), 0);
  if (AtPersonsPace()) {
    XFlush(display);
    Pause(100);
  }
  // The button held a moment and let go whatever the program does
  // meanwhile (a menu that the press opens runs its own loop), as a
  // person's finger: a quick click at a fast pace.
  const int hold = AtPersonsPace() ? 90 : 10, gap = AtPersonsPace() ? 80 : 30;
  std::vector<Move> plan;
  for (int i = 0; i < clicks; ++i) {
    plan.push_back({[display, code] { XTestFakeButtonEvent(display, code, True, 0); }, hold});
    plan.push_back({[display, code] { XTestFakeButtonEvent(display, code, False, 0); }, gap});
  }
  const std::shared_ptr<bool> sent = Play(display, std::move(plan));
  if (!wait) return true;
  // A press that closes its window sends its release to whatever window
  // lies below, maybe another program's: the press then says the click
  // arrived.
  QElapsedTimer pressed;
  const bool read = Until(
      [&] {
        if (!*sent) return false;
        if (server->reader.buttonReleases >= releases) return true;
        if (server->reader.buttonPresses < presses) return false;
        if (!pressed.isValid()) pressed.start();
        return pressed.elapsed() > 500;
      },
      5000);
  if (!read)
    ADD_FAILURE() << "the click at " << global.x() << "," << global.y()
                  << " reached no window of the program (the window manager or another program has it)";
  return read;
}

bool Type(const std::vector<Stroke>& strokes) {
  Server* server = Connect();
  if (!server) {
    ADD_FAILURE() << "no input at the screen: " << TheServer().missing.toStdString();
    return false;
  }
  Display* display = server->display;
  Keymap map(display);
  size_t next = 0;
  while (next < strokes.size()) {
    // As many strokes as the free key codes let bind what the layout
    // lacks, sent together; the codes given back after.
    std::vector<Press> presses;
    std::vector<int> bound;
    for (; next < strokes.size(); ++next) {
      const Stroke& stroke = strokes[next];
      if (stroke.keysym == 0) {
        ADD_FAILURE() << "a key with no X key symbol";
        return false;
      }
      std::optional<std::pair<int, int>> place = map.Find(stroke.keysym);
      if (!place) {
        const int spare = map.Spare();
        if (!spare) break;
        // The symbol at both levels: a lone capital would be taken for
        // its small letter, its capital shifted.
        KeySym syms[2] = {stroke.keysym, stroke.keysym};
        XChangeKeyboardMapping(display, spare, 2, syms, 1);
        const KeySym sym = stroke.keysym;
        map.Bind(spare, sym);
        bound.push_back(spare);
        place = std::make_pair(spare, 0);
      }
      presses.push_back({place->first, place->second == 1, stroke.modifiers});
    }
    if (presses.empty()) {
      ADD_FAILURE() << "the X server's keyboard has no free key code for the symbol 0x" << std::hex << strokes[next].keysym;
      return false;
    }
    const bool sent = Send(*server, map, presses);
    for (int code : bound) {
      KeySym none[2] = {NoSymbol, NoSymbol};
      XChangeKeyboardMapping(display, code, 2, none, 1);
      map.Bind(code, NoSymbol);
    }
    XFlush(display);
    if (!sent) return false;
  }
  return true;
}

}  // namespace e2e::xinput

// The X headers' names end with this file: the files after it in a batch
// read them as the toolkit's.
#undef None
#undef Bool
#undef Status
#undef Success
#undef True
#undef False
#undef KeyPress
#undef KeyRelease
#undef ButtonPress
#undef ButtonRelease
#undef MotionNotify
#undef FocusIn
#undef FocusOut
#undef Expose
#undef CursorShape
#undef Unsorted
#undef GrayScale
#undef Always
#undef Above
#undef Below
#undef FontChange
#undef Complex
#undef DestroyAll
