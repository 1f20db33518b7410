// The line's initialisation for each kind of entry, the accounts, names
// and labels it takes, the placement of its amounts, and the due-date,
// analytic and address lines of a run.
#include <gtest/gtest.h>

#include <string>

#include "business/company/CHistDev.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CPays.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CMvtCaisse.h"
#include "business/parties/CContacts.h"
#include "dict/IDCaisse.h"
#include "dict/Pays.h"
#include "dict/TransAdr.h"
#include "dict/TransAna.h"
#include "dict/TransEch.h"
#include "tests/business/accounting/AccountingDossier.h"
#include "tests/business/company/CurrencyFixtures.h"

namespace resolution_test {

namespace s = dict::Societe;
using namespace entree_compta;
using T = CTransfertComptable;

class Resolution : public TransfertFixture {
 protected:
  // The document the run works on: of that type, prefix and number.
  uint8_t* Document(uint8_t type, const char* prefix, int32_t number) {
    DocumentsDossier::NouvellePiece(m_run->GetPiece(), type, prefix, number);
    return static_cast<uint8_t*>(m_run->GetPiece().GetBuffer());
  }
  bool Init(int kind, const T::RefPiece* piece = nullptr, const char* journal = "", bool supplier = false,
            const char* party = "", const char* label = "", const char* text = "") {
    return m_run->InitEcriture(kind, sDate(5, 3, 2024), "EUR", piece, journal, true, supplier, party, label, text);
  }
  EcritureTransfert& L() { return m_run->GetLigne(); }
};

TEST_F(Resolution, TheDocumentLabelFollowsTheCompanysSettings) {
  SetSociete(s::Libelle, "Vente");
  SetOption(s::NumeroPieceLibelle, true);
  SetOption(s::NomTiersLibelle, true);
  uint8_t* document = Document(TypePiece::kFacture, "FA", 123);
  AccountingDossier::Texte(document, dict::Piece::NomTiers, "DUPONT");
  AccountingDossier::Texte(document, dict::Piece::Reference, "CMD7");
  const T::RefPiece piece{"FA", 123};
  ASSERT_TRUE(Init(T::kLigneVente, &piece));
  EXPECT_STREQ(L().Libelle(), "VenteFA123 DUPONT");
  EXPECT_STREQ(L().Piece(), "FA123");
  EXPECT_STREQ(L().Journal(), "VE");
  EXPECT_STREQ(L().Origine(), "Korvane");
  EXPECT_STREQ(L().Devise(), "EUR");
  EXPECT_EQ(L().DateEcriture(), sDate(5, 3, 2024));
  EDate today;
  today.Today();
  EXPECT_EQ(L().Date(kDateTransfert), today.GetSDate());
  SetOption(s::RefPieceLibelleVentes, true);
  ASSERT_TRUE(Init(T::kLigneVente, &piece));
  EXPECT_STREQ(L().Libelle(), "VenteFA123 DUPONT (CMD7)");
  SetOption(s::NumeroPieceLibelle, false);
  SetOption(s::NomTiersLibelle, false);
  SetSociete(s::CodeJournal2, "VT");
  ASSERT_TRUE(Init(T::kLigneVente, &piece));
  EXPECT_STREQ(L().Libelle(), "Vente (CMD7)");
  EXPECT_STREQ(L().Journal(), "VT");
  // A ticket, or a line without piece, takes the document's caption.
  Document(TypePiece::kTicketCaisse, "001", 9);
  ASSERT_TRUE(Init(T::kLigneVente, &piece));
  EXPECT_STREQ(L().Libelle(), m_run->GetPiece().GetTitrePiece(false));
  EXPECT_FALSE(L().Libelle().IsEmpty());
}

TEST_F(Resolution, EachKindTakesItsJournalOrTheDefault) {
  Document(TypePiece::kFactureFournisseur, "AF", 4);
  const T::RefPiece piece{"AF", 4};
  struct Case {
    int kind;
    const DFieldLayout* setting;
    const char* byDefault;
  };
  const Case cases[] = {
      {T::kLigneAchat, &s::CodeJournal, "AC"},
      {T::kLigneVente, &s::CodeJournal2, "VE"},
      {T::kLigneCaisse, &s::CodeJournal5, "CA"},
      {T::kLigneMvtCaisse, &s::CodeJournal5, "CA"},
  };
  for (const Case& c : cases) {
    SetSociete(*c.setting, "");
    ASSERT_TRUE(Init(c.kind, &piece));
    EXPECT_STREQ(L().Journal(), c.byDefault) << c.kind;
    SetSociete(*c.setting, "JX");
    ASSERT_TRUE(Init(c.kind, &piece));
    EXPECT_STREQ(L().Journal(), "JX") << c.kind;
    SetSociete(*c.setting, "");
  }
  // A cash movement: rate 1, its number as piece.
  CMvtCaisse& movements = m_run->GetMvtCaisse();
  movements.InitBuffer();
  RecordPut<int32_t>(static_cast<uint8_t*>(movements.GetBuffer()), CMvtCaisse::kNumMouvement, 42);
  ASSERT_TRUE(Init(T::kLigneMvtCaisse));
  EXPECT_STREQ(L().Piece(), "42");
  EXPECT_EQ(L().Montant(kTaux), 1.0);
  // Receipts and disbursements: the company's journal of the side, none
  // refused.
  SetSociete(s::CodeJournal4, "");
  EXPECT_FALSE(Init(T::kLigneReglement, &piece));
  EXPECT_TRUE(Init(T::kLigneReglement, &piece, "VAL"));
  EXPECT_STREQ(L().Journal(), "VAL");
  SetSociete(s::CodeJournal4, "ENC");
  SetSociete(s::CodeJournal7, "DEC");
  EXPECT_TRUE(Init(T::kLigneReglement, &piece));
  EXPECT_STREQ(L().Journal(), "ENC");
  EXPECT_TRUE(Init(T::kLigneReglement, &piece, "", true));
  EXPECT_STREQ(L().Journal(), "DEC");
}

TEST_F(Resolution, PaymentLabelsTakeTheCompanysTextThePieceAndTheParty) {
  ASSERT_GE(AccountingDossier::AddClient("DUP", "DUPONT", ""), 0);
  ASSERT_GE(AccountingDossier::AddFourn("GROS", "GROSSISTE", ""), 0);
  SetSociete(s::CodeJournal3, "BQ1");
  SetSociete(s::Libelle4, "Règlement ");
  SetOption(s::Option5, true);
  SetOption(s::NomClientLibelleRegl, true);
  SetSociete(s::LibelleEntreesReglFourn, "Paiement ");
  SetOption(s::NumeroPieceLibelleRegl, false);
  SetOption(s::NomFournLibelleRegl, true);
  const T::RefPiece piece{"RG", 8};
  ASSERT_TRUE(Init(T::kLigneBanque, &piece, "", false, "DUP", "Chèque 1234", " - bis"));
  EXPECT_STREQ(L().Libelle(), "Règlement RG8 DUPONT - bis");
  EXPECT_STREQ(L().Journal(), "BQ1");
  ASSERT_TRUE(Init(T::kLigneBanque, &piece, "", true, "GROS"));
  EXPECT_STREQ(L().Libelle(), "Paiement  GROSSISTE");
  // The payment's own label when the company says so.
  SetOption(s::LibelleCommentReglEntree, true);
  ASSERT_TRUE(Init(T::kLigneBanque, &piece, "", false, "DUP", "Chèque 1234"));
  EXPECT_STREQ(L().Libelle(), "Chèque 1234RG8 DUPONT");
  // An unknown party adds no name.
  ASSERT_TRUE(Init(T::kLigneBanque, &piece, "", false, "NUL", "Chèque 1234"));
  EXPECT_STREQ(L().Libelle(), "Chèque 1234RG8");
}

// A bank line without journal asks, line by line, until the user wants no
// more of the question; then bank lines keep an empty journal. Run mode 9
// takes "BQ", and the company's bank journal is never asked for.
TEST_F(Resolution, TheBankJournalIsAskedUntilTheUserStopsTheQuestion) {
  SetSociete(s::CodeJournal3, "");
  Document(TypePiece::kFacture, "FA", 1);
  const T::RefPiece piece{"RG", 8};
  int asked = 0;
  std::vector<bool> answers = {true, false};
  m_run->SetQuestionJournalBanque([&](EcritureTransfert& line) {
    const bool answer = answers[static_cast<size_t>(asked++)];
    if (answer) line.SetJournal("BQ2");
    return answer;
  });
  ASSERT_TRUE(Init(T::kLigneBanque, &piece));
  EXPECT_STREQ(L().Journal(), "BQ2");
  ASSERT_TRUE(Init(T::kLigneBanque, &piece));
  EXPECT_STREQ(L().Journal(), "");
  EXPECT_FALSE(m_run->IsDemandeJournalBanque());
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Init(T::kLigneBanque, &piece));
    EXPECT_STREQ(L().Journal(), "");
  }
  EXPECT_EQ(asked, 2);
  // A given journal is not asked for.
  ASSERT_TRUE(Init(T::kLigneBanque, &piece, "BQ3"));
  EXPECT_STREQ(L().Journal(), "BQ3");

  // Without a callback (batch runs) the first line stops the question.
  NouvelleExecution();
  SetSociete(s::CodeJournal3, "");
  ASSERT_TRUE(Init(T::kLigneBanque, &piece));
  EXPECT_STREQ(L().Journal(), "");
  EXPECT_FALSE(m_run->IsDemandeJournalBanque());
  NouvelleExecution();
  SetSociete(s::CodeJournal3, "");
  m_run->GetEtat().modeExecution = 9;
  ASSERT_TRUE(Init(T::kLigneBanque, &piece));
  EXPECT_STREQ(L().Journal(), "BQ");
  EXPECT_TRUE(m_run->IsDemandeJournalBanque());
}

