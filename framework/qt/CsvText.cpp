#include "framework/qt/CsvText.h"

namespace {

bool CsvAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A negative number ("-12", "-3,50"), a final line feed allowed after it
// (where a regular expression's "$" matches).
bool CsvNegativeNumber(QStringView text) {
  if (text.endsWith(u'\n')) text.chop(1);
  qsizetype i = 1, n = text.size();
  if (n < 2 || text[0] != u'-') return false;
  const auto digits = [&] {
    const qsizetype from = i;
    while (i < n && CsvAsciiDigit(text[i])) ++i;
    return i > from;
  };
  if (!digits()) return false;
  if (i == n) return true;
  if (text[i] != u'.' && text[i] != u',') return false;
  ++i;
  return digits() && i == n;
}

// The cell needs a quote before it or quotes around it: the text read once,
// the export writes every cell through it.
bool CsvCellEscaped(const QString& text, bool& formula) {
  formula = !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.at(0)) && !CsvNegativeNumber(text);
  if (formula) return true;
  for (const QChar c : text)
    if (c == u';' || c == u'"' || c == u'\n' || c == u'\r') return true;
  return false;
}

}  // namespace

QString CsvCell(const QString& text) {
  bool formula = false;
  if (!CsvCellEscaped(text, formula)) return text;
  QString cell = text;
  if (formula) cell.prepend(u'\'');
  if (cell.contains(u';') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r')) {
    cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    cell = u'"' + cell + u'"';
  }
  return cell;
}

void AppendCsvCell(QString& line, const QString& text, bool first) {
  if (!first) line += u';';
  bool formula = false;
  if (CsvCellEscaped(text, formula))
    line += CsvCell(text);
  else
    line += text;
}

QString CsvLine(const QStringList& values) {
  QString line;
  for (qsizetype i = 0; i < values.size(); ++i) AppendCsvCell(line, values[i], i == 0);
  line += u'\n';
  return line;
}
