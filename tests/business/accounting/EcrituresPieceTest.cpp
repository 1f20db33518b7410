// The entries of a document: its lines on the accounts of their articles,
// families, the company or the built-in ones, its subscription lines, its
// taxes with the rounding residual and the VAT of absorbed down payments,
// and its two eco-contributions; each in the work table and its history.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CFamCli.h"
#include "dict/Societe.h"
#include "tests/business/accounting/AccountingDossier.h"
#include "tests/business/accounting/ReferenceEcritures.h"

namespace {

using namespace entree_compta;
namespace s = dict::Societe;

// The label of the document's entries: its caption.
constexpr char kLib[] = "Facture N° FA7";

class EcrituresPiece : public TransfertFixture {
 protected:
  void SetUp() override {
    TransfertFixture::SetUp();
    AddArticle("ART1", "Chaise", "FAM1", [](uint8_t* a) {
      Compte(a, dict::Article::ParamB1.offset + 32, "706100");  // sales, VAT code 1
    });
    AddArticle("ART2", "", "", nullptr);
    AddFamille("FAM1", "Mobilier", [](uint8_t* f) {
      Compte(f, dict::Famille::ParamB1.offset + 32, "706200");      // sales, VAT code 1
      Compte(f, dict::Famille::ParamB1.offset + 2 * 32, "706220");  // sales, VAT code 2
      Compte(f, dict::Famille::ParamC2.offset, "706UE");            // EU sales
    });
  }

  static void Compte(uint8_t* r, int offset, const char* text) { RecordPutText(r, offset, 16, text); }
  static void AddArticle(const char* code, const char* designation, const char* famille,
                         const std::function<void(uint8_t*)>& comptes) {
    CArticle articles;
    articles.SetReadLinks(false);
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    std::memset(a + dict::Article::ParamA1.offset, 0, dict::Article::ParamC4.End() - dict::Article::ParamA1.offset);
    AccountingDossier::Texte(a, dict::Article::CodeArt, code);
    AccountingDossier::Texte(a, dict::Article::Designation, designation);
    AccountingDossier::Texte(a, dict::Article::CodeFam, famille);
    if (comptes) comptes(a);
    ASSERT_GE(articles.Insert(), 0);
  }
  static void AddFamille(const char* code, const char* nom, const std::function<void(uint8_t*)>& comptes) {
    CFamille familles;
    familles.InitBuffer();
    auto* f = static_cast<uint8_t*>(familles.GetBuffer());
    std::memset(f + dict::Famille::ParamC1.offset, 0, dict::Famille::ParamB10.End() - dict::Famille::ParamC1.offset);
    AccountingDossier::Texte(f, dict::Famille::Code, code);
    AccountingDossier::Texte(f, dict::Famille::Libelle, nom);
    comptes(f);
    ASSERT_GE(familles.Insert(), 0);
  }

  // The document of the run: `type`, numbered FA 7, dated 5 March 2024.
  uint8_t* Piece(uint8_t type) {
    CPiece& pieces = m_run->GetPiece();
    DocumentsDossier::NouvellePiece(pieces, type, "FA", 7);
    uint8_t* e = Entete();
    RecordPut<EDate>(e, CPiece::kDatePiece, EDate(2024, 3, 5));
    AccountingDossier::Texte(e, dict::Piece::CodeDevise, "EUR");
    RecordPut<double>(e, CPiece::kTauxDevise, 1.0);
    return e;
  }
  uint8_t* Entete() { return static_cast<uint8_t*>(m_run->GetPiece().GetBuffer()); }
  static void Code(uint8_t* e, int offset, int code, double value) { RecordPut<double>(e, offset + 8 * code, value); }

  // A line of the document in the line table's buffer: `montant` of
  // article `article` (kind `kind`) under VAT code `codeTVA`.
  uint8_t* Ligne(const char* article, double montant, int codeTVA = 1, uint8_t kind = CLigne::kLigneArticle) {
    CLigne& lignes = *m_run->GetPiece().GetLignes();
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l, Entete(), CPiece::kTailleIdentite);
    l[CLigne::kTypeLigne] = kind;
    RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, article);
    RecordPutText(l, CLigne::kDesignation, CLigne::kTailleDesignation, "Désignation de la ligne");
    l[CLigne::kCodeTVA] = static_cast<uint8_t>(codeTVA);
    RecordPut<double>(l, CLigne::kMontantHT, montant);
    RecordPut<double>(l, CLigne::kPxUnitHT, montant);
    RecordPut<double>(l, CLigne::kQuantite, 2);
    return l;
  }
  long Passer(bool composant = false) {
    m_run->PasserEcritureLigne(false, composant);
    return m_run->PasserEcritureLigne(true, composant);
  }
  // The names the entries of the work table give their accounts.
  std::vector<std::string> Noms() {
    std::vector<std::string> names;
    for (long p = m_ecritures.GetFirst(0); p != -1; p = m_ecritures.GetNext())
      names.emplace_back(reinterpret_cast<const char*>(Record(m_ecritures) + CTransfert::kEntree + kNomCompte));
    return names;
  }
  static uint8_t* Record(GDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
  // A new run over empty work tables and an empty history.
  void Vider() {
    for (long p = m_ecritures.GetFirst(0); p != -1; p = m_ecritures.GetFirst(0)) ASSERT_TRUE(m_ecritures.DeleteOne(p));
    for (long p = m_analytiques.GetFirst(0); p != -1; p = m_analytiques.GetFirst(0)) ASSERT_TRUE(m_analytiques.DeleteOne(p));
    CEcrituresCompta copies;
    copies.SetRangeTransfert(m_histo.GetIdTransfert());
    for (long p = copies.GetFirst(); p != -1; p = copies.GetFirst()) ASSERT_TRUE(copies.DeleteOne(p));
    NouvelleExecution();
  }
  void ExpectHistoriqueSuit() { EXPECT_EQ(Historique(), Entrees()) << "the history keeps what the work table holds"; }
  void Taxes(double montantTiers, long positionLigne = -1) { m_run->PasserEcrituresTaxes(montantTiers, positionLigne); }
};

