#include "exchange/ZephalFieldText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>

#include "base/ETimeSpan.h"
#include "base/sDate.h"
#include "data/ErBufferBlob.h"
#include "data/ErBufferFactory.h"
#include "data/ErBufferText.h"
#include "framework/ketrine/DVariable.h"

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;

bool IsBlobType(int16_t type) { return type >= 32 && type <= 37; }

// The buffer of a type without a form of its own here, on the bytes.
std::unique_ptr<ErBuffer> BufferOn(const DVariable& variable, const void* bytes) {
  std::unique_ptr<ErBuffer> buffer(CreateErBuffer(variable.GetType(), variable.GetSize(), 0));
  buffer->SetDataPtr(const_cast<void*>(bytes));
  return buffer;
}

// The first `sizeof(T)` bytes of the field, those beyond its width read
// as 0; Store writes as many as the width holds.
template <class T>
T Load(const void* bytes, int width) {
  T value{};
  std::memcpy(&value, bytes, std::min<size_t>(sizeof value, static_cast<size_t>(width)));
  return value;
}
template <class T>
void Store(void* bytes, int width, T value) {
  std::memcpy(bytes, &value, std::min<size_t>(sizeof value, static_cast<size_t>(width)));
}

std::string_view Trimmed(const Chaine& text) {
  std::string_view s(text.GetString(), static_cast<size_t>(text.GetLength()));
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A whole text read as a number of type T.
template <class T>
bool ParseWhole(std::string_view s, T& value) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && error == std::errc() && end == s.data() + s.size();
}

template <class T>
Chaine NumberText(T value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return Chaine(text, static_cast<int>(result.ptr - text));
}

template <class T>
bool SetInteger(void* bytes, int width, std::string_view s) {
  using Wide = std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>;
  Wide value = 0;
  if (!ParseWhole(s, value) || value < Wide(std::numeric_limits<T>::min()) || value > Wide(std::numeric_limits<T>::max()))
    return false;
  Store(bytes, width, static_cast<T>(value));
  return true;
}

template <class T>
bool SetTruth(void* bytes, int width, std::string_view s) {
  if (s.size() == 4 && Chaine(s.data(), 4).EqualsNoCase("true")) {
    Store(bytes, width, T{1});
    return true;
  }
  if (s.size() == 5 && Chaine(s.data(), 5).EqualsNoCase("false")) {
    Store(bytes, width, T{0});
    return true;
  }
  return SetInteger<T>(bytes, width, s);
}

template <class T>
Chaine TruthText(T value) {
  return value == 0 ? Chaine("false") : value == 1 ? Chaine("true") : NumberText(value);
}

// "." and the `decimals` digits of `fraction`, the trailing zeros left
// out; nothing for 0.
void AppendFraction(Chaine& text, uint64_t fraction, int decimals) {
  if (!fraction) return;
  char digits[24];
  for (int i = decimals - 1; i >= 0; --i, fraction /= 10) digits[i] = static_cast<char>('0' + fraction % 10);
  int n = decimals;
  while (digits[n - 1] == '0') --n;
  text += Chaine(".") + Chaine(digits, n);
}

// A count of 1/scale units as its decimal text: every decimal it holds.
Chaine FixedText(int64_t count, int64_t scale, int decimals) {
  const bool negative = count < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
  const uint64_t whole = magnitude / static_cast<uint64_t>(scale);
  Chaine text = NumberText(whole);
  if (negative) text = Chaine("-") + text;
  AppendFraction(text, magnitude % static_cast<uint64_t>(scale), decimals);
  return text;
}

