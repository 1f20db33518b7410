#pragma once
// ELogin2: the login of the session: who the user is, checked against the
// users of the dossier being worked on (EUserList). The user then becomes
// the current user of EWistral with the user's rights. Reached through
// GetELogin(); user-interface thread only.
#include "base/Chaine.h"
#include "framework/wistral/EUserList.h"

class QWidget;

class ELogin2 {
 public:
  // Whether the program logs its users in (the register program logs its
  // sales people in elsewhere).
  void SetZelkLoginSupport(bool support, bool reserved);
  // True when the login is supported and the dossier has users (or its
  // user file cannot be read: nobody gets in then).
  bool GetZelkLoginActive() const;
  // Takes the users of the dossier whose data folder is `folder` (empty:
  // no dossier, no users). False when its user file cannot be read.
  bool SetUserFolder(const Chaine& folder);

  // Asks for a user and a password until they match one of the users or
  // the user gives up; true once a user logged in. Without an active login
  // the session's system user works with every right, and the answer is
  // true at once.
  bool ChangeCurrentUser(QWidget* parent);
  // Logs `code` in with `password` without asking; false, and the current
  // user unchanged, when they do not match. Without an active login: true,
  // as ChangeCurrentUser.
  bool LoginAs(const Chaine& code, const char* password);

  // The current user's code.
  Chaine GetCurrentUser() const;
  const EUserList& UserList() const { return m_users; }

 private:
  void Become(const EUser& user);

  bool m_support = true;
  bool m_unreadable = false;
  EUserList m_users;
};

ELogin2& GetELogin();
