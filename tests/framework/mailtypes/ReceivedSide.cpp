#include "MailSides.h"

#include "framework/palvik/EMailMessage.h"

namespace mailsides {

std::string ReadReceived(int count) {
  std::string eml = "From: a@example.org\r\nSubject: Pieces\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                    "--b\r\nContent-Type: text/plain\r\n\r\nBonjour\r\n";
  for (int i = 0; i < count; ++i)
    eml += "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"p" +
           std::to_string(i) + ".bin\"\r\n\r\n" + std::string(10 + i, 'x') + "\r\n";
  eml += "--b--\r\n";
  EMailMessage mail;
  if (!mail.Lire(eml.data(), eml.size())) return "unread";
  std::vector<EMailPieceRecue> pieces = mail.pieces;
  EMailPieceRecue extra;
  extra.nom = "extra";
  extra.contenu = "xyz";
  pieces.push_back(extra);
  std::string out;
  for (const EMailPieceRecue& piece : pieces)
    out += std::string(piece.nom.GetString()) + ":" + std::to_string(piece.contenu.size()) + ";";
  return out;
}

}  // namespace mailsides
