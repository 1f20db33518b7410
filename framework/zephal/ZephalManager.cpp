#include "framework/zephal/ZephalManager.h"

#include <algorithm>

#include "base/Path.h"
#include "base/StringText.h"
#include "framework/mailer/EMailSender.h"
#include "framework/palvik/EMailMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/palvik/ESecretStore.h"
#include "framework/zephal/ZephalFolderTransport.h"
#include "framework/zephal/ZephalHeaders.h"
#include "framework/zephal/ZephalImapTransport.h"

namespace {

// The exchange left without settings (resources/strings/zephal.*.txt).
constexpr unsigned kNonReglee = 64048;

constexpr char kCle[] = "Zephal";
constexpr char kSecret[] = "Zephal";
// A day at most between two checks.
constexpr uint32_t kIntervalleMax = 86400;

}  // namespace

ZephalManager::ZephalManager() = default;

ZephalManager::~ZephalManager() = default;

void ZephalManager::LoadSettings() {
  const ERegKey key(kCle);
  const auto texte = [&key](const char* name, const char* def = "") { return ERegValue(key, name).Get(Chaine(def)); };
  ERegValue clair(key, "MotDePasse");
  const Chaine ancien = clair.Get(Chaine());
  if (!ancien.IsEmpty() && ESecretStore::Write(kSecret, ancien.GetString())) clair.Delete();
  // The keyring is asked only for an account: it may ask the user to
  // unlock it, which a dossier without exchange must not.
  const Chaine user = texte("Utilisateur");
  std::string password;
  if (!user.IsEmpty() && !ESecretStore::Read(kSecret, password)) password = ancien.GetString();

  EMailSettings smtp;
  smtp.server = texte("ServeurSMTP").GetString();
  smtp.port = static_cast<int>(ERegValue(key, "PortSMTP").Get(587u));
  smtp.sender = texte("Expediteur").GetString();
  smtp.user = user.GetString();
  smtp.password = password;
  // Plain text only to this computer's own loopback address.
  smtp.tlsRequired = smtp.server != "127.0.0.1";

  std::unique_ptr<IExchangeTransport> transport;
  if (texte("Transport", "Dossier").EqualsNoCase("IMAP")) {
    ZephalImapSettings imap;
    imap.server = texte("Serveur").GetString();
    imap.port = static_cast<int>(ERegValue(key, "Port").Get(993u));
    imap.user = smtp.user;
    imap.password = password;
    imap.mailbox = texte("Boite", "INBOX").GetString();
    transport = std::make_unique<ZephalImapTransport>(std::move(imap), smtp);
  } else {
    const Chaine folder = texte("Dossier");
    Chaine sent = texte("DossierEnvoi");
    if (sent.IsEmpty() && !folder.IsEmpty()) sent = CombinePath(folder, "Envoyes");
    transport = std::make_unique<ZephalFolderTransport>(folder, sent, smtp);
  }
  std::fill(password.begin(), password.end(), '\0');

  std::lock_guard<std::mutex> lock(m_lock);
  m_transport = std::move(transport);
  m_trusted = ZephalRecipient::SplitAddresses(texte("Expediteurs"));
  m_checkTime = static_cast<int>(std::min(ERegValue(key, "Intervalle").Get(0u), kIntervalleMax));
  m_checkOnStart = ERegValue(key, "VerifierAuDemarrage").GetBool(false);
  m_incoming.clear();
  m_error.Empty();
}

Chaine ZephalManager::GetError() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_error;
}

bool ZephalManager::IsTrustedSender(const Chaine& address) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return std::any_of(m_trusted.begin(), m_trusted.end(), [&](const Chaine& t) { return t.EqualsNoCase(address); });
}

void ZephalManager::CancelTransfers() {
  if (m_transport) m_transport->Cancel();
}

bool ZephalManager::IsTrustedExchange(const std::string& bytes, EMailMessage& mail) const {
  if (!mail.Lire(bytes.data(), bytes.size()) || !mail.Entete(zephal_headers::kReference)) return false;
  return !mail.adresseExpediteur.IsEmpty() &&
         std::any_of(m_trusted.begin(), m_trusted.end(),
                     [&](const Chaine& t) { return t.EqualsNoCase(mail.adresseExpediteur); });
}

bool ZephalManager::iBeforeMapi() {
  if (!m_transport) return false;
  if (m_transport->Open()) return true;
  m_error = m_transport->GetError();
  return false;
}

void ZephalManager::iAfterMapi(bool empty) {
  if (m_transport) m_transport->Close(!empty);
}

bool ZephalManager::FetchIncoming(const Chaine& id, EMailMessage& mail) {
  std::string bytes;
  return m_transport && m_transport->Fetch(id, false, bytes) && IsTrustedExchange(bytes, mail);
}

bool ZephalManager::ParseIncoming(bool refresh) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!iBeforeMapi()) return false;
  std::vector<Chaine> ids;
  if (!m_transport->List(ids)) {
    m_error = m_transport->GetError();
    iAfterMapi(m_incoming.empty());
    return false;
  }
  const auto pending = [this](const Chaine& id) { return std::find(m_incoming.begin(), m_incoming.end(), id) != m_incoming.end(); };
  std::vector<Chaine> found;
  for (const Chaine& id : ids) {
    // A message already pending was looked at when it was listed.
    if (pending(id)) {
      found.push_back(id);
      continue;
    }
    std::string header;
    EMailMessage mail;
    if (m_transport->Fetch(id, true, header) && IsTrustedExchange(header, mail)) found.push_back(id);
  }
  const auto isFound = [&found](const Chaine& id) { return std::find(found.begin(), found.end(), id) != found.end(); };
  std::vector<Chaine> list;
  for (const Chaine& id : m_incoming)
    if (!refresh || isFound(id)) list.push_back(id);
  for (const Chaine& id : found)
    if (!pending(id)) list.push_back(id);
  m_incoming = std::move(list);
  iAfterMapi(m_incoming.empty());
  return !m_incoming.empty();
}

bool ZephalManager::SendMessageA(ZephalMsg& message) {
  EMailOutgoing mail;
  Chaine error;
  const bool composed = message.ToMail(mail, error);
  std::lock_guard<std::mutex> lock(m_lock);
  if (!composed) {
    m_error = error;
    return false;
  }
  if (!m_transport) {
    m_error = Texte(kNonReglee);
    return false;
  }
  if (!m_transport->Send(mail)) {
    m_error = m_transport->GetError();
    return false;
  }
  return true;
}

bool ZephalManager::DeleteMessage(const ZephalMsg& message) {
  const Chaine& id = message.GetMessageA().ID;
  std::lock_guard<std::mutex> lock(m_lock);
  if (id.IsEmpty() || !iBeforeMapi()) return false;
  const bool deleted = m_transport->Delete(id);
  if (!deleted) m_error = m_transport->GetError();
  m_incoming.erase(std::remove(m_incoming.begin(), m_incoming.end(), id), m_incoming.end());
  iAfterMapi(m_incoming.empty());
  return deleted;
}
