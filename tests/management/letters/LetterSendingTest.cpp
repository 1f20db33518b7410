// Letters sent by e-mail and SMS, and the customer and supplier letter
// dialogs: which records they merge, under which criteria, and who gets
// which letter.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "business/parties/CContacts.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "framework/mailer/EMailSender.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/talquin/ESMSProvider.h"
#include "framework/wistral/EWistral.h"
#include "management/letters/CDlgLettreTypeClient.h"
#include "management/letters/CLettreTypeMail.h"
#include "management/letters/LetterFolders.h"
#include "management/letters/LetterSending.h"
#include "management/letters/LetterShell.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/SmtpListener.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace letter_sending_test {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
// The text of the first base64 part of a message.
std::string AttachmentText(const std::string& data) {
  const size_t header = data.find("base64");
  if (header == std::string::npos) return {};
  const size_t start = data.find("\r\n\r\n", header);
  const size_t end = data.find("\r\n--", start);
  if (start == std::string::npos || end == std::string::npos) return {};
  return QByteArray::fromBase64(QByteArray::fromStdString(data.substr(start + 4, end - start - 4))).toStdString();
}
Chaine SaidBy(const ERecordedMessage& message) {
  return message.instruction.IsEmpty() ? message.content : message.instruction;
}

// A range combo on the record at `position` of its table, as a lookup
// leaves it; -1: empty.
void Bind(GEditCombo* combo, long position) {
  ASSERT_TRUE(combo && combo->GetData());
  if (position < 0)
    combo->GetData()->ClearCurrent();
  else
    ASSERT_GE(combo->GetData()->RePos(position), 0);
}

// A provider that sends nothing and answers as the test says.
class FakeProvider : public ESMSProvider {
 public:
  explicit FakeProvider(std::vector<std::string>* sent, std::string refused = {})
      : m_sent(sent), m_refused(std::move(refused)) {}
  Chaine GetName() const override { return "Banc"; }
  bool Send(const Chaine& number, const Chaine& text, Chaine& error) override {
    if (number.GetString() == m_refused) {
      error = "numéro refusé";
      return false;
    }
    m_sent->push_back(std::string(number.GetString()) + ":" + text.GetString());
    return true;
  }

 private:
  std::vector<std::string>* m_sent;
  std::string m_refused;
};

