#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CFamCli.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/parties/PartiesDossier.h"

namespace {

std::string Text(const void* record, int offset, int size) {
  return std::string(static_cast<const char*>(record) + offset, strnlen(static_cast<const char*>(record) + offset, size));
}

// The message's main text (a message without a content shows it there).
std::string LastInstruction(PartiesDossier& dossier) {
  const auto& messages = dossier.Messages().Messages();
  if (messages.empty()) return std::string();
  const ERecordedMessage& m = messages.back();
  return m.instruction.IsEmpty() ? m.content.GetString() : m.instruction.GetString();
}

std::string LastContent(PartiesDossier& dossier) {
  const auto& messages = dossier.Messages().Messages();
  return messages.empty() ? std::string() : messages.back().content.GetString();
}

QWidget* Window(PartiesDossier& dossier) { return reinterpret_cast<QWidget*>(&dossier); }

}  // namespace

TEST(CClient, NewCustomersStartAsProspects) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  const struct {
    const char* code;
    int16_t given, expected;
  } cases[] = {{"A", 0, 51}, {"B", 52, 52}, {"C", 53, 53}};
  for (const auto& c : cases) {
    ASSERT_GE(PartiesDossier::AddClient(clients, c.code, "", "", c.given), 0);
    ASSERT_GE(clients.GetEqual(0, c.code, CClient::kCodeSize), 0);
    const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
    EXPECT_EQ(RecordGet<int16_t>(r, CClient::kStatut), c.expected) << c.code;
    EXPECT_EQ(RecordGet<int16_t>(r, CClient::kStatutInitial), 51) << c.code;
    EXPECT_TRUE(RecordGet<EDate>(r, CClient::kDateCreation).IsValid());
  }
}

// One table object updating customer after customer notes each change for
// the tills that had the customer, also after it was sent again between
// two changes.
TEST(CClient, EachUpdateOfOneTableMarksTheCustomerForTheTillsThatHadIt) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  for (const char* code : {"A", "B"}) ASSERT_GE(PartiesDossier::AddClient(clients, code, "", "", 0), 0);
  CJlEnvoiCaisse journal;
  const int type = CJlEnvoiCaisse::typeClient;
  for (const char* code : {"A", "B"}) ASSERT_TRUE(journal.Journaliser(type, "001", code, "", ""));
  auto renommer = [&clients](const char* code, const char* nom) {
    ASSERT_GE(clients.GetEqual(0, code, CClient::kCodeSize), 0);
    auto* r = static_cast<char*>(clients.GetBuffer());
    std::memset(r + CClient::kNom, 0, CClient::kNomSize);
    std::strcpy(r + CClient::kNom, nom);
    ASSERT_GE(clients.Update(), 0);
  };
  renommer("A", "Premier");
  renommer("B", "Second");
  EXPECT_EQ(journal.EstAEnvoyer(type, "001", "A", "", ""), 1);
  EXPECT_EQ(journal.EstAEnvoyer(type, "001", "B", "", ""), 1);
  ASSERT_TRUE(journal.Journaliser(type, "001", "A", "", ""));
  EXPECT_EQ(journal.EstAEnvoyer(type, "001", "A", "", ""), 0);
  renommer("A", "Premier");
  EXPECT_EQ(journal.EstAEnvoyer(type, "001", "A", "", ""), 0);
  renommer("A", "Troisieme");
  EXPECT_EQ(journal.EstAEnvoyer(type, "001", "A", "", ""), 1);
}

TEST(CClient, StatusFilterAppliesOnlyWhenStatusesAreOn) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "A", "", "", 52), 0);
  ASSERT_GE(PartiesDossier::AddClient(clients, "B", "", "", 53), 0);
  ClientFilter filter;
  filter.statut = 52;
  clients.SetFiltre(&filter);
  clients.SetFilter(&filter, 1);
  dossier.SocieteRecord()[CSociete::kModeStatuts] = 0;
  EXPECT_EQ(clients.GetNbDatas(true), 3);  // with the default customer
  dossier.SocieteRecord()[CSociete::kModeStatuts] = 1;
  EXPECT_EQ(clients.GetNbDatas(true), 1);
}

