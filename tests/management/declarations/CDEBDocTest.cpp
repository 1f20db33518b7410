// The exchange-of-goods declaration: the lines gathered from the period's
// intra-EU invoices and their defaults, the line rules, the renumbering,
// the validation with its file written whole or leaving nothing validated,
// and the file of a validated declaration written again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CInfos.h"
#include "business/company/CPays.h"
#include "business/parties/CClient.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFourn.h"
#include "dict/FamCli.h"
#include "dict/FamilleFourn.h"
#include "dict/Infos.h"
#include "dict/ModeTransport.h"
#include "dict/NatTrans.h"
#include "dict/Societe.h"
#include "management/declarations/CDEBDoc.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string DebLire(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void DebTexte(uint8_t* r, const DFieldLayout& f, const char* text) { RecordPutText(r, f.offset, f.width, text); }

class DEB : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    std::string pattern = (std::filesystem::temp_directory_path() / "debXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    // The company: its defaults of each flow, its code and counter.
    const long societe = m_dossier.Societe().GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero);
    ASSERT_GE(societe, 0);
    uint8_t* s = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
    const int intro = dict::Societe::DefautFamillesFournNouveau.offset, exped = dict::Societe::RegimeExpedition.offset;
    RecordPut<int16_t>(s, intro, 11);
    RecordPut<int32_t>(s, intro + 13, 4);  // transport mode of introductions
    RecordPut<int16_t>(s, intro + 17, 19);
    RecordPut<int16_t>(s, exped, 21);
    RecordPut<int16_t>(s, exped + 6, 11);
    RecordPut<int16_t>(s, exped + 17, 25);
    RecordPut<int32_t>(s, exped + 13, 3);
    RecordPut<int32_t>(s, dict::Societe::CompteurDeclarationsValide.offset, 7);
    DebTexte(s, dict::Societe::CodeDeclarationQuatre, "A12");
    ASSERT_GE(m_dossier.Societe().Update(societe), 0);
    // Its identity: a VAT number typed with blanks.
    CInfos infos;
    infos.InitBuffer();
    auto* i = static_cast<uint8_t*>(infos.GetBuffer());
    DebTexte(i, dict::Infos::NomContact, "Martin");
    DebTexte(i, dict::Infos::Siret, "12345678900017");
    DebTexte(i, dict::Infos::SirenCleCodePays, "FR 12 123 456 789");
    ASSERT_GE(infos.Insert(), 0);
    // Germany, a customer and a supplier, an article of 1.49 kg.
    GDataTable pays(CPays::kTableId);
    pays.InitBuffer();
    auto* p = static_cast<uint8_t*>(pays.GetBuffer());
    RecordPut<int16_t>(p, CPays::kIDPays, 49);
    RecordPutText(p, CPays::kCodeISO, CPays::kTailleCodeISO, "DE");
    ASSERT_GE(pays.Insert(), 0);
    AddTiers(CClient::kTableId, dict::Client::Code, dict::Client::NumTVAIntra, dict::Client::CodeFamille, "C1", "");
    AddTiers(CFourn::kTableId, dict::Fourn::Code, dict::Fourn::NumTVAIntra, dict::Fourn::CodeFamille, "F1", "");
    GDataTable articles(CArticle::kTableId);
    articles.SetReadLinks(false);
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    DebTexte(a, dict::Article::CodeArt, "ART1");
    RecordPutText(a, CArticle::kCodeOption2, CArticle::kCodeOption2Size, "84713000");
    ASSERT_GE(articles.Insert(), 0);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  static void AddTiers(int table, const DFieldLayout& code, const DFieldLayout& tva, const DFieldLayout& famille,
                       const char* c, const char* fam) {
    GDataTable t(table);
    t.SetReadLinks(false);
    t.InitBuffer();
    auto* r = static_cast<uint8_t*>(t.GetBuffer());
    DebTexte(r, code, c);
    DebTexte(r, tva, "DE 123456789");
    DebTexte(r, famille, fam);
    ASSERT_GE(t.Insert(), 0);
  }
  struct LigneFacture {
    double montant = 100;
    double quantite = 1;
    double poids = 1.49;
    uint8_t unite = CDEBDoc::kKilogrammes;
    uint8_t type = CLigne::kLigneArticle;
  };
  // An invoice of C1 (F1 for a supplier invoice), intra-EU, dated `date`.
  static void AddFacture(uint8_t type, int32_t numero, EDate date, const std::vector<LigneFacture>& lines,
                         uint8_t intra = 1, int32_t transport = 0) {
    CPiece pieces;
    pieces.SetReadLinks(false);
    DocumentsDossier::NouvellePiece(pieces, type, "FA", numero);
    auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
    RecordPut<EDate>(e, CPiece::kDatePiece, date);
    DebTexte(e, dict::Piece::CodeTiers, type == TypePiece::kFacture ? "C1" : "F1");
    RecordPut<double>(e, CPiece::kTauxDevise, 1.0);
    e[dict::Piece::RegimeTaxe.offset] = intra;
    RecordPut<int16_t>(e, dict::Piece::Pays.offset, 49);
    RecordPut<int32_t>(e, CPiece::kModeTransport, transport);
    ASSERT_GE(pieces.Insert(), 0);
    GDataTable lignes(CLigne::kTableId);
    lignes.SetReadLinks(false);
    double position = 0;
    for (const LigneFacture& lf : lines) {
      lignes.InitBuffer();
      auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
      std::memcpy(l, e, CPiece::kTailleIdentite);
      RecordPut<int32_t>(l, CLigne::kGroupe, 1);
      RecordPut<double>(l, CLigne::kPosition, ++position);
      RecordPut<EDate>(l, CLigne::kDatePiece, date);
      l[CLigne::kTypeLigne] = lf.type;
      RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "ART1");
      RecordPut<double>(l, CLigne::kQuantite, lf.quantite);
      RecordPut<double>(l, CLigne::kMontantHTNet, lf.montant);
      RecordPut<double>(l, CLigne::kPoidsUniteTotal, lf.poids);
      l[CLigne::kUnitePoids] = lf.unite;
      ASSERT_GE(lignes.Insert(), 0);
    }
  }
  // The declared flags of the invoice's lines.
  static std::vector<int> Declarees(uint8_t type, int32_t numero) {
    GDataTable lignes(CLigne::kTableId);
    lignes.SetReadLinks(false);
    uint8_t key[CPiece::kTailleIdentite] = {type, 'F', 'A'};
    RecordPut<int32_t>(key, 5, numero);
    lignes.SetKeyRange(0, key, sizeof key, nullptr, 0);
    std::vector<int> flags;
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext())
      flags.push_back(static_cast<const uint8_t*>(lignes.GetBuffer())[dict::Ligne::EffacePieceAutreLigne.offset]);
    return flags;
  }
  static long Compter(int table) {
    GDataTable t(table);
    t.SetReadLinks(false);
    long n = 0;
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) ++n;
    return n;
  }
  static int32_t Compteur() {
    return RecordGet<int32_t>(EAppServices::CurrentSocieteRecord(), dict::Societe::CompteurDeclarationsValide.offset);
  }
  void Periode(CDEBDoc& doc) {
    doc.SetPeriode(EDate(2024, 12, 1), EDate(2024, 12, 31));
    doc.SetDateDeclaration(EDate(2025, 1, 10));
  }
  template <typename T>
  static T Champ(const Bytes& line, int offset) {
    return RecordGet<T>(line.data(), offset);
  }

  DocumentsDossier m_dossier;
  std::string m_dir;
};

