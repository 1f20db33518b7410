#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "base/ClassicNumbers.h"

namespace {

HRESMODULE BaseModule() { return FindResourceModule("base"); }

// A printf conversion with the Windows size prefixes ("I64", "I32", "I")
// turned into this C library's ("ll", none, "z").
std::string PortableFormat(const char* format) {
  std::string out;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    out += *p++;
    if (*p == '%') {
      out += *p++;
      continue;
    }
    while (*p && std::strchr("-+ #0123456789.*", *p)) out += *p++;
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      out += "ll";
      p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      p += 3;
    } else if (p[0] == 'I') {
      out += 'z';
      ++p;
    }
  }
  return out;
}

std::string FormatToString(const char* format, va_list args) {
  if (!format) return {};
  const std::string portable = PortableFormat(format);
  const ClassicNumbers classic;
  va_list sizing;
  va_copy(sizing, args);
  const int n = std::vsnprintf(nullptr, 0, portable.c_str(), sizing);
  va_end(sizing);
  if (n <= 0) return {};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), portable.c_str(), args);
  text.resize(n);
  return text;
}

std::string FormatOne(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatToString(format, args);
  va_end(args);
  return text;
}

// What an insert's conversion reads from the arguments.
enum class InsertKind { Text, Int, Long, LongLong, Double, Pointer };

InsertKind KindOf(const std::string& directive) {
  const char conversion = directive.empty() ? 's' : directive.back();
  if (std::strchr("eEfgGaA", conversion)) return InsertKind::Double;
  if (conversion == 'p') return InsertKind::Pointer;
  if (std::strchr("cdiouxX", conversion)) {
    if (directive.find("I64") != std::string::npos || directive.find("ll") != std::string::npos) return InsertKind::LongLong;
    if (directive.find('l') != std::string::npos || directive.find('z') != std::string::npos) return InsertKind::Long;
    return InsertKind::Int;
  }
  return InsertKind::Text;
}

struct Insert {
  int index;  // 1 to 99
  std::string directive;
};

// Message formatting with %1..%99 inserts (printf conversion between '!'s,
// a text by default) and the escapes of message texts. With `args` null the
// inserts are left as they are.
std::string FormatInserts(const char* format, va_list* args) {
  // First the inserts, so that the arguments can be read in order.
  std::vector<Insert> inserts;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p >= '1' && *p <= '9') {
      Insert insert{*p - '0', {}};
      if (p[1] >= '0' && p[1] <= '9') insert.index = insert.index * 10 + (*++p - '0');
      if (p[1] == '!') {
        const char* close = std::strchr(p + 2, '!');
        if (close) {
          insert.directive.assign(p + 2, close);
          p = close;
        }
      }
      inserts.push_back(insert);
    } else if (*p == 0) {
      break;
    }
  }
  std::vector<std::string> values;
  if (args) {
    int last = 0;
    for (const Insert& insert : inserts) last = std::max(last, insert.index);
    values.resize(last + 1);
    for (int index = 1; index <= last; ++index) {
      std::string directive = "s";
      for (const Insert& insert : inserts)
        if (insert.index == index && !insert.directive.empty()) directive = insert.directive;
      const std::string conversion = "%" + directive;
      switch (KindOf(directive)) {
        case InsertKind::Text: {
          const char* text = va_arg(*args, const char*);
          values[index] = FormatOne(conversion.c_str(), text ? text : "");
          break;
        }
        case InsertKind::Int:
          values[index] = FormatOne(conversion.c_str(), va_arg(*args, int));
          break;
        case InsertKind::Long:
          values[index] = FormatOne(conversion.c_str(), va_arg(*args, long));
          break;
        case InsertKind::LongLong:
          values[index] = FormatOne(conversion.c_str(), va_arg(*args, long long));
          break;
        case InsertKind::Double:
          values[index] = FormatOne(conversion.c_str(), va_arg(*args, double));
          break;
        case InsertKind::Pointer:
          values[index] = FormatOne(conversion.c_str(), va_arg(*args, void*));
          break;
      }
    }
  }

  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    const char* start = p++;
    if (*p >= '1' && *p <= '9') {
      int index = *p - '0';
      if (p[1] >= '0' && p[1] <= '9') index = index * 10 + (*++p - '0');
      if (p[1] == '!') {
        if (const char* close = std::strchr(p + 2, '!')) p = close;
      }
      if (args) out += values[index];
      else out.append(start, p + 1);
      continue;
    }
    switch (*p) {
      case 0:
        return out;
      case '0':
        return out;  // ends the message
      case 'n':
        out += "\r\n";
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      default:
        out += *p;  // %% % . ! and any other character stand for themselves
        break;
    }
  }
  return out;
}

// Our own texts for the Windows error codes that callers still name; any
// other code is this system's errno.
unsigned NamedCodeText(int code) {
  switch (code) {
    case 2: return 64020;
    case 3: return 64021;
    case 5: return 64022;
    case 14: return 64023;
    case 32: return 64024;
    case 1157: return 64025;
    default: return 0;
  }
}

