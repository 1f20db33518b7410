// The register import of the head office's data on a dossier of the
// program's dictionary: archives the export made on the same dossier,
// taken back after the local records changed, and archives made by hand
// that the import must refuse without writing anything.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <zip.h>

#include <QDialog>
#include <QTreeWidget>
#include <cstring>
#include <functional>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/IDCaisse.h"
#include "dict/PromItem.h"
#include "dict/Promo.h"
#include "exchange/bo2fo/CSynchroCaisse.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/exchange/bo2fo/Bo2foRecords.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/ExchangeMail.h"
#include "tests/fixtures/QtWindows.h"
#include "exchange/GZephalManager.h"
#include "exchange/ui/CListeSynchroImportDlg.h"
#include "framework/embrel/EPopupControlManager.h"

namespace register_import_test {

namespace fs = std::filesystem;
using namespace bo2fo_records;

class RegisterImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    // The register's key and options live in the user's settings: each
    // test has its own, never those of another test process running beside.
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT",
                                             (fs::path(m_dossier.Folder()) / "reglages").string().c_str());
    for (auto [id, numero] : {std::pair{1, "001"}, std::pair{2, "002"}})
      ASSERT_GE(Insert(dict::IDCaisse::kTableId,
                       [&](uint8_t* r) {
                         r[dict::IDCaisse::IDCaisse.offset] = static_cast<uint8_t>(id);
                         Put(r, dict::IDCaisse::NumCaisse, numero);
                         r[dict::IDCaisse::Active.offset] = 1;
                       }),
                0);
    m_out = fs::path(m_dossier.Folder()) / "out";
    fs::create_directories(m_out);
    ERegValue(ERegKey("Settings"), "Options").Set(Chaine("0"));
    m_choix.caisse = "001";
    m_choix.fichier = Archive().c_str();
  }
  void TearDown() override {
    CSynchroCaisse::SetCle("001", "");
    CSynchroCaisse::SetLimites(0, 0);
  }
  std::string Archive() const { return (m_out / "caisse.b2f").string(); }

  void Client(const char* code, const char* nom, const char* modeRegl) {
    GDataTable clients(dict::Client::kTableId);
    char key[dict::Client::Code.width] = {};
    std::strcpy(key, code);
    const bool found = clients.GetEqual(0, key, sizeof key) >= 0;
    if (!found) clients.InitBuffer();
    auto* r = static_cast<uint8_t*>(clients.GetBuffer());
    Put(r, dict::Client::Code, code);
    Put(r, dict::Client::Nom, nom);
    Put(r, dict::Client::CodeModeRegl, modeRegl);
    ASSERT_GE(found ? clients.Update() : clients.Insert(), 0);
  }
  std::string Champ(int table, const char* code, int codeWidth, const DFieldLayout& field) {
    GDataTable t(table);
    std::string key(static_cast<size_t>(codeWidth), '\0');
    std::memcpy(key.data(), code, std::strlen(code));
    if (t.GetEqual(0, key.data(), codeWidth) < 0) return "<absent>";
    const char* text = static_cast<const char*>(t.GetBuffer()) + field.offset;
    return std::string(text, strnlen(text, static_cast<size_t>(field.width)));
  }
  std::string Nom(const char* code) { return Champ(dict::Client::kTableId, code, dict::Client::Code.width, dict::Client::Nom); }
  void Item(const char* promo, const char* article) {
    ASSERT_GE(Insert(dict::PromItem::kTableId,
                     [&](uint8_t* r) {
                       Put(r, dict::PromItem::CodePromo, promo);
                       Put(r, dict::PromItem::CodeItem, article);
                     }),
              0);
  }
  // Promotion P1, running, of article A1.
  void PromotionP1() {
    ASSERT_GE(Insert(dict::Article::kTableId, [](uint8_t* r) { Put(r, dict::Article::CodeArt, "A1"); }), 0);
    const EDate fin(2099, 12, 31);
    ASSERT_GE(Insert(dict::Promo::kTableId,
                     [&](uint8_t* r) {
                       Put(r, dict::Promo::CodePromo, "P1");
                       std::memcpy(r + dict::Promo::DateFin.offset, &fin, sizeof fin);
                     }),
              0);
    Item("P1", "A1");
  }
  std::vector<std::string> Items(const char* promo) {
    GDataTable items(dict::PromItem::kTableId);
    std::vector<std::string> codes;
    for (long pos = items.GetFirst(0); pos >= 0; pos = items.GetNext()) {
      const char* r = static_cast<const char*>(items.GetBuffer());
      if (std::strcmp(r + dict::PromItem::CodePromo.offset, promo) == 0)
        codes.emplace_back(r + dict::PromItem::CodeItem.offset);
    }
    return codes;
  }
  static int Count(GDataTable& table) {
    int n = 0;
    for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) ++n;
    return n;
  }
  CSynchroCaisse::Resultat Export() { return CSynchroCaisse().ExportToRegisters(m_choix, nullptr, nullptr); }
  bool Import(const std::string& path) { return CSynchroCaisse().ImportHeadOfficeData(path.c_str(), nullptr); }
  std::vector<Chaine> Said() {
    std::vector<Chaine> said;
    for (const ERecordedMessage& m : m_dossier.Messages().Messages()) said.push_back(m.content);
    m_dossier.Messages().Clear();
    return said;
  }
  // An archive of `entries` (name, bytes); `link` makes the first entry a
  // symbolic link.
  std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries, bool link = false) {
    const std::string path = (m_out / "fait.b2f").string();
    fs::remove(path);
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (size_t i = 0; i < entries.size(); ++i) {
      zip_source_t* source = zip_source_buffer(zip, entries[i].second.data(), entries[i].second.size(), 0);
      const zip_int64_t index = zip_file_add(zip, entries[i].first.c_str(), source, ZIP_FL_OVERWRITE);
      if (link && i == 0) zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    zip_close(zip);
    return path;
  }
  std::string Document() {
    for (const auto& [name, bytes] : Entries(Archive()))
      if (name == "BO2FO.xml") return bytes;
    return {};
  }

  CatalogueDossier m_dossier;
  std::unique_ptr<ScopedEnv> m_settings;
  fs::path m_out;
  SExportBO2FOChoix m_choix;
};

