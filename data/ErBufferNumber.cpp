#include "data/ErBufferNumber.h"

#include <cmath>
#include <limits>

#include "base/AmountInWords.h"
#include "base/ELoc.h"
#include "base/LanguageCache.h"
#include "base/NumberText.h"
#include "framework/ketrine/DicoLimits.h"

namespace {

LanguageCache& FormatCache() { return ELoc::GetFormatLocale().GetCache(); }

char MonetaryDecimalSeparator() { return ELoc::GetDisplayDecimalSeparator(); }

Chaine AmountInWords(double value, int decimals) {
  LanguageCache& cache = FormatCache();
  Chaine words;
  FormatAmountInWords(words, value, cache.GetCurrencyUnitName(), cache.GetCurrencySubUnitName(), decimals, true);
  return words;
}

// 0, or a length beyond the class's display maximum, means that maximum.
int DisplayLength(int length, int maximum) { return length == 0 || length > maximum ? maximum : length; }

// The mask of '9' digits and the decimal separator that sizes a number
// field of `length` characters (the amount in words with option 4).
Chaine NumberSample(int length, int decimals, int options, int maximum, bool words) {
  if (decimals < 0) decimals = 2;
  if (words && (options & ErBuffer::kInWords)) {
    Chaine text = AmountInWords(999.99, decimals);
    CutText(text, length);
    return text;
  }
  const Chaine fraction = MonetaryDecimalSeparator() + Chaine('9', decimals);
  const int n = DisplayLength(length, maximum);
  if (n > decimals + 1) return Chaine('9', n - (decimals + 1)) + fraction;
  return "9" + Chaine(fraction.GetString(), n - 1 > 0 ? n - 1 : 0);
}

// Digit groups of three from the right, one blank between them.
Chaine GroupThousands(const Chaine& digits) {
  const bool negative = digits.GetLength() > 0 && digits[0] == '-';
  const int start = negative ? 1 : 0;
  const int count = digits.GetLength() - start;
  Chaine grouped = negative ? Chaine("-") : Chaine();
  for (int i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) grouped += ' ';
    grouped += digits[start + i];
  }
  return grouped;
}

// Whether the first `length` characters of `text` are digits, after one
// minus sign in front.
bool IsPlainInteger(const Chaine& text, int length) {
  for (int i = 0; i < length; ++i)
    if (!(text[i] >= '0' && text[i] <= '9') && !(i == 0 && text[i] == '-')) return false;
  return true;
}

bool IsPlainInteger(const Chaine& text) { return IsPlainInteger(text, text.GetLength()); }

// The displayed text of a number: its digits grouped, the fraction after the
// locale's monetary decimal separator, within the display length. The cut
// takes decimals only: an integer part that does not fit loses its groups,
// then takes the exponent form, rather than showing a smaller number.
Chaine FormatNumber(double value, int length, int decimals, int options, int maximum) {
  if (decimals < 0) decimals = 2;
  if (options & ErBuffer::kInWords) {
    Chaine text = AmountInWords(value, decimals);
    CutText(text, length);
    return text;
  }
  const int n = DisplayLength(length, maximum);
  Chaine text = FormatDouble(value, decimals, 32, ".", false);
  if (options & ErBuffer::kNoGrouping) {
    // Without groups the digits stay as they are: the separator put in
    // place of the point, or the point and no decimals left out.
    const int point = text.FindChar('.');
    const int digits = point < 0 ? text.GetLength() : point;
    if (IsPlainInteger(text, digits) && digits <= n) {
      if (point >= 0 && point + 1 < text.GetLength() && digits + 1 < n)
        text.SetAt(point, MonetaryDecimalSeparator());
      else if (point >= 0)
        text = text.Left(point);
      CutText(text, n);
      return text;
    }
  }
  Chaine integer, fraction;
  if (!text.SplitAtChar('.', integer, fraction)) fraction.Empty();
  if (!IsPlainInteger(integer)) return FormatDouble(value, decimals, n, Chaine(MonetaryDecimalSeparator(), 1), false);
  if (!(options & ErBuffer::kNoGrouping)) {
    const Chaine grouped = GroupThousands(integer);
    if (grouped.GetLength() <= n) integer = grouped;
  }
  if (integer.GetLength() > n) return FormatDouble(value, decimals, n, Chaine(MonetaryDecimalSeparator(), 1), false);
  Chaine result = integer;
  if (!fraction.IsEmpty() && integer.GetLength() + 1 < n) result += MonetaryDecimalSeparator() + fraction;
  CutText(result, n);
  return result;
}

}  // namespace

