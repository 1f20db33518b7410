#pragma once
// EIBAN: an international bank account number (ISO 13616) as the records
// store it, 37 bytes: the country code, the check digits and the national
// account number, each zero-terminated. Valid when the parts have their
// form, the whole has the length of its country's IBANs in the IBAN registry
// and passes the ISO 7064 mod 97 check.
#include "base/Chaine.h"

class EIBAN {
 public:
  static constexpr int kCountryWidth = 3;
  static constexpr int kCheckWidth = 3;
  static constexpr int kContentWidth = 31;

  EIBAN() = default;
  // The IBAN written in `text`, blanks and case aside.
  explicit EIBAN(const Chaine& text) { SetText(text); }

  // Splits the text, blanks removed and upper-cased, into its parts; a
  // national part longer than 30 characters is cut.
  void SetText(const Chaine& text);
  void Clear();
  // The IBAN of a French bank identity: bank code (5 digits), branch code
  // (5 digits), account number (11 letters or digits) and key (2 digits),
  // shorter parts taken with leading zeros, blanks and case aside. False,
  // and the IBAN left as it was, when a part does not fit or all are empty.
  bool SetRIB(const Chaine& bank, const Chaine& branch, const Chaine& account, const Chaine& key);

  Chaine GetCountry() const { return Chaine(m_country, kCountryWidth, true); }
  Chaine GetCheckDigits() const { return Chaine(m_check, kCheckWidth, true); }
  // The national account number (the IBAN without country and check).
  Chaine Content() const { return Chaine(m_content, kContentWidth, true); }
  // The parts joined, without blanks.
  Chaine GetText() const;
  // In groups of four characters: "FR76 3000 6000 0112 3456 7890 189".
  Chaine GetPrintable() const;

  bool IsEmpty() const;
  bool IsValid() const;
  // The same account: the same parts.
  bool operator==(const EIBAN& other) const;
  bool operator!=(const EIBAN& other) const { return !(*this == other); }

 private:
  char m_country[kCountryWidth] = {};
  char m_check[kCheckWidth] = {};
  char m_content[kContentWidth] = {};
};
static_assert(sizeof(EIBAN) == 37, "an IBAN takes 37 bytes of a record");