TEST_F(RegisterImport, RecordsAreReadIntoTheLocalOnesWhoseLeftOutFieldsStay) {
  Client("C1", "Boulangerie du port", "CB");
  m_choix.clients = m_choix.forcer = true;
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  // Locally, C1 changed both a field the file carries and one it leaves
  // out (its payment mode); C2 is gone.
  Client("C1", "Nom local", "CHQ");
  GDataTable clients0(dict::Client::kTableId);
  const int before = Count(clients0);
  ASSERT_TRUE(Import(Archive())) << (Said().empty() ? "" : Said()[0].GetString());
  EXPECT_EQ(Nom("C1"), "Boulangerie du port");
  EXPECT_EQ(Champ(dict::Client::kTableId, "C1", dict::Client::Code.width, dict::Client::CodeModeRegl), "CHQ");
  // Twice: the same tables.
  ASSERT_TRUE(Import(Archive()));
  EXPECT_EQ(Nom("C1"), "Boulangerie du port");
  GDataTable clients(dict::Client::kTableId);
  EXPECT_EQ(Count(clients), before);
  EXPECT_FALSE(CSynchroCaisse::IsSynchroEnCours());
}

TEST_F(RegisterImport, APromotionKeepsItsLocalItemsUnlessTheFileAsksForTheReset) {
  PromotionP1();
  m_choix.articles = m_choix.promotions = m_choix.forcer = true;
  const std::string sans = (m_out / "sans.b2f").string(), avec = (m_out / "avec.b2f").string();
  m_choix.fichier = sans.c_str();
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  m_choix.resetPromotions = true;
  m_choix.fichier = avec.c_str();
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  // A local item the file does not carry.
  Item("P1", "LOCAL");
  ASSERT_TRUE(Import(sans));
  EXPECT_EQ(Items("P1"), (std::vector<std::string>{"A1", "LOCAL"}));
  ASSERT_TRUE(Import(avec));
  EXPECT_EQ(Items("P1"), (std::vector<std::string>{"A1"}));
}

