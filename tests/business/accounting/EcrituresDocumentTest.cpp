// The entries of whole documents: the party with a ticket's vouchers,
// counter payments and change, the down payments of an invoice, the
// footer's discounts and shipping, the balancing of a single line entry,
// components, and a dossier of documents each of which balances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/company/CSociete.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPaiement.h"
#include "business/parties/CBonAchats.h"
#include "dict/Societe.h"
#include "tests/business/accounting/AccountingDossier.h"
#include "tests/business/accounting/ReferenceEcritures.h"

namespace {

using namespace entree_compta;
namespace s = dict::Societe;

constexpr uint8_t kEspeces = 4, kBonAchat = 15;

class EcrituresDocument : public TransfertFixture {
 protected:
  void SetUp() override {
    TransfertFixture::SetUp();
    AjouterMode("ESP", "Espèces", kEspeces, "531");
    RecordPut<double>(Societe() + CSociete::kTableTVA + CSociete::kTailleTaux, CSociete::kTaux, 20.0);
    SetSociete(s::CodeDevise, "EUR");
    // An article of its own sales account under VAT code 1.
    CArticle articles;
    articles.SetReadLinks(false);
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    std::memset(a + dict::Article::ParamA1.offset, 0, dict::Article::ParamC4.End() - dict::Article::ParamA1.offset);
    AccountingDossier::Texte(a, dict::Article::CodeArt, "ART1");
    RecordPutText(a, dict::Article::ParamB1.offset + 32, 16, "706100");
    ASSERT_GE(articles.Insert(), 0);
  }
  static void AjouterMode(const char* code, const char* libelle, uint8_t nature, const char* compte) {
    CModeRegl modes;
    modes.InitBuffer();
    auto* r = static_cast<uint8_t*>(modes.GetBuffer());
    AccountingDossier::Texte(r, dict::ModeRegl::Code, code);
    AccountingDossier::Texte(r, dict::ModeRegl::Libelle, libelle);
    AccountingDossier::Texte(r, dict::ModeRegl::CompteEspeces, compte);
    r[CModeRegl::kNature] = nature;
    ASSERT_GE(modes.Insert(), 0);
  }

  CPiece& Pieces() { return m_run->GetPiece(); }
  uint8_t* Entete() { return static_cast<uint8_t*>(Pieces().GetBuffer()); }
  // The document of the run: `type` numbered `prefixe` `numero`, dated 5
  // March 2024, in euros, `ttc` to pay.
  uint8_t* Piece(uint8_t type, const char* prefixe, int32_t numero, double ttc) {
    DocumentsDossier::NouvellePiece(Pieces(), type, prefixe, numero);
    uint8_t* e = Entete();
    RecordPut<EDate>(e, CPiece::kDatePiece, EDate(2024, 3, 5));
    AccountingDossier::Texte(e, dict::Piece::CodeDevise, "EUR");
    AccountingDossier::Texte(e, dict::Piece::CodeTiers, type == TypePiece::kFactureFournisseur ? "F1" : "C1");
    RecordPut<double>(e, CPiece::kTauxDevise, 1.0);
    RecordPut<double>(e, CPiece::kNetAPayer, ttc);
    return e;
  }
  void Tva(double base, double tva) {
    uint8_t* e = Entete();
    RecordPut<double>(e, CPiece::kTotalHTNet, base);
    RecordPut<double>(e, CPiece::kTotalHTNetPort, base);
    RecordPut<double>(e, CPiece::kTauxTVA + 8, 20.0);
    RecordPut<double>(e, CPiece::kMontantTVA + 8, tva);
  }
  // A payment of the document of `nature` by mode `mode`.
  long Paiement(double montant, uint8_t nature, const char* mode = "ESP") {
    return DocumentsDossier::AjouterPaiement(Pieces(), montant, "Réglé", [&](uint8_t* r) {
      r[CPaiement::kNature] = nature;
      AccountingDossier::Texte(r, dict::Paiement::CodeModeRegl, mode);
    });
  }
  // A line of the document in the line table, `n`th of the document.
  uint8_t* Ligne(int n, const char* article, double montant, const std::function<void(uint8_t*)>& completer = {}) {
    CLigne& lignes = *Pieces().GetLignes();
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l, Entete(), CPiece::kTailleIdentite);
    RecordPut<int32_t>(l, CLigne::kGroupe, 1);
    RecordPut<double>(l, CLigne::kPosition, n);
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, article);
    l[CLigne::kCodeTVA] = 1;
    RecordPut<double>(l, CLigne::kMontantHT, montant);
    RecordPut<double>(l, CLigne::kQuantite, 1);
    if (completer) completer(l);
    EXPECT_GE(lignes.Insert(), 0);
    return l;
  }
  bool Tiers() {
    double total = 0;
    return m_run->PasserEcrituresTiers(total, &m_map);
  }
  std::vector<std::string> Noms() {
    std::vector<std::string> noms;
    for (long p = m_ecritures.GetFirst(0); p != -1; p = m_ecritures.GetNext())
      noms.emplace_back(reinterpret_cast<const char*>(static_cast<const uint8_t*>(m_ecritures.GetBuffer()) +
                                                      CTransfert::kEntree + kNomCompte));
    return noms;
  }
  std::vector<std::string> Champs(int champ) {
    std::vector<std::string> valeurs;
    for (long p = m_ecritures.GetFirst(0); p != -1; p = m_ecritures.GetNext())
      valeurs.emplace_back(
          reinterpret_cast<const char*>(static_cast<const uint8_t*>(m_ecritures.GetBuffer()) + CTransfert::kEntree + champ));
    return valeurs;
  }
  void Vider() {
    for (long p = m_ecritures.GetFirst(0); p != -1; p = m_ecritures.GetFirst(0)) ASSERT_TRUE(m_ecritures.DeleteOne(p));
    CEcrituresCompta copies;
    copies.SetRangeTransfert(m_histo.GetIdTransfert());
    for (long p = copies.GetFirst(); p != -1; p = copies.GetFirst()) ASSERT_TRUE(copies.DeleteOne(p));
  }

  CTransfertComptable::ByModeRegl m_map;
};

