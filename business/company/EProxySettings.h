#pragma once
// The proxies of the program's internet services: the HTTP and the FTP
// proxy, each kept in the settings store (key "Proxy HTTP" or "Proxy FTP")
// with its password in the secret store (ESecretStore), and the move of
// the older HTTP settings, key "Paramètres du Réseau" with the password in
// the clear, into them. User-interface thread.
#include <cstdint>
#include <string>

#include "base/Chaine.h"

// A proxy as the internet services use it.
struct EInetProxy {
  bool useProxy = false;
  Chaine server;
  uint16_t port = 0;
  Chaine user;
  std::string password;
  int authKind = 0;
};
struct EHTTPProxy : EInetProxy {};
struct EFTPProxy : EInetProxy {};

// The stored settings of one proxy.
class EProxyFile {
 public:
  enum Kind { kHttp, kFtp };
  explicit EProxyFile(Kind kind) : m_kind(kind) {}
  // Fills `proxy` from the settings (nothing stored: no proxy).
  void Read(EInetProxy& proxy) const;
  // False when the settings or the password could not be written.
  bool Write(const EInetProxy& proxy) const;
  Chaine GetKeyName() const;

 private:
  Kind m_kind;
};

// The HTTP proxy, once the older settings, when there are any, are moved
// into the proxy's settings and removed from where they were.
EHTTPProxy LoadHttpProxy();

// The proxy block of the web-shop connection.
struct SWebShopProxy {
  int32_t directConnection = 1;
  char server[128] = {};
  uint16_t port = 0;
  char user[64] = {};
  // The password the web-shop library authenticates with.
  char password[64] = {};
};
void FillWebShopProxy(SWebShopProxy& block);
