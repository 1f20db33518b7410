#pragma once
// Rounding of money and quantities, and the arithmetic and amount texts
// built on it. Every total, price and quantity passes through
// RoundToDecimals before it is stored or shown. Any thread.
#include "base/Chaine.h"

// Rounds `value` in place to `n` decimals, halves away from zero. The first
// dropped digit of the shortest decimal text that reads back as the value
// decides, so a binary value stored just below a half (2.675 as
// 2.67499999...) rounds as the half it stands for, however large. Values
// beyond +-1e14 (and not-a-number) and a negative n are left as they are.
void RoundToDecimals(double& value, int n);
// `value` rounded so.
inline double RoundedToDecimals(double value, int n) {
  RoundToDecimals(value, n);
  return value;
}

// The amount rounded in place, then written with n decimals: in 15
// characters with the leading blanks as asterisks when `protect` (cheques),
// else as short as it goes. Empty, value untouched, beyond +-1e14.
Chaine FormatAmount(double& value, int n, bool protect);
// FormatAmount(value, n, false) copied into the `size` bytes at `to` as
// Chaine::CopyToBuffer copies it (cut to size - 1, zeros after), without a
// string in between: the computed fields of every record read write it.
void FormatAmountInto(double& value, int n, char* to, int size);

// result = a * b (a / b) rounded to n decimals; when b is 0 the result keeps
// its value and is only rounded.
void MultiplyRounded(double a, double& result, double b, int n);
void DivideRounded(double a, double& result, double b, int n);

// Operations of CalcRounded.
enum { kCalcAdd = 0, kCalcSubtract = 1, kCalcMultiply = 2, kCalcDivide = 3 };

// a (operation) b. With `round`, the operands and the result are first cut
// to `precision` decimals through their "%15.*f" text, and a zero result is
// +0. The result is also stored at `result` when given; an unknown
// operation gives what `result` held (0 without one).
double CalcRounded(double a, int operation, double b, double* result, int precision, bool round);
// The same with *value as first operand and as result.
double CalcRoundedInPlace(double* value, int operation, double b, int precision, bool round);
