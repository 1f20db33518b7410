#pragma once
// The keyboard's keys as the shortcuts table keeps them: a virtual-key code
// in the low byte and the modifier flags in the next one (1 Shift, 2 Ctrl,
// 4 Alt, 8 extended key). One table from Qt's keys to those codes serves
// the back office and the register.
#include <Qt>
#include <cstdint>

namespace VirtualKey {

enum Modifier { kShift = 1, kCtrl = 2, kAlt = 4, kExtended = 8 };
enum Code {
  kPause = 0x13, kNumLock = 0x90, kScrollLock = 0x91, kNumpad0 = 0x60, kNumpad9 = 0x69, kF1 = 0x70, kF4 = 0x73,
  kF6 = 0x75,
};

// The virtual-key code of Qt key `key` (a key of the numeric keypad when
// `keypad`); 0 for a key without one (a modifier alone, an unknown key).
int FromQtKey(int key, bool keypad);
// The key's virtual-key code with its modifier flags, the extended flag as
// IsExtended says; 0 without a virtual key.
int32_t FromQt(int key, Qt::KeyboardModifiers modifiers);
// The virtual keys whose hot-key value carries the extended flag: 0x21 to
// 0x2F, 0x5B to 0x5D and 0x6F.
bool IsExtended(int code);
inline int Code(int32_t value) { return value & 0xFF; }
inline int Modifiers(int32_t value) { return (value >> 8) & 0xFF; }

}  // namespace VirtualKey
