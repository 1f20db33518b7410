#include "data/BankText.h"

#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"

bool SameIban(const EIBAN& a, const EIBAN& b) {
  if (a.IsValid() && b.IsValid()) return a == b;
  return a.GetCountry().EqualsNoCase(b.GetCountry()) && a.GetCheckDigits().EqualsNoCase(b.GetCheckDigits()) &&
         a.Content().EqualsNoCase(b.Content());
}

bool SameBic(const EBIC& a, const EBIC& b) {
  if (a.IsValid() && b.IsValid()) return a == b;
  return a.GetBank().EqualsNoCase(b.GetBank()) && a.GetCountry().EqualsNoCase(b.GetCountry()) &&
         a.GetLocation().EqualsNoCase(b.GetLocation()) && a.GetBranch().EqualsNoCase(b.GetBranch());
}

Chaine IbanText(const EIBAN& iban) {
  return iban.IsValid() ? iban.GetPrintable() : iban.GetCountry() + iban.GetCheckDigits() + iban.Content();
}

Chaine BicText(const EBIC& bic) {
  return bic.IsValid() ? bic.GetText() : bic.GetBank() + bic.GetCountry() + bic.GetLocation() + bic.GetBranch();
}
