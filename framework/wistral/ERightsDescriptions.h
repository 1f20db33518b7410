#pragma once
// ERightsDescriptions: what the rights of a program are called and how the
// rights tree groups them, read from a small text file that comes with the
// program. One line a right, its fields separated by tabs:
//   kind <TAB> number <TAB> group <TAB> text [<TAB> macros]
// `kind` tells which program's rights the line describes, `macros` (names
// separated by commas) lists the global macros of which one at least must
// be defined for the right to be shown (none: always shown). Empty lines
// and lines starting with '#' say nothing. The text is UTF-8. Any thread.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Chaine.h"

struct ERightDescription {
  int kind = 0;
  int right = 0;
  Chaine group;
  Chaine text;
  std::vector<Chaine> macros;
};

class ERightsDescriptions {
 public:
  // Bounds of a file: longer, or with more rights, it is refused.
  static constexpr size_t kMaxSize = 64 * 1024;
  static constexpr size_t kMaxRights = 2000;
  static constexpr size_t kMaxTextBytes = 160;
  static constexpr size_t kMaxMacros = 8;
  static constexpr int kMaxRight = 99999;
  static constexpr int kMaxKind = 99;

  // Replaces the descriptions with those of `text`. False, with no
  // descriptions and the line at fault in `error`, when the text is longer
  // than kMaxSize, is no UTF-8, or a line is damaged: a field missing or
  // too many, a kind or number that is no number in its bounds, an empty or
  // too long group or text, a control character, a right described twice
  // for the same kind.
  bool Read(std::string_view text, Chaine* error = nullptr);
  // The same from the file `path` (a Qt resource path too).
  bool Load(const Chaine& path, Chaine* error = nullptr);

  // The rights of `kind` that `defined` lets through, in the file's order.
  std::vector<ERightDescription> OfKind(int kind, const std::set<Chaine>& defined) const;
  const std::vector<ERightDescription>& All() const { return m_rights; }

 private:
  std::vector<ERightDescription> m_rights;
};

// The global macros the running program defines (names such as a
// variant's or an option's); a rights description may ask for one of them.
class EGlobalMacros {
 public:
  static void Define(const Chaine& name);
  static void Undefine(const Chaine& name);
  static std::set<Chaine> GetDefinedMacros();
};
