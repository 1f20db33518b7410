#include "framework/qt/CsvText.h"

#include <QRegularExpression>

QString CsvCell(const QString& text) {
  QString cell = text;
  static const QRegularExpression number(QStringLiteral(R"(^-\d+([.,]\d+)?$)"));
  if (!cell.isEmpty() && QStringLiteral("=+-@\t\r").contains(cell[0]) && !number.match(cell).hasMatch())
    cell.prepend(u'\'');
  if (cell.contains(u';') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r')) {
    cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    cell = u'"' + cell + u'"';
  }
  return cell;
}

QString CsvLine(const QStringList& values) {
  QStringList cells;
  cells.reserve(values.size());
  for (const QString& value : values) cells << CsvCell(value);
  return cells.join(u';') + u'\n';
}
