// SMS recipients built from a party's texts and the dossier's countries,
// where the menu of a phone button opens, and a mail of the dossier's
// document handed to an SMTP server of the test.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/AppIdentity.h"
#include "business/company/CSociete.h"
#include "data/ReferenceCaches.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/talquin/ESMSProvider.h"
#include "management/app/CPhoneButtonAction.h"
#include "management/app/CTQSMSRecipient.h"
#include "management/app/CTralonApp.h"
#include "management/app/CTralonDocMail.h"
#include "tests/fixtures/SmtpListener.h"
#include "tests/management/app/AppFolders.h"

namespace {

namespace fs = std::filesystem;

SPaysCache Country(int16_t id, const char* iso) {
  SPaysCache country{};
  country.id = id;
  std::memcpy(country.codeISO, iso, std::min(std::strlen(iso), sizeof country.codeISO - 1));
  return country;
}

class PhoneAndMail : public AppFolders {
 protected:
  EMessageRecorder m_messages;
};

TEST_F(PhoneAndMail, RecipientsTakeTheirNameNumberAndCountryFromTheParty) {
  struct Case {
    const char* what;
    STQSMSParty party;
    const char* contact;  // null: no contact
    const char* typed;
    const char *number, *name;
  };
  const Case kCases[] = {
      {"contact of a company", {"ACME", "Martin", "Paul", "0611", 0}, "Durand", "", "0611", "ACME (Durand)"},
      {"contact without a name", {"ACME", "", "", "0611", 0}, "", "", "0611", "ACME"},
      {"contact of nobody", {"", "", "", "0611", 0}, "Durand", "", "0611", "Durand"},
      {"person with a first name", {"", "Martin", "Paul", "0611", 0}, nullptr, "", "0611", "Martin Paul"},
      {"person, empty first name", {"", "Martin", "", "0611", 0}, nullptr, "", "0611", "Martin"},
      {"typed number wins", {"ACME", "", "", "0611", 0}, nullptr, "0699", "0699", "ACME"},
  };
  const SPaysCache belgium = Country(5, "BE");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const CTQSMSRecipient r = c.contact ? CTQSMSRecipient(c.party, c.contact, &belgium, c.typed)
                                        : CTQSMSRecipient(c.party, &belgium, c.typed);
    EXPECT_EQ(r.GetNumber(), c.number);
    EXPECT_EQ(r.GetName(), c.name);
    EXPECT_EQ(r.GetCountry(), "BE");
  }
}

TEST_F(PhoneAndMail, AnUnknownCountryIsTheDossiersOwn) {
  auto app = std::make_unique<CTralonApp>();
  ASSERT_TRUE(app->InitInstance());
  ASSERT_TRUE(app->IsDossierOpen());
  int16_t own;
  std::memcpy(&own, EAppServices::CurrentSocieteRecord() + CSociete::kPaysSociete, sizeof own);
  // The dossier's countries, with its own among others.
  app->GetCachePays() = {Country(static_cast<int16_t>(own + 1), "DE"), Country(own, "FR"),
                         Country(static_cast<int16_t>(own + 2), "ES")};
  ASSERT_TRUE(app->FindPays(static_cast<int16_t>(own + 2)));
  EXPECT_STREQ(app->FindPays(static_cast<int16_t>(own + 2))->codeISO, "ES");
  STQSMSParty party{"ACME", "", "", "0611", 9999};
  EXPECT_EQ(CTQSMSRecipient(party, nullptr, "").GetCountry(), "FR");
  party.countryId = static_cast<int16_t>(own + 1);
  EXPECT_EQ(CTQSMSRecipient(party, nullptr, "").GetCountry(), "DE");
  // Without the dossier's own either, the program's country.
  app->GetCachePays() = {Country(static_cast<int16_t>(own + 1), "DE")};
  EXPECT_EQ(app->FindPays(9999), nullptr);
  party.countryId = 9999;
  EXPECT_EQ(CTQSMSRecipient(party, nullptr, "").GetCountry(), GetAppCountryCode());
}

