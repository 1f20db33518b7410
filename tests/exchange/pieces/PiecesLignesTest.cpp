// The import of received documents, second half: the lines and the
// articles they bring, the tax codes, the components of composed
// articles, the numbering of kept invoices, the document's text, and the
// save of each document as one whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceTxt.h"
#include "business/documents/PartyEffects.h"
#include "business/parties/CClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "exchange/pieces/IImportChoix.h"
#include "exchange/pieces/ImportPieces.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/exchange/pieces/PiecesDossier.h"

namespace pieces_lignes_test {

namespace fs = std::filesystem;
using namespace pieces_dossier;

uint8_t* LigRec(EDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

// A received line: its kind, article, designation, quantity, price, tax
// codes, and its component lines (article, quantity, price).
struct SousLigneRecue {
  const char* article;
  double quantite, prix;
};
struct LigneRecue {
  int genre;
  const char* article;
  const char* designation;
  double quantite = 1, prix = 10;
  int tva = 0, tpf = 0;
  std::vector<SousLigneRecue> sous = {};
};
struct PieceRecue {
  int type;
  const char* prefixe;
  int numero;
  const char* client;
  std::vector<LigneRecue> lignes;
  // The header's rate tables: VAT rates by code, second-tax rate and kind.
  std::vector<std::pair<int, double>> tva = {};
  std::vector<std::tuple<int, double, int>> tpf = {};
};

std::string Nombre(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

std::string Xml(const std::vector<PieceRecue>& pieces) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zelk_Zephal><Pieces>";
  for (const PieceRecue& p : pieces) {
    xml += "<Piece><TypePiece>" + std::to_string(p.type) + "</TypePiece><PrefixePiece>" + p.prefixe +
           "</PrefixePiece><NumeroPiece>" + std::to_string(p.numero) +
           "</NumeroPiece><DatePiece>2026-11-30</DatePiece><CodeTiers>" + p.client + "</CodeTiers><NomTiers>Nom " +
           p.client + "</NomTiers>";
    if (!p.tva.empty()) {
      xml += "<TABTauxTVA>";
      for (const auto& [code, taux] : p.tva)
        xml += "<TauxTVA idx=\"" + std::to_string(code) + "\">" + Nombre(taux) + "</TauxTVA>";
      xml += "</TABTauxTVA>";
    }
    if (!p.tpf.empty()) {
      std::string taux = "<TABTauxTPF>", genres = "<TABTPFUnitaire>";
      for (const auto& [code, t, genre] : p.tpf) {
        taux += "<TauxTPF idx=\"" + std::to_string(code) + "\">" + Nombre(t) + "</TauxTPF>";
        genres += "<TPFUnitaire idx=\"" + std::to_string(code) + "\">" + std::to_string(genre) + "</TPFUnitaire>";
      }
      xml += taux + "</TABTauxTPF>" + genres + "</TABTPFUnitaire>";
    }
    xml += "<Type>" + std::to_string(p.type) + "</Type><Lignes>";
    for (const LigneRecue& l : p.lignes) {
      xml += "<Ligne><TypeLigne>" + std::to_string(l.genre) + "</TypeLigne><CodeArticle>" + l.article +
             "</CodeArticle><Designation>" + l.designation + "</Designation><Quantite>" + Nombre(l.quantite) +
             "</Quantite><PxUnitHT>" + Nombre(l.prix) + "</PxUnitHT><CodeTVA>" + std::to_string(l.tva) +
             "</CodeTVA><CodeTPF>" + std::to_string(l.tpf) + "</CodeTPF>";
      if (!l.sous.empty()) {
        xml += "<SubLines>";
        for (const SousLigneRecue& s : l.sous)
          xml += std::string("<SubLine><CodeArticle>") + s.article + "</CodeArticle><Designation>Composant " +
                 s.article + "</Designation><Quantite>" + Nombre(s.quantite) + "</Quantite><PxUnitHT>" +
                 Nombre(s.prix) + "</PxUnitHT></SubLine>";
        xml += "</SubLines>";
      }
      xml += "</Ligne>";
    }
    xml += "</Lignes></Piece>";
  }
  return xml + "</Pieces></Zelk_Zephal>\n";
}

// Answers every question with a new record.
class ChoixNouveau : public IImportChoix {
 public:
  int demandes = 0;
  Chaine Choisir(uint32_t, const uint8_t*, const std::vector<Record>&) override {
    ++demandes;
    return Chaine();
  }
};

class PiecesLignes : public ::testing::Test {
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

  bool Import(const std::vector<PieceRecue>& pieces) {
    const std::string path = (fs::path(m_dossier.Folder()) / "Pieces.xml").string();
    std::ofstream(path, std::ios::binary) << Xml(pieces);
    return ImportPiecesXmlFile(path.c_str(), "Agence Nord", nullptr, m_run);
  }
  std::string Log() const { return ReadFile((m_logs / exchange_pieces::kNomLog).string()); }

  static bool Article(const char* code, const char* designation = nullptr) {
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(LigRec(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPutText(LigRec(articles), CArticle::kDesignation, CArticle::kDesignationSize,
                  designation ? designation : code);
    return articles.Insert() >= 0;
  }
  static bool ArticleExiste(const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return articles.GetEqual(0, cle, sizeof cle) >= 0;
  }
  static bool ClientExiste(const char* code) {
    CClient clients;
    char cle[CClient::kCodeSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return clients.GetEqual(0, cle, sizeof cle) >= 0;
  }
  // The stored lines of a document.
  static std::vector<std::vector<uint8_t>> Lignes(uint8_t type, const char* prefixe, int32_t numero) {
    CPiece pieces;
    std::vector<std::vector<uint8_t>> lignes;
    if (pieces.GetPiece(type, prefixe, numero) < 0) return lignes;
    pieces.SetKeyRangeLignes();
    CLigne& l = *pieces.GetLignes();
    for (long pos = l.GetFirst(CLigne::kCleLigne); pos >= 0; pos = l.GetNext())
      lignes.emplace_back(LigRec(l), LigRec(l) + CLigne::kTailleDonnees);
    return lignes;
  }
  static int NombrePieces() {
    CPiece pieces;
    int n = 0;
    for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) ++n;
    return n;
  }
  void SetTaux(bool tpf, int code, double taux, uint8_t genre = 0) {
    uint8_t* s = LigRec(m_dossier.Societe()) + (tpf ? CSociete::kTableTPF : CSociete::kTableTVA) +
                 CSociete::kTailleTaux * code;
    RecordPut<double>(s, CSociete::kTaux, taux);
    if (tpf) s[CSociete::kTauxParKg] = genre;
  }
  double Taux(bool tpf, int code) {
    return CSociete::GetTaux(m_dossier.Societe().GetBuffer(), tpf ? 1 : 0, code);
  }

  PiecesDossier m_dossier;
  fs::path m_logs;
  ChoixNouveau m_choix;
  ImportPiecesRun m_run;
};

TEST_F(PiecesLignes, AKeptInvoiceNumberMovesTheCounterAndOnlyArticleLinesBringArticles) {
  // The next local invoice would be FC 101.
  char compteur[8] = "FC";
  RecordPut<int32_t>(reinterpret_cast<uint8_t*>(compteur), 4, 100);
  ASSERT_TRUE(m_dossier.Societe().SetNumeroPiece(23, compteur, false));
  ASSERT_TRUE(Import({{23, "FC", 120, "C7",
                       {{CLigne::kLigneArticle, "A9", "Lampe"}, {CLigne::kLigneTexte, "ZZ", "Port offert"}}}}))
      << Log();
  const auto lignes = Lignes(23, "FC", 120);
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(lignes[0].data() + CLigne::kCodeArticle), "A9");
  EXPECT_TRUE(ArticleExiste("A9"));
  // The text line keeps its code and creates nothing.
  EXPECT_STREQ(reinterpret_cast<const char*>(lignes[1].data() + CLigne::kCodeArticle), "ZZ");
  EXPECT_FALSE(ArticleExiste("ZZ"));
  EXPECT_TRUE(ClientExiste("C7"));
  // Its due dates for what is left to pay.
  {
    CPiece pieces;
    ASSERT_GE(pieces.GetPiece(23, "FC", 120), 0);
    pieces.SetKeyRangeEcheances();
    EXPECT_GE(pieces.GetEcheances()->GetFirst(CGEcheance::kCleDocument), 0);
    EXPECT_GT(RecordGet<double>(LigRec(pieces), dict::Piece::TotalEcheances.offset), 0);
  }
  uint8_t suivant[8] = {};
  ASSERT_TRUE(m_dossier.Societe().GetNumeroPiece(nullptr, 23, suivant, false, false));
  EXPECT_EQ(RecordGet<int32_t>(suivant, 4), 121);
  // Without a text of its own, the document's text names where it came from.
  CPieceTxt textes;
  const uint8_t identite[CPiece::kTailleIdentite] = {23, 'F', 'C', 0, 0, 120, 0, 0, 0};
  ASSERT_GE(textes.GetPieceTxt(identite), 0);
  const std::string texte = textes.GetTexte();
  EXPECT_NE(texte.find("Pi\\'e8ce d'origine Facture N"), std::string::npos) << texte;
}

TEST_F(PiecesLignes, TaxRatesMatchWithinAMillionthAndANewOneWithoutAFreeCodeRefusesTheDocument) {
  SetTaux(false, 1, 20);
  SetTaux(true, 1, 5, 0);
  // 20.0000000001 is 20; one second-tax rate of two kinds is two codes.
  ASSERT_TRUE(Import({{20, "DE", 1, "C7",
                       {{CLigne::kLigneArticle, "A1", "Vis", 1, 10, 3, 4}, {CLigne::kLigneArticle, "A2", "Clou", 1, 10, 3, 5}},
                       {{3, 20.0000000001}},
                       {{4, 5, 0}, {5, 5, 1}}}}))
      << Log();
  CPiece pieces;
  ASSERT_GE(pieces.GetFirst(0), 0);
  const uint8_t* f = LigRec(pieces);
  const std::string prefixe(reinterpret_cast<const char*>(f + CPiece::kPrefixePiece));
  const auto lignes = Lignes(20, prefixe.c_str(), RecordGet<int32_t>(f, CPiece::kNumeroPiece));
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(lignes[0][156], 1);
  EXPECT_EQ(lignes[0][157], 1);
  EXPECT_EQ(lignes[1][157], 2);
  EXPECT_EQ(Taux(true, 2), 5);
  EXPECT_EQ(LigRec(m_dossier.Societe())[CSociete::kTableTPF + CSociete::kTailleTaux * 2 + CSociete::kTauxParKg], 1);

  // Every code taken by another rate: 19.6 finds no code, the document
  // is refused and leaves nothing, the company's rates as they were.
  for (int code = 1; code < 10; ++code) SetTaux(false, code, code == 1 ? 20 : code);
  EXPECT_FALSE(Import({{20, "DE", 2, "C8", {{CLigne::kLigneArticle, "A8", "Boulon", 1, 10, 2, 0}}, {{2, 19.6}}}}));
  EXPECT_NE(Log().find("Aucun code de taxe libre pour un taux re"), std::string::npos) << Log();
  EXPECT_FALSE(ClientExiste("C8"));
  EXPECT_FALSE(ArticleExiste("A8"));
  EXPECT_EQ(NombrePieces(), 1);
  for (int code = 1; code < 10; ++code) EXPECT_EQ(Taux(false, code), code == 1 ? 20 : code);
}

TEST_F(PiecesLignes, AComposedArticleGetsOnlyItsNewComponentsAndALineOfNoQuantityDividesNothing) {
  ASSERT_TRUE(Article("K1", "Kit"));
  ASSERT_TRUE(Article("P1", "Composant P1"));
  {
    CComposant composants;
    composants.InitBuffer();
    uint8_t* c = LigRec(composants);
    RecordPut<int32_t>(c, CComposant::kGroupe, 4);
    RecordPutText(c, CComposant::kCodeCompose, CComposant::kCodeSize, "K1");
    RecordPutText(c, CComposant::kCodeComposant, CComposant::kCodeSize, "P1");
    ASSERT_GE(composants.Insert(), 0);
  }
  ASSERT_TRUE(Import({{20, "DE", 1, "C7", {{CLigne::kLigneArticle, "K1", "Kit", 0, 0, 0, 0, {{"P1", 2, 3}, {"P2", 3, 4}}}}}}))
      << Log();
  CComposant composants;
  composants.SetRangeCompose("K1");
  std::vector<std::pair<std::string, int32_t>> trouves;
  std::vector<double> quantites;
  for (long pos = composants.GetFirst(0); pos >= 0; pos = composants.GetNext()) {
    const uint8_t* c = LigRec(composants);
    trouves.emplace_back(reinterpret_cast<const char*>(c + CComposant::kCodeComposant),
                         RecordGet<int32_t>(c, CComposant::kGroupe));
    quantites.push_back(RecordGet<double>(c, CComposant::kQuantite));
  }
  ASSERT_EQ(trouves.size(), 2u);
  EXPECT_EQ(trouves[0], (std::pair<std::string, int32_t>{"P1", 4}));
  EXPECT_EQ(trouves[1], (std::pair<std::string, int32_t>{"P2", 5}));
  // No quantity to divide by: the received quantity, a share of 0.
  EXPECT_EQ(quantites[1], 3);
  EXPECT_EQ(RecordGet<double>(LigRec(composants), CComposant::kPourcVentilation), 0);
  EXPECT_TRUE(ArticleExiste("P2"));
  EXPECT_EQ(m_choix.demandes, 0);
}

TEST_F(PiecesLignes, AnOutOfOrderInvoiceTakesTheNewDateGivenAndSoDoesTheNextOne) {
  m_dossier.Piece({23, "FC", 1}, EDate(2026, 12, 31));
  int demandes = 0;
  m_run.nouvelleDate = [&](EDate& date) {
    ++demandes;
    date = EDate(2027, 1, 2);
    return true;
  };
  ASSERT_TRUE(Import({{23, "FC", 2, "C7", {{CLigne::kLigneTexte, "", "Note"}}},
                      {23, "FC", 3, "C8", {{CLigne::kLigneTexte, "", "Note"}}}}))
      << Log();
  CPiece pieces;
  for (const int numero : {2, 3}) {
    ASSERT_GE(pieces.GetPiece(23, "FC", numero), 0) << numero;
    EXPECT_EQ(RecordGet<EDate>(LigRec(pieces), CPiece::kDatePiece), EDate(2027, 1, 2));
  }
  EXPECT_EQ(demandes, 1);
}

TEST_F(PiecesLignes, ASaveThatFailsLeavesNothingOfItsDocumentAndTheOthersAreStored) {
  // The party's figures of the third save refused.
  int sauvegardes = 0;
  PartyEffects::SetMajCumulsClient(
      [&, clients = PartyEffects::GetMajCumulsClient()](uint8_t* piece, bool ajout, double regle, bool solde) {
        return (!ajout || ++sauvegardes != 3) && clients(piece, ajout, regle, solde);
      });
  std::vector<PieceRecue> pieces;
  const char* clients[] = {"C1", "C2", "C3", "C4", "C5"};
  const char* articles[] = {"B1", "B2", "B3", "B4", "B5"};
  for (int i = 0; i < 5; ++i)
    pieces.push_back({20, "DE", i + 1, clients[i], {{CLigne::kLigneArticle, articles[i], articles[i]}}});
  EXPECT_FALSE(Import(pieces));
  EXPECT_EQ(NombrePieces(), 4);
  EXPECT_EQ(m_run.creees.size(), 4u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ClientExiste(clients[i]), i != 2) << clients[i];
    EXPECT_EQ(ArticleExiste(articles[i]), i != 2) << articles[i];
  }
  EXPECT_FALSE(CPiece().IsInTransaction());
}

}  // namespace pieces_lignes_test
