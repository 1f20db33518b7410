// Sending mail through an SMTP server.
#include <gtest/gtest.h>

#include <string>

#include "framework/mailer/EMailSender.h"
#include "framework/palvik/EMailMessage.h"
#include "tests/fixtures/SmtpListener.h"

namespace {

EMailSettings Reglages(int port) {
  EMailSettings s;
  s.server = "127.0.0.1";
  s.port = port;
  s.sender = "boutique@example.org";
  s.timeoutSeconds = 5;
  return s;
}

EMailOutgoing Message() {
  EMailOutgoing m;
  m.blindCopies = {"a@example.org", "b@example.org"};
  m.subject = "Colis arrivé";
  m.text = "Bonjour,\n\n.Ligne\nFin";
  return m;
}

}  // namespace

TEST(EMailSenderTest, ServerReceivesOneMessageWithBlindCopiesOnTheEnvelopeOnly) {
  SmtpListener serveur;
  EMailSender envoi(Reglages(serveur.Port()));
  ASSERT_TRUE(envoi.Send(Message())) << envoi.GetError();
  EXPECT_EQ(serveur.MailFrom(), "MAIL FROM:<boutique@example.org>");
  EXPECT_EQ(serveur.Recipients(), (std::vector<std::string>{"<a@example.org>", "<b@example.org>"}));
  const std::string data = serveur.Data();
  EXPECT_NE(data.find("Subject: =?windows-1252?B?Q29saXMgYXJyaXbp?=\r\n"), std::string::npos) << data;
  EXPECT_NE(data.find("To: undisclosed-recipients:;\r\n"), std::string::npos);
  EXPECT_EQ(data.find("a@example.org"), std::string::npos) << "a blind copy shows in the headers";
  // The leading dot came through the SMTP escaping unchanged.
  EXPECT_NE(data.find("\r\n\r\nBonjour,\r\n\r\n.Ligne\r\nFin\r\n"), std::string::npos) << data;
}

TEST(EMailSenderTest, RefusalOrNoServerIsAFailure) {
  {
    SmtpListener serveur(550);
    EMailSender envoi(Reglages(serveur.Port()));
    EXPECT_FALSE(envoi.Send(Message()));
    EXPECT_FALSE(envoi.GetError().empty());
  }
  {
    // TLS required, and the server offers no STARTTLS: nothing is handed over.
    SmtpListener serveur;
    EMailSettings reglages = Reglages(serveur.Port());
    reglages.tlsRequired = true;
    EMailSender envoi(reglages);
    EXPECT_FALSE(envoi.Send(Message()));
    EXPECT_TRUE(serveur.MailFrom().empty());
  }
  int port = 0;
  {
    SmtpListener ferme;  // a port that was free, and is closed again
    port = ferme.Port();
  }
  EMailSettings reglages = Reglages(port);
  reglages.user = "u";
  reglages.password = "secret-de-test";
  EMailSender envoi(reglages);
  EXPECT_FALSE(envoi.Send(Message()));
  EXPECT_EQ(envoi.GetError().find("secret-de-test"), std::string::npos);
}

TEST(EMailSenderTest, BadSettingsAndAddressesAreRefusedBeforeConnecting) {
  struct Cas {
    const char* nom;
    std::string serveur, expediteur, destinataire;
  } cas[] = {
      {"server with a path", "host/evil", "s@x.org", "d@x.org"},
      {"empty server", "", "s@x.org", "d@x.org"},
      {"sender with a line break", "127.0.0.1", "s@x.org\r\nRCPT TO:<z@x.org>", "d@x.org"},
      {"recipient without @", "127.0.0.1", "s@x.org", "dx.org"},
      {"recipient with brackets", "127.0.0.1", "s@x.org", "d@x.org>"},
      {"two @", "127.0.0.1", "s@x.org", "d@x@x.org"},
  };
  for (const Cas& c : cas) {
    EMailSettings s = Reglages(1);
    s.server = c.serveur;
    s.sender = c.expediteur;
    EMailOutgoing m;
    m.to = {c.destinataire};
    EMailSender envoi(s);
    EXPECT_FALSE(envoi.Send(m)) << c.nom;
  }
  EMailSender envoi(Reglages(1));
  EXPECT_FALSE(envoi.Send(EMailOutgoing{})) << "no recipient";
}

TEST(EMailSenderTest, HeaderValuesStayOnOneLine) {
  EMailOutgoing m;
  m.to = {"d@x.org"};
  m.subject = "Objet\r\nBcc: z@x.org";
  const std::string texte = EMailSender::Compose("s@x.org", m);
  EXPECT_EQ(texte.find("\r\nBcc:"), std::string::npos);
  EXPECT_NE(texte.find("Subject: Objet  Bcc: z@x.org\r\n"), std::string::npos);
}

TEST(EMailSenderTest, FieldsOfOurOwnAndLongLinesReadBackAsTheyWere) {
  EMailOutgoing m;
  m.to = {"d@x.org"};
  std::string longue;
  for (int i = 0; i < 120; ++i) longue += "Facture n° 12, Hélène = 3 | ";
  m.text = "Début\n" + longue + "\nFin";
  m.headers = {{"X-Reference", "Société Dupont"}, {"X-Donnees", longue}, {"X-Court", "abc"}};
  const std::string texte = EMailSender::Compose("s@x.org", m);
  for (size_t at = 0, end; (end = texte.find("\r\n", at)) != std::string::npos; at = end + 2)
    ASSERT_LE(end - at, 100u) << "a line of the message: " << texte.substr(at, 100);
  EXPECT_NE(texte.find("X-Court: abc\r\n"), std::string::npos);
  EMailMessage lu;
  ASSERT_TRUE(lu.Lire(texte.data(), texte.size()));
  EXPECT_EQ(lu.texte, Chaine(("Début\r\n" + longue + "\r\nFin\r\n").c_str()));
  ASSERT_NE(lu.Entete("x-reference"), nullptr);
  EXPECT_EQ(*lu.Entete("X-Reference"), Chaine("Société Dupont"));
  EXPECT_EQ(*lu.Entete("X-Donnees"), Chaine(longue.c_str()));
  EXPECT_EQ(lu.destinataires, (std::vector<Chaine>{Chaine("d@x.org")}));

  // A name that would be another field, or no field of our own, is refused.
  for (const char* nom : {"Bcc", "X-Ref\r\nBcc", "X-Ré", "X-", "X Ref"}) {
    EXPECT_FALSE(EMailSender::IsValidHeaderName(nom)) << nom;
    EMailOutgoing refuse = m;
    refuse.headers = {{nom, "z@x.org"}};
    EMailSender envoi(Reglages(1));
    EXPECT_FALSE(envoi.Send(refuse)) << nom;
    EXPECT_EQ(EMailSender::Compose("s@x.org", refuse).find("z@x.org"), std::string::npos) << nom;
  }
}