// ErBufferReal

template <class T, int16_t Type>
T ErBufferReal<T, Type>::ReadOther(const ErBuffer& other) {
  if constexpr (std::is_same_v<T, float>)
    return other.GetFloat();
  else
    return other.GetDouble();
}

template <class T, int16_t Type>
void ErBufferReal<T, Type>::CopyFrom(const ErBuffer& other) {
  if (other.GetType() == Type) StoreValue(static_cast<const ErBufferReal&>(other).Value());
}

template <class T, int16_t Type>
void ErBufferReal<T, Type>::SetText(const Chaine& text) {
  Chaine digits(text);
  digits.RemoveChar(' ');
  StoreValue(static_cast<T>(digits.ToDouble()));
}

template <class T, int16_t Type>
void ErBufferReal<T, Type>::SetMax() {
  StoreValue(std::numeric_limits<T>::max());
}

template <class T, int16_t Type>
void ErBufferReal<T, Type>::SetMin() {
  StoreValue(std::numeric_limits<T>::lowest());
}

template <class T, int16_t Type>
void ErBufferReal<T, Type>::GetSampleText(Chaine& out, int length, int decimals, int options) const {
  out = NumberSample(length, decimals, options, std::is_same_v<T, float> ? 9 : 15, true);
}

template <class T, int16_t Type>
void ErBufferReal<T, Type>::Format(Chaine& out, int length, int decimals, int options) const {
  out = FormatNumber(GetDouble(), length, decimals, options, std::is_same_v<T, float> ? 12 : 15);
}

template <class T, int16_t Type>
float ErBufferReal<T, Type>::GetFloat() const {
  if constexpr (std::is_same_v<T, float>)
    return Value();
  else
    return ErBuffer::GetFloat();
}

template <class T, int16_t Type>
Chaine ErBufferReal<T, Type>::GetText() const {
  Chaine text;
  text.SetDouble(GetDouble(), -1);
  return text;
}

template <class T, int16_t Type>
int64_t ErBufferReal<T, Type>::GetInt64() const {
  const double value = GetDouble();
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775807.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(value);
}

template <class T, int16_t Type>
int16_t ErBufferReal<T, Type>::GetResultType(int16_t op, const ErBuffer&, int& width) const {
  width = -1;
  return op == '+' || op == '-' || op == '*' || op == '/' ? 2 : -2;
}

template class ErBufferReal<float, 23>;
template class ErBufferReal<double, 2>;

namespace {

bool IsArithmetic(int16_t op) { return op == '+' || op == '-' || op == '*' || op == '/'; }

// The two decimals of a fixed-point text, with '.' as its mark.
Chaine CanonicalDecimalText(Chaine text) {
  text.ReplaceChar(',', '.');
  return text;
}

}  // namespace

// ErBufferDec32

void ErBufferDec32::CopyFrom(const ErBuffer& other) {
  if (other.GetType() == 12) StoreValue(static_cast<const ErBufferDec32&>(other).Value());
}

void ErBufferDec32::SetText(const Chaine& text) {
  EDecimal32 value;
  value.Parse(text);
  StoreValue(value);
}

void ErBufferDec32::SetDouble(double value) {
  EDecimal32 decimal;
  decimal.SetDouble(value);
  StoreValue(decimal);
}

