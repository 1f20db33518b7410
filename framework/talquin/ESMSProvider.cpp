#include "framework/talquin/ESMSProvider.h"

#include <curl/curl.h>

#include <QUrl>

#include "framework/palvik/ESecretStore.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"

namespace {

std::vector<std::unique_ptr<ESMSProvider>>& Providers() {
  static std::vector<std::unique_ptr<ESMSProvider>> providers;
  return providers;
}

// Bounds of an exchange with a provider.
constexpr long kTimeoutSeconds = 30;
constexpr size_t kMaxResponse = 64 * 1024;

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* out = static_cast<std::string*>(user);
  const size_t n = size * count;
  if (out->size() + n > kMaxResponse) return 0;
  out->append(data, n);
  return n;
}

std::string Utf8(const Chaine& text) { return ToQString(text).toStdString(); }

}  // namespace

void ESMSProviders::Register(std::unique_ptr<ESMSProvider> provider) {
  if (provider) Providers().push_back(std::move(provider));
}

void ESMSProviders::Clear() { Providers().clear(); }

const std::vector<std::unique_ptr<ESMSProvider>>& ESMSProviders::List() { return Providers(); }

ESMSProvider* ESMSProviders::GetCurrent() {
  if (ESMSProvider* chosen = Find(ERegKey("SMS")["Fournisseur"].Get(Chaine()))) return chosen;
  return Providers().empty() ? nullptr : Providers().front().get();
}

ESMSProvider* ESMSProviders::Find(const Chaine& name) {
  for (const auto& provider : Providers())
    if (provider->GetName() == name) return provider.get();
  return nullptr;
}

bool EHttpSMSProvider::IsConfigured() const {
  return IsAllowedAddress(Utf8(ERegKey(Chaine("SMS\\") + m_name)["Adresse"].Get(Chaine())));
}

bool EHttpSMSProvider::IsAllowedAddress(const std::string& url) {
  const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
  if (!parsed.isValid() || parsed.host().isEmpty() || !parsed.userInfo().isEmpty()) return false;
  if (parsed.scheme() == u"https") return true;
  return parsed.scheme() == u"http" &&
         (parsed.host() == u"127.0.0.1" || parsed.host() == u"localhost" || parsed.host() == u"::1");
}

bool EHttpSMSProvider::Send(const Chaine& number, const Chaine& text, Chaine& error) {
  const ERegKey settings(Chaine("SMS\\") + m_name);
  const std::string url = Utf8(settings["Adresse"].Get(Chaine()));
  if (!IsAllowedAddress(url)) {
    error = "Adresse du fournisseur de SMS non valide";
    return false;
  }
  std::string key;
  ESecretStore::Read(Chaine("SMS ") + m_name, key);
  CURL* curl = curl_easy_init();
  if (!curl) {
    error = "Envoi impossible";
    return false;
  }
  auto escape = [curl](const std::string& value) {
    char* escaped = curl_easy_escape(curl, value.c_str(), static_cast<int>(value.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
  };
  const std::string form = "from=" + escape(Utf8(settings["Expediteur"].Get(Chaine()))) + "&to=" +
                           escape(Utf8(number)) + "&text=" + escape(Utf8(text));
  std::string response;
  curl_slist* headers = nullptr;
  if (!key.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + key).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK) {
    error = curl_easy_strerror(result);
    return false;
  }
  if (status < 200 || status >= 300) {
    error.Format("Le fournisseur de SMS a refusé le message (%ld)", status);
    return false;
  }
  return true;
}
