#pragma once
// The IMAP mailbox: incoming exchange messages are read from a mailbox of
// an IMAP server, through libcurl, which connects, secures and logs in;
// the commands after the login are this class's own, so that a message is
// only looked at (BODY.PEEK), never marked as read, until it is deleted.
// A message is named by the mailbox's UIDVALIDITY and its UID, so that a
// mailbox rebuilt by the server never hands over or deletes another
// message under an old name. Outgoing messages go to the outgoing mail
// server. TLS is required (implicit on port 993, STARTTLS otherwise),
// except towards 127.0.0.1. Every wait for the server ends at the time
// limit, or at once after Cancel.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/mailer/EMailSender.h"
#include "framework/zephal/IExchangeTransport.h"
#include "framework/zephal/ZephalImapReader.h"

struct ZephalImapSettings {
  std::string server;  // host name or address, without scheme
  int port = 993;
  std::string user;
  std::string password;
  std::string mailbox = "INBOX";
  long timeoutSeconds = 30;  // the time limit of each exchange with the server
};

class ZephalImapTransport : public IExchangeTransport {
 public:
  ZephalImapTransport(ZephalImapSettings imap, EMailSettings smtp);
  ~ZephalImapTransport() override;
  ZephalImapTransport(const ZephalImapTransport&) = delete;
  ZephalImapTransport& operator=(const ZephalImapTransport&) = delete;

  // Connects and selects the mailbox; a connection kept from the last
  // Close is used again when it still answers.
  bool Open() override;
  void Close(bool keep) override;
  // The undeleted messages that carry the exchange's reference header.
  bool List(std::vector<Chaine>& ids) override;
  bool Fetch(const Chaine& id, bool headerOnly, std::string& bytes) override;
  // Marked deleted, then expunged alone when the server can (UIDPLUS).
  bool Delete(const Chaine& id) override;
  bool Send(const EMailOutgoing& message) override;
  void Cancel() override { m_cancelled = true; }
  const Chaine& GetError() const override { return m_error; }

 private:
  bool Connect();
  // Ends the connection: with `polite`, logs out first.
  void Disconnect(bool polite);
  // Sends one command and reads its answer; a connection that failed on
  // the way is ended.
  ZephalImapReader::Status Command(const std::string& command, std::vector<ZephalImapResponse>& responses);
  bool SendAll(const std::string& bytes);
  bool Receive(char* buffer, size_t size, size_t& got);
  // Waits until the socket can be read or written, within the time limit
  // and unless cancelled.
  bool Wait(bool forWriting);
  // The UID of `id` in the mailbox as it is now; 0 when it names none.
  uint32_t Uid(const Chaine& id) const;

  ZephalImapSettings m_imap;
  EMailSettings m_smtp;
  void* m_curl = nullptr;
  long m_socket = -1;
  std::unique_ptr<ZephalImapReader> m_reader;
  uint32_t m_uidValidity = 0;
  bool m_uidPlus = false;
  unsigned m_tag = 0;
  std::chrono::steady_clock::time_point m_deadline;
  std::atomic<bool> m_cancelled{false};
  Chaine m_error;
};