// A record carried inside another belongs to it whatever the file says:
// an item naming another promotion, a contact naming another customer.
TEST_F(RegisterImport, ItemsAndContactsBelongToTheRecordThatCarriesThem) {
  PromotionP1();
  Client("C1", "Boulangerie du port", "");
  ASSERT_GE(Insert(dict::Contacts::kTableId,
                   [](uint8_t* r) {
                     r[dict::Contacts::TypeTiers.offset] = 0;
                     Put(r, dict::Contacts::CodeTiers, "C1");
                     Put(r, dict::Contacts::Nom, "Martin");
                     r[dict::Contacts::PrincipalFacturation.offset] = 1;
                   }),
            0);
  ERegValue(ERegKey("Settings"), "Options").Set(Chaine("0x101"));
  m_choix.clients = m_choix.articles = m_choix.promotions = m_choix.forcer = true;
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  std::string doc = Document();
  // The other parent's code in the child's field.
  auto rename = [&doc](const std::string& child, const std::string& from, const std::string& to) {
    const size_t at = doc.find("<" + child);
    ASSERT_NE(at, std::string::npos) << child;
    const size_t field = doc.find(from, at);
    ASSERT_NE(field, std::string::npos) << child;
    doc.replace(field, from.size(), to);
  };
  rename("PromoItem", "<CodePromo>P1<", "<CodePromo>P9<");
  rename("Contact", "<CodeTiers>C1<", "<CodeTiers>C2<");
  ASSERT_TRUE(Import(Zip({{"BO2FO.xml", doc}}))) << (Said().empty() ? "" : Said()[0].GetString());
  EXPECT_EQ(Items("P1"), (std::vector<std::string>{"A1"}));
  EXPECT_TRUE(Items("P9").empty());
  GDataTable contacts(dict::Contacts::kTableId);
  std::vector<std::string> tiers;
  for (long pos = contacts.GetFirst(0); pos >= 0; pos = contacts.GetNext())
    tiers.emplace_back(static_cast<const char*>(contacts.GetBuffer()) + dict::Contacts::CodeTiers.offset);
  EXPECT_EQ(tiers, (std::vector<std::string>{"C1"}));
}

TEST_F(RegisterImport, AnotherCurrencyIsRefusedInADossierWithDataAndAskedOtherwise) {
  Client("C1", "Boulangerie du port", "");
  m_choix.clients = m_choix.forcer = true;
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  Client("C1", "Nom local", "");
  CSociete& societe = m_dossier.Societe();
  auto devise = [&] {
    CSociete stored;
    EXPECT_GE(stored.GetFirst(0), 0);
    return std::string(static_cast<const char*>(stored.GetBuffer()) + CSociete::kCodeDevise);
  };
  const std::string fichier = devise();
  ASSERT_FALSE(fichier.empty());
  std::strcpy(static_cast<char*>(societe.GetBuffer()) + CSociete::kCodeDevise, "CHF");
  ASSERT_GE(societe.Update(), 0);
  DDicoHandler* dico = ESchema::GetCurrent()->GetDico();
  ASSERT_TRUE(dico->SetPrecision("Montant", 4));
  ASSERT_TRUE(dico->Save(0, nullptr, 11));

  // The dossier holds an article: refused.
  ASSERT_GE(Insert(dict::Article::kTableId, [](uint8_t* r) { Put(r, dict::Article::CodeArt, "A1"); }), 0);
  EXPECT_FALSE(Import(Archive()));
  const std::vector<Chaine> said = Said();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(std::string(said[0].GetString()).find("la devise du dossier est différente"), std::string::npos);
  EXPECT_EQ(Nom("C1"), "Nom local");
  EXPECT_EQ(devise(), "CHF");

  // Empty otherwise: No changes nothing, Yes takes the file's currency.
  GDataTable articles(dict::Article::kTableId);
  ASSERT_GE(articles.GetFirst(0), 0);
  ASSERT_TRUE(articles.DeleteOne());
  GDataTable clients(dict::Client::kTableId);
  char c1[dict::Client::Code.width] = "C1";
  ASSERT_GE(clients.GetEqual(0, c1, sizeof c1), 0);
  ASSERT_TRUE(clients.DeleteOne());
  ASSERT_TRUE(EAppServices::IsDossierVide());
  m_dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(Import(Archive()));
  EXPECT_EQ(Nom("C1"), "<absent>");
  EXPECT_EQ(devise(), "CHF");
  EXPECT_EQ(dico->GetPrecision("Montant", 0), 4);
  m_dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(Import(Archive()));
  EXPECT_EQ(Nom("C1"), "Boulangerie du port");
  EXPECT_EQ(devise(), fichier);
  EXPECT_EQ(dico->GetPrecision("Montant", 0), EAppServices::CurrentDecimals().amounts);
}

