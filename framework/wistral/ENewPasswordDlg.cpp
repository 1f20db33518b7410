#include "framework/wistral/ENewPasswordDlg.h"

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

namespace {

enum {
  kNewPasswordTitle = 61206,
  kNewPasswordLabel = 61207,
  kConfirmationLabel = 61208,
  kDifferent = 61209,
  kTooLong = 61233,
  kNotStored = 61234
};

QString NewPasswordText(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return ToQString(text);
}

void WipeBytes(QByteArray& bytes) { sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size())); }

}  // namespace

ENewPasswordDlg::ENewPasswordDlg(IUser& user, int maxLength, QWidget* parent)
    : QDialog(parent), m_user(user), m_maxLength(maxLength) {
  const Chaine name = user.GetName().IsEmpty() ? user.GetCode() : user.GetName();
  setWindowTitle(ToQString(GetAppDisplayName()) + QStringLiteral(" - ") + NewPasswordText(kNewPasswordTitle) +
                 (name.IsEmpty() ? QString() : QStringLiteral(" - ") + ToQString(name)));
  m_password = new QLineEdit(this);
  m_password->setObjectName(QStringLiteral("password"));
  m_confirmation = new QLineEdit(this);
  m_confirmation->setObjectName(QStringLiteral("confirmation"));
  for (QLineEdit* edit : {m_password, m_confirmation}) {
    edit->setEchoMode(QLineEdit::Password);
    // One more than allowed, so that a longer password is said, not cut.
    edit->setMaxLength(m_maxLength + 1);
    edit->setMinimumHeight(32);
  }
  m_error = new QLabel(this);
  m_error->setObjectName(QStringLiteral("error"));
  m_error->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  for (QAbstractButton* button : buttons->buttons()) button->setMinimumSize(90, 36);
  auto* form = new QFormLayout;
  form->addRow(NewPasswordText(kNewPasswordLabel), m_password);
  form->addRow(NewPasswordText(kConfirmationLabel), m_confirmation);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_error);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &ENewPasswordDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ENewPasswordDlg::reject);
  setMinimumWidth(380);
}

ENewPasswordDlg::~ENewPasswordDlg() { Wipe(); }

void ENewPasswordDlg::Wipe() {
  m_password->clear();
  m_confirmation->clear();
}

void ENewPasswordDlg::accept() {
  QByteArray password = m_password->text().toUtf8();
  QByteArray confirmation = m_confirmation->text().toUtf8();
  QString error;
  if (password != confirmation) {
    error = NewPasswordText(kDifferent);
  } else if (password.size() > m_maxLength) {
    Chaine text;
    text.Format(FromQString(NewPasswordText(kTooLong)).GetString(), m_maxLength);
    error = ToQString(text);
  } else if (!m_user.SetPassword(password.constData())) {
    error = NewPasswordText(kNotStored);
  }
  WipeBytes(password);
  WipeBytes(confirmation);
  if (!error.isEmpty()) {
    m_error->setText(error);
    m_confirmation->clear();
    m_password->selectAll();
    m_password->setFocus();
    return;
  }
  Wipe();
  QDialog::accept();
}

void ENewPasswordDlg::reject() {
  Wipe();
  QDialog::reject();
}

bool AskAnyUserNewPassword(IUser* user, QWidget* parent, int maxLength) {
  if (!user) return false;
  ENewPasswordDlg dialog(*user, maxLength, parent);
  return dialog.exec() == QDialog::Accepted;
}