// The system's text of an error code; empty when it has none.
Chaine SystemText(int code) {
  Chaine text;
  if (const unsigned id = NamedCodeText(code)) {
    text.LoadUIString(id, BaseModule());
  } else if (const char* description = strerrordesc_np(code)) {
    text = description;
  }
  return text;
}

Chaine Fallback(int code) {
  Chaine format;
  format.LoadUIString(64012, BaseModule());
  Chaine text;
  text.Format(format, code);
  return text;
}

Chaine ModuleText(HRESMODULE module, int code) {
  if (!module) return SystemText(code);
  Chaine text;
  if (code > 0) text.LoadUIString(static_cast<unsigned>(code), module);
  return text;
}

Chaine WithInserts(const Chaine& format, va_list* args) {
  const std::string text = FormatInserts(format, args);
  return Chaine(text.data(), static_cast<int>(text.size()));
}

}  // namespace

const char* ChaineFormatArg(const Chaine& text) { return text.GetString(); }

void Chaine::FormatV(const char* format, va_list args) {
  const std::string text = FormatToString(format, args);
  AssignBytes(text.data(), static_cast<int>(text.size()));
}

void Chaine::FormatC(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void Chaine::FormatIdC(unsigned id, ...) {
  Chaine format;
  format.LoadString(id);
  va_list args;
  va_start(args, id);
  FormatV(format, args);
  va_end(args);
}

void Chaine::FormatIdFromC(HRESMODULE module, unsigned id, ...) {
  Chaine format;
  format.LoadUIString(id, module);
  va_list args;
  va_start(args, id);
  FormatV(format, args);
  va_end(args);
}

bool Chaine::FormatMessageC(const char* format, ...) {
  if (!format) return false;
  va_list args;
  va_start(args, format);
  *this = WithInserts(format, &args);
  va_end(args);
  return true;
}

bool Chaine::FormatMessageIdC(unsigned id, ...) {
  Chaine format;
  if (!format.LoadString(id)) return false;
  va_list args;
  va_start(args, id);
  *this = WithInserts(format, &args);
  va_end(args);
  return true;
}

bool Chaine::FormatMessageIdFromC(HRESMODULE module, unsigned id, ...) {
  Chaine format;
  if (!format.LoadUIString(id, module)) return false;
  va_list args;
  va_start(args, id);
  *this = WithInserts(format, &args);
  va_end(args);
  return true;
}

void Chaine::FormatSystemMessageC(int code, ...) {
  const Chaine text = SystemText(code);
  if (text.IsEmpty()) {
    *this = Fallback(code);
    return;
  }
  va_list args;
  va_start(args, code);
  *this = WithInserts(text, &args);
  va_end(args);
}

void Chaine::FormatModuleMessageC(HRESMODULE module, int code, ...) {
  const Chaine text = ModuleText(module, code);
  if (text.IsEmpty()) {
    *this = Fallback(code);
    return;
  }
  va_list args;
  va_start(args, code);
  *this = WithInserts(text, &args);
  va_end(args);
}

void Chaine::GetSystemErrorText(int code) {
  const Chaine text = SystemText(code);
  *this = text.IsEmpty() ? Fallback(code) : WithInserts(text, nullptr);
}

void Chaine::GetModuleErrorText(HRESMODULE module, int code) {
  const Chaine text = ModuleText(module, code);
  *this = text.IsEmpty() ? Fallback(code) : WithInserts(text, nullptr);
}

void Chaine::FormatShellExecuteError(int code, const char* file, const char* verb) {
  if (code > 32) {
    Empty();
    return;
  }
  if (!file) file = "";
  // The verb in words: the known verbs by their place in the list.
  Chaine words;
  words.LoadUIString(64002, BaseModule());
  std::vector<std::string> list;
  for (std::string rest(words.GetString()), word;;) {
    const size_t semicolon = rest.find(';');
    list.push_back(rest.substr(0, semicolon));
    if (semicolon == std::string::npos) break;
    rest.erase(0, semicolon + 1);
  }
  static const char* const kVerbs[] = {"open", "print", "edit", "explore", "find"};
  std::string word = verb ? verb : "";
  if (word.empty()) {
    word = list[0];
  } else {
    for (size_t i = 0; i < 5 && i < list.size(); ++i)
      if (Chaine(verb).EqualsNoCase(kVerbs[i])) word = list[i];
  }

  switch (code) {
    case 0:
    case 8:
      FormatSystemMessage(14, file);
      return;
    case 2:
    case 3:
    case 5:
      FormatSystemMessage(code, file);
      return;
    case 26:
      FormatSystemMessage(32, file);
      return;
    case 32:
      FormatSystemMessage(1157, file);
      return;
    case 27:
    case 31:
      FormatIdFrom(BaseModule(), 64003, word.c_str(), file);
      return;
    case 28:
      FormatIdFrom(BaseModule(), 64004, word.c_str(), file);
      return;
    case 29:
      FormatIdFrom(BaseModule(), 64005, word.c_str(), file);
      return;
    case 30:
      FormatIdFrom(BaseModule(), 64006, word.c_str(), file);
      return;
    default:
      FormatIdFrom(BaseModule(), 64007, code, word.c_str(), file);
      return;
  }
}
