#include <gtest/gtest.h>

#include <string>

#include "business/parties/CAdresses.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/parties/PartiesDossier.h"

namespace contacts_adresses_test {

namespace {

std::string Text(const void* record, int offset, int size) {
  return std::string(static_cast<const char*>(record) + offset, strnlen(static_cast<const char*>(record) + offset, size));
}

bool Holds(const uint8_t* bytes, size_t size, const std::string& needle) {
  return std::search(bytes, bytes + size, needle.begin(), needle.end()) != bytes + size;
}

}  // namespace

TEST(CContacts, WebPasswordIsStoredAsAHashAndNeverCopiedWithTheBlock) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CContacts contacts;
  const std::string secret = "s3cr3t-Anne";
  ASSERT_GE(PartiesDossier::AddContact(contacts, "C1", "Martin", true, secret.c_str()), 0);

  // What is stored: no clear text, a hash that only the password opens.
  ASSERT_GE(contacts.GetEqual(0, "\0C1", 12), 0);
  const auto* stored = static_cast<const uint8_t*>(contacts.GetBuffer());
  EXPECT_FALSE(Holds(stored, 614, secret));
  EXPECT_TRUE(contacts.HasMotDePasseWeb());
  EXPECT_TRUE(contacts.VerifierMotDePasseWeb(secret.c_str()));
  EXPECT_FALSE(contacts.VerifierMotDePasseWeb("s3cr3t-anne"));

  // A block copied from a buffer that still holds a typed password.
  auto* buffer = static_cast<uint8_t*>(contacts.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(buffer) + CContacts::kMotDePasseWeb, secret.c_str());
  uint8_t copy[CContacts::kBlocSize];
  std::memset(copy, 0xAA, sizeof copy);
  CContacts::CopierBlocContact(copy, buffer);
  EXPECT_FALSE(Holds(copy, sizeof copy, secret.substr(0, 4)));
  for (int i = 0; i < CContacts::kMotDePasseWebSize; ++i) EXPECT_EQ(copy[CContacts::kMotDePasseDansBloc + i], 0);
  EXPECT_EQ(Text(copy, CContacts::kNom - CContacts::kContact, 51), "Martin");

  // The customer's derived main-contact block carries no trace either.
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  ASSERT_GE(clients.GetEqual(0, "C1", CClient::kCodeSize), 0);
  const auto* client = static_cast<const uint8_t*>(clients.GetBuffer());
  EXPECT_EQ(Text(client, CClient::kContactFacturation + (CContacts::kNomContact - CContacts::kContact), 82), "Martin");
  EXPECT_FALSE(Holds(client, 3690, secret));
}

TEST(CContacts, DisplayNameIsComposedFromLastAndFirstName) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CContacts contacts;
  const struct {
    const char* nom;
    const char* prenom;
    const char* expected;
  } cases[] = {{"Martin", "Anne", "Martin Anne"}, {"", "Anne", "Anne"}, {"Martin", "", "Martin"}};
  for (const auto& c : cases) {
    contacts.InitBuffer();
    auto* r = static_cast<char*>(contacts.GetBuffer());
    std::strcpy(r + CContacts::kNom, c.nom);
    std::strcpy(r + CContacts::kPrenom, c.prenom);
    contacts.ComposerNomContact();
    EXPECT_EQ(Text(r, CContacts::kNomContact, 82), c.expected);
  }
  EXPECT_FALSE(CContacts::IsMotDePasseWebAcceptable(nullptr, "abc"));
  EXPECT_TRUE(CContacts::IsMotDePasseWebAcceptable(nullptr, "abcd"));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_STREQ(dossier.Messages().Messages()[0].content.GetString(),
               "Le mot de passe de chacun des contacts doit être composé de 4 caractères au minimum !");
}

