#pragma once
// Services of the system for the programs: opening documents and
// addresses, the performance counter, the dossier's event log.
// User-interface thread, except GiveUpTimeSlice and PerfCounterSeconds.
#include <cstdint>

#include "base/Chaine.h"

class QWidget;

// Strings of the failures of ShellOpenFile.
enum : unsigned {
  kIdsLinkFileNotFound = 2714,
  kIdsLinkPathNotFound = 2715,
  kIdsLinkCannotOpen = 2716,
};

// Opens a document, a folder or an address with the desktop's opener
// (never with raised rights). On failure tells the user why, over
// `parent` (null: the active window), and returns false.
bool ShellOpenFile(const Chaine& path, QWidget* parent);

// Lets the other threads run.
void GiveUpTimeSlice();

// With `start`, puts the current value of the performance counter (a
// monotonic count of nanoseconds) in `counter` and returns 0; without, the
// seconds elapsed since the value in `counter`.
double PerfCounterSeconds(int64_t& counter, bool start);

// Writes one event in the "EventLog" table of the open dossier: its kind
// (`title`, such as "SUP"), its text and details; `withUI` when a user's
// command writes it. False when the dossier has no such table or the event
// could not be written.
bool AddEventToLog(const Chaine& title, const Chaine& text, Chaine details, bool withUI);