// --- the party ----------------------------------------------------------------------------

// Counter sales on the cash account: a voucher line and a cash line, no
// customer line; with the receipts grouped, one receipts line for what
// the vouchers left, under the common piece number.
TEST_F(EcrituresDocument, TicketPaidByVoucherAndCash) {
  SetOption(s::PostedVentesCompteurCompte, true);
  Piece(TypePiece::kTicketCaisse, "T1", 5, 50);
  AccountingDossier::Texte(Entete(), dict::Piece::CodeReglementTicket, "ESP");
  Paiement(20, kBonAchat);
  Paiement(30, kEspeces);
  ASSERT_TRUE(Tiers());
  const std::string titre = Pieces().GetTitrePiece(false).GetString();
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"709", 20, 0, titre + " (Bon d'achat)"}, {"531", 30, 0, titre + " (Espèces)"}}));
  EXPECT_EQ(Champs(kJournal), (std::vector<std::string>{"CA", "CA"}));
  EXPECT_EQ(Historique(), Entrees());

  Vider();
  ParamTransfert param;
  param.CentralisationReglements = true;
  param.SetPieceCommune("JOUR0503");
  m_run->PrendreOptions(param);
  ASSERT_TRUE(Tiers());
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"709", 20, 0, titre + " (Bon d'achat)"},
                                         {"530", 30, 0, "Recettes Espèces (ESP) (Espèces)"}}));
  EXPECT_EQ(Champs(kPiece), (std::vector<std::string>{"T15", "JOUR0503"}));

  // A voucher found among the vouchers gives the line its label.
  Vider();
  CPaiement paiements;
  ASSERT_GE(paiements.GetFirst(CPaiement::kCleDocument), 0);
  const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
  CBonAchats bons;
  bons.InitBuffer();
  auto* b = static_cast<uint8_t*>(bons.GetBuffer());
  b[CBonAchats::kTypeBon] = 1;
  RecordPut<int32_t>(b, CBonAchats::kNumBon, 77);
  std::memcpy(b + CBonAchats::kReglPrefixe, Entete() + CPiece::kPrefixePiece, 8);
  std::memcpy(b + CBonAchats::kReglNumPaiement, p + CPaiement::kNumPaiement, 4);
  std::memcpy(b + CBonAchats::kReglPosition, p + CPaiement::kPosPaiement, 8);
  RecordPutText(b, CBonAchats::kLibelle, 81, "Bon cadeau 77");
  ASSERT_GE(bons.GDataTable::Insert(), 0);
  ASSERT_TRUE(Tiers());
  EXPECT_EQ(std::get<3>(Entrees()[0]), "Bon cadeau 77 (Bon d'achat)");
}

