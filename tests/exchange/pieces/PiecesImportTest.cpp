// The import of received documents: refused types, the log and where it
// goes, the customers found, asked for and created, keyed by sender, and
// the countries created once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "business/company/CPays.h"
#include "business/parties/CContacts.h"
#include "dict/Contacts.h"
#include "business/parties/CClient.h"
#include "business/documents/PartyEffects.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/Client.h"
#include "dict/Piece.h"
#include "dict/Representant.h"
#include "exchange/pieces/IImportChoix.h"
#include "exchange/pieces/ImportPieces.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/exchange/pieces/PiecesDossier.h"

namespace pieces_import_test {

namespace fs = std::filesystem;
using ImpRecord = std::vector<uint8_t>;

inline uint8_t* ImpRec(EDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }
using namespace pieces_dossier;

// A received header: identity, date, customer code and name, the country
// of its first address.
struct Recu {
  int type;
  const char* prefixe;
  int numero;
  const char* code;
  const char* nom;
  const char* pays = "";
  const char* date = "2026-11-30";
};

std::string Xml(const std::vector<Recu>& pieces) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zelk_Zephal><Pieces>";
  for (const Recu& p : pieces) {
    xml += "<Piece><TypePiece>" + std::to_string(p.type) + "</TypePiece><PrefixePiece>" + p.prefixe +
           "</PrefixePiece><NumeroPiece>" + std::to_string(p.numero) + "</NumeroPiece><DatePiece>" + p.date +
           "</DatePiece><CodeTiers>" + p.code + "</CodeTiers><NomTiers>" + p.nom + "</NomTiers><Type>" +
           std::to_string(p.type) + "</Type>";
    if (*p.pays) xml += std::string("<TiersAdresse1CodePa>") + p.pays + "</TiersAdresse1CodePa>";
    xml += "</Piece>";
  }
  return xml + "</Pieces></Zelk_Zephal>\n";
}

// Answers with the codes queued, empty (a new record) once they are out;
// keeps what it was asked.
class ChoixScripte : public IImportChoix {
 public:
  std::vector<Chaine> reponses;
  std::vector<std::vector<std::string>> demandes;  // the candidates' codes
  Chaine Choisir(uint32_t, const uint8_t*, const std::vector<Record>& candidats) override {
    std::vector<std::string> codes;
    for (const Record& r : candidats) codes.emplace_back(reinterpret_cast<const char*>(r.data() + CClient::kCode));
    demandes.push_back(codes);
    if (reponses.empty()) return Chaine();
    Chaine r = reponses.front();
    reponses.erase(reponses.begin());
    return r;
  }
};

class PiecesImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    m_logs = fs::path(m_dossier.Folder()) / "logs";
    fs::create_directories(m_logs);
    SpecialZelkPath::Set(exchange_pieces::kDossierLogs, Chaine(m_logs.string().c_str()));
    m_run.choix = &m_choix;
    RegisterPartyEffects();
  }
  void TearDown() override {
    SpecialZelkPath::Reset();
    PartyEffects::SetMajCumulsClient({});
  }

  bool Import(const std::vector<Recu>& pieces, const char* sender = "Agence Nord") {
    const std::string path = (fs::path(m_dossier.Folder()) / "Pieces.xml").string();
    std::ofstream(path, std::ios::binary) << Xml(pieces);
    return ImportPiecesXmlFile(path.c_str(), sender, nullptr, m_run);
  }
  std::string Log() const { return ReadFile((m_logs / exchange_pieces::kNomLog).string()); }
  // The customers of that name, by code.
  std::vector<std::string> Clients(const char* nom) {
    CClient clients;
    std::vector<std::string> codes;
    for (long pos = clients.GetFirst(0); pos >= 0; pos = clients.GetNext())
      if (ImportPiecesMemeNom(reinterpret_cast<const char*>(ImpRec(clients) + CClient::kNom), nom))
        codes.emplace_back(reinterpret_cast<const char*>(ImpRec(clients) + CClient::kCode));
    return codes;
  }
  void Client(const char* code, const char* nom) {
    ASSERT_GE(Insert(dict::Client::kTableId,
                     [&](uint8_t* r) {
                       Put(r, dict::Client::Code, code);
                       Put(r, dict::Client::Nom, nom);
                     }),
              0);
  }

  PiecesDossier m_dossier;
  fs::path m_logs;
  ChoixScripte m_choix;
  ImportPiecesRun m_run;
};