// --- lines ---------------------------------------------------------------------------------

struct CasCompte {
  const char* nom;
  uint8_t type;        // the document's type
  uint8_t zone;        // its zone byte
  bool numeroTVA;      // the party's intra-EU VAT number filled
  double totalTVA;     // its total VAT
  const char* article;
  int codeTVA;
  const char* compteZone;  // the company's account of the zone (empty for none)
  const char* attendu;
};

// The article's account comes first, then the family's, the company's of
// the zone, the built-in one; an EU document without VAT number but with
// VAT is accounted as a national one.
TEST_F(EcrituresPiece, LineAccountsFollowArticleFamilyCompanyAndBuiltInOrder) {
  const CasCompte cas[] = {
      {"article over family", TypePiece::kFacture, 0, false, 20, "ART1", 1, "706000", "706100"},
      {"family when article has none", TypePiece::kFacture, 0, false, 20, "ART1", 2, "706000", "706220"},
      {"EU with VAT number: EU account", TypePiece::kFacture, 1, true, 20, "ART1", 1, "707UE", "706UE"},
      {"EU without number, with VAT: national", TypePiece::kFacture, 1, false, 20, "ART1", 1, "707UE", "706100"},
      {"EU without number nor VAT: EU account", TypePiece::kFacture, 1, false, 0, "ART1", 1, "707UE", "706UE"},
      {"export, no account nor family: company", TypePiece::kFacture, 2, false, 20, "ART2", 1, "707INT", "707INT"},
      {"export, company empty: built-in", TypePiece::kFacture, 2, false, 20, "ART2", 1, "", "70"},
      {"purchase without article: company", TypePiece::kFactureFournisseur, 0, false, 20, "", 1, "607000", "607000"},
      {"purchase, company empty: built-in", TypePiece::kFactureFournisseur, 0, false, 20, "", 1, "", "60"},
      {"unknown article: company", TypePiece::kFacture, 0, false, 20, "INCONNU", 1, "706000", "706000"},
  };
  for (const CasCompte& c : cas) {
    SCOPED_TRACE(c.nom);
    Vider();
    SetSociete(s::RacineCompte10, "");
    SetSociete(s::RacineCompte11, "");
    SetSociete(s::RacineCompte12, "");
    SetSociete(s::RacineCompte13, "");
    SetSociete(s::RacineCompte14, "");
    SetSociete(s::RacineCompte15, "");
    const bool vente = c.type != TypePiece::kFactureFournisseur;
    const DFieldLayout& zone = c.zone == 1   ? (vente ? s::RacineCompte15 : s::RacineCompte14)
                               : c.zone == 2 ? (vente ? s::RacineCompte11 : s::RacineCompte10)
                                             : (vente ? s::RacineCompte13 : s::RacineCompte12);
    SetSociete(zone, c.compteZone);
    uint8_t* e = Piece(c.type);
    e[CPiece::kRegimeTaxe] = c.zone;
    AccountingDossier::Texte(e, dict::Piece::NumTVAIntra, c.numeroTVA ? "FR12345678901" : "");
    RecordPut<double>(e, CPiece::kTotalTVA, c.totalTVA);
    Ligne(c.article, 100, c.codeTVA);
    EXPECT_GE(Passer(), 0);
    ASSERT_EQ(Entrees().size(), 1u);
    EXPECT_EQ(std::get<0>(Entrees()[0]), c.attendu);
    EXPECT_EQ(std::get<1>(Entrees()[0]), vente ? 0 : 100);
    EXPECT_EQ(std::get<2>(Entrees()[0]), vente ? 100 : 0);
    ExpectHistoriqueSuit();
  }
}

