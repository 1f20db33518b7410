// The entries of payments: customer and supplier payments through their
// transit account and the bank, payment differences, down-payment
// invoices and the pointing of due dates; register payments with their
// ticket's closing difference, their remittance, the day balances and the
// transit pairs; the cash movements; and a set of payments each of whose
// entries balance, against its reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/ETimeStamp.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "business/parties/CBanque.h"
#include "business/parties/CBonAchats.h"
#include "dict/Societe.h"
#include "tests/business/accounting/AccountingDossier.h"
#include "tests/business/accounting/ReferenceEcritures.h"

namespace {

using namespace entree_compta;
namespace s = dict::Societe;
namespace p = dict::Paiement;

constexpr uint8_t kNatCheque = 0, kNatCarte = 3, kNatEspeces = 4, kNatEcart = 13, kNatBon = 15, kNatAvoir = 16,
                  kNatMvt = 17;
constexpr double kAuCent = 0.005;

// An entry as the tests read it: journal, account, piece, label, debit,
// credit.
using Entree = std::tuple<std::string, std::string, std::string, std::string, double, double>;

class EcrituresReglement : public TransfertFixture {
 protected:
  void SetUp() override {
    TransfertFixture::SetUp();
    SetSociete(s::CodeDevise, "EUR");
    // The company gives no journal or account of its own unless a test sets one.
    for (const DFieldLayout* f : {&s::CodeJournal2, &s::CodeJournal3, &s::CodeJournal4, &s::CodeJournal6, &s::CodeJournal7,
                                  &s::CodeImport, &s::RacineCompte20, &s::RacineCompte9, &s::RacineCompte23,
                                  &s::RacineCompte24, &s::RacineCompte25, &s::Compte, &s::RacineCompte21})
      SetSociete(*f, "");
    SetSociete(s::Libelle4, "Règlement ");
    SetOption(s::Option5, true);
    SetOption(s::NomClientLibelleRegl, false);
    SetOption(s::LibelleCommentReglEntree, false);
    AccountingDossier::AddClient("C1", "Client Un", "411C1");
    AccountingDossier::AddFourn("F1", "Fournisseur Un", "401F1");
    Mode("CHC", "Chèque client", kNatCheque, "5311", "511100", "VT");
    Mode("CHQS", "Chèque sans journal", kNatCheque, "5312", "", "");
    Mode("ESP", "Espèces", kNatEspeces, "531", "", "");
    Mode("BON", "Bon d'achat", kNatBon, "", "", "");
    Mode("AV", "Avoir", kNatAvoir, "", "", "");
    Mode("MVT", "Mouvement", kNatMvt, "", "", "");
    Banque("BNP", "Banque Nationale", "512100", "BQ1");
    Periode(ParamTransfert());
  }

  // The run's period is March 2024, with `param`'s options.
  void Periode(ParamTransfert param) {
    param.DateDebTransfert = EDate(2024, 3, 1);
    param.DateFinTransfert = EDate(2024, 3, 31);
    m_run->PrendreOptions(param);
  }
  static void Mode(const char* code, const char* nom, uint8_t nature, const char* caisse, const char* encaissement,
                   const char* journal, const char* decaissement = "", const char* journalDecaissement = "") {
    CModeRegl modes;
    modes.InitBuffer();
    auto* r = static_cast<uint8_t*>(modes.GetBuffer());
    AccountingDossier::Texte(r, dict::ModeRegl::Code, code);
    AccountingDossier::Texte(r, dict::ModeRegl::Libelle, nom);
    AccountingDossier::Texte(r, dict::ModeRegl::CompteEspeces, caisse);
    AccountingDossier::Texte(r, dict::ModeRegl::CodeImport, encaissement);
    AccountingDossier::Texte(r, dict::ModeRegl::DefautSociete, journal);
    AccountingDossier::Texte(r, dict::ModeRegl::DefautSociete2, journalDecaissement);
    AccountingDossier::Texte(r, dict::ModeRegl::DefautSociete3, decaissement);
    r[CModeRegl::kNature] = nature;
    ASSERT_GE(modes.Insert(), 0) << code << " " << modes.IsError();
  }
  static void Banque(const char* code, const char* nom, const char* compte, const char* journal) {
    CBanque banques;
    banques.InitBuffer();
    auto* r = static_cast<uint8_t*>(banques.GetBuffer());
    AccountingDossier::Texte(r, dict::Banque::Code, code);
    AccountingDossier::Texte(r, dict::Banque::NomBanque, nom);
    AccountingDossier::Texte(r, dict::Banque::NumeroCompte, compte);
    AccountingDossier::Texte(r, dict::Banque::CodeJournal, journal);
    ASSERT_GE(banques.Insert(), 0);
  }

