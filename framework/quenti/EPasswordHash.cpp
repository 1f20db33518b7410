#include "framework/quenti/EPasswordHash.h"

#include <sodium.h>

#include <cstring>
#include <string_view>

namespace {

// The costs HashPassword uses: memory in KiB, as the string gives it.
constexpr unsigned long long kMemoryKib = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
constexpr unsigned long long kPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
// Unpadded base64 lengths of the salt and of the hash.
constexpr size_t kSaltChars = (crypto_pwhash_SALTBYTES * 4 + 2) / 3;
constexpr size_t kHashBytes = 32;  // what libsodium's string form keeps
constexpr size_t kHashChars = (kHashBytes * 4 + 2) / 3;

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

bool Take(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// A decimal number without sign or leading zero, of at most 10 digits.
bool TakeNumber(std::string_view& text, unsigned long long& value) {
  size_t digits = 0;
  value = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    if (digits == 10) return false;
    value = value * 10 + static_cast<unsigned>(text[digits] - '0');
    ++digits;
  }
  if (digits == 0 || (digits > 1 && text[0] == '0')) return false;
  text.remove_prefix(digits);
  return true;
}

bool TakeBase64(std::string_view& text, size_t length) {
  if (text.size() < length) return false;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'))
      return false;
  }
  text.remove_prefix(length);
  return true;
}

}  // namespace

bool HashPassword(const char* password, std::string& hash) {
  if (!password || !SodiumReady()) return false;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password, std::strlen(password), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    return false;
  hash = out;
  return true;
}

bool IsPasswordHash(const std::string& hash) {
  std::string_view text(hash);
  unsigned long long memory = 0, passes = 0, lanes = 0;
  const bool form = Take(text, "$argon2id$v=19$m=") && TakeNumber(text, memory) && Take(text, ",t=") &&
                    TakeNumber(text, passes) && Take(text, ",p=") && TakeNumber(text, lanes) && Take(text, "$") &&
                    TakeBase64(text, kSaltChars) && Take(text, "$") && TakeBase64(text, kHashChars) && text.empty();
  return form && lanes == 1 && memory >= kMemoryKib / 8 && memory <= kMemoryKib * 2 && passes >= 1 &&
         passes <= kPasses * 2;
}

bool VerifyPassword(const std::string& hash, const char* password) {
  if (!password || !IsPasswordHash(hash) || !SodiumReady()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password, std::strlen(password)) == 0;
}

void WipePassword(void* buffer, size_t size) {
  if (buffer && size) sodium_memzero(buffer, size);
}