TEST_F(DEB, GatheringTakesUndeclaredArticleLinesOfTheIntraEUInvoices) {
  AddFacture(TypePiece::kFactureFournisseur, 1, EDate(2024, 12, 31),
             {{}, {.quantite = 0}, {.type = CLigne::kLigneTexte}, {.poids = 2, .unite = CDEBDoc::kTonnes},
              {.poids = 400, .unite = CDEBDoc::kMilligrammes}, {.montant = -30}});
  AddFacture(TypePiece::kFactureFournisseur, 2, EDate(2024, 12, 15), {{}}, 0);   // not intra-EU
  AddFacture(TypePiece::kFactureFournisseur, 3, EDate(2025, 1, 1), {{}});        // after the period
  AddFacture(TypePiece::kFacture, 4, EDate(2024, 12, 2), {{}});                  // the other flow
  CDEBDoc doc;
  ASSERT_TRUE(doc.OnNewDocument(nullptr, CDEBDoc::kIntroduction));
  Periode(doc);
  std::vector<Chaine> progress;
  EXPECT_EQ(doc.RechercherLignes(true, [&](const EDate&, const Chaine& d) {
    progress.push_back(d);
    return true;
  }),
            4);
  EXPECT_EQ(progress.size(), 2u);  // the invoices of the flow and the period
  const auto lines = doc.LireLignes();
  ASSERT_EQ(lines.size(), 4u);
  struct Attendu {
    double masse, valeur;
    int16_t regime;
  };
  const Attendu attendus[] = {{1, 100, 11}, {2000, 100, 11}, {0, 100, 11}, {1, -30, 19}};
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Champ<int32_t>(lines[i], CDEBDoc::kLigneNumero), static_cast<int32_t>(i + 1));
    EXPECT_EQ(Champ<double>(lines[i], CDEBDoc::kLigneMasse), attendus[i].masse);
    EXPECT_EQ(Champ<double>(lines[i], CDEBDoc::kLigneValeur), attendus[i].valeur);
    EXPECT_EQ(Champ<int16_t>(lines[i], CDEBDoc::kLigneRegime), attendus[i].regime);
    // No transport mode on the invoice and no family: the company's.
    EXPECT_EQ(Champ<int32_t>(lines[i], CDEBDoc::kLigneTransport), 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(lines[i].data() + CDEBDoc::kLignePays), "DE");
    EXPECT_STREQ(reinterpret_cast<const char*>(lines[i].data() + CDEBDoc::kLigneNomenclature), "84713000");
    EXPECT_STREQ(reinterpret_cast<const char*>(lines[i].data() + CDEBDoc::kLigneTVA), "DE 123456789");
  }
  // A credit note under another regime than 25 shows the warning picture.
  EXPECT_FALSE(CDEBDoc::IsAvertissement(lines[0].data()));
  EXPECT_TRUE(CDEBDoc::IsAvertissement(lines[3].data()));
  // Gathered again without clearing (a change of flow and back): the lines
  // held already are not taken twice.
  EXPECT_EQ(doc.RechercherLignes(false), 0);
  EXPECT_EQ(doc.LireLignes().size(), 4u);
}