class LetterSending : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    const Chaine root = FromQString(m_dir.path());
    SpecialZelkPath::Set(8, root + "/docs");
    SpecialZelkPath::AddRule("UserDocuments", 8, "Documents");
    m_letters = ToNativePath(root) + "/docs/Documents/Lettres";
    WriteFile(m_letters + "/Client/Personnel.rtf", "{\\rtf1\\ansi Cher $\\{Client.Nom\\} de $\\{Client.Ville\\}\\par}");
    WriteFile(m_letters + "/Client/Annonce.rtf", "{\\rtf1\\ansi Nos horaires changent le $\\{Systeme.Date\\}\\par}");
    WriteFile(m_letters + "/Fourn/Commande.rtf", "{\\rtf1\\ansi Fournisseur $\\{Fourn.Code\\}\\par}");
    m_shell = LetterShell::Get();
    LetterShell::Get().open = [this](const Chaine& path) {
      std::ifstream in(ToNativePath(path), std::ios::binary);
      m_opened.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      return 42;
    };
    m_mailer = LetterMailer::Get();
    // Each message through the real sender, to a peer of its own.
    LetterMailer::Get().send = [this](const EMailOutgoing& message, Chaine& error) {
      SmtpListener peer;
      EMailSettings settings;
      settings.server = "127.0.0.1";
      settings.port = peer.Port();
      settings.sender = "boutique@example.fr";
      settings.timeoutSeconds = 5;
      EMailSender sender(settings);
      const bool sent = sender.Send(message);
      if (!sent) error = sender.GetError().c_str();
      m_mails.push_back({peer.Recipients(), peer.Data()});
      return sent;
    };
  }
  void TearDown() override {
    LetterShell::Get() = m_shell;
    LetterMailer::Get() = m_mailer;
    ESMSProviders::Clear();
    SpecialZelkPath::Reset();
    EWistral::ResetCurrentUser();
  }

  long Customer(const char* code, const char* name, const char* email, const char* mobile = "",
                const report_bench::Fields& fields = {}) {
    const long position = m_dossier.Customer(code, name, fields);
    m_dossier.Add("Contacts", {{"TypeTiers", 0}, {"CodeTiers", code}, {"NomContact", name}, {"AdresseMail", email},
                               {"Telephone3", mobile}, {"PrincipalFacturation", 1}});
    return position;
  }
  static bool SelectTemplate(CLettreTypeDlg& page, const QString& name) {
    auto found = page.GetTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) return false;
    page.GetTree()->setCurrentItem(found.front());
    return true;
  }
  static void UntilSent() {
    for (int i = 0; i < 2000 && LetterSendQueue::Running() > 0; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  std::unique_ptr<CDlgLettreTypeClient> Customers(const std::vector<int32_t>* positions) {
    auto dialog = std::make_unique<CDlgLettreTypeClient>();
    dialog->SetClients(nullptr, positions, positions == nullptr);
    dialog->OnInitDialog();
    Show(*dialog);
    return dialog;
  }

  struct Mail {
    std::vector<std::string> recipients;
    std::string data;
  };
  std::string m_letters;
  LetterShell m_shell;
  LetterMailer m_mailer;
  std::vector<std::string> m_opened;
  std::vector<Mail> m_mails;
};

TEST_F(LetterSending, EachCustomerGetsItsOwnLetterAtItsOwnAddress) {
  const std::vector<int32_t> chosen{static_cast<int32_t>(Customer("C001", "Dupont", "dupont@example.fr")),
                                    static_cast<int32_t>(Customer("C002", "Durand", "durand@example.fr")),
                                    static_cast<int32_t>(Customer("C003", "Martin", "martin@example.fr"))};
  EWistral::SetCurrentUser("VENDEUR", {});
  auto dialog = Customers(&chosen);
  ASSERT_TRUE(SelectTemplate(*dialog->GetLetterPage(), u"Personnel"_qs));
  EMessageRecorder messages;
  EXPECT_TRUE(OnModalOf([&] { dialog->OnOutputCommand(CDlgLettreType::ID_EMAIL); },
                        [](QWidget* modal) {
                          auto* mail = dynamic_cast<CLettreTypeMail*>(modal);
                          ASSERT_TRUE(mail);
                          // Letters of their records: never one text for all.
                          EXPECT_FALSE(mail->GetGrouped()->isEnabled());
                          mail->GetSubject()->setText(u"Nouvelles"_qs);
                          mail->accept();
                        }));
  UntilSent();
  ASSERT_EQ(m_mails.size(), 3u);
  const std::map<std::string, std::string> names{
      {"dupont@example.fr", "Dupont"}, {"durand@example.fr", "Durand"}, {"martin@example.fr", "Martin"}};
  std::set<std::string> reached;
  for (const Mail& mail : m_mails) {
    ASSERT_EQ(mail.recipients.size(), 1u);
    const std::string address = mail.recipients[0].substr(1, mail.recipients[0].size() - 2);
    ASSERT_TRUE(names.count(address)) << address;
    reached.insert(address);
    EXPECT_NE(mail.data.find("Subject: Nouvelles"), std::string::npos);
    for (const auto& [other, name] : names)
      EXPECT_EQ(mail.data.find(other) != std::string::npos, other == address) << other;
    // The one attachment, its letter that customer's alone.
    EXPECT_EQ(Occurrences(mail.data, "filename="), 1);
    const std::string letter = AttachmentText(mail.data);
    for (const auto& [other, name] : names)
      EXPECT_EQ(Occurrences(letter, "Cher " + name), other == address ? 1 : 0) << address << ": " << letter;
  }
  EXPECT_EQ(reached.size(), 3u);
  // The confirmation with the count, then the report.
  ASSERT_GE(messages.Messages().size(), 2u);
  EXPECT_NE(SaidBy(messages.Messages()[0]).Find("3"), -1);
  EXPECT_EQ(LetterSendQueue::LastSent(), 3);
}

TEST_F(LetterSending, GroupedSendingIsOfferedOnlyForALetterWithoutThePartysFieldsAndCancelSendsNothing) {
  const std::vector<int32_t> chosen{static_cast<int32_t>(Customer("C001", "Dupont", "dupont@example.fr")),
                                    static_cast<int32_t>(Customer("C002", "Durand", "durand@example.fr"))};
  EWistral::SetCurrentUser("VENDEUR", {});
  {
    auto dialog = Customers(&chosen);
    ASSERT_TRUE(SelectTemplate(*dialog->GetLetterPage(), u"Annonce"_qs));
    EXPECT_TRUE(OnModalOf([&] { dialog->OnOutputCommand(CDlgLettreType::ID_EMAIL); },
                          [](QWidget* modal) {
                            auto* mail = dynamic_cast<CLettreTypeMail*>(modal);
                            ASSERT_TRUE(mail);
                            EXPECT_TRUE(mail->GetGrouped()->isEnabled());
                            EXPECT_FALSE(mail->GetGrouped()->isChecked());
                            mail->GetGrouped()->click();
                            mail->reject();
                          }));
    EXPECT_FALSE(dialog->isVisible());
    UntilSent();
    EXPECT_TRUE(m_mails.empty());
  }
  // Sent grouped: one message, every recipient in blind copy.
  auto dialog = Customers(&chosen);
  ASSERT_TRUE(SelectTemplate(*dialog->GetLetterPage(), u"Annonce"_qs));
  EMessageRecorder messages;
  EXPECT_TRUE(OnModalOf([&] { dialog->OnOutputCommand(CDlgLettreType::ID_EMAIL); },
                        [](QWidget* modal) {
                          auto* mail = dynamic_cast<CLettreTypeMail*>(modal);
                          ASSERT_TRUE(mail);
                          mail->GetGrouped()->click();
                          mail->accept();
                        }));
  UntilSent();
  ASSERT_EQ(m_mails.size(), 1u);
  EXPECT_EQ(m_mails[0].recipients, (std::vector<std::string>{"<dupont@example.fr>", "<durand@example.fr>"}));
  EXPECT_EQ(m_mails[0].data.find("dupont@example.fr"), std::string::npos);
}

TEST_F(LetterSending, SMSAreCountedConfirmedAndAFailureIsListedOnce) {
  std::vector<std::string> sent;
  ESMSProviders::Register(std::make_unique<FakeProvider>(&sent, "0600000002"));
  const std::vector<int32_t> chosen{static_cast<int32_t>(Customer("C001", "Dupont", "", "0600000001")),
                                    static_cast<int32_t>(Customer("C002", "Durand", "", "0600000002")),
                                    static_cast<int32_t>(Customer("C003", "Martin", "", "0600000003"))};
  EWistral::SetCurrentUser("VENDEUR", {});
  auto dialog = Customers(&chosen);
  ASSERT_TRUE(SelectTemplate(*dialog->GetLetterPage(), u"Personnel"_qs));
  EMessageRecorder messages;
  messages.QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(OnModalOf([&] { dialog->OnOutputCommand(CDlgLettreType::ID_SMS); },
                        [](QWidget* modal) {
                          auto* sms = dynamic_cast<CLettreTypeSMS*>(modal);
                          ASSERT_TRUE(sms);
                          sms->accept();
                        }));
  for (int i = 0; i < 50 && messages.Messages().empty(); ++i) QCoreApplication::processEvents();
  UntilSent();
  ASSERT_GE(messages.Messages().size(), 2u);
  EXPECT_EQ(SaidBy(messages.Messages()[0]), FromQString(u"Confirmez l'envoi des SMS qui ont été préparés depuis les lettres types"_qs));
  EXPECT_EQ(messages.Messages()[0].content, Chaine("3 SMS\n3 destinataire(s)"));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].rfind("0600000001:Cher Dupont", 0), 0u) << sent[0];
  EXPECT_EQ(sent[1].rfind("0600000003:Cher Martin", 0), 0u) << sent[1];
  ASSERT_EQ(LetterSendQueue::LastFailures().size(), 1u);
  EXPECT_NE(LetterSendQueue::LastFailures()[0].recipient.Find("0600000002"), -1);
  EXPECT_NE(messages.Messages().back().content.Find("0600000002"), -1);
}

