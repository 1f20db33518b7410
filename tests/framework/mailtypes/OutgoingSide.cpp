#include "MailSides.h"

#include "framework/mailer/EMailSender.h"

namespace mailsides {

std::string ComposeOutgoing(int count) {
  EMailOutgoing mail;
  mail.to.push_back("b@example.org");
  mail.subject = "Facture";
  mail.text = "Ci-joint";
  for (int i = 0; i < count; ++i) {
    EMailOutgoingAttachment attachment;
    attachment.name = "f" + std::to_string(i) + ".pdf";
    attachment.type = "application/pdf";
    attachment.data = std::string(10 + i, 'y');
    mail.attachments.push_back(attachment);
  }
  EMailOutgoing copy = mail;
  copy.attachments.push_back(EMailOutgoingAttachment{"extra.txt", "text/plain", "xyz"});
  return EMailSender::Compose("a@example.org", copy);
}

}  // namespace mailsides
