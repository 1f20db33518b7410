// The text of a template section in the edit view: any text read as lines
// and written back reads as the same lines; the tokens of each line lie
// inside it, in order, each a whole "${...}" or "${#...#}".
#include <QString>

#include "editor/TemplateText.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Chaine text = InputText(data, size);
  const PTableau<Chaine> lines = template_text::TextToSection(text);
  if (lines.GetSize() < 1) __builtin_trap();
  const PTableau<Chaine> again = template_text::TextToSection(template_text::SectionToText(lines));
  if (again.GetSize() != lines.GetSize()) __builtin_trap();
  for (int i = 0; i < lines.GetSize(); ++i) {
    if (again[i] != lines[i]) __builtin_trap();
    const QString line = QString::fromLatin1(lines[i].GetString(), lines[i].GetLength());
    qsizetype after = 0;
    for (const template_text::Token& token : template_text::ScanLine(line)) {
      if (token.start < after || token.length < 3 || token.start + token.length > line.size()) __builtin_trap();
      const QStringView shown = QStringView(line).mid(token.start, token.length);
      if (!shown.startsWith(u"${") || !shown.endsWith(u'}') || shown.sliced(1, shown.size() - 2).contains(u'}'))
        __builtin_trap();
      if (token.kind == template_text::TokenKind::command && (!shown.startsWith(u"${#") || !shown.endsWith(u"#}")))
        __builtin_trap();
      if (shown.contains(u'\r')) __builtin_trap();
      after = token.start + token.length;
    }
  }
  return 0;
}
