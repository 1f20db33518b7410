#include "framework/palvik/EMailMessage.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

bool EstBlanc(char c) { return c == ' ' || c == '\t'; }
bool EstLwsp(char c) { return EstBlanc(c) || c == '\r' || c == '\n'; }
bool Egal(const std::string& a, const char* b) { return g_ascii_strcasecmp(a.c_str(), b) == 0; }

// The type and subtype at the start of a Content-Type value, as GMime reads
// them; false when they cannot be read.
bool TypeSousType(const char* p, std::string& type, std::string& sousType) {
  const auto cfws = [&p] {
    for (;;) {
      while (EstLwsp(*p)) ++p;
      if (*p != '(') return;
      for (int profondeur = 0; *p; ++p) {
        if (*p == '\\' && p[1]) ++p;
        else if (*p == '(') ++profondeur;
        else if (*p == ')' && --profondeur == 0) break;
      }
      if (!*p) return;
      ++p;
    }
  };
  const auto jeton = [&p](std::string& out) {
    const char* debut = p;
    while (*p > 32 && *p < 127 && !std::strchr("()<>@,;:\\\"/[]?=", *p)) ++p;
    out.assign(debut, p);
  };
  cfws();
  jeton(type);
  cfws();
  if (*p != '/') return false;
  ++p;
  cfws();
  jeton(sousType);
  return !sousType.empty();
}

// The shape of a message read before GMime builds it: how deep its parts
// nest and how many header fields it holds, found by the parser's own rules
// (a header block ends at an empty line or at a boundary; a boundary line is
// "--" and the boundary, "--" again when it closes the multipart, then only
// blanks; a part without a type is a text, or a mail in a digest; a message
// part not encoded holds a mail). It stops at the first bound passed: one
// pass at most.
class Forme {
 public:
  Forme(const char* data, size_t size) : pos_(data), fin_(data + size) {}

  bool DansLesBornes() {
    if (!OuvrirBloc(0, false)) return false;
    const char* ligne;
    size_t longueur;
    while (LigneSuivante(ligne, longueur)) {
      if (messageAttendu_) {
        // An embedded mail that starts at a boundary is empty.
        messageAttendu_ = false;
        if ((ouverts_.empty() || Chercher(ligne, longueur).multipart < 0) && !OuvrirBloc(niveauMessage_, false))
          return false;
      }
      if (enTetes_) {
        if (longueur == 0 || (longueur == 1 && ligne[0] == '\r')) {
          FermerBloc();
          continue;
        }
        if (ouverts_.empty() || Chercher(ligne, longueur).multipart < 0) {
          if (!Champ(ligne, longueur)) return false;
          continue;
        }
        FermerBloc();
      }
      if (const Limite limite = Chercher(ligne, longueur); limite.multipart >= 0 && !Franchir(limite)) return false;
    }
    if (enTetes_) FermerBloc();
    // Out of any multipart, a mail embedded at the very end still gets its
    // (empty) part.
    return !messageAttendu_ || !ouverts_.empty() || niveauMessage_ <= EMailMessage::kProfondeurMax;
  }

 private:
  struct Multipart {
    std::string limite;  // "--" and the boundary
    int niveau;
    bool digest;
  };
  struct Limite {
    int multipart = -1;  // index in ouverts_; -1: not a boundary
    bool fermante = false;
  };

  bool LigneSuivante(const char*& ligne, size_t& longueur) {
    if (pos_ >= fin_) return false;
    ligne = pos_;
    const char* nl = static_cast<const char*>(std::memchr(pos_, '\n', static_cast<size_t>(fin_ - pos_)));
    longueur = static_cast<size_t>((nl ? nl : fin_) - pos_);
    pos_ = nl ? nl + 1 : fin_;
    return true;
  }

  // Whether the line is the boundary of an open multipart, the innermost first.
  Limite Chercher(const char* ligne, size_t longueur) const {
    if (longueur > 0 && ligne[longueur - 1] == '\r') --longueur;
    if (longueur < 2 || ligne[0] != '-' || ligne[1] != '-') return {};
    const auto blancs = [&](size_t depuis) { return std::all_of(ligne + depuis, ligne + longueur, EstLwsp); };
    for (size_t i = ouverts_.size(); i-- > 0;) {
      const std::string& limite = ouverts_[i].limite;
      const size_t n = limite.size();
      if (longueur < n || std::memcmp(ligne, limite.data(), n) != 0) continue;
      if (longueur >= n + 2 && ligne[n] == '-' && ligne[n + 1] == '-' && blancs(n + 2))
        return {static_cast<int>(i), true};
      if (blancs(n)) return {static_cast<int>(i), false};
    }
    return {};
  }

