#include "framework/wistral/ELoginDlg.h"

#include <sodium.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/AppIdentity.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/IUser.h"
#include "framework/wistral/EUserList.h"

namespace {

enum { kTitle = 61201, kUserLabel = 61202, kPasswordLabel = 61203, kWrongLogin = 61204 };

QString Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return ToQString(text);
}

}  // namespace

ELoginDlg::ELoginDlg(IUserList& users, QWidget* parent) : QDialog(parent), m_users(users) {
  setWindowTitle(ToQString(GetAppDisplayName()) + QStringLiteral(" - ") + Text(kTitle));
  m_userEdit = new QLineEdit(this);
  m_userEdit->setObjectName("user");
  m_passwordEdit = new QLineEdit(this);
  m_passwordEdit->setObjectName("password");
  m_passwordEdit->setEchoMode(QLineEdit::Password);
  m_error = new QLabel(this);
  m_error->setObjectName("error");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("ctl2");
  auto* form = new QFormLayout;
  form->addRow(Text(kUserLabel), m_userEdit);
  form->addRow(Text(kPasswordLabel), m_passwordEdit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_error);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &ELoginDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ELoginDlg::reject);
}

void ELoginDlg::accept() {
  QByteArray password = m_passwordEdit->text().toUtf8();
  const Chaine user = FromQString(m_userEdit->text());
  IUser* found = m_users.GetUser(user);
  const bool valid = found && found->CheckPassword(password.constData());
  sodium_memzero(password.data(), static_cast<size_t>(password.size()));
  m_passwordEdit->clear();
  if (valid) m_user = found->GetCode();
  if (found) found->Release();
  if (!valid) {
    m_error->setText(Text(kWrongLogin));
    m_passwordEdit->setFocus();
    return;
  }
  QDialog::accept();
}