TEST_F(DEB, CreditNoteUnderRegime25IsPositiveAndFamilyDefaultsComeFirst) {
  // A customer family with its own regimes and no transport mode.
  GDataTable familles(CFamCli::kTableId);
  familles.SetReadLinks(false);
  familles.InitBuffer();
  auto* f = static_cast<uint8_t*>(familles.GetBuffer());
  DebTexte(f, dict::FamCli::Code, "UE");
  RecordPut<int16_t>(f, dict::FamCli::DefautSociete.offset, 22);
  RecordPut<int16_t>(f, dict::FamCli::DefautSociete6.offset, 25);
  ASSERT_GE(familles.Insert(), 0);
  GDataTable clients(CClient::kTableId);
  clients.SetReadLinks(false);
  ASSERT_GE(clients.GetEqual(0, "C1", 3), 0);
  DebTexte(static_cast<uint8_t*>(clients.GetBuffer()), dict::Client::CodeFamille, "UE");
  ASSERT_GE(clients.Update(), 0);
  AddFacture(TypePiece::kFacture, 1, EDate(2024, 12, 31), {{.montant = 250.4}, {.montant = -80.6}}, 1, 2);
  CDEBDoc doc;
  ASSERT_TRUE(doc.OnNewDocument(nullptr, CDEBDoc::kExpedition));
  Periode(doc);
  ASSERT_EQ(doc.RechercherLignes(true), 2);
  const auto lines = doc.LireLignes();
  EXPECT_EQ(Champ<int16_t>(lines[0], CDEBDoc::kLigneRegime), 22);
  EXPECT_EQ(Champ<double>(lines[0], CDEBDoc::kLigneValeur), 250);
  EXPECT_EQ(Champ<int16_t>(lines[1], CDEBDoc::kLigneRegime), 25);
  EXPECT_EQ(Champ<double>(lines[1], CDEBDoc::kLigneValeur), 81);
  EXPECT_FALSE(CDEBDoc::IsAvertissement(lines[1].data()));
  // The invoice's transport mode; the family's empty nature: the company's.
  EXPECT_EQ(Champ<int32_t>(lines[0], CDEBDoc::kLigneTransport), 2);
  EXPECT_EQ(Champ<int16_t>(lines[0], CDEBDoc::kLigneNature), 11);
}

