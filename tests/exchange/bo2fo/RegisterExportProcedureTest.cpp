// The register export procedure on a dossier of the program's dictionary:
// what each choice sends, what the send journal keeps, the archive and its
// delivery.
#include <gtest/gtest.h>
#include <sodium.h>
#include <zip.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/pictures/CImages.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Composant.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/GTArtFam.h"
#include "dict/GrilleTarifs.h"
#include "dict/IDCaisse.h"
#include "dict/Images.h"
#include "dict/PromItem.h"
#include "dict/Promo.h"
#include "dict/Remise.h"
#include "exchange/bo2fo/CSynchroCaisse.h"
#include "framework/orvasse/EDate.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/zephal/ZephalManager.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/ExchangeMail.h"
#include "tests/fixtures/SmtpListener.h"
#include "tests/exchange/bo2fo/Bo2foRecords.h"

namespace register_export_procedure_test {

namespace fs = std::filesystem;

using namespace bo2fo_records;

class RegisterExportProcedure : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_GE(Insert(dict::IDCaisse::kTableId,
                     [](uint8_t* r) {
                       r[dict::IDCaisse::IDCaisse.offset] = 1;
                       Put(r, dict::IDCaisse::Nom, "Caisse 1");
                       Put(r, dict::IDCaisse::NumCaisse, "001");
                       r[dict::IDCaisse::Active.offset] = 1;
                     }),
              0);
    m_out = fs::path(m_dossier.Folder()) / "out";
    fs::create_directories(m_out);
    m_choix.caisse = "001";
    m_choix.fichier = (m_out / "caisse.b2f").string().c_str();
    ERegValue(ERegKey("Settings"), "Options").Set(Chaine("0"));
  }
  void TearDown() override { CSynchroCaisse::SetCle("001", ""); }

  void Client(const char* code, const char* remise, const char* famille) {
    ASSERT_GE(Insert(dict::Client::kTableId,
                     [&](uint8_t* r) {
                       Put(r, dict::Client::Code, code);
                       Put(r, dict::Client::CodeRemise, remise);
                       Put(r, dict::Client::CodeFamille, famille);
                     }),
              0);
  }
  void Article(const char* code, uint8_t type = 0, const char* famille = "", int16_t statut = 0) {
    ASSERT_GE(Insert(dict::Article::kTableId,
                     [&](uint8_t* r) {
                       Put(r, dict::Article::CodeArt, code);
                       Put(r, dict::Article::CodeFam, famille);
                       r[dict::Article::TypeArt.offset] = type;
                       std::memcpy(r + dict::Article::Statut.offset, &statut, sizeof statut);
                     }),
              0);
  }
  void Composant(const char* compose, const char* composant) {
    ASSERT_GE(Insert(dict::Composant::kTableId,
                     [&](uint8_t* r) {
                       Put(r, dict::Composant::CodeCompose, compose);
                       Put(r, dict::Composant::CodeComposant, composant);
                     }),
              0);
  }
  void Code(int table, const DFieldLayout& field, const char* code) {
    ASSERT_GE(Insert(table, [&](uint8_t* r) { Put(r, field, code); }), 0);
  }
  void Promo(const char* code, const EDate& fin, std::vector<std::pair<uint8_t, const char*>> items) {
    ASSERT_GE(Insert(dict::Promo::kTableId,
                     [&](uint8_t* r) {
                       Put(r, dict::Promo::CodePromo, code);
                       std::memcpy(r + dict::Promo::DateFin.offset, &fin, sizeof fin);
                     }),
              0);
    for (const auto& [type, article] : items)
      ASSERT_GE(Insert(dict::PromItem::kTableId,
                       [&](uint8_t* r) {
                         Put(r, dict::PromItem::CodePromo, code);
                         r[dict::PromItem::TypeItem.offset] = type;
                         Put(r, dict::PromItem::CodeItem, article);
                       }),
                0);
  }

  CSynchroCaisse::Resultat Run(ZephalManager* manager = nullptr) {
    return CSynchroCaisse().ExportToRegisters(m_choix, manager, nullptr);
  }
  std::string Archive() const { return (m_out / "caisse.b2f").string(); }

  // The document of the archive, decoded.
  std::string Document() {
    for (const auto& [name, bytes] : Entries(Archive()))
      if (name == "BO2FO.xml") return bytes.rfind("<?xml", 0) == 0 ? bytes : Decode64(bytes);
    return {};
  }
  // The codes of the records of a kind, in the document's order.
  std::vector<std::string> Codes(const char* path) {
    pugi::xml_document doc;
    const std::string text = Document();
    EXPECT_TRUE(doc.load_buffer(text.data(), text.size())) << "a document in the archive";
    std::vector<std::string> codes;
    for (const pugi::xpath_node& node : doc.select_nodes(path)) codes.push_back(node.node().text().get());
    return codes;
  }
  using Liste = std::vector<std::string>;

  CatalogueDossier m_dossier;
  fs::path m_out;
  SExportBO2FOChoix m_choix;
};