  bool OuvrirBloc(int niveau, bool digest) {
    if (niveau > EMailMessage::kProfondeurMax) return false;
    enTetes_ = true;
    niveau_ = niveau;
    digestParent_ = digest;
    champs_ = 0;
    premiereLigne_ = true;
    courant_ = nullptr;
    type_.reset();
    encodage_.reset();
    return true;
  }

  // One line of a header block: a field, the continuation of one, or a
  // line the parser drops.
  bool Champ(const char* ligne, size_t longueur) {
    // The value keeps its line ends, as GMime's does.
    const size_t avecFin = longueur + (ligne + longueur < fin_ ? 1 : 0);
    if (!premiereLigne_ && EstBlanc(ligne[0])) {
      if (courant_) courant_->append(ligne, avecFin);
      return true;
    }
    premiereLigne_ = false;
    courant_ = nullptr;
    // The name has no blank inside it and no control character; blanks may
    // come before the colon.
    size_t i = 0;
    bool blanc = false;
    for (; i < longueur && ligne[i] != ':'; ++i) {
      const unsigned char c = static_cast<unsigned char>(ligne[i]);
      if (EstBlanc(ligne[i])) blanc = true;
      else if (blanc || c < 32 || c == 127) return true;
    }
    if (i == 0 || i == longueur) return true;
    if (++champs_ > EMailMessage::kEntetesPartieMax || ++champsTotal_ > EMailMessage::kEntetesMax) return false;
    size_t nom = i;
    while (nom > 0 && EstBlanc(ligne[nom - 1])) --nom;
    if (nom == 12 && g_ascii_strncasecmp(ligne, "Content-Type", 12) == 0) {
      type_.emplace();  // the last one counts
      courant_ = &*type_;
    } else if (nom == 25 && g_ascii_strncasecmp(ligne, "Content-Transfer-Encoding", 25) == 0 && !encodage_) {
      encodage_.emplace();  // the first one counts
      courant_ = &*encodage_;
    } else {
      return true;
    }
    courant_->assign(ligne + i + 1, avecFin - i - 1);
    return true;
  }

  // The header block ends: a multipart opens, an embedded mail waits for
  // its own headers.
  void FermerBloc() {
    enTetes_ = false;
    std::string type, sousType;
    if (!type_ || !TypeSousType(type_->c_str(), type, sousType)) {
      type = digestParent_ ? "message" : "text";
      sousType = digestParent_ ? "rfc822" : "plain";
    }
    if (Egal(type, "multipart")) {
      GMimeContentType* contentType = g_mime_content_type_parse(nullptr, type_->c_str());
      if (const char* boundary = g_mime_content_type_get_parameter(contentType, "boundary"))
        ouverts_.push_back({std::string("--") + boundary, niveau_, Egal(sousType, "digest")});
      g_object_unref(contentType);
    } else if (Egal(type, "message") && (Egal(sousType, "rfc822") || Egal(sousType, "rfc2822") ||
                                         Egal(sousType, "global") || Egal(sousType, "news"))) {
      const GMimeContentEncoding encodage =
          encodage_ ? g_mime_content_encoding_from_string(encodage_->c_str()) : GMIME_CONTENT_ENCODING_DEFAULT;
      if (encodage != GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE && encodage != GMIME_CONTENT_ENCODING_UUENCODE &&
          encodage != GMIME_CONTENT_ENCODING_BASE64) {
        messageAttendu_ = true;
        niveauMessage_ = niveau_ + 1;
      }
    }
  }

  // A boundary closes the multiparts inside its own; its own closes too at
  // its closing boundary, otherwise its next part begins.
  bool Franchir(const Limite& limite) {
    const size_t index = static_cast<size_t>(limite.multipart);
    const int niveau = ouverts_[index].niveau;
    const bool digest = ouverts_[index].digest;
    ouverts_.resize(limite.fermante ? index : index + 1);
    messageAttendu_ = false;  // a mail that starts at a boundary is empty
    return limite.fermante || OuvrirBloc(niveau + 1, digest);
  }

  const char* pos_;
  const char* fin_;
  std::vector<Multipart> ouverts_;
  bool enTetes_ = false;
  int niveau_ = 0;
  bool digestParent_ = false;
  size_t champs_ = 0;
  size_t champsTotal_ = 0;
  bool premiereLigne_ = true;
  std::string* courant_ = nullptr;  // the value a continuation line extends
  std::optional<std::string> type_;
  std::optional<std::string> encodage_;
  bool messageAttendu_ = false;
  int niveauMessage_ = 0;
};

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
  if (!Forme(static_cast<const char*>(data), size).DansLesBornes()) return false;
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