TEST_F(Resolution, PartiesGiveTheirAccountElseTheCompanysElseTheBuiltInOne) {
  ASSERT_GE(AccountingDossier::AddClient("DUP", "DUPONT", "411DUP"), 0);
  ASSERT_GE(AccountingDossier::AddClient("SANS", "SANS COMPTE", ""), 0);
  ASSERT_GE(AccountingDossier::AddFourn("GROS", "GROSSISTE", ""), 0);
  Document(TypePiece::kFacture, "FA", 1);
  struct Case {
    bool supplier;
    const char* code;
    const char* byDefault;  // the company's default account
    const char* account;
    const char* name;
  };
  const Case cases[] = {
      {false, "DUP", "", "411DUP", "DUPONT"},
      {false, "SANS", "", "41", "SANS COMPTE"},
      {false, "SANS", "411000", "411000", "SANS COMPTE"},
      {false, "INCONNU", "", "41", "INCONNU"},
      {true, "GROS", "", "40", "GROSSISTE"},
      {true, "GROS", "401000", "401000", "GROSSISTE"},
  };
  for (const Case& c : cases) {
    SetSociete(c.supplier ? s::RacineCompte7 : s::RacineCompte8, c.byDefault);
    Init(T::kLigneVente);
    if (c.supplier)
      m_run->GetCompteTiersFourn(c.code);
    else
      m_run->GetCompteTiersClient(c.code, TypePiece::kFacture);
    EXPECT_STREQ(L().Compte(), c.account) << c.code;
    EXPECT_STREQ(L().NomCompte(), c.name) << c.code;
  }
  // The linked chart names the account.
  m_dossier.LierDossierCompta("EUR");
  ASSERT_GE(AccountingDossier::AddCompte("411DUP", "Dupont SA"), 0);
  NouvelleExecution();
  m_run->GetCompteTiersClient("DUP", TypePiece::kFacture);
  EXPECT_STREQ(L().NomCompte(), "Dupont SA");
  m_run->GetCompteTiersClient("SANS", TypePiece::kFacture);
  EXPECT_STREQ(L().NomCompte(), "SANS COMPTE") << "not in the chart: the name stays";
}

