// Conversions between plain text and RTF documents.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "base/PTableau.h"

namespace {

const char kRtfStart[] = "{\\rtf1";
const char kRtfEnd[] = "\\par }";
const char kCrLf[] = "\r\n";
const char kDefaultHeader[] =
    "\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman Arial;}}\\f0\\fs20 ";

// A table row holds at most 63 cells and is laid out on at most 22 inches
// (31,680 twips, 352 characters of 90 twips): what RTF editors make of the
// widest page. Boundaries and cells beyond are refused, so that a boundary
// of two billion twips or a row of a million cells cannot turn a few bytes
// into gigabytes of blanks.
constexpr int kMaxCells = 63;
constexpr int kMaxRowTwips = 31680;
constexpr int kTwipsPerChar = 90;
constexpr int kMaxRowChars = kMaxRowTwips / kTwipsPerChar;

// Where the text read goes.
enum Destination { kDiscard = 0, kMain = 1, kHeader = 2, kFooter = 3, kNotes = 4, kFieldInstruction = 5 };
enum Charset { kAnsi = 0, kOem = 1, kMac = 2 };

// Saved at "{" and restored at "}".
struct RtfGroupState {
  int destination = kDiscard;
  int savedDestination = kMain;
  int charset = kAnsi;
  bool caps = false;
};

// Collects the text of every destination, and lays tables out as text.
class RtfTextWriter {
 public:
  explicit RtfTextWriter(RtfGroupState& state) : m_state(state) {}

  void Output(Chaine text) {
    if (text.IsEmpty()) return;
    if (m_state.charset == kOem) text.OemToAnsi();
    else if (m_state.charset == kMac) text.MacToAnsi();
    if (m_state.caps) text.MakeUpper();
    Write(text);
  }

  // Writes text as it is to the current destination.
  void Write(const Chaine& text) {
    const int d = m_state.destination;
    if (m_lineEndPending && d != kDiscard) {
      Text(d) += kCrLf;
      m_lineEndPending = false;
    }
    if (d == kDiscard) return;
    if (d == kNotes) Text(kNotes) += text;
    else if (m_inTable) m_cell += text;
    else Text(d) += text;
  }

  void Paragraph() {
    if (m_lineEndPending) {
      m_lineEndPending = false;
      Write(kCrLf);
    }
    m_lineEndPending = true;
  }

  void Footnote() {
    ++m_footnotes;
    if (m_lineEndPending) {
      Text(kNotes) += kCrLf;
      m_lineEndPending = false;
    }
    char label[32];
    std::snprintf(label, sizeof label, "%d.__  ", m_footnotes);
    Text(kNotes) += label;
    Chaine reference;
    reference.FormatId(64009, m_footnotes);
    Write(reference);
    m_state.destination = m_state.savedDestination = kNotes;
  }

  // The instruction of a field ends: a link gives its address in place of
  // the field's result.
  void CloseFieldInstruction() {
    Chaine instruction = Text(kFieldInstruction);
    Text(kFieldInstruction).Empty();
    instruction.Replace(kCrLf, "");
    instruction.TrimLeftChar(' ');
    instruction.TrimRightChar(' ');
    if (!instruction.Left(10).EqualsNoCase("HYPERLINK ")) return;
    const int open = instruction.FindChar('"');
    const int close = open < 0 ? -1 : instruction.FindChar('"', open + 1);
    if (close < 0) return;
    m_state.destination = m_state.savedDestination;
    Output(instruction.Mid(open + 1, close - open - 1));
    m_hyperlinkJustOutput = true;
  }

  void StartRow() {
    m_inTable = true;
    m_widths.RemoveAll();
  }
  void InTable() { m_inTable = true; }

  // A boundary outside the widest row, or past the last cell a row holds,
  // is refused: its cell takes a width as a cell without boundary does.
  void AddCellBoundary(int twips) {
    if (twips < 0 || twips > kMaxRowTwips || m_widths.GetSize() >= kMaxCells) return;
    int used = 0;
    for (int i = 0; i < m_widths.GetSize(); ++i) used += m_widths[i];
    m_widths.Add(twips / kTwipsPerChar - used);
  }

  // The text of a cell past the last one a row holds is dropped.
  void EndCell() {
    if (m_state.destination != kDiscard) {
      if (m_cell_index < kMaxCells) {
        m_cells.ElementAt(m_cell_index) = m_cell;
        // Cells without a width take the previous cell's, or 10.
        while (m_widths.GetSize() <= m_cell_index)
          m_widths.Add(m_widths.GetSize() > 0 ? m_widths[m_widths.GetSize() - 1] : 10);
      }
      m_cell.Empty();
    }
    if (m_cell_index < kMaxCells) ++m_cell_index;
  }

