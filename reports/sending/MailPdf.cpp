#include "reports/sending/MailPdf.h"

#include <QFile>
#include <QFileInfo>

#include "business/documents/CReservArt.h"
#include "framework/mailer/EMailSender.h"
#include "framework/qt/QtText.h"

namespace sending {

bool MailPdf(const std::vector<Chaine>& recipients, const Chaine& subject, const Chaine& pdfPath, std::string& error,
             const Chaine& text, const std::vector<Chaine>& attachments) {
  QFile file(ToQString(pdfPath));
  if (!file.open(QIODevice::ReadOnly)) {
    error = "no document to send";
    return false;
  }
  EMailOutgoing message;
  for (const Chaine& to : recipients) message.to.emplace_back(to.GetString());
  message.subject = subject.GetString();
  message.text = text.IsEmpty() ? subject.GetString() : text.GetString();
  EMailOutgoingAttachment attachment;
  attachment.name = FromQString(QFileInfo(file).fileName()).GetString();
  attachment.type = "application/pdf";
  const QByteArray bytes = file.readAll();
  attachment.data.assign(bytes.constData(), bytes.size());
  message.attachments.push_back(std::move(attachment));
  // The files the user attached, each read whole now; one that cannot be
  // read stops the sending.
  for (const Chaine& path : attachments) {
    QFile extra(ToQString(path));
    if (!QFileInfo(extra).isFile() || !extra.open(QIODevice::ReadOnly)) {
      error = "an attached file cannot be read";
      return false;
    }
    EMailOutgoingAttachment more;
    more.name = FromQString(QFileInfo(extra).fileName()).GetString();
    const QByteArray data = extra.readAll();
    more.data.assign(data.constData(), data.size());
    message.attachments.push_back(std::move(more));
  }
  EMailSender sender(CReservArtRappel::ReglagesMail());
  if (sender.Send(message)) return true;
  error = sender.GetError();
  return false;
}

}  // namespace sending