// A ticket paid at once, while counter sales go to the cash account, takes
// the cash account; a ticket on credit, or a refund, the customer's.
TEST_F(Resolution, ACounterSaleGoesToTheCashAccount) {
  ASSERT_GE(AccountingDossier::AddClient("DUP", "DUPONT", "411DUP"), 0);
  SetOption(s::PostedVentesCompteurCompte, true);
  SetSociete(s::RacineCompte21, "");
  uint8_t* ticket = Document(TypePiece::kTicketCaisse, "", 9);
  m_run->GetCompteTiersClient("DUP", TypePiece::kTicketCaisse);
  EXPECT_STREQ(L().Compte(), "530");
  EXPECT_STREQ(L().NomCompte(), "Caisse");
  SetSociete(s::RacineCompte21, "5310");
  m_run->GetCompteTiersClient("DUP", TypePiece::kTicketCaisse);
  EXPECT_STREQ(L().Compte(), "5310");
  m_run->SetRemboursement(true);
  m_run->GetCompteTiersClient("DUP", TypePiece::kTicketCaisse);
  EXPECT_STREQ(L().Compte(), "411DUP");
  m_run->SetRemboursement(false);
  RecordPut<double>(ticket, CPiece::kResteAPayer, 12.5);
  m_run->GetCompteTiersClient("DUP", TypePiece::kTicketCaisse);
  EXPECT_STREQ(L().Compte(), "411DUP");
}