TEST_F(LetterSending, WithoutMobileNumbersThereIsNoSMSAndWithoutProviderNoSMSDialog) {
  std::vector<std::string> sent;
  const std::vector<int32_t> chosen{static_cast<int32_t>(Customer("C001", "Dupont", "d@example.fr"))};
  EWistral::SetCurrentUser("VENDEUR", {});
  {
    EMessageRecorder messages;
    auto dialog = Customers(&chosen);
    ASSERT_TRUE(SelectTemplate(*dialog->GetLetterPage(), u"Personnel"_qs));
    dialog->OnOutputCommand(CDlgLettreType::ID_SMS);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(SaidBy(messages.Messages()[0]), FromQString(u"Vous devez configurer un fournisseur pour envoyer des SMS."_qs));
  }
  ESMSProviders::Register(std::make_unique<FakeProvider>(&sent));
  EMessageRecorder messages;
  auto dialog = Customers(&chosen);
  ASSERT_TRUE(SelectTemplate(*dialog->GetLetterPage(), u"Personnel"_qs));
  EXPECT_TRUE(OnModalOf([&] { dialog->OnOutputCommand(CDlgLettreType::ID_SMS); },
                        [](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); }));
  for (int i = 0; i < 50 && messages.Messages().empty(); ++i) QCoreApplication::processEvents();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(SaidBy(messages.Messages()[0]).Find(FromQString(u"Il n'y a pas de SMS à envoyer !"_qs)) >= 0 ||
                messages.Messages()[0].content == FromQString(u"Il n'y a pas de SMS à envoyer !"_qs),
            true);
  EXPECT_TRUE(sent.empty());
}