  // A payment of `origine` by `mode` dated 5 March 2024 for document FA 7,
  // remitted the next day to BNP under R 12, labelled "Remise 12";
  // `completer` changes it before it is written. The payment table is left
  // on it, its computed fields made.
  CPaiement& Paiement(uint8_t origine, const char* tiers, const char* mode, uint8_t nature, double montant,
                      const std::function<void(uint8_t*)>& completer = {}) {
    m_paiements.InitBuffer();
    auto* r = static_cast<uint8_t*>(m_paiements.GetBuffer());
    r[CPaiement::kOrigine] = origine;
    AccountingDossier::Texte(r, p::CodeTiers, tiers);
    AccountingDossier::Texte(r, p::CodeModeRegl, mode);
    r[CPaiement::kNature] = nature;
    r[CPaiement::kTypePiece] = origine == CPaiement::origineCaisse ? TypePiece::kTicketCaisse
                               : origine == CPaiement::origineAchat ? TypePiece::kFactureFournisseur
                                                                    : TypePiece::kFacture;
    AccountingDossier::Texte(r, p::PrefixePiece, "FA");
    RecordPut<int32_t>(r, CPaiement::kNumeroPiece, 7);
    RecordPut<double>(r, CPaiement::kMontant, montant);
    RecordPut<double>(r, CPaiement::kMontantDevise, montant);
    AccountingDossier::Texte(r, p::CodeDevise, "EUR");
    AccountingDossier::Texte(r, p::CodeDevisePiece, "EUR");
    RecordPut<sDate>(r, CPaiement::kDatePaiement, sDate(5, 3, 2024));
    RecordPut<sDate>(r, p::DateRemise.offset, sDate(6, 3, 2024));
    AccountingDossier::Texte(r, p::PrefixeRemise, "R");
    RecordPut<int32_t>(r, p::NumeroRemise.offset, 12);
    r[CPaiement::kRemisEnBanque] = 1;
    AccountingDossier::Texte(r, p::CodeBanque, "BNP");
    AccountingDossier::Texte(r, p::Libelle, "Remise 12");
    if (completer) completer(r);
    m_paiements.InitNumeroPaiement(false);
    const long position = m_paiements.Insert();
    EXPECT_GE(position, 0);
    EXPECT_GE(m_paiements.RePos(position), 0);
    return m_paiements;
  }
  uint8_t* Enreg() { return static_cast<uint8_t*>(m_paiements.GetBuffer()); }