TEST_F(RegisterImport, ArchivesOfOtherNamesLinksOrSizesAreRefusedWithNothingWritten) {
  Client("C1", "Nom local", "");
  m_choix.clients = m_choix.forcer = true;
  ERegValue(ERegKey("Settings"), "Options").Set(Chaine("0x101"));
  Client("C1", "Du fichier", "");
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  Client("C1", "Nom local", "");
  const std::string doc = Document();
  ASSERT_FALSE(doc.empty());
  ASSERT_TRUE(Import(Zip({{"BO2FO.xml", doc}})));
  EXPECT_EQ(Nom("C1"), "Du fichier");
  Client("C1", "Nom local", "");
  CSynchroCaisse::SetLimites(0, doc.size() + 10);
  const fs::path outside = fs::path(m_dossier.Folder()) / "x.img";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    bool link;
  } cases[] = {
      {"a parent", {{"../x.img", "x"}, {"BO2FO.xml", doc}}, false},
      {"a folder", {{"a/b.img", "x"}, {"BO2FO.xml", doc}}, false},
      {"an absolute path", {{outside.string(), "x"}, {"BO2FO.xml", doc}}, false},
      {"a link", {{"41.img", "/etc/passwd"}, {"BO2FO.xml", doc}}, true},
      {"an unknown entry", {{"BO2FO.xml", doc}, {"lisez-moi.txt", "x"}}, false},
      {"a lower-case picture name", {{"4a.img", "x"}, {"BO2FO.xml", doc}}, false},
      {"an entry beyond the limit", {{"41.img", std::string(doc.size() + 11, 'x')}, {"BO2FO.xml", doc}}, false},
      {"no document", {{"41.img", "x"}}, false},
      {"no archive", {}, false},
  };
  for (const auto& c : cases) {
    const std::string path = Zip(c.entries, c.link);
    EXPECT_FALSE(Import(c.what == std::string("no archive") ? (m_out / "absent.b2f").string() : path)) << c.what;
    const std::vector<Chaine> said = Said();
    ASSERT_EQ(said.size(), 1u) << c.what;
    EXPECT_NE(std::string(said[0].GetString()).find("n'est pas un fichier d'envoi"), std::string::npos) << c.what;
    EXPECT_EQ(Nom("C1"), "Nom local") << c.what;
    EXPECT_FALSE(fs::exists(outside)) << c.what;
  }
  // Too many entries.
  CSynchroCaisse::SetLimites(1, 0);
  EXPECT_FALSE(Import(Zip({{"41.img", "x"}, {"BO2FO.xml", doc}})));
  EXPECT_EQ(Nom("C1"), "Nom local");
}