void ErBufferDec32::SetInt64(int64_t value) {
  ErBuffer::StoreValue(static_cast<int32_t>(static_cast<uint32_t>(value) * 1000u));
}

void ErBufferDec32::SetMax() { ErBuffer::StoreValue(DICO_MAX_DECIMAL32); }
void ErBufferDec32::SetMin() { ErBuffer::StoreValue(DICO_MIN_DECIMAL32); }

void ErBufferDec32::GetSampleText(Chaine& out, int length, int decimals, int options) const {
  out = NumberSample(length, decimals, options, 12, true);
}

void ErBufferDec32::Format(Chaine& out, int length, int decimals, int options) const {
  out = FormatNumber(GetDouble(), length, decimals, options, 12);
}

EDecimal64 ErBufferDec32::GetDecimal64() const {
  return EDecimal64::FromCount(int64_t{Count()} * 10000);
}

Chaine ErBufferDec32::GetText() const { return CanonicalDecimalText(Value().ToChaine(2)); }

int16_t ErBufferDec32::GetResultType(int16_t op, const ErBuffer& other, int& width) const {
  width = -1;
  if (!IsArithmetic(op)) return -2;
  return other.GetArithmeticType() == 2 ? 2 : 20;
}

// ErBufferDec64

void ErBufferDec64::CopyFrom(const ErBuffer& other) {
  if (other.GetType() == 20) StoreValue(static_cast<const ErBufferDec64&>(other).Value());
}

void ErBufferDec64::SetText(const Chaine& text) {
  EDecimal64 value;
  value.Parse(text);
  StoreValue(value);
}

void ErBufferDec64::SetDouble(double value) {
  EDecimal64 decimal;
  decimal.SetDouble(value);
  StoreValue(decimal);
}

void ErBufferDec64::SetInt64(int64_t value) {
  ErBuffer::StoreValue(int64_t{static_cast<int32_t>(value)} * EDecimal64::Scale);
}

void ErBufferDec64::SetMax() { ErBuffer::StoreValue(DICO_MAX_DECIMAL64); }
void ErBufferDec64::SetMin() { ErBuffer::StoreValue(DICO_MIN_DECIMAL64); }

void ErBufferDec64::GetSampleText(Chaine& out, int length, int decimals, int options) const {
  out = NumberSample(length, decimals, options, 15, true);
}

void ErBufferDec64::Format(Chaine& out, int length, int decimals, int options) const {
  out = FormatNumber(GetDouble(), length, decimals, options, 15);
}

Chaine ErBufferDec64::GetText() const { return CanonicalDecimalText(Value().ToChaine(2)); }

int16_t ErBufferDec64::GetResultType(int16_t op, const ErBuffer&, int& width) const {
  width = -1;
  return IsArithmetic(op) ? 20 : -2;
}

// ErBufferCurrency

void ErBufferCurrency::CopyFrom(const ErBuffer& other) {
  if (other.GetType() == 29) StoreValue(static_cast<const ErBufferCurrency&>(other).Value());
}

void ErBufferCurrency::SetText(const Chaine& text) {
  ECurrency amount;
  amount.Parse(text);
  StoreValue(amount);
}

void ErBufferCurrency::SetInt64(int64_t value) {
  StoreValue(ECurrency::FromCount(int64_t{static_cast<int32_t>(value)} * 10000));
}

void ErBufferCurrency::GetSampleText(Chaine& out, int length, int decimals, int) const {
  out = NumberSample(length, decimals, 0, 15, false);
}

void ErBufferCurrency::Format(Chaine& out, int length, int decimals, int) const {
  out = Value().Format(decimals, length, MonetaryDecimalSeparator());
}

int16_t ErBufferCurrency::GetResultType(int16_t op, const ErBuffer&, int& width) const {
  width = -1;
  return IsArithmetic(op) ? 20 : -2;
}
