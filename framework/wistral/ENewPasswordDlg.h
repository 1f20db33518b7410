#pragma once
// The login library's new-password dialog: a new password for a user,
// typed twice, hidden. OK is refused, said in the dialog which stays open,
// while the two differ or the password is longer than the user may have;
// otherwise the user takes it (IUser::SetPassword, which keeps it as the
// user's list keeps passwords) and the dialog closes. Whoever may change
// the users' passwords asks it for any user: the former password is not
// asked. The texts typed are wiped once used. User-interface thread.
#include <QDialog>

class IUser;
class QLabel;
class QLineEdit;

class ENewPasswordDlg : public QDialog {
 public:
  // `maxLength`: the longest password the user may have, in bytes.
  ENewPasswordDlg(IUser& user, int maxLength, QWidget* parent);
  ~ENewPasswordDlg() override;

  QLineEdit* GetPasswordEdit() const { return m_password; }
  QLineEdit* GetConfirmationEdit() const { return m_confirmation; }
  QLabel* GetError() const { return m_error; }

  void accept() override;
  void reject() override;

 private:
  void Wipe();

  IUser& m_user;
  int m_maxLength;
  QLineEdit* m_password;
  QLineEdit* m_confirmation;
  QLabel* m_error;
};

// Asks `user` a new password over `parent`; true once the user took it,
// false when the dialog was cancelled (nothing changed).
bool AskAnyUserNewPassword(IUser* user, QWidget* parent, int maxLength);
