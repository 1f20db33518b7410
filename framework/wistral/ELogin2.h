#pragma once
// ELogin2: the login of the session: who the user is, checked against the
// users of a list object (IUserList) handed over by whoever opens a dossier
// (the back office's users file, the register's salespersons). The user
// then becomes the current user of EWistral with the user's rights.
// Reached through GetELogin(); user-interface thread only.
#include "base/Chaine.h"
#include "framework/wistral/EUserList.h"
#include "framework/wistral/IUser.h"

class QWidget;

class ELogin2 {
 public:
  ~ELogin2();

  // Whether the program logs its users in.
  void SetZelkLoginSupport(bool support, bool reserved);
  // True when the login is supported and the list has users (or its users
  // file cannot be read: nobody gets in then).
  bool GetZelkLoginActive() const;
  // Takes the users of the users file of the data folder `folder` (empty:
  // no dossier, no users). False when its users file cannot be read.
  bool SetUserFolder(const Chaine& folder);

  // Takes the users from `list` and the management of users from `config`
  // (either may be null), keeping one reference on each until
  // EndZelkLoginContext or the next context.
  bool StartZelkLoginContext(IUserList* list, IZelkLoginConfig* config, const Chaine& reserved);
  void EndZelkLoginContext();
  IUserList* GetUserList() const { return m_list; }
  IZelkLoginConfig* GetLoginConfig() const { return m_config; }

  // Asks for a user and a password until they match one of the users or
  // the user gives up; true once a user logged in. Without an active login
  // the session's system user works with every right, and the answer is
  // true at once.
  bool ChangeCurrentUser(QWidget* parent);
  // Logs `code` in with `password` without asking; false, and the current
  // user unchanged, when they do not match. Without an active login: true,
  // as ChangeCurrentUser.
  bool LoginAs(const Chaine& code, const char* password);
  // Makes the user of `code` the current user (whoever checked who he is);
  // false, the current user unchanged, when the list has no such user.
  bool SetCurrentUser(const Chaine& code);
  // Whether the current user holds `right`.
  bool HasRight(int right) const;

  // The current user's code.
  Chaine GetCurrentUser() const;
  // Whether `code` names a user of the list.
  bool IsUser(const Chaine& code) const;

 private:
  // Takes the reference the caller got on `user`.
  void Become(IUser* user);

  bool m_support = true;
  bool m_unreadable = false;
  IUserList* m_list = nullptr;
  IZelkLoginConfig* m_config = nullptr;
};

ELogin2& GetELogin();
