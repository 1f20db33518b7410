#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/Chaine.h"

Chaine& Chaine::ExpandEnvironmentStrings() {
  // %NAME% of a variable that is not set stays as written.
  const std::string text(m_pchData, GetLength());
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('%', i);
    if (open == std::string::npos) break;
    const size_t close = text.find('%', open + 1);
    if (close == std::string::npos) break;
    const std::string name = text.substr(open + 1, close - open - 1);
    const char* value = name.empty() ? nullptr : getenv(name.c_str());
    out.append(text, i, open - i);
    if (value) {
      out += value;
      i = close + 1;
    } else {
      // The closing '%' may open the next reference.
      out.append(text, open, close - open);
      i = close;
    }
  }
  out.append(text, i, std::string::npos);
  AssignBytes(out.data(), static_cast<int>(out.size()));
  return *this;
}

void Chaine::GetEnvironmentVariable(const char* name) {
  const char* value = name ? getenv(name) : nullptr;
  *this = value;
}

bool Chaine::SetEnvironmentVariable(const char* name) const {
  if (!name || !*name || std::string(name).find('=') != std::string::npos) return false;
  if (IsEmpty()) return unsetenv(name) == 0;
  return setenv(name, m_pchData, 1) == 0;
}

void Chaine::GetComputerName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) {
    Empty();
    return;
  }
  *this = name;
}

void Chaine::GetUserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    Empty();
    return;
  }
  *this = found->pw_name;
}
