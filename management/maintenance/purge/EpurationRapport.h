#pragma once
// The report lines of a data purge, one per kind of document or payment
// deleted: the period chosen, then the identities deleted (every one when
// few, the first and the last when many).
#include <cstdint>
#include <map>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

// The identity of a document or a payment: its prefix (up to 3
// characters, zero-terminated) and its number.
struct SGNumeros {
  char prefix[4] = {0, 0, 0, 0};
  int32_t number = 0;
};
static_assert(sizeof(SGNumeros) == 8, "SGNumeros is the 8 bytes of a record's identity");

// The deleted payments of one kind by payment date, each date's in the
// order of deletion.
using EpurationPaiements = std::map<EDate, std::vector<SGNumeros>>;

// "Du <from> Au <to>" and a line feed; then, for 10 identities or more,
// "Du <first> Au <last>" (each "<prefix> <number>"; left out when either
// is no identity: empty prefix and 0), for fewer each identity followed
// by a blank (those that are no identity left out); trimmed, then two line
// feeds.
Chaine FormatPurgedRange(const EDate& from, const EDate& to, const std::vector<SGNumeros>& list);
// "Du <from> Au <to>" and a line feed; then, for fewer than 10 dates and
// no more than 9 payments, each payment in date order then in the order
// of deletion as "<prefix> <number> (<date>)" and a blank (no identity
// left out), trimmed, then two line feeds. More dates or payments: the
// first line alone.
Chaine FormatPurgedPayments(const EDate& from, const EDate& to, const EpurationPaiements& map);
