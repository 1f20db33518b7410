#include "data/merge/RtfFieldConverter.h"

#include <cctype>
#include <cstdlib>

#include "base/PTableau.h"
#include "data/merge/RemplEngine.h"

namespace {

constexpr const char* kMergeMarker = "$Zelk$";
constexpr unsigned kPlaceholderId = 64128;
// Bare markers wrapped in fields: at most this many characters in a row
// without ".", ">" or ",".
constexpr int kMaxWrappedRun = 64;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Chaine Placeholder() {
  Chaine text;
  if (!text.LoadString(kPlaceholderId)) text = "Valeur non encore d\xE9termin\xE9" "e";
  return text;
}

Chaine FromString(const std::string& text) { return Chaine(text.data(), static_cast<int>(text.size())); }

}  // namespace

namespace RemplRtfMarkers {

bool FindOpening(const Chaine& text, int from, int& dollar, int& start) {
  const int length = text.GetLength();
  for (int d = text.FindChar('$', from); d >= 0; d = text.FindChar('$', d + 1)) {
    static constexpr char kOpening[] = {'$', '\\', '{'};
    int got = 0, k = d;
    for (; k < length && got < 3; ++k) {
      if (text[k] == '\r' || text[k] == '\n') continue;
      if (text[k] != kOpening[got]) break;
      ++got;
    }
    if (got == 3) {
      dollar = d;
      start = k;
      return true;
    }
  }
  return false;
}

int FindClosing(const Chaine& text, int start, int maxRun) {
  const char* chars = text.GetString();
  const int length = text.GetLength();
  int run = 0;
  for (int p = start; p < length; ++p) {
    const char c = chars[p];
    if (c == '\\') {
      if (p + 1 < length && chars[p + 1] == '}') return p;
      if (p + 3 < length && chars[p + 1] == 'p' && chars[p + 2] == 'a' && chars[p + 3] == 'r') return -1;
    }
    if (c == '.' || c == '>' || c == ',') run = 1;
    else if (++run >= maxRun) return -1;
  }
  return -1;
}

}  // namespace RemplRtfMarkers

void RtfFieldConverter::Emit(const char* text, int length, bool control) {
  if (m_state.mode != 0) {
    m_out.append(text, static_cast<size_t>(length));
    return;
  }
  m_field.raw.append(text, static_cast<size_t>(length));
  if (control && length == 1 && text[0] == '{') {
    m_field.parts.push_back(m_field.part);
  } else if (control && length == 1 && text[0] == '}') {
    if (!m_field.parts.empty()) {
      m_field.part = m_field.parts.back();
      m_field.parts.pop_back();
    }
  } else if (!control && m_field.part == 1) {
    m_field.instruction.append(text, static_cast<size_t>(length));
  }
}

void RtfFieldConverter::Word(const Chaine& word, const char* raw, int rawLength) {
  if (m_state.mode != 0) {
    if (word == "field") {
      m_state.mode = 0;
      m_field = Collector();
      m_field.raw.assign(raw, static_cast<size_t>(rawLength));
      return;
    }
    Emit(raw, rawLength, true);
    return;
  }
  m_field.raw.append(raw, static_cast<size_t>(rawLength));
  if (word == "*\\fldinst") m_field.part = 1;
  else if (word == "fldrslt") m_field.part = 2;
  else if (word == "fldlock") m_field.locked = true;
}

std::string RtfFieldConverter::Finish() {
  Collector field = std::move(m_field);
  m_field = Collector();
  Chaine instruction = FromString(field.instruction);
  instruction.TrimLeftChar(' ');
  instruction.TrimRightChar(' ');
  const int marker = instruction.Find(kMergeMarker);
  if (marker >= 0) instruction = instruction.MidFrom(marker + 6);
  else if (instruction.Find("(VAR=") < 0) return field.raw;
  if (!field.locked) return field.raw;

  // The attributes, in the order first met; names without regard to case.
  std::vector<std::pair<Chaine, Chaine>> attributes;
  const int groups = instruction.CountFields('(', '"');
  for (int g = 1; g < groups; ++g) {
    const Chaine group = instruction.GetGroup('(', ')', g, '"');
    const int equal = group.FindChar('=');
    const Chaine name = equal < 0 ? group : group.Left(equal);
    Chaine value = equal < 0 ? Chaine() : group.MidFrom(equal + 1);
    value.Unquote('"');
    bool replaced = false;
    for (auto& attribute : attributes)
      if (attribute.first.EqualsNoCase(name)) {
        attribute.second = value;
        replaced = true;
      }
    if (!replaced) attributes.emplace_back(name, value);
  }
  Chaine variable;
  for (const auto& attribute : attributes)
    if (attribute.first.EqualsNoCase("VAR")) variable = attribute.second;
  if (variable.IsEmpty()) return std::string();

  Chaine out = "\\field\\fldlock{\\*\\fldinst {REF $Zelk$ ";
  for (const auto& attribute : attributes) {
    Chaine value = attribute.second;
    value.Quote('"');
    out += "(" + attribute.first + "=" + value + ")";
  }
  out += "}}";
  if (m_mode == kMarker) out += "{\\fldrslt {$\\{" + variable + "\\}}}";
  else out += "{\\fldrslt {" + Placeholder() + "}}";
  return std::string(out.GetString(), static_cast<size_t>(out.GetLength()));
}

