// The generation pass of a transfer over a stored dossier: which
// documents, payments and register payments it takes, lists or remembers
// to flag, the preview, the account check with its error file, a record
// another station keeps locked, and the transfer written with its
// history and flags in one transaction or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "data/CLock.h"
#include "dict/Societe.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/business/accounting/AccountingDossier.h"

namespace {

using namespace entree_compta;
namespace s = dict::Societe;
using Etat = CTransfertComptable::Etat;

constexpr int kPasseEtatCompta = dict::Piece::Cloture.offset;
constexpr int kPasseValide = dict::Piece::Valide.offset;
constexpr int kPasseClos = dict::Piece::ClosTicket.offset;
constexpr int kPasseMarque = dict::Paiement::MarqueTransfertCompta.offset;

class PasseTransfert : public TransfertFixture {
 protected:
  void SetUp() override {
    TransfertFixture::SetUp();
    // The pass writes no history: none at the start.
    ASSERT_TRUE(m_histo.DeleteOne());
    CTransfertComptable::SetDelaiVerrou(10000);
    SetSociete(s::CodeDevise, "EUR");
    AccountingDossier::AddClient("C1", "Client Un", "411C1");
    AccountingDossier::AddFourn("F1", "Fournisseur Un", "401F1");
    Mode("XCHQ", 0);
    Mode("XECA", 13);
    ASSERT_GE(AccountingDossier::AddArticleVente("ART1", "706100"), 0);
  }
  void TearDown() override { CTransfertComptable::SetDelaiVerrou(10000); }