TEST_F(PhoneAndMail, TheMenuOpensAtTheClickOrWhereTheButtonOrListIs) {
  const QRect button(100, 200, 30, 20);  // x 100..129, y 200..219
  EXPECT_EQ(CPhoneButtonAction::ButtonPoint(button, QPoint(110, 205)), QPoint(110, 205));
  EXPECT_EQ(CPhoneButtonAction::ButtonPoint(button, QPoint(129, 219)), QPoint(129, 219));
  // From the keyboard the cursor is elsewhere: the top-left corner.
  EXPECT_EQ(CPhoneButtonAction::ButtonPoint(button, QPoint(130, 205)), QPoint(100, 200));
  const QRect list(0, 0, 301, 101);
  EXPECT_EQ(CPhoneButtonAction::WindowPoint(&list, QPoint(50, 60)), QPoint(50, 60));
  // Outside: the centre, (left + right) / 2 with right just outside.
  EXPECT_EQ(CPhoneButtonAction::WindowPoint(&list, QPoint(400, 60)), QPoint(150, 50));
  EXPECT_EQ(CPhoneButtonAction::WindowPoint(nullptr, QPoint(400, 60)), QPoint(400, 60));

  // The menu itself: shown where it was placed, calling through a tel:
  // address; no SMS without a provider.
  ESMSProviders::Clear();
  std::vector<QUrl> opened;
  EPhonePopupMenu::SetUrlOpener([&opened](const QUrl& url) { opened.push_back(url); });
  QWidget window;
  window.setGeometry(300, 300, 200, 100);
  auto* phone = new QPushButton(&window);
  phone->setGeometry(10, 10, 30, 20);
  window.show();
  QPoint shownAt;
  bool smsEnabled = true;
  QTimer::singleShot(50, phone, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    shownAt = menu->pos();
    smsEnabled = menu->actions().at(1)->isEnabled();
    menu->actions().at(0)->trigger();
    menu->close();
  });
  CPhoneButtonAction action(CTQSMSRecipient("+33 (0)6 11.22-33", "FR", "ACME"));
  action.TrackMenu(phone, QPoint(0, 0));
  EXPECT_EQ(shownAt, phone->mapToGlobal(QPoint(0, 0)));
  EXPECT_FALSE(smsEnabled);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toString(), QStringLiteral("tel:+330611 2233").remove(u' '));
  EPhonePopupMenu::SetUrlOpener(nullptr);
  // Nothing but a telephone number makes an address.
  for (const char* bad : {"", "+", "06 11 ; rm", "06+11", "tel:0611", "0611\n22"})
    EXPECT_TRUE(EPhonePopupMenu::TelUrl(bad).isEmpty()) << bad;
}

