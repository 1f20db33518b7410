#include "register/payment/ScaleFields.h"

#include <cmath>

namespace {

constexpr quint16 kDefaultPort = 1000;

}  // namespace

namespace scale_fields {

QByteArray Amount(double amount, int digits) {
  if (!std::isfinite(amount)) amount = 0;
  QByteArray text = QByteArray::number(amount, 'f', 2);
  text.replace('.', QByteArray());
  if (text.size() > digits) return text.left(digits);
  return QByteArray(digits - text.size(), '0') + text;
}

QByteArray Text(const Chaine& text, int length) {
  QByteArray bytes(text.GetString(), qMin(text.GetLength(), length));
  for (char& c : bytes)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return bytes + QByteArray(length - bytes.size(), ' ');
}

QByteArray Count(int count) {
  const QByteArray text = QByteArray::number(qBound(-9, count, 99));
  return text.size() == 1 ? "0" + text : text;
}

bool Status(QByteArray& answer) {
  if (answer.size() <= 4) return true;
  answer.replace("\r\n", QByteArray());
  const QByteArray status = answer.size() > 4 ? answer.mid(answer.size() - 5, 2) : answer;
  return status != "KO";
}

namespace {

// The weight field when it holds a number: digits, at most one decimal
// point or comma, blanks around.
bool Number(const QByteArray& answer, double& value) {
  if (answer.size() <= 12) return false;
  QByteArray field = answer.mid(7, 6).trimmed();
  if (field.isEmpty()) return false;
  int points = 0, digits = 0;
  for (char& c : field) {
    if (c == ',') c = '.';
    if (c == '.') ++points;
    else if (c >= '0' && c <= '9') ++digits;
    else return false;
  }
  if (points > 1 || digits == 0) return false;
  value = field.toDouble();
  return true;
}

}  // namespace

double Weight(const QByteArray& answer) {
  double value = 0;
  return Number(answer, value) ? value : 0;
}

bool HasWeight(const QByteArray& answer) {
  double value = 0;
  return Number(answer, value) && value != 0;
}

quint16 Port(const QByteArray& text) {
  const QByteArray port = QByteArray(text).replace("\r\n", QByteArray()).trimmed();
  if (port.isEmpty() || port.size() > 5) return kDefaultPort;
  for (char c : port)
    if (c < '0' || c > '9') return kDefaultPort;
  const int value = port.toInt();
  return value >= 1 && value <= 65535 ? quint16(value) : kDefaultPort;
}

}  // namespace scale_fields