TEST_F(RegisterExportProcedure, ACustomerRangeGivesItsDiscountCodesAndFamiliesSentOrNot) {
  Client("C1", "R1", "F1");
  Client("C2", "R2", "F2");
  Client("C3", "R3", "F3");
  for (const char* code : {"R1", "R2", "R3"}) Code(dict::Remise::kTableId, dict::Remise::CodeRemise, code);
  for (const char* code : {"F1", "F2", "F3"}) Code(dict::FamCli::kTableId, dict::FamCli::Code, code);
  // C2 went already and did not change since.
  ASSERT_TRUE(CJlEnvoiCaisse().Journaliser(0, "001", "C2", "", ""));
  m_choix.clients = true;
  m_choix.plageClients = true;
  m_choix.clientDe = "C1";
  m_choix.clientA = "C2";
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  EXPECT_EQ(Codes("/BO2FO/Clients/Client/Code"), (Liste{"C1"}));
  EXPECT_EQ(Codes("/BO2FO/Remises/Remise/CodeRemise"), (Liste{"R1", "R2"}));
  EXPECT_EQ(Codes("/BO2FO/FamClis/FamCli/Code"), (Liste{"F1", "F2"}));

  // The run was journalled: nothing changed, nothing goes but the header;
  // forced, the whole range goes.
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  EXPECT_EQ(Codes("/BO2FO/Clients/Client/Code"), Liste{});
  EXPECT_EQ(Codes("/BO2FO/IDCaisse"), (Liste{"001"}));
  m_choix.forcer = true;
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  EXPECT_EQ(Codes("/BO2FO/Clients/Client/Code"), (Liste{"C1", "C2"}));

  // A family range with an open upper bound.
  m_choix.plageClients = false;
  m_choix.plageFamillesClients = true;
  m_choix.famCliDe = "F2";
  m_choix.famCliA = "";
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  EXPECT_EQ(Codes("/BO2FO/Clients/Client/Code"), (Liste{"C2", "C3"}));
  EXPECT_EQ(Codes("/BO2FO/FamClis/FamCli/Code"), (Liste{"F2", "F3"}));
}

TEST_F(RegisterExportProcedure, PromotionsOfPastEndAreExaminedOnlyWhenChangedOrForced) {
  Article("A1");
  Article("Z9");
  EDate passe(2020, 12, 31), future(2099, 1, 31);
  Promo("OLD", passe, {{0, "A1"}});
  Promo("HORS", future, {{0, "Z9"}});
  Promo("NEW", future, {{0, "A1"}, {0, "Z9"}});
  CJlEnvoiCaisse journal;
  ASSERT_TRUE(journal.Journaliser(12, "001", "OLD", "", ""));
  m_choix.articles = true;
  m_choix.plageArticles = true;
  m_choix.articleDe = "A";
  m_choix.articleA = "B";
  m_choix.promotions = true;
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  // OLD ended and did not change: its item is not even looked at.
  EXPECT_EQ(Codes("/BO2FO/Promos/Promo/CodePromo"), (Liste{"NEW"}));
  EXPECT_EQ(Codes("/BO2FO/Promos/Promo/PromoItems/PromoItem/CodeItem"), (Liste{"A1"}));
  m_choix.forcer = true;
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  // Forced, OLD goes; HORS names no article of the selection: never.
  EXPECT_EQ(Codes("/BO2FO/Promos/Promo/CodePromo"), (Liste{"NEW", "OLD"}));
}

