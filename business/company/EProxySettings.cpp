#include "business/company/EProxySettings.h"

#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "framework/palvik/ESecretStore.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"

namespace {

enum : unsigned { kParametresReseau = 5046 };

void Copy(char* out, size_t size, const Chaine& text) {
  std::memset(out, 0, size);
  std::memcpy(out, text.GetString(), std::min(size - 1, static_cast<size_t>(text.GetLength())));
}

void Copy(char* out, size_t size, const std::string& text) {
  std::memset(out, 0, size);
  std::memcpy(out, text.data(), std::min(size - 1, text.size()));
}

}  // namespace

Chaine EProxyFile::GetKeyName() const { return m_kind == kHttp ? "Proxy HTTP" : "Proxy FTP"; }

void EProxyFile::Read(EInetProxy& proxy) const {
  const ERegKey key(GetKeyName());
  proxy = EInetProxy();
  proxy.useProxy = key["Utiliser"].Get(0u) != 0;
  proxy.server = key["Serveur"].Get(Chaine());
  proxy.port = static_cast<uint16_t>(key["Port"].Get(0u));
  proxy.user = key["Utilisateur"].Get(Chaine());
  proxy.authKind = static_cast<int>(key["Authentification"].Get(0u));
  ESecretStore::Read(GetKeyName(), proxy.password);
}

bool EProxyFile::Write(const EInetProxy& proxy) const {
  const ERegKey key(GetKeyName());
  bool ok = key["Utiliser"].Set(proxy.useProxy ? 1u : 0u);
  ok = key["Serveur"].Set(proxy.server) && ok;
  ok = key["Port"].Set(static_cast<uint32_t>(proxy.port)) && ok;
  ok = key["Utilisateur"].Set(proxy.user) && ok;
  ok = key["Authentification"].Set(static_cast<uint32_t>(proxy.authKind)) && ok;
  return ESecretStore::Write(GetKeyName(), proxy.password) && ok;
}

EHTTPProxy LoadHttpProxy() {
  EHTTPProxy proxy;
  const ERegKey old(Texte(kParametresReseau));
  if (old["Proxy"].Exist()) {
    bool moved = true;
    if (old["Proxy"].Get(0u) != 0) {
      EHTTPProxy previous;
      previous.useProxy = true;
      previous.server = old["Address IP"].Get(Chaine());
      previous.port = static_cast<uint16_t>(old["Port"].Get(0u));
      previous.user = old["Login"].Get(Chaine());
      previous.password = ToQString(old["Password"].Get(Chaine())).toUtf8().toStdString();
      previous.authKind = 0;
      moved = EProxyFile(EProxyFile::kHttp).Write(previous);
    }
    // The old values go only once they are safe in their new place.
    if (moved) {
      // The key itself goes with its last value.
      for (const char* name : {"Proxy", "Address IP", "Port", "Login", "Password"}) old[name].Delete();
    }
  }
  EProxyFile(EProxyFile::kHttp).Read(proxy);
  return proxy;
}

void FillWebShopProxy(SWebShopProxy& block) {
  const EHTTPProxy proxy = LoadHttpProxy();
  block = SWebShopProxy();
  if (proxy.useProxy) {
    Copy(block.server, sizeof block.server, proxy.server);
    block.port = proxy.port;
    block.directConnection = 0;
    Copy(block.user, sizeof block.user, proxy.user);
    Copy(block.password, sizeof block.password, proxy.password);
  }
}
