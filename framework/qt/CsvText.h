#pragma once
// The cells and lines of the program's CSV files: cells separated by ';',
// one line a record ending with '\n'.
#include <QString>
#include <QStringList>

// A cell as a spreadsheet reads it back: a text holding ';', '"' or a line
// break is quoted, its quotes doubled. A cell that a spreadsheet would take
// for a formula is written as text: a leading "=", "+", "-", "@", tab or
// carriage return gets a quote before it. A negative amount ("-12,50") is
// no formula and stays a number.
QString CsvCell(const QString& text);
// The cells of one line joined, with the line's end.
QString CsvLine(const QStringList& values);
// Appends the cell of `text` to a line being built, after a ';' unless it
// is the line's `first`; the line's end is the caller's.
void AppendCsvCell(QString& line, const QString& text, bool first);