// The first pass only adds up; the entry takes the article's designation
// as account name, the line's quantities and position.
TEST_F(EcrituresPiece, FirstPassAddsUpOnlyAndTheEntryCarriesTheLinesDetail) {
  Piece(TypePiece::kFacture);
  Ligne("ART1", 40.555);
  CLigne& lignes = *m_run->GetPiece().GetLignes();
  ASSERT_GE(lignes.Insert(), 0);
  EXPECT_EQ(m_run->PasserEcritureLigne(false, false), -1);
  EXPECT_TRUE(Entrees().empty());
  EXPECT_DOUBLE_EQ(m_run->TotalLignes(), 40.56);
  const long position = m_run->PasserEcritureLigne(true, false);
  ASSERT_GE(position, 0);
  ASSERT_GE(m_ecritures.RePos(position), 0);
  const uint8_t* entree = Record(m_ecritures) + CTransfert::kEntree;
  EXPECT_STREQ(reinterpret_cast<const char*>(entree + kNomCompte), "Chaise");
  EXPECT_EQ(RecordGet<double>(entree, kCredit), 40.56);
  EXPECT_EQ(RecordGet<double>(entree, kQuantite), 2);
  EXPECT_EQ(RecordGet<int32_t>(entree, kPositionLigne), lignes.GetCurrent());
}

// A component line counts as an article line of its own article, outside
// the footer discounts when its parent line is; a ticket posted on the
// cash account books its lines on the register's journal.
TEST_F(EcrituresPiece, ComponentLinesAndCashTickets) {
  uint8_t* e = Piece(TypePiece::kFacture);
  RecordPut<double>(e, CPiece::kTauxRemise, 10);
  Ligne("KIT", 100)[CLigne::kNonRemisable] = 1;
  CLigneComp& composants = *m_run->GetPiece().GetLignesComp();
  composants.InitBuffer();
  auto* c = Record(composants);
  c[CLigneComp::kTypePiece] = TypePiece::kFacture;
  RecordPutText(c, CLigneComp::kCodeArticle, 17, "ART1");
  c[CLigneComp::kCodeTVA] = 1;
  RecordPut<double>(c, CLigneComp::kMontantHT, 40);
  RecordPut<double>(c, CLigneComp::kQuantite, 4);
  EXPECT_GE(Passer(true), 0);
  ASSERT_GE(m_ecritures.GetFirst(0), 0);
  EXPECT_EQ(RecordGet<double>(Record(m_ecritures) + CTransfert::kEntree, kQuantite), 4);
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"706100", 0, 40, kLib}}));

  Vider();
  SetOption(s::PostedVentesCompteurCompte, true);
  Piece(TypePiece::kTicketCaisse);
  Ligne("ART1", 12);
  m_run->PasserEcritureLigne(true, false);
  ASSERT_GE(m_ecritures.GetFirst(0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(Record(m_ecritures) + CTransfert::kEntree + kJournal), "CA");
}

// Footer discounts not booked on their own accounts come off the line:
// 100 less 10 % less 5 % of the rest.
TEST_F(EcrituresPiece, FooterDiscountsComeOffTheLineUnlessBookedApart) {
  for (const bool apart : {false, true}) {
    SCOPED_TRACE(apart ? "booked apart" : "taken off");
    Vider();
    SetOption(s::ComptaRemiseClient, apart);
    SetOption(s::ComptaRemiseSupClient, apart);
    uint8_t* e = Piece(TypePiece::kFacture);
    RecordPut<double>(e, CPiece::kTauxRemise, 10);
    RecordPut<double>(e, CPiece::kTauxRemiseSupp, 5);
    Ligne("ART1", 100);
    m_run->PasserEcritureLigne(true, false);
    ASSERT_EQ(Entrees().size(), 1u);
    EXPECT_EQ(std::get<2>(Entrees()[0]), apart ? 100 : 85.5);
  }
  // A line outside the footer discounts keeps its amount.
  Vider();
  RecordPut<double>(Piece(TypePiece::kFacture), CPiece::kTauxRemise, 10);
  Ligne("ART1", 100)[CLigne::kNonRemisable] = 1;
  m_run->PasserEcritureLigne(true, false);
  EXPECT_EQ(std::get<2>(Entrees().at(0)), 100);
}

