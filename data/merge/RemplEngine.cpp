#include "data/merge/RemplEngine.h"

#include <cstdlib>
#include <cstring>

#include "data/ErBuffer.h"
#include "data/ErField.h"
#include "data/merge/RemplFieldAccess.h"

namespace {

constexpr const char* kHtmlRaw = "<!--html-->";

struct SVariableOptions {
  char align = 'G';
  int width = 0;
  int decimals = -1;
  int length = 0;
  int display = 0;
  char fill = ' ';
};

int Number(const Chaine& text) {
  const long value = std::strtol(text.GetString(), nullptr, 10);
  return value < 0 ? 0 : value > 4096 ? 4096 : static_cast<int>(value);
}

// The field name and the options of a variable text.
Chaine ParseVariable(const Chaine& text, SVariableOptions& options) {
  const PTableau<Chaine> parts = text.SplitChar(',');
  if (parts.GetSize() == 0) return Chaine();
  for (int i = 1; i < parts.GetSize(); ++i) {
    const Chaine& part = parts[i];
    if (part == "*") {
      options.fill = '*';
      continue;
    }
    if (part.GetLength() < 2 || part[1] != ':') continue;
    const Chaine value = part.MidFrom(2);
    switch (part[0]) {
      case 'A': case 'a': options.align = value.IsEmpty() ? 'G' : static_cast<char>(toupper(value[0])); break;
      case 'T': case 't': options.width = Number(value); break;
      case 'P': case 'p': options.decimals = Number(value); break;
      case 'L': case 'l': options.length = Number(value); break;
      case 'S': case 's': options.display = Number(value); break;
    }
  }
  return parts[0];
}

void Align(Chaine& value, const SVariableOptions& options) {
  if (options.width <= 0) return;
  if (value.GetLength() > options.width) {
    value = value.Left(options.width);
    return;
  }
  if (options.align == 'D')
    value.PadLeft(options.width, options.fill);
  else if (options.align == 'C')
    value.Center(options.width, options.fill);
  else
    value.PadRight(options.width, options.fill);
}

}  // namespace

RemplEngine::~RemplEngine() { Clear(); }

void RemplEngine::Clear() {
  if (m_access)
    for (Item& item : m_items)
      if (item.field) m_access->ReleaseField(item.field);
  m_items.clear();
  m_access = nullptr;
}

bool RemplEngine::ParseTemplate(const Chaine& text) { return Parse(text, nullptr); }

bool RemplEngine::ParseTemplate(const Chaine& text, const RemplFieldAccess& access) { return Parse(text, &access); }

bool RemplEngine::Parse(const Chaine& text, const RemplFieldAccess* access) {
  Clear();
  m_access = access;
  const bool rtf = (m_mode & kModeRtf) == kModeRtf;
  const Chaine open = rtf ? "$\\{" : "${";
  const Chaine close = rtf ? "\\}" : "}";
  const char* chars = text.GetString();
  const int length = text.GetLength();
  int variables = 0;
  int pos = 0;
  Chaine plain;
  // One pass: after an opening, the closing is looked for within
  // kMaxVariable characters and before any line end or "$" alone.
  while (pos < length) {
    const int start = text.Find(open, pos);
    if (start < 0) break;
    const int body = start + open.GetLength();
    int end = -1;
    for (int i = body; i < length && i <= body + kMaxVariable; ++i) {
      if (std::strncmp(chars + i, close.GetString(), static_cast<size_t>(close.GetLength())) == 0) {
        end = i;
        break;
      }
      if (chars[i] == '\n' || chars[i] == '\r' || chars[i] == '$') break;
    }
    if (end <= body) {  // not a variable: the opening stays plain text
      plain += text.Mid(pos, body - pos);
      pos = body;
      continue;
    }
    if (++variables > kMaxVariables) {
      Clear();
      return false;
    }
    plain += text.Mid(pos, start - pos);
    if (!plain.IsEmpty()) m_items.push_back({plain, false});
    plain.Empty();
    const Chaine name = text.Mid(body, end - body);
    m_items.push_back({name, true, access ? access->ResolveField(name) : nullptr});
    pos = end + close.GetLength();
  }
  plain += text.MidFrom(pos);
  if (!plain.IsEmpty()) m_items.push_back({plain, false});
  return true;
}

Chaine RemplEngine::EscapeHtml(const Chaine& text) {
  Chaine out;
  for (int i = 0; i < text.GetLength(); ++i) {
    switch (text[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += text[i];
    }
  }
  return out;
}

Chaine RemplEngine::Convert(const Chaine& value) const {
  if ((m_mode & kModeRtf) == kModeRtf) {
    Chaine rtf = value;
    return rtf.TextToRtfBody();
  }
  if (m_mode & kModeHtml) return EscapeHtml(value);
  return value;
}

Chaine RemplEngine::RenderVariable(const RemplFieldAccess& access, const Chaine& text) const {
  SVariableOptions options;
  const Chaine name = ParseVariable(text, options);
  bool rich = false;
  const ErField* field = name.IsEmpty() ? nullptr : access.Find(name, &rich);
  if (!field) return Convert(Chaine("Variable inconnue :") + text);
  const ErBuffer* buffer = field->GetBuffer();
  if ((m_options & kOptionZeroAsNothing) && buffer &&
      (buffer->IsEmpty() || (buffer->GetFamily() == 2 && buffer->GetDouble() == 0)))
    return Chaine();
  Chaine value;
  field->GetFormattedText(value, options.length, options.decimals, options.display);
  Chaine out;
  if ((m_mode & kModeRtf) != kModeRtf && (m_mode & kModeHtml) && rich && value.Left(11) == kHtmlRaw) {
    out = value.MidFrom(11);  // the program's own HTML, as it is
  } else {
    Align(value, options);
    out = Convert(value);
  }
  if (m_options & kOptionProtectValues) out.Replace("$", Chaine(kProtectedDollar, 1));
  return out;
}

bool RemplEngine::Render(const RemplFieldAccess& access, Chaine& out, int maxOutput) const {
  for (const Item& item : m_items) {
    const Chaine piece = item.variable ? RenderVariable(access, item.text) : item.text;
    if (out.GetLength() + piece.GetLength() > maxOutput) return false;
    out += piece;
  }
  return true;
}

bool RemplEngine::Merge(RemplMergeState& state, Chaine& out, int maxOutput) const {
  const int start = out.GetLength();
  for (const Item& item : m_items) {
    if (!item.variable) {
      if (out.GetLength() + item.text.GetLength() > maxOutput) {
        out.Delete(start, out.GetLength() - start);
        return false;
      }
      out += item.text;
      continue;
    }
    if (!m_access) continue;
    const Chaine piece = m_access->GetFieldText(item.field, state, m_options);
    if (out.GetLength() + piece.GetLength() > maxOutput) {
      out.Delete(start, out.GetLength() - start);
      return false;
    }
    out += piece;
  }
  return true;
}

void RemplEngine::UnprotectValues(Chaine& text) { text.Replace(Chaine(kProtectedDollar, 1), "$"); }
