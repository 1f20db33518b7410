#pragma once
// SepaNameTemplate: the SEPA identifier templates of a bank, expanded for
// the message identification, the end-to-end identifications and the
// proposed file names: "$A" the year's last two digits, "$J" the day of
// the year (3 digits), "$X" the company's SEPA file sequence of the day (at
// least 3 digits), "$P" the payment identifier (one payment only); the
// first occurrence of each is replaced, then every ".xml" removed.
//
// The sequence is kept in the company record with its full date: it
// restarts at 1 on a new date and moves on once for each SEPA file
// written. Expanding (a preview as much as a file) writes nothing.
// User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class CSociete;

class SepaNameTemplate {
 public:
  // `text` expanded on `today` with the company's sequence of that day.
  static Chaine Expand(const Chaine& text, CSociete& societe, const EDate& today);
  static Chaine Expand(const Chaine& text, CSociete& societe);
  // The macros alone, with `sequence` for "$X".
  static Chaine ExpandWith(const Chaine& text, const EDate& today, int32_t sequence);
  // The first "$P" of `expanded` replaced by `paymentId` in decimal.
  static Chaine ExpandPaymentId(const Chaine& expanded, uint32_t paymentId);
  // The first "$P" of `expanded` replaced by the payment record's
  // identifier.
  static Chaine ExpandPaymentId(const Chaine& expanded, const uint8_t* paiement);
  // One SEPA file written on `today`: the company's sequence moves on.
  static bool AdvanceDailySequence(CSociete& societe, const EDate& today);
  static bool AdvanceDailySequence(CSociete& societe);
};
