#include "framework/wistral/ELogin2.h"

#include "framework/wistral/ELoginDlg.h"
#include "framework/wistral/EWistral.h"

ELogin2& GetELogin() {
  static ELogin2 login;
  return login;
}

void ELogin2::SetZelkLoginSupport(bool support, bool) { m_support = support; }

bool ELogin2::GetZelkLoginActive() const { return m_support && (m_unreadable || !m_users.IsEmpty()); }

bool ELogin2::SetUserFolder(const Chaine& folder) {
  m_users = EUserList();
  m_unreadable = !folder.IsEmpty() && !m_users.Load(folder);
  return !m_unreadable;
}

void ELogin2::Become(const EUser& user) { EWistral::SetCurrentUser(user.code, user.rights, user.admin); }

bool ELogin2::ChangeCurrentUser(QWidget* parent) {
  if (!GetZelkLoginActive()) {
    EWistral::ResetCurrentUser();
    return true;
  }
  ELoginDlg dialog(m_users, parent);
  if (dialog.exec() != ELoginDlg::Accepted) return false;
  const EUser* user = m_users.Find(dialog.GetUser());
  if (!user) return false;
  Become(*user);
  return true;
}

bool ELogin2::LoginAs(const Chaine& code, const char* password) {
  if (!GetZelkLoginActive()) {
    EWistral::ResetCurrentUser();
    return true;
  }
  if (!m_users.CheckPassword(code, password)) return false;
  Become(*m_users.Find(code));
  return true;
}

Chaine ELogin2::GetCurrentUser() const { return EWistral::GetCurrentUserCode(); }