// Change given back: profit on the credit side, a negative one the loss
// on the debit side; the cash line takes what was paid.
TEST_F(EcrituresDocument, ChangeGoesToTheProfitOrLossAccount) {
  SetOption(s::PostedVentesCompteurCompte, true);
  const struct {
    double rendu;
    Row ecart;
    const char* nom;
  } cas[] = {
      {0.20, {"771", 0, 0.20, ""}, "Ecart de Clôture de Caisse : Profit"},
      {-0.20, {"671", 0.20, 0, ""}, "Ecart de Clôture de Caisse : Perte"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Vider();
    Piece(TypePiece::kTicketCaisse, "T1", 5, 50);
    RecordPut<double>(Entete(), CPiece::kRenduMonnaie, c.rendu);
    CPaiement paiements;
    for (long p = paiements.GetFirst(0); p != -1; p = paiements.GetFirst(0)) ASSERT_TRUE(paiements.DeleteOne(p));
    Paiement(50 + c.rendu, kEspeces);
    ASSERT_TRUE(Tiers());
    const std::string titre = Pieces().GetTitrePiece(false).GetString();
    Row ecart = c.ecart;
    std::get<3>(ecart) = titre;
    EXPECT_EQ(Entrees(), (std::vector<Row>{ecart, {"531", 50 + c.rendu, 0, titre + " (Espèces)"}}));
    EXPECT_EQ(Noms()[0], c.nom);
  }
}

// The supplier's credit in the purchase journal; the customer's debit
// less the down payment, then the down payment named after its invoice.
TEST_F(EcrituresDocument, PartyOfInvoicesAndTheirDownPayments) {
  AccountingDossier::AddFourn("F1", "Fournisseur", "401F1");
  AccountingDossier::AddClient("C1", "Client", "411C1");
  Piece(TypePiece::kFactureFournisseur, "FF", 3, 240);
  ASSERT_TRUE(Tiers());
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"401F1", 0, 240, "Facture N° FF3"}}));
  EXPECT_EQ(Champs(kJournal), std::vector<std::string>{"AC"});

  Vider();
  uint8_t* e = Piece(TypePiece::kFacture, "FA", 7, 120);
  RecordPut<double>(e, CPiece::kTotalHTAcomptes, 20);
  RecordPut<double>(e, CPiece::kTotalTVAAcomptes, 4);
  const long acompte = Paiement(24, kEspeces);
  Paiement(10, kEspeces);  // not a down payment
  CPaiement paiements;
  ASSERT_GE(paiements.RePos(acompte), 0);
  auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
  p[CPaiement::kAvecFactureAcompte] = 1;
  AccountingDossier::Texte(p, dict::Paiement::PrefixeAcompte, "FA");
  RecordPut<int32_t>(p, CPaiement::kNumeroAcompte, 12);
  ASSERT_GE(paiements.Update(acompte), 0);
  ASSERT_TRUE(Tiers());
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"411C1", 96, 0, "Facture N° FA7"}, {"487", 20, 0, "Factures d'acompte : FA12"}}));
  EXPECT_EQ(Noms()[1], "Acompte");
  EXPECT_EQ(m_run->GetPaiementsAcompte(), std::vector<long>{acompte});

  // The whole document: its due date goes under the customer's entry, not
  // under the down payment's written after it.
  Vider();
  CGEcheance echeances;
  echeances.InitBuffer();
  auto* d = static_cast<uint8_t*>(echeances.GetBuffer());
  std::memcpy(d, Entete(), CGEcheance::kTailleIdentite);
  RecordPut<int32_t>(d, CGEcheance::kNumEcheance, 1);
  RecordPut<double>(d, CGEcheance::kPosEcheance, 1);
  RecordPut<sDate>(d, CGEcheance::kDateEcheance, sDate(30, 4, 2024));
  RecordPut<double>(d, CGEcheance::kMontant, 96);
  ASSERT_GE(echeances.GDataTable::Insert(), 0);
  Tva(100, 20);
  Ligne(1, "A1", 100);
  ASSERT_TRUE(m_run->PasserEcrituresPiece(&m_map));
  ASSERT_GE(m_ecritures.GetFirst(0), 0);
  const int32_t client = RecordGet<int32_t>(static_cast<const uint8_t*>(m_ecritures.GetBuffer()), dict::Transfert::ID.offset);
  ASSERT_GE(m_echeances.GetFirst(0), 0);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(m_echeances.GetBuffer()), dict::TransEch::NumeroEcriture.offset),
            client);
  EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(m_echeances.GetBuffer()), dict::TransEch::Montant.offset), 96);
}

