// The links of a customer record and the test of a payment card's text:
// built from the record's texts alone, apart from the window.
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <cctype>
#include <cstring>

#include "framework/qt/QtText.h"
#include "management/recordviews/CClientFiche.h"

bool CClientFiche::IsTexteLien(const Chaine& text) { return std::strpbrk(text.GetString(), "\r\n?&") == nullptr; }

Chaine CClientFiche::LienMail(const Chaine& address) {
  const QString text = ToQString(address).trimmed();
  if (text.isEmpty() || !IsTexteLien(address)) return Chaine();
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(text, QUrl::DecodedMode);
  return FromQString(url.toString(QUrl::FullyEncoded));
}

Chaine CClientFiche::LienWeb(const Chaine& site) {
  QString text = ToQString(site).trimmed();
  if (text.isEmpty() || std::strpbrk(site.GetString(), "\r\n") != nullptr) return Chaine();
  const bool scheme =
      text.startsWith(u"http://", Qt::CaseInsensitive) || text.startsWith(u"https://", Qt::CaseInsensitive);
  if (!scheme && text.contains(u"://")) return Chaine();
  if (!scheme) text.prepend(u"http://");
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return Chaine();
  return FromQString(url.toString(QUrl::FullyEncoded));
}

Chaine CClientFiche::LienLieu(Lien kind, const Chaine& adresse, const Chaine& cp, const Chaine& ville,
                              const Chaine& pays) {
  // An address's lines are its parts: they are joined, not refused.
  const bool lignes = std::strpbrk(adresse.GetString(), "?&") == nullptr;
  if (!lignes || !IsTexteLien(cp) || !IsTexteLien(ville) || !IsTexteLien(pays) || (adresse.IsEmpty() && cp.IsEmpty()))
    return Chaine();
  const QString destination =
      (ToQString(adresse) + u' ' + ToQString(cp) + u' ' + ToQString(ville) + u' ' + ToQString(pays)).simplified();
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(QStringLiteral("www.openstreetmap.org"));
  url.setPath(kind == lienCarte ? QStringLiteral("/search") : QStringLiteral("/directions"));
  QUrlQuery query;
  query.addQueryItem(kind == lienCarte ? QStringLiteral("query") : QStringLiteral("to"), destination);
  url.setQuery(query);
  // A ';' would end the query's value for some servers: escaped as well.
  return FromQString(url.toString(QUrl::FullyEncoded).replace(u';', QStringLiteral("%3B")));
}

bool CClientFiche::IsCarteBancaire(const Chaine& read) {
  if (std::strchr(read.GetString(), '=') || std::strchr(read.GetString(), '^')) return true;
  // A card number: 13 to 19 digits passing the Luhn check.
  const int length = read.GetLength();
  if (length < 13 || length > 19) return false;
  int sum = 0;
  for (int i = 0; i < length; ++i) {
    const char c = read[length - 1 - i];
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    int digit = c - '0';
    if (i % 2 == 1) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
    sum += digit;
  }
  return sum % 10 == 0;
}
