#pragma once
// RtfFieldConverter: a one-pass copier of RTF text that rewrites the
// locked REF merge fields ("\field\fldlock" with the instruction
// "REF $Zelk$ (VAR="name")(DESC="...")"). Every byte outside such a field
// is copied as it was read, escapes included.
//
// The canonical field: "{\field\fldlock{\*\fldinst {REF $Zelk$ " + one
// "(name="value")" per attribute + "}}" + the result + "}", the result
// "{\fldrslt {$\{" + VAR + "\}}}" (markers) or "{\fldrslt {" + the
// placeholder text + "}}" (placeholders). A locked merge field without
// VAR leaves only its braces.
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"

// The "$\{name\}" markers of RTF text.
namespace RemplRtfMarkers {
// The next opening "$\{" at or after `from` (CR and LF skipped between its
// three characters): its "$" and the position after its "{"; false when
// there is none.
bool FindOpening(const Chaine& text, int from, int& dollar, int& start);
// The position of the "\}" that closes a marker whose name starts at
// `start`; -1 when a "\par", the end of the text or a run of `maxRun`
// characters without ".", ">" or "," comes first.
int FindClosing(const Chaine& text, int start, int maxRun);
}  // namespace RemplRtfMarkers

class RtfFieldConverter {
 public:
  enum ResultMode { kPlaceholder = 0, kMarker = 1 };
  // Deepest group nesting read; past it the rest of the text is copied as
  // it is.
  static constexpr int kMaxDepth = 4096;

  explicit RtfFieldConverter(ResultMode mode) : m_mode(mode) {}
  // Copies `rtf` to the output, rewriting merge fields; false when a "{"
  // found no "}" (or a "}" no "{", or the text ends on a backslash or
  // nests too deep); the output then holds what was converted.
  bool Process(const Chaine& rtf);
  const Chaine& GetOutput() const { return m_output; }

 private:
  struct State {
    int mode;  // 2 copying, 0 collecting a field
  };
  // The field being collected.
  struct Collector {
    std::string raw;          // since "\field", as read
    std::string instruction;  // plain text of the "\*\fldinst" group
    bool locked = false;
    int part = 0;             // 1 instruction, 2 result, 0 elsewhere
    std::vector<int> parts;   // saved on each "{"
  };

  void Emit(const char* text, int length, bool control);
  void Word(const Chaine& word, const char* raw, int rawLength);
  // The field's replacement: its raw text unless it is a locked merge field.
  std::string Finish();

  ResultMode m_mode;
  std::string m_out;
  Chaine m_output;
  std::vector<State> m_stack;
  State m_state{2};
  Collector m_field;
};
