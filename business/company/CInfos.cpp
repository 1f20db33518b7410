#include "business/company/CInfos.h"

#include <algorithm>
#include <cstring>

#include "data/TextHelpers.h"
#include "dict/Infos.h"

namespace {
constexpr int kTailleAdresse = dict::Infos::Adresse.width;
}

CInfos::CInfos(ESchema* schema) : EDataTable(kTableId, schema) {}

void CInfos::CalcExtensions() {
  EDataTable::CalcExtensions();
  char* r = static_cast<char*>(GetBuffer());
  for (int offset : kLignes) std::memset(r + offset, 0, kTailleLigne);
  SplitAddressLines(Chaine(r + kAdresse, kTailleAdresse, true), r + kLignes[0], r + kLignes[1], r + kLignes[2]);
}

bool CInfos::GetMotDePasse(const void* record, std::string& hash) {
  const auto* r = static_cast<const char*>(record);
  hash.assign(r + kHashMotDePasse, strnlen(r + kHashMotDePasse, kHashMotDePasseSize));
  return r[kMotDePasseEnregistre] != 0;
}

void CInfos::SetMotDePasse(void* record, const std::string& hash) {
  auto* r = static_cast<char*>(record);
  std::memset(r + kHashMotDePasse, 0, kHashMotDePasseSize);
  std::memcpy(r + kHashMotDePasse, hash.data(), std::min(hash.size(), static_cast<size_t>(kHashMotDePasseSize - 1)));
  r[kMotDePasseEnregistre] = 1;
}

bool CInfos::GetAvecUtilisateurs(const void* record) { return static_cast<const char*>(record)[kAvecUtilisateurs] != 0; }

void CInfos::SetAvecUtilisateurs(void* record) { static_cast<char*>(record)[kAvecUtilisateurs] = 1; }
