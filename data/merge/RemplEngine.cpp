#include "data/merge/RemplEngine.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/ELoc.h"
#include "base/PTableau.h"
#include "data/merge/RtfFieldConverter.h"

namespace {

constexpr const char* kHtmlRaw = "<!--html-->";
constexpr int kHtmlRawLength = 11;
constexpr unsigned kUnknownVariableId = 64132;

Chaine Trimmed(Chaine text) {
  text.TrimLeftChar(' ');
  text.TrimRightChar(' ');
  return text;
}

// The integer value of an option, held within the int range.
long Number(const Chaine& text) {
  const long value = std::strtol(text.GetString(), nullptr, 10);
  return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value;
}

}  // namespace

// --- Variable ---------------------------------------------------------------

RemplEngine::Variable::Variable(const RemplEngine& engine, const Chaine& source, const Chaine& text, int escape,
                                int flags)
    : TextItem(source), m_access(engine.GetFieldAccess()), m_escape(escape), m_flags(flags) {
  if (engine.GetOptions() & kOptionWholeVariables) {
    m_whole = true;
    m_name = text;
    if (m_access) m_handle = m_access->Lookup(m_name);
    return;
  }
  const PTableau<Chaine> parts = text.SplitChar(',');
  if (parts.GetSize() > 0) m_name = parts[0];
  if (m_escape & kOptionRtf) m_name.RtfFragmentToPlainText();
  else if (m_escape & kOptionHtml) m_name = m_name.DecodeHtmlEntities();
  for (int i = 1; i < parts.GetSize(); ++i) {
    const Chaine& part = parts[i];
    const int colon = part.FindChar(':');
    const Chaine key = Trimmed(colon < 0 ? part : part.Left(colon));
    const Chaine value = colon < 0 ? Chaine() : Trimmed(part.MidFrom(colon + 1));
    if (key.GetLength() != 1) continue;
    // "*" alone is the fill option as written in templates; any other key
    // needs its ":".
    if (key[0] == '*') {
      m_fill = '*';
      continue;
    }
    if (colon < 0) continue;
    switch (key[0]) {
      case 'A': m_alignment = value.IsEmpty() ? 0 : value[0]; break;
      case 'P': m_decimals = static_cast<int8_t>(Number(value)); break;
      case 'T': {
        const long width = Number(value);
        m_width = width < 0 ? -1 : width > kMaxWidth ? kMaxWidth : static_cast<int>(width);
        break;
      }
      case 'S':
        if (Number(value) != 0) m_flags &= ~kFlagNoGrouping;
        else m_flags |= kFlagNoGrouping;
        break;
      case 'L':
        if (Number(value) != 0) m_flags |= kFlagRegional;
        else m_flags &= ~kFlagRegional;
        break;
    }
  }
  if (m_access) m_handle = m_access->Lookup(m_name);
}

RemplEngine::Variable::~Variable() {
  if (m_access && m_handle) m_access->Release(m_handle);
}

Chaine RemplEngine::Variable::GetText(RemplMergeState& context) const {
  if (!m_handle) return UnknownVariableText() + m_name;
  Chaine text = m_access->GetText(m_handle, context, m_flags);
  if (m_whole) return text;
  if (m_decimals >= 0) {
    const char separator = ELoc::GetDisplayDecimalSeparator();
    int cut = text.FindChar(',');
    if (cut < 0) cut = text.FindChar(separator);
    if (cut >= 0) {
      const Chaine head = text.Left(cut);
      if (m_decimals == 0) {
        text = head;
      } else {
        Chaine tail = text.MidFrom(cut + 1);
        tail.PadRight(m_decimals, '0');
        text = head + Chaine(separator, 1) + tail.Left(m_decimals);
      }
    }
  }
  if (m_escape & kOptionRtf) {
    text.TextToRtfBody();
  } else if (m_escape & kOptionHtml) {
    // Ready-made HTML only from a field the program marked as holding its
    // own; any other value is text, its marker escaped with the rest.
    if (m_access->IsRich(m_handle) && text.StartsWith(kHtmlRaw)) text = text.MidFrom(kHtmlRawLength);
    else text = text.EncodeHtml();
  } else if (m_width >= 0) {
    if (m_alignment == 'C') text.Center(m_width, m_fill);
    else if (m_alignment == 'D') text.PadLeft(m_width, m_fill);
    else text.PadRight(m_width, m_fill);
    text = text.Left(m_width);
  }
  if (m_flags & kOptionProtectValues) text.Replace("$", Chaine(kProtectedDollar, 1));
  return text;
}

// --- Engine -----------------------------------------------------------------

RemplEngine::~RemplEngine() { Clear(); }

void RemplEngine::Clear() {
  m_items.clear();
  m_variables = 0;
  m_literalLength = 0;
}

void RemplEngine::SetFieldAccess(const VFieldAccess* access) {
  Clear();
  m_access = access;
}

bool RemplEngine::ParseText(const Chaine& text, const char* pattern) {
  m_options &= ~(kOptionRtf | kOptionHtml | kOptionRtfScan);
  return ParseTemplate(text, pattern);
}

