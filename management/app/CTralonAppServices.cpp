// Small services of the application: addresses taken from records opened
// by the desktop, the pending document kinds.
#include <QUrl>

#include "framework/qt/QtText.h"
#include "management/app/CTralonApp.h"

namespace {

// Hands `url` to the desktop when it is a valid address of `scheme`; 2
// (nothing opened) otherwise.
int OpenUrl(CTralonApp& app, const QUrl& url, bool web) {
  const bool valid = url.isValid() && (web ? !url.host().isEmpty() : !url.path().isEmpty());
  if (!valid) return 2;
  return app.OpenWithDesktop(FromQString(url.toString(QUrl::FullyEncoded)));
}

}  // namespace

int CTralonApp::SendMailTo(QWidget*, const Chaine& address) {
  // The address is the path of a mailto: URL: a '?' or '&' in it stays part
  // of the address and adds no header, body or attachment.
  QUrl url;
  url.setScheme("mailto");
  url.setPath(ToQString(address).trimmed(), QUrl::DecodedMode);
  return OpenUrl(*this, url, false);
}

int CTralonApp::OpenWebAddress(QWidget*, const Chaine& address) {
  QString text = ToQString(address).trimmed();
  const bool hasScheme = text.startsWith("http://", Qt::CaseInsensitive) ||
                         text.startsWith("https://", Qt::CaseInsensitive);
  if (!hasScheme && text.contains("://")) return 2;  // another scheme
  if (!hasScheme) text.prepend("http://");
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (scheme != "http" && scheme != "https") return 2;
  return OpenUrl(*this, url, true);
}