TEST_F(DEB, LineRulesRefuseWithTheirMessage) {
  struct Cas {
    uint8_t flux;
    int16_t regime;
    bool accepte;
  };
  for (const Cas& c : {Cas{CDEBDoc::kExpedition, 28, false}, Cas{CDEBDoc::kIntroduction, 21, false},
                       Cas{CDEBDoc::kExpedition, 21, true}, Cas{CDEBDoc::kIntroduction, 19, true},
                       Cas{CDEBDoc::kIntroduction, 0, true}}) {
    SCOPED_TRACE(c.regime);
    Bytes line(dict::LDEB::kSize);
    RecordPut<int16_t>(line.data(), CDEBDoc::kLigneRegime, c.regime);
    m_dossier.Messages().Clear();
    EXPECT_EQ(CDEBDoc::ControlerLigne(nullptr, c.flux, line.data()), c.accepte);
    EXPECT_EQ(m_dossier.Messages().Messages().size(), c.accepte ? 0u : 1u);
  }
  // Codes not in their tables, checked in order; regime 25 made positive.
  Bytes line(dict::LDEB::kSize);
  RecordPut<int16_t>(line.data(), CDEBDoc::kLigneRegime, 21);
  RecordPut<int16_t>(line.data(), CDEBDoc::kLigneNature, 11);
  RecordPut<int32_t>(line.data(), CDEBDoc::kLigneTransport, 3);
  m_dossier.Messages().Clear();
  EXPECT_FALSE(CDEBDoc::ControlerLigne(nullptr, CDEBDoc::kExpedition, line.data()));
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_STREQ(m_dossier.Messages().Messages()[0].content.GetString(), "Vérifiez la nature de la transaction...");
  // The nature and the transport mode found by their numbers.
  GDataTable natures(static_cast<int>(dict::NatTrans::kTableId));
  natures.InitBuffer();
  RecordPut<uint16_t>(static_cast<uint8_t*>(natures.GetBuffer()), dict::NatTrans::Code.offset, 11);
  ASSERT_GE(natures.Insert(), 0);
  m_dossier.Messages().Clear();
  EXPECT_FALSE(CDEBDoc::ControlerLigne(nullptr, CDEBDoc::kExpedition, line.data()));
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_STRNE(m_dossier.Messages().Messages()[0].content.GetString(), "Vérifiez la nature de la transaction...");
  GDataTable modes(static_cast<int>(dict::ModeTransport::kTableId));
  modes.InitBuffer();
  RecordPut<uint32_t>(static_cast<uint8_t*>(modes.GetBuffer()), dict::ModeTransport::Code.offset, 3);
  ASSERT_GE(modes.Insert(), 0);
  m_dossier.Messages().Clear();
  EXPECT_TRUE(CDEBDoc::ControlerLigne(nullptr, CDEBDoc::kExpedition, line.data()));
  EXPECT_TRUE(m_dossier.Messages().Messages().empty());
  RecordPut<int16_t>(line.data(), CDEBDoc::kLigneNature, 0);
  RecordPut<int32_t>(line.data(), CDEBDoc::kLigneTransport, 0);
  RecordPut<int16_t>(line.data(), CDEBDoc::kLigneRegime, 25);
  RecordPut<double>(line.data(), CDEBDoc::kLigneValeur, -12);
  EXPECT_TRUE(CDEBDoc::ControlerLigne(nullptr, CDEBDoc::kExpedition, line.data()));
  EXPECT_EQ(RecordGet<double>(line.data(), CDEBDoc::kLigneValeur), 12);
}

TEST_F(DEB, DeletingALineRenumbersTheOthers) {
  AddFacture(TypePiece::kFactureFournisseur, 1, EDate(2024, 12, 1), {{.montant = 1}, {.montant = 2}, {.montant = 3}, {.montant = 4}});
  CDEBDoc doc;
  ASSERT_TRUE(doc.OnNewDocument(nullptr));
  Periode(doc);
  ASSERT_EQ(doc.RechercherLignes(true), 4);
  CLDEB& lines = doc.Lignes();
  uint8_t key[9];
  std::memcpy(key, doc.Entete().GetBuffer(), 5);
  RecordPut<int32_t>(key, 5, 2);
  ASSERT_TRUE(lines.DeleteEqual(0, key, sizeof key));
  ASSERT_TRUE(doc.RenumeroterLignes());
  const auto after = doc.LireLignes();
  ASSERT_EQ(after.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Champ<int32_t>(after[i], CDEBDoc::kLigneNumero), i + 1);
    EXPECT_EQ(Champ<double>(after[i], CDEBDoc::kLigneValeur), i == 0 ? 1 : i + 2);
  }
}

