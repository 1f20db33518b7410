// The documents file "Pieces.xml": what each document carries, the
// down-payment question, the countries by name, the sent flags.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "exchange/pieces/ExportPieces.h"
#include "exchange/pieces/ZephalSaisie.h"
#include "framework/nardel/EXMLReader.h"
#include "framework/ketrine/DRubric.h"
#include "framework/zephal/ZephalMsg.h"
#include "tests/exchange/pieces/PiecesDossier.h"
#include "tests/fixtures/XmlLint.h"

namespace pieces_file_test {

namespace fs = std::filesystem;
using namespace pieces_dossier;

constexpr Identite kFacture{23, "FC", 7};
constexpr Identite kDevis{20, "DE", 3};
constexpr Identite kCommande{21, "CC", 12};

EDate Jour(int y, int m, int d) {
  EDate date;
  date.Set(y, m, d);
  return date;
}

class PiecesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    m_out = fs::path(m_dossier.Folder()) / "out";
    fs::create_directories(m_out);
    m_path = (m_out / "Pieces.xml").string();
  }
  // An invoice of two lines, each of two component lines, the first with
  // a promotion, the second naming one that does not exist and described;
  // its shipping cost, a payment, a text; addressed in Belgium. Then a quote without lines,
  // whose country and shipping cost are unknown.
  std::vector<long> Sample() {
    m_dossier.Pays(5, "Belgique");
    m_dossier.Promo("HIVER");
    m_dossier.FraisPort("COL");
    const long facture = m_dossier.Piece(kFacture, Jour(2026, 12, 31), 5, 5, "COL");
    m_dossier.Ligne(kFacture, 1, 1, "Chaise <pliante>", "HIVER");
    m_dossier.Ligne(kFacture, 1, 2, "Table", "NOPROMO");
    for (double position : {1.0, 2.0})
      for (int n : {1, 2}) m_dossier.Composant(kFacture, 1, position, n);
    m_dossier.Paiement(kFacture, 1, 120.5);
    m_dossier.Texte(kFacture, "Livrer au quai n\xB0 2\nle matin");
    m_dossier.Description(kFacture, 1, 2, "Plateau en ch\xEAne");
    const long devis = m_dossier.Piece(kDevis, Jour(2027, 1, 1), 77, 0, "INCONNU");
    return {facture, devis};
  }
  pugi::xml_document Load() {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(m_path.c_str())) << m_path;
    return doc;
  }
  static size_t Count(const pugi::xml_node& node, const char* path) { return node.select_nodes(path).size(); }

  PiecesDossier m_dossier;
  fs::path m_out;
  std::string m_path;
};

TEST_F(PiecesFile, TheFileOfAnInvoiceAndAQuoteIsTheExpectedOne) {
  const std::vector<long> positions = Sample();
  ZephalMsg message;
  std::vector<long> written;
  ASSERT_EQ(ExportPiecesToXml(positions, m_path.c_str(), &message, nullptr, &written), 2);
  EXPECT_EQ(written, positions);
  EXPECT_TRUE(m_dossier.Messages().Messages().empty()) << "nothing asked";
  const std::string golden = ReadFile(PIECES_FIXTURES "Pieces.xml");
  EXPECT_EQ(ReadFile(m_path), golden);
  const XmlLintResult lint = XmlLint(m_path);
  if (lint.available) {
    EXPECT_EQ(lint.code, 0) << lint.output;
  }

  const pugi::xml_document doc = Load();
  const pugi::xml_node facture = doc.select_node("/Zelk_Zephal/Pieces/Piece[1]").node();
  const pugi::xml_node devis = doc.select_node("/Zelk_Zephal/Pieces/Piece[2]").node();
  EXPECT_STREQ(facture.child_value("Type"), "23");
  EXPECT_STREQ(facture.child_value("TiersAdresse1CodePa"), "Belgique");
  EXPECT_STREQ(devis.child_value("TiersAdresse1CodePa"), "") << "never the country of the document before";
  EXPECT_EQ(Count(facture, "Lignes/Ligne"), 2u);
  for (const char* ligne : {"Lignes/Ligne[@n='0']", "Lignes/Ligne[@n='1']"}) {
    const pugi::xml_node l = facture.select_node(ligne).node();
    EXPECT_EQ(Count(l, "SubLines/SubLine[@n='0']"), 1u) << ligne;
    EXPECT_EQ(Count(l, "SubLines/SubLine[@n='1']"), 1u) << ligne;
  }
  EXPECT_EQ(Count(facture, "Lignes/Ligne[@n='0']/Promos/Promo"), 1u);
  EXPECT_EQ(Count(facture, "Lignes/Ligne[@n='1']/Promos"), 0u) << "a code that names no promotion";
  EXPECT_EQ(Count(facture, "Lignes/Ligne[@n='0']/LigDescs"), 0u);
  EXPECT_STREQ(facture.select_node("Lignes/Ligne[@n='1']/LigDescs/LigDesc/Description").node().child_value(),
               "Plateau en ch\xC3\xAAne");
  EXPECT_STREQ(facture.select_node("PieceTxts/PieceTxt/Notes").node().child_value(), "Livrer au quai n\xC2\xB0 2\nle matin");
  EXPECT_EQ(Count(facture, "FraisPorts/FraisPort"), 1u);
  EXPECT_EQ(Count(facture, "Paiements/Paiement"), 1u);
  EXPECT_EQ(Count(devis, "Lignes"), 0u);
  EXPECT_EQ(Count(devis, "FraisPorts"), 0u) << "an unknown shipping cost";
  EXPECT_EQ(Count(devis, "Paiements"), 0u);
  for (const pugi::xml_node piece : {facture, devis}) {
    EXPECT_EQ(Count(piece, "PieceTxts/PieceTxt"), 1u);
    EXPECT_EQ(Count(piece, "PoidsTotal"), 0u) << "the weights stay here";
    EXPECT_EQ(Count(piece, "Pays"), 0u) << "the countries go by name only";
  }
  EXPECT_NE(std::string(message.Data().GetString()).find("| "), std::string::npos);
}