TEST_F(LetterSending, FromTheMenuTheCodeRangeIsAKeyRangeOnlyWithAnUpperCode) {
  std::map<std::string, long> at;
  for (const char* code : {"B999", "C001", "C020", "C050", "C051"}) at[code] = m_dossier.Customer(code, code);
  EWistral::SetCurrentUser("VENDEUR", {});
  for (const bool upper : {true, false}) {
    m_opened.clear();
    auto dialog = Customers(nullptr);
    ASSERT_TRUE(dialog->GetCustomerPage());
    dialog->ActivatePage(dialog->GetCustomerPage());
    Bind(dialog->GetCustomerPage()->GetFrom(COptionClient::rangeCode), at["C001"]);
    Bind(dialog->GetCustomerPage()->GetTo(COptionClient::rangeCode), upper ? at["C050"] : -1);
    dialog->ActivatePage(dialog->GetLetterPage());
    ASSERT_TRUE(SelectTemplate(*dialog->GetLetterPage(), u"Personnel"_qs));
    SPrintLettreType* provider = dialog->GetLetterProvider();
    ASSERT_TRUE(dialog->ApplyOptions());
    ASSERT_TRUE(dialog->ApplyLetterOptions());
    EXPECT_EQ(provider->m_bounded != 0, upper);
    dialog->OnOutputCommand(CDlgLettreType::ID_EDITER);
    ASSERT_EQ(m_opened.size(), 1u);
    const std::string& letter = m_opened[0];
    EXPECT_EQ(Occurrences(letter, "Cher B999"), 0);
    EXPECT_EQ(Occurrences(letter, "Cher C001"), 1);
    EXPECT_EQ(Occurrences(letter, "Cher C050"), 1);
    // Without an upper code the range goes to the last customer.
    EXPECT_EQ(Occurrences(letter, "Cher C051"), upper ? 0 : 1) << letter;
  }
}

