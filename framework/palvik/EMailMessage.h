#pragma once
// EMailMessage: a received mail read from its MIME form (an ".eml" file as
// mail programs save them): when it was sent, who sent it, its subject, its
// text and its attached files. The reader is bounded: a message above
// kTailleMax bytes, with parts nested more than kProfondeurMax deep, with
// more than kEntetesMax header fields in all or kEntetesPartieMax in one
// part, with more than kPartiesMax parts or kAdressesMax addresses, or
// with more than kPiecesMax attachments, is refused; depth, fields, parts
// and addresses are measured before the message is built.
// Texts come out in Windows-1252; characters it lacks become '?'. Any
// thread.
#include <cstddef>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "base/sDate.h"
#include "base/sTime.h"

// A header field of the message's own header block, its value unfolded
// and decoded.
struct EMailEntete {
  std::string nom;
  Chaine valeur;
};

struct EMailPieceRecue {
  Chaine nom;            // the name the sender gave the file, as sent
  std::string contenu;   // the decoded bytes
};

class EMailMessage {
 public:
  static constexpr size_t kTailleMax = 64u << 20;
  static constexpr size_t kPiecesMax = 256;
  // The message's own part is at depth 0; a multipart's parts, and the part
  // of a mail held in a message part, one deeper.
  static constexpr int kProfondeurMax = 32;
  static constexpr size_t kEntetesMax = 10000;
  static constexpr size_t kEntetesPartieMax = 1000;
  // Parts in all (each multipart's parts, each embedded mail), and
  // addresses in all of the address fields (From, To, Cc...).
  static constexpr size_t kPartiesMax = 10000;
  static constexpr size_t kAdressesMax = 10000;

  // Reads a message from its bytes / from the file at `path`. False, the
  // message left empty, when it cannot be read or is refused.
  bool Lire(const void* data, size_t size);
  bool LireFichier(const Chaine& path);

  sDate dateReception;   // local date and time of the "Date" header (empty: none)
  sTime heureReception;
  int millisecondes = 0;
  Chaine nomExpediteur;
  Chaine adresseExpediteur;
  Chaine sujet;
  Chaine texte;          // the plain text of the message
  std::vector<Chaine> destinataires;  // the addresses of "To", in order
  std::vector<EMailEntete> entetes;   // the message's header fields, in order
  std::vector<EMailPieceRecue> pieces;

  // The value of the first header field named `nom` (ignoring case); null
  // when the message has none.
  const Chaine* Entete(const char* nom) const;
};
