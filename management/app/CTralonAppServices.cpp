// Small services of the application: addresses taken from records opened
// by the desktop, the emptiness of a new dossier, the pending document
// kinds.
#include <QUrl>
#include <cstring>

#include "data/GDataTable.h"
#include "framework/qt/QtText.h"
#include "management/app/CTralonApp.h"

namespace {

// The default customer of every new dossier.
constexpr unsigned kDefaultCustomer = 6840;
constexpr int kCustomerCodeSize = 11;

// Hands `url` to the desktop when it is a valid address of `scheme`; 2
// (nothing opened) otherwise.
int OpenUrl(CTralonApp& app, const QUrl& url, bool web) {
  const bool valid = url.isValid() && (web ? !url.host().isEmpty() : !url.path().isEmpty());
  if (!valid) return 2;
  return app.OpenWithDesktop(FromQString(url.toString(QUrl::FullyEncoded)));
}

bool IsEmptyTable(int id) {
  GDataTable table(id);
  return table.IsError() == 0 && table.GetFirst(0) < 0;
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

bool CTralonApp::IsDossierVide() {
  if (!IsEmptyTable(2005) || !IsEmptyTable(1116) || !IsEmptyTable(1427)) return false;
  GDataTable customers(1190);
  if (customers.IsError() != 0 || customers.GetFirst(0) < 0) return false;
  Chaine code;
  code.LoadString(kDefaultCustomer);
  char expected[kCustomerCodeSize];
  code.CopyToBuffer(expected, sizeof expected);
  const bool isDefault = std::memcmp(customers.GetBuffer(), expected, strnlen(expected, sizeof expected) + 1) == 0;
  return isDefault && customers.GetNext() < 0;
}