bool ParseFixed(std::string_view s, int64_t scale, int decimals, int64_t& count) {
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  const size_t point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
  if (whole.empty() || fraction.size() > static_cast<size_t>(decimals) ||
      (point != std::string_view::npos && fraction.empty()))
    return false;
  uint64_t units = 0, part = 0;
  if (!ParseWhole(whole, units) || whole.front() == '+') return false;
  if (!fraction.empty() && (!ParseWhole(fraction, part) || fraction.front() == '+')) return false;
  for (size_t i = fraction.size(); i < static_cast<size_t>(decimals); ++i) part *= 10;
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (units > (limit - part) / static_cast<uint64_t>(scale)) return false;
  const uint64_t magnitude = units * static_cast<uint64_t>(scale) + part;
  count = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

Chaine FixedField(const void* bytes, int width, int16_t type) {
  switch (type) {
    case 12: return FixedText(Load<int32_t>(bytes, width), 1000, 3);
    case 20: return FixedText(Load<int64_t>(bytes, width), 10000000, 7);
    default: return FixedText(Load<int64_t>(bytes, width), 10000, 4);
  }
}

bool SetFixedField(void* bytes, int width, int16_t type, std::string_view s) {
  int64_t count = 0;
  switch (type) {
    case 12:
      if (!ParseFixed(s, 1000, 3, count) || count < INT32_MIN || count > INT32_MAX) return false;
      Store(bytes, width, static_cast<int32_t>(count));
      return true;
    case 20:
      if (!ParseFixed(s, 10000000, 7, count)) return false;
      break;
    default:
      if (!ParseFixed(s, 10000, 4, count)) return false;
      break;
  }
  Store(bytes, width, count);
  return true;
}

// Numbers of two digits at least (the first of `firstWidth`), each
// followed by its separator but the last: the form ParseFields reads.
Chaine FieldsText(std::initializer_list<int64_t> fields, const char* separators, int firstWidth = 2) {
  Chaine text;
  int i = 0;
  for (int64_t value : fields) {
    if (i > 0) text += Chaine(separators[i - 1], 1);
    if (value < 0) {
      text += "-";
      value = -value;
    }
    const Chaine digits = NumberText(value);
    const int width = i++ == 0 ? firstWidth : 2;
    if (digits.GetLength() < width) text += Chaine('0', width - digits.GetLength());
    text += digits;
  }
  return text;
}

// Reads "n<sep>n<sep>n..." at `s`: the numbers of `count` fields, each
// separated from the next by the separator given for it; the first may
// take a sign. What follows the last field stays in `s`.
bool ParseFields(std::string_view& s, const char* separators, int64_t* fields, int count) {
  for (int i = 0; i < count; ++i) {
    bool negative = false;
    if (i == 0 && !s.empty() && s.front() == '-') {
      negative = true;
      s.remove_prefix(1);
    }
    size_t n = 0;
    while (n < s.size() && n < 10 && s[n] >= '0' && s[n] <= '9') ++n;
    if (n == 0 || !ParseWhole(s.substr(0, n), fields[i])) return false;
    if (negative) fields[i] = -fields[i];
    s.remove_prefix(n);
    if (i + 1 < count) {
      if (s.empty() || s.front() != separators[i]) return false;
      s.remove_prefix(1);
    }
  }
  return true;
}

Chaine DateText(const sDate& date) { return FieldsText({date.year, date.month, date.day}, "--", 4); }

bool SetDate(void* bytes, int width, std::string_view s) {
  int64_t f[3];
  if (!ParseFields(s, "--", f, 3) || !s.empty() || f[0] < INT16_MIN || f[0] > INT16_MAX || f[1] > 255 || f[2] > 255)
    return false;
  Store(bytes, width, sDate(static_cast<int>(f[2]), static_cast<int>(f[1]), static_cast<int>(f[0])));
  return true;
}

Chaine TimeText(const sTime& time) {
  return FieldsText({time.hours, time.minutes, time.seconds, time.hundredths}, "::.");
}

bool SetTime(void* bytes, int width, std::string_view s) {
  int64_t f[4];
  if (!ParseFields(s, "::.", f, 4) || !s.empty() || f[0] < 0) return false;
  for (const int64_t field : f)
    if (field > 255) return false;
  sTime time;
  time.hours = static_cast<uint8_t>(f[0]);
  time.minutes = static_cast<uint8_t>(f[1]);
  time.seconds = static_cast<uint8_t>(f[2]);
  time.hundredths = static_cast<uint8_t>(f[3]);
  Store(bytes, width, time);
  return true;
}

// Ticks of 100 ns since 0001-01-01 00:00 UTC, in UTC.
Chaine StampText(int64_t ticks) {
  int64_t days = ticks / kTicksPerDay, rest = ticks % kTicksPerDay;
  if (rest < 0) {
    rest += kTicksPerDay;
    --days;
  }
  // Beyond the calendar's years the ticks are the text.
  if (days < 0 || days > INT32_MAX) return NumberText(ticks);
  sDate date;
  date.SetDayNumber(static_cast<int32_t>(days));
  if (date.year < 1 || date.year > 9999 || date.GetDayNumber() != days) return NumberText(ticks);
  const int64_t seconds = rest / kTicksPerSecond;
  Chaine text =
      FieldsText({date.year, date.month, date.day, seconds / 3600, seconds / 60 % 60, seconds % 60}, "--T::", 4);
  AppendFraction(text, static_cast<uint64_t>(rest % kTicksPerSecond), 7);
  return text + "Z";
}

bool ParseStamp(std::string_view s, int64_t& ticks) {
  if (ParseWhole(s, ticks)) return true;
  int64_t f[6];
  if (!ParseFields(s, "--T::", f, 6)) return false;
  int64_t fraction = 0;
  if (!s.empty() && s.front() == '.') {
    s.remove_prefix(1);
    int n = 0;
    while (n < static_cast<int>(s.size()) && s[n] >= '0' && s[n] <= '9') ++n;
    if (n == 0 || n > 7) return false;
    for (int i = 0; i < 7; ++i) fraction = fraction * 10 + (i < n ? s[i] - '0' : 0);
    s.remove_prefix(n);
  }
  if (s != "Z") return false;
  if (f[0] < 1 || f[0] > 9999 || f[1] < 1 || f[1] > 12 || f[3] > 23 || f[4] > 59 || f[5] > 59) return false;
  const sDate date(static_cast<int>(f[2]), static_cast<int>(f[1]), static_cast<int>(f[0]));
  if (f[2] < 1 || f[2] > date.GetDaysInMonth()) return false;
  ticks = date.GetDayNumber() * kTicksPerDay + ((f[3] * 60 + f[4]) * 60 + f[5]) * kTicksPerSecond + fraction;
  return true;
}

Chaine RawText(const void* bytes, int width) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  int n = width;
  while (n > 0 && p[n - 1] == 0) --n;
  Chaine text;
  text.SetHexBytes(p, n);
  return text;
}

