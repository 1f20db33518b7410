#include "framework/crandel/EStatsLog.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "base/NativePath.h"

namespace {
std::mutex g_write;  // lines of both threads never mix
}  // namespace

bool EStatsLog::Log(int event, const Chaine& detail) {
  const std::lock_guard<std::mutex> lock(g_write);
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

void EStatsLog::ResetDB(const std::vector<uint8_t>& identity) {
  const std::lock_guard<std::mutex> lock(g_write);
  m_identity = identity;
}

bool EStatsLog::LogValue(const Chaine& name, uint64_t value) {
  Chaine detail;
  {
    const std::lock_guard<std::mutex> lock(g_write);
    for (uint8_t byte : m_identity) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", byte);
      detail += hex;
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
  detail += "\t" + name + "=" + text;
  return Log(kEventSnapshotValue, detail);
}

bool EStatsLog::IncCounter(int counter, int amount, const Chaine& text) {
  char detail[48];
  std::snprintf(detail, sizeof detail, "%d\t%d", counter, amount);
  Chaine line(detail);
  if (!text.IsEmpty()) line += "\t" + text;
  return Log(kEventCounter, line);
}
