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

// What a part is, for its nesting.
struct Genre {
  std::string limite;  // a multipart's "--" and boundary; empty otherwise
  bool digest = false;
  bool message = false;  // a part holding a mail
};

// What GMime makes of a part whose header block holds these Content-Type
// and Content-Transfer-Encoding values (as written, null when absent),
// inside a digest or not: found by GMime itself on those two fields alone,
// which are all it decides by.
Genre GenreDe(const std::string* type, const std::string* encodage, bool dansDigest) {
  std::string bloc;
  const auto champ = [&bloc](const char* nom, const std::string* valeur) {
    if (!valeur) return;
    bloc.append(nom).append(*valeur);
    if (bloc.back() != '\n') bloc += '\n';
  };
  champ("Content-Type:", type);
  champ("Content-Transfer-Encoding:", encodage);
  bloc += '\n';
  if (dansDigest) bloc = "Content-Type: multipart/digest; boundary=\"=\"\n\n--=\n" + bloc + "--=--\n";
  GMimeStream* stream = g_mime_stream_mem_new_with_buffer(bloc.data(), bloc.size());
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeObject* objet = g_mime_parser_construct_part(parser, nullptr);
  g_object_unref(parser);
  g_object_unref(stream);
  Genre genre;
  if (!objet) return genre;
  GMimeObject* partie = objet;
  if (dansDigest) {
    GMimeMultipart* digest = GMIME_IS_MULTIPART(objet) ? GMIME_MULTIPART(objet) : nullptr;
    partie = digest && g_mime_multipart_get_count(digest) > 0 ? g_mime_multipart_get_part(digest, 0) : nullptr;
  }
  if (partie && GMIME_IS_MULTIPART(partie)) {
    if (const char* boundary = g_mime_object_get_content_type_parameter(partie, "boundary")) {
      genre.limite = std::string("--") + boundary;
      genre.digest = g_mime_content_type_is_type(g_mime_object_get_content_type(partie), "multipart", "digest");
    }
  } else if (partie) {
    genre.message = GMIME_IS_MESSAGE_PART(partie);
  }
  g_object_unref(objet);
  return genre;
}

// The shape of a message read before GMime builds it: how deep its parts
// nest and how many header fields it holds, found by the parser's own rules
// (a header block ends at an empty line or at a boundary; a boundary line is
// "--" and the boundary, "--" again when it closes the multipart, then only
// blanks; what a part is, GMime tells from its type and encoding fields);
// every line that starts a field counts, one the parser drops too. It stops
// at the first bound passed: one pass at most.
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
    if (niveau > EMailMessage::kProfondeurMax || ++parties_ > EMailMessage::kPartiesMax) return false;
    enTetes_ = true;
    niveau_ = niveau;
    digestParent_ = digest;
    champs_ = 0;
    champValide_ = false;
    courant_ = nullptr;
    type_.reset();
    encodage_.reset();
    return true;
  }

  // One line of a header block: the continuation of a field, or a line
  // that starts one. Every such line counts, also one the parser drops.
  bool Champ(const char* ligne, size_t longueur) {
    // The value keeps its line ends, as GMime's does.
    const size_t avecFin = longueur + (ligne + longueur < fin_ ? 1 : 0);
    if (champValide_ && EstBlanc(ligne[0])) {
      if (courant_) courant_->append(ligne, avecFin);
      return !champAdresses_ || CompterAdresses(ligne, longueur);
    }
    if (++champs_ > EMailMessage::kEntetesPartieMax || ++champsTotal_ > EMailMessage::kEntetesMax) return false;
    courant_ = nullptr;
    champAdresses_ = false;
    // The name has no blank inside it and no control character; blanks may
    // come before the colon.
    size_t i = 0;
    bool blanc = false;
    for (; i < longueur && ligne[i] != ':'; ++i) {
      const unsigned char c = static_cast<unsigned char>(ligne[i]);
      if (EstBlanc(ligne[i])) blanc = true;
      else if (blanc || c < 32 || c == 127) return true;
    }
    if (i == longueur) return true;
    champValide_ = true;
    size_t nom = i;
    while (nom > 0 && EstBlanc(ligne[nom - 1])) --nom;
    // Every separator of an address field may start an address: counted
    // as one, whatever the quotes around it.
    for (const char* champ : {"From", "To", "Cc", "Bcc", "Reply-To", "Sender", "Resent-From", "Resent-To",
                              "Resent-Cc", "Resent-Bcc", "Resent-Sender", "Disposition-Notification-To"})
      if (nom == std::strlen(champ) && g_ascii_strncasecmp(ligne, champ, nom) == 0) champAdresses_ = true;
    if (champAdresses_ && (++adresses_ > EMailMessage::kAdressesMax || !CompterAdresses(ligne + i, longueur - i)))
      return false;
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
  // its own headers. A part without either field is a text, or a mail in a
  // digest.
  void FermerBloc() {
    enTetes_ = false;
    Genre genre;
    if (type_ || encodage_) genre = GenreDe(type_ ? &*type_ : nullptr, encodage_ ? &*encodage_ : nullptr, digestParent_);
    else genre.message = digestParent_;
    if (!genre.limite.empty()) {
      ouverts_.push_back({genre.limite, niveau_, genre.digest});
    } else if (genre.message) {
      messageAttendu_ = true;
      niveauMessage_ = niveau_ + 1;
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

  bool CompterAdresses(const char* texte, size_t longueur) {
    adresses_ += static_cast<size_t>(std::count_if(texte, texte + longueur, [](char c) { return c == ',' || c == ';'; }));
    return adresses_ <= EMailMessage::kAdressesMax;
  }

  const char* pos_;
  const char* fin_;
  size_t parties_ = 0;
  size_t adresses_ = 0;
  bool champAdresses_ = false;  // the field of the line is an address field
  std::vector<Multipart> ouverts_;
  bool enTetes_ = false;
  int niveau_ = 0;
  bool digestParent_ = false;
  size_t champs_ = 0;
  size_t champsTotal_ = 0;
  bool champValide_ = false;  // a field began in the block: a blank line-start continues it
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
    EMailPieceRecue piece;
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
  if (InternetAddressList* to = g_mime_message_get_to(message)) {
    const int n = internet_address_list_length(to);
    for (int i = 0; i < n; ++i) {
      InternetAddress* address = internet_address_list_get_address(to, i);
      if (INTERNET_ADDRESS_IS_MAILBOX(address))
        destinataires.push_back(DepuisUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))));
    }
  }
  if (GMimeHeaderList* liste = g_mime_object_get_header_list(GMIME_OBJECT(message))) {
    const int n = g_mime_header_list_get_count(liste);
    for (int i = 0; i < n; ++i) {
      GMimeHeader* entete = g_mime_header_list_get_header_at(liste, i);
      const char* nom = g_mime_header_get_name(entete);
      if (nom) entetes.push_back({nom, DepuisUtf8(g_mime_header_get_value(entete))});
    }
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

const Chaine* EMailMessage::Entete(const char* nom) const {
  for (const EMailEntete& entete : entetes)
    if (g_ascii_strcasecmp(entete.nom.c_str(), nom) == 0) return &entete.valeur;
  return nullptr;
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
