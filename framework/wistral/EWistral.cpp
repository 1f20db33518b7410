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
};

CurrentUser& User() {
  static CurrentUser* user = new CurrentUser;  // lives until the process ends
  return *user;
}

Chaine SystemUserCode() {
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) return Chaine(entry->pw_name);
  return Chaine("uid") + FormatInteger(static_cast<int>(getuid()));
}

}  // namespace

Chaine EWistral::GetCurrentUserCode() {
  CurrentUser& user = User();
  std::lock_guard<std::mutex> lock(user.guard);
  return user.loggedIn ? user.code : SystemUserCode();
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
