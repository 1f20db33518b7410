// The conversion of imported customer rows, driven as the import engine
// drives a table: InitImporte, OnImporte per row, EndImporte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/company/CMemos.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/parties/CClientImport.h"
#include "business/parties/CFamCli.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "data/ErFieldLocal.h"
#include "tests/business/parties/PartiesDossier.h"

namespace {

struct Col {
  std::string name, text;
};

ErFieldComposite Row(const std::vector<Col>& cols) {
  ErFieldComposite row;
  for (const Col& c : cols) {
    ErFieldLocal f(0, 200, 0);
    f.SetName(c.name.c_str());
    f.GetBuffer()->SetText(c.text.c_str());
    row.AddField(f);
  }
  return row;
}

std::string Caption(unsigned id) {
  Chaine t;
  t.LoadString(id);
  return t.GetString();
}

bool Importer(CClient& clients, EClientAuxImport& options, const std::vector<Col>& cols) {
  ErFieldComposite row = Row(cols);
  if (!clients.InitImporte(row, &options)) return false;
  const bool ok = clients.OnImporte(row, &options);
  clients.EndImporte(&options);
  return ok;
}

const uint8_t* Find(CClient& clients, const char* code) {
  char cle[CClient::kCodeSize] = {};
  std::strncpy(cle, code, sizeof cle - 1);
  return clients.GetEqual(0, cle, sizeof cle) >= 0 ? static_cast<const uint8_t*>(clients.GetBuffer()) : nullptr;
}

std::string Text(const uint8_t* r, int offset, int size) {
  return std::string(reinterpret_cast<const char*>(r) + offset, strnlen(reinterpret_cast<const char*>(r) + offset, size));
}

int16_t AddPays(const char* nom, int16_t id) {
  CPays pays;
  pays.InitBuffer();
  auto* p = static_cast<uint8_t*>(pays.GetBuffer());
  RecordPut(p, CPays::kIDPays, id);
  std::strcpy(reinterpret_cast<char*>(p) + CPays::kNom, nom);
  return pays.Insert() >= 0 ? id : -1;
}

}  // namespace

TEST(CClientImport, RowsBecomeCustomersWithTheirConversions) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_EQ(AddPays("FRANCE", 1), 1);
  CClient clients;
  EClientAuxImport options;
  const struct {
    const char* raison;
    std::vector<Col> cols;
    bool accepte;
  } cases[] = {
      {"tariff 4 is the last one", {{"Code", "T4"}, {"Tarif", "4"}}, true},
      {"tariff 7 becomes 0", {{"Code", "T7"}, {"Tarif", "7"}}, true},
      {"tariff -1 becomes 0", {{"Code", "TM"}, {"Tarif", "-1"}}, true},
      {"no code, no generation: its new country goes with it", {{"Nom", "Sans code"}, {"PaysFacturation", "Nulle part"}}, false},
      {"lines joined, an empty extra line adds nothing",
       {{"Code", "AD"}, {"AdresseFacturation", "1 rue A"}, {Caption(5335), "Bât. B"}, {Caption(5336), ""},
        {"AdresseLivraison", "Quai"}, {Caption(5337), "Porte 2"}, {Caption(5338), "Étage 3"}},
       true},
      {"known country, whatever its case", {{"Code", "FR"}, {"PaysFacturation", "france"}}, true},
      {"new country, upper-cased", {{"Code", "BE"}, {"PaysLivraison", "Belgique"}, {Caption(5348), "Suisse"}}, true},
      {"quotes and SQL stay texts",
       {{"Code", "Q'1"}, {"Nom", "l'Ami'); DELETE FROM Client; --"}, {"PaysFacturation", "X'); DROP TABLE Pays; --"}},
       true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Importer(clients, options, c.cols), c.accepte) << c.raison;
    EXPECT_FALSE(clients.IsInTransaction()) << c.raison;
  }
  const uint8_t* r = Find(clients, "T4");
  ASSERT_TRUE(r);
  EXPECT_EQ(r[CClient::kTarif], 4);
  for (const char* code : {"T7", "TM"}) {
    ASSERT_TRUE(r = Find(clients, code));
    EXPECT_EQ(r[CClient::kTarif], 0) << code;
  }
  ASSERT_TRUE(r = Find(clients, "AD"));
  EXPECT_EQ(Text(r, CClient::kAdrFacturation, CClient::kAdresseTexteSize), "1 rue A\r\nBât. B");
  EXPECT_EQ(Text(r, CClient::kAdrLivraison, CClient::kAdresseTexteSize), "Quai\r\nPorte 2\r\nÉtage 3");
  ASSERT_TRUE(r = Find(clients, "FR"));
  EXPECT_EQ(RecordGet<int16_t>(r, CClient::kPaysFacturation), 1);

  CPays pays;
  char cle[CPays::kTailleNom] = "BELGIQUE";
  ASSERT_GE(pays.GetEqual(1, cle, sizeof cle), 0);
  const int16_t belgique = RecordGet<int16_t>(static_cast<const uint8_t*>(pays.GetBuffer()), CPays::kIDPays);
  char suisse[CPays::kTailleNom] = "SUISSE";
  ASSERT_GE(pays.GetEqual(1, suisse, sizeof suisse), 0);
  const int16_t numeroSuisse = RecordGet<int16_t>(static_cast<const uint8_t*>(pays.GetBuffer()), CPays::kIDPays);
  ASSERT_TRUE(r = Find(clients, "BE"));
  EXPECT_EQ(RecordGet<int16_t>(r, CClient::kPaysLivraison), belgique);
  EXPECT_EQ(RecordGet<int16_t>(r, CClient::kPaysFacturation), numeroSuisse);
  EXPECT_NE(belgique, numeroSuisse);

  ASSERT_TRUE(r = Find(clients, "Q'1"));
  EXPECT_EQ(Text(r, CClient::kNom, CClient::kNomSize), "l'Ami'); DELETE FROM Client; --");
  char injection[CPays::kTailleNom] = "X'); DROP TABLE PAYS; --";
  EXPECT_GE(pays.GetEqual(1, injection, sizeof injection), 0);
  // The countries created are reported, in the order of their creation.
  EXPECT_EQ(options.nbPaysCrees, 3);
  EXPECT_EQ(std::string(options.RapportCreations().GetString()),
            "3 pays créé(s) : BELGIQUE, SUISSE, X'); DROP TABLE PAYS; --");
  EXPECT_EQ(pays.GetNbTotalDatas(true), 4);
}

