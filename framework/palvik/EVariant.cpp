#include "framework/palvik/EVariant.h"

#include <charconv>

int EVariant::GetType() const {
  if (std::holds_alternative<int64_t>(m_value)) return kTypeInt64;
  if (std::holds_alternative<bool>(m_value)) return kTypeBool;
  return kTypeText;
}

int64_t EVariant::AsInt64() const {
  if (const int64_t* number = std::get_if<int64_t>(&m_value)) return *number;
  if (const bool* value = std::get_if<bool>(&m_value)) return *value ? 1 : 0;
  const Chaine& text = std::get<Chaine>(m_value);
  const char* begin = text.GetString();
  const char* end = begin + text.GetLength();
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
  if (end - begin > 1 && *begin == '+' && begin[1] != '-') ++begin;
  int64_t number = 0;
  const auto [stop, error] = std::from_chars(begin, end, number);
  return error == std::errc() && stop == end ? number : 0;
}

Chaine EVariant::AsChaine() const {
  if (const Chaine* text = std::get_if<Chaine>(&m_value)) return *text;
  if (const bool* value = std::get_if<bool>(&m_value)) return Chaine(*value ? "true" : "false");
  Chaine text;
  text.SetInt64(std::get<int64_t>(m_value));
  return text;
}

bool EVariant::AsBool() const {
  if (const bool* value = std::get_if<bool>(&m_value)) return *value;
  if (const int64_t* number = std::get_if<int64_t>(&m_value)) return *number != 0;
  Chaine text = std::get<Chaine>(m_value);
  text.TrimLeftChars(" \t");
  text.TrimRightChars(" \t");
  return text.EqualsNoCase("true") || AsInt64() != 0;
}
