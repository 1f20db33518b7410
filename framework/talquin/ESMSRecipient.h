#pragma once
// ESMSRecipient: who an SMS or a call goes to: the mobile number, the ISO
// code of the number's country and the name shown for it.
#include "base/Chaine.h"

class ESMSRecipient {
 public:
  ESMSRecipient() = default;
  // `options` is kept for the sending (-1: the provider's defaults).
  ESMSRecipient(const Chaine& number, const Chaine& country, const Chaine& name, int options = -1)
      : m_number(number), m_country(country), m_name(name), m_options(options) {}
  virtual ~ESMSRecipient() = default;
  ESMSRecipient(const ESMSRecipient&) = default;
  ESMSRecipient& operator=(const ESMSRecipient&) = default;

  const Chaine& GetNumber() const { return m_number; }
  const Chaine& GetCountry() const { return m_country; }
  const Chaine& GetName() const { return m_name; }
  int GetOptions() const { return m_options; }
  // A number the providers can take: digits (blanks, dots, dashes and
  // brackets aside), an optional leading "+", 6 to 15 of them.
  bool IsValid() const;
  // The same telephone: the same digits in the same country.
  bool operator==(const ESMSRecipient& other) const;

  static constexpr int kMinDigits = 6, kMaxDigits = 15;

 private:
  Chaine m_number;
  Chaine m_country;
  Chaine m_name;
  int m_options = -1;
};
