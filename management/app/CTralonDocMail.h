#pragma once
// CTralonDocMail: the parts of one mail that the open dossier's document
// sends for the document lists, the letter templates and the answers to
// customer-relation actions: the files to attach (none: the document
// itself), the recipients (the first one the main recipient, the others in
// blind copy), the subject and the text; sent through the SMTP server of
// the settings ("Mail"). User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"

class CTralonDocMail {
 public:
  std::vector<Chaine> m_MailFiles;
  std::vector<Chaine> m_MailAddresses;
  // Parallel to the addresses; an empty name shows the address.
  std::vector<Chaine> m_MailNames;
  std::vector<int32_t> m_MailDocuments;
  Chaine m_strMailSubject;
  Chaine m_strMailNote;
  Chaine m_strMailExtra;

  // The document attached when no file is given: its file, and while it is
  // modified a copy that `saveCopy` writes to the path it is given (in the
  // system's temporary folder, removed once the mail is sent or refused).
  Chaine m_pathName;
  bool m_modified = false;
  std::function<bool(const Chaine& path)> m_saveCopy;

  // Sends the current parts. False when nothing was sent: the reason is
  // left in `error` when given, else said.
  bool SendMail(Chaine* error = nullptr);
  // Takes the documents (when given), files, addresses, names, subject and
  // text, without the document's own file, and sends them.
  bool SendMailWith(const std::vector<int32_t>* documents, const std::vector<Chaine>& files,
                    const std::vector<Chaine>& addresses, const std::vector<Chaine>& names, const Chaine& subject,
                    const Chaine& note, Chaine* error = nullptr);
  // The answer to a customer-relation action: to its contact, its title as
  // subject, its text (plain) as the text, nothing attached.
  bool SendActionMail(const Chaine& contactName, const Chaine& address, const Chaine& title, const Chaine& text,
                      Chaine* error = nullptr);

  // The path of the last temporary copy made; empty when none.
  const Chaine& GetLastCopy() const { return m_lastCopy; }

 private:
  Chaine m_lastCopy;
};
