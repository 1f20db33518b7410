#include "management/recordviews/CCouponFiche.h"

#include <string>
#include <vector>

bool CCouponFiche::Couper(Chaine& text, int width, bool* carried) {
  if (carried) *carried = false;
  if (width <= 0) return false;
  std::vector<std::string> lines;
  const std::string source(text.GetString(), static_cast<size_t>(text.GetLength()));
  size_t start = 0;
  for (;;) {
    const size_t end = source.find('\n', start);
    std::string line = source.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const auto limit = static_cast<size_t>(width);
  std::string carry;
  bool cut = false;
  for (std::string& line : lines) {
    if (!carry.empty()) line.insert(0, carry);
    if (line.size() > limit) {
      carry = line.substr(limit);
      line.resize(limit);
      cut = true;
    } else {
      carry.clear();
    }
  }
  if (!cut) return false;
  if (!carry.empty()) {
    lines.push_back(carry.substr(0, limit));
    if (carry.size() > limit) lines.push_back(carry.substr(limit));
    if (carried) *carried = true;
  }
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) joined += "\r\n";
    joined += lines[i];
  }
  text = Chaine(joined.c_str());
  return true;
}