// A register payment without a mode of its own takes the cash account of
// the mode of its ticket's first payment; the till names the account.
TEST_F(Resolution, TheCashAccountOfAPaymentComesFromItsModeOrTheTicketsFirstPayment) {
  ASSERT_GE(AccountingDossier::AddModeRegl("CARTE", "5300CB"), 0);
  ASSERT_GE(AccountingDossier::AddModeRegl("ESPECE", ""), 0);
  CIDCaisse caisses;
  caisses.InitBuffer();
  AccountingDossier::Texte(static_cast<uint8_t*>(caisses.GetBuffer()), dict::IDCaisse::Nom, "Caisse 1");
  AccountingDossier::Texte(static_cast<uint8_t*>(caisses.GetBuffer()), dict::IDCaisse::NumCaisse, "001");
  ASSERT_GE(caisses.Insert(), 0);
  SetSociete(s::RacineCompte21, "");

  CPiece& tickets = m_run->GetPiece();
  uint8_t* ticket = Document(TypePiece::kTicketCaisse, "001", 9);
  ASSERT_GE(tickets.Insert(), 0);
  const auto mode = [](const char* code) {
    return [code](uint8_t* r) { RecordPutText(r, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, code); };
  };
  ASSERT_GE(DocumentsDossier::AjouterPaiement(tickets, 20, "Carte", mode("CARTE")), 0);
  const long second = DocumentsDossier::AjouterPaiement(tickets, 10, "Sans mode", mode(""));
  ASSERT_GE(second, 0);
  CPaiement paiements;
  ASSERT_EQ(paiements.RePos(second), second);
  std::vector<uint8_t> payment(static_cast<const uint8_t*>(paiements.GetBuffer()),
                               static_cast<const uint8_t*>(paiements.GetBuffer()) + paiements.GetSizeBuffer());
  mode("")(payment.data());
  RecordPut<double>(ticket, CPiece::kTotalRegle, 30);

  m_run->GetCompteCaisse(payment.data());
  EXPECT_STREQ(L().Compte(), "5300CB");
  EXPECT_STREQ(L().NomCompte(), "Caisse 1");
  // A mode without account, then no payment: the company's cash account,
  // else "530".
  mode("ESPECE")(payment.data());
  m_run->GetCompteCaisse(payment.data());
  EXPECT_STREQ(L().Compte(), "530");
  SetSociete(s::RacineCompte21, "5301");
  m_run->GetCompteCaisse(nullptr);
  EXPECT_STREQ(L().Compte(), "5301");
  // Nothing paid: the payment's empty mode stays empty.
  RecordPut<double>(ticket, CPiece::kTotalRegle, 0);
  mode("")(payment.data());
  m_run->GetCompteCaisse(payment.data());
  EXPECT_STREQ(L().Compte(), "5301");
  // Another document than a ticket names no till.
  Document(TypePiece::kFacture, "001", 1);
  m_run->GetCompteCaisse(nullptr);
  EXPECT_STREQ(L().NomCompte(), "Caisse");
}

