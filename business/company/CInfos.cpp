#include "business/company/CInfos.h"

#include <cstring>

#include "data/TextHelpers.h"

namespace {
constexpr int kTailleAdresse = 100;
}

CInfos::CInfos(ESchema* schema) : EDataTable(kTableId, schema) {}

void CInfos::CalcExtensions() {
  EDataTable::CalcExtensions();
  char* r = static_cast<char*>(GetBuffer());
  for (int offset : kLignes) std::memset(r + offset, 0, kTailleLigne);
  SplitAddressLines(Chaine(r + kAdresse, kTailleAdresse, true), r + kLignes[0], r + kLignes[1], r + kLignes[2]);
}
