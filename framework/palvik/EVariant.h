#pragma once
// EVariant: one value of three kinds, a 64-bit integer, a text or a
// switch, as the configuration stores keep them. Each kind reads as the
// others: a number as its signed decimal text, a switch as "true"/"false"
// or 1/0, a text as the number or switch it spells.
#include <cstdint>
#include <variant>

#include "base/Chaine.h"

class EVariant {
 public:
  // Type codes of the kinds.
  static constexpr int kTypeText = 8;
  static constexpr int kTypeBool = 11;
  static constexpr int kTypeInt64 = 26;

  // The empty text.
  EVariant() : m_value(Chaine()) {}
  EVariant(const Chaine& text) : m_value(text) {}
  EVariant(const char* text) : m_value(Chaine(text)) {}
  explicit EVariant(int64_t number) : m_value(number) {}
  explicit EVariant(int number) : m_value(static_cast<int64_t>(number)) {}
  explicit EVariant(bool value) : m_value(value) {}

  int GetType() const;
  // A text gives its signed decimal number (blanks around it allowed), 0
  // when it holds none; a switch gives 1 or 0.
  int64_t AsInt64() const;
  // A number gives its signed decimal text, a switch "true" or "false".
  Chaine AsChaine() const;
  // A text is true when it is "true" (any case) or a number other than 0.
  bool AsBool() const;

  bool operator==(const EVariant& other) const { return m_value == other.m_value; }

 private:
  std::variant<int64_t, Chaine, bool> m_value;
};
