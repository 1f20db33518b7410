#pragma once
// EStatsLog: the usage-statistics log of the program: numbered usage
// events, one line each ("<UTC time>\t<event>") appended to a log file.
// Used from the user-interface thread.
#include "base/Chaine.h"

class EStatsLog {
 public:
  // The log written to `path`; its folder is made on the first event.
  explicit EStatsLog(const Chaine& path) : m_path(path) {}

  // Records usage event `event` (-11 a backup made, -12 a restore made).
  // False when the log cannot be written.
  bool Log(int event);

  const Chaine& GetPath() const { return m_path; }

 private:
  Chaine m_path;
};