TEST(CClient, DeletionIsRefusedWhileDocumentsOrActionsUseTheCustomer) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1", "1 rue Haute"), 0);
  // An invoice line without its header is enough.
  GDataTable lignes(1818);
  lignes.InitBuffer();
  auto* l = static_cast<char*>(lignes.GetBuffer());
  l[0] = 23;
  std::strcpy(l + 158, "C1");
  ASSERT_GE(lignes.Insert(), 0);

  const long pos = clients.GetEqual(0, "C1", CClient::kCodeSize);
  ASSERT_GE(pos, 0);
  EXPECT_FALSE(clients.IsSupprimable(Window(dossier), true));
  EXPECT_EQ(LastInstruction(dossier), "Suppression impossible");
  EXPECT_EQ(LastContent(dossier), "Le client C1 est rattaché à une ou plusieurs pièces...");
  EXPECT_FALSE(clients.DeleteOne(pos));
  EXPECT_FALSE(clients.IsInTransaction());
  EXPECT_GE(clients.RePos(pos), 0);

  ASSERT_TRUE(lignes.DeleteOne(lignes.GetFirst(0)));
  GDataTable actions(16045);
  actions.InitBuffer();
  std::strcpy(static_cast<char*>(actions.GetBuffer()), "C1");
  ASSERT_GE(actions.Insert(), 0);
  EXPECT_FALSE(clients.IsSupprimable(Window(dossier), true));
  EXPECT_EQ(LastContent(dossier), "Le client C1 est rattaché à une ou plusieurs actions...");
  // The register does not keep actions.
  dossier.App().SetFrontOffice(true);
  EXPECT_TRUE(clients.IsSupprimable(Window(dossier), true));
  dossier.App().SetFrontOffice(false);
}

TEST(CClient, DeletionNeedsTheRightAndAFreeRecordAndTakesTheCustomersRecords) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  CContacts contacts;
  ASSERT_GE(PartiesDossier::AddContact(contacts, "C1", "Martin", true), 0);
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1", "1 rue Haute"), 0);
  CFactPeriode settings;
  settings.InitBuffer();
  std::strcpy(static_cast<char*>(settings.GetBuffer()) + CFactPeriode::kCodeTiers, "C1");
  ASSERT_GE(settings.Insert(), 0);
  const long pos = clients.GetEqual(0, "C1", CClient::kCodeSize);

  EWistral::SetCurrentUser("VENDEUR", {});
  EXPECT_FALSE(clients.DeleteOne(pos));
  EWistral::ResetCurrentUser();
  {
    OtherStation other(dossier.Folder(), [pos] {
      GDataTable table(1190);
      return table.MultipleLock(pos, false) >= 0;
    });
    ASSERT_TRUE(other.IsReady());
    EXPECT_FALSE(clients.DeleteOne(pos));
    EXPECT_FALSE(clients.IsInTransaction());
  }
  ASSERT_TRUE(clients.DeleteOne(pos));
  EXPECT_LT(clients.GetEqual(0, "C1", CClient::kCodeSize), 0);
  contacts.SetRangeClient("C1");
  EXPECT_LT(contacts.GetFirst(CContacts::cleTiersNom), 0);
  CAdresses adresses;
  adresses.SetRangeClient("C1");
  EXPECT_LT(adresses.GetFirst(CAdresses::cleTexte), 0);
  settings.SetRangeTiers(0, "C1");
  EXPECT_LT(settings.GetFirst(1), 0);
}

TEST(CClient, DerivedFieldsTariffSirenAndChecks) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  clients.InitBuffer();
  auto* r = static_cast<uint8_t*>(clients.GetBuffer());
  auto* t = reinterpret_cast<char*>(r);
  std::strcpy(t, "C1");
  r[CClient::kTarif] = 9;
  r[CClient::kTypeClient] = 5;
  clients.CalcExtensions();
  EXPECT_EQ(r[CClient::kTarif], 0);
  EXPECT_EQ(Text(r, CClient::kLibelleTarif, 21),
            Text(dossier.SocieteRecord(), CSociete::kNomTarif, CSociete::kTailleNomTarif));
  EXPECT_EQ(Text(r, CClient::kLibelleTypeClient, 71), "Exonération de Taxe hormis éco-participation sur mobilier");

  const struct {
    const char* tva;
    const char* siret;
    const char* siren;
  } sirens[] = {
      {"FR40303265045", "", "303265045"},            // 13 characters: the last 9
      {"FR4030326504", "73282932000074", "732829320"},  // 12: the SIRET's head
      {"", "", ""},
  };
  for (const auto& s : sirens) {
    std::memset(t + CClient::kNumTVAIntra, 0, CClient::kNumTVAIntraSize);
    std::memset(t + CClient::kSiret, 0, CClient::kSiretSize);
    std::strcpy(t + CClient::kNumTVAIntra, s.tva);
    std::strcpy(t + CClient::kSiret, s.siret);
    clients.CalcExtensions();
    EXPECT_EQ(Text(r, CClient::kSiren, 10), s.siren) << s.tva;
  }

  // Credit limit: none at 0, exceeded above it; asking, Yes goes on.
  RecordPut<double>(r, CClient::kCAVentes, 1500);
  RecordPut<double>(r, CClient::kSolde, 200);
  clients.CalcExtensions();
  EXPECT_FALSE(clients.IsEncoursDepasse(false));
  RecordPut<double>(r, CClient::kEncoursMax, 1000);
  clients.CalcExtensions();
  EXPECT_TRUE(clients.IsEncoursDepasse(false));
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CClient::kDepassementEncours), 300);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(clients.IsEncoursDepasse(true));
  EXPECT_EQ(LastInstruction(dossier), "Le client C1 a dépassé son encours maximum\nVoulez-vous poursuivre ?");

  // Invoicing refusals, the first that holds.
  EXPECT_FALSE(clients.IsNonFacturable(nullptr));
  r[CClient::kAdrLivIncomplete] = 1;
  EXPECT_TRUE(clients.IsNonFacturable(nullptr));
  EXPECT_EQ(LastInstruction(dossier), "Attention, l'adresse de livraison du compte client C1 est incomplète !");
  r[CClient::kCompteBloque] = 1;
  EXPECT_TRUE(clients.IsNonFacturable(nullptr));
  EXPECT_EQ(LastInstruction(dossier), "Attention, facturation impossible...\nle compte client C1 a été bloqué !");
}

