#include "framework/palvik/EVariant.h"

int EVariant::GetType() const {
  if (std::holds_alternative<int64_t>(m_value)) return kTypeInt64;
  if (std::holds_alternative<bool>(m_value)) return kTypeBool;
  return kTypeText;
}

int64_t EVariant::AsInt64() const {
  if (const int64_t* number = std::get_if<int64_t>(&m_value)) return *number;
  if (const bool* value = std::get_if<bool>(&m_value)) return *value ? 1 : 0;
  const Chaine& text = std::get<Chaine>(m_value);
  return text.IsInt64() ? text.ToInt64() : 0;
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
