#pragma once
// The e-mail of a produced PDF, a document's or a reminder letter's.
#include <string>
#include <vector>

#include "base/Chaine.h"

namespace sending {

// Mails the PDF at `pdfPath` with the files `attachments` to `recipients`
// through the dossier's mail settings; the message is `text`, or the
// subject when it is empty. False (with `error`) when the PDF or an
// attached file cannot be read, or the sending is refused or fails.
bool MailPdf(const std::vector<Chaine>& recipients, const Chaine& subject, const Chaine& pdfPath, std::string& error,
             const Chaine& text = Chaine(), const std::vector<Chaine>& attachments = {});

}  // namespace sending