TEST_F(PhoneAndMail, AMailGoesToTheFirstAddressWithTheOthersBlindAndTheModifiedDocumentAttached) {
  SmtpListener server;
  ERegKey key("Mail");
  ERegValue(key, "Serveur").Set(Chaine("127.0.0.1"));
  ERegValue(key, "Port").Set(static_cast<uint32_t>(server.Port()));
  ERegValue(key, "Expediteur").Set(Chaine("boutique@example.org"));
  const std::string document = m_root + "/Facture 12.pdf";
  std::ofstream(document) << "stored";
  CTralonDocMail mail;
  mail.m_pathName = document.c_str();
  mail.m_modified = true;
  Chaine copy;
  mail.m_saveCopy = [&copy](const Chaine& path) {
    copy = path;
    std::ofstream(path.GetString()) << "modified copy";
    return true;
  };
  mail.m_MailAddresses = {"client@example.org", "compta@example.org", "archive@example.org"};
  mail.m_MailNames = {"Client", "", ""};
  mail.m_strMailSubject = "Votre facture";
  mail.m_strMailNote = "Bonjour";
  Chaine error;
  ASSERT_TRUE(mail.SendMail(&error)) << error.GetString();
  EXPECT_EQ(server.Recipients(),
            (std::vector<std::string>{"<client@example.org>", "<compta@example.org>", "<archive@example.org>"}));
  const std::string data = server.Data();
  EXPECT_NE(data.find("To: <client@example.org>"), std::string::npos) << data;
  EXPECT_EQ(data.find("compta@example.org"), std::string::npos) << "a blind copy shows in the headers";
  EXPECT_NE(data.find("Subject: Votre facture"), std::string::npos);
  EXPECT_NE(data.find("Facture 12.pdf"), std::string::npos);
  EXPECT_NE(data.find("bW9kaWZpZWQgY29weQ=="), std::string::npos) << "the modified copy is not attached";
  // The copy was in the temporary folder and is gone.
  EXPECT_EQ(copy.Left(QDir::tempPath().size()), FromQString(QDir::tempPath()));
  EXPECT_FALSE(fs::exists(copy.GetString()));
  EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(PhoneAndMail, AMailThatCannotGoSaysWhyAndLeavesNoCopy) {
  ERegKey key("Mail");
  ERegValue(key, "Serveur").Set(Chaine("127.0.0.1"));
  ERegValue(key, "Port").Set(1u);  // nobody listens
  ERegValue(key, "Expediteur").Set(Chaine("boutique@example.org"));
  const std::string document = m_root + "/Devis.pdf";
  std::ofstream(document) << "stored";
  struct Case {
    const char* what;
    std::vector<Chaine> addresses;
    bool modified;
    bool copySaved;
    const char* said;
  };
  const Case kCases[] = {
      {"no server", {"client@example.org"}, true, true, "Le message n'a pas pu"},
      {"a line break in an address", {"client@example.org", "x@example.org\r\nRCPT TO:<y@example.org>"}, false, true,
       "Adresse de messagerie refus"},
      {"no recipient", {}, false, true, "aucun destinataire"},
      {"the copy cannot be saved", {"client@example.org"}, true, false, "joint n'a pas pu"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CTralonDocMail mail;
    mail.m_pathName = document.c_str();
    mail.m_modified = c.modified;
    mail.m_saveCopy = [&c](const Chaine& path) {
      if (c.copySaved) std::ofstream(path.GetString()) << "copy";
      return c.copySaved;
    };
    mail.m_MailAddresses = c.addresses;
    m_messages.Clear();
    // Without an error text the caller is told through the message function.
    EXPECT_FALSE(mail.SendMail());
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    const ERecordedMessage& said = m_messages.Messages()[0];
    const std::string text = std::string(said.instruction.GetString()) + "|" + said.content.GetString();
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    Chaine error;
    EXPECT_FALSE(mail.SendMail(&error));
    EXPECT_NE(std::string(error.GetString()).find(c.said), std::string::npos);
    EXPECT_EQ(m_messages.Messages().size(), 1u);
    if (!mail.GetLastCopy().IsEmpty()) {
      EXPECT_FALSE(fs::exists(mail.GetLastCopy().GetString()));
    }
  }
  // A file to attach that is no regular file is refused at once, named,
  // before anything waits on it or is sent.
  const std::string fifo = m_root + "/tube", folder = m_root + "/dossier";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  for (const std::string& file : {fifo, folder}) {
    SCOPED_TRACE(file);
    CTralonDocMail mail;
    mail.m_MailFiles = {Chaine(document.c_str()), Chaine(file.c_str())};
    mail.m_MailAddresses = {"client@example.org"};
    Chaine error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(mail.SendMail(&error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_NE(std::string(error.GetString()).find("joint n'a pas pu"), std::string::npos) << error.GetString();
    EXPECT_NE(std::string(error.GetString()).find(file), std::string::npos) << error.GetString();
  }
}

}  // namespace
