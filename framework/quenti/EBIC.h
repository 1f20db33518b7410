#pragma once
// EBIC: a bank identifier code (ISO 9362) as the records store it, 15
// bytes: the bank (4 letters), the country (2 letters), the location (2
// letters or digits) and the branch (3 letters or digits, or none for the
// main office), each zero-terminated.
#include "base/Chaine.h"

class EBIC {
 public:
  static constexpr int kBankWidth = 5;
  static constexpr int kCountryWidth = 3;
  static constexpr int kLocationWidth = 3;
  static constexpr int kBranchWidth = 4;

  EBIC() = default;
  // The BIC written in `text`, blanks and case aside.
  explicit EBIC(const Chaine& text) { SetText(text); }

  // Splits the text, blanks removed and upper-cased, into its parts. A text
  // of more than 11 characters is no BIC: the BIC is left empty.
  void SetText(const Chaine& text);
  void Clear();

  Chaine GetBank() const { return Chaine(m_bank, kBankWidth, true); }
  Chaine GetCountry() const { return Chaine(m_country, kCountryWidth, true); }
  Chaine GetLocation() const { return Chaine(m_location, kLocationWidth, true); }
  Chaine GetBranch() const { return Chaine(m_branch, kBranchWidth, true); }
  // The 8 or 11 characters of the code.
  Chaine GetText() const;

  bool IsEmpty() const;
  bool IsValid() const;
  // The same office; no branch is the main office "XXX".
  bool operator==(const EBIC& other) const;
  bool operator!=(const EBIC& other) const { return !(*this == other); }

 private:
  char m_bank[kBankWidth] = {};
  char m_country[kCountryWidth] = {};
  char m_location[kLocationWidth] = {};
  char m_branch[kBranchWidth] = {};
};
static_assert(sizeof(EBIC) == 15, "a BIC takes 15 bytes of a record");