// The excluded ids that name fields here are fields of their class's
// table, and none of those fields reaches the file.
TEST_F(PiecesFile, TheExcludedFieldsAreTheirTablesAndStayOut) {
  const DDicoHandler* dico = ZephalDictionary(nullptr);
  ASSERT_NE(dico, nullptr);
  const struct {
    uint32_t table;
    std::span<const uint32_t> ids;
    std::vector<uint32_t> named;  // the ids that must name a field of the table
  } classes[] = {{dict::Piece::kTableId, ZephalSaisie::ExcludedHeader(),
                  {dict::Piece::PoidsTotal.id, dict::Piece::PoidsNetTotal.id, dict::Piece::NbColis.id,
                   dict::Piece::DelaiLivraisonJours.id, dict::Piece::OrigineCaisse.id}},
                 {dict::Ligne::kTableId, ZephalSaisie::ExcludedLine(), {dict::Ligne::CodeTiers.id}},
                 {dict::Paiement::kTableId, ZephalSaisie::ExcludedPaiement(),
                  {dict::Paiement::AvecFactureAcompte.id, dict::Paiement::PrefixeAcompte.id,
                   dict::Paiement::NumeroAcompte.id, dict::Paiement::CodeTiers.id}}};
  for (const auto& c : classes) {
    const DRubric* rubric = ZephalFindRubric(dico, c.table);
    ASSERT_NE(rubric, nullptr) << c.table;
    for (const uint32_t id : c.named) {
      EXPECT_NE(rubric->FindVariable(id), nullptr) << c.table << " " << id;
      EXPECT_NE(std::find(c.ids.begin(), c.ids.end(), id), c.ids.end()) << c.table << " " << id;
    }
  }
  const std::vector<long> positions = Sample();
  ASSERT_EQ(ExportPiecesToXml(positions, m_path.c_str(), nullptr), 2);
  const pugi::xml_document doc = Load();
  for (const char* name : {"PoidsTotal", "PoidsNetTotal", "NbColis", "DelaiLivraisonJours", "OrigineCaisse",
                           "AvecFactureAcompte", "PrefixeAcompte", "NumeroAcompte", "Paiement/CodeTiers",
                           "Ligne/CodeTiers"})
    EXPECT_EQ(Count(doc, (std::string("//") + name).c_str()), 0u) << name;
}

