#pragma once
// What the ticket's files share: the tickets' trace flag, the text of a
// record's field and the trace clock.
#include <cstdint>
#include <cstring>

#include "base/Chaine.h"
#include "trace/ETraceClock.h"

inline constexpr uint16_t kTraceTickets = 8;

// The text of the `taille` bytes at `offset` of record `r`, up to the first
// zero.
inline Chaine Texte(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset),
                static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
}

inline int64_t Millisecondes() { return ETraceClock::Get().Milliseconds(); }
