#include "framework/palvik/ProgramOptions.h"

#include <cerrno>
#include <cstdlib>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

uint64_t GetZelkOptions() {
  const Chaine text = ERegValue(ERegKey("Settings"), "Options").Get(Chaine());
  if (text.IsEmpty()) return 0;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.GetString(), &end, 0);
  if (errno != 0 || end == text.GetString() || *end != '\0' || text[0] == '-') return 0;
  return static_cast<uint64_t>(value);
}
