#pragma once
// What the letters send once the merge is over: e-mails through the SMTP
// server of the settings and SMS through a provider of the SMS library,
// one message per turn of the event loop, so that the windows stay alive.
// A message that fails is kept with its recipient and the reason, and the
// run ends by saying what went and what did not; nothing is sent twice.
// User-interface thread.
#include <QDateTime>
#include <QObject>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/mailer/EMailSender.h"
#include "framework/talquin/ESMS.h"

class LetterSendQueue : public QObject {
 public:
  struct Item {
    Chaine recipient;
    std::function<bool(Chaine& error)> send;
  };
  struct Failure {
    Chaine recipient;
    Chaine reason;
  };

  // Starts sending `items` (at `when` when it is later); the queue deletes
  // itself at the end, after its report.
  static LetterSendQueue* Start(std::vector<Item> items, const QDateTime& when = QDateTime());
  // The queues still sending.
  static int Running();
  // What the last finished queue sent and the failures it kept.
  static int LastSent();
  static const std::vector<Failure>& LastFailures();

 private:
  explicit LetterSendQueue(std::vector<Item> items) : m_items(std::move(items)) {}
  void SendNext();
  void Report();

  std::vector<Item> m_items;
  size_t m_next = 0;
  int m_sent = 0;
  std::vector<Failure> m_failures;
};

// How a letter's e-mail goes: the SMTP server of the settings, unless the
// tests put their own.
struct LetterMailer {
  std::function<bool(const EMailOutgoing& message, Chaine& error)> send;
  static LetterMailer& Get();
};

// The SMS of a letter merge, handed over once the program is idle: none
// is said; otherwise the user confirms the count and they go through the
// provider `provider`, at `when` when it is later.
class CSendSMSFromStorage : public QObject {
 public:
  CSendSMSFromStorage(const Chaine& provider, std::vector<ESMS> messages, const QDateTime& when);
  // Runs on the next turn of the event loop, then deletes itself.
  void Post();
  void Run();
  int SMSCount() const;
  int RecipientsCount() const;

 private:
  Chaine m_provider;
  std::vector<ESMS> m_messages;
  QDateTime m_when;
};