TEST_F(Resolution, TheGiftVoucherAccountAndTheLabelsOfPaymentKinds) {
  SetSociete(s::RacineCompte22, "");
  m_run->GetCompteBonAchat();
  EXPECT_STREQ(L().Compte(), "709");
  EXPECT_STREQ(L().NomCompte(), "Bons d'achats / Chèques cadeau");
  SetSociete(s::RacineCompte22, "7091");
  m_run->GetCompteBonAchat();
  EXPECT_STREQ(L().Compte(), "7091");

  struct Case {
    const char* label;
    const char* name;
    int kind;
    std::string expected;
  };
  const Case cases[] = {
      {"", "Banque", 0, "Banque (Chèque)"},
      {"Remise", "Banque", T::kSansType, "Remise"},
      {"", "", 4, "Espèces"},
      {"", "Banque", T::kSansType, "Banque"},
      {"Remise", "", 18, "Remise (Chèque-Vacances)"},
      {"Règlement de la facture numéro 123456 du client DURAND ET FILS", "", 3,
       std::string("Règlement de la facture numéro 123456 du client DURAND ET FILS (Carte bancaire)").substr(0, 60)},
  };
  for (const Case& c : cases) {
    Init(3);
    L().SetLibelle(c.label);
    L().SetNomCompte(c.name);
    m_run->CompleterLibelle(c.kind);
    EXPECT_EQ(std::string(L().Libelle()), c.expected) << c.kind;
  }
}

TEST_F(Resolution, AmountsArePlacedOnTheirSideOrTheOther) {
  struct Case {
    uint8_t type;
    double debit, credit;  // before
    double amount;
    char side;
    bool keep, add, round;
    double expectedDebit, expectedCredit;
  };
  const Case cases[] = {
      // A negative amount moves to the other side, unrounded.
      {TypePiece::kFacture, 0, 0, -10.005, 'D', false, false, true, 0, 10.005},
      {TypePiece::kFacture, 0, 0, -10.005, 'C', false, false, true, 10.005, 0},
      // Kept negative only when the company allows it too.
      {TypePiece::kFacture, 0, 0, -10.005, 'D', true, false, true, -10.01, 0},
      {TypePiece::kFacture, 0, 0, 10.005, 'D', false, false, true, 10.01, 0},
      {TypePiece::kFacture, 0, 0, 10.005, 'D', false, false, false, 10.005, 0},
      // Added: to the other side while this one is empty.
      {TypePiece::kFacture, 0, 100, 5, 'D', false, true, true, 0, 105},
      {TypePiece::kFacture, 50, 0, 5, 'D', false, true, true, 45, 0},
      {TypePiece::kBonLivraison, 50, 0, 5, 'D', false, true, true, 55, 0},
      {TypePiece::kFactureFournisseur, 0, 50, 5, 'C', false, true, true, 0, 45},
      {TypePiece::kFacture, 0, 50, 5, 'C', false, true, true, 0, 55},
      {TypePiece::kFacture, 50, 0, 5, 'C', false, true, true, 55, 0},
      {TypePiece::kTicketCaisse, 0, 50, -5, 'D', false, true, true, 0, 45},
      {TypePiece::kFactureFournisseur, 50, 0, -5, 'C', false, true, true, 45, 0},
  };
  SetOption(s::NegativeStayMayMontants, true);
  for (const Case& c : cases) {
    Document(c.type, "P", 1);
    Init(3);
    L().SetDebit(c.debit);
    L().SetCredit(c.credit);
    m_run->PlacerMontant(c.amount, c.side, c.keep, c.add, c.round);
    EXPECT_DOUBLE_EQ(L().Debit(), c.expectedDebit) << int(c.type) << c.side << c.amount;
    EXPECT_DOUBLE_EQ(L().Credit(), c.expectedCredit) << int(c.type) << c.side << c.amount;
  }
  SetOption(s::NegativeStayMayMontants, false);
  Init(3);
  m_run->PlacerMontant(-10, 'D', true, false, true);
  EXPECT_EQ(L().Credit(), 10) << "the company keeps no negatives";
  // On another entry: the line stays as it is.
  EcritureTransfert other;
  other.SetCredit(100);
  L().SetDebit(1);
  m_run->PlacerMontantSur(other.Data(), 5, 'D', false, true, true);
  EXPECT_EQ(other.Credit(), 105);
  EXPECT_EQ(L().Debit(), 1);
}