bool RemplEngine::ParseRtf(const Chaine& text, const char* pattern) {
  m_options = (m_options | kOptionRtf | kOptionRtfScan) & ~kOptionHtml;
  return ParseTemplate(text, pattern);
}

bool RemplEngine::ParseHtml(const Chaine& text, const char* pattern) {
  m_options = (m_options | kOptionHtml) & ~(kOptionRtf | kOptionRtfScan);
  return ParseTemplate(text, pattern);
}

bool RemplEngine::ParseTemplate(const Chaine& text, const VFieldAccess& access) {
  SetFieldAccess(&access);
  return ParseTemplate(text);
}

bool RemplEngine::ParseTemplate(const Chaine& text, const char* pattern) {
  Clear();
  const bool parsed = (m_options & kOptionRtfScan) ? ParseRtfMarkers(text) : ParsePattern(text, pattern);
  if (!parsed) Clear();
  return parsed;
}

void RemplEngine::AddPlain(const Chaine& text) {
  m_items.push_back(std::make_unique<PlainText>(text));
  m_literalLength += text.GetLength();
}

bool RemplEngine::AddVariable(const Chaine& source, const Chaine& text, int escape) {
  if (++m_variables > kMaxVariables) return false;
  m_items.push_back(std::make_unique<Variable>(*this, source, text, escape, m_flags));
  return true;
}

bool RemplEngine::ParseRtfMarkers(const Chaine& text) {
  int pending = 0, search = 0;
  for (;;) {
    int dollar = 0, start = 0;
    if (!RemplRtfMarkers::FindOpening(text, search, dollar, start)) {
      AddPlain(text.MidFrom(pending));
      return true;
    }
    const int close = RemplRtfMarkers::FindClosing(text, start, kMaxMarkerRun);
    if (close < 0) {
      // The opening stays literal, with the text before it; the search
      // goes on inside the marker.
      search = start;
      continue;
    }
    if (dollar > pending) AddPlain(text.Mid(pending, dollar - pending));
    Chaine name = text.Mid(start, close - start);
    name.RtfFragmentToPlainText();
    name.RemoveChar('\r');
    name.RemoveChar('\n');
    if (!AddVariable(text.Mid(dollar, close + 2 - dollar), name, m_options & kOptionRtf)) return false;
    pending = search = close + 2;
  }
}

bool RemplEngine::ParsePattern(const Chaine& text, const char* pattern) {
  const int escape = m_options & (kOptionRtf | kOptionHtml);
  const bool plainPattern = std::strcmp(pattern, kPattern) == 0;
  int position = 0;
  for (;;) {
    int match = -1;
    Chaine matched, captured;
    if (plainPattern) {
      // "${" to the first "}" after it; without one, no later opening has
      // one either.
      const int open = text.Find("${", position);
      const int close = open < 0 ? -1 : text.FindChar('}', open + 2);
      if (close >= 0) {
        match = open;
        matched = text.Mid(open, close + 1 - open);
        captured = text.Mid(open + 2, close - open - 2);
      }
    } else {
      PTableau<Chaine> captures;
      matched = text.FindPatternCaptures(pattern, match, captures, position);
      if (match >= 0 && captures.GetSize() > 0) captured = captures[0];
      if (match >= 0 && matched.IsEmpty()) match = -1;  // an empty match would never move on
    }
    if (match < 0) {
      AddPlain(text.MidFrom(position));
      return true;
    }
    if (match > position) AddPlain(text.Mid(position, match - position));
    if (!AddVariable(matched, captured, escape)) return false;
    position = match + matched.GetLength();
  }
}

bool RemplEngine::IsComposite() const {
  return m_items.size() > 1 || (m_items.size() == 1 && m_items[0]->IsLiteral());
}

Chaine RemplEngine::Merge(RemplMergeState& context) const {
  std::string out;
  out.reserve(static_cast<size_t>(m_literalLength) + 16 * static_cast<size_t>(m_variables));
  for (const auto& item : m_items) {
    if (item->IsLiteral()) {
      out.append(item->GetSource().GetString(), static_cast<size_t>(item->GetSource().GetLength()));
      continue;
    }
    const Chaine piece = item->GetText(context);
    out.append(piece.GetString(), static_cast<size_t>(piece.GetLength()));
  }
  return Chaine(out.data(), static_cast<int>(out.size()));
}

Chaine RemplEngine::Merge() const {
  RemplMergeState context;
  return Merge(context);
}

bool RemplEngine::Merge(RemplMergeState& context, Chaine& out, int maxOutput) const {
  const int start = out.GetLength();
  for (const auto& item : m_items) {
    const Chaine piece = item->GetText(context);
    if (out.GetLength() + piece.GetLength() > maxOutput) {
      out.Delete(start, out.GetLength() - start);
      return false;
    }
    out += piece;
  }
  return true;
}

Chaine RemplEngine::TemplateText() const {
  Chaine out;
  for (const auto& item : m_items) out += item->GetSource();
  return out;
}

void RemplEngine::UnprotectValues(Chaine& text) { text.Replace(Chaine(kProtectedDollar, 1), "$"); }

Chaine RemplEngine::UnknownVariableText() {
  Chaine text;
  if (!text.LoadString(kUnknownVariableId)) text = "Variable inconnue :";
  return text;
}
