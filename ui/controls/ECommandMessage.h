#pragma once
// A control's command to its window: the numbered message 0x0111 with the
// command or control id in the low 16 bits of wParam, the notification
// code in the high 16 bits and the sender as lParam.
#include <cstdint>

#include "framework/orvasse/controls/EWindowMessage.h"

constexpr int WM_COMMAND_MESSAGE = 0x0111;

inline intptr_t CommandWParam(int id, int code) {
  return static_cast<intptr_t>((static_cast<uint32_t>(code & 0xFFFF) << 16) | static_cast<uint32_t>(id & 0xFFFF));
}
inline void SendCommandMessage(QObject* target, int id, int code, const QObject* sender) {
  SendWindowMessage(target, WM_COMMAND_MESSAGE, CommandWParam(id, code), reinterpret_cast<intptr_t>(sender));
}