  static void Mode(const char* code, uint8_t nature) {
    CModeRegl modes;
    modes.InitBuffer();
    auto* r = static_cast<uint8_t*>(modes.GetBuffer());
    AccountingDossier::Texte(r, dict::ModeRegl::Code, code);
    AccountingDossier::Texte(r, dict::ModeRegl::Libelle, code);
    AccountingDossier::Texte(r, dict::ModeRegl::CompteEspeces, "5311");
    r[CModeRegl::kNature] = nature;
    ASSERT_GE(modes.Insert(), 0);
  }
  static long Piece(uint8_t type, const char* prefixe, int32_t numero, EDate date,
                    const std::function<void(uint8_t*)>& completer = {}) {
    return AccountingDossier::AddPieceStockee(type, prefixe, numero, date, completer);
  }
  // A stored payment of origin `origine` by `mode` dated `date`, remitted
  // on `remise` unless that is empty.
  long Paiement(uint8_t origine, const char* mode, EDate date, EDate remise = EDate(),
                const std::function<void(uint8_t*)>& completer = {}) {
    CPaiement paiements;
    paiements.InitBuffer();
    auto* r = static_cast<uint8_t*>(paiements.GetBuffer());
    r[CPaiement::kOrigine] = origine;
    AccountingDossier::Texte(r, dict::Paiement::CodeTiers, origine == 2 ? "F1" : "C1");
    AccountingDossier::Texte(r, dict::Paiement::CodeModeRegl, mode);
    AccountingDossier::Texte(r, dict::Paiement::CodeDevise, "EUR");
    RecordPut<EDate>(r, CPaiement::kDatePaiement, date);
    RecordPut<double>(r, CPaiement::kMontant, 50);
    if (!remise.IsEmpty()) {
      r[CPaiement::kRemisEnBanque] = 1;
      RecordPut<EDate>(r, dict::Paiement::DateRemise.offset, remise);
    }
    if (completer) completer(r);
    paiements.InitNumeroPaiement(false);
    const long position = paiements.Insert();
    EXPECT_GE(position, 0);
    return position;
  }
  static ParamTransfert Mars(const std::function<void(ParamTransfert&)>& options = {}) {
    ParamTransfert param;
    param.DateDebTransfert = EDate(2024, 3, 1);
    param.DateFinTransfert = EDate(2024, 3, 31);
    if (options) options(param);
    return param;
  }
  std::set<std::string> Pieces() {
    std::set<std::string> pieces;
    for (long p = m_ecritures.GetFirst(0); p != -1; p = m_ecritures.GetNext())
      pieces.insert(reinterpret_cast<const char*>(static_cast<const uint8_t*>(m_ecritures.GetBuffer()) +
                                                   CTransfert::kEntree + kPiece));
    return pieces;
  }
  std::vector<long> Marques(const std::vector<CTransfertComptable::AMarquer::Piece>& pieces) {
    std::vector<long> positions;
    for (const auto& p : pieces) positions.push_back(p.position);
    return positions;
  }
  static std::vector<long> Longs(const std::vector<int32_t>& v) { return {v.begin(), v.end()}; }
  static long NbHistorique() { return AccountingDossier::NbHistorique(); }
  static uint8_t Octet(int table, long position, int offset) {
    return AccountingDossier::OctetStocke(table, position, offset);
  }
};

// Invoices, tickets and supplier invoices: only-validated, Z reports,
// documents transferred already, and the period's bounds.
TEST_F(PasseTransfert, DocumentsTakenListedOrLeft) {
  const long fa1 = Piece(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 31));
  const long fa2 = Piece(TypePiece::kFacture, "FA", 2, EDate(2024, 3, 1), [](uint8_t* e) { e[kPasseValide] = 0; });
  Piece(TypePiece::kFacture, "FA", 3, EDate(2024, 3, 5), [](uint8_t* e) { e[kPasseEtatCompta] = 2; });
  Piece(TypePiece::kFacture, "FA", 4, EDate(2024, 4, 1));
  Piece(TypePiece::kFacture, "FA", 5, EDate(2024, 2, 29));
  const long ff1 = Piece(TypePiece::kFactureFournisseur, "FF", 1, EDate(2024, 3, 5), [](uint8_t* e) { e[kPasseValide] = 0; });
  const long tk1 = Piece(TypePiece::kTicketCaisse, "TK", 1, EDate(2024, 3, 5), [](uint8_t* e) { e[kPasseClos] = 1; });
  Piece(TypePiece::kTicketCaisse, "TK", 2, EDate(2024, 3, 5));
  const ParamTransfert param = Mars([](ParamTransfert& p) {
    p.Ventes = p.Achats = p.TicketCaisse = true;
    p.FacturesValidees = true;
  });
  ASSERT_TRUE(m_run->GenerateAccountingEntries(param, true, 0));
  EXPECT_EQ(Pieces(), (std::set<std::string>{"FA1", "FF1", "TK1"}));
  EXPECT_EQ(Longs(m_run->GetEtat().nonTransferes[Etat::kVentes]), std::vector<long>{fa2});
  EXPECT_TRUE(m_run->GetEtat().nonTransferes[Etat::kAchats].empty());
  // The open ticket waits for its Z report: it is not flagged.
  EXPECT_EQ(Marques(m_run->GetAMarquer().pieces), (std::vector<long>{fa1, tk1, ff1}));
  EXPECT_EQ(NbHistorique(), 0) << "the pass itself writes no history";
  EXPECT_EQ(Octet(CPiece::kTableId, fa1, kPasseEtatCompta), 0) << "nor any flag";
}

