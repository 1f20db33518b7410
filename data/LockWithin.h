#pragma once
// A record lock asked again until it is given or a time is over: a record
// another workstation holds for a moment is waited for, one it keeps
// gives up at the end instead of waiting for ever.
#include <algorithm>
#include <chrono>
#include <thread>

#include "framework/orvasse/EDataTable.h"

// `position` of `table` locked (Lock without waiting, tried every 50 ms at
// most): the position, or -1 once `milliseconds` are over.
inline long LockWithin(EDataTable& table, long position, int milliseconds) {
  const int delay = std::max(0, milliseconds);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
  for (;;) {
    const long locked = table.Lock(position, false);
    if (locked != -1) return locked;
    if (std::chrono::steady_clock::now() >= end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1, std::min(50, delay))));
  }
}