  // A due date of customer invoice FA `numero`, allocated `lettrage`, and
  // the current payment's link of `montant` to it.
  void Lien(int32_t numero, double montant, int32_t lettrage = 1) {
    CGEcheance echeances;
    echeances.InitBuffer();
    auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
    e[CGEcheance::kTypePiece] = TypePiece::kFacture;
    RecordPutText(e, CGEcheance::kPrefixePiece, 4, "FA");
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, numero);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, 1);
    RecordPut<double>(e, CGEcheance::kPosEcheance, 1.0);
    RecordPutText(e, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers, "C1");
    RecordPut<int32_t>(e, CGEcheance::kNumLettrage, lettrage);
    RecordPut<double>(e, CGEcheance::kMontant, montant);
    RecordPut<double>(e, CGEcheance::kMontantRegle, montant);
    ASSERT_GE(echeances.GDataTable::Insert(), 0);
    CEchLink liens;
    liens.InitBuffer();
    auto* l = static_cast<uint8_t*>(liens.GetBuffer());
    const uint8_t* r = Enreg();
    l[CEchLink::kOrigine] = r[CPaiement::kOrigine];
    std::memcpy(l + CEchLink::kCodeTiers, r + CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers);
    std::memcpy(l + CEchLink::kNumPaiement, r + CPaiement::kNumPaiement, 4);
    std::memcpy(l + CEchLink::kPosPaiement, r + CPaiement::kPosPaiement, 8);
    RecordPut<int32_t>(l, CEchLink::kNumEcheance, 1);
    RecordPut<double>(l, CEchLink::kPosEcheance, 1.0);
    RecordPut<double>(l, CEchLink::kMontant, montant);
    RecordPut<double>(l, CEchLink::kMontantDevise, montant);
    RecordPutText(l, CEchLink::kPrefixePiece, 4, "FA");
    RecordPut<int32_t>(l, CEchLink::kNumeroPiece, numero);
    ASSERT_GE(liens.Insert(), 0);
  }

  // A register ticket T1 `numero` of customer C1 dated 5 March 2024, with
  // `ecart` as its closing difference, written; it is the document the
  // register payments settle.
  void Ticket(int32_t numero, double ecart, double reste = 0) {
    CPiece& pieces = m_run->GetPiece();
    DocumentsDossier::NouvellePiece(pieces, TypePiece::kTicketCaisse, "T1", numero);
    auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
    RecordPut<EDate>(e, CPiece::kDatePiece, EDate(2024, 3, 5));
    AccountingDossier::Texte(e, dict::Piece::CodeDevise, "EUR");
    AccountingDossier::Texte(e, dict::Piece::CodeTiers, "C1");
    RecordPut<double>(e, CPiece::kRenduMonnaie, ecart);
    RecordPut<double>(e, CPiece::kResteAPayer, reste);
    ASSERT_GE(pieces.GDataTable::Insert(), 0);
    CTransfertComptable::RefDocument& ref = m_run->GetRefDocument();
    ref = {true, TypePiece::kTicketCaisse, "T1", numero};
  }
  // A register payment of the ticket.
  CPaiement& PaiementCaisse(const char* mode, uint8_t nature, double montant,
                            const std::function<void(uint8_t*)>& completer = {}) {
    return Paiement(CPaiement::origineCaisse, "C1", mode, nature, montant, [&](uint8_t* r) {
      AccountingDossier::Texte(r, p::PrefixePiece, "T1");
      RecordPut<int32_t>(r, CPaiement::kNumeroPiece, 5);
      AccountingDossier::Texte(r, p::Libelle2, "Commentaire");
      r[CPaiement::kRemisEnBanque] = 0;
      if (completer) completer(r);
    });
  }
  bool Caisse(CPaiement& paiements) { return m_run->PasserReglementCaisse(&m_map, paiements, m_premier, m_dates); }

  // A cash movement of register 0001 of `genre` (a type of its own, named
  // "Type <genre>"), stamped 5 March 2024 at noon, the run's current one.
  void Mouvement(uint8_t genre, double montant, const char* libelle) {
    CTypeMvtCaisse types;
    types.InitBuffer();
    auto* t = static_cast<uint8_t*>(types.GetBuffer());
    t[CTypeMvtCaisse::kGenre] = genre;
    const std::string nom = "Type " + std::to_string(genre);
    RecordPutText(t, CTypeMvtCaisse::kLibelle, CTypeMvtCaisse::kTailleLibelle, nom.c_str());
    ASSERT_GE(types.Insert(), 0);
    // The engine gives the type its id.
    uint8_t cle[CTypeMvtCaisse::kTailleCleGenre] = {genre};
    std::memcpy(cle + 1, nom.c_str(), nom.size());
    ASSERT_GE(types.GetEqual(CTypeMvtCaisse::kCleGenre, cle, sizeof cle), 0);
    const int32_t id = RecordGet<int32_t>(static_cast<const uint8_t*>(types.GetBuffer()), CTypeMvtCaisse::kIdType);
    CMvtCaisse& mouvements = m_run->GetMvtCaisse();
    mouvements.InitBuffer();
    auto* r = static_cast<uint8_t*>(mouvements.GetBuffer());
    RecordPutText(r, CMvtCaisse::kCodeCaisse, CMvtCaisse::kTailleCodeCaisse + 1, "0001");
    RecordPut<int32_t>(r, CMvtCaisse::kNumMouvement, ++m_mouvement);
    RecordPut<int32_t>(r, CMvtCaisse::kIdType, id);
    RecordPut<double>(r, CMvtCaisse::kMontant, montant);
    RecordPutText(r, dict::MvtCaisse::Libelle.offset, dict::MvtCaisse::Libelle.width, libelle);
    RecordPut<ETimeStamp>(r, CMvtCaisse::kHorodatage, ETimeStamp(2024, 3, 5, 12, 0, 0, 0));
    const long position = mouvements.Insert();
    ASSERT_GE(position, 0);
    ASSERT_GE(mouvements.RePos(position), 0);
  }

  // The caption of the run's document, its register lines' label.
  std::string Titre() { return m_run->GetPiece().GetTitrePiece(false).GetString(); }

  std::vector<Entree> Lignes() {
    std::vector<Entree> lignes;
    for (long q = m_ecritures.GetFirst(0); q != -1; q = m_ecritures.GetNext()) {
      const auto* e = static_cast<const uint8_t*>(m_ecritures.GetBuffer()) + CTransfert::kEntree;
      const auto texte = [e](int offset) { return std::string(reinterpret_cast<const char*>(e + offset)); };
      lignes.emplace_back(texte(kJournal), texte(kCompte), texte(kPiece), texte(kLibelle), RecordGet<double>(e, kDebit),
                          RecordGet<double>(e, kCredit));
    }
    return lignes;
  }
  std::vector<std::string> Noms() {
    std::vector<std::string> noms;
    for (long q = m_ecritures.GetFirst(0); q != -1; q = m_ecritures.GetNext())
      noms.emplace_back(reinterpret_cast<const char*>(static_cast<const uint8_t*>(m_ecritures.GetBuffer()) +
                                                      CTransfert::kEntree + kNomCompte));
    return noms;
  }
  // Debits less credits of the work table.
  double Solde() {
    double solde = 0;
    for (const Entree& e : Lignes()) solde += std::get<4>(e) - std::get<5>(e);
    return solde;
  }
  void Vider() {
    for (long q = m_ecritures.GetFirst(0); q != -1; q = m_ecritures.GetFirst(0)) ASSERT_TRUE(m_ecritures.DeleteOne(q));
    CEcrituresCompta copies;
    copies.SetRangeTransfert(m_histo.GetIdTransfert());
    for (long q = copies.GetFirst(); q != -1; q = copies.GetFirst()) ASSERT_TRUE(copies.DeleteOne(q));
    m_map.RemoveAll();
    m_dates.RemoveAll();
    m_premier = 1;
  }

  CPaiement m_paiements;
  CTransfertComptable::ByModeRegl m_map;
  CTransfertComptable::PiecesParDate m_dates;
  uint8_t m_premier = 1;
  int32_t m_mouvement = 0;
};

// --- customer and supplier payments ------------------------------------------------------------