TEST_F(PiecesImport, ARefusedTypeIsLoggedAndTheOtherDocumentsGoInTheDossiersLogFolder) {
  EMessageRecorder& messages = m_dossier.Messages();
  EXPECT_FALSE(Import({{19, "AC", 1, "C7", "Martin"}, {20, "DE", 4, "C8", "Durand"}, {24, "TK", 2, "C9", "Petit"}}));
  const std::string log = Log();
  EXPECT_NE(log.find("Début de l'import du fichier"), std::string::npos) << log;
  EXPECT_NE(log.find("Type de pièce invalide : 19\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Type de pièce invalide : 24\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - 3), "Fin");
  EXPECT_FALSE(fs::exists(fs::current_path() / exchange_pieces::kNomLog));
  // Only the quote's customer came in.
  EXPECT_TRUE(Clients("Martin").empty());
  EXPECT_EQ(Clients("Durand"), std::vector<std::string>{"C8"});
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].instruction, Chaine("Certaines pièces n'ont pas pu être importées"));

  // A file without documents: the start line and "Fin", no message.
  messages.Clear();
  EXPECT_TRUE(Import({}));
  EXPECT_EQ(Log().substr(Log().size() - 3), "Fin");
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PiecesImport, AnUnknownCustomerIsCreatedOnceAndFoundAgainWithoutAsking) {
  ASSERT_TRUE(Import({{20, "DE", 1, "c7", "Martin"}, {21, "CC", 2, "C7", "Martin"}}));
  EXPECT_EQ(Clients("Martin"), std::vector<std::string>{"C7"});
  // A new run: found by code and name (case and spaces aside).
  ImportPiecesRun second;
  second.choix = &m_choix;
  m_run = second;
  m_run.choix = &m_choix;
  ASSERT_TRUE(Import({{20, "DE", 3, "C7", "  martin "}}));
  EXPECT_EQ(Clients("Martin"), std::vector<std::string>{"C7"});
  EXPECT_TRUE(m_choix.demandes.empty());
}

TEST_F(PiecesImport, ACodeOfAnotherNameBringsTheChooserAndANewCustomerKeepsForTheRun) {
  Client("C9", "Bernard");
  Client("B2", "Lefevre");
  // The customers of the received name, then the one of the code; a new
  // customer under a code of its own, taken by the later document.
  ASSERT_TRUE(Import({{20, "DE", 1, "C9", "Lefevre"}, {20, "DE", 2, "C9", "Lefevre"}})) << Log();
  ASSERT_EQ(m_choix.demandes.size(), 1u);
  EXPECT_EQ(m_choix.demandes[0], (std::vector<std::string>{"B2", "C9"}));
  const std::vector<std::string> lefevre = Clients("Lefevre");
  ASSERT_EQ(lefevre.size(), 2u);
  EXPECT_EQ(Clients("Bernard"), std::vector<std::string>{"C9"});

  // Another sender's C9 is not answered from this one's memory.
  m_choix.reponses = {"C9"};
  ASSERT_TRUE(Import({{20, "DE", 5, "C9", "Lefevre"}}, "Agence Sud"));
  EXPECT_EQ(m_choix.demandes.size(), 2u);
  EXPECT_EQ(Clients("Lefevre").size(), 2u);
}

TEST_F(PiecesImport, AnUnknownCountryIsCreatedOnce) {
  ASSERT_TRUE(Import({{20, "DE", 1, "C7", "Martin", "Luxembourg"}, {20, "DE", 2, "C8", "Durand", "Luxembourg"}}));
  CPays pays;
  int count = 0;
  int16_t id = -1;
  for (long pos = pays.GetFirst(0); pos >= 0; pos = pays.GetNext())
    if (std::string(reinterpret_cast<const char*>(ImpRec(pays) + CPays::kNom)) == "Luxembourg") {
      ++count;
      id = RecordGet<int16_t>(ImpRec(pays), CPays::kIDPays);
    }
  EXPECT_EQ(count, 1);
  CClient clients;
  const char code[CClient::kCodeSize] = "C8";
  ASSERT_GE(clients.GetEqual(0, code, sizeof code), 0);
  EXPECT_EQ(RecordGet<int16_t>(ImpRec(clients), 207), id);
}

TEST_F(PiecesImport, AFailedRepresentativeLeavesNothingOfItsDocument) {
  // A representative "r9" here: the received "R9" is no key of it, and
  // its creation is refused as the same code.
  ASSERT_GE(Insert(dict::Representant::kTableId, [](uint8_t* r) { Put(r, dict::Representant::Code, "r9"); }), 0);
  const std::string path = (fs::path(m_dossier.Folder()) / "Pieces.xml").string();
  std::string xml = Xml({{20, "DE", 1, "C7", "Martin"}});
  xml.insert(xml.find("<Type>"), "<CodeDepot>NORD</CodeDepot><CodeRepresentant>R9</CodeRepresentant>");
  std::ofstream(path, std::ios::binary) << xml;
  EXPECT_FALSE(ImportPiecesXmlFile(path.c_str(), "Agence Nord", nullptr, m_run));
  ASSERT_FALSE(m_dossier.Messages().Messages().empty());
  EXPECT_EQ(m_dossier.Messages().Messages()[0].content, Chaine("Erreur d'insert de représentant"));
  EXPECT_TRUE(Clients("Martin").empty());
  CDepot depots;
  const char code[CDepot::kCodeSize] = "NORD";
  EXPECT_LT(depots.GetEqual(0, code, sizeof code), 0);
  EXPECT_TRUE(m_run.clients.empty());
}

