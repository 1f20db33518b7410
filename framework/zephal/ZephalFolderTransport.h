#pragma once
// The mailbox folder: incoming exchange messages are the ".eml" files of a
// folder (what a mail program or a mail delivery agent saves there), each
// named by its file name; outgoing ones go to the outgoing mail server and
// a copy of each, as sent, is written as an ".eml" file of the folder of
// sent messages.
#include <atomic>

#include "framework/mailer/EMailSender.h"
#include "framework/zephal/IExchangeTransport.h"

class ZephalFolderTransport : public IExchangeTransport {
 public:
  ZephalFolderTransport(const Chaine& folder, const Chaine& sentFolder, EMailSettings smtp)
      : m_folder(folder), m_sentFolder(sentFolder), m_smtp(std::move(smtp)) {}

  bool Open() override;
  void Close(bool) override {}
  // The ".eml" files (any case) that are regular files of the folder
  // itself, by name.
  bool List(std::vector<Chaine>& ids) override;
  bool Fetch(const Chaine& id, bool headerOnly, std::string& bytes) override;
  bool Delete(const Chaine& id) override;
  // Sent, then its copy written under a new name ("<date>-<time>-<n>.eml",
  // never replacing a file); the copy that cannot be written makes no
  // failure of a message the server took, and is said by GetError.
  bool Send(const EMailOutgoing& message) override;
  void Cancel() override { m_cancelled = true; }
  const Chaine& GetError() const override { return m_error; }

 private:
  // The path of message `id`; empty for a name that is no plain ".eml"
  // file name of the folder.
  Chaine PathOf(const Chaine& id) const;

  Chaine m_folder;
  Chaine m_sentFolder;
  EMailSettings m_smtp;
  std::atomic<bool> m_cancelled{false};
  Chaine m_error;
};
