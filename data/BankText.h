#pragma once
// Comparisons and texts of bank identifiers that also serve for numbers
// the checks refuse (accounts typed in before the checks, foreign forms).
#include "base/Chaine.h"

class EBIC;
class EIBAN;

// The same account: as the IBAN check compares them when both are valid,
// else the same country, check digits and national part, ignoring case.
bool SameIban(const EIBAN& a, const EIBAN& b);
// The same office: as the BIC compares them when both are valid, else the
// same four parts, ignoring case.
bool SameBic(const EBIC& a, const EBIC& b);
// The printable IBAN when valid, else its parts joined.
Chaine IbanText(const EIBAN& iban);
// The BIC's code when valid, else its parts joined.
Chaine BicText(const EBIC& bic);
