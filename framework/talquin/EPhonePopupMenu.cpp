#include "framework/talquin/EPhonePopupMenu.h"

#include <QAction>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>

#include "framework/qt/QtText.h"
#include "framework/talquin/ESMSProvider.h"

namespace {

enum { kAppeler = 65160, kEnvoyerSMS = 65161, kTexteSMS = 65162, kEchecSMS = 65163 };

// The longest text sent in one message of several parts.
constexpr int kMaxSmsText = 1600;

QString Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return ToQString(text);
}

std::function<void(const QUrl&)>& UrlOpener() {
  static std::function<void(const QUrl&)> opener;
  return opener;
}

}  // namespace

EPhonePopupMenu::EPhonePopupMenu(const Chaine& number, const Chaine& country, const Chaine& name, int options)
    : m_number(number), m_country(country), m_name(name), m_options(options) {
  m_call = addAction(Text(kAppeler), this, [this] { OnCall(); });
  m_call->setEnabled(!TelUrl(m_number).isEmpty());
  m_sms = addAction(Text(kEnvoyerSMS), this, [this] { OnSendSMS(); });
  m_sms->setEnabled(m_call->isEnabled() && ESMSProviders::GetCurrent() != nullptr);
}

void EPhonePopupMenu::Show(const QPoint& at, QWidget* parent, bool wait) {
  if (parent && !parentWidget()) setParent(parent, windowFlags());
  if (wait)
    exec(at);
  else
    popup(at);
}

QUrl EPhonePopupMenu::TelUrl(const Chaine& number) {
  QString digits;
  const QString text = ToQString(number).trimmed();
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isDigit() && c.unicode() < 128)
      digits += c;
    else if (c == u'+' && digits.isEmpty() && i == text.indexOf(u'+'))
      digits += c;
    else if (c != u' ' && c != u'.' && c != u'-' && c != u'(' && c != u')')
      return QUrl();
  }
  if (digits.isEmpty() || digits == u"+"_qs) return QUrl();
  QUrl url;
  url.setScheme(u"tel"_qs);
  url.setPath(digits);
  return url;
}

void EPhonePopupMenu::SetUrlOpener(std::function<void(const QUrl&)> opener) { UrlOpener() = std::move(opener); }

void EPhonePopupMenu::OnCall() {
  const QUrl url = TelUrl(m_number);
  if (url.isEmpty()) return;
  if (UrlOpener())
    UrlOpener()(url);
  else
    QDesktopServices::openUrl(url);
}

void EPhonePopupMenu::OnSendSMS() {
  ESMSProvider* provider = ESMSProviders::GetCurrent();
  if (!provider || TelUrl(m_number).isEmpty()) return;
  bool ok = false;
  const QString text = QInputDialog::getMultiLineText(parentWidget(), ToQString(m_name), Text(kTexteSMS), QString(), &ok);
  if (!ok || text.trimmed().isEmpty()) return;
  Chaine error;
  if (!provider->Send(FromQString(TelUrl(m_number).path()), FromQString(text.left(kMaxSmsText)), error))
    QMessageBox::warning(parentWidget(), ToQString(m_name), Text(kEchecSMS).arg(ToQString(error)));
}
