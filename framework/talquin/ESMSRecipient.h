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

 private:
  Chaine m_number;
  Chaine m_country;
  Chaine m_name;
  int m_options = -1;
};