// The document in Base64: line breaks and blanks anywhere are read past;
// another character, a padding out of place or a cut text refuse it.
TEST_F(RegisterImport, TheBase64DocumentToleratesBlanksOnly) {
  Client("C1", "Du fichier", "");
  m_choix.clients = m_choix.forcer = true;
  ERegValue(ERegKey("Settings"), "Options").Set(Chaine("0x101"));
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  const std::string doc = Document();
  ERegValue(ERegKey("Settings"), "Options").Set(Chaine("0"));
  // Two bytes more: the text ends with one padding character.
  const std::string plain = doc + "\n\n";
  std::string base64(sodium_base64_encoded_len(plain.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(base64.data(), base64.size(), reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  base64.resize(std::strlen(base64.c_str()));
  ASSERT_EQ(base64.back(), '=');
  std::string wrapped;
  for (size_t i = 0; i < base64.size(); i += 76) wrapped += base64.substr(i, 76) + (i % 152 ? "\r\n" : " \t\n");
  const std::string last = base64.substr(base64.size() - 4);
  const struct {
    const char* what;
    std::string text;
    bool ok;
  } cases[] = {
      {"lines and blanks", wrapped, true},
      {"another character", "*" + base64, false},
      {"a cut text", base64.substr(0, base64.size() - 1), false},
      {"text after the padding", base64 + "QUJD", false},
      {"a padding early", base64.substr(0, base64.size() - 4) + "Q===", false},
      // The bits the padding leaves unused are not zero.
      {"loose bits", base64.substr(0, base64.size() - 2) + (last[2] == 'B' ? "C=" : "B="), false},
  };
  for (const auto& c : cases) {
    Client("C1", "Nom local", "");
    EXPECT_EQ(Import(Zip({{"BO2FO.xml", c.text}})), c.ok) << c.what;
    EXPECT_EQ(Nom("C1"), c.ok ? "Du fichier" : "Nom local") << c.what;
    Said();
  }
}

TEST_F(RegisterImport, ASignatureOfAnotherKeyOrAFileForAnotherRegisterIsRefused) {
  Client("C1", "Du fichier", "");
  m_choix.clients = m_choix.forcer = true;
  ASSERT_TRUE(CSynchroCaisse::SetCle("001", "la clé du siège"));
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  Client("C1", "Nom local", "");
  ASSERT_TRUE(CSynchroCaisse::SetCle("001", "une autre clé"));
  EXPECT_FALSE(Import(Archive()));
  ASSERT_EQ(Said().size(), 1u);
  EXPECT_EQ(Nom("C1"), "Nom local");
  ASSERT_TRUE(CSynchroCaisse::SetCle("001", "la clé du siège"));
  EXPECT_TRUE(Import(Archive()));
  EXPECT_EQ(Nom("C1"), "Du fichier");

  // This workstation is register 001: a file for 002 is refused, naming
  // both.
  CSynchroCaisse::SetCle("001", "");
  Client("C1", "Nom local", "");
  ERegValue(ERegKey("Settings"), "PCKEY_CAISSE").Set(Chaine("POSTE-1"));
  CIDCaisse caisses;
  ASSERT_GE(caisses.GetEqual(4, "001", 4), 0);
  Chaine("POSTE-1").CopyToField(static_cast<char*>(caisses.GetBuffer()) + CIDCaisse::kCleStation,
                                CIDCaisse::kCleStationSize);
  ASSERT_GE(caisses.Update(), 0);
  m_choix.caisse = "002";
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  EXPECT_FALSE(Import(Archive()));
  const std::vector<Chaine> said = Said();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], Chaine("Ce fichier est destiné à la caisse 002 : ce poste est la caisse 001."));
  EXPECT_EQ(Nom("C1"), "Nom local");
  ERegValue(ERegKey("Settings"), "PCKEY_CAISSE").Set(Chaine(""));
}

TEST_F(RegisterImport, AWriteThatFailsAtTheThousandthArticleLeavesEverythingAsItWas) {
  if (ESchema::IsServerFolder(m_dossier.Folder().c_str())) GTEST_SKIP() << "the fault is put into SQLite";
  GDataTable articles(dict::Article::kTableId);
  ASSERT_TRUE(articles.StartTransaction());
  for (int i = 0; i < 1200; ++i) {
    char code[18];
    std::snprintf(code, sizeof code, "ART%05d", i);
    ASSERT_GE(Insert(dict::Article::kTableId, [&](uint8_t* r) { Put(r, dict::Article::CodeArt, code); }), 0);
  }
  ASSERT_TRUE(articles.CloseTransaction());
  Client("C1", "Du fichier", "");
  m_choix.clients = m_choix.articles = m_choix.forcer = true;
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  Client("C1", "Nom local", "");
  // Locally the articles are gone, but for the first; the 1,000th to come
  // back cannot be written.
  std::vector<long> positions;
  for (long pos = articles.GetFirst(0); pos >= 0; pos = articles.GetNext()) positions.push_back(pos);
  ASSERT_TRUE(articles.StartTransaction());
  for (size_t i = 1; i < positions.size(); ++i) ASSERT_TRUE(articles.DeleteOne(positions[i]));
  ASSERT_TRUE(articles.CloseTransaction());
  CSociete before;
  ASSERT_GE(before.GetFirst(0), 0);
  const std::string societe(static_cast<const char*>(before.GetBuffer()), CSociete::kRecordSize);
  DDicoHandler* dico = ESchema::GetCurrent()->GetDico();
  ASSERT_TRUE(dico->SetPrecision("Prix", 5));
  ASSERT_TRUE(dico->Save(0, nullptr, 11));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((m_dossier.Folder() + "/" + ESchema::kDatabaseFile).c_str(), &db), SQLITE_OK);
  // The dossier's connection runs no trigger: a unique index that the
  // second record from position 1000 on breaks (positions follow the
  // highest, the first article's).
  ASSERT_EQ(sqlite3_exec(db, "CREATE UNIQUE INDEX panne ON Article((pos >= 1000) OR NULL)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  EXPECT_FALSE(Import(Archive()));
  ASSERT_EQ(Said().size(), 1u);
  EXPECT_EQ(Count(articles), 1);
  EXPECT_EQ(Nom("C1"), "Nom local");
  CSociete after;
  ASSERT_GE(after.GetFirst(0), 0);
  EXPECT_EQ(std::string(static_cast<const char*>(after.GetBuffer()), CSociete::kRecordSize), societe);
  DDicoHandler reread;
  ASSERT_TRUE(reread.Load(dico->GetPathName()));
  EXPECT_EQ(reread.GetPrecision("Prix", 0), 5);
  EXPECT_FALSE(ESchema::GetCurrent()->IsExclusive());
}

TEST_F(RegisterImport, ADossierOpenElsewhereRefusesTheImportWith5892) {
  Client("C1", "Du fichier", "");
  m_choix.clients = m_choix.forcer = true;
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  Client("C1", "Nom local", "");
  OtherStation station(m_dossier.Folder(), [] { return true; });
  ASSERT_TRUE(station.IsReady());
  EXPECT_FALSE(Import(Archive()));
  const std::vector<Chaine> said = Said();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], Chaine("Pour modifier les préférences, vérifiez que personne ne travaille sur le dossier !"));
  EXPECT_EQ(Nom("C1"), "Nom local");
  EXPECT_FALSE(CSynchroCaisse::IsSynchroEnCours());
}