// Payments: by their remittance date, a payment difference by its own
// date; the "Transfer" job reaches twelve months back.
TEST_F(PasseTransfert, PaymentsByRemittanceOrDifferenceDate) {
  const long ecart = Paiement(0, "XECA", EDate(2024, 3, 10));
  Paiement(0, "XCHQ", EDate(2024, 3, 10));                                   // not remitted
  const long remis = Paiement(0, "XCHQ", EDate(2024, 2, 20), EDate(2024, 3, 2));
  Paiement(0, "XCHQ", EDate(2024, 3, 20), EDate(2024, 4, 1));                 // remitted after
  const long ancien = Paiement(0, "XCHQ", EDate(2023, 8, 1), EDate(2023, 9, 30));
  const long fourn = Paiement(2, "XCHQ", EDate(2024, 3, 3), EDate(2024, 3, 31));
  const ParamTransfert param = Mars([](ParamTransfert& p) { p.PaiementsClients = p.PaiementsFourns = true; });
  m_run->GenerateAccountingEntries(param, true, 0);
  EXPECT_EQ(Longs(m_run->GetAMarquer().paiements), (std::vector<long>{remis, ecart, fourn}));

  m_run->GetEtat().modeExecution = 1;
  m_run->GenerateAccountingEntries(Mars(), true, 0);
  EXPECT_EQ(Longs(m_run->GetAMarquer().paiements), (std::vector<long>{ancien, remis, ecart, fourn}));
}

// A register payment settling two due dates names no document.
TEST_F(PasseTransfert, RegisterPaymentOfTwoLinksHasNoDocument) {
  Piece(TypePiece::kTicketCaisse, "TK", 7, EDate(2024, 3, 5), [](uint8_t* e) { e[kPasseClos] = 1; });
  const long position = Paiement(1, "XCHQ", EDate(2024, 3, 5), EDate(), [](uint8_t* r) {
    r[CPaiement::kTypePiece] = TypePiece::kTicketCaisse;
    std::memcpy(r + CPaiement::kPrefixePiece, "TK", 2);
    RecordPut<int32_t>(r, CPaiement::kNumeroPiece, 7);
  });
  CPaiement paiements;
  ASSERT_GE(paiements.RePos(position), 0);
  for (int n = 1; n <= 2; ++n) {
    CEchLink liens;
    liens.InitBuffer();
    auto* l = static_cast<uint8_t*>(liens.GetBuffer());
    l[0] = 1;
    std::memcpy(l + CEchLink::kCodeTiers, "C1", 2);
    std::memcpy(l + CEchLink::kNumPaiement,
                static_cast<const uint8_t*>(paiements.GetBuffer()) + CPaiement::kNumPaiement, 4 + 8);
    RecordPut<int32_t>(l, CEchLink::kNumEcheance, n);
    std::memcpy(l + CEchLink::kPrefixePiece, "FA", 2);
    RecordPut<int32_t>(l, CEchLink::kNumeroPiece, 10 + n);
    ASSERT_GE(liens.Insert(), 0);
  }
  m_run->GenerateAccountingEntries(Mars([](ParamTransfert& p) { p.PaiementsCaisse = true; }), true, 0);
  const auto& ref = m_run->GetRefDocument();
  EXPECT_TRUE(ref.lie);
  EXPECT_EQ(ref.numero, 0);
  EXPECT_TRUE(ref.prefixe.IsEmpty());
  EXPECT_EQ(ref.type, 0);
}

