// The reader of received mails against mails shaped to exhaust it: parts
// nested deep and header fields by the million are refused at once, and a
// mail right at each bound still reads.
#include "framework/palvik/EMailMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

// A mail whose deepest part, a text, lies `profondeur` deep: multiparts
// (of subtype `sousType`) inside multiparts or, with `enMessages`,
// multiparts holding mails in turn.
std::string Imbrique(int profondeur, bool enMessages, const char* sousType = "mixed") {
  std::string mail = "From: a@example.org\r\nSubject: Profond\r\n";
  std::vector<std::string> limites;
  for (int niveau = 0; niveau < profondeur; ++niveau) {
    if (enMessages && niveau % 2 == 1) {
      mail += "Content-Type: message/rfc822\r\n\r\nSubject: Dedans\r\n";
    } else {
      limites.push_back("b" + std::to_string(niveau));
      mail += std::string("Content-Type: multipart/") + sousType + "; boundary=\"" + limites.back() + "\"\r\n\r\n--" +
              limites.back() + "\r\n";
    }
  }
  mail += "Content-Type: text/plain\r\n\r\nTout au fond\r\n";
  for (auto limite = limites.rbegin(); limite != limites.rend(); ++limite) mail += "--" + *limite + "--\r\n";
  return mail;
}

std::string Champs(size_t nombre) {
  std::string champs;
  for (size_t i = 0; i < nombre; ++i) champs += "X:1\r\n";
  return champs;
}

// A mail of `total` header fields: its own three, then text parts of at
// most `parPartie` fields each.
std::string EnParties(size_t total, size_t parPartie) {
  std::string mail =
      "From: a@example.org\r\nSubject: Parties\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n";
  for (size_t reste = total - 3; reste > 0;) {
    const size_t champs = std::min(reste, parPartie);
    mail += "--b\r\nContent-Type: text/plain\r\n" + Champs(champs - 1) + "\r\nTexte\r\n";
    reste -= champs;
  }
  return mail + "--b--\r\n";
}

// A mail of `parties` parts in all: its own and empty ones after it.
std::string PartiesVides(size_t parties) {
  std::string mail = "From: a@example.org\r\nSubject: Vides\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n";
  for (size_t i = 1; i < parties; ++i) mail += "--b\r\n\r\n";
  return mail + "--b--\r\n";
}

// A mail of `adresses` addresses in all: its sender and the receivers.
std::string Adresses(size_t adresses) {
  std::string mail = "From: a@example.org\r\nSubject: Adresses\r\nTo: b@example.org";
  for (size_t i = 2; i < adresses; ++i) mail += i % 1000 == 0 ? ",\r\n c@example.org" : ",c@example.org";
  return mail + "\r\n\r\nTexte\r\n";
}

bool Lire(EMailMessage& mail, const std::string& eml) { return mail.Lire(eml.data(), eml.size()); }

// A mail read earlier, so that a refusal shows it leaves nothing behind.
void LireUnMailOrdinaire(EMailMessage& mail) {
  ASSERT_TRUE(Lire(mail, Imbrique(2, false)));
  ASSERT_FALSE(mail.sujet.IsEmpty());
}

void ExpectVide(const EMailMessage& mail) {
  EXPECT_TRUE(mail.sujet.IsEmpty());
  EXPECT_TRUE(mail.adresseExpediteur.IsEmpty());
  EXPECT_TRUE(mail.texte.IsEmpty());
  EXPECT_TRUE(mail.pieces.empty());
}

TEST(EMailMessage, MailsShapedToExhaustTheReaderAreRefusedAtOnce) {
  const struct {
    const char* nom;
    std::string eml;
  } cas[] = {
      {"parts nested 850,000 deep", Imbrique(850000, false)},
      {"4,000,000 header fields", "From: a@example.org\r\n" + Champs(4000000) + "\r\nTexte\r\n"},
      {"4,000,000 header fields in parts", EnParties(4000000, EMailMessage::kEntetesPartieMax)},
      {"2,000,000 empty parts", PartiesVides(2000000)},
      {"3,000,000 sender addresses", [] {
         std::string from = "From: ";
         for (int i = 0; i < 3000000; ++i) from += "a@b,";
         return from + "a@b\r\n\r\nTexte\r\n";
       }()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_LE(c.eml.size(), EMailMessage::kTailleMax);
    EMailMessage mail;
    LireUnMailOrdinaire(mail);
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_FALSE(Lire(mail, c.eml));
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(1));
    ExpectVide(mail);
  }
}

TEST(EMailMessage, AMailAtEachBoundReadsOneBeyondIsRefused) {
  constexpr int kProfondeur = EMailMessage::kProfondeurMax;
  constexpr size_t kPartie = EMailMessage::kEntetesPartieMax;
  constexpr size_t kTotal = EMailMessage::kEntetesMax;
  const auto pieceJointe = [](int plus) {
    return "From: a@example.org\r\nSubject: Champs\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
           "--b\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"devis.pdf\"\r\n" +
           Champs(kPartie - 2 + plus) + "\r\nPDF1\r\n--b--\r\n";
  };
  const struct {
    const char* nom;
    std::function<std::string(int plus)> eml;
  } cas[] = {
      {"multiparts nested", [](int plus) { return Imbrique(kProfondeur + plus, false); }},
      {"multiparts holding mails nested", [](int plus) { return Imbrique(kProfondeur + plus, true); }},
      // GMime reads a subtype with an 8-bit byte as a multipart still.
      {"multiparts of an 8-bit subtype holding mails nested",
       [](int plus) { return Imbrique(kProfondeur + plus, true, "\x94mixed"); }},
      {"fields of the mail's own headers",
       [](int plus) { return "From: a@example.org\r\nSubject: Champs\r\n" + Champs(kPartie - 2 + plus) + "\r\nTexte\r\n"; }},
      {"fields of an attached file's part", pieceJointe},
      {"fields of all parts", [](int plus) { return EnParties(kTotal + plus, kPartie); }},
      {"parts", [](int plus) { return PartiesVides(EMailMessage::kPartiesMax + plus); }},
      {"addresses, one field folded over lines", [](int plus) { return Adresses(EMailMessage::kAdressesMax + plus); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EMailMessage mail;
    ASSERT_TRUE(Lire(mail, c.eml(0)));
    EXPECT_EQ(std::string(mail.adresseExpediteur.GetString()), "a@example.org");
    EXPECT_FALSE(mail.sujet.IsEmpty());
    EXPECT_FALSE(Lire(mail, c.eml(1)));
    ExpectVide(mail);
  }
  // The deepest text is the mail's text; the attached file is read.
  EMailMessage mail;
  ASSERT_TRUE(Lire(mail, Imbrique(kProfondeur, false)));
  EXPECT_EQ(std::string(mail.texte.GetString()).substr(0, 12), "Tout au fond");
  ASSERT_TRUE(Lire(mail, pieceJointe(0)));
  ASSERT_EQ(mail.pieces.size(), 1u);
  EXPECT_EQ(mail.pieces[0].contenu, "PDF1");
}

}  // namespace
