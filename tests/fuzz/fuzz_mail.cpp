// The reader of received mails: a MIME message as a mail program saves it.
#include "framework/palvik/EMailMessage.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EMailMessage mail;
  if (mail.Lire(data, size)) {
    for (const EMailAttachment& piece : mail.pieces) {
      Chaine nom = piece.nom;
      nom.MakeValidFileName(false);
    }
  }
  return 0;
}
