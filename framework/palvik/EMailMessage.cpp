#include "framework/palvik/EMailMessage.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <fstream>
#include <mutex>

#include "base/CodePage.h"
#include "base/NativePath.h"

namespace {

void InitGMime() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

Chaine DepuisUtf8(const char* text) {
  if (!text) return Chaine();
  gchar* valide = g_utf8_make_valid(text, -1);
  glong length = 0;
  gunichar2* wide = g_utf8_to_utf16(valide, -1, nullptr, &length, nullptr);
  g_free(valide);
  if (!wide) return Chaine();
  const std::string bytes = WideToCp1252(reinterpret_cast<const char16_t*>(wide), static_cast<int>(length));
  g_free(wide);
  return Chaine(bytes.data(), static_cast<int>(bytes.size()), true);
}

// The bytes of a part's content, decoded from its transfer encoding, at
// most `reste` of them; false beyond.
bool Contenu(GMimePart* part, size_t reste, std::string& out) {
  GMimeDataWrapper* wrapper = g_mime_part_get_content(part);
  if (!wrapper) return true;
  GMimeStream* stream = g_mime_stream_mem_new();
  const ssize_t written = g_mime_data_wrapper_write_to_stream(wrapper, stream);
  bool ok = written >= 0;
  if (ok) {
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
    ok = bytes->len <= reste;
    if (ok) out.assign(reinterpret_cast<const char*>(bytes->data), bytes->len);
  }
  g_object_unref(stream);
  return ok;
}

struct Lecture {
  EMailMessage* message;
  size_t reste;
  bool ok = true;
};

void VoirPartie(GMimeObject*, GMimeObject* part, gpointer data) {
  auto* lecture = static_cast<Lecture*>(data);
  if (!lecture->ok || !GMIME_IS_PART(part)) return;
  GMimePart* mimePart = GMIME_PART(part);
  if (g_mime_part_is_attachment(mimePart) || g_mime_part_get_filename(mimePart)) {
    if (lecture->message->pieces.size() >= EMailMessage::kPiecesMax) {
      lecture->ok = false;
      return;
    }
    EMailAttachment piece;
    piece.nom = DepuisUtf8(g_mime_part_get_filename(mimePart));
    lecture->ok = Contenu(mimePart, lecture->reste, piece.contenu);
    lecture->reste -= std::min(lecture->reste, piece.contenu.size());
    lecture->message->pieces.push_back(std::move(piece));
    return;
  }
  // The first plain text is the message's text.
  if (GMIME_IS_TEXT_PART(part) && lecture->message->texte.IsEmpty()) {
    GMimeContentType* type = g_mime_object_get_content_type(part);
    if (type && g_mime_content_type_is_type(type, "text", "plain")) {
      char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
      if (text) {
        lecture->message->texte = DepuisUtf8(text);
        g_free(text);
      }
    }
  }
}

}  // namespace

bool EMailMessage::Lire(const void* data, size_t size) {
  *this = EMailMessage();
  if (size > kTailleMax) return false;
  InitGMime();
  GMimeStream* stream = g_mime_stream_mem_new_with_buffer(static_cast<const char*>(data), size);
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
  g_object_unref(parser);
  g_object_unref(stream);
  if (!message) return false;

  sujet = DepuisUtf8(g_mime_message_get_subject(message));
  if (InternetAddressList* from = g_mime_message_get_from(message);
      from && internet_address_list_length(from) > 0) {
    InternetAddress* address = internet_address_list_get_address(from, 0);
    nomExpediteur = DepuisUtf8(internet_address_get_name(address));
    if (INTERNET_ADDRESS_IS_MAILBOX(address))
      adresseExpediteur = DepuisUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
  }
  if (GDateTime* date = g_mime_message_get_date(message)) {
    GDateTime* local = g_date_time_to_local(date);
    if (local) {
      const int year = g_date_time_get_year(local);
      if (year >= 1 && year <= 9999) {
        dateReception = sDate(g_date_time_get_day_of_month(local), g_date_time_get_month(local), year);
        heureReception = sTime(g_date_time_get_hour(local), g_date_time_get_minute(local),
                               g_date_time_get_second(local));
        millisecondes = g_date_time_get_microsecond(local) / 1000;
      }
      g_date_time_unref(local);
    }
  }
  Lecture lecture{this, kTailleMax};
  g_mime_message_foreach(message, VoirPartie, &lecture);
  g_object_unref(message);
  if (!lecture.ok) *this = EMailMessage();
  return lecture.ok;
}

bool EMailMessage::LireFichier(const Chaine& path) {
  std::ifstream in(ToNativePath(path), std::ios::binary);
  if (!in) return false;
  std::string bytes;
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<size_t>(in.gcount()));
    if (bytes.size() > kTailleMax) return false;
  }
  return Lire(bytes.data(), bytes.size());
}
