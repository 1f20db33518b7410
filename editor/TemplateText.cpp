#include "editor/TemplateText.h"

#include "editor/CTemplateDoc.h"

namespace template_text {

Chaine SectionToText(const PTableau<Chaine>& lines) {
  Chaine text;
  for (int i = 0; i < lines.GetSize(); ++i) {
    if (i > 0) text += '\n';
    if (lines[i] != CTemplateDoc::kEmptyLine) text += lines[i];
  }
  return text;
}

PTableau<Chaine> TextToSection(const Chaine& text) {
  PTableau<Chaine> lines;
  const char* p = text.GetString();
  const char* end = p + text.GetLength();
  if (text.FindChar('\n') < 0) {
    lines.Add(text.IsEmpty() ? Chaine(CTemplateDoc::kEmptyLine) : text);
    return lines;
  }
  for (;;) {
    const char* stop = p;
    while (stop < end && *stop != '\n') ++stop;
    const char* first = p;
    const char* last = stop;
    while (first < last && *first == '\r') ++first;
    while (last > first && last[-1] == '\r') --last;
    lines.Add(first == last ? Chaine(CTemplateDoc::kEmptyLine) : Chaine(first, static_cast<int>(last - first)));
    if (stop == end) break;
    p = stop + 1;
  }
  return lines;
}

std::vector<Token> ScanLine(QStringView line) {
  std::vector<Token> tokens;
  const qsizetype n = line.size();
  // The first "}" or carriage return at or after a position: every opening
  // between two of them meets the same one, so it is looked for once.
  qsizetype stop = -1;
  for (qsizetype i = 0; i + 1 < n; ++i) {
    if (line[i] != u'$' || line[i + 1] != u'{') continue;
    if (stop < i + 2) {
      stop = i + 2;
      while (stop < n && line[stop] != u'}' && line[stop] != u'\r') ++stop;
    }
    if (stop >= n || line[stop] == u'\r') {
      // No token closes before the end of the line or the return.
      i = stop - 1;
      continue;
    }
    const bool command = i + 2 < n && line[i + 2] == u'#';
    if (command && line[stop - 1] != u'#') continue;
    tokens.push_back({i, stop + 1 - i, command ? TokenKind::command : TokenKind::field});
    i = stop;
  }
  return tokens;
}

}  // namespace template_text