// The down payments' text becomes the label up to 60 characters; from 61
// the line keeps the document's label.
TEST_F(EcrituresDocument, DownPaymentTextLongerThanALabelIsDropped) {
  const struct {
    int32_t dernier;
    const char* libelle;
  } cas[] = {
      {10004, "Factures d'acompte : FA10000;FA10001;FA10002;FA10003;FA10004"},
      {100040, "Facture N° FA7"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.libelle);
    Vider();
    CPaiement tous;
    for (long p = tous.GetFirst(0); p != -1; p = tous.GetFirst(0)) ASSERT_TRUE(tous.DeleteOne(p));
    uint8_t* e = Piece(TypePiece::kFacture, "FA", 7, 120);
    RecordPut<double>(e, CPiece::kTotalHTAcomptes, 20);
    const int32_t numeros[] = {10000, 10001, 10002, 10003, c.dernier};
    for (int k = 0; k < 5; ++k) Paiement(4, kEspeces);
    CPaiement paiements;
    int n = 0;
    for (long p = paiements.GetFirst(0); p != -1; p = paiements.GetNext()) {
      auto* r = static_cast<uint8_t*>(paiements.GetBuffer());
      r[CPaiement::kAvecFactureAcompte] = 1;
      AccountingDossier::Texte(r, dict::Paiement::PrefixeAcompte, "FA");
      RecordPut<int32_t>(r, CPaiement::kNumeroAcompte, numeros[n++]);
      ASSERT_GE(paiements.Update(p), 0);
    }
    ASSERT_TRUE(Tiers());
    ASSERT_EQ(Entrees().size(), 2u);
    EXPECT_EQ(std::get<3>(Entrees()[1]), c.libelle);
    EXPECT_EQ(m_run->GetPaiementsAcompte().size(), 5u);
  }
}

// Writing into the linked dossier, a document whose party entry is there
// already is refused whole.
TEST_F(EcrituresDocument, DirectLinkRefusesADocumentAlreadyThere) {
  m_run->GetEtat().dossierLie = true;
  Piece(TypePiece::kFacture, "FA", 7, 120);
  ASSERT_TRUE(Tiers());
  const auto avant = Entrees();
  EXPECT_FALSE(Tiers());
  EXPECT_EQ(Entrees(), avant);
  Ligne(1, "A1", 100);
  EXPECT_FALSE(m_run->PasserEcrituresPiece(&m_map));
  EXPECT_EQ(Entrees(), avant) << "no footer, line nor tax entry after the refusal";
}

// --- footer -------------------------------------------------------------------------------

