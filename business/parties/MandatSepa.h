#pragma once
// The direct-debit mandates a customer keeps, one beside each of its four
// bank accounts: reference, signature date and sequence (0 not given, then
// one-off, first, recurrent, final).
#include <cstdint>

#include "dict/Client.h"

namespace mandat {

inline constexpr int kNbMandats = 4;
inline constexpr uint8_t kDerniereSequence = 4;
// The sequences as the choices show them, by their value.
inline constexpr const char* kSequences[kDerniereSequence + 1] = {
    " ", "Prélèvement ponctuel (ONE-OFF)", "Premier prélèvement d’une série (FIRST)",
    "Prélèvement suivant d’une série (RECURRENT)", "Dernier prélèvement d’une série (FINAL)"};

struct Champs {
  DFieldLayout reference, signature, sequence;
};
// The fields of mandate `n` (0 to 3) of the customer record.
inline constexpr Champs kMandats[kNbMandats] = {
    {dict::Client::RefMandat0, dict::Client::DateSignatureMandat0, dict::Client::SequenceMandat0},
    {dict::Client::RefMandat1, dict::Client::DateSignatureMandat1, dict::Client::SequenceMandat1},
    {dict::Client::RefMandat2, dict::Client::DateSignatureMandat2, dict::Client::SequenceMandat2},
    {dict::Client::RefMandat3, dict::Client::DateSignatureMandat3, dict::Client::SequenceMandat3}};

}  // namespace mandat