TEST_F(PiecesImport, AnOutOfOrderInvoiceEndsInTheLogAndAnInvalidDateToo) {
  EDate dernier;
  dernier.Set(2026, 12, 31);
  m_dossier.Piece({23, "FC", 1}, dernier);
  // Refused by the chronology (its tolerance off): logged, not imported,
  // and the later out-of-order invoice of the file as well; the quote goes.
  EXPECT_FALSE(Import({{23, "FC", 2, "C7", "Martin", "", "2026-11-30"},
                       {20, "DE", 3, "C8", "Durand", "", "2026-11-30"},
                       {23, "FC", 4, "C9", "Petit", "", "2026-12-01"},
                       {21, "CC", 5, "C6", "Morel", "", "2026-02-30"}}));
  const std::string log = Log();
  EXPECT_NE(log.find("Date invalide sur facture Facture N"), std::string::npos) << log;
  size_t lignes = 0;
  for (size_t at = log.find("Date invalide"); at != std::string::npos; at = log.find("Date invalide", at + 1)) ++lignes;
  EXPECT_EQ(lignes, 3u) << log;
  EXPECT_TRUE(Clients("Martin").empty());
  EXPECT_TRUE(Clients("Petit").empty());
  EXPECT_TRUE(Clients("Morel").empty());
  EXPECT_EQ(Clients("Durand"), std::vector<std::string>{"C8"});
}

TEST_F(PiecesImport, AnExistingIdentityIsLoggedAndCreatesNothing) {
  EDate jour;
  jour.Set(2026, 10, 31);
  m_dossier.Piece({23, "FC", 8}, jour);
  m_dossier.Piece({20, "DE", 4}, jour);
  // An invoice keeps its number always, a quote only with keep-numbers.
  m_run.conserverNumeros = true;
  EXPECT_FALSE(Import({{23, "FC", 8, "C7", "Martin", "", "2026-11-30"}, {20, "DE", 4, "C8", "Durand"}}));
  const std::string log = Log();
  EXPECT_NE(log.find("Pièce déja existante Facture N"), std::string::npos) << log;
  EXPECT_NE(log.find("Pièce déja existante Devis N"), std::string::npos) << log;
  EXPECT_TRUE(Clients("Martin").empty());
  EXPECT_TRUE(Clients("Durand").empty());
  m_run.conserverNumeros = false;
  EXPECT_TRUE(Import({{20, "DE", 4, "C8", "Durand"}}));
  EXPECT_EQ(Clients("Durand"), std::vector<std::string>{"C8"});
}

// The contacts of that customer: the bytes of each after its code.
std::vector<ImpRecord> Contacts(const char* code) {
  CContacts contacts;
  std::vector<ImpRecord> found;
  for (long pos = contacts.GetFirst(0); pos >= 0; pos = contacts.GetNext()) {
    const uint8_t* c = ImpRec(contacts);
    if (std::string(reinterpret_cast<const char*>(c + 1)) == code) found.emplace_back(c, c + contacts.GetSizeBuffer());
  }
  return found;
}

TEST_F(PiecesImport, OneContactForTheSamePersonAndNoneForAnEmptyBlock) {
  // A block holding "Alice" as the name (its byte 21).
  const std::string alice = std::string(42, '0') + "416C696365";
  const std::string path = (fs::path(m_dossier.Folder()) / "Pieces.xml").string();
  std::string xml = Xml({{20, "DE", 1, "C7", "Martin"}, {20, "DE", 2, "B2", "Lefevre"}});
  const std::string blocs = "<ContactFacturation>" + alice + "</ContactFacturation><ContactLivraison>" + alice +
                            "</ContactLivraison>";
  xml.insert(xml.find("<Type>"), blocs);
  // The second: a block of its title byte alone.
  xml.insert(xml.rfind("<Type>"), "<ContactFacturation>01</ContactFacturation>");
  Client("B2", "Lefevre");
  std::ofstream(path, std::ios::binary) << xml;
  ASSERT_TRUE(ImportPiecesXmlFile(path.c_str(), "Agence Nord", nullptr, m_run));
  const std::vector<ImpRecord> martin = Contacts("C7");
  ASSERT_EQ(martin.size(), 1u);
  EXPECT_EQ(martin[0][dict::Contacts::PrincipalFacturation.offset], 1);
  EXPECT_EQ(martin[0][dict::Contacts::PrincipalLivraison.offset], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(martin[0].data() + 33)), "Alice");
  EXPECT_TRUE(Contacts("B2").empty());
}

}  // namespace pieces_import_test
