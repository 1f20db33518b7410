#include "framework/qt/CsvText.h"

#include <QRegularExpression>

namespace {

// The cell needs a quote before it or quotes around it.
bool CsvCellEscaped(const QString& text, bool& formula) {
  static const QRegularExpression number(QStringLiteral(R"(^-\d+([.,]\d+)?$)"));
  formula = !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.at(0)) && !number.match(text).hasMatch();
  return formula || text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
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
