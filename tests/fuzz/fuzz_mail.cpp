// The reader of received mails: a MIME message as a mail program saves it.
// A message read keeps to the reader's bounds, measured again on the tree
// GMime builds of it.
#include <gmime/gmime.h>

#include <algorithm>
#include <cstdlib>

#include "framework/palvik/EMailMessage.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

struct Mesure {
  int profondeur = 0;
  size_t entetes = 0;
  size_t entetesPartie = 0;
};

size_t Entetes(GMimeObject* object) {
  return static_cast<size_t>(g_mime_header_list_get_count(g_mime_object_get_header_list(object)));
}

// `part` at depth `niveau`; `duMessage` fields of its header block went to
// the mail that holds it.
void Mesurer(GMimeObject* part, int niveau, size_t duMessage, Mesure& mesure) {
  const size_t entetes = Entetes(part);
  mesure.profondeur = std::max(mesure.profondeur, niveau);
  mesure.entetes += entetes;
  mesure.entetesPartie = std::max(mesure.entetesPartie, duMessage + entetes);
  if (GMIME_IS_MULTIPART(part)) {
    GMimeMultipart* multipart = GMIME_MULTIPART(part);
    for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
      Mesurer(g_mime_multipart_get_part(multipart, i), niveau + 1, 0, mesure);
  } else if (GMIME_IS_MESSAGE_PART(part)) {
    if (GMimeMessage* message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(part))) {
      const size_t propres = Entetes(GMIME_OBJECT(message));
      mesure.entetes += propres;
      if (message->mime_part) Mesurer(message->mime_part, niveau + 1, propres, mesure);
      else mesure.entetesPartie = std::max(mesure.entetesPartie, propres);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EMailMessage mail;
  if (!mail.Lire(data, size)) return 0;
  if (mail.pieces.size() > EMailMessage::kPiecesMax) std::abort();
  for (const EMailPieceRecue& piece : mail.pieces) {
    Chaine nom = piece.nom;
    nom.MakeValidFileName(false);
  }

  g_mime_init();
  GMimeStream* stream = g_mime_stream_mem_new_with_buffer(reinterpret_cast<const char*>(data), size);
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
  g_object_unref(parser);
  g_object_unref(stream);
  if (!message) std::abort();
  Mesure mesure;
  const size_t propres = Entetes(GMIME_OBJECT(message));
  mesure.entetes = propres;
  mesure.entetesPartie = propres;
  if (message->mime_part) Mesurer(message->mime_part, 0, propres, mesure);
  g_object_unref(message);
  if (mesure.profondeur > EMailMessage::kProfondeurMax || mesure.entetes > EMailMessage::kEntetesMax ||
      mesure.entetesPartie > EMailMessage::kEntetesPartieMax)
    std::abort();
  return 0;
}
