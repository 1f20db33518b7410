#pragma once
// A password field of a record kept only as its Argon2id hash: the clear
// field receives a new password, the write moves it into the hash field
// and wipes it. The representatives' and contacts' passwords go through
// these. Any thread.
#include <cstdint>

struct ChampMotDePasse {
  int clair;       // offset of the clear field (zero-ended text)
  int tailleClair;
  int hash;        // offset of the hash field (zero-ended text)
  int tailleHash;
  bool majuscules = false;  // compared whatever the case: hashed in upper case
};

namespace parties {

// Moves the password typed into the clear field into the hash field and
// wipes the clear field; nothing to do when it is empty. False, the hash
// kept as it was, when the password cannot be hashed or its hash does not
// fit (the clear field is wiped all the same).
bool HacherMotDePasse(uint8_t* record, const ChampMotDePasse& champ);
// True when `password` is the one whose hash the record holds; false
// without a hash or a password.
bool VerifierMotDePasse(const uint8_t* record, const ChampMotDePasse& champ, const char* password);
bool HasMotDePasse(const uint8_t* record, const ChampMotDePasse& champ);
// Removes the password, clear and hashed.
void EffacerMotDePasse(uint8_t* record, const ChampMotDePasse& champ);

}  // namespace parties