  void EndRow() {
    const int d = m_state.destination;
    if (d != kDiscard) {
      const int n = m_cells.GetSize();
      // Each cell's wrapped text is read line by line from a position that
      // moves on, so that a long cell costs its length once.
      struct Column {
        Chaine text;
        int width;  // characters of text, the border aside
        int read;
      };
      std::vector<Column> columns;
      int room = kMaxRowChars;
      for (int i = 0; i < n; ++i) {
        const int width = std::min(Width(i), room);
        room -= std::max(width, 0);
        Column column{m_cells[i], width - 1, 0};
        column.text.WordWrap(column.width);
        columns.push_back(column);
      }
      bool first = true;
      for (;;) {
        bool any = false;
        for (const Column& column : columns) any = any || column.read < column.text.GetLength();
        if (!any && !first) break;
        first = false;
        Chaine line("|");
        for (Column& column : columns) {
          const Chaine piece = column.text.ReadLine(column.read);
          line += piece;
          if (piece.GetLength() < column.width) line += Chaine(' ', column.width - piece.GetLength());
          line += '|';
        }
        line.TrimRightChar(' ');
        Text(d) += line;
        Text(d) += kCrLf;
      }
    }
    m_inTable = false;
    m_cell_index = 0;
    m_widths.RemoveAll();
    m_cells.RemoveAll();
    m_cell.Empty();
  }

  bool HyperlinkJustOutput() const { return m_hyperlinkJustOutput; }
  void SetHyperlinkJustOutput(bool set) { m_hyperlinkJustOutput = set; }

  Chaine Result() {
    Chaine out;
    if (!Text(kHeader).IsEmpty()) {
      out += Text(kHeader);
      out += "\r\n\r\n";
    }
    out += Text(kMain);
    if (m_footnotes > 0) {
      out += "\r\n\r\n";
      out += Chaine(reinterpret_cast<const char*>(64008));
      out += kCrLf;
      out += Text(kNotes);
      out += "\r\n\r\n";
    }
    if (!Text(kFooter).IsEmpty()) {
      out += "\r\n\r\n";
      out += Text(kFooter);
    }
    return out;
  }

 private:
  // Destination -1, and any other number, is collected and never written out.
  Chaine& Text(int d) { return (d >= 0 && d <= kFieldInstruction) ? m_texts[d] : m_unwritten; }
  int Width(int cell) const { return cell < m_widths.GetSize() ? m_widths[cell] : 10; }

