#include "business/company/CDossier.h"
#include "data/GTableClasses.h"

#include <cstring>

namespace {

// A stored account: up to 15 characters.
size_t Longueur(const char* field) { return strnlen(field, CDossier::kTailleCompte - 1); }

bool CommencePar(const char* account, const char* root) { return std::strncmp(account, root, Longueur(root)) == 0; }

}  // namespace

CDossier::CDossier() : GDataTable(kTableId, nullptr, 1, 254, false) {}

bool CDossier::IsCompteRacine1(const char* account) const {
  return CommencePar(account, static_cast<const char*>(GetBuffer()) + kRacine1);
}

bool CDossier::IsCompteRacine2(const char* account) const {
  return CommencePar(account, static_cast<const char*>(GetBuffer()) + kRacine2);
}

bool CDossier::IsCompteDansPlage(const char* account) const {
  const char* first = static_cast<const char*>(GetBuffer()) + kPremierCompte;
  const char* last = static_cast<const char*>(GetBuffer()) + kDernierCompte;
  return std::strncmp(account, first, Longueur(first)) >= 0 && std::strncmp(account, last, Longueur(last)) <= 0;
}

TRALON_TABLE_CLASS(CDossier);
