#pragma once
// The program options: a 64-bit mask of switches for support and
// diagnostics (timings of the lists, technical maintenance commands), kept
// as the value "Options" of the key "Settings" (a number, decimal or
// 0x-prefixed hexadecimal). Missing or unreadable: 0.
#include <cstdint>

uint64_t GetZelkOptions();
