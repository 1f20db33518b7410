#pragma once
// ZephalManager: the exchange messages of an installation, over one
// carrier (IExchangeTransport): the mailbox folder ("Dossier") or an IMAP
// mailbox ("IMAP"), both sending through the outgoing mail server. Its
// settings live under the key "Zephal" of the program's settings; the
// password of the account, only in the secret store (ESecretStore, name
// "Zephal").
//
// Only messages that carry the exchange's reference header and come from
// a sender of the trusted list are listed: any other message stays in the
// mailbox as it was, and is never handed over. The list of pending
// messages and the mailbox connection are guarded by one lock (GetLock):
// the public calls take it; the protected ones expect the caller to hold
// it. CancelTransfers alone needs no lock.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "framework/zephal/IExchangeTransport.h"
#include "framework/zephal/ZephalMsg.h"

class EMailMessage;

class ZephalManager {
 public:
  ZephalManager();
  virtual ~ZephalManager();
  ZephalManager(const ZephalManager&) = delete;
  ZephalManager& operator=(const ZephalManager&) = delete;

  // Reads the settings under "Zephal": "Transport" ("Dossier", by default,
  // or "IMAP"); for the folder, "Dossier" (the mailbox folder) and
  // "DossierEnvoi" (the copies of what was sent, "<Dossier>/Envoyes" by
  // default); for IMAP, "Serveur", "Port" (993) and "Boite" ("INBOX");
  // "ServeurSMTP" and "PortSMTP" (587), the outgoing mail server;
  // "Utilisateur" and "Expediteur" (the account and its address);
  // "Expediteurs", the trusted senders' addresses separated by ";";
  // "Intervalle" (CheckTime) and "VerifierAuDemarrage" (CheckOnStart). A
  // password left in clear as "MotDePasse" is moved into the secret store,
  // and wiped from the settings once the store took it. Pending messages
  // are forgotten. User-interface thread (the secret store's).
  void LoadSettings();

  // The interval of the mailbox checks, in seconds; 0 for none.
  int CheckTime() const { return m_checkTime; }
  // Whether the mailbox is checked once as the program starts.
  bool CheckOnStart() const { return m_checkOnStart; }

  // Sends `message`; true when it went out.
  bool SendMessageA(ZephalMsg& message);
  // Removes the received `message` from the mailbox; true when it is gone.
  bool DeleteMessage(const ZephalMsg& message);
  // Looks at the mailbox and lists the exchange messages of trusted
  // senders as pending: with `refresh`, the list is made again from what
  // the mailbox holds (a message already pending keeps its place); without
  // it, the messages not yet pending are added after the others. True when
  // messages are pending.
  bool ParseIncoming(bool refresh);

  // What failed last (no password ever), for the caller's message.
  Chaine GetError() const;
  // Whether `address` is one of the trusted senders (ignoring case).
  bool IsTrustedSender(const Chaine& address) const;

  // Stops the transfer under way and every later one on this manager,
  // from any thread: for the program's end.
  void CancelTransfers();

 protected:
  std::mutex& GetLock() { return m_lock; }
  // The mailbox made ready; false when it cannot be used.
  bool iBeforeMapi();
  // The end of a use of the mailbox; `empty`: no message is pending any
  // more (the connection may be kept while some are).
  void iAfterMapi(bool empty);
  // Message `id` of the mailbox, read whole; false when it cannot be
  // fetched or read, or is no exchange message of a trusted sender any
  // more.
  bool FetchIncoming(const Chaine& id, EMailMessage& mail);

  // The pending messages, by identifier, in the order they were listed.
  std::vector<Chaine> m_incoming;

 private:
  // Whether the message read from `bytes` is an exchange message of a
  // trusted sender.
  bool IsTrustedExchange(const std::string& bytes, EMailMessage& mail) const;

  mutable std::mutex m_lock;
  std::unique_ptr<IExchangeTransport> m_transport;
  std::vector<Chaine> m_trusted;
  int m_checkTime = 0;
  bool m_checkOnStart = false;
  Chaine m_error;
};