// Receipts journal then bank journal, through the mode's transit account;
// the company's receipts journal and transit account when the mode has
// none; the bank pair alone when neither gives a receipts journal.
TEST_F(EcrituresReglement, ChequeThroughTransitOrStraightToTheBank) {
  const struct {
    const char* nom;
    const char* mode;
    const char* journalSociete;
    const char* transitSociete;
    bool detailParType;
    std::vector<Entree> attendu;
  } cas[] = {
      {"mode's journal and transit",
       "CHC",
       "",
       "",
       false,
       {{"VT", "511100", "R12", "Remise 12", 50, 0},
        {"VT", "411C1", "R12", "Remise 12", 0, 50},
        {"BQ1", "511100", "R12", "Remise 12", 0, 50},
        {"BQ1", "512100", "R12", "Remise 12", 50, 0}}},
      {"company's journal and transit",
       "CHQS",
       "ENC",
       "5112",
       false,
       {{"ENC", "5112", "R12", "Remise 12", 50, 0},
        {"ENC", "411C1", "R12", "Remise 12", 0, 50},
        {"BQ1", "5112", "R12", "Remise 12", 0, 50},
        {"BQ1", "512100", "R12", "Remise 12", 50, 0}}},
      {"no receipts journal: bank pair only",
       "CHQS",
       "",
       "5112",
       false,
       {{"BQ1", "411C1", "R12", "Règlement FA7", 0, 50}, {"BQ1", "512100", "R12", "Remise 12", 50, 0}}},
      {"bank line named after the customer and the mode",
       "CHQS",
       "",
       "",
       true,
       {{"BQ1", "411C1", "R12", "Règlement FA7", 0, 50},
        {"BQ1", "512100", "R12", "Client Un (Chèque sans journal)", 50, 0}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Vider();
    SetSociete(s::CodeJournal4, c.journalSociete);
    SetSociete(s::CodeImport, c.transitSociete);
    SetOption(s::DetailReglClientParType, c.detailParType);
    m_run->PasserEcrituresReglement(0, Paiement(CPaiement::origineVente, "C1", c.mode, kNatCheque, 50), &m_map);
    EXPECT_EQ(Lignes(), c.attendu);
    EXPECT_EQ(Historique(), Entrees());
  }
}

// A supplier payment mirrors the customer's: credit on the transit
// account of disbursements, debit on the supplier; the bank credited.
TEST_F(EcrituresReglement, SupplierPaymentThroughDisbursements) {
  Mode("VIR", "Virement", 8, "", "", "", "401900", "DEC");
  m_run->PasserEcrituresReglement(2, Paiement(CPaiement::origineAchat, "F1", "VIR", 8, 80), nullptr);
  EXPECT_EQ(Lignes(), (std::vector<Entree>{{"DEC", "401900", "R12", "Remise 12", 0, 80},
                                           {"DEC", "401F1", "R12", "Remise 12", 80, 0},
                                           {"BQ1", "401900", "R12", "Remise 12", 80, 0},
                                           {"BQ1", "512100", "R12", "Remise 12", 0, 80}}));
}

// Three invoices settled with 5.00 left: per invoice a customer credit
// under its piece and one credit of the remainder; without the detail, one
// credit marked as covering several documents. The due dates are pointed
// in the work table and the history.
TEST_F(EcrituresReglement, PaymentSettlingThreeInvoicesWithARemainder) {
  SetOption(s::EncaissementsSurDebitsSur, true);
  SetOption(s::TransfertPointageRegl, true);
  const auto payer = [&] {
    Paiement(CPaiement::origineVente, "C1", "CHC", kNatCheque, 305, [](uint8_t* r) {
      RecordPut<int32_t>(r, CPaiement::kNumLettrage, 1);
      RecordPut<double>(r, CPaiement::kMontantAffecte, 300);
      RecordPut<double>(r, CPaiement::kMontantAffecteDevise, 300);
      RecordPutText(r, CPaiement::kPrefixePiece, 4, "FA");
      RecordPut<int32_t>(r, CPaiement::kNumeroPiece, 1);
    });
    for (int32_t n = 1; n <= 3; ++n) Lien(n, 100);
    m_paiements.RePos(m_paiements.GetCurrent());
  };

  SetOption(s::DetailJournauxValeursParPiece, true);
  payer();
  m_run->PasserEcrituresReglement(0, m_paiements, &m_map);
  EXPECT_EQ(Lignes(), (std::vector<Entree>{{"VT", "511100", "R12", "Remise 12", 305, 0},
                                           {"VT", "411C1", "FA1", "Règlement FA1", 0, 100},
                                           {"VT", "411C1", "FA2", "Règlement FA2", 0, 100},
                                           {"VT", "411C1", "FA3", "Règlement FA3", 0, 100},
                                           {"VT", "411C1", "FA1", "Ecart de réglement FA1", 0, 5},
                                           {"BQ1", "511100", "R12", "Remise 12", 0, 305},
                                           {"BQ1", "512100", "R12", "Remise 12", 305, 0}}));
  EXPECT_NEAR(Solde(), 0, kAuCent);
  // One pointing record per due date, copied into the history.
  const int32_t numero = RecordGet<int32_t>(Enreg(), CPaiement::kNumPaiement);
  std::vector<std::pair<int32_t, double>> pointages;
  std::set<int32_t> echeances;
  // The pointing table has no key: read in the order written.
  for (long q = m_reglements.GetNextPhysical(-1); q != -1; q = m_reglements.GetNextPhysical(q)) {
    const auto* t = static_cast<const uint8_t*>(m_reglements.GetBuffer());
    echeances.insert(RecordGet<int32_t>(t, dict::TransReg::IDDateEch.offset));
    pointages.emplace_back(RecordGet<int32_t>(t, dict::TransReg::NumeroRegl.offset),
                           RecordGet<double>(t, dict::TransReg::AffecteMontantLien.offset));
  }
  EXPECT_EQ(pointages, (std::vector<std::pair<int32_t, double>>(3, {numero, 100.0})));
  EXPECT_EQ(echeances.size(), 3u) << "each due date has its own id";
  CReglementsCompta copies;
  copies.SetRangeTransfert(m_histo.GetIdTransfert());
  int nbCopies = 0;
  for (long q = copies.GetFirst(); q != -1; q = copies.GetNext()) {
    EXPECT_EQ(RecordGet<int32_t>(copies.Reglement(), dict::TransReg::NumeroRegl.offset), numero);
    ++nbCopies;
  }
  EXPECT_EQ(nbCopies, 3);

  Vider();
  SetOption(s::DetailJournauxValeursParPiece, false);
  m_run->PasserEcrituresReglement(0, m_paiements, &m_map);
  EXPECT_EQ(std::get<3>(Lignes()[1]), "Remise 12 (...)");
  EXPECT_EQ(std::get<5>(Lignes()[1]), 305);
}

// With the receipts centralised, the bank counterparts of one kind and day
// merge into one entry under the common piece, named after the mode and
// the kind.
TEST_F(EcrituresReglement, CentralisedTransitCounterpartsMerge) {
  ParamTransfert param;
  param.CentralisationReglements = true;
  param.SetPieceCommune("CENT0603");
  Periode(param);
  m_run->PasserEcrituresReglement(0, Paiement(CPaiement::origineVente, "C1", "CHC", kNatCheque, 50), &m_map);
  m_run->PasserEcrituresReglement(0, Paiement(CPaiement::origineVente, "C1", "CHC", kNatCheque, 30), &m_map);
  std::vector<Entree> banque;
  for (const Entree& e : Lignes())
    if (std::get<0>(e) == "BQ1" && std::get<1>(e) == "511100") banque.push_back(e);
  EXPECT_EQ(banque, (std::vector<Entree>{{"BQ1", "511100", "CENT0603", "Chèque client (Chèque)", 0, 80}}));
  EXPECT_NEAR(Solde(), 0, kAuCent);
}

// A payment difference stays in the mode's receipts journal (else the
// company's miscellaneous journal) under "ECART" and its date, with no
// bank entry; negative, it takes the disbursements account; without any
// journal it writes nothing.
TEST_F(EcrituresReglement, PaymentDifferenceOnTheModesAccounts) {
  Mode("ECJ", "Ecart", kNatEcart, "", "758000", "ODE", "658000");
  Mode("ECS", "Ecart", kNatEcart, "", "758000", "", "658000");
  const struct {
    const char* nom;
    const char* mode;
    double montant;
    const char* journalOD;
    std::vector<Entree> attendu;
  } cas[] = {
      {"mode's journal", "ECJ", 2, "", {{"ODE", "758000", "ECART05032024", "Remise 12", 2, 0},
                                        {"ODE", "411C1", "ECART05032024", "Remise 12", 0, 2}}},
      {"company's journal", "ECS", 2, "OD1", {{"OD1", "758000", "ECART05032024", "Remise 12", 2, 0},
                                              {"OD1", "411C1", "ECART05032024", "Remise 12", 0, 2}}},
      {"negative: disbursements", "ECJ", -2, "", {{"ODE", "658000", "ECART05032024", "Remise 12", 0, 2},
                                                  {"ODE", "411C1", "ECART05032024", "Remise 12", 2, 0}}},
      {"no journal at all", "ECS", 2, "", {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Vider();
    SetSociete(s::CodeJournal6, c.journalOD);
    m_run->PasserEcrituresReglement(0, Paiement(CPaiement::origineVente, "C1", c.mode, kNatEcart, c.montant), &m_map);
    EXPECT_EQ(Lignes(), c.attendu);
  }
}

// A down-payment invoice of 60.00 at 20 %: the customer debited 60.00,
// the VAT and the down-payment account credited 10.00 and 50.00.
TEST_F(EcrituresReglement, DownPaymentInvoiceCarriedByAPayment) {
  CPiece& pieces = m_run->GetPiece();
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kFactureAcompte, "AC", 3);
  AccountingDossier::Texte(static_cast<uint8_t*>(pieces.GetBuffer()), dict::Piece::NomTiers, "Client Un");
  ASSERT_GE(pieces.GDataTable::Insert(), 0);
  std::memset(pieces.GetBuffer(), 0, pieces.GetSizeBuffer());
  m_run->PasserEcrituresAcompte(Paiement(CPaiement::origineVente, "C1", "CHC", kNatCheque, 60, [](uint8_t* r) {
    r[CPaiement::kAvecFactureAcompte] = 1;
    RecordPutText(r, CPaiement::kPrefixeAcompte, 4, "AC");
    RecordPut<int32_t>(r, CPaiement::kNumeroAcompte, 3);
    RecordPut<double>(r, CPaiement::kTauxTVAAcompte, 20);
    r[CPaiement::kCodeTVAAcompte] = 1;
  }));
  const auto lignes = Lignes();
  ASSERT_EQ(lignes.size(), 3u);
  const auto compte = [&](size_t n) {
    return std::make_tuple(std::get<0>(lignes[n]), std::get<1>(lignes[n]), std::get<2>(lignes[n]),
                           std::get<4>(lignes[n]), std::get<5>(lignes[n]));
  };
  using C = std::tuple<std::string, std::string, std::string, double, double>;
  EXPECT_EQ(compte(0), C("VE", "411C1", "AC3", 60, 0));
  EXPECT_EQ(compte(1), C("VE", "4457", "AC3", 0, 10));
  EXPECT_EQ(compte(2), C("VE", "487", "AC3", 0, 50));
  EXPECT_EQ(Noms()[1], "TVA à 20.00");
  const std::string libelle = std::get<3>(lignes[2]);
  EXPECT_EQ(libelle.substr(libelle.size() - 12), " (Client Un)");
}

// --- register payments -------------------------------------------------------------------------

// A register cheque remitted in the period leaves its mode's cash
// account for the bank; nothing for a remittance after the period, for
// cash, vouchers and credit notes; the cash transfer account with the
// receipts-in-transit setting; false and nothing without a bank journal.
TEST_F(EcrituresReglement, RegisterChequeRemittedToTheBank) {
  const std::vector<Entree> remise{{"BQ1", "5311", "R12", "Remise 12 (Chèque)", 0, 50},
                                   {"BQ1", "512100", "R12", "Remise 12 (Chèque)", 50, 0}};
  const struct {
    const char* nom;
    const char* mode;
    uint8_t nature;
    sDate dateRemise;
    bool transit;
    const char* banque;
    bool resultat;
    std::vector<Entree> attendu;
  } cas[] = {
      {"cheque in the period", "CHC", kNatCheque, sDate(31, 3, 2024), false, "BNP", true, remise},
      {"remitted the day after", "CHC", kNatCheque, sDate(1, 4, 2024), false, "BNP", true, {}},
      {"cash", "ESP", kNatEspeces, sDate(6, 3, 2024), false, "BNP", true, {}},
      {"voucher", "BON", kNatBon, sDate(6, 3, 2024), false, "BNP", true, {}},
      {"credit note", "AV", kNatAvoir, sDate(6, 3, 2024), false, "BNP", true, {}},
      {"receipts in transit",
       "CHC",
       kNatCheque,
       sDate(6, 3, 2024),
       true,
       "BNP",
       true,
       {{"BQ1", "580", "R12", "Remise 12 (Chèque)", 0, 50}, {"BQ1", "512100", "R12", "Remise 12 (Chèque)", 50, 0}}},
      {"no bank journal", "CHC", kNatCheque, sDate(6, 3, 2024), false, "", false, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Vider();
    SetOption(s::ReglComptoirValeursEncaissement, c.transit);
    CPaiement& paiement = PaiementCaisse(c.mode, c.nature, 50, [&](uint8_t* r) {
      r[CPaiement::kRemisEnBanque] = 1;
      RecordPut<sDate>(r, p::DateRemise.offset, c.dateRemise);
      AccountingDossier::Texte(r, p::CodeBanque, c.banque);
    });
    EXPECT_EQ(m_run->PasserRemiseCaisse(&m_map, paiement), c.resultat);
    EXPECT_EQ(Lignes(), c.attendu);
    EXPECT_EQ(Historique(), Entrees());
  }
}

// The closing difference of a ticket is written once, with its first
// payment: a profit credited, a loss debited; the day's balance starts
// from it and the customer is credited with what the payments leave.
TEST_F(EcrituresReglement, ClosingDifferenceWithTheTicketsFirstPayment) {
  const struct {
    double ecart;
    const char* compte;
    const char* nom;
    double debit, credit;
  } cas[] = {
      {2.50, "771", "Ecart de Clôture de Caisse : Profit", 0, 2.50},
      {-1.00, "671", "Ecart de Clôture de Caisse : Perte", 1.00, 0},
  };
  int32_t numero = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Vider();
    Ticket(++numero, c.ecart);
    for (const double montant : {20.0, 20.0, 12.5}) ASSERT_TRUE(Caisse(PaiementCaisse("ESP", kNatEspeces, montant)));
    EXPECT_EQ(m_premier, 0);
    const auto lignes = Lignes();
    ASSERT_EQ(lignes.size(), 2u) << "one closing difference, the cash payments merged";
    EXPECT_EQ(std::get<1>(lignes[0]), c.compte);
    EXPECT_EQ(Noms()[0], c.nom);
    EXPECT_EQ(std::get<4>(lignes[0]), c.debit);
    EXPECT_EQ(std::get<5>(lignes[0]), c.credit);
    EXPECT_EQ(lignes[1], Entree("CA", "531", "T1" + std::to_string(numero), Titre() + " (Espèces)", 52.5, 0));
    ASSERT_EQ(m_dates.GetSize(), 1);
    EXPECT_DOUBLE_EQ(m_dates[0].value.montant, 52.5 - c.ecart);
    m_run->PasserSoldesCaisse(m_dates, &m_map);
    EXPECT_EQ(std::get<1>(Lignes().back()), "411C1");
    EXPECT_DOUBLE_EQ(std::get<5>(Lignes().back()), 52.5 - c.ecart);
    EXPECT_NEAR(Solde(), 0, kAuCent);
  }
}

// The day balances: centralised, those of register tickets merge into
// one credit per customer under the common piece, named after the day; a
// zero balance writes nothing.
TEST_F(EcrituresReglement, DayBalancesOfTheCustomers) {
  ParamTransfert param;
  param.CentralisationCaisse = true;
  param.SetPieceCommune("JOUR0503");
  Periode(param);
  const auto solde = [&](int32_t numero, double montant) {
    CTransfertComptable::PiecesParDate dates;
    CTransfertComptable::PieceVal& v = dates.GetAt(EDate(2024, 3, 5));
    v.typePiece = TypePiece::kTicketCaisse;
    std::memcpy(v.prefixe, "T1", 2);
    v.numero = numero;
    v.codeTiers = "C1";
    v.devise = "EUR";
    v.montant = montant;
    m_run->PasserSoldesCaisse(dates, &m_map);
  };
  solde(1, 20);
  solde(2, 12.5);
  solde(3, 0);
  EXPECT_EQ(Lignes(),
            (std::vector<Entree>{{"CA", "411C1", "JOUR0503", "Centralisation des ventes du 05/03/2024", 0, 32.5}}));
}

// Each kind of register payment: a cash movement writes nothing; a credit
// note debits the customer; a voucher takes its own label and stays out of
// the centralisation; the grouped receipts are labelled "Recettes" with
// the mode's name and code, cut to 60; with receipts in transit a cheque
// is followed by its pair in the miscellaneous journal.
TEST_F(EcrituresReglement, RegisterPaymentKinds) {
  Ticket(5, 0);
  EXPECT_TRUE(Caisse(PaiementCaisse("MVT", kNatMvt, 40)));
  EXPECT_TRUE(Lignes().empty());
  EXPECT_EQ(m_dates.GetSize(), 0);

  ASSERT_TRUE(Caisse(PaiementCaisse("AV", kNatAvoir, 15)));
  EXPECT_EQ(std::get<1>(Lignes().at(0)), "411C1");
  EXPECT_EQ(std::get<4>(Lignes().at(0)), 15);

  Vider();
  ParamTransfert centralise;
  centralise.CentralisationCaisse = true;
  centralise.SetPieceCommune("JOUR");
  Periode(centralise);
  CPaiement& bon = PaiementCaisse("BON", kNatBon, 10);
  CBonAchats bons;
  bons.InitBuffer();
  auto* b = static_cast<uint8_t*>(bons.GetBuffer());
  b[CBonAchats::kTypeBon] = 1;
  RecordPut<int32_t>(b, CBonAchats::kNumBon, 77);
  std::memcpy(b + CBonAchats::kReglPrefixe, Enreg() + CPaiement::kPrefixePiece, 8);
  std::memcpy(b + CBonAchats::kReglNumPaiement, Enreg() + CPaiement::kNumPaiement, 4);
  std::memcpy(b + CBonAchats::kReglPosition, Enreg() + CPaiement::kPosPaiement, 8);
  RecordPutText(b, CBonAchats::kLibelle, 81, "Bon cadeau 77");
  ASSERT_GE(bons.GDataTable::Insert(), 0);
  ASSERT_TRUE(Caisse(bon));
  EXPECT_EQ(Lignes().at(0), Entree("CA", "709", "T15", "Bon cadeau 77 (Bon d'achat)", 10, 0));

  Vider();
  Mode("CBLONG", "Carte bancaire du terminal 12", kNatCarte, "5313", "", "");
  ParamTransfert recettes;
  recettes.CentralisationReglements = true;
  recettes.SetPieceCommune("JOUR");
  Periode(recettes);
  ASSERT_TRUE(Caisse(PaiementCaisse("CBLONG", kNatCarte, 25)));
  const std::string attendu =
      std::string("Recettes Carte bancaire du terminal 12 (CBLONG) (Carte bancaire)").substr(0, 60);
  EXPECT_EQ(Lignes().at(0), Entree("CA", "5313", "JOUR", attendu, 25, 0));

  Vider();
  Periode(ParamTransfert());
  SetOption(s::ReglComptoirValeursEncaissement, true);
  ASSERT_TRUE(Caisse(PaiementCaisse("CHC", kNatCheque, 30)));
  const std::string cheque = Titre() + " (Chèque)";
  EXPECT_EQ(Lignes(), (std::vector<Entree>{{"CA", "5311", "T15", cheque, 30, 0},
                                           {"OD", "580", "T15", cheque, 30, 0},
                                           {"OD", "5311", "T15", cheque, 0, 30}}));
}

// With counter sales on the cash account, only the cash payment of a
// credit sale is written: from the customer to the cash account; the
// payment of a ticket paid at once writes nothing.
TEST_F(EcrituresReglement, CounterSalesOnTheCashAccountSettleCreditSalesOnly) {
  SetOption(s::PostedVentesCompteurCompte, true);
  Ticket(5, 0, 30);
  ASSERT_TRUE(Caisse(PaiementCaisse("ESP", kNatEspeces, 30)));
  const std::string especes = Titre() + " (Espèces)";
  EXPECT_EQ(Lignes(), (std::vector<Entree>{{"CA", "411C1", "T15", especes, 0, 30}, {"CA", "531", "T15", especes, 30, 0}}));
  Vider();
  Ticket(6, 0, 0);
  ASSERT_TRUE(Caisse(PaiementCaisse("ESP", kNatEspeces, 30)));
  EXPECT_TRUE(Lignes().empty());
}

// --- cash movements ----------------------------------------------------------------------------

// Money in and out against the internal-transfer account, a difference
// against the profit or loss account; the label says the register, a
// movement without one takes its type's name, and a long one is cut to
// 46 characters before the register; a float writes nothing; a kind the
// transfer has no counterpart for writes nothing and is listed with it.
TEST_F(EcrituresReglement, CashMovements) {
  const std::string long60(60, 'x');
  const struct {
    const char* nom;
    uint8_t genre;
    double montant;
    const char* libelle;
    bool resultat;
    std::vector<Entree> attendu;
  } cas[] = {
      {"deposit", 1, 100, "Apport", true, {{"CA", "530", "1", "Apport (Caisse 0001)", 100, 0},
                                           {"CA", "580", "1", "Apport (Caisse 0001)", 0, 100}}},
      {"withdrawal", 2, 50, "Retrait", true, {{"CA", "530", "2", "Retrait (Caisse 0001)", 0, 50},
                                              {"CA", "580", "2", "Retrait (Caisse 0001)", 50, 0}}},
      {"difference", 3, -3.20, "Comptage", true, {{"CA", "530", "3", "Comptage (Caisse 0001)", 0, 3.20},
                                                  {"CA", "671", "3", "Comptage (Caisse 0001)", 3.20, 0}}},
      {"no label", 1, 10, "", true, {{"CA", "530", "4", "Type 1 (Caisse 0001)", 10, 0},
                                     {"CA", "580", "4", "Type 1 (Caisse 0001)", 0, 10}}},
      {"label of 60", 2, 5, long60.c_str(), true,
       {{"CA", "530", "5", std::string(46, 'x') + " (Caisse 0001)", 0, 5},
        {"CA", "580", "5", std::string(46, 'x') + " (Caisse 0001)", 5, 0}}},
      {"float", 0, 200, "Fond", true, {}},
      {"unknown kind", 5, 20, "Autre", false, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Vider();
    Mouvement(c.genre, c.montant, c.libelle);
    EXPECT_EQ(m_run->PasserMouvementCaisse(), c.resultat);
    EXPECT_EQ(Lignes(), c.attendu);
    if (!c.attendu.empty()) {
      EXPECT_EQ(Noms(), (std::vector<std::string>{"Caisse", "Virement interne"}));
    }
  }
  const auto& listes = m_run->GetEtat().mouvementsNonTransferes;
  ASSERT_EQ(listes.size(), 1u);
  EXPECT_EQ(listes[0].genre, 5);
  EXPECT_EQ(listes[0].position, m_run->GetMvtCaisse().GetCurrent());
}

// --- a set of payments -------------------------------------------------------------------------

// Every payment fixture gives entries whose debits and credits agree to
// the cent, and the whole matches its reference.
TEST_F(EcrituresReglement, EveryPaymentFixtureBalances) {
  SetOption(s::EncaissementsSurDebitsSur, true);
  SetOption(s::DetailJournauxValeursParPiece, true);
  CPiece& pieces = m_run->GetPiece();
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kFactureAcompte, "AC", 3);
  AccountingDossier::Texte(static_cast<uint8_t*>(pieces.GetBuffer()), dict::Piece::NomTiers, "Client Un");
  ASSERT_GE(pieces.GDataTable::Insert(), 0);
  const struct {
    const char* nom;
    std::function<void()> passer;
  } fixtures[] = {
      {"cheque with a receipts journal",
       [&] { m_run->PasserEcrituresReglement(0, Paiement(CPaiement::origineVente, "C1", "CHC", kNatCheque, 50), &m_map); }},
      {"cheque without", [&] {
         m_run->PasserEcrituresReglement(0, Paiement(CPaiement::origineVente, "C1", "CHQS", kNatCheque, 40), &m_map);
       }},
      {"three invoices with a remainder",
       [&] {
         Paiement(CPaiement::origineVente, "C1", "CHC", kNatCheque, 305, [](uint8_t* r) {
           RecordPut<int32_t>(r, CPaiement::kNumLettrage, 1);
           RecordPut<double>(r, CPaiement::kMontantAffecte, 300);
           RecordPut<double>(r, CPaiement::kMontantAffecteDevise, 300);
         });
         for (int32_t n = 1; n <= 3; ++n) Lien(n, 100);
         m_paiements.RePos(m_paiements.GetCurrent());
         m_run->PasserEcrituresReglement(0, m_paiements, &m_map);
       }},
      {"down-payment invoice",
       [&] {
         m_run->PasserEcrituresAcompte(Paiement(CPaiement::origineVente, "C1", "CHC", kNatCheque, 60, [](uint8_t* r) {
           r[CPaiement::kAvecFactureAcompte] = 1;
           RecordPutText(r, CPaiement::kPrefixeAcompte, 4, "AC");
           RecordPut<int32_t>(r, CPaiement::kNumeroAcompte, 3);
           RecordPut<double>(r, CPaiement::kTauxTVAAcompte, 20);
           r[CPaiement::kCodeTVAAcompte] = 1;
         }));
       }},
      {"register cheque remitted",
       [&] {
         Ticket(8, 0);
         m_run->PasserRemiseCaisse(&m_map, PaiementCaisse("CHC", kNatCheque, 45, [](uint8_t* r) {
           r[CPaiement::kRemisEnBanque] = 1;
           RecordPut<int32_t>(r, p::NumeroRemise.offset, 13);
         }));
       }},
      {"closing difference",
       [&] {
         Ticket(9, -1);
         m_premier = 1;
         m_dates.RemoveAll();
         Caisse(PaiementCaisse("ESP", kNatEspeces, 20));
         Caisse(PaiementCaisse("CHC", kNatCheque, 31));
         m_run->PasserSoldesCaisse(m_dates, &m_map);
       }},
      {"deposit", [&] { Mouvement(1, 100, "Apport"); m_run->PasserMouvementCaisse(); }},
      {"withdrawal", [&] { Mouvement(2, 50, "Retrait"); m_run->PasserMouvementCaisse(); }},
      {"difference", [&] { Mouvement(3, -3.2, "Comptage"); m_run->PasserMouvementCaisse(); }},
      {"float", [&] { Mouvement(0, 150, "Fond"); m_run->PasserMouvementCaisse(); }},
  };
  for (const auto& f : fixtures) {
    SCOPED_TRACE(f.nom);
    // Entries merge into those of earlier fixtures: what the fixture adds
    // to the table's balance is its own balance.
    const double avant = Solde();
    f.passer();
    EXPECT_NEAR(Solde() - avant, 0, kAuCent);
  }
  ComparerReference("ecritures-reglements.txt", Releve(m_ecritures));
  EXPECT_EQ(Historique(), Entrees());
}

}  // namespace
