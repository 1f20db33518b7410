#pragma once
// EStatsLog: the usage-statistics log of the program: numbered usage
// events, one line each ("<UTC time>\t<event>", then "\t<detail>" when the
// event has one) appended to a log file.
// Used from the user-interface thread.
#include "base/Chaine.h"

class EStatsLog {
 public:
  // The log written to `path`; its folder is made on the first event.
  explicit EStatsLog(const Chaine& path) : m_path(path) {}

  // Records usage event `event` (-2 a login and -3 a logout, the user's
  // code as detail; -11 a backup made, -12 a restore made). False when the
  // log cannot be written.
  bool Log(int event, const Chaine& detail = Chaine());

  const Chaine& GetPath() const { return m_path; }

 private:
  Chaine m_path;
};