TEST_F(DEB, ValidationWithAFailedFileLeavesNothingThenSucceeds) {
  AddFacture(TypePiece::kFactureFournisseur, 1, EDate(2024, 12, 10), {{}, {}});
  CDEBDoc doc;
  ASSERT_TRUE(doc.OnNewDocument(nullptr));
  Periode(doc);
  ASSERT_EQ(doc.RechercherLignes(true), 2);
  // A folder that does not exist: the file cannot be made.
  const Chaine bad((m_dir + "/missing/IntraCom.sdf").c_str());
  EXPECT_FALSE(doc.Valider(nullptr, &bad));
  EXPECT_EQ(Compter(CEDEB::kTableId), 0);
  EXPECT_EQ(Compter(CLDEB::kTableId), 2);  // the lines being made, as they were
  EXPECT_EQ(Declarees(TypePiece::kFactureFournisseur, 1), (std::vector<int>{0, 0}));
  EXPECT_EQ(Compteur(), 7);
  EXPECT_FALSE(std::filesystem::exists(m_dir + "/missing"));
  EXPECT_EQ(doc.GetNumero(), 1);

  const std::string path = m_dir + "/IntraCom.sdf";
  const Chaine good(path.c_str());
  ASSERT_TRUE(doc.Valider(nullptr, &good));
  EXPECT_EQ(Compter(CEDEB::kTableId), 1);
  EXPECT_EQ(Declarees(TypePiece::kFactureFournisseur, 1), (std::vector<int>{1, 1}));
  EXPECT_EQ(Compteur(), 8);
  EXPECT_EQ(doc.GetNumero(), 2);  // a new declaration begins
  const std::string first = DebLire(path);
  EXPECT_EQ(first, DebLire(std::string(INTRACOM_GOLDEN) + "validation.sdf"));
  // The company's VAT number is kept cleaned.
  CInfos infos;
  ASSERT_GE(infos.RePos(CInfos::kPosition), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<const uint8_t*>(infos.GetBuffer()) +
                                             dict::Infos::SirenCleCodePays.offset),
               "FR12123456789");

  // Declared lines are not gathered again.
  Periode(doc);
  EXPECT_EQ(doc.RechercherLignes(true), 0);

  // The validated declaration's file, written again, is the first one.
  const std::string again = m_dir + "/again.sdf";
  ASSERT_TRUE(CDEBDoc::EcrireFichierDeclaration(nullptr, CDEBDoc::kIntroduction, 1, Chaine(again.c_str())));
  EXPECT_EQ(DebLire(again), first);
}

TEST_F(DEB, DecliningTheFileValidatesAndMarks) {
  AddFacture(TypePiece::kFacture, 1, EDate(2024, 12, 10), {{}});
  CDEBDoc doc;
  ASSERT_TRUE(doc.OnNewDocument(nullptr, CDEBDoc::kExpedition));
  Periode(doc);
  ASSERT_EQ(doc.RechercherLignes(true), 1);
  ASSERT_TRUE(doc.Valider(nullptr, nullptr));
  EXPECT_EQ(Compter(CEDEB::kTableId), 1);
  EXPECT_EQ(Declarees(TypePiece::kFacture, 1), (std::vector<int>{1}));
  EXPECT_EQ(Compteur(), 8);
}

TEST_F(DEB, OneStationDeclaresAtATime) {
  CDEBDoc first;
  ASSERT_TRUE(first.OnNewDocument(nullptr));
  EXPECT_EQ(CDEBDoc::GetOuvert(), &first);
  CDEBDoc second;
  m_dossier.Messages().Clear();
  EXPECT_FALSE(second.OnNewDocument(nullptr));
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(std::string(m_dossier.Messages().Messages()[0].content.GetString()).rfind("Opération impossible", 0), 0u);
}

}  // namespace
