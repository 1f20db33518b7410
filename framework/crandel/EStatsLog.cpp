#include "framework/crandel/EStatsLog.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "base/NativePath.h"

bool EStatsLog::Log(int event, const Chaine& detail) {
  const std::filesystem::path path(ToNativePath(m_path));
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (!out) return false;
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  out << stamp << '\t' << event;
  if (!detail.IsEmpty()) out << '\t' << ToNativePath(detail);
  out << '\n';
  return static_cast<bool>(out.flush());
}
