#include "business/parties/MotDePasseHache.h"

#include <cstring>
#include <string>

#include "framework/quenti/EPasswordHash.h"

namespace {

void Majuscules(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace

namespace parties {

bool HacherMotDePasse(uint8_t* record, const ChampMotDePasse& champ) {
  if (!record) return false;
  char* field = reinterpret_cast<char*>(record + champ.clair);
  if (!field[0]) return true;
  std::string password(field, strnlen(field, static_cast<size_t>(champ.tailleClair)));
  WipePassword(field, static_cast<size_t>(champ.tailleClair));
  if (champ.majuscules) Majuscules(password);
  std::string hash;
  const bool ok = HashPassword(password.c_str(), hash) && hash.size() < static_cast<size_t>(champ.tailleHash);
  WipePassword(password.data(), password.size());
  if (!ok) return false;
  std::memset(record + champ.hash, 0, static_cast<size_t>(champ.tailleHash));
  std::memcpy(record + champ.hash, hash.data(), hash.size());
  return true;
}

bool VerifierMotDePasse(const uint8_t* record, const ChampMotDePasse& champ, const char* password) {
  if (!password || !HasMotDePasse(record, champ)) return false;
  const auto* stored = reinterpret_cast<const char*>(record + champ.hash);
  const std::string hash(stored, strnlen(stored, static_cast<size_t>(champ.tailleHash)));
  std::string clair(password);
  if (champ.majuscules) Majuscules(clair);
  const bool ok = VerifyPassword(hash, clair.c_str());
  WipePassword(clair.data(), clair.size());
  return ok;
}

bool HasMotDePasse(const uint8_t* record, const ChampMotDePasse& champ) {
  return record && record[champ.hash] != 0;
}

void EffacerMotDePasse(uint8_t* record, const ChampMotDePasse& champ) {
  if (!record) return;
  WipePassword(record + champ.clair, static_cast<size_t>(champ.tailleClair));
  std::memset(record + champ.hash, 0, static_cast<size_t>(champ.tailleHash));
}

}  // namespace parties
