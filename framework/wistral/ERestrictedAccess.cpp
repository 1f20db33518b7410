#include "framework/wistral/ERestrictedAccess.h"

#include <QApplication>

#include "framework/wistral/ELogin2.h"
#include "framework/wistral/ELoginDlg.h"
#include "framework/wistral/EWistral.h"

bool CanEnterRestrictedAccess(const Chaine&, int, QWidget* parent) {
  if (EWistral::IsCurrentUserAdmin()) return true;
  if (!parent || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  const EUserList& users = GetELogin().UserList();
  ELoginDlg dialog(users, parent);
  dialog.setObjectName("dlgRestrictedAccess");
  if (dialog.exec() != ELoginDlg::Accepted) return false;
  const EUser* user = users.Find(dialog.GetUser());
  return user && user->admin;
}