TEST_F(PiecesFile, TheDownPaymentQuestionIsAskedOnceAndNoLeavesTheOrderOut) {
  const long devis = m_dossier.Piece(kDevis, Jour(2026, 1, 31));
  const long commande = m_dossier.Piece(kCommande, Jour(2026, 2, 28));
  m_dossier.Paiement(kCommande, 1, 50, 4);
  m_dossier.Paiement(kCommande, 2, 60, 5);
  const long facture = m_dossier.Piece(kFacture, Jour(2026, 3, 31));
  EMessageRecorder& messages = m_dossier.Messages();

  // Yes: asked once for two such payments, the order written.
  messages.QueueAnswer(EAppServices::kIdYes);
  ASSERT_EQ(ExportPiecesToXml({commande}, m_path.c_str(), nullptr), 1);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content,
            Chaine("Attention la facture d'acompte AC 4 a été créée à partir d'un règlement de la commande CC 12. "
                   "Cette facture d'acompte ne pourra pas être importée.\nEtes vous sûr de vouloir envoyer cette "
                   "pièce ?"));
  messages.Clear();

  // No: the middle document is left out of the file and of the text.
  messages.QueueAnswer(EAppServices::kIdNo);
  ZephalMsg message;
  std::vector<long> written;
  ASSERT_EQ(ExportPiecesToXml({devis, commande, facture}, m_path.c_str(), &message, nullptr, &written), 2);
  EXPECT_EQ(written, (std::vector<long>{devis, facture}));
  const pugi::xml_document doc = Load();
  EXPECT_EQ(Count(doc, "//Piece"), 2u);
  EXPECT_EQ(Count(doc, "//Piece[Type='21']"), 0u);
  const std::string text = message.Data().GetString();
  EXPECT_EQ(text.find("| "), text.rfind("| ")) << "two summaries, one separator: " << text;
  const std::string premier = std::string("Devis N\xB0 DE  3 du ") + Jour(2026, 1, 31).DateToString().GetString() +
                              ", Dupont & Fils| Facture N\xB0 FC  7 du " + Jour(2026, 3, 31).DateToString().GetString() +
                              ", Dupont & Fils";
  EXPECT_EQ(text, premier);
  messages.Clear();

  // Only the refused order: no file, 5441.
  fs::remove(m_path);
  messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_EQ(ExportPiecesToXml({commande}, m_path.c_str(), nullptr), 0);
  EXPECT_FALSE(fs::exists(m_path));
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[1].content, Chaine("Il n'y a aucune pièce à envoyer"));
}

TEST_F(PiecesFile, CountriesAreReadBackByNameAndAnUnknownNameIsMinusOne) {
  m_dossier.Pays(5, "Belgique");
  const long facture = m_dossier.Piece(kFacture, Jour(2026, 6, 30), 5, 77);
  ASSERT_EQ(ExportPiecesToXml({facture}, m_path.c_str(), nullptr), 1);
  EXMLReader tree;
  ASSERT_TRUE(tree.Read(Chaine(m_path.c_str())));
  const EXMLElement piece = tree.Data().Sub("Pieces", 0).Sub("Piece", 0);
  ZephalSaisie saisie;
  ASSERT_TRUE(saisie.ReadFromElement(piece));
  EXPECT_EQ(saisie.GetNomPays(1), Chaine("Belgique"));
  EXPECT_EQ(saisie.GetNomPays(2), Chaine());
  EXPECT_EQ(saisie.GetNomPays(3), Chaine());
  EXPECT_EQ(saisie.GetPieceTxtCount(), 1);
  EXPECT_EQ(saisie.GetFraisPortCount(), 0) << "no shipping cost code";
  EXPECT_EQ(saisie.GetLigneCount(), 0);
  std::vector<uint8_t> record(dict::Piece::kSize, 0);
  saisie.ReadRecord(record.data(), static_cast<int>(record.size()));
  int16_t pays1, pays2;
  std::memcpy(&pays1, record.data() + dict::Piece::Pays.offset, sizeof pays1);
  std::memcpy(&pays2, record.data() + dict::Piece::IDPaysAdresseSecond.offset, sizeof pays2);
  EXPECT_EQ(record[dict::Piece::TypePiece.offset], 23);
  EXPECT_EQ(pays1, 5);
  EXPECT_EQ(pays2, -1) << "an empty name is no country here";
  EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + dict::Piece::NomTiers.offset), "Dupont & Fils");
}

TEST_F(PiecesFile, MarkingIsAllOrNothing) {
  const long devis = m_dossier.Piece(kDevis, Jour(2026, 1, 31));
  const long facture = m_dossier.Piece(kFacture, Jour(2026, 3, 31));
  EXPECT_FALSE(MarkPiecesSent({devis, 999999}));
  EXPECT_FALSE(PiecesDossier::Envoye(devis)) << "rolled back";
  EXPECT_TRUE(MarkPiecesSent({devis, facture}));
  EXPECT_TRUE(PiecesDossier::Envoye(devis));
  EXPECT_TRUE(PiecesDossier::Envoye(facture));
}

}  // namespace pieces_file_test