// A gift voucher goes to the voucher account with its designation; on a
// ticket under the counter-sales centralisation, one entry per day under
// the common piece number.
TEST_F(EcrituresPiece, GiftVouchersOfTicketsCentraliseOnTheVoucherAccount) {
  ParamTransfert param;
  param.CentralisationVtesComptoir = true;
  param.SetPieceCommune("CENTRAL");
  m_run->PrendreOptions(param);
  Piece(TypePiece::kTicketCaisse);
  Ligne("", 20, 0, CLigne::kLigneBonAchat);
  m_run->PasserEcritureLigne(true, false);
  Ligne("", 30, 0, CLigne::kLigneBonAchat);
  m_run->PasserEcritureLigne(true, false);
  const std::vector<Row> attendu{{"709", 0, 50, "Centralisation des ventes du 05/03/2024"}};
  EXPECT_EQ(Entrees(), attendu);
  ExpectHistoriqueSuit();
  ASSERT_GE(m_ecritures.GetFirst(0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(Record(m_ecritures) + CTransfert::kEntree + kPiece), "CENTRAL");
}

// Analytics follow the party's family: its codes into the entry when its
// switch is set, section lines when not; nothing with the run's analytic
// transfer off.
TEST_F(EcrituresPiece, AnalyticsFollowThePartyFamilyOnlyWhenTheRunTransfersThem) {
  m_dossier.LierDossierCompta("EUR");
  NouvelleExecution();
  SetOption(s::TransfersAnalytique, true);
  const auto famille = [](const char* code, bool codes) {
    CFamCli familles;
    familles.InitBuffer();
    auto* f = static_cast<uint8_t*>(familles.GetBuffer());
    AccountingDossier::Texte(f, dict::FamCli::Code, code);
    f[dict::FamCli::SwitchAnalytique.offset] = codes ? 1 : 0;
    AccountingDossier::Texte(f, dict::FamCli::CodeAnalytique, "AX1");
    AccountingDossier::Texte(f, dict::FamCli::CodeAnalytique2, "AX2");
    AccountingDossier::Texte(f, dict::FamCli::CodeSection, "SEC1");
    AccountingDossier::Texte(f, dict::FamCli::CodeSection3, "SEC3");
    ASSERT_GE(familles.Insert(), 0);
  };
  famille("CODES", true);
  famille("SECTIONS", false);
  const auto client = [](const char* code, const char* fam) {
    CClient clients;
    clients.InitBuffer();
    auto* r = static_cast<uint8_t*>(clients.GetBuffer());
    AccountingDossier::Texte(r, dict::Client::Code, code);
    AccountingDossier::Texte(r, dict::Client::CodeFamille, fam);
    ASSERT_GE(clients.Insert(), 0);
  };
  client("C1", "CODES");
  client("C2", "SECTIONS");
  const auto passer = [&](const char* code, bool analytique) {
    ParamTransfert param;
    param.Analytique = analytique;
    m_run->PrendreOptions(param);
    Piece(TypePiece::kFacture);
    m_run->GetCompteTiersClient(code, TypePiece::kFacture);
    Ligne("ART1", 60);
    return m_run->PasserEcritureLigne(true, false);
  };
  const auto codes = [&](long position) {
    EXPECT_GE(m_ecritures.RePos(position), 0);
    EcritureTransfert entree;
    std::memcpy(entree.Data(), Record(m_ecritures) + CTransfert::kEntree, EcritureTransfert::kTaille);
    return std::vector<std::string>{entree.Analytique(1).GetString(), entree.Analytique(2).GetString(),
                                    entree.Analytique(3).GetString()};
  };
  const auto sections = [&]() {
    std::vector<std::string> found;
    for (long p = m_analytiques.GetFirst(0); p != -1; p = m_analytiques.GetNext())
      found.emplace_back(reinterpret_cast<const char*>(Record(m_analytiques)) + dict::TransAna::CodeSection.offset);
    return found;
  };

  EXPECT_EQ(codes(passer("C1", false)), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(codes(passer("C2", false)), (std::vector<std::string>{"", "", ""}));
  EXPECT_TRUE(sections().empty()) << "analytic transfer off: no section lines";

  EXPECT_EQ(codes(passer("C1", true)), (std::vector<std::string>{"AX1", "AX2", ""}));
  EXPECT_TRUE(sections().empty());
  passer("C2", true);
  EXPECT_EQ(sections(), (std::vector<std::string>{"SEC1", "SEC3"}));
}

// --- subscriptions -----------------------------------------------------------------------

// A subscription of 100.00 for 3 passages: the first use takes 33.34, the
// others 33.33, each moved out of the voucher account onto the
// description's account; the sale of a subscription goes to the voucher
// account under the subscription's name.
TEST_F(EcrituresPiece, SubscriptionUsesAddUpToThePriceTheFirstTakingTheRemainder) {
  {
    CAbtDesc descriptions;
    descriptions.InitBuffer();
    auto* d = Record(descriptions);
    AccountingDossier::Texte(d, dict::AbtDesc::CodeAbtDesc, "SPA");
    AccountingDossier::Texte(d, dict::AbtDesc::Libelle, "Forfait spa");
    AccountingDossier::Texte(d, dict::AbtDesc::NumeroCompte, "706SPA");
    ASSERT_GE(descriptions.Insert(), 0);
    CAbtUsage usages;
    usages.InitBuffer();
    auto* u = Record(usages);
    RecordPut<int32_t>(u, dict::AbtUsage::NumAbonnement.offset, 41);
    AccountingDossier::Texte(u, dict::AbtUsage::CodeAbtDesc, "SPA");
    AccountingDossier::Texte(u, dict::AbtUsage::Libelle, "Spa de M. Martin");
    RecordPut<int16_t>(u, CAbtUsage::kNbPassages, 3);
    RecordPut<double>(u, CAbtUsage::kMontantHT, 100);
    ASSERT_GE(usages.Insert(), 0);
    // The history of each use keeps the passages left after it.
    for (const auto& [idLigne, restants] : {std::pair{501, 2}, std::pair{502, 1}}) {
      CAbtHisto histo;
      histo.InitBuffer();
      RecordPut<int32_t>(Record(histo), CAbtHisto::kIdLigne, idLigne);
      RecordPut<int16_t>(Record(histo), CAbtHisto::kNbPassages, static_cast<int16_t>(restants));
      RecordPut<int32_t>(Record(histo), CAbtHisto::kNumAbonnement, 41);
      ASSERT_GE(histo.Insert(), 0);
    }
  }
  Piece(TypePiece::kFacture);
  const auto usage = [&](int32_t idLigne, int32_t abonnement) {
    uint8_t* l = Ligne("", 0, 1, 2);
    RecordPut<int32_t>(l, CLigne::kIdLigne, idLigne);
    RecordPut<int32_t>(l, CLigne::kNumAbonnement, abonnement);
    EXPECT_EQ(m_run->PasserEcritureAbonnement(false), -1);
    return m_run->PasserEcritureAbonnement(true);
  };
  EXPECT_GE(usage(501, 41), 0);
  EXPECT_GE(usage(502, 41), 0);
  EXPECT_EQ(usage(503, 99), -1) << "a subscription that no longer exists";
  const std::vector<Row> attendu{{"709", 66.67, 0, kLib}, {"706SPA", 0, 66.67, kLib}};
  EXPECT_EQ(Entrees(), attendu);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"Bons d'achats / Chèques cadeau", "Forfait spa"}));
  ExpectHistoriqueSuit();
  EXPECT_NEAR(m_run->TotalLignes(), 0, 1e-9) << "what leaves the voucher account comes back on the product";

  Vider();
  Piece(TypePiece::kFacture);
  uint8_t* vente = Ligne("", 100, 1, CLigne::kLigneAbonnement);
  RecordPut<int32_t>(vente, CLigne::kNumAbonnement, 41);
  EXPECT_GE(m_run->PasserEcritureAbonnement(true), 0);
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"709", 0, 100, kLib}}));
  EXPECT_EQ(Noms(), std::vector<std::string>{"Spa de M. Martin"});
}