TEST_F(Resolution, TheLastLineOfATaxInclusiveDocumentTakesTheRoundingDifference) {
  uint8_t* document = Document(TypePiece::kFacture, "FA", 1);
  RecordPut<double>(document, CPiece::kTotalHTNetPort, 100.00);
  m_run->TotalArrondiLignes() = 60.00;
  m_run->TotalLignes() = 60.01;
  double amount = 40.00;
  m_run->CumulerMontantLigne(amount, true, true);
  EXPECT_DOUBLE_EQ(amount, 39.99);
  EXPECT_DOUBLE_EQ(m_run->TotalArrondiLignes(), 99.99);
  // Otherwise rounded and added only.
  m_run->TotalArrondiLignes() = 60.00;
  amount = 40.004;
  m_run->CumulerMontantLigne(amount, true, false);
  EXPECT_DOUBLE_EQ(amount, 40.00);
  amount = 40.00;
  m_run->TotalArrondiLignes() = 60.00;
  m_run->CumulerMontantLigne(amount, false, true);
  EXPECT_DOUBLE_EQ(amount, 40.00);
  EXPECT_DOUBLE_EQ(m_run->TotalArrondiLignes(), 100.00);
}

// The document's due dates go under the last entry; in mode 0 those a down
// payment settled whole stay out, in mode 1 only they are written.
TEST_F(Resolution, DueDatesGoUnderTheLastEntryWithoutThoseTheDownPaymentsSettled) {
  CPiece& pieces = m_run->GetPiece();
  uint8_t* document = Document(TypePiece::kFacture, "FA", 3);
  AccountingDossier::Texte(document, dict::Piece::CodeTiers, "DUP");
  AccountingDossier::Texte(document, dict::Piece::CodeDevise, "EUR");
  ASSERT_GE(pieces.Insert(), 0);
  CGEcheance echeances;
  const auto echeance = [&](int32_t number, double amount, const sDate& date) {
    echeances.InitBuffer();
    auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
    std::memcpy(e, document, CPiece::kTailleIdentite);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, number);
    RecordPut<double>(e, CGEcheance::kPosEcheance, number);
    RecordPut<double>(e, CGEcheance::kMontant, amount);
    RecordPut<sDate>(e, CGEcheance::kDateEcheance, date);
    RecordPutText(e, CGEcheance::kCodeModeRegl, 7, "CHQ");
    RecordPutText(e, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers, "DUP");
    return echeances.Insert();
  };
  ASSERT_GE(echeance(1, 60, sDate(31, 3, 2024)), 0);
  ASSERT_GE(echeance(2, 40, sDate()), 0);
  ASSERT_GE(echeance(3, 0, sDate(30, 4, 2024)), 0);
  // Two entries: the due dates go under the last one.
  Ligne("706", 0, 100);
  Ajouter(true);
  Ligne("411", 100, 0);
  ASSERT_NE(Ajouter(true), -1);
  ASSERT_NE(m_ecritures.GetLast(0), -1);
  const int32_t last = RecordGet<int32_t>(static_cast<const uint8_t*>(m_ecritures.GetBuffer()), 0);
  ASSERT_NE(m_ecritures.GetFirst(0), -1);

  const auto lines = [&] {
    std::vector<std::tuple<int32_t, sDate, double, std::string>> rows;
    for (long p = m_echeances.GetFirst(0); p != -1; p = m_echeances.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(m_echeances.GetBuffer());
      rows.emplace_back(RecordGet<int32_t>(r, dict::TransEch::NumeroEcriture.offset),
                        RecordGet<sDate>(r, dict::TransEch::DateEcheance.offset),
                        RecordGet<double>(r, dict::TransEch::Montant.offset),
                        reinterpret_cast<const char*>(r + dict::TransEch::CodeModeRegl.offset));
    }
    m_echeances.DeleteLoop();
    return rows;
  };
  m_run->PasserEcheances(0);
  using Rows = std::vector<std::tuple<int32_t, sDate, double, std::string>>;
  EXPECT_EQ(lines(), (Rows{{last, sDate(31, 3, 2024), 60, "CHQ"}, {last, sDate(5, 3, 2024), 40, "CHQ"}}));
  CEcheancesCompta copies;
  copies.SetRangeTransfert(m_histo.GetIdTransfert());
  int kept = 0;
  for (long p = copies.GetFirst(); p != -1; p = copies.GetNext()) ++kept;
  EXPECT_EQ(kept, 2) << "each line mirrored into the history";

  // A down payment of 60 linked to the first due date.
  const long payment = DocumentsDossier::AjouterPaiement(pieces, 60, "Acompte");
  ASSERT_GE(payment, 0);
  CPaiement paiements;
  ASSERT_EQ(paiements.RePos(payment), payment);
  ASSERT_NE(echeances.GetEqual(0, document, CPiece::kTailleIdentite), -1);
  CEchLink liens;
  ASSERT_GE(liens.CreerLien(0, static_cast<const uint8_t*>(paiements.GetBuffer()),
                            static_cast<const uint8_t*>(echeances.GetBuffer()), true),
            0);
  m_run->GetPaiementsAcompte().push_back(payment);
  m_run->PasserEcheances(0);
  EXPECT_EQ(lines(), (Rows{{last, sDate(5, 3, 2024), 40, "CHQ"}}));
  m_run->PasserEcheances(1);
  EXPECT_EQ(lines(), (Rows{{last, sDate(31, 3, 2024), 60, "CHQ"}}));
}

