#pragma once
// EWistral: who works in this session and what the user may do. The login
// sets the user and the rights granted to the user; until a login was
// made, the session's system user works alone and holds every right, as in
// an installation of one user. A shared library, so that every library of
// the process sees one user.
#include <functional>
#include <set>

#include "base/Chaine.h"

class EWistral {
 public:
  // The user's code: stable for a user (the system user's login name when
  // no login was made).
  static Chaine GetCurrentUserCode();
  // True when the current user holds right `right`.
  static bool HasRight(int right);
  // Makes `code` the current user with exactly `rights`, or with every
  // right for an administrator.
  static void SetCurrentUser(const Chaine& code, const std::set<int>& rights, bool admin = false);
  // Makes `code` the current user whose rights `hasRight` answers (every
  // right for an administrator).
  static void SetCurrentUserAsking(const Chaine& code, std::function<bool(int)> hasRight, bool admin);
  // True when the current user holds every right.
  static bool IsCurrentUserAdmin();
  // Back to the session's system user with every right (logout).
  static void ResetCurrentUser();
};
