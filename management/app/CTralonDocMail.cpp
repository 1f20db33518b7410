#include "management/app/CTralonDocMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "base/StringText.h"
#include "base/RegularFile.h"
#include "business/documents/CReservArt.h"
#include "data/EAppServices.h"
#include "framework/mailer/EMailSender.h"
#include "framework/qt/QtText.h"

namespace {

enum { kNotSent = 65168, kBadAddress = 65169, kNoRecipient = 65170, kNoCopy = 65171 };

// The largest file attached: a mail server takes no more.
constexpr size_t kMaxAttachment = 64 * 1024 * 1024;

bool Fail(Chaine* error, const Chaine& text, const Chaine& reason = Chaine()) {
  if (error) {
    *error = text;
    if (!reason.IsEmpty()) {
      *error += "\n";
      *error += reason;
    }
    return false;
  }
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, reason, EAppServices::kTaskIconError, 0);
  return false;
}

// A regular file only: a FIFO or a device given as an attachment is
// refused before anything waits on it.
bool Attach(const QString& path, const QString& name, EMailOutgoing& message) {
  EMailOutgoingAttachment attachment;
  if (ReadRegularFile(QFile::encodeName(path).toStdString(), kMaxAttachment, attachment.data) != 0) return false;
  attachment.name = FromQString(name).GetString();
  message.attachments.push_back(std::move(attachment));
  return true;
}

}  // namespace

bool CTralonDocMail::SendMail(Chaine* error) {
  m_lastCopy = Chaine();
  EMailOutgoing message;
  for (size_t i = 0; i < m_MailAddresses.size(); ++i) {
    const Chaine& address = m_MailAddresses[i];
    if (!EMailSender::IsValidAddress(address.GetString())) {
      Chaine text;
      text.FormatMessage(Texte(kBadAddress).GetString(), address);
      return Fail(error, text);
    }
    (i == 0 ? message.to : message.blindCopies).emplace_back(address.GetString());
  }
  if (message.to.empty()) return Fail(error, Texte(kNoRecipient));
  message.subject = m_strMailSubject.GetString();
  message.text = m_strMailNote.GetString();

  // Removed when this returns, whatever happened.
  QTemporaryFile copy(QDir::tempPath() + u"/afxXXXXXX"_qs);
  if (!m_MailFiles.empty()) {
    for (const Chaine& file : m_MailFiles)
      if (!Attach(ToQString(file), QFileInfo(ToQString(file)).fileName(), message))
        return Fail(error, Texte(kNoCopy), file);
  } else if (!m_pathName.IsEmpty()) {
    QString path = ToQString(m_pathName);
    if (m_modified) {
      if (!copy.open() || !m_saveCopy) return Fail(error, Texte(kNoCopy));
      copy.close();
      m_lastCopy = FromQString(copy.fileName());
      if (!m_saveCopy(m_lastCopy)) return Fail(error, Texte(kNoCopy));
      path = copy.fileName();
    }
    if (!Attach(path, QFileInfo(ToQString(m_pathName)).fileName(), message))
      return Fail(error, Texte(kNoCopy), m_pathName);
  }

  EMailSender sender(CReservArtRappel::ReglagesMail());
  if (!sender.Send(message)) return Fail(error, Texte(kNotSent), Chaine(sender.GetError().c_str()));
  return true;
}

bool CTralonDocMail::SendMailWith(const std::vector<int32_t>* documents, const std::vector<Chaine>& files,
                                  const std::vector<Chaine>& addresses, const std::vector<Chaine>& names,
                                  const Chaine& subject, const Chaine& note, Chaine* error) {
  if (documents) m_MailDocuments = *documents;
  m_MailFiles = files;
  m_MailAddresses = addresses;
  m_MailNames = names;
  m_strMailSubject = subject;
  m_strMailNote = note;
  const Chaine path = m_pathName;
  m_pathName = Chaine();
  const bool sent = SendMail(error);
  m_pathName = path;
  return sent;
}

bool CTralonDocMail::SendActionMail(const Chaine& contactName, const Chaine& address, const Chaine& title,
                                    const Chaine& text, Chaine* error) {
  const std::vector<int32_t> none;
  return SendMailWith(&none, {}, {address}, {contactName}, title, text, error);
}