TEST(CAdresses, CustomerBlocksAndMainAddressesMirrorEachOther) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  CContacts contacts;
  ASSERT_GE(PartiesDossier::AddContact(contacts, "C1", "Martin", true), 0);
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1", "1 rue Haute", "2 rue Basse"), 0);

  // Insert made both main addresses and pointed the main contact at them.
  CAdresses adresses;
  auto* a = static_cast<uint8_t*>(adresses.GetBuffer());
  ASSERT_GE(adresses.GetAdresseFactClient("C1"), 0);
  EXPECT_EQ(Text(a, CAdresses::kAdresse, 101), "1 rue Haute");
  const int billingNumber = a[CAdresses::kNumAdresse];
  ASSERT_GE(adresses.GetAdresseLivClient("C1"), 0);
  EXPECT_EQ(Text(a, CAdresses::kAdresse, 101), "2 rue Basse");
  EXPECT_NE(a[CAdresses::kNumAdresse], billingNumber);
  ASSERT_GE(contacts.GetContactFactClient("C1"), 0);
  EXPECT_EQ(static_cast<uint8_t*>(contacts.GetBuffer())[CContacts::kNumAdresseFact], billingNumber);

  // Address to customer: a new postcode of the main delivery address.
  ASSERT_GE(adresses.GetAdresseLivClient("C1"), 0);
  std::strcpy(reinterpret_cast<char*>(a) + CAdresses::kCP, "75011");
  ASSERT_GE(adresses.Update(), 0);
  ASSERT_GE(clients.GetEqual(0, "C1", CClient::kCodeSize), 0);
  auto* c = static_cast<char*>(clients.GetBuffer());
  EXPECT_EQ(Text(c, CClient::kAdrLivraison + 101, 10), "75011");

  // Customer to address: a new billing text; an emptied delivery block
  // loses its address.
  std::strcpy(c + CClient::kAdrFacturation, "3 place Neuve");
  std::memset(c + CClient::kAdrLivraison, 0, 144);
  ASSERT_GE(clients.Update(), 0);
  ASSERT_GE(adresses.GetAdresseFactClient("C1"), 0);
  EXPECT_EQ(Text(a, CAdresses::kAdresse, 101), "3 place Neuve");
  EXPECT_LT(adresses.GetAdresseLivClient("C1"), 0);

  // A new address takes the highest number + 1: the delivery address
  // (number 2) was deleted.
  adresses.InitBuffer();
  a[CAdresses::kTypeTiers] = 0;
  std::strcpy(reinterpret_cast<char*>(a) + CAdresses::kCodeTiers, "C1");
  std::strcpy(reinterpret_cast<char*>(a) + CAdresses::kAdresse, "Entrepôt");
  ASSERT_GE(adresses.Insert(), 0);
  EXPECT_EQ(a[CAdresses::kNumAdresse], 2);

  // Deleting the main billing address empties the customer's block and
  // detaches the contact.
  ASSERT_GE(adresses.GetAdresseFactClient("C1"), 0);
  ASSERT_TRUE(adresses.DeleteOne());
  ASSERT_GE(clients.GetEqual(0, "C1", CClient::kCodeSize), 0);
  EXPECT_EQ(Text(c, CClient::kAdrFacturation, 101), "");
  ASSERT_GE(contacts.GetContactFactClient("C1"), 0);
  EXPECT_EQ(static_cast<uint8_t*>(contacts.GetBuffer())[CContacts::kNumAdresseFact], 0);
  EXPECT_FALSE(adresses.IsInTransaction());
}

TEST(CAdresses, DeletionNeedsTheRightAndAsksItsQuestions) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1", "1 rue Haute"), 0);
  CAdresses adresses;
  const long pos = adresses.GetAdresseFactClient("C1");
  ASSERT_GE(pos, 0);

  // The customer file right alone does not reach addresses.
  EWistral::SetCurrentUser("VENDEUR", {1});
  EXPECT_FALSE(adresses.DeleteOne(pos));
  EWistral::ResetCurrentUser();
  EXPECT_GE(adresses.RePos(pos), 0);

  QWidget* window = reinterpret_cast<QWidget*>(&dossier);  // only its presence counts
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(adresses.ConfirmerSuppression(window, true, true));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_TRUE(std::string(dossier.Messages().Messages()[0].instruction.GetString())
                  .starts_with("Attention ! Vous êtes sur le point de supprimer l'adresse principale de facturation."));
  EXPECT_STREQ(dossier.Messages().Messages()[0].content.GetString(), "Adresse : 1 rue Haute");
}

}  // namespace contacts_adresses_test