TEST_F(EcrituresDocument, FooterDiscountsOnTheirAccounts) {
  const struct {
    const char* nom;
    uint8_t type;
    int taux, montant;
    void (CTransfertComptable::*generateur)();
    Row attendu;
    const char* compte;
  } cas[] = {
      {"footer, sale", TypePiece::kFacture, CPiece::kTauxRemise, CPiece::kMontantRemise,
       &CTransfertComptable::PasserEcritureRemise, {"709", 10, 0, "Facture N° FA7"}, "Remises, rabais, ristournes"},
      {"footer, purchase", TypePiece::kFactureFournisseur, CPiece::kTauxRemise, CPiece::kMontantRemise,
       &CTransfertComptable::PasserEcritureRemise, {"609", 0, 10, "Facture N° FA7"}, "Remises, rabais, ristournes"},
      {"additional, sale", TypePiece::kFacture, CPiece::kTauxRemiseSupp, CPiece::kMontantRemiseSupp,
       &CTransfertComptable::PasserEcritureRemiseSupp, {"665", 10, 0, "Facture N° FA7"}, "Remises supplémentaires"},
      {"additional, purchase", TypePiece::kFactureFournisseur, CPiece::kTauxRemiseSupp, CPiece::kMontantRemiseSupp,
       &CTransfertComptable::PasserEcritureRemiseSupp, {"765", 0, 10, "Facture N° FA7"}, "Remises supplémentaires"},
      {"early payment, sale", TypePiece::kFacture, CPiece::kTauxEscompte, CPiece::kMontantEscompte,
       &CTransfertComptable::PasserEcritureEscompte, {"665", 10, 0, "Facture N° FA7"}, "Escomptes"},
      {"early payment, purchase", TypePiece::kFactureFournisseur, CPiece::kTauxEscompte, CPiece::kMontantEscompte,
       &CTransfertComptable::PasserEcritureEscompte, {"765", 0, 10, "Facture N° FA7"}, "Escomptes"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Vider();
    uint8_t* e = Piece(c.type, "FA", 7, 0);
    RecordPut<double>(e, c.montant, 10);
    (m_run.get()->*c.generateur)();
    EXPECT_TRUE(Entrees().empty()) << "no rate, no entry";
    RecordPut<double>(e, c.taux, 5);
    (m_run.get()->*c.generateur)();
    EXPECT_EQ(Entrees(), std::vector<Row>{c.attendu});
    EXPECT_EQ(Noms(), std::vector<std::string>{c.compte});
  }
}

TEST_F(EcrituresDocument, ShippingWithItsVatOrItsSelfAssessment) {
  CFraisPort frais;
  frais.InitBuffer();
  auto* f = static_cast<uint8_t*>(frais.GetBuffer());
  std::memset(f + CFraisPort::kCodesSociete, 0, 6 * CFraisPort::kTailleCodeSociete);
  AccountingDossier::Texte(f, dict::FraisPort::Code, "PORT");
  AccountingDossier::Texte(f, dict::FraisPort::Nom, "Transport");
  RecordPutText(f, CFraisPort::kCodesSociete + CFraisPort::kTailleCodeSociete, 16, "708500");  // sales, regime 0
  ASSERT_GE(frais.Insert(), 0);

  // A national invoice: the code's account, its VAT into the run's total.
  uint8_t* e = Piece(TypePiece::kFacture, "FA", 7, 0);
  AccountingDossier::Texte(e, dict::Piece::CodeFraisPort, "PORT");
  RecordPut<double>(e, CPiece::kTauxTVA + 8, 20.0);
  e[CPiece::kCodeTVAPort] = 1;
  RecordPut<double>(e, CPiece::kFraisPortHT, 8.33);
  m_run->TotalTaxes() = 0;
  m_run->PasserEcrituresPort();
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"708500", 0, 8.33, "Facture N° FA7"}, {"4457", 0, 1.67, "Facture N° FA7"}}));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"Transport", "TVA à 20.00"}));
  EXPECT_DOUBLE_EQ(m_run->TotalTaxes(), 1.67);

  // A ticket's shipping is a sale's: credit on the sales account.
  Vider();
  e = Piece(TypePiece::kTicketCaisse, "T1", 5, 0);
  RecordPut<double>(e, CPiece::kFraisPortHT, 5);
  m_run->PasserEcrituresPort();
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"7085", 0, 5, Pieces().GetTitrePiece(false).GetString()}}));

  // A supplier from another EU country: the shipping, deductible and due VAT.
  Vider();
  e = Piece(TypePiece::kFactureFournisseur, "FF", 3, 0);
  e[CPiece::kRegimeTaxe] = 1;
  AccountingDossier::Texte(e, dict::Piece::NumTVAIntra, "DE123456789");
  e[CPiece::kAutoLiquidation] = 1;
  e[CPiece::kCodeTVAPortSaisie] = 1;
  RecordPut<double>(e, CPiece::kTauxTVA + 8, 20.0);
  RecordPut<double>(e, CPiece::kFraisPortHT, 50);
  m_run->PasserEcrituresPort();
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"6085", 50, 0, "Facture N° FF3"},
                                         {"4456", 10, 0, "Facture N° FF3"},
                                         {"4452", 0, 10, "Facture N° FF3"}}));

  // Less than half a cent is no shipping at all.
  Vider();
  e = Piece(TypePiece::kFacture, "FA", 8, 0);
  RecordPut<double>(e, CPiece::kFraisPortHT, 0.004);
  m_run->PasserEcrituresPort();
  EXPECT_TRUE(Entrees().empty());
}