bool SetRaw(void* bytes, int width, std::string_view s) {
  if (s.size() % 2) return false;
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  // Digits beyond the field are bytes it has no room for.
  std::memset(bytes, 0, static_cast<size_t>(width));
  Chaine(s.data(), static_cast<int>(std::min<size_t>(s.size(), 2 * static_cast<size_t>(width)))).GetHexBytes(bytes, width);
  return true;
}

template <class T>
Chaine RealText(const void* bytes, int width) {
  return NumberText(Load<T>(bytes, width));
}

template <class T>
bool SetReal(void* bytes, int width, std::string_view s) {
  T value{};
  if (!ParseWhole(s, value)) return false;
  // "nan" has one form: a payload given would not be written back.
  if (std::isnan(value)) value = std::copysign(std::numeric_limits<T>::quiet_NaN(), value);
  Store(bytes, width, value);
  return true;
}

}  // namespace

bool ZephalFieldIsEmpty(const DVariable& variable, const void* bytes) {
  const int16_t type = variable.GetType();
  const int width = variable.GetSize();
  if (type == 0 || type == 7 || type == 9) return width <= 0 || *static_cast<const char*>(bytes) == 0;
  if (IsBlobType(type))
    return width < static_cast<int>(sizeof(BlobData)) || static_cast<const BlobData*>(bytes)->GetLength() == 0;
  if (type == 25) return BufferOn(variable, bytes)->IsEmpty();
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (int i = 0; i < width; ++i)
    if (p[i]) return false;
  return true;
}