TEST_F(LetterSending, OneSelectedCustomerHasTheAddressBlockAndTwoDoNot) {
  const long first = Customer("C001", "Dupont", "");
  const long second = Customer("C002", "Durand", "");
  EWistral::SetCurrentUser("VENDEUR", {});
  const std::vector<int32_t> one{static_cast<int32_t>(first)}, two{static_cast<int32_t>(first), static_cast<int32_t>(second)};
  CDlgLettreTypeClient single;
  single.SetClients(nullptr, &one, false);
  {
    // As the list's command gives it: the record read.
    EDataTable customers(CLettreTypeDlg::kTableClients, nullptr);
    ASSERT_GE(customers.RePos(first), 0);
    single.GetClientPage()->SetRecord(static_cast<const uint8_t*>(customers.GetBuffer()), dict::Client::kSize, false);
  }
  single.OnInitDialog();
  Show(single);
  EXPECT_TRUE(single.GetClientPage()->GetAddressBlock()->isVisible());
  CDlgLettreTypeClient several;
  several.SetClients(nullptr, &two, false);
  several.OnInitDialog();
  Show(several);
  EXPECT_FALSE(several.GetClientPage()->GetAddressBlock()->isVisible());
}

TEST_F(LetterSending, TheRelationsQuestionNeedsItsRightAndTheBirthdaysTheirTab) {
  m_dossier.Customer("C001", "Janvier", {{"JourAnniversaire", 3}, {"MoisAnniversaire", 1}});
  m_dossier.Customer("C002", "Juillet", {{"JourAnniversaire", 14}, {"MoisAnniversaire", 7}});
  for (const bool right : {false, true}) {
    EWistral::SetCurrentUser("VENDEUR", right ? std::set<int>{CLettreTypeDlg::kRightRelations} : std::set<int>{});
    EMessageRecorder messages;
    messages.QueueAnswer(EAppServices::kIdNo);
    auto dialog = Customers(nullptr);
    ASSERT_TRUE(dialog->ApplyLetterOptions());
    EXPECT_EQ(messages.Messages().size(), right ? 1u : 0u);
  }
  EWistral::SetCurrentUser("VENDEUR", {});
  // The birthday tab not opened: every customer.
  {
    auto dialog = Customers(nullptr);
    ASSERT_TRUE(SelectTemplate(*dialog->GetLetterPage(), u"Personnel"_qs));
    dialog->OnOutputCommand(CDlgLettreType::ID_EDITER);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(Occurrences(m_opened[0], "Cher Janvier"), 1);
    EXPECT_EQ(Occurrences(m_opened[0], "Cher Juillet"), 1);
  }
  // Opened, on its period around the new year: January's customer only.
  m_opened.clear();
  auto dialog = Customers(nullptr);
  dialog->ActivatePage(dialog->GetBirthdayPage());
  ASSERT_TRUE(dialog->GetBirthdayPage()->IsShown());
  dialog->ActivatePage(dialog->GetLetterPage());
  ASSERT_TRUE(SelectTemplate(*dialog->GetLetterPage(), u"Personnel"_qs));
  // The period the merge takes: the page's as it applies it.
  dialog->GetBirthdayPage()->OnApplyPrintOptions();
  const bool january = CLettreTypeDlg::BirthdayInPeriod(3, 1, dialog->GetBirthdayPage()->GetStart(),
                                                        dialog->GetBirthdayPage()->GetEnd());
  const bool july = CLettreTypeDlg::BirthdayInPeriod(14, 7, dialog->GetBirthdayPage()->GetStart(),
                                                     dialog->GetBirthdayPage()->GetEnd());
  EMessageRecorder messages;
  dialog->OnOutputCommand(CDlgLettreType::ID_EDITER);
  if (!january && !july) {
    // The period takes neither: no letter at all.
    EXPECT_TRUE(m_opened.empty());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(SaidBy(messages.Messages()[0]), FromQString(u"Aucune fiche tiers trouvée !"_qs));
    return;
  }
  ASSERT_EQ(m_opened.size(), 1u);
  EXPECT_EQ(Occurrences(m_opened[0], "Cher Janvier"), january ? 1 : 0);
  EXPECT_EQ(Occurrences(m_opened[0], "Cher Juillet"), july ? 1 : 0);
  EXPECT_EQ(Occurrences(m_opened[0], "Cher "), (january ? 1 : 0) + (july ? 1 : 0));
}

}  // namespace letter_sending_test