// The back office's popup road: the waiting messages with a register
// export file listed, the ticked ones imported, each deleted from the
// mailbox once imported.
TEST_F(RegisterImport, WaitingMessagesTickedAreImportedAndOnlyThoseLeaveTheMailbox) {
  EnsureQt();
  Client("C1", "Du fichier", "");
  m_choix.clients = m_choix.forcer = true;
  ASSERT_EQ(Export(), CSynchroCaisse::exportFait);
  std::ifstream in(Archive(), std::ios::binary);
  const std::string archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const fs::path box = m_out / "box";
  fs::create_directories(box);
  std::ofstream(box / "1.eml", std::ios::binary) << ExchangeMail("siege@example.org", {{"FENK.B2F", archive}});
  std::ofstream(box / "2.eml", std::ios::binary) << ExchangeMail("siege@example.org", {{"fenk.b2f", "pas une archive"}});
  UseExchangeFolder(box.string(), "siege@example.org");
  EPopupControlManager popups;
  GZephalManager manager(popups, [] { return Chaine("Korvane"); });
  manager.LoadSettings();
  auto run = [&](const std::function<void(QWidget*)>& step) {
    EXPECT_TRUE(manager.ParseIncoming(true));
    OnNextModal(step);
    return CListeSynchroImportDlg::ImporterMessages(manager, nullptr);
  };
  Client("C1", "Nom local", "");
  // Cancelled, then none ticked: nothing imported, nothing deleted.
  int shown = 0;
  EXPECT_EQ(run([&](QWidget* modal) {
              shown = modal->findChild<QTreeWidget*>("ctl26470")->topLevelItemCount();
              static_cast<QDialog*>(modal)->reject();
            }),
            0);
  EXPECT_EQ(shown, 2) << "a file named in capitals is listed";
  EXPECT_EQ(run([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); }), 0);
  EXPECT_TRUE(fs::exists(box / "1.eml") && fs::exists(box / "2.eml"));
  EXPECT_EQ(Nom("C1"), "Nom local");
  // Both ticked: the first goes in and leaves, the refused one stays.
  EXPECT_EQ(run([](QWidget* modal) {
              auto* tree = modal->findChild<QTreeWidget*>("ctl26470");
              for (int i = 0; i < tree->topLevelItemCount(); ++i) tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
              static_cast<QDialog*>(modal)->accept();
            }),
            1);
  EXPECT_EQ(Nom("C1"), "Du fichier");
  EXPECT_FALSE(fs::exists(box / "1.eml"));
  EXPECT_TRUE(fs::exists(box / "2.eml"));
}

}  // namespace register_import_test
