#pragma once
// Passwords kept as Argon2id hashes (libsodium's string form, which carries
// its own salt and costs): nothing gives a password back. Any thread.
#include <string>

// The hash of `password` into `hash`; false (hash untouched) when the
// password is missing or cannot be hashed.
bool HashPassword(const char* password, std::string& hash);
// True when `hash` has the form HashPassword writes: Argon2id, version 19,
// one lane, memory and passes within a small range around the costs it
// uses, salt and hash of its lengths. A stored hash that is not one comes
// from a damaged or forged file: checking it could take any time and
// memory, so it is never checked.
bool IsPasswordHash(const std::string& hash);
// True when `password` is the one `hash` was made from; false at once when
// `hash` is no hash of IsPasswordHash.
bool VerifyPassword(const std::string& hash, const char* password);
// Clears a buffer that held a password, in a way the compiler keeps.
void WipePassword(void* buffer, size_t size);