// --- the whole document -------------------------------------------------------------------

// Lines in one entry end at the document's total excluding tax; lines in
// two entries stay as they are.
TEST_F(EcrituresDocument, SingleLineEntryIsBalancedToTheTotal) {
  Piece(TypePiece::kFacture, "FA", 7, 120);
  Entete()[CPiece::kCodeDevise] = 0;  // no currency: the company's
  Tva(100, 20);
  Ligne(1, "A1", 50);
  Ligne(2, "A1", 49.99);
  ASSERT_TRUE(m_run->PasserEcrituresPiece(&m_map));
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"41", 120, 0, "Facture N° FA7"},
                                         {"70", 0, 100, "Facture N° FA7"},
                                         {"4457", 0, 20, "Facture N° FA7"}}));
  EXPECT_DOUBLE_EQ(m_run->TotalLignes(), 100);
  EXPECT_EQ(Champs(kDevise), (std::vector<std::string>{"EUR", "EUR", "EUR"}));
  EXPECT_EQ(Historique(), Entrees());

  Vider();
  Piece(TypePiece::kFacture, "FA", 8, 120);
  Tva(100, 20);
  Ligne(1, "A1", 50);
  Ligne(2, "ART1", 49.99);
  ASSERT_TRUE(m_run->PasserEcrituresPiece(&m_map));
  const auto entrees = Entrees();
  ASSERT_EQ(entrees.size(), 4u);
  EXPECT_EQ(entrees[1], Row("70", 0, 50, "Facture N° FA8"));
  EXPECT_EQ(entrees[2], Row("706100", 0, 49.99, "Facture N° FA8"));

  // A footer discount booked on its own account: the line keeps its gross
  // amount, the discount is added back before the balancing.
  Vider();
  SetOption(s::ComptaRemiseClient, true);
  uint8_t* e = Piece(TypePiece::kFacture, "FA", 9, 108);
  Tva(90, 18);
  RecordPut<double>(e, CPiece::kTauxRemise, 10);
  RecordPut<double>(e, CPiece::kMontantRemise, 10);
  Ligne(1, "A1", 100);
  ASSERT_TRUE(m_run->PasserEcrituresPiece(&m_map));
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"41", 108, 0, "Facture N° FA9"},
                                         {"709", 10, 0, "Facture N° FA9"},
                                         {"70", 0, 100, "Facture N° FA9"},
                                         {"4457", 0, 18, "Facture N° FA9"}}));
}

// With components transferred, each component line makes its entry and
// the composed line none; a line with a subscription and kind 1 is an
// ordinary line.
TEST_F(EcrituresDocument, ComponentsInPlaceOfTheComposedLine) {
  SetOption(s::DetailArticlesComposants, true);
  Piece(TypePiece::kFacture, "FA", 7, 120);
  Tva(100, 20);
  const uint8_t* kit = Ligne(1, "KIT", 100, [](uint8_t* l) { RecordPut<uint32_t>(l, CLigne::kNumAbonnement, 9); });
  std::vector<uint8_t> cle(kit, kit + CLigneComp::kTailleCleLigne);
  CLigneComp& composants = *Pieces().GetLignesComp();
  for (const auto& [n, montant] : {std::pair{1, 40.0}, std::pair{2, 60.0}}) {
    composants.InitBuffer();
    auto* c = static_cast<uint8_t*>(composants.GetBuffer());
    std::memcpy(c, cle.data(), cle.size());
    RecordPut<int16_t>(c, dict::LigneComp::NumComposant.offset, static_cast<int16_t>(n));
    c[CLigneComp::kTypePiece] = TypePiece::kFacture;
    RecordPutText(c, CLigneComp::kCodeArticle, 17, n == 1 ? "ART1" : "C2");
    c[CLigneComp::kCodeTVA] = 1;
    RecordPut<double>(c, CLigneComp::kMontantHT, montant);
    RecordPut<double>(c, CLigneComp::kPxUnitHT, montant);
    RecordPut<double>(c, CLigneComp::kQuantite, 1);
    ASSERT_GE(composants.Insert(), 0);
  }
  ASSERT_TRUE(m_run->PasserEcrituresPiece(&m_map));
  EXPECT_EQ(Entrees(), (std::vector<Row>{{"41", 120, 0, "Facture N° FA7"},
                                         {"706100", 0, 40, "Facture N° FA7"},
                                         {"70", 0, 60, "Facture N° FA7"},
                                         {"4457", 0, 20, "Facture N° FA7"}}));
  EXPECT_EQ(Historique(), Entrees());
}


