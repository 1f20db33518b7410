#pragma once
// UserFromView: the salesperson shown in the register's salesperson window
// as a user of the login library, for the time of one password change: its
// name and code are those the window shows, its password the one the
// window's record holds. A password it is given goes into the window's
// record as its hash only, and the window becomes modified; the same
// password as before changes nothing. User-interface thread.
#include "framework/wistral/IUser.h"

namespace caisse {

class CRepresentantView;

class UserFromView : public IUser, public virtual ECountedUnknown {
 public:
  explicit UserFromView(CRepresentantView& view) : m_view(view) {}

  Chaine GetCode() const override;
  bool IsActive() const override { return true; }
  bool IsAdministrator() const override { return false; }
  Chaine GetName() const override;
  bool CheckPassword(const char* password) override;
  bool HasRight(int32_t) const override { return false; }
  // False, nothing changed, when the window cannot be modified, the
  // password is too long or it cannot be hashed.
  bool SetPassword(const char* password) override;
  bool GetLoginUser(sZelkLoginUser*) const override { return false; }

 private:
  ~UserFromView() override = default;
  CRepresentantView& m_view;
};

}  // namespace caisse
