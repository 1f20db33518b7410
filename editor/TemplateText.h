#pragma once
// The text of a template section as the edit view holds it, and the tokens
// of one of its lines. A section's lines become one text, a line feed
// between two lines, a line "\"\"" written as an empty line; the text read
// back is cut at its line feeds, carriage returns trimmed from both ends of
// every piece, an empty piece becoming "\"\"" again. A token is a field
// reference "${" name "}" or a device command "${#" name "#}"; it never
// spans two lines.
#include <QStringView>
#include <vector>

#include "base/Chaine.h"
#include "base/PTableau.h"

namespace template_text {

// A section's lines as the text of the view.
Chaine SectionToText(const PTableau<Chaine>& lines);
// The view's text as a section's lines (one line at least).
PTableau<Chaine> TextToSection(const Chaine& text);

enum class TokenKind { field, command };

struct Token {
  qsizetype start;
  qsizetype length;
  TokenKind kind;
};

// The tokens of one line, in order. One pass: a token that does not close
// ("}" missing, or a command's "}" without "#" before it) costs no second
// look at what follows, so a line of any length is scanned in linear time.
// A carriage return ends the tokens that run into it.
std::vector<Token> ScanLine(QStringView line);

}  // namespace template_text
