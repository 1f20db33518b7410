#pragma once
// The X server's own input, for the driver at a real screen: pointer
// moves, buttons and keys sent through the XTest extension on a connection
// of their own, so that the server decides where each one goes (the
// window under the pointer, the window that has the keyboard focus, a
// grab) and when, as it does for a person's mouse and keyboard. Each call
// returns once the program has read from the server what was sent (the
// releases of its buttons and keys), or fails the test saying what did
// not arrive. User-interface thread only.
#include <QPoint>
#include <QString>
#include <Qt>
#include <cstdint>
#include <vector>

class QWindow;

namespace e2e::xinput {

// One key as typed: the X key symbol, with the modifiers held down.
// Whatever the keyboard layout of the server, the key is found: on the
// layout at its first or its shifted level (Shift held then), else on a
// key code the layout leaves free, bound to it for the time of the call
// and given back after.
struct Stroke {
  uint32_t keysym = 0;
  Qt::KeyboardModifiers modifiers;
};

// Whether the display of the application has the XTest extension; `why`
// says what is missing when not.
bool Available(QString* why);

// The window of the program that has the X server's keyboard focus, as
// the server has it at the moment (the toolkit learns of a change a
// little later) and as the window manager made it the active one; null
// when another program's window, the window manager's or none has it,
// or the window manager has yet to make it the active one. `name`: what
// has it, for failure messages.
QWindow* KeyboardFocus(QString* name = nullptr);

// Waits until the window manager has handled what the X server told it
// before this call (a change of the keyboard's layout, after which it
// binds its keys again on every window: a loaded machine takes seconds,
// and the windows shown meanwhile wait to be mapped): it answers a request
// of the frame's sizes of a window of ours, in turn. False when it did not
// answer within `ms`.
bool WindowManagerCaughtUp(int ms);

// The key symbol of the character `ucs` (a code point) and of the key
// `key` of the toolkit; 0 when it has none.
uint32_t CharacterSymbol(char32_t ucs);
uint32_t KeySymbol(Qt::Key key);

// The pointer moved to the global point `global` (at a person's pace in
// steps from where it was, up or down first, else across first when
// `acrossFirst`: out of a menu into its sub-menu), then `button` pressed
// and released `clicks` times. With `wait`, returns once the program read
// the releases (or the press, when the click closed the window it was
// pressed on and its release went to another program's window); without,
// once the server has them. False, with a failure, when the program read
// nothing.
bool Click(QPoint global, Qt::MouseButton button, int clicks, bool wait, bool acrossFirst = false);

// The left button pressed at `from`, the pointer moved in steps to `to`
// and the button released there, as a hand drags something; the moves go
// on from a timer while the program runs the drag's own loop. Returns
// once the server has them all; false, with a failure, when there is no
// server.
bool Drag(QPoint from, QPoint to);

// The strokes typed one after the other into whatever window has the
// keyboard focus; at a fast pace all at once, the program reading them as
// it can. Returns once the program read every key's release; false, with
// a failure, when keys went to no window of the program.
bool Type(const std::vector<Stroke>& strokes);

}  // namespace e2e::xinput