TEST(CClientImport, TaxRegimesUpToSixAreKept) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  EClientAuxImport options;
  for (const char* regime : {"3", "4", "6"}) {
    const std::string code = std::string("R") + regime;
    ASSERT_TRUE(Importer(clients, options, {{"Code", code}, {"TypeClient", regime}})) << regime;
    const uint8_t* r = Find(clients, code.c_str());
    ASSERT_TRUE(r);
    EXPECT_EQ(r[CClient::kTypeClient], std::stoi(regime));
  }
  // A row that updates an existing customer without a regime column keeps its regime.
  ASSERT_TRUE(Importer(clients, options, {{"Code", "R5"}, {"TypeClient", "5"}}));
  ASSERT_TRUE(Importer(clients, options, {{"Code", "R5"}, {"Nom", "Mis à jour"}}));
  const uint8_t* r = Find(clients, "R5");
  ASSERT_TRUE(r);
  EXPECT_EQ(r[CClient::kTypeClient], 5);
  EXPECT_EQ(Text(r, CClient::kNom, CClient::kNomSize), "Mis à jour");
  ASSERT_TRUE(Importer(clients, options, {{"Code", "R7"}, {"TypeClient", "7"}}));
  EXPECT_EQ(Find(clients, "R7")[CClient::kTypeClient], 0);
}