// A preview fills the lists and work tables and keeps the options, with
// no history; a foreign currency is left out by a package's format.
TEST_F(PasseTransfert, PreviewAndCurrencyRule) {
  Piece(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  const long usd = Piece(TypePiece::kFacture, "FA", 2, EDate(2024, 3, 5),
                         [](uint8_t* e) { AccountingDossier::Texte(e, dict::Piece::CodeDevise, "USD"); });
  const ParamTransfert param = Mars([](ParamTransfert& p) {
    p.Ventes = true;
    p.Analytique = true;
    p.CentralisationReglements = true;
  });
  m_run->GetEtat().apercu = true;
  ASSERT_TRUE(m_run->GenerateAccountingEntries(param, false, -1));
  EXPECT_EQ(Pieces(), (std::set<std::string>{"FA1", "FA2"})) << "no rule for the preview";
  EXPECT_TRUE(m_run->GetAMarquer().Vide());
  EXPECT_EQ(NbHistorique(), 0);
  const ERegKey cle("Transfert Comptable");
  EXPECT_TRUE(ERegValue(cle, "Transfert Analytique").GetBool(false));
  EXPECT_TRUE(ERegValue(cle, "Centralisation Règlements").GetBool(false));
  EXPECT_FALSE(ERegValue(cle, "FacturesValidees").GetBool(true));

  ASSERT_TRUE(m_run->GenerateAccountingEntries(param, false, TypesTransfert::kFormatCIEL));
  EXPECT_EQ(Pieces(), std::set<std::string>{"FA1"});
  EXPECT_EQ(Longs(m_run->GetEtat().nonTransferes[Etat::kVentes]), std::vector<long>{usd});
}

// Type 2 into a linked dossier of another currency: every item listed.
TEST_F(PasseTransfert, LinkedDossierOfAnotherCurrencyTakesNothing) {
  m_dossier.LierDossierCompta("USD");
  NouvelleExecution();
  SetSociete(s::CodeDevise, "EUR");
  const long fa = Piece(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  EXPECT_FALSE(m_run->GenerateAccountingEntries(Mars([](ParamTransfert& p) { p.Ventes = true; }), true,
                                                TypesTransfert::kZelkComptabilite));
  EXPECT_EQ(Longs(m_run->GetEtat().nonTransferes[Etat::kVentes]), std::vector<long>{fa});
  EXPECT_TRUE(Pieces().empty());
}

// A refused account fails the whole pass: nothing left, and the detail
// in the error file the user chose, byte for byte.
TEST_F(PasseTransfert, RefusedAccountLeavesNothingAndWritesTheErrorFile) {
  Piece(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  Piece(TypePiece::kFacture, "FA", 2, EDate(2024, 3, 6), [](uint8_t* e) { e[kPasseValide] = 0; });
  m_dossier.App().SetCompteRefuse("70");
  const std::string chemin = m_dossier.Folder() + "/erreurs/ErreursTransfertCompta.txt";
  Chaine question;
  std::string affiche;
  m_run->SetRetoursPasse({{}, [&](const Chaine& erreurs) {
                            question = erreurs;
                            return Chaine(chemin.c_str());
                          },
                          [&](const Chaine& c) { affiche = c.GetString(); }, {}});
  const ParamTransfert param = Mars([](ParamTransfert& p) {
    p.Ventes = true;
    p.FacturesValidees = true;
  });
  EXPECT_FALSE(m_run->GenerateAccountingEntries(param, true, 0));
  EXPECT_TRUE(m_run->IsPasseEchouee());
  EXPECT_EQ(m_ecritures.GetNbDatas(true), 0);
  EXPECT_TRUE(m_run->GetAMarquer().Vide());
  EXPECT_TRUE(m_run->GetEtat().nonTransferes[Etat::kVentes].empty());
  EXPECT_NE(std::string(question.GetString()).find("Compte refusé 70 ("), std::string::npos) << question.GetString();
  EXPECT_EQ(affiche, chemin);
  std::ifstream fichier(chemin, std::ios::binary);
  std::stringstream contenu;
  contenu << fichier.rdbuf();
  const std::string ligne = "\tArticle : ART1 \t => Compte refusé 70 (";
  const std::string attendu =
      "\r\n*****************************\r\nN° de Compte : 70\r\n*****************************\r\n";
  EXPECT_EQ(contenu.str().substr(0, attendu.size()), attendu);
  EXPECT_NE(contenu.str().find(ligne), std::string::npos) << contenu.str();
  EXPECT_EQ(contenu.str().back(), '\n');

  // A folder that cannot be made: the pass fails with nothing written.
  std::ofstream(m_dossier.Folder() + "/bloque") << "x";
  m_run->SetRetoursPasse({{}, [&](const Chaine&) { return Chaine((m_dossier.Folder() + "/bloque/e.txt").c_str()); },
                          [&](const Chaine&) { FAIL() << "nothing to show"; }, {}});
  EXPECT_FALSE(m_run->GenerateAccountingEntries(param, true, 0));
  EXPECT_FALSE(std::filesystem::exists(m_dossier.Folder() + "/bloque/e.txt"));
}

// The check sees each account and each journal of the entries once, an
// account as long as a customer's can be too.
TEST_F(PasseTransfert, EachAccountAndJournalCheckedOnce) {
  AccountingDossier::AddClient("C2", "Client Deux", "411000000000000");
  Piece(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  Piece(TypePiece::kFacture, "FA", 2, EDate(2024, 3, 6));
  Piece(TypePiece::kFacture, "FA", 3, EDate(2024, 3, 7),
        [](uint8_t* e) { AccountingDossier::Texte(e, dict::Piece::CodeTiers, "C2"); });
  Piece(TypePiece::kFacture, "FA", 4, EDate(2024, 3, 8),
        [](uint8_t* e) { AccountingDossier::Texte(e, dict::Piece::CodeTiers, "C2"); });
  m_dossier.App().ComptesVerifies().clear();
  m_dossier.App().JournauxVerifies().clear();
  ASSERT_TRUE(m_run->GenerateAccountingEntries(Mars([](ParamTransfert& p) { p.Ventes = true; }), true, 0));
  std::set<std::string> comptes, journaux;
  for (long p = m_ecritures.GetFirst(0); p != -1; p = m_ecritures.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(m_ecritures.GetBuffer()) + CTransfert::kEntree;
    comptes.insert(std::string(reinterpret_cast<const char*>(e + kCompte), strnlen(reinterpret_cast<const char*>(e + kCompte), kTailleCompte)));
    journaux.insert(std::string(reinterpret_cast<const char*>(e + kJournal), strnlen(reinterpret_cast<const char*>(e + kJournal), kTailleJournal)));
  }
  ASSERT_TRUE(comptes.count("411000000000000"));
  const auto vus = [](const std::vector<Chaine>& v) {
    std::multiset<std::string> m;
    for (const Chaine& c : v) m.insert(c.GetString());
    return m;
  };
  EXPECT_EQ(vus(m_dossier.App().ComptesVerifies()), std::multiset<std::string>(comptes.begin(), comptes.end()));
  EXPECT_EQ(vus(m_dossier.App().JournauxVerifies()), std::multiset<std::string>(journaux.begin(), journaux.end()));
}

// A document this user edits in another window keeps its edit lock
// through a pass that reads it.
TEST_F(PasseTransfert, EditLockOfTheDocumentStays) {
  const long fa = Piece(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  GDataTable pieces(CPiece::kTableId);
  ASSERT_GE(pieces.RePos(fa), 0);
  std::vector<uint8_t> entete(static_cast<const uint8_t*>(pieces.GetBuffer()),
                              static_cast<const uint8_t*>(pieces.GetBuffer()) + CLock::kKeyLength);
  CLock edition;
  ASSERT_GE(edition.AddLock(entete.data()), 0);
  ASSERT_TRUE(m_run->GenerateAccountingEntries(Mars([](ParamTransfert& p) { p.Ventes = true; }), true, 0));
  EXPECT_EQ(Pieces().count("FA1"), 1u);
  EXPECT_GE(CLock().FindLock(entete.data()), 0);
}

// A cancel from the progress leaves the work tables empty.
TEST_F(PasseTransfert, CancelLeavesNothing) {
  Piece(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  Piece(TypePiece::kFacture, "FA", 2, EDate(2024, 3, 6));
  int appels = 0;
  m_run->SetRetoursPasse({[&](const Chaine&, const Chaine& element) { return element.IsEmpty() || ++appels < 2; },
                          {}, {}, {}});
  EXPECT_FALSE(m_run->GenerateAccountingEntries(Mars([](ParamTransfert& p) { p.Ventes = true; }), true, 0));
  EXPECT_EQ(m_ecritures.GetNbDatas(true), 0);
  EXPECT_TRUE(m_run->GetAMarquer().Vide());
}

// The transfer written: history and flags together; a document another
// station holds at that moment undoes all of it. During the pass, such a
// document is listed once the wait ends.
TEST_F(PasseTransfert, TransferWrittenInOneTransactionOrNotAtAll) {
  const long fa1 = Piece(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5), [](uint8_t* e) { e[kPasseValide] = 0; });
  const long fa2 = Piece(TypePiece::kFacture, "FA", 2, EDate(2024, 3, 6));
  const long regl = Paiement(0, "XCHQ", EDate(2024, 3, 2), EDate(2024, 3, 3));
  const ParamTransfert param = Mars([](ParamTransfert& p) { p.Ventes = p.PaiementsClients = true; });
  ASSERT_TRUE(m_run->GenerateAccountingEntries(param, true, 0));
  CTransfertComptable::SetDelaiVerrou(100);
  {
    OtherStation other(m_dossier.Folder(), [fa2] {
      GDataTable theirs(CPiece::kTableId);
      return theirs.MultipleLock(fa2, false) >= 0;
    });
    ASSERT_TRUE(other.IsReady());
    EXPECT_FALSE(m_run->EnregistrerTransfert(param));
    EXPECT_EQ(NbHistorique(), 0);
    EXPECT_EQ(Octet(CPiece::kTableId, fa1, kPasseEtatCompta), 0);
    EXPECT_EQ(Octet(CPaiement::kTableId, regl, kPasseMarque), 0);

    ASSERT_TRUE(m_run->GenerateAccountingEntries(param, true, 0));
    EXPECT_EQ(Longs(m_run->GetEtat().nonTransferes[Etat::kVentes]), std::vector<long>{fa2});
    EXPECT_EQ(Longs(m_run->GetEtat().verrouilles[Etat::kVentes]), std::vector<long>{fa2});
    EXPECT_EQ(Pieces().count("FA2"), 0u);
    EXPECT_EQ(Pieces().count("FA1"), 1u);
  }
  ASSERT_TRUE(m_run->GenerateAccountingEntries(param, true, 0));
  const long entrees = m_ecritures.GetNbDatas(true);
  ASSERT_TRUE(m_run->EnregistrerTransfert(param));
  EXPECT_EQ(NbHistorique(), 1);
  CEcrituresCompta copies;
  copies.SetRangeTransfert(m_histo.GetIdTransfert());
  EXPECT_EQ(copies.GetNbDatas(true), entrees);
  EXPECT_EQ(Octet(CPiece::kTableId, fa1, kPasseEtatCompta), 2);
  EXPECT_EQ(Octet(CPiece::kTableId, fa1, kPasseValide), 1);
  EXPECT_EQ(Octet(CPiece::kTableId, fa2, kPasseEtatCompta), 2);
  EXPECT_EQ(Octet(CPaiement::kTableId, regl, kPasseMarque), 1);
  // A second pass finds nothing new.
  EXPECT_FALSE(m_run->GenerateAccountingEntries(param, true, 0));
  EXPECT_TRUE(m_run->GetAMarquer().Vide());
  // Sent again and recorded: the history's entries, the failed recording's
  // given back, number on from 1 in the order of the work table.
  const ParamTransfert encore = Mars([](ParamTransfert& p) { p.Ventes = p.PaiementsClients = p.Retransfert = true; });
  ASSERT_TRUE(m_run->GenerateAccountingEntries(encore, true, 0));
  ASSERT_EQ(m_ecritures.GetNbDatas(true), entrees);
  ASSERT_TRUE(m_run->EnregistrerTransfert(encore));
  CEcrituresCompta toutes;
  int32_t attendu = 0;
  for (long p = toutes.GetFirst(0); p != -1; p = toutes.GetNext())
    EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(toutes.GetBuffer()), dict::EcrituresCompta::ID.offset), ++attendu);
  EXPECT_EQ(attendu, 2 * entrees);
}

}  // namespace