// --- taxes ---------------------------------------------------------------------------------

// Two VAT codes give two credits named with each rate, a point as decimal
// mark whatever the process locale; a code kept out of the VAT entries
// writes nothing for its first VAT amount; parafiscal tax on its account.
TEST_F(EcrituresPiece, VatEntriesOfEachCodeNamedWithTheirRate) {
  const char* ancienne = std::setlocale(LC_NUMERIC, nullptr);
  const std::string garde = ancienne ? ancienne : "C";
  std::setlocale(LC_NUMERIC, "fr_FR.utf8");
  uint8_t* e = Piece(TypePiece::kFacture);
  Code(e, CPiece::kTauxTVA, 1, 20);
  Code(e, CPiece::kMontantTVA, 1, 20);
  Code(e, CPiece::kTauxTVA, 2, 5.5);
  Code(e, CPiece::kMontantTVA, 2, 2.75);
  Code(e, CPiece::kTauxTVA, 3, 8.5);
  Code(e, CPiece::kMontantTVA, 3, 4.25);
  e[CPiece::kTVANonCumulee + 3] = 1;  // overseas
  Code(e, CPiece::kTauxTPF, 4, 1.2);
  Code(e, CPiece::kMontantTPF, 4, 0.6);
  RecordPutText(Societe(), CSociete::kTableTVA + CSociete::kTailleTaux * 2 + CSociete::kCompteVenteTaux, 16, "445712");
  Taxes(23.35);
  std::setlocale(LC_NUMERIC, garde.c_str());
  const std::vector<Row> attendu{
      {"4457", 0, 20, kLib}, {"445712", 0, 2.75, kLib}, {"44578", 0, 0.6, kLib}};
  EXPECT_EQ(Entrees(), attendu);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"TVA à 20.00", "TVA à  5.50", "TPF à  1.20"}));
  EXPECT_DOUBLE_EQ(m_run->TotalTaxes(), 23.35);
  ExpectHistoriqueSuit();
}

// The receipts column of the company's VAT accounts when its option for
// the side is on; a purchase's VAT on the debit side.
TEST_F(EcrituresPiece, VatAccountColumnChosenPerSide) {
  uint8_t* tva = Societe() + CSociete::kTableTVA + CSociete::kTailleTaux * 1;
  RecordPutText(tva, CSociete::kCompteAchatTaux, 16, "44566D");
  RecordPutText(tva, CSociete::kCompteAchatTaux2, 16, "44566E");
  SetOption(s::EncaissementsSurDebitsSur2, true);
  uint8_t* e = Piece(TypePiece::kFactureFournisseur);
  Code(e, CPiece::kTauxTVA, 1, 20);
  Code(e, CPiece::kMontantTVA, 1, 10);
  Taxes(10);
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"44566E", 10, 0, kLib}}));
}

