#pragma once
// Passwords kept as Argon2id hashes (libsodium's string form, which carries
// its own salt and costs): nothing gives a password back. Any thread.
#include <string>

// The hash of `password` into `hash`; false (hash untouched) when the
// password is missing or cannot be hashed.
bool HashPassword(const char* password, std::string& hash);
// True when `password` is the one `hash` was made from.
bool VerifyPassword(const std::string& hash, const char* password);
// Clears a buffer that held a password, in a way the compiler keeps.
void WipePassword(void* buffer, size_t size);