TEST(CClient, CodesFromNames) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  const struct {
    int length;
    const char* name;
    std::vector<const char*> existing;
    const char* expected;
  } cases[] = {
      {10, "Dupont & Fils", {}, "DUPON00001"},
      {10, "Dupont & Fils", {"DUPON00041"}, "DUPON00042"},
      {10, "Dupont & Fils", {"DUPON00041", "DUPON00042"}, "DUPON00043"},
      {10, "Dupont & Fils", {"DUPON0004A"}, "DUPON00001"},
      {6, "Le", {}, "LE0001"},
      {7, "Le", {}, "LE00001"},
      {0, "Dupont", {}, "DUPON00001"},
      {12, "Dupont", {}, "DUPON00001"},
      {10, "Émile Zoé", {}, "EMILE00001"},
      {3, "a", {"A98"}, "A99"},  // the last counter that fits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    for (const char* code : c.existing) ASSERT_GE(PartiesDossier::AddClient(clients, code), 0);
    dossier.SocieteRecord()[CSociete::kLgCodeClient] = static_cast<uint8_t>(c.length);
    clients.InitBuffer();
    std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kNom, c.name);
    EXPECT_TRUE(clients.GenererCode());
    EXPECT_EQ(Text(clients.GetBuffer(), CClient::kCode, 11), c.expected);
    for (const char* code : c.existing) ASSERT_TRUE(clients.DeleteOne(clients.GetEqual(0, code, CClient::kCodeSize)));
  }
  // Every counter of the stem taken: refused, the code left alone.
  dossier.SocieteRecord()[CSociete::kLgCodeClient] = 2;
  for (char d = '1'; d <= '9'; ++d) ASSERT_GE(PartiesDossier::AddClient(clients, (std::string("Z") + d).c_str()), 0);
  clients.InitBuffer();
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kNom, "Zola");
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "MINE");
  EXPECT_FALSE(clients.GenererCode());
  EXPECT_EQ(Text(clients.GetBuffer(), CClient::kCode, 11), "MINE");
  EXPECT_EQ(LastInstruction(dossier), "Aucun code client libre ne commence par Z : choisissez le code vous-même.");
}

TEST(CClient, AccountNumbers) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  auto* s = reinterpret_cast<char*>(dossier.SocieteRecord());
  std::memset(s + CSociete::kRacineCompteClient, 0, CSociete::kTailleCompte);
  std::strcpy(s + CSociete::kRacineCompteClient, "411");
  clients.InitBuffer();
  auto* r = static_cast<char*>(clients.GetBuffer());
  std::strcpy(r + CClient::kCode, "SG01");
  std::strcpy(r + CClient::kNom, "Société Générale");
  const struct {
    uint8_t rule;
    const char* expected;
  } cases[] = {{3, "411SOCIETEGENER"}, {2, "411SG01"}, {0, "411"}};
  for (const auto& c : cases) {
    s[CSociete::kModeNoCompteClient] = static_cast<char>(c.rule);
    clients.CalcNoCompte(nullptr);
    EXPECT_EQ(Text(r, CClient::kNoCompte, 16), c.expected);
  }
  // A family's root and rule win over the company's.
  CFamCli familles;
  familles.InitBuffer();
  auto* f = static_cast<char*>(familles.GetBuffer());
  std::strcpy(f, "PRO");
  std::memset(f + CFamCli::kRacineCompte, 0, 16);
  std::strcpy(f + CFamCli::kRacineCompte, "4110");
  f[CFamCli::kModeNoCompte] = 2;
  clients.CalcNoCompte(f);
  EXPECT_EQ(Text(r, CClient::kNoCompte, 16), "4110SG01");
}