TEST(CClientImport, OptionsOfTheWizardForNewCustomers) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  RecordPut<int16_t>(dossier.SocieteRecord(), CSociete::kDureeFideliteDefaut, 18);
  CFamCli familles;
  familles.InitBuffer();
  auto* f = static_cast<uint8_t*>(familles.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(f), "PRO");
  f[CFamCli::kTarif] = 3;
  f[CFamCli::kTypeClient] = 5;
  ASSERT_GE(familles.Insert(), 0);
  familles.InitBuffer();
  std::strcpy(static_cast<char*>(familles.GetBuffer()), "PART");
  ASSERT_GE(familles.Insert(), 0);

  CClient clients;
  EClientAuxImport options;
  options.CodeAutomatique = true;
  options.CopierAdresseFact = true;
  std::strcpy(options.FamilleDefaut, "PRO");
  options.StatutDefaut = 52;
  ASSERT_TRUE(Importer(clients, options,
                       {{"Nom", "Dupont"}, {"AdresseFacturation", "2 place B"}, {"CP", "75001"}, {"Ville", "Paris"},
                        {"Points", "120"}, {Caption(5343), "Client fidèle"}}));
  ASSERT_TRUE(Importer(clients, options, {{"Code", "OWN"}, {"CodeFamille", "PART"}, {"AdresseLivraison", "Ailleurs"}}));

  clients.SetKeyRange(1, "Dupont", 6, "Dupont", 6);
  ASSERT_GE(clients.GetFirst(1), 0);
  const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
  const std::string code = Text(r, CClient::kCode, CClient::kCodeSize);
  EXPECT_EQ(code.substr(0, 3), "DUP");
  EXPECT_EQ(Text(r, CClient::kCodeFamille, CClient::kCodeFamilleSize), "PRO");
  EXPECT_EQ(r[CClient::kTarif], 3);
  EXPECT_EQ(r[CClient::kTypeClient], 5);
  EXPECT_EQ(RecordGet<int16_t>(r, CClient::kStatut), 52);
  EXPECT_EQ(RecordGet<int16_t>(r, CClient::kDureeFidelite), 18);
  EXPECT_EQ(std::memcmp(r + CClient::kAdrLivraison, r + CClient::kAdrFacturation,
                        CClient::kPaysFacturation - CClient::kAdrFacturation),
            0);
  // Loyalty figures give the card, starting today.
  EDate today;
  today.Today();
  EXPECT_EQ(r[CClient::kFidelite], 1);
  EXPECT_EQ(RecordGet<int32_t>(r, 1697), 120);
  EXPECT_EQ(RecordGet<EDate>(r, CClient::kDateDebutFidelite), today);
  EXPECT_NE(RecordGet<int64_t>(r, CClient::kHorodatageFidelite), 0);
  EXPECT_EQ(RecordGet<int64_t>(r, CClient::kHorodatageRazFidelite), RecordGet<int64_t>(r, CClient::kHorodatageFidelite));
  CMemos memos;
  EXPECT_GE(memos.Find(CMemos::memoClient, code.c_str()), 0);

  clients.SetKeyRange(0, nullptr, 0, nullptr, 0);
  ASSERT_TRUE(r = Find(clients, "OWN"));
  EXPECT_EQ(Text(r, CClient::kCodeFamille, CClient::kCodeFamilleSize), "PART");
  EXPECT_EQ(r[CClient::kTarif], 0);
  EXPECT_EQ(r[CClient::kFidelite], 0);
  EXPECT_EQ(Text(r, CClient::kAdrLivraison, CClient::kAdresseTexteSize), "Ailleurs");
}

TEST(CClientImport, MainContactsOfNewCustomers) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  EClientAuxImport options;
  ASSERT_TRUE(Importer(clients, options, {{"Code", "UN"}, {"Contact", "Mme Durand"}}));
  ASSERT_TRUE(Importer(clients, options, {{"Code", "DEUX"}, {"Contact", "M. A"}, {"Zone3027", "M. B"}}));
  ASSERT_TRUE(Importer(clients, options, {{"Code", "TROIS"}}));
  CContacts contacts;
  const struct {
    const char* client;
    const char* facturation;
    const char* livraison;
  } cases[] = {{"UN", "Mme Durand", "Mme Durand"}, {"DEUX", "M. A", "M. B"}, {"TROIS", nullptr, nullptr}};
  for (const auto& c : cases) {
    char client[CClient::kCodeSize] = {};
    std::strcpy(client, c.client);
    const long fact = contacts.GetContactFactClient(client);
    if (!c.facturation) {
      EXPECT_LT(fact, 0) << c.client;
      continue;
    }
    ASSERT_GE(fact, 0) << c.client;
    EXPECT_EQ(Text(static_cast<const uint8_t*>(contacts.GetBuffer()), CContacts::kNomContact, CContacts::kNomContactSize),
              c.facturation);
    ASSERT_GE(contacts.GetContactLivClient(client), 0) << c.client;
    EXPECT_EQ(Text(static_cast<const uint8_t*>(contacts.GetBuffer()), CContacts::kNomContact, CContacts::kNomContactSize),
              c.livraison);
  }
  EXPECT_EQ(contacts.GetNbTotalDatas(true), 3);
}
