#include "data/ErBufferInteger.h"

#include <limits>

#include "base/ELoc.h"

namespace {

// The count of '9' in the sample text of a value of `bytes` bytes.
constexpr int SampleDigits(int bytes) { return bytes == 1 ? 3 : bytes == 2 ? 5 : 9; }

// The sign and magnitude of the integer `text` gives; false when the
// magnitude passes 64 bits.
bool ErIntegerTextMagnitude(const Chaine& text, bool* negative, uint64_t* magnitude) {
  *negative = false;
  *magnitude = 0;
  int i = 0;
  const int length = text.GetLength();
  const auto skipBlanks = [&] {
    while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skipBlanks();
  if (i < length && (text[i] == '-' || text[i] == '+')) *negative = text[i++] == '-';
  for (skipBlanks(); i < length && text[i] >= '0' && text[i] <= '9'; skipBlanks()) {
    const uint64_t digit = static_cast<uint64_t>(text[i++] - '0');
    if (*magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
    *magnitude = *magnitude * 10 + digit;
  }
  return true;
}

template <class T>
bool ErIntegerMagnitudeFits(bool negative, uint64_t magnitude) {
  if (magnitude == 0) return true;
  if (negative) {
    if constexpr (std::is_unsigned_v<T>)
      return false;
    else
      return magnitude - 1 <= static_cast<uint64_t>(std::numeric_limits<T>::max());
  }
  return magnitude <= static_cast<uint64_t>(std::numeric_limits<T>::max());
}

}  // namespace

bool IntegerTextFits(int16_t type, const Chaine& text) {
  bool negative;
  uint64_t magnitude;
  const auto fits = [&](auto sample) {
    return ErIntegerTextMagnitude(text, &negative, &magnitude) &&
           ErIntegerMagnitudeFits<decltype(sample)>(negative, magnitude);
  };
  switch (type) {
    case 13: return fits(int8_t{});
    case 14: return fits(uint8_t{});
    case 15: return fits(int16_t{});
    case 16: return fits(uint16_t{});
    case 1: case 22: return fits(int32_t{});
    case 18: return fits(uint32_t{});
    case 26: return fits(int64_t{});
    case 27: return fits(uint64_t{});
    default: return true;
  }
}

template <class T, int16_t Type>
T ErBufferInteger<T, Type>::ReadOther(const ErBuffer& other) {
  if constexpr (std::is_same_v<T, int8_t>) return other.GetInt8();
  if constexpr (std::is_same_v<T, uint8_t>) return other.GetUInt8();
  if constexpr (std::is_same_v<T, int16_t>) return other.GetInt16();
  if constexpr (std::is_same_v<T, uint16_t>) return other.GetUInt16();
  if constexpr (std::is_same_v<T, int32_t>) return static_cast<int32_t>(other.GetInt64());
  if constexpr (std::is_same_v<T, uint32_t>) return static_cast<uint32_t>(other.GetUInt64());
  if constexpr (std::is_same_v<T, int64_t>) return other.GetInt64();
  if constexpr (std::is_same_v<T, uint64_t>) return other.GetUInt64();
}

template <class T, int16_t Type>
void ErBufferInteger<T, Type>::CopyFrom(const ErBuffer& other) {
  if (other.GetType() == Type) StoreValue(static_cast<const ErBufferInteger&>(other).Value());
}

template <class T, int16_t Type>
void ErBufferInteger<T, Type>::SetText(const Chaine& text) {
  if constexpr (std::is_same_v<T, uint32_t>)
    StoreValue(text.ToUInt());
  else if constexpr (std::is_same_v<T, int64_t>)
    StoreValue(text.ToInt64());
  else if constexpr (std::is_same_v<T, uint64_t>)
    StoreValue(text.ToUInt64());
  else
    StoreValue(static_cast<T>(text.ToInt()));
}

template <class T, int16_t Type>
void ErBufferInteger<T, Type>::SetMax() {
  StoreValue(std::numeric_limits<T>::max());
}

template <class T, int16_t Type>
void ErBufferInteger<T, Type>::SetMin() {
  StoreValue(std::numeric_limits<T>::min());
}

template <class T, int16_t Type>
void ErBufferInteger<T, Type>::GetSampleText(Chaine& out, int length, int, int) const {
  constexpr int digits = SampleDigits(sizeof(T));
  out = Chaine('9', length > 0 && length < digits ? length : digits);
}

template <class T, int16_t Type>
void ErBufferInteger<T, Type>::Format(Chaine& out, int length, int, int) const {
  out = GetText();
  CutText(out, length);
}

template <class T, int16_t Type>
double ErBufferInteger<T, Type>::GetDouble() const {
  if constexpr (std::is_same_v<T, uint64_t>)
    return static_cast<double>(static_cast<int64_t>(Value()));
  else
    return static_cast<double>(Value());
}

template <class T, int16_t Type>
Chaine ErBufferInteger<T, Type>::GetText() const {
  Chaine text;
  if constexpr (std::is_same_v<T, uint32_t>)
    text.SetUInt(Value());
  else if constexpr (std::is_same_v<T, int64_t>)
    text.SetInt64(Value());
  else if constexpr (std::is_same_v<T, uint64_t>)
    text.SetUInt64(Value());
  else
    text.SetInt(Value());
  return text;
}

// Sums, differences and products are taken modulo 2^64 and cut to T, which
// is the two's complement wrap at T's width without signed overflow.
template <class T, int16_t Type>
void ErBufferInteger<T, Type>::Add(const ErBuffer& other) {
  StoreValue(static_cast<T>(static_cast<uint64_t>(Value()) + static_cast<uint64_t>(ReadOther(other))));
}

template <class T, int16_t Type>
void ErBufferInteger<T, Type>::Subtract(const ErBuffer& other) {
  StoreValue(static_cast<T>(static_cast<uint64_t>(Value()) - static_cast<uint64_t>(ReadOther(other))));
}

template <class T, int16_t Type>
void ErBufferInteger<T, Type>::Multiply(const ErBuffer& other) {
  StoreValue(static_cast<T>(static_cast<uint64_t>(Value()) * static_cast<uint64_t>(ReadOther(other))));
}

template <class T, int16_t Type>
void ErBufferInteger<T, Type>::Divide(const ErBuffer& other) {
  const T divisor = ReadOther(other);
  if (divisor == 0) {
    StoreValue(T{0});
    return;
  }
  if constexpr (std::is_signed_v<T>) {
    if (divisor == -1) {
      StoreValue(static_cast<T>(uint64_t{0} - static_cast<uint64_t>(Value())));
      return;
    }
  }
  StoreValue(static_cast<T>(Value() / divisor));
}

template <class T, int16_t Type>
int16_t ErBufferInteger<T, Type>::GetResultType(int16_t op, const ErBuffer& other, int& width) const {
  width = -1;
  switch (op) {
    case '+':
    case '-':
    case '*': return other.GetArithmeticType();
    case '/': return 2;
    default: return -2;
  }
}

template <class T, int16_t Type>
int16_t ErBufferInteger<T, Type>::GetArithmeticType() const {
  if constexpr (std::is_same_v<T, int64_t>) return 26;
  if constexpr (std::is_same_v<T, uint64_t>) return 27;
  return 1;
}

template class ErBufferInteger<int8_t, 13>;
template class ErBufferInteger<uint8_t, 14>;
template class ErBufferInteger<int16_t, 15>;
template class ErBufferInteger<uint16_t, 16>;
template class ErBufferInteger<int32_t, 1>;
template class ErBufferInteger<uint32_t, 18>;
template class ErBufferInteger<int32_t, 22>;
template class ErBufferInteger<int64_t, 26>;
template class ErBufferInteger<uint64_t, 27>;

template <class T, int16_t Type>
void ErBufferTruth<T, Type>::CopyFrom(const ErBuffer& other) {
  if (other.GetType() == Type) StoreValue(static_cast<const ErBufferTruth&>(other).Value());
}

template <class T, int16_t Type>
void ErBufferTruth<T, Type>::Assign(const ErBuffer& other) {
  // A four-byte truth value takes a one-byte one as it is stored.
  if (sizeof(T) > 1 && other.GetType() == 19)
    StoreValue(static_cast<T>(other.GetUInt8()));
  else
    StoreValue(static_cast<T>(other.GetBool() ? 1 : 0));
}

template <class T, int16_t Type>
void ErBufferTruth<T, Type>::SetText(const Chaine& text) {
  bool value = false;
  if (ELoc::ParseBool(text, &value)) StoreValue(static_cast<T>(value ? 1 : 0));
}

template <class T, int16_t Type>
void ErBufferTruth<T, Type>::GetSampleText(Chaine& out, int length, int, int) const {
  out = length < 0 ? Chaine() : Chaine("ABC");
  CutText(out, length);
}

template <class T, int16_t Type>
void ErBufferTruth<T, Type>::Format(Chaine& out, int length, int, int) const {
  out = GetText();
  CutText(out, length);
}

template <class T, int16_t Type>
Chaine ErBufferTruth<T, Type>::GetText() const {
  return ELoc::GetYesNoWord(Value() != 0);
}

template <class T, int16_t Type>
int16_t ErBufferTruth<T, Type>::GetResultType(int16_t op, const ErBuffer&, int& width) const {
  width = -1;
  switch (op) {
    case '+':
    case '-':
    case '*': return 1;
    case '/': return 2;
    default: return -2;
  }
}

template class ErBufferTruth<uint8_t, 19>;
template class ErBufferTruth<int32_t, 6>;
