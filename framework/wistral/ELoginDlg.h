#pragma once
// ELoginDlg: asks for a user and a password and accepts only a pair that
// matches one of the users; a wrong pair is said in the dialog, which stays
// open with the password emptied.
#include <QDialog>

#include "base/Chaine.h"

class IUserList;
class QLabel;
class QLineEdit;

class ELoginDlg : public QDialog {
 public:
  ELoginDlg(IUserList& users, QWidget* parent);

  // The user who logged in; meaningful once the dialog was accepted.
  const Chaine& GetUser() const { return m_user; }

  void accept() override;

 private:
  IUserList& m_users;
  QLineEdit* m_userEdit;
  QLineEdit* m_passwordEdit;
  QLabel* m_error;
  Chaine m_user;
};