// An EU supplier's invoice under self-assessment at 20 %: the VAT of its
// lines as a debit on the deductible account and the same credit on the
// intra-EU due account, "4452" when none is set.
TEST_F(EcrituresPiece, SelfAssessedVatDebitsDeductibleAndCreditsDueAccount) {
  RecordPut<double>(Societe(), CSociete::kTableTVA + CSociete::kTailleTaux * 1, 20.0);
  uint8_t* e = Piece(TypePiece::kFactureFournisseur);
  e[CPiece::kAutoLiquidation] = 1;
  Code(e, CPiece::kTauxTVA, 1, 20);
  CLigne& lignes = *m_run->GetPiece().GetLignes();
  for (const double montant : {150.0, 50.0}) {
    uint8_t* l = Ligne("", montant, 0);
    l[CLigne::kCodeTVAOrigine] = 1;
    RecordPut<double>(l, CLigne::kMontantHTNet, montant);
    RecordPut<double>(l, CLigne::kPosition, montant);
    ASSERT_GE(lignes.Insert(), 0);
  }
  Taxes(0);
  const std::vector<Row> attendu{{"4456", 40, 0, kLib}, {"4452", 0, 40, kLib}};
  EXPECT_EQ(Entrees(), attendu);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"Etat-TVA déductible à 20.00 %.", "Etat-TVA dûe intracom à 20.00 %."}));
  EXPECT_DOUBLE_EQ(m_run->TotalTaxes(), 0) << "self-assessed VAT stays out of the tax total";
  ExpectHistoriqueSuit();
}

// The party's amount beyond the booked ones goes to the last tax entry, in
// the work table and the history; without a tax entry, to the caller's.
TEST_F(EcrituresPiece, RoundingResidualJoinsTheLastTaxEntryAndItsHistory) {
  uint8_t* e = Piece(TypePiece::kFacture);
  Ligne("ART1", 100);
  const long ligne = m_run->PasserEcritureLigne(true, false);
  Code(e, CPiece::kTauxTVA, 1, 20);
  Code(e, CPiece::kMontantTVA, 1, 20);
  Taxes(120.01, ligne);
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"706100", 0, 100, kLib}, {"4457", 0, 20.01, kLib}}));
  ExpectHistoriqueSuit();

  // A document without VAT: the residual goes to its line.
  Vider();
  e = Piece(TypePiece::kFacture);
  Ligne("ART1", 100);
  const long seule = m_run->PasserEcritureLigne(true, false);
  Taxes(99.99, seule);
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"706100", 0, 99.99, kLib}}));
  ExpectHistoriqueSuit();
}

// A residual whose entry no longer exists is not applied: nothing is
// written in its place.
TEST_F(EcrituresPiece, ResidualOfAnEntryNoLongerThereIsDropped) {
  Piece(TypePiece::kFacture);
  Ligne("ART1", 100);
  const long ligne = m_run->PasserEcritureLigne(true, false);
  ASSERT_TRUE(m_ecritures.DeleteOne(ligne));
  Taxes(100.5, ligne);
  EXPECT_TRUE(Entrees().empty());
  EXPECT_EQ(Historique(), (std::vector<Row>{{"706100", 0, 100, kLib}}));
}

// The history refusing the corrected copy: the work table's entry keeps
// its amount too.
TEST_F(EcrituresPiece, ResidualRefusedByTheHistoryLeavesBothCopiesAsTheyWere) {
  // An entry of 20.50 already, and no two copies of one credit from now on:
  // the correction to 20.50 breaks the index.
  TransfertFixture::Ligne("999", 0, 20.5);
  ASSERT_NE(Ajouter(), -1);
  CEcrituresCompta copies;
  const std::string table = copies.GetRubric()->GetName().GetString();
  const int credit = CEcrituresCompta::kEntete + kCredit + 1;
  ASSERT_TRUE(m_dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(rec, " +
                            std::to_string(credit) + ", 8))"));
  uint8_t* e = Piece(TypePiece::kFacture);
  Code(e, CPiece::kTauxTVA, 1, 20);
  Code(e, CPiece::kMontantTVA, 1, 20);
  Taxes(20.5);
  const std::vector<Row> attendu{{"999", 0, 20.5, "Vente"}, {"4457", 0, 20, kLib}};
  EXPECT_EQ(Entrees(), attendu);
  EXPECT_EQ(Historique(), attendu);
  EXPECT_FALSE(m_ecritures.IsInTransaction());
  ASSERT_TRUE(m_dossier.Sql("DROP INDEX essai_refus"));
}

