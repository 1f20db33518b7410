// The arrival notice of the article reservations.
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CReservArt.h"
#include "dict/Contacts.h"
#include "framework/mailer/EMailSender.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ESecretStore.h"
#include "framework/palvik/ERegValue.h"

namespace {

// The contact table, read at its dictionary layout.
constexpr const char* kSecretMail = "Mail";  // name of the SMTP password in the secret store
constexpr int kContactsTableId = dict::Contacts::kTableId;
constexpr int kContactTypeTiers = dict::Contacts::TypeTiers.offset;
constexpr int kContactCodeTiers = dict::Contacts::CodeTiers.offset;
constexpr int kContactTailleCode = dict::Contacts::CodeTiers.width;
constexpr int kContactTelephone3 = dict::Contacts::Telephone3.offset;
constexpr int kContactTailleTelephone = dict::Contacts::Telephone3.width;
constexpr int kContactEMail = dict::Contacts::AdresseMail.offset;
constexpr int kContactTailleEMail = dict::Contacts::AdresseMail.width;
constexpr int kContactCleTiers = 10;           // kind + code
constexpr int kContactClePrincipalFact = 8;   // kind + code + main billing flag
constexpr uint8_t kTiersClient = 0;

Chaine Champ(const uint8_t* r, bool mail) {
  return mail ? Chaine(reinterpret_cast<const char*>(r + kContactEMail), kContactTailleEMail, true)
              : Chaine(reinterpret_cast<const char*>(r + kContactTelephone3), kContactTailleTelephone, true);
}

}  // namespace

Chaine CReservArtRappel::AdresseAvis(bool mail, EDataTable* contacts) {
  const uint8_t* r = Record();
  if (!r) return Chaine();
  std::unique_ptr<EDataTable> propre;
  if (!contacts) {
    propre = std::make_unique<EDataTable>(kContactsTableId, nullptr);
    contacts = propre.get();
  }
  contacts->SetReadLinks(false);
  char cle[kContactTailleCode + 2] = {};
  cle[kContactTypeTiers] = static_cast<char>(kTiersClient);
  std::strncpy(cle + kContactCodeTiers, reinterpret_cast<const char*>(r + kCodeTiers), kContactTailleCode - 1);
  cle[kContactTailleCode + 1] = 1;
  contacts->SetKeyRange(kContactClePrincipalFact, nullptr, 0, nullptr, 0);
  long principal = contacts->GetEqual(kContactClePrincipalFact, cle, sizeof cle);
  if (principal >= 0) {
    Chaine adresse = Champ(static_cast<const uint8_t*>(contacts->GetBuffer()), mail);
    adresse.TrimLeftChars(" \t");
    adresse.TrimRightChars(" \t");
    if (!adresse.IsEmpty()) return adresse;
  }
  const int tailleTiers = kContactTailleCode + 1;
  contacts->SetKeyRange(kContactCleTiers, cle, tailleTiers, cle, tailleTiers);
  for (long pos = contacts->GetFirst(kContactCleTiers); pos >= 0; pos = contacts->GetNext()) {
    if (pos == principal) continue;
    Chaine adresse = Champ(static_cast<const uint8_t*>(contacts->GetBuffer()), mail);
    adresse.TrimLeftChars(" \t");
    adresse.TrimRightChars(" \t");
    if (!adresse.IsEmpty()) return adresse;
  }
  return Chaine();
}

bool CReservArtRappel::PreparerAvis(bool mail, const std::vector<long>& positions) {
  std::map<long, Chaine> avis;
  std::set<std::string> clients;
  for (long pos : positions) {
    if (RePos(pos) < 0) continue;
    const std::string client(reinterpret_cast<const char*>(Record() + kCodeTiers),
                             strnlen(reinterpret_cast<const char*>(Record() + kCodeTiers), kTailleCodeTiers));
    if (!clients.insert(client).second) continue;
    Chaine adresse = AdresseAvis(mail);
    if (!adresse.IsEmpty()) avis[pos] = adresse;
  }
  return EnvoyerAvis(mail, avis);
}

EMailSettings CReservArtRappel::ReglagesMail() {
  const ERegKey cle("Mail");
  EMailSettings reglages;
  reglages.server = ERegValue(cle, "Serveur").Get(Chaine()).GetString();
  reglages.port = static_cast<int>(ERegValue(cle, "Port").Get(25u));
  reglages.sender = ERegValue(cle, "Expediteur").Get(Chaine()).GetString();
  reglages.user = ERegValue(cle, "Utilisateur").Get(Chaine()).GetString();
  // The password is kept in the secret store; one an older version left in
  // clear under the settings is moved there once, and wiped only when the
  // store took it.
  ERegValue clair(cle, "MotDePasse");
  const Chaine ancien = clair.Get(Chaine());
  if (!ancien.IsEmpty() && ESecretStore::Write(kSecretMail, ancien.GetString())) clair.Delete();
  if (!ESecretStore::Read(kSecretMail, reglages.password)) reglages.password = ancien.GetString();
  reglages.tlsRequired = ERegValue(cle, "TLSObligatoire").Get(0u) != 0;
  return reglages;
}

bool CReservArtRappel::EnvoyerAvis(bool mail, const std::map<long, Chaine>& avis) {
  m_erreurEnvoi.clear();
  // Text messages need a gateway this system does not have.
  if (!mail || avis.empty()) return false;
  EMailOutgoing message;
  for (const auto& [pos, adresse] : avis) message.blindCopies.emplace_back(adresse.GetString());
  Chaine sujet, texte;
  sujet.LoadString(kSujetAvis);
  texte.LoadString(kTexteAvis);
  message.subject = sujet.GetString();
  message.text = texte.GetString();
  EMailSender envoi(ReglagesMail());
  if (!envoi.Send(message)) {
    m_erreurEnvoi = envoi.GetError();
    return false;
  }
  // Marked only now that the server took the message.
  if (!StartTransaction()) return false;
  bool ok = true;
  for (const auto& [pos, adresse] : avis) {
    // Read again under the lock.
    if (Lock(pos, true) < 0 || RePos(pos) < 0) {
      Unlock();
      ok = false;
      break;
    }
    Record()[kAvisMail] = avisEffectue;
    ok = Update(pos) >= 0;
    Unlock();
    if (!ok) break;
  }
  if (!ok) {
    AbortTransaction();
    return false;
  }
  return CloseTransaction();
}
