#include "framework/wistral/EWistral.h"

#include <pwd.h>
#include <unistd.h>

#include <mutex>

#include "base/NumberText.h"

namespace {

struct CurrentUser {
  std::mutex guard;
  bool loggedIn = false;
  bool admin = false;
  Chaine code;
  std::set<int> rights;
  std::function<bool(int)> hasRight;  // when the user's rights are asked of him
  // The process's user's name, looked up once for its user id
  // (SystemUserCode).
  uid_t systemUid = static_cast<uid_t>(-1);
  Chaine systemCode;
};

CurrentUser& User() {
  static CurrentUser* user = new CurrentUser;  // lives until the process ends
  return *user;
}

// The name of the process's user, looked up once for its user id: asked
// at every record that carries its author, the look-up reads the system's
// user database. Called under the guard of `user`.
Chaine SystemUserCode(CurrentUser& user) {
  const uid_t uid = getuid();
  if (uid != user.systemUid || user.systemCode.IsEmpty()) {
    if (const passwd* entry = getpwuid(uid); entry && entry->pw_name)
      user.systemCode = Chaine(entry->pw_name);
    else
      user.systemCode = Chaine("uid") + FormatInteger(static_cast<int>(uid));
    user.systemUid = uid;
  }
  return user.systemCode;
}

}  // namespace

Chaine EWistral::GetCurrentUserCode() {
  CurrentUser& user = User();
  std::lock_guard<std::mutex> lock(user.guard);
  return user.loggedIn ? user.code : SystemUserCode(user);
}

bool EWistral::HasRight(int right) {
  CurrentUser& user = User();
  std::lock_guard<std::mutex> lock(user.guard);
  return !user.loggedIn || user.admin || user.rights.count(right) != 0 || (user.hasRight && user.hasRight(right));
}

bool EWistral::IsCurrentUserAdmin() {
  CurrentUser& user = User();
  std::lock_guard<std::mutex> lock(user.guard);
  return !user.loggedIn || user.admin;
}

void EWistral::SetCurrentUser(const Chaine& code, const std::set<int>& rights, bool admin) {
  CurrentUser& user = User();
  std::lock_guard<std::mutex> lock(user.guard);
  user.loggedIn = true;
  user.admin = admin;
  user.code = code;
  user.rights = rights;
  user.hasRight = nullptr;
}

void EWistral::SetCurrentUserAsking(const Chaine& code, std::function<bool(int)> hasRight, bool admin) {
  CurrentUser& user = User();
  std::lock_guard<std::mutex> lock(user.guard);
  user.loggedIn = true;
  user.admin = admin;
  user.code = code;
  user.rights.clear();
  user.hasRight = std::move(hasRight);
}

void EWistral::ResetCurrentUser() {
  CurrentUser& user = User();
  std::lock_guard<std::mutex> lock(user.guard);
  user.loggedIn = false;
  user.admin = false;
  user.code.Empty();
  user.rights.clear();
  user.hasRight = nullptr;
}