// The VAT absorbed down payments booked already comes off the VAT entry of
// its code; with no VAT left on the code, it is written back as a debit.
TEST_F(EcrituresPiece, DownPaymentVatComesOffItsCodeOrIsWrittenBack) {
  struct {
    const char* nom;
    double tvaCode1;
    std::vector<Row> attendu;
  } cas[] = {
      {"reduced", 120, {{"4457", 0, 20, kLib}}},
      {"written back", 0, {{"4457", 100, 0, kLib}}},
      {"cancelled out", 100, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Vider();
    uint8_t* e = Piece(TypePiece::kFacture);
    Code(e, CPiece::kTauxTVA, 1, 20);
    Code(e, CPiece::kMontantTVA, 1, c.tvaCode1);
    Code(e, CPiece::kTVAAcomptes, 1, 100);
    RecordPut<double>(e, CPiece::kTotalTVAAcomptes, 100);
    Taxes(c.tvaCode1);
    EXPECT_EQ(Entrees(), c.attendu);
    EXPECT_EQ(m_run->GetNbEcritures(), static_cast<int>(c.attendu.size()));
    EXPECT_EQ(Noms(), std::vector<std::string>(c.attendu.size(), "TVA à 20.00"));
    ExpectHistoriqueSuit();
  }
}

// --- eco-contributions ------------------------------------------------------------------

// One entry on the code-0 account: the furniture contribution named
// "EcoMobilier" (or as the linked chart names the account), the DEEE
// without name.
TEST_F(EcrituresPiece, EcoContributionsInSingleMode) {
  const auto unique = [&](uint8_t type, bool deee, double montant) {
    uint8_t* e = Piece(type);
    e[deee ? CPiece::kExclureDEEE : CPiece::kExclureEcoMobilier] = 0;
    RecordPut<int32_t>(e, deee ? CPiece::kModeDEEE : CPiece::kModeEcoMobilier, 0);
    RecordPut<double>(e, deee ? CPiece::kTotalDEEE : CPiece::kTotalEcoMobilier, montant);
    deee ? m_run->PasserEcrituresDEEE() : m_run->PasserEcrituresEcoMobilier();
  };
  unique(TypePiece::kFacture, false, 3);
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"70702", 0, 3, kLib}}));
  EXPECT_EQ(Noms(), std::vector<std::string>{"EcoMobilier"});
  ExpectHistoriqueSuit();

  Vider();
  unique(TypePiece::kFactureFournisseur, true, 1.5);
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"60701", 1.5, 0, kLib}}));
  EXPECT_EQ(Noms(), std::vector<std::string>{""});

  Vider();
  m_dossier.LierDossierCompta("EUR");
  AccountingDossier::AddCompte("707MOB", "Eco-participation");
  NouvelleExecution();
  RecordPutText(Societe(), CSociete::kComptesTVA2 + CSociete::kTailleCompte, 16, "707MOB");
  unique(TypePiece::kFacture, false, 3);
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"707MOB", 0, 3, kLib}}));
  EXPECT_EQ(Noms(), std::vector<std::string>{"Eco-participation"});
}

// By VAT code: the VAT then the base of each code, from code 0; a code
// kept out of the VAT entries writes no VAT unless the DEEE's flag lets
// every code through; the flag of not posting apart gives nothing.
TEST_F(EcrituresPiece, EcoContributionsDetailedByVatCode) {
  const auto detail = [&](bool deee) {
    Vider();
    uint8_t* e = Piece(TypePiece::kFacture);
    e[deee ? CPiece::kExclureDEEE : CPiece::kExclureEcoMobilier] = 0;
    RecordPut<int32_t>(e, deee ? CPiece::kModeDEEE : CPiece::kModeEcoMobilier, 1);
    RecordPut<double>(e, deee ? CPiece::kTotalDEEE : CPiece::kTotalEcoMobilier, 7.2);
    const int bases = deee ? CPiece::kMontantDEEE : CPiece::kMontantEcoMobilier;
    const int tvas = deee ? CPiece::kTVADEEE : CPiece::kTVAEcoMobilier;
    Code(e, CPiece::kTauxTVA, 2, 20);
    Code(e, bases, 0, 1);
    Code(e, bases, 2, 5);
    Code(e, tvas, 2, 1.2);
    // The bases of codes 0 and 2 on accounts of their own.
    const int comptes = deee ? CSociete::kComptesTVA : CSociete::kComptesTVA2;
    RecordPutText(Societe(), comptes + CSociete::kTailleCompte, 16, deee ? "707010" : "707020");
    RecordPutText(Societe(), comptes + 5 * CSociete::kTailleCompte, 16, deee ? "707012" : "707022");
    return e;
  };
  detail(false);
  m_run->PasserEcrituresEcoMobilier();
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"707020", 0, 1, kLib}, {"4457", 0, 1.2, kLib}, {"707022", 0, 5, kLib}}));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"Eco-part/mobilier Exo.", "TVA à 20.00", "Base éco-part/mobilier à 20.00"}));
  ExpectHistoriqueSuit();

  uint8_t* e = detail(true);
  e[CPiece::kTVANonCumulee + 2] = 1;
  m_run->PasserEcrituresDEEE();
  EXPECT_EQ(Noms(), (std::vector<std::string>{"DEEE Exo.", "Base DEEE à 20.00"}));
  e = detail(true);
  e[CPiece::kTVANonCumulee + 2] = 1;
  e[CPiece::kTVADEEEToujours] = 1;
  m_run->PasserEcrituresDEEE();
  EXPECT_EQ(Noms(), (std::vector<std::string>{"DEEE Exo.", "TVA à 20.00", "Base DEEE à 20.00"}));

  for (const bool deee : {false, true}) {
    e = detail(deee);
    e[deee ? CPiece::kExclureDEEE : CPiece::kExclureEcoMobilier] = 1;
    deee ? m_run->PasserEcrituresDEEE() : m_run->PasserEcrituresEcoMobilier();
    EXPECT_TRUE(Entrees().empty()) << "not posted apart";
  }
}