Chaine ZephalFieldText(const DVariable& variable, const void* bytes) {
  const int width = variable.GetSize();
  if (width <= 0) return Chaine();
  void* data = const_cast<void*>(bytes);
  switch (variable.GetType()) {
    case -1: return RawText(bytes, width);
    case 0:
    case 9: {
      ErBufferZString text(width, 0);
      text.SetDataPtr(data);
      return text.GetText();
    }
    case 7: {
      ErBufferStr text(width, 0);
      text.SetDataPtr(data);
      return text.GetText();
    }
    case 1: case 22: return NumberText(Load<int32_t>(bytes, width));
    case 13: return NumberText(Load<int8_t>(bytes, width));
    case 14: return NumberText(Load<uint8_t>(bytes, width));
    case 15: return NumberText(Load<int16_t>(bytes, width));
    case 16: return NumberText(Load<uint16_t>(bytes, width));
    case 18: return NumberText(Load<uint32_t>(bytes, width));
    case 26: return NumberText(Load<int64_t>(bytes, width));
    case 27: return NumberText(Load<uint64_t>(bytes, width));
    case 19: return TruthText(Load<uint8_t>(bytes, width));
    case 6: return TruthText(Load<int32_t>(bytes, width));
    case 2: return RealText<double>(bytes, width);
    case 23: return RealText<float>(bytes, width);
    case 12: case 20: case 29: return FixedField(bytes, width, variable.GetType());
    case 4: return ZephalFieldIsEmpty(variable, bytes) ? Chaine() : DateText(Load<sDate>(bytes, width));
    case 5: return TimeText(Load<sTime>(bytes, width));
    case 28: return ZephalFieldIsEmpty(variable, bytes) ? Chaine() : StampText(Load<int64_t>(bytes, width));
    default: return BufferOn(variable, bytes)->GetText();
  }
}

void ZephalSetFieldText(const DVariable& variable, void* bytes, const Chaine& text) {
  const int16_t type = variable.GetType();
  const int width = variable.GetSize();
  if (width <= 0) return;
  const std::string_view s = Trimmed(text);
  const bool blob = IsBlobType(type);
  if (blob && width < static_cast<int>(sizeof(BlobData))) return;
  if (blob && text.IsEmpty()) {
    static_cast<BlobData*>(bytes)->SetLength(0);
    return;
  }
  const bool textType = type == 0 || type == 7 || type == 9 || type == 25 || blob;
  if (s.empty() && !textType) {
    std::memset(bytes, 0, static_cast<size_t>(width));
    return;
  }
  switch (type) {
    case -1: SetRaw(bytes, width, s); return;
    case 0:
    case 9: {
      ErBufferZString field(width, 0);
      field.SetDataPtr(bytes);
      field.SetText(text);
      return;
    }
    case 7: {
      ErBufferStr field(width, 0);
      field.SetDataPtr(bytes);
      field.SetText(text);
      return;
    }
    case 1: case 22: SetInteger<int32_t>(bytes, width, s); return;
    case 13: SetInteger<int8_t>(bytes, width, s); return;
    case 14: SetInteger<uint8_t>(bytes, width, s); return;
    case 15: SetInteger<int16_t>(bytes, width, s); return;
    case 16: SetInteger<uint16_t>(bytes, width, s); return;
    case 18: SetInteger<uint32_t>(bytes, width, s); return;
    case 26: SetInteger<int64_t>(bytes, width, s); return;
    case 27: SetInteger<uint64_t>(bytes, width, s); return;
    case 19: SetTruth<uint8_t>(bytes, width, s); return;
    case 6: SetTruth<int32_t>(bytes, width, s); return;
    case 2: SetReal<double>(bytes, width, s); return;
    case 23: SetReal<float>(bytes, width, s); return;
    case 12: case 20: case 29: SetFixedField(bytes, width, type, s); return;
    case 4: SetDate(bytes, width, s); return;
    case 5: SetTime(bytes, width, s); return;
    case 28: {
      int64_t ticks = 0;
      if (ParseStamp(s, ticks)) Store(bytes, width, ticks);
      return;
    }
    default:
      BufferOn(variable, bytes)->SetText(text);
      return;
  }
}

bool ZephalParseInteger(const Chaine& text, int64_t& value) {
  int64_t read = 0;
  if (!ParseWhole(Trimmed(text), read)) return false;
  value = read;
  return true;
}

Chaine ZephalRealText(double value) { return RealText<double>(&value, sizeof value); }

bool ZephalParseReal(const Chaine& text, double& value) {
  return SetReal<double>(&value, sizeof value, Trimmed(text));
}

bool ZephalParseTruth(const Chaine& text, bool& value) {
  int64_t read = 0;
  if (!SetTruth<int64_t>(&read, sizeof read, Trimmed(text))) return false;
  value = read != 0;
  return true;
}