TEST_F(RegisterExportProcedure, ComponentsOutsideTheSelectionGoOncePackagesOnlyFromTheSelection) {
  // K1 and K2 are made of X, outside the range; X of Y and Y of X (a cycle);
  // P, a package of the range, of W; Q, a package outside it, of V, and K2
  // uses Q.
  Article("K1", 1);
  Article("K2", 1);
  Article("P", 2);
  Article("Q", 2);
  Article("V");
  Article("W");
  Article("X", 1);
  Article("Y", 1);
  Composant("K1", "X");
  Composant("K2", "X");
  Composant("K2", "Q");
  Composant("P", "W");
  Composant("Q", "V");
  Composant("X", "Y");
  Composant("Y", "X");
  m_choix.articles = true;
  m_choix.plageArticles = true;
  m_choix.articleDe = "K";
  m_choix.articleA = "P";
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  EXPECT_EQ(Codes("/BO2FO/Articles/Article/CodeArt"), (Liste{"K1", "X", "Y", "K2", "Q", "P", "W"}));
  EXPECT_EQ(Codes("//Article[CodeArt='Q']/Composants/Composant/CodeComposant"), Liste{})
      << "a package reached as a component brings no components";
  EXPECT_EQ(Codes("//Article[CodeArt='K2']/Composants/Composant/CodeComposant"), (Liste{"X", "Q"}));
  CJlEnvoiCaisse journal;
  EXPECT_EQ(journal.EstAEnvoyer(2, "001", "X", "", ""), 0);
  EXPECT_EQ(journal.EstAEnvoyer(2, "001", "V", "", ""), 1);
}

TEST_F(RegisterExportProcedure, ARangeTakesArticlesOfEveryStatusAndGridsNeedCustomersToo) {
  Article("A1", 0, "FAM", 0);
  Article("A2", 0, "FAM", 1);
  Article("A3", 0, "FAM", 2);
  Article("B1", 0, "AUTRE", 0);
  Code(dict::Famille::kTableId, dict::Famille::Code, "FAM");
  ASSERT_GE(Insert(dict::GrilleTarifs::kTableId, [](uint8_t* r) { Put(r, dict::GrilleTarifs::CodeGrille, "G1"); }), 0);
  ASSERT_GE(Insert(dict::GTArtFam::kTableId,
                   [](uint8_t* r) {
                     Put(r, dict::GTArtFam::CodeGrille, "G1");
                     r[dict::GTArtFam::TypeLigne.offset] = 1;
                     Put(r, dict::GTArtFam::Code, "FAM");
                   }),
            0);
  m_choix.articles = true;
  m_choix.plageFamillesArticles = true;
  m_choix.familleDe = "FAM";
  m_choix.familleA = "FAM";
  m_choix.resetTarifs = true;
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  EXPECT_EQ(Codes("/BO2FO/Articles/Article/CodeArt"), (Liste{"A1", "A2", "A3"}));
  EXPECT_EQ(Codes("/BO2FO/FamArts/FamArt/Code"), (Liste{"FAM"}));
  EXPECT_EQ(Codes("/BO2FO/Tarifs/Tarif/CodeGrille"), Liste{}) << "without customers";
  EXPECT_EQ(Codes("/BO2FO/ResetTarif"), (Liste{"false"}));
  m_choix.clients = true;
  m_choix.forcer = true;
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  EXPECT_EQ(Codes("/BO2FO/Tarifs/Tarif/CodeGrille"), (Liste{"G1"}));
  EXPECT_EQ(Codes("/BO2FO/ResetTarif"), (Liste{"true"}));
}

TEST_F(RegisterExportProcedure, ARegisterNoLongerListedWritesAndShowsNothing) {
  Article("A1");
  m_choix.articles = true;
  m_choix.caisse = "002";
  EXPECT_EQ(Run(), CSynchroCaisse::caisseInconnue);
  EXPECT_FALSE(fs::exists(Archive()));
  EXPECT_TRUE(m_dossier.Messages().Messages().empty());
  EXPECT_EQ(CJlEnvoiCaisse().GetNbTotalDatas(true), 0);
  EXPECT_FALSE(CSynchroCaisse::IsSynchroEnCours());
}