TEST_F(Resolution, AnalyticLinesOfOneAxisAndSectionAddUpInTheLinkedDossierOnly) {
  Ligne("706", 0, 100);
  ASSERT_NE(Ajouter(), -1);
  m_run->PasserLigneAnalytique("SECT1", 1, 60);
  EXPECT_EQ(m_analytiques.GetFirst(0), -1) << "no linked dossier";

  m_dossier.LierDossierCompta("EUR");
  NouvelleExecution();
  ASSERT_NE(m_ecritures.GetFirst(0), -1);
  const int32_t entry = RecordGet<int32_t>(static_cast<const uint8_t*>(m_ecritures.GetBuffer()), 0);
  m_run->PasserLigneAnalytique("SECT1", 1, 60);
  m_run->PasserLigneAnalytique("SECT1", 1, 15);
  m_run->PasserLigneAnalytique("SECT1", 2, 25);
  m_run->PasserLigneAnalytique("SECTION-LONGUE", 1, 1);
  std::vector<std::tuple<int32_t, int32_t, std::string, double>> rows;
  for (long p = m_analytiques.GetFirst(0); p != -1; p = m_analytiques.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(m_analytiques.GetBuffer());
    rows.emplace_back(RecordGet<int32_t>(r, dict::TransAna::Entier0.offset),
                      RecordGet<int32_t>(r, dict::TransAna::TypeLigne.offset),
                      reinterpret_cast<const char*>(r + dict::TransAna::CodeSection.offset),
                      RecordGet<double>(r, dict::TransAna::Double26.offset));
  }
  EXPECT_EQ(rows, (std::vector<std::tuple<int32_t, int32_t, std::string, double>>{
                      {entry, 1, "SECT1", 75}, {entry, 1, "SECTION-L", 1}, {entry, 2, "SECT1", 25}}));
  CAnalytiquesCompta copies;
  std::vector<double> amounts;
  copies.SetRangeTransfert(m_histo.GetIdTransfert());
  for (long p = copies.GetFirst(); p != -1; p = copies.GetNext())
    amounts.push_back(RecordGet<double>(copies.Ligne(), dict::TransAna::Double26.offset));
  EXPECT_EQ(amounts, (std::vector<double>{75, 25, 1})) << "the history's copies follow";
}