// Every document of the dossier gives entries whose debits and credits
// agree to the cent, and the whole matches its reference.
TEST_F(EcrituresDocument, EveryDocumentBalances) {
  SetOption(s::PostedVentesCompteurCompte, true);
  AccountingDossier::AddClient("C1", "Client", "411C1");
  AccountingDossier::AddFourn("F1", "Fournisseur", "401F1");
  struct Document {
    const char* nom;
    std::function<void()> preparer;
  };
  int numero = 0;
  const auto piece = [&](uint8_t type, const char* prefixe, double ht, double tva) {
    Piece(type, prefixe, ++numero, ht + tva);
    Tva(ht, tva);
    Ligne(1, "A1", ht);
  };
  const Document documents[] = {
      {"sales invoice", [&] { piece(TypePiece::kFacture, "FA", 100, 20); }},
      {"supplier invoice", [&] { piece(TypePiece::kFactureFournisseur, "FF", 200, 40); }},
      {"credit note", [&] { piece(TypePiece::kFacture, "AV", -50, -10); }},
      {"ticket by voucher and cash",
       [&] {
         piece(TypePiece::kTicketCaisse, "T1", 41.67, 8.33);
         Paiement(20, kBonAchat);
         Paiement(30, kEspeces);
       }},
      {"ticket with change",
       [&] {
         piece(TypePiece::kTicketCaisse, "T1", 41.67, 8.33);
         RecordPut<double>(Entete(), CPiece::kRenduMonnaie, 0.2);
         Paiement(50.2, kEspeces);
       }},
      {"invoice with a down payment",
       [&] {
         piece(TypePiece::kFacture, "FA", 100, 20);
         RecordPut<double>(Entete(), CPiece::kTotalHTAcomptes, 20);
         RecordPut<double>(Entete(), CPiece::kTotalTVAAcomptes, 4);
         RecordPut<double>(Entete(), CPiece::kTVAAcomptes + 8, 4);
       }},
      {"EU supplier invoice with shipping",
       [&] {
         piece(TypePiece::kFactureFournisseur, "FF", 200, 0);
         uint8_t* e = Entete();
         RecordPut<double>(e, CPiece::kNetAPayer, 250);
         e[CPiece::kRegimeTaxe] = 1;
         AccountingDossier::Texte(e, dict::Piece::NumTVAIntra, "DE123456789");
         e[CPiece::kAutoLiquidation] = 1;
         e[CPiece::kCodeTVAPortSaisie] = 1;
         RecordPut<double>(e, CPiece::kFraisPortHT, 50);
       }},
  };
  for (const Document& d : documents) {
    SCOPED_TRACE(d.nom);
    d.preparer();
    const int avant = static_cast<int>(Entrees().size());
    ASSERT_TRUE(m_run->PasserEcrituresPiece(&m_map));
    const auto entrees = Entrees();
    double debit = 0, credit = 0;
    for (size_t n = static_cast<size_t>(avant); n < entrees.size(); ++n) {
      debit += std::get<1>(entrees[n]);
      credit += std::get<2>(entrees[n]);
    }
    EXPECT_GT(entrees.size(), static_cast<size_t>(avant) + 1);
    EXPECT_LT(std::fabs(debit - credit), 0.005) << debit << " against " << credit;
  }

  const std::string obtenu = Releve(m_ecritures);
  ComparerReference("ecritures-documents.txt", obtenu);
  EXPECT_EQ(Historique(), Entrees());
}

}  // namespace