// A cash-posted ticket in detail mode: the register's journal, grouped
// under the day's centralisation of the register.
TEST_F(EcrituresPiece, DetailedEcoContributionOfACashTicketGroupsOnTheRegisterJournal) {
  SetOption(s::PostedVentesCompteurCompte, true);
  ParamTransfert param;
  param.CentralisationCaisse = true;
  param.SetPieceCommune("CAISSE");
  m_run->PrendreOptions(param);
  for (const double base : {2.0, 3.0}) {
    uint8_t* e = Piece(TypePiece::kTicketCaisse);
    e[CPiece::kExclureEcoMobilier] = 0;
    RecordPut<int32_t>(e, CPiece::kModeEcoMobilier, 1);
    RecordPut<double>(e, CPiece::kTotalEcoMobilier, base);
    Code(e, CPiece::kMontantEcoMobilier, 0, base);
    m_run->PasserEcrituresEcoMobilier();
  }
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"70702", 0, 5, "Centralisation des ventes du 05/03/2024"}}));
  ASSERT_GE(m_ecritures.GetFirst(0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(Record(m_ecritures) + CTransfert::kEntree + kJournal), "CA");
}

}  // namespace

namespace {

// --- the entries of a small dossier, byte for byte ------------------------------------

// Journal, entry date, account, piece, label, account name, debit, credit,
// currency, rate and quantity of each entry, in id order, as the package
// writers read them (texts in the dossier's single-byte code page).

// An invoice of two lines under two VAT codes with its furniture
// contribution, a supplier's invoice under self-assessment with its DEEE
// by VAT code, and two counter tickets centralised on the day.
TEST_F(EcrituresPiece, TheEntriesOfADossierMatchTheirReference) {
  ParamTransfert param;
  param.CentralisationVtesComptoir = true;
  param.SetPieceCommune("JOUR0503");
  m_run->PrendreOptions(param);
  RecordPut<double>(Societe() + CSociete::kTableTVA + CSociete::kTailleTaux, CSociete::kTaux, 20.0);

  uint8_t* e = Piece(TypePiece::kFacture);
  Code(e, CPiece::kTauxTVA, 1, 20);
  Code(e, CPiece::kMontantTVA, 1, 20);
  Code(e, CPiece::kTauxTVA, 2, 5.5);
  Code(e, CPiece::kMontantTVA, 2, 2.75);
  e[CPiece::kExclureEcoMobilier] = 0;
  RecordPut<int32_t>(e, CPiece::kModeEcoMobilier, 0);
  RecordPut<double>(e, CPiece::kTotalEcoMobilier, 3);
  long derniere = -1;
  for (const auto& [montant, code] : {std::pair{100.0, 1}, std::pair{50.0, 2}}) {
    Ligne("ART1", montant, code);
    m_run->PasserEcritureLigne(false, false);
  }
  for (const auto& [montant, code] : {std::pair{100.0, 1}, std::pair{50.0, 2}}) {
    Ligne("ART1", montant, code);
    derniere = m_run->PasserEcritureLigne(true, false);
  }
  m_run->TotalLignes() = 150;
  m_run->TotalTaxes() = 0;
  m_run->PasserEcrituresEcoMobilier();
  Taxes(175.76, derniere);

  e = Piece(TypePiece::kFactureFournisseur);
  AccountingDossier::Texte(e, dict::Piece::PrefixePiece, "FF");
  e[CPiece::kAutoLiquidation] = 1;
  e[CPiece::kRegimeTaxe] = 1;
  AccountingDossier::Texte(e, dict::Piece::NumTVAIntra, "DE123456789");
  Code(e, CPiece::kTauxTVA, 1, 20);
  e[CPiece::kExclureDEEE] = 0;
  RecordPut<int32_t>(e, CPiece::kModeDEEE, 1);
  RecordPut<double>(e, CPiece::kTotalDEEE, 1.5);
  Code(e, CPiece::kMontantDEEE, 1, 1.5);
  CLigne& lignes = *m_run->GetPiece().GetLignes();
  uint8_t* l = Ligne("", 200, 0);
  l[CLigne::kCodeTVAOrigine] = 1;
  RecordPut<double>(l, CLigne::kMontantHTNet, 200);
  ASSERT_GE(lignes.Insert(), 0);
  m_run->TotalLignes() = 0;
  m_run->PasserEcritureLigne(true, false);
  m_run->TotalTaxes() = 0;
  m_run->PasserEcrituresDEEE();
  Taxes(201.5);

  for (const int32_t numero : {31, 32}) {
    e = Piece(TypePiece::kTicketCaisse);
    RecordPut<int32_t>(e, CPiece::kNumeroPiece, numero);
    Code(e, CPiece::kTauxTVA, 1, 20);
    Code(e, CPiece::kMontantTVA, 1, 2);
    Ligne("ART1", 10);
    m_run->TotalLignes() = 0;
    m_run->TotalTaxes() = 0;
    m_run->PasserEcritureLigne(true, false);
    Ligne("", 5, 0, CLigne::kLigneBonAchat);
    m_run->PasserEcritureLigne(true, false);
    Taxes(17);
  }

  const std::string obtenu = Releve(m_ecritures);
  ComparerReference("ecritures-pieces.txt", obtenu);
  EXPECT_EQ(Historique(), Entrees());
}

}  // namespace