bool RtfFieldConverter::Process(const Chaine& rtf) {
  m_out.clear();
  m_stack.clear();
  m_state = State{2};
  m_field = Collector();
  const char* text = rtf.GetString();
  const int length = rtf.GetLength();
  bool balanced = true;
  int i = 0;
  while (i < length) {
    const char c = text[i];
    if (c == '\\') {
      if (i + 1 >= length) {
        balanced = false;
        break;
      }
      const int begin = i;
      Chaine word;
      int j = i + 1;
      if (j + 1 < length && text[j] == '*' && text[j + 1] == '\\') {
        word = "*\\";
        j += 2;
      }
      const int letters = j;
      while (j < length && IsLetter(text[j])) ++j;
      if (j == letters) {
        // A control symbol, or "\'xx": plain text as written.
        int end = begin + 2;
        if (word.IsEmpty() && text[begin + 1] == '\'') end = begin + 4;
        if (!word.IsEmpty()) end = letters;
        if (end > length) end = length;
        Emit(text + begin, end - begin, false);
        i = end;
        continue;
      }
      word += Chaine(text + letters, j - letters);
      const int parameter = j;
      if (j < length && text[j] == '-') ++j;
      while (j < length && IsDigit(text[j])) ++j;
      long bytes = 0;
      if (word == "bin" && j > parameter) bytes = std::strtol(Chaine(text + parameter, j - parameter).GetString(), nullptr, 10);
      if (j < length && text[j] == ' ') ++j;
      Word(word, text + begin, j - begin);
      i = j;
      // The raw bytes of "\binN", in either mode.
      if (bytes > 0) {
        const int count = bytes > length - i ? length - i : static_cast<int>(bytes);
        Emit(text + i, count, true);
        i += count;
      }
      continue;
    }
    if (c == '{') {
      if (static_cast<int>(m_stack.size()) >= kMaxDepth) {
        balanced = false;
        break;
      }
      m_stack.push_back(m_state);
      Emit("{", 1, true);
      ++i;
      continue;
    }
    if (c == '}') {
      ++i;
      if (m_stack.empty()) {
        balanced = false;
        Emit("}", 1, true);
        continue;
      }
      if (m_state.mode == 0 && m_stack.back().mode != 0) {
        const std::string finished = Finish();
        m_state = m_stack.back();
        m_stack.pop_back();
        Emit(finished.data(), static_cast<int>(finished.size()), false);
        Emit("}", 1, true);
        continue;
      }
      Emit("}", 1, true);
      m_state = m_stack.back();
      m_stack.pop_back();
      continue;
    }
    Emit(text + i, 1, false);
    ++i;
  }
  // What a field left open collected goes out as it was read, and the
  // rest of a text cut short as it is.
  if (m_state.mode == 0) m_out += m_field.raw;
  m_out.append(text + i, static_cast<size_t>(length - i));
  if (!m_stack.empty()) balanced = false;
  m_output = FromString(m_out);
  return balanced;
}

Chaine RemplEngine::ConvertRefFieldsToMarkers(const Chaine& rtf) {
  RtfFieldConverter converter(RtfFieldConverter::kMarker);
  converter.Process(rtf);
  return converter.GetOutput();
}

Chaine RemplEngine::ConvertMarkersToRefFields(const Chaine& rtf) {
  RtfFieldConverter converter(RtfFieldConverter::kPlaceholder);
  converter.Process(rtf);
  const Chaine& text = converter.GetOutput();
  Chaine wrapped;
  int pending = 0, search = 0;
  for (;;) {
    int dollar = 0, start = 0;
    if (!RemplRtfMarkers::FindOpening(text, search, dollar, start)) break;
    const int close = RemplRtfMarkers::FindClosing(text, start, kMaxWrappedRun);
    if (close < 0) {
      search = start;
      continue;
    }
    Chaine name = text.Mid(start, close - start);
    name.RemoveChar('\r');
    name.RemoveChar('\n');
    name.RtfFragmentToPlainText();
    // Back into RTF, so that a brace or a backslash of the name cannot
    // open or close a group of the document.
    name.TextToRtfBody();
    name.Quote('"');
    wrapped += text.Mid(pending, dollar - pending);
    wrapped += "{\\field\\fldlock{\\*\\fldinst{REF $Zelk$ (VAR=" + name + ")}}}";
    pending = search = close + 2;
  }
  wrapped += text.MidFrom(pending);
  return ConvertRefFieldsToMarkers(wrapped);
}