  RtfGroupState& m_state;
  Chaine m_texts[kFieldInstruction + 1];
  Chaine m_unwritten;
  Chaine m_cell;
  PTableau<Chaine> m_cells;
  PTableau<int> m_widths;
  int m_cell_index = 0;
  int m_footnotes = 0;
  bool m_inTable = false;
  bool m_lineEndPending = false;
  bool m_hyperlinkJustOutput = false;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The numeric parameter of a control word, held to the range of an int.
int ParameterValue(const Chaine& parameter) {
  const long value = std::strtol(parameter.GetString(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const char* const kDiscarded[] = {
    "fonttbl", "colortbl", "stylesheet", "listtable", "listoverridetable", "info", "headerl",
    "headerr", "headerf", "footerl", "footerr", "footerf", "pntext", "pict", "object", "ffname",
    "ffdeftext", "ffformat", "ffhelptext", "ffstattext", "ffentrymcr", "ffexitmcr", "ffl", "xe", "tc"};


// The text that an RTF document shows: the main text, with its header,
// footnotes and footer laid out around it and its tables drawn in text.
Chaine ConvertRtfToText(const Chaine& rtf) {
  RtfGroupState state;
  PTableau<RtfGroupState> stack;
  RtfTextWriter writer(state);
  const char* p = rtf.GetString();
  const char* const end = p + rtf.GetLength();

  while (p < end) {
    const char c = *p++;
    if (c == '{') {
      stack.Add(state);
      if (stack.GetSize() == 1) state.destination = state.savedDestination = kMain;
    } else if (c == '}') {
      const int top = stack.GetSize() - 1;
      if (top < 0) continue;
      if (state.destination != stack[top].destination && state.destination == kFieldInstruction)
        writer.CloseFieldInstruction();
      state = stack[top];
      stack.RemoveAt(top);
    } else if (c == '\t' || c == '\n' || c == '\r') {
    } else if (c != '\\') {
      writer.Output(Chaine(c, 1));
    } else if (p == end) {
      break;
    } else if (!IsLetter(*p)) {
      const char symbol = *p++;
      switch (symbol) {
        case '\'': {
          int value = 0, digits = 0;
          while (digits < 2 && p < end && HexValue(*p) >= 0) value = value * 16 + HexValue(*p++), ++digits;
          if (digits == 2 && value >= 33) writer.Output(Chaine(static_cast<char>(value), 1));
          break;
        }
        case '*': state.destination = kDiscard; break;
        case '-': case '_': writer.Output("-"); break;
        case '|': case '~': writer.Output(" "); break;
        default: writer.Output(Chaine(symbol, 1)); break;
      }
    } else {
      const char* word = p;
      while (p < end && IsLetter(*p)) ++p;
      const Chaine name(word, static_cast<int>(p - word));
      const char* number = p;
      if (p < end && *p == '-') ++p;
      while (p < end && *p >= '0' && *p <= '9') ++p;
      const Chaine parameter(number, static_cast<int>(p - number));
      if (p < end && *p == ' ') ++p;
      const int value = ParameterValue(parameter);

      bool discarded = false;
      for (const char* d : kDiscarded) discarded = discarded || name == d;
      if (discarded) state.destination = kDiscard;
      else if (name == "fldinst") state.destination = kFieldInstruction;
      else if (name == "field") writer.SetHyperlinkJustOutput(false);
      else if (name == "header") state.destination = state.savedDestination = kHeader;
      else if (name == "footer") state.destination = state.savedDestination = kFooter;
      else if (name == "footnote") writer.Footnote();
      else if (name == "result" || name == "fldrslt") {
        if (name == "fldrslt" && writer.HyperlinkJustOutput()) {
          state.destination = kDiscard;
        } else {
          state.destination = state.savedDestination;
          if (state.savedDestination != kDiscard && state.savedDestination != kFieldInstruction)
            state.savedDestination = -1;
        }
        if (name == "fldrslt") writer.SetHyperlinkJustOutput(false);
      }
      else if (name == "par" || name == "sect" || name == "page") writer.Paragraph();
      else if (name == "tab") writer.Output("\t");
      else if (name == "endash" || name == "emdash") writer.Output("-");
      else if (name == "enspace") writer.Output(" ");
      else if (name == "bullet") writer.Output("*");
      else if (name == "lquote" || name == "rquote") writer.Output("'");
      else if (name == "ldblquote" || name == "rdblquote") writer.Output("\"");
      else if (name == "line") writer.Output(kCrLf);
      else if (name == "caps" || name == "scaps") state.caps = true;
      else if (name == "plain") state.caps = false;
      else if (name == "ansi" || name == "pca") state.charset = kAnsi;
      else if (name == "mac") state.charset = kMac;
      else if (name == "pc") state.charset = kOem;
      else if (name == "ansicpg") state.charset = parameter == "437" ? kOem : kAnsi;
      else if (name == "trowd") writer.StartRow();
      else if (name == "row") writer.EndRow();
      else if (name == "cell") writer.EndCell();
      else if (name == "cellx") writer.AddCellBoundary(value);
      else if (name == "intbl") writer.InTable();
      else if (name == "bin" && value > 0) p += value < end - p ? value : end - p;
    }
  }
  return writer.Result();
}

}  // namespace

Chaine& Chaine::TextToRtfBody() {
  static const char kHex[] = "0123456789abcdef";
  auto plain = [](unsigned char c) {
    return c < 128 && c != '\n' && c != '\r' && c != '\\' && c != '{' && c != '}' && c != '\t';
  };
  int first = 0;
  const int length = GetLength();
  while (first < length && plain(static_cast<unsigned char>(m_pchData[first]))) ++first;
  if (first == length) return *this;  // nothing to escape
  std::string out(m_pchData, static_cast<size_t>(first));
  out.reserve(static_cast<size_t>(length) + 16);
  for (int i = first; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(m_pchData[i]);
    switch (c) {
      case '\n': out += "\\par "; break;
      case '\r': break;
      case '\\': out += "\\\\"; break;
      case '{': out += "\\{"; break;
      case '}': out += "\\}"; break;
      case '\t': out += "\\tab "; break;
      default:
        if (c >= 128) {
          const char escape[4] = {'\\', '\'', kHex[c >> 4], kHex[c & 15]};
          out.append(escape, 4);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return *this = Chaine(out.data(), static_cast<int>(out.size()));
}

Chaine& Chaine::PlainTextToRtf(const Chaine& header) {
  TextToRtfBody();
  Chaine document(kRtfStart);
  document += header.IsEmpty() ? Chaine(kDefaultHeader) : header;
  document += *this;
  document += kRtfEnd;
  return *this = document;
}

Chaine& Chaine::RtfToPlainText() { return *this = ConvertRtfToText(*this); }

Chaine& Chaine::RtfFragmentToPlainText() {
  Chaine document(kRtfStart);
  document += kDefaultHeader;
  document += *this;
  document += kRtfEnd;
  return *this = ConvertRtfToText(document);
}

bool Chaine::IsRtf() const {
  int i = 0;
  const int n = GetLength();
  while (i < n && (m_pchData[i] == 0 || m_pchData[i] == '\t' || m_pchData[i] == '\n' ||
                   m_pchData[i] == '\r' || m_pchData[i] == ' '))
    ++i;
  return n - i >= 6 && std::memcmp(m_pchData + i, kRtfStart, 6) == 0;
}
