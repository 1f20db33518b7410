#include "ui/VirtualKey.h"

namespace VirtualKey {

namespace {

struct Pair {
  int qt;
  int code;
};

// Keys outside the letters, digits and function keys.
constexpr Pair kKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},  {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},    {Qt::Key_Pause, 0x13},    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},    {Qt::Key_PageUp, 0x21},   {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},     {Qt::Key_Left, 0x25},     {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},     {Qt::Key_Select, 0x29},   {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},    {Qt::Key_Delete, 0x2E},   {Qt::Key_Help, 0x2F},     {Qt::Key_Menu, 0x5D},
    {Qt::Key_Sleep, 0x5F},     {Qt::Key_NumLock, 0x90},  {Qt::Key_ScrollLock, 0x91}, {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Plus, 0xBB},      {Qt::Key_Equal, 0xBB},    {Qt::Key_Comma, 0xBC},    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},    {Qt::Key_Slash, 0xBF},    {Qt::Key_Colon, 0xBF},    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_BracketRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_Less, 0xE2},      {Qt::Key_Greater, 0xE2},
};

// The keypad's keys other than the digits.
constexpr Pair kKeypad[] = {{Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B},   {Qt::Key_Minus, 0x6D},
                            {Qt::Key_Period, 0x6E},   {Qt::Key_Comma, 0x6E},  {Qt::Key_Slash, 0x6F},
                            {Qt::Key_Enter, 0x0D},    {Qt::Key_Insert, 0x60}, {Qt::Key_End, 0x61},
                            {Qt::Key_Down, 0x62},     {Qt::Key_PageDown, 0x63}, {Qt::Key_Left, 0x64},
                            {Qt::Key_Clear, 0x65},    {Qt::Key_Right, 0x66},  {Qt::Key_Home, 0x67},
                            {Qt::Key_Up, 0x68},       {Qt::Key_PageUp, 0x69}, {Qt::Key_Delete, 0x6E}};

}  // namespace

int FromQtKey(int key, bool keypad) {
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return kNumpad0 + (key - Qt::Key_0);
    for (const Pair& pair : kKeypad)
      if (pair.qt == key) return pair.code;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kF1 + (key - Qt::Key_F1);
  for (const Pair& pair : kKeys)
    if (pair.qt == key) return pair.code;
  return 0;
}

bool IsExtended(int code) { return (code >= 0x21 && code <= 0x2F) || (code >= 0x5B && code <= 0x5D) || code == 0x6F; }

int32_t FromQt(int key, Qt::KeyboardModifiers modifiers) {
  const int code = FromQtKey(key, modifiers & Qt::KeypadModifier);
  if (!code) return 0;
  int flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= kShift;
  if (modifiers & Qt::ControlModifier) flags |= kCtrl;
  if (modifiers & Qt::AltModifier) flags |= kAlt;
  if (IsExtended(code)) flags |= kExtended;
  return code | (flags << 8);
}

}  // namespace VirtualKey
