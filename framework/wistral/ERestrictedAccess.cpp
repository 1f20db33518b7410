#include "framework/wistral/ERestrictedAccess.h"

#include <QApplication>

#include "framework/wistral/ELogin2.h"
#include "framework/wistral/ELoginDlg.h"
#include "framework/wistral/EWistral.h"

bool CanEnterRestrictedAccess(const Chaine&, int, QWidget* parent) {
  if (EWistral::IsCurrentUserAdmin()) return true;
  if (!parent || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  IUserList* users = GetELogin().GetUserList();
  if (!users) return false;
  ELoginDlg dialog(*users, parent);
  dialog.setObjectName("dlgRestrictedAccess");
  if (dialog.exec() != ELoginDlg::Accepted) return false;
  IUser* user = users->GetUser(dialog.GetUser());
  const bool admin = user && user->IsAdministrator();
  if (user) user->Release();
  return admin;
}