TEST_F(RegisterExportProcedure, PlainOrBase64AndASignatureThatVerifies) {
  Article("A1");
  m_choix.articles = true;
  m_choix.sansImages = true;
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  auto entries = Entries(Archive());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, "BO2FO.xml");
  EXPECT_EQ(entries[0].second.find_first_of("\r\n<"), std::string::npos) << "Base64 without line breaks";
  EXPECT_EQ(Decode64(entries[0].second).rfind("<?xml", 0), 0u);

  // An existing file is replaced whole.
  ERegValue(ERegKey("Settings"), "Options").Set(Chaine("0x101"));
  ASSERT_TRUE(CSynchroCaisse::SetCle("001", "une clé partagée de la caisse 1"));
  m_choix.forcer = true;
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  entries = Entries(Archive());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].second.rfind("<?xml", 0), 0u) << "plain XML";
  ASSERT_EQ(entries[1].first, "fenk.sig");
  auto sign = [&](const std::string& key) {
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    const std::string& bytes = entries[0].second;
    unsigned char size[8];
    for (int i = 0; i < 8; ++i) size[i] = static_cast<unsigned char>(static_cast<uint64_t>(bytes.size()) >> (8 * i));
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>("BO2FO.xml"), 10);
    crypto_auth_hmacsha256_update(&state, size, 8);
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    unsigned char mac[32];
    crypto_auth_hmacsha256_final(&state, mac);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return std::string(hex);
  };
  EXPECT_EQ(entries[1].second, sign("une clé partagée de la caisse 1"));
  EXPECT_NE(entries[1].second, sign("une autre clé"));
}

TEST_F(RegisterExportProcedure, APictureGoesUnderTheNameBothSidesUse) {
  Article("A-1");
  CImages images;
  images.InitBuffer();
  const std::string png("\x89PNG fake bytes", 15);
  ASSERT_TRUE(images.SetBlobValue(CImages::kVarImage, png.data(), png.size()));
  ASSERT_GE(images.Enregistrer(CImages::imageArticleVignette, "A-1"), 0);
  m_choix.articles = true;
  ASSERT_EQ(Run(), CSynchroCaisse::exportFait);
  const auto entries = Entries(Archive());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, "412D31.img");
  EXPECT_EQ(entries[0].second, png);
  EXPECT_EQ(entries[1].first, "BO2FO.xml");
  EXPECT_EQ(CJlEnvoiCaisse().EstAEnvoyer(17, "001", "A-1", "5", ""), 0);

  EXPECT_EQ(std::distance(fs::directory_iterator(m_out), fs::directory_iterator()), 1) << "nothing beside it";
}

TEST_F(RegisterExportProcedure, ASendRefusalSays6389AndTheNextRunSendsTheSameItems) {
  Client("C1", "", "");
  Article("A1");
  const fs::path box = m_out / "box";
  fs::create_directories(box);
  m_choix.clients = m_choix.articles = true;
  m_choix.parMessage = true;
  m_choix.message.Recipient().Set("Caisse 1", "caisse1@example.org", "", "", "Korvane", "Société");
  {
    SmtpListener refusing(550);
    UseExchangeFolder(box.string(), "", refusing.Port());
    ZephalManager manager;
    manager.LoadSettings();
    EXPECT_EQ(Run(&manager), CSynchroCaisse::envoiRefuse);
  }
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(m_dossier.Messages().Messages()[0].content, Chaine("Erreur lors de l'envoi"));
  EXPECT_EQ(CJlEnvoiCaisse().GetNbTotalDatas(true), 0) << "nothing journalled";
  EXPECT_FALSE(CSynchroCaisse::IsSynchroEnCours());

  SmtpListener server;
  UseExchangeFolder(box.string(), "", server.Port());
  ZephalManager manager;
  manager.LoadSettings();
  EXPECT_EQ(Run(&manager), CSynchroCaisse::exportFait);
  const std::string mail = server.Data();
  EXPECT_NE(mail.find("fenk.b2f"), std::string::npos);
  EXPECT_EQ(server.Recipients(), (std::vector<std::string>{"<caisse1@example.org>"}));
  CJlEnvoiCaisse journal;
  EXPECT_EQ(journal.EstAEnvoyer(0, "001", "C1", "", ""), 0);
  EXPECT_EQ(journal.EstAEnvoyer(2, "001", "A1", "", ""), 0);
}

}  // namespace register_export_procedure_test
