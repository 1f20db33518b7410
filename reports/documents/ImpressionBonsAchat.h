#pragma once
// The print of generated vouchers: the report "BonsAchat" (its first model)
// over the voucher records of a list of positions, section 0 once per
// voucher, the condition "ChequeCadeau" set in mode 2 (gift cheques).
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

// On the current printer, or as a PDF file at `pdf` when given. True when
// the report ran to its end.
bool ImprimerBonsAchat(const std::vector<int32_t>& bons, int mode, const Chaine& pdf = Chaine());
