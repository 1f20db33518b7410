#include "framework/quenti/EPasswordHash.h"

#include <sodium.h>

#include <cstring>

namespace {

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

bool HashPassword(const char* password, std::string& hash) {
  if (!password || !SodiumReady()) return false;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password, std::strlen(password), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return false;
  hash = out;
  return true;
}

bool VerifyPassword(const std::string& hash, const char* password) {
  if (hash.empty() || !password || !SodiumReady()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password, std::strlen(password)) == 0;
}

void WipePassword(void* buffer, size_t size) {
  if (buffer && size) sodium_memzero(buffer, size);
}
