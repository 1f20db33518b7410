#pragma once
// The fields of the weighing-scale commands and the reading of its answers
// (see COpenScaleLink). Answers come from whatever listens on the port:
// read strictly, a malformed one reads as no weight.
#include <QByteArray>

#include "base/Chaine.h"

// The commands' fields.
namespace scale_fields {
// The amount with 2 decimals, without its decimal point, zeros added on the
// left up to `digits` characters or cut to its first `digits`.
QByteArray Amount(double amount, int digits);
// The text with blanks added on the right or cut; control characters
// become blanks, so that a label cannot end the command.
QByteArray Text(const Chaine& text, int length);
// The count bounded to -9 .. 99, on 2 characters.
QByteArray Count(int count);
// The status of an answer: false for "KO". `answer` loses its "\r\n".
bool Status(QByteArray& answer);
// The weight of a weighing answer: the 6 characters at position 7 of an
// answer longer than 12 characters, as a number; 0 when there is none or
// when they are no number.
double Weight(const QByteArray& answer);
// Whether a tare answer holds a weight (its 6 characters at position 7 hold
// something else than zeros and blanks, and nothing but a number).
bool HasWeight(const QByteArray& answer);
// The port named by the text of "porttcp.cfg": its digits, 1 to 65535;
// else 1000.
quint16 Port(const QByteArray& text);
}  // namespace scale_fields
