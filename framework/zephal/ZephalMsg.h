#pragma once
// ZephalMsg: one exchange message between installations: its subject, its
// data text and reference (carried in header fields of our own, see
// ZephalHeaders.h), its recipient and sender, and its attached files.
// Outgoing, the caller fills it and hands it to ZephalManager::SendMessageA;
// incoming, FromMsg fills it from a received mail, and the attached files'
// bytes wait in a private folder of the message (mode 0700), each under a
// name of its own ("piece1", "piece2"...): the name the sender gave is
// only shown, never used as a path. The folder goes with the last copy of
// the message.
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "framework/zephal/ZephalRecipient.h"

class EMailMessage;
struct EMailOutgoing;

struct ZephalAttachedFile {
  Chaine DisplayName;  // as the sender named it
  Chaine PathName;     // the file that holds its bytes
};

// The received mail of a message: its identifier in the mailbox and its
// attached files.
struct ZephalMessage {
  Chaine ID;
  std::vector<ZephalAttachedFile> Files;
};

class ZephalMsg {
 public:
  void SetSubject(const Chaine& subject) { m_subject = subject; }
  const Chaine& GetSubject() const { return m_subject; }
  Chaine& Data() { return m_data; }
  const Chaine& Data() const { return m_data; }
  Chaine& Reference() { return m_reference; }
  const Chaine& Reference() const { return m_reference; }
  ZephalRecipient& Recipient() { return m_recipient; }
  const ZephalRecipient& Recipient() const { return m_recipient; }
  const ZephalRecipient& Sender() const { return m_sender; }

  // Attaches the file `path`, shown under its file name. `readNow`: its
  // bytes are taken at once, so that the file may change or go before the
  // message is sent (false, nothing attached, when it cannot be read, is no
  // regular file or is larger than a message may be); otherwise it is read
  // when the message is sent.
  bool AddFile(const Chaine& path, bool readNow);

  // The mail to send: the recipient's addresses, the subject, the data
  // text as the text and in its header field with the reference, the
  // sending program and dossier, and the attached files. False with
  // `error` when a file attached by path cannot be read any more.
  bool ToMail(EMailOutgoing& mail, Chaine& error) const;

  // The message received as `mail`, of identifier `id` in the mailbox,
  // sent to `to`: its texts, its sender (its "From" and the program and
  // dossier it names) and its attached files, written into the message's
  // private folder. False, the message left empty, when a file cannot be
  // written.
  bool FromMsg(const Chaine& id, const EMailMessage& mail, const Chaine& to);
  const ZephalMessage& GetMessageA() const { return m_message; }

 private:
  struct Outgoing {
    Chaine path;
    Chaine name;
    bool read = false;
    std::string bytes;
  };
  class PrivateFolder;

  Chaine m_subject;
  Chaine m_data;
  Chaine m_reference;
  ZephalRecipient m_recipient;
  ZephalRecipient m_sender;
  std::vector<Outgoing> m_outgoing;
  ZephalMessage m_message;
  std::shared_ptr<PrivateFolder> m_folder;
};
