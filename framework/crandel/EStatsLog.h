#pragma once
// EStatsLog: the usage-statistics log of the program: numbered usage
// events, one line each ("<UTC time>\t<event>", then "\t<detail>" when the
// event has one) appended to a log file.
// Written from the user-interface thread and from the snapshot thread
// (EStatsLogSnapshot), one line at a time.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

class EStatsLog {
 public:
  // The log written to `path`; its folder is made on the first event.
  explicit EStatsLog(const Chaine& path) : m_path(path) {}

  // Records usage event `event` (-2 a login and -3 a logout, the user's
  // code as detail; -11 a backup made, -12 a restore made). False when the
  // log cannot be written.
  bool Log(int event, const Chaine& detail = Chaine());
  // The dossier the next snapshot values are about, by its 16-byte
  // identity; none after a reset without one.
  void ResetDB(const std::vector<uint8_t>& identity = {});
  // One value of a snapshot of the dossier: event kEventSnapshotValue,
  // with the dossier's identity (in hexadecimal), the value's name and
  // the value.
  bool LogValue(const Chaine& name, uint64_t value);
  static constexpr int kEventSnapshotValue = -20;
  // Adds `amount` to usage counter `counter`: event kEventCounter, with
  // the counter, the amount and, when given, `text`.
  bool IncCounter(int counter, int amount, const Chaine& text = Chaine());
  static constexpr int kEventCounter = -21;

  const Chaine& GetPath() const { return m_path; }

 private:
  Chaine m_path;
  std::vector<uint8_t> m_identity;
};
