#include "framework/wistral/ELogin2.h"

#include <memory>

#include "framework/wistral/ELoginDlg.h"
#include "framework/wistral/EWistral.h"

ELogin2& GetELogin() {
  static ELogin2 login;
  return login;
}

ELogin2::~ELogin2() { EndZelkLoginContext(); }

void ELogin2::SetZelkLoginSupport(bool support, bool) { m_support = support; }

bool ELogin2::GetZelkLoginActive() const {
  return m_support && (m_unreadable || (m_list && !m_list->GetUserCodes().empty()));
}

bool ELogin2::StartZelkLoginContext(IUserList* list, IZelkLoginConfig* config, const Chaine&) {
  if (list) list->AddRef();
  if (config) config->AddRef();
  EndZelkLoginContext();
  m_list = list;
  m_config = config;
  m_unreadable = false;
  return true;
}

void ELogin2::EndZelkLoginContext() {
  if (m_list) m_list->Release();
  if (m_config) m_config->Release();
  m_list = nullptr;
  m_config = nullptr;
}

bool ELogin2::SetUserFolder(const Chaine& folder) {
  EUserList users;
  const bool readable = folder.IsEmpty() || users.Load(folder);
  auto* list = new EUserListFile(readable ? std::move(users) : EUserList());
  StartZelkLoginContext(list, nullptr, Chaine());
  list->Release();
  m_unreadable = !readable;
  return readable;
}

void ELogin2::Become(IUser* user) {
  std::shared_ptr<IUser> held(user, [](IUser* u) { u->Release(); });
  EWistral::SetCurrentUserAsking(user->GetCode(), [held](int right) { return held->HasRight(right); },
                           user->IsAdministrator());
}

bool ELogin2::ChangeCurrentUser(QWidget* parent) {
  if (!GetZelkLoginActive()) {
    EWistral::ResetCurrentUser();
    return true;
  }
  if (m_unreadable || !m_list) return false;
  ELoginDlg dialog(*m_list, parent);
  if (dialog.exec() != ELoginDlg::Accepted) return false;
  return SetCurrentUser(dialog.GetUser());
}

bool ELogin2::LoginAs(const Chaine& code, const char* password) {
  if (!GetZelkLoginActive()) {
    EWistral::ResetCurrentUser();
    return true;
  }
  if (m_unreadable || !m_list) return false;
  IUser* user = m_list->GetUser(code);
  if (!user) return false;
  if (!user->CheckPassword(password ? password : "")) {
    user->Release();
    return false;
  }
  Become(user);
  return true;
}

bool ELogin2::SetCurrentUser(const Chaine& code) {
  IUser* user = m_list && !m_unreadable ? m_list->GetUser(code) : nullptr;
  if (!user) return false;
  Become(user);
  return true;
}

bool ELogin2::HasRight(int right) const { return EWistral::HasRight(right); }

Chaine ELogin2::GetCurrentUser() const { return EWistral::GetCurrentUserCode(); }

bool ELogin2::IsUser(const Chaine& code) const {
  Chaine c = code;
  return m_list && !code.IsEmpty() && m_list->FindUser(c);
}