// In linked-dossier mode each party resolved leaves its address for the
// accounting dossier, once per account.
TEST_F(Resolution, ThePartysAddressIsKeptForTheLinkedDossier) {
  CPays pays;
  pays.InitBuffer();
  RecordPut<int16_t>(static_cast<uint8_t*>(pays.GetBuffer()), dict::Pays::IDPays.offset, 33);
  AccountingDossier::Texte(static_cast<uint8_t*>(pays.GetBuffer()), dict::Pays::Nom, "France");
  ASSERT_GE(pays.Insert(), 0);
  CClient clients;
  clients.InitBuffer();
  auto* c = static_cast<uint8_t*>(clients.GetBuffer());
  AccountingDossier::Texte(c, dict::Client::Code, "DUP");
  AccountingDossier::Texte(c, dict::Client::Nom, "DUPONT ET FILS, MATERIAUX DE CONSTRUCTION");
  AccountingDossier::Texte(c, dict::Client::NoCompte, "411DUP");
  AccountingDossier::Texte(c, dict::Client::AdresseFacturation, "3 rue des Lilas");
  AccountingDossier::Texte(c, dict::Client::CP, "69003");
  AccountingDossier::Texte(c, dict::Client::Ville, "LYON");
  AccountingDossier::Texte(c, dict::Client::Contact, "M. Dupont");
  RecordPut<int16_t>(c, dict::Client::PaysFacturation.offset, 33);
  c[dict::Client::TypeClient.offset] = 2;
  ASSERT_GE(clients.Insert(), 0);
  ASSERT_GE(AccountingDossier::AddFourn("GROS", "GROSSISTE", "401GROS"), 0);
  CContacts contacts;
  contacts.InitBuffer();
  auto* k = static_cast<uint8_t*>(contacts.GetBuffer());
  k[CContacts::kTypeTiers] = 2;
  AccountingDossier::Texte(k, dict::Contacts::CodeTiers, "GROS");
  AccountingDossier::Texte(k, dict::Contacts::NomContact, "Mme Martin");
  ASSERT_GE(contacts.Insert(), 0);
  Document(TypePiece::kFacture, "FA", 1);

  m_run->GetCompteTiersClient("DUP", TypePiece::kFacture);
  CTransAdr adresses;
  EXPECT_EQ(adresses.GetFirst(0), -1) << "not in linked-dossier mode";
  m_run->GetEtat().dossierLie = true;
  m_run->GetCompteTiersClient("DUP", TypePiece::kFacture);
  m_run->GetCompteTiersClient("DUP", TypePiece::kFacture);
  m_run->GetCompteTiersFourn("GROS");
  namespace t = dict::TransAdr;
  std::vector<std::vector<std::string>> rows;
  for (long p = adresses.GetFirst(0); p != -1; p = adresses.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(adresses.GetBuffer());
    const auto text = [r](const DFieldLayout& f) {
      return std::string(reinterpret_cast<const char*>(r) + f.offset, strnlen(reinterpret_cast<const char*>(r) + f.offset, f.width));
    };
    rows.push_back({text(t::NumeroCompteTiers), text(t::Nom), text(t::Adresse), text(t::CodePostal), text(t::Ville),
                    text(t::CPays), text(t::Contact),
                    std::to_string(RecordGet<int32_t>(r, t::TiersPlusPosition.offset))});
  }
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                      {"401GROS", "GROSSISTE", "", "", "", "", "Mme Martin", "1"},
                      {"411DUP", "DUPONT ET FILS, MATERIAUX DE C", "3 rue des Lilas", "69003", "LYON", "France",
                       "M. Dupont", "3"}}));
}

TEST_F(Resolution, APaymentsRateIsTowardsTheLinkedDossiersCurrency) {
  ASSERT_GE(AjouterDevise("USD", "Dollar US"), 0);
  CHistDev rates;
  ASSERT_GE(rates.SetTaux("USD", EDate(2024, 3, 1), 1.1), 0);
  std::vector<uint8_t> payment(dict::Paiement::kSize, 0);
  RecordPutText(payment.data(), CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise, "USD");
  RecordPut<sDate>(payment.data(), CPaiement::kDatePaiement, sDate(5, 3, 2024));
  m_run->GetTauxDossierCompta(payment.data());
  EXPECT_EQ(m_run->GetTauxPaiement(), 1) << "no linked dossier";
  m_dossier.LierDossierCompta("EUR");
  NouvelleExecution();
  m_run->GetTauxDossierCompta(payment.data());
  EXPECT_DOUBLE_EQ(m_run->GetTauxPaiement(), 1.1);
}

}  // namespace resolution_test
