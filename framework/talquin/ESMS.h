#pragma once
// The SMS of a mailing: a text (ESMSText) and how many messages it takes,
// the recipients it goes to (ESMS), and the job that sends a list of them
// through a provider in the program's idle time (ESendSMSAsync).
// User-interface thread.
#include <QObject>
#include <vector>

#include "base/Chaine.h"
#include "framework/talquin/ESMSRecipient.h"

class ESMSText {
 public:
  // How a text is carried: the GSM 7-bit alphabet when every character
  // is in it (auto), always that alphabet, or always UCS-2.
  enum Encoding { encodingAuto = 0, encodingGSM = 1, encodingUnicode = 2 };

  ESMSText() = default;
  explicit ESMSText(const Chaine& text) : m_text(text) {}

  const Chaine& GetText() const { return m_text; }
  void SetText(const Chaine& text) { m_text = text; }
  // Nothing but blanks and line ends.
  bool IsEmpty() const;
  // The messages the text needs: one of 160 GSM characters (those of the
  // extension table count two) or 70 UCS-2 ones, else parts of 153 or 67;
  // 0 for an empty text.
  int SMSCount(Encoding encoding = encodingAuto) const;
  bool operator==(const ESMSText& other) const { return m_text == other.m_text; }

 private:
  Chaine m_text;
};

using ESMSRecipientCollection = std::vector<ESMSRecipient>;

// One text and the recipients who all receive it.
struct ESMS {
  ESMSText text;
  ESMSRecipientCollection recipients;
  int RecipientCount() const { return static_cast<int>(recipients.size()); }
};

// Sends messages through the provider of a name, one SMS per turn of the
// event loop once the program is idle, then deletes itself. A provider
// gone in the meantime ends the job.
class ESendSMSAsync : public QObject {
 public:
  static ESendSMSAsync* Alloc();
  void Add(const Chaine& provider, const std::vector<ESMS>& messages);
  void Start();
  // The jobs still sending; what the last finished job sent and failed.
  static int Running();
  static int LastSent();
  static int LastFailed();

 private:
  ESendSMSAsync() = default;
  void SendNext();

  Chaine m_provider;
  std::vector<ESMS> m_messages;
  size_t m_message = 0, m_recipient = 0;
  int m_sent = 0, m_failed = 0;
};
