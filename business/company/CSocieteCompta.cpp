#include "business/company/CSocieteCompta.h"

#include <cstring>

namespace {
constexpr unsigned kCompteDefaut = 64468;
}  // namespace

CSocieteCompta::CSocieteCompta() : GDataTable(kTableId) {}

void CSocieteCompta::InitBuffer() {
  GDataTable::InitBuffer();
  auto* record = static_cast<char*>(GetBuffer());
  if (!record || GetSizeBuffer() < kRecordSize) return;
  Chaine account;
  account.LoadString(kCompteDefaut);
  for (int i = 0; i < kNbComptes; ++i) account.CopyToBuffer(record + kCompteTVAIntracom + kTailleCompte * i, kTailleCompte, 0);
}

long CSocieteCompta::InitSocieteCompta(int16_t numSociete) {
  const long position = GetFirst();
  if (position >= 0) return position;
  InitBuffer();
  std::memcpy(static_cast<char*>(GetBuffer()) + kNumSociete, &numSociete, sizeof numSociete);
  return Insert();
}

Chaine CSocieteCompta::GetCompteTVAIntracom(int code) const {
  const auto* record = static_cast<const char*>(GetBuffer());
  if (!record || code < 0 || code >= kNbComptes || GetCurrent() < 0) return Chaine();
  return Chaine(record + kCompteTVAIntracom + kTailleCompte * code, kTailleCompte, true);
}
