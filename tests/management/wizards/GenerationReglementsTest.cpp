// The payment generation's run: which due dates are proposed (kind,
// period to its last day, currency, amounts, parties, payment-mode codes
// and types, "Chèque-Vacances" included), one lock per document, the bank
// block of customers only, the hand-over to the remittance windows; the
// ticked proposals written with their due dates settled and the balances
// moved, a cancel or a failed write leaving none of them, and every
// document released at the end.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/payments/CPaiementRemise.h"
#include "data/CLock.h"
#include "dict/Client.h"
#include "dict/Paiement.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "management/wizards/GenerationReglements.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/management/wizards/WizardsDossier.h"

namespace {

using wizards_test::Rec;
namespace P = dict::Paiement;

class GenerationReglementsRun : public wizards_test::WizardsFixture {
 protected:
  void SetUp() override {
    WizardsFixture::SetUp();
    Client("C1", "FR7630006000011234567890189");
    Client("C2", "");
    Fournisseur("F1");
    Mode("ZPR", 2);
    Mode("ZCH", 0);
    Mode("ZCV", 18);
  }
  static void Client(const char* code, const char* iban) {
    CClient clients;
    clients.InitBuffer();
    uint8_t* c = Rec(clients);
    std::strcpy(reinterpret_cast<char*>(c + CClient::kCode), code);
    std::strcpy(reinterpret_cast<char*>(c + dict::Client::IBAN0.offset), iban);
    std::strcpy(reinterpret_cast<char*>(c + dict::Client::RefMandat0.offset), iban[0] ? "RUM-1" : "");
    ASSERT_GE(clients.Insert(), 0);
  }
  static void Mode(const char* code, uint8_t type) {
    CModeRegl modes;
    modes.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(Rec(modes) + CModeRegl::kCode), code);
    Rec(modes)[CModeRegl::kNature] = type;
    ASSERT_GE(modes.Insert(), 0);
  }
  struct Ech {
    int32_t numero = 1, rang = 1;
    const char* tiers = "C1";
    EDate jour = EDate(2026, 12, 31);
    double montant = 10;
    const char* mode = "ZPR";
    const char* devise = "EUR";
    double regle = 0;
    uint8_t type = TypePiece::kFacture;
  };
  // The document when it is not there yet, then its due date.
  static void Echeance(const Ech& d) {
    CPiece pieces;
    pieces.SetReadLinks(false);
    if (pieces.GetPiece(d.type, "F", d.numero) < 0) {
      DocumentsDossier::NouvellePiece(pieces, d.type, "F", d.numero);
      std::strcpy(reinterpret_cast<char*>(Rec(pieces) + CPiece::kCodeTiers), d.tiers);
      RecordPut<EDate>(Rec(pieces), CPiece::kDatePiece, EDate(2026, 1, 1));
      ASSERT_GE(pieces.Insert(), 0);
    }
    CGEcheance ech;
    ech.InitBuffer();
    uint8_t* e = Rec(ech);
    e[CGEcheance::kTypePiece] = d.type;
    e[CGEcheance::kPrefixePiece] = 'F';
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, d.numero);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, d.rang);
    RecordPut<double>(e, CGEcheance::kPosEcheance, d.rang);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeTiers), d.tiers);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeModeRegl), d.mode);
    RecordPut<EDate>(e, CGEcheance::kDatePiece, EDate(2026, 1, 1));
    RecordPut<EDate>(e, CGEcheance::kDateEcheance, d.jour);
    RecordPut<double>(e, CGEcheance::kMontant, d.montant);
    RecordPut<double>(e, CGEcheance::kMontantDevise, d.montant);
    RecordPut<double>(e, CGEcheance::kMontantRegle, d.regle);
    e[CGEcheance::kOrigine] = d.type == TypePiece::kFactureFournisseur ? 2 : 0;
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDeviseEcheance), d.devise);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDevisePiece), d.devise);
    ASSERT_GE(ech.Insert(), 0);
  }
  static ChoixGeneration Choix(int type = ChoixGeneration::kTousTypes) {
    ChoixGeneration c;
    c.du = EDate(2026, 12, 1);
    c.au = EDate(2026, 12, 31);
    c.devise = "EUR";
    c.type = type;
    c.datePaiement = EDate(2027, 1, 5);
    c.commentaire = "Prélèvement de décembre";
    return c;
  }
  // The proposals: document number, due-date number, party, amount.
  struct Prop {
    int32_t numero, rang;
    std::string tiers;
    double montant;
    bool operator==(const Prop&) const = default;
  };
  static std::vector<Prop> Props(GenerationReglements& run) {
    std::vector<Prop> props;
    CPaiementTempValidRegl& t = run.Propositions();
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext())
      props.push_back({RecordGet<int32_t>(Rec(t), P::NumeroPiece.offset), RecordGet<int32_t>(Rec(t), P::NumPaiement.offset),
                       reinterpret_cast<const char*>(Rec(t) + P::CodeTiers.offset), RecordGet<double>(Rec(t), P::Montant.offset)});
    return props;
  }
  static void Cocher(GenerationReglements& run, int n = 1000) {
    CPaiementTempValidRegl& t = run.Propositions();
    for (long p = t.GetFirst(0); p >= 0 && n > 0; p = t.GetNext(), --n) {
      ASSERT_GE(t.Lock(p, false), 0);
      Rec(t)[CPaiementTempValidRegl::kCoche] = 1;
      ASSERT_GE(t.Update(p), 0);
      t.Unlock();
    }
  }
  static long Paiements() { return CPaiement().GetNbTotalDatas(true); }
  static long Verrous() { return CLock().GetNbTotalDatas(true); }
  static double Regle(int32_t numero, int32_t rang, uint8_t type = TypePiece::kFacture) {
    CGEcheance ech;
    ech.SetReadLinks(false);
    for (long p = ech.GetFirst(0); p >= 0; p = ech.GetNext())
      if (Rec(ech)[CGEcheance::kTypePiece] == type && RecordGet<int32_t>(Rec(ech), CGEcheance::kNumeroPiece) == numero &&
          RecordGet<int32_t>(Rec(ech), CGEcheance::kNumEcheance) == rang)
        return RecordGet<double>(Rec(ech), CGEcheance::kMontantRegle);
    return -1;
  }
  static double Solde(const char* code) {
    CClient clients;
    char cle[CClient::kCodeSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    if (clients.GetEqual(0, cle, sizeof cle) < 0) return -1e9;
    return RecordGet<double>(Rec(clients), CClient::kSolde);
  }
};

}  // namespace

TEST_F(GenerationReglementsRun, TheDueDatesOfTheChoiceAreProposedEachDocumentLockedOnce) {
  Echeance({.numero = 1, .rang = 1, .montant = 12.5});
  Echeance({.numero = 1, .rang = 2, .montant = 7.25});
  Echeance({.numero = 2, .devise = "USD"});
  Echeance({.numero = 3, .montant = 0});
  Echeance({.numero = 4, .montant = 20, .regle = 5});
  Echeance({.numero = 5, .jour = EDate(2027, 1, 1)});
  Echeance({.numero = 6, .jour = EDate(2026, 11, 30)});
  Echeance({.numero = 7, .tiers = "C9"});
  Echeance({.numero = 8, .mode = ""});
  Echeance({.numero = 9, .tiers = "F1", .type = TypePiece::kFactureFournisseur});
  Echeance({.numero = 10, .tiers = "C2", .jour = EDate(2026, 12, 1), .montant = 3.1, .mode = "ZCH"});
  {
    GenerationReglements run(Choix());
    ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
    // In the table's order (by party), from the period's first day to its last.
    EXPECT_EQ(Props(run), (std::vector<Prop>{{1, 1, "C1", 12.5}, {1, 2, "C1", 7.25}, {10, 1, "C2", 3.1}}));
    EXPECT_EQ(run.NombreVerrous(), 2u) << "invoice 1 once";
    EXPECT_EQ(Verrous(), 2);
    CPaiementTempValidRegl& t = run.Propositions();
    EXPECT_EQ(t.GetKeyNumbers(), std::vector<int>{0}) << "the one key it is read by";
    ASSERT_GE(t.GetFirst(0), 0);
    EXPECT_EQ(RecordGet<EDate>(Rec(t), P::DateEcheance.offset), EDate(2026, 12, 31)) << "its due date shown";
    EXPECT_EQ(RecordGet<EDate>(Rec(t), P::DatePaiement.offset), EDate(2027, 1, 5));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec(t) + P::Libelle2.offset)), "Prélèvement de décembre");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec(t) + P::IBAN.offset)), "FR7630006000011234567890189")
        << "a customer's bank";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec(t) + P::RefMandat.offset)), "RUM-1");
    ASSERT_GE(t.GetNext(), 0);
    ASSERT_GE(t.GetNext(), 0);
    EXPECT_EQ(RecordGet<EDate>(Rec(t), P::DateEcheance.offset), EDate(2026, 12, 1));
    EXPECT_EQ(Paiements(), 0);
  }
  EXPECT_EQ(Verrous(), 0) << "released when the run ends";
  // A supplier run reads only the supplier invoices; their due dates take
  // no customer's bank block, even where a customer has the same code.
  Client("F1", "FR7611111111111111111111111");
  ChoixGeneration fourn = Choix();
  fourn.sorte = ChoixGeneration::kFournisseurs;
  GenerationReglements run(fourn);
  ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
  EXPECT_EQ(Props(run), (std::vector<Prop>{{9, 1, "F1", 10}}));
  ASSERT_GE(run.Propositions().GetFirst(0), 0);
  EXPECT_EQ(Rec(run.Propositions())[P::IBAN.offset], 0);
  EXPECT_EQ(Rec(run.Propositions())[P::RefMandat.offset], 0);
}

// Each party is read once for the run: every due date of a customer takes
// its bank and mandate as read then; a party its criteria leave out stays
// out for each of its due dates.
TEST_F(GenerationReglementsRun, EachPartyIsReadOnceForTheRun) {
  for (int32_t n = 1; n <= 3; ++n) Echeance({.numero = n});
  Echeance({.numero = 4, .tiers = "C2"});
  Echeance({.numero = 5, .tiers = "C2"});
  Echeance({.numero = 6, .tiers = "C9"});
  Echeance({.numero = 7, .tiers = "C9"});
  struct Lectures {
    std::string clients;
    int n = 0;
  } lectures{CClient().GetRubric()->GetName().GetString()};
  auto* base = dynamic_cast<ESqliteDatabase*>(ESchema::GetCurrent()->GetDatabase());
  if (base)
    sqlite3_trace_v2(
        base->Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* donnees, void*, void* x) {
          auto* l = static_cast<Lectures*>(donnees);
          const std::string sql = static_cast<const char*>(x);
          // A read of a value (the key's first record, read once to learn
          // whether the table holds any, is none).
          if (sql.rfind("SELECT", 0) == 0 && sql.find("FROM \"" + l->clients + "\" WHERE k0") != std::string::npos &&
              sql.find("WHERE k0 IS NOT NULL") == std::string::npos)
            ++l->n;
          return 0;
        },
        &lectures);
  ChoixGeneration choix = Choix();
  std::strcpy(choix.clients.codeA, "C1");
  GenerationReglements run(choix);
  const GenerationReglements::Preparation preparation = run.Preparer(nullptr);
  if (base) sqlite3_trace_v2(base->Handle(), 0, nullptr, nullptr);
  ASSERT_EQ(preparation, GenerationReglements::Preparation::proposee);
  EXPECT_EQ(Props(run), (std::vector<Prop>{{1, 1, "C1", 10}, {2, 1, "C1", 10}, {3, 1, "C1", 10}}))
      << "C2 beyond the codes, C9 unknown";
  if (base) {
    EXPECT_EQ(lectures.n, 3) << "C1, C2 and C9 once each";
  }
  CPaiementTempValidRegl& t = run.Propositions();
  for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec(t) + P::IBAN.offset)), "FR7630006000011234567890189");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec(t) + P::RefMandat.offset)), "RUM-1");
  }
}

TEST_F(GenerationReglementsRun, TheModeTypeAndCodesChooseTheDueDates) {
  Echeance({.numero = 1, .mode = "ZPR"});
  Echeance({.numero = 2, .mode = "ZCH"});
  Echeance({.numero = 3, .mode = "ZCV"});
  Echeance({.numero = 4, .mode = "XX"});  // a mode not on file
  const struct {
    const char* name;
    int type;
    const char *de, *a;
    std::vector<int32_t> numeros;
  } cases[] = {
      {"every type, every code", ChoixGeneration::kTousTypes, "", "", {1, 2, 3, 4}},
      {"direct debits", 2, "", "", {1}},
      {"cheques: type 0", 0, "", "", {2}},
      {"holiday vouchers: type 18 is a type", 18, "", "", {3}},
      {"codes ZCH to ZCV", ChoixGeneration::kTousTypes, "ZCH", "ZCV", {2, 3}},
      {"one code", ChoixGeneration::kTousTypes, "XX", "XX", {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChoixGeneration choix = Choix(c.type);
    choix.modeDe = c.de, choix.modeA = c.a;
    GenerationReglements run(choix);
    run.Preparer(nullptr);
    std::vector<int32_t> numeros;
    for (const Prop& p : Props(run)) numeros.push_back(p.numero);
    EXPECT_EQ(numeros, c.numeros);
  }
}

TEST_F(GenerationReglementsRun, TheTickedProposalsAreWrittenSettlingTheirDueDates) {
  Echeance({.numero = 1, .rang = 1, .montant = 12.5});
  Echeance({.numero = 1, .rang = 2, .montant = 7.25});
  Echeance({.numero = 2, .tiers = "C2", .montant = 3.1});
  const double solde1 = Solde("C1"), solde2 = Solde("C2");
  {
    GenerationReglements run(Choix());
    ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
    Cocher(run, 2);  // invoice 1's
    EXPECT_EQ(run.Generer(nullptr), 2);
    EXPECT_EQ(Paiements(), 2);
  }
  EXPECT_DOUBLE_EQ(Regle(1, 1), 12.5);
  EXPECT_DOUBLE_EQ(Regle(1, 2), 7.25);
  EXPECT_DOUBLE_EQ(Regle(2, 1), 0) << "not ticked";
  EXPECT_NEAR(Solde("C1") - solde1, 19.75, 1e-9) << "the customer's balance takes the payments, as the payments grid does";
  EXPECT_DOUBLE_EQ(Solde("C2"), solde2);
  EXPECT_EQ(Verrous(), 0);
  CPaiement paiements;
  int32_t numeros = 0;
  for (long p = paiements.GetFirst(0); p >= 0; p = paiements.GetNext()) {
    const uint8_t* r = Rec(paiements);
    EXPECT_EQ(r[P::TypePiece.offset], 0) << "a payment of the party, tied to no document";
    EXPECT_EQ(RecordGet<int32_t>(r, P::NumeroPiece.offset), 0);
    EXPECT_EQ(RecordGet<EDate>(r, P::DatePaiement.offset), EDate(2027, 1, 5));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + P::CodeModeRegl.offset)), "ZPR");
    numeros += RecordGet<int32_t>(r, P::NumPaiement.offset);
  }
  EXPECT_EQ(numeros, 2 + 3) << "numbered within the party";
  // The settled due dates are proposed no more.
  GenerationReglements encore(Choix());
  encore.Preparer(nullptr);
  EXPECT_EQ(Props(encore), (std::vector<Prop>{{2, 1, "C2", 3.1}}));
}

// A party's payments of one run take the numbers after its last one, one
// after another whatever other party comes between, each with the one link
// to its due date (whose date it shows). A link already there for the
// number a payment takes refuses the run, leaving nothing of it.
TEST_F(GenerationReglementsRun, EachPaymentIsNumberedAfterItsPartysLastWithItsOneLink) {
  {
    CPaiement ancien;
    ancien.InitBuffer();
    uint8_t* p = Rec(ancien);
    p[P::Origine.offset] = CPaiement::origineVente;
    std::strcpy(reinterpret_cast<char*>(p + P::CodeTiers.offset), "C1");
    RecordPut<int32_t>(p, P::NumPaiement.offset, 6);
    RecordPut<double>(p, P::PosPaiement.offset, 1);
    std::strcpy(reinterpret_cast<char*>(p + P::CodeModeRegl.offset), "ZCH");
    ASSERT_GE(ancien.Insert(), 0);
  }
  Echeance({.numero = 1, .rang = 1, .jour = EDate(2026, 12, 10), .montant = 12.5});
  Echeance({.numero = 1, .rang = 2, .jour = EDate(2026, 12, 11), .montant = 7.25});
  Echeance({.numero = 2, .tiers = "C2", .jour = EDate(2026, 12, 12), .montant = 3.1});
  Echeance({.numero = 3, .jour = EDate(2026, 12, 13), .montant = 4});
  const double solde = Solde("C1");
  const auto liens = [] { return CEchLink().GetNbTotalDatas(true); };
  // An unwritten payment of C1 numbered `numero`, as the run writes it.
  const auto paiement = [](int32_t numero) {
    std::vector<uint8_t> p(CPaiement::kTailleRecord);
    p[P::Origine.offset] = CPaiement::origineVente;
    std::strcpy(reinterpret_cast<char*>(p.data() + P::CodeTiers.offset), "C1");
    RecordPut<int32_t>(p.data(), P::NumPaiement.offset, numero);
    RecordPut<double>(p.data(), P::PosPaiement.offset, DBL_MAX);
    return p;
  };
  // Refused: a link left for C1's third number of the run and invoice 3's
  // due date.
  long orphelin = -1;
  {
    CGEcheance ech;
    ech.SetReadLinks(false);
    long e = ech.GetFirst(0);
    while (e >= 0 && RecordGet<int32_t>(Rec(ech), CGEcheance::kNumeroPiece) != 3) e = ech.GetNext();
    ASSERT_GE(e, 0);
    CEchLink lien;
    ASSERT_GE(orphelin = lien.CreerLien(CPaiement::origineVente, paiement(9).data(), Rec(ech), false), 0);
  }
  {
    GenerationReglements run(Choix());
    ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
    Cocher(run);
    EXPECT_EQ(run.Generer(nullptr), -1);
    EXPECT_EQ(Texts().size(), 1u) << "the failure is told";
  }
  EXPECT_EQ(Paiements(), 1);
  EXPECT_EQ(liens(), 1) << "the link left alone";
  for (int32_t numero : {1, 2, 3}) EXPECT_DOUBLE_EQ(Regle(numero, 1), 0) << numero;
  EXPECT_DOUBLE_EQ(Solde("C1"), solde);
  EXPECT_EQ(Verrous(), 0);
  EXPECT_FALSE(CPaiement().IsInTransaction());
  {
    CEchLink lien;
    ASSERT_TRUE(lien.DeleteOne(orphelin));
  }
  {
    GenerationReglements run(Choix());
    ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
    Cocher(run);
    EXPECT_EQ(run.Generer(nullptr), 4);
  }
  EXPECT_EQ(Texts().size(), 1u) << "the refusal's alone";
  EXPECT_EQ(liens(), 4);
  // By party and number: C1's 6 (before the run), 7, 8 and 9; C2's first.
  const struct {
    const char* tiers;
    int32_t numero;
    EDate echeance;
  } attendus[] = {{"C1", 6, EDate()},
                  {"C1", 7, EDate(2026, 12, 10)},
                  {"C1", 8, EDate(2026, 12, 11)},
                  {"C1", 9, EDate(2026, 12, 13)},
                  {"C2", 2, EDate(2026, 12, 12)}};
  CPaiement paiements;
  paiements.SetReadLinks(false);
  CEchLink lien;
  size_t i = 0;
  for (long p = paiements.GetFirst(CPaiement::kCleNumero); p >= 0; p = paiements.GetNext(), ++i) {
    ASSERT_LT(i, std::size(attendus));
    const uint8_t* r = Rec(paiements);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + P::CodeTiers.offset)), attendus[i].tiers) << i;
    EXPECT_EQ(RecordGet<int32_t>(r, P::NumPaiement.offset), attendus[i].numero) << i;
    if (i == 0) continue;
    EXPECT_EQ(RecordGet<EDate>(r, P::DateEcheance.offset), attendus[i].echeance) << i;
    long l = lien.GetFirstLienPaiement(r);
    EXPECT_GE(l, 0) << i;
    EXPECT_LT(lien.GetNext(), 0) << "one link: " << i;
  }
  EXPECT_EQ(i, std::size(attendus));
}

TEST_F(GenerationReglementsRun, ACancelOrAFailedWriteLeavesNoPaymentAndEveryDocumentReleased) {
  Echeance({.numero = 1, .rang = 1, .montant = 12.5});
  Echeance({.numero = 1, .rang = 2, .montant = 7.25});
  Client("C3", "");
  Echeance({.numero = 2, .tiers = "C3", .montant = 3.1});
  const double solde = Solde("C1");
  // Nothing ticked, or the dialog cancelled: the run ends unwritten.
  {
    GenerationReglements run(Choix());
    ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
    EXPECT_EQ(Verrous(), 2);
  }
  EXPECT_EQ(Paiements(), 0);
  EXPECT_EQ(Verrous(), 0);
  // A cancel during the writes.
  {
    GenerationReglements run(Choix());
    ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
    Cocher(run);
    int vus = 0;
    EXPECT_EQ(run.Generer(nullptr, [&vus](const Chaine&) { return ++vus < 3; }), -1);
    EXPECT_TRUE(Texts().empty()) << "a cancel is not told";
  }
  // The third write fails: its customer was removed meanwhile.
  {
    GenerationReglements run(Choix());
    ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
    Cocher(run);
    GDataTable clients(CClient::kTableId);
    ASSERT_GE(clients.GetEqual(0, "C3\0\0\0\0\0\0\0\0", CClient::kCodeSize), 0);
    ASSERT_TRUE(clients.DeleteOne());
    EXPECT_EQ(run.Generer(nullptr), -1);
    EXPECT_EQ(Texts().size(), 1u) << "the failure is told";
  }
  EXPECT_EQ(Paiements(), 0);
  EXPECT_DOUBLE_EQ(Regle(1, 1), 0);
  EXPECT_DOUBLE_EQ(Regle(1, 2), 0);
  EXPECT_DOUBLE_EQ(Solde("C1"), solde);
  EXPECT_EQ(Verrous(), 0);
  EXPECT_FALSE(CPaiement().IsInTransaction());
  // The writes' joined transactions end with the run.
  if (auto* base = dynamic_cast<ESqliteDatabase*>(ESchema::GetCurrent()->GetDatabase())) {
    EXPECT_FALSE(base->IsJoinNested());
  }
}

// Held beyond the first group of locks: those taken are committed before
// the message, then released.
TEST_F(GenerationReglementsRun, ADocumentHeldElsewhereStopsThePreparation) {
  constexpr int32_t kDocuments = 300;
  for (int32_t n = 1; n <= kDocuments; ++n) Echeance({.numero = n});
  const long held = CPiece().GetPiece(TypePiece::kFacture, "F", 290);
  ASSERT_GE(held, 0);
  OtherStation other(dossier.Folder(), [held] {
    CPiece pieces;
    return !pieces.IsPieceVerrouillee(nullptr, held, false, false);
  });
  ASSERT_TRUE(other.IsReady());
  {
    GenerationReglements run(Choix());
    EXPECT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::arretee);
    EXPECT_EQ(Texts().size(), 1u) << "the lock's message";
    EXPECT_LT(run.NombreVerrous(), static_cast<size_t>(kDocuments));
    EXPECT_GT(run.NombreVerrous(), 0u);
    EXPECT_EQ(Verrous(), static_cast<long>(run.NombreVerrous()) + 1) << "those taken, committed, and the other station's";
    EXPECT_FALSE(CPaiement().IsInTransaction());
  }
  EXPECT_EQ(Paiements(), 0);
  EXPECT_EQ(Verrous(), 1) << "only the other station's";
}

// The locks are committed by groups of documents: every one is there once
// the preparation ends, and none is left after the run.
TEST_F(GenerationReglementsRun, ManyDocumentsAreLockedByGroupsAndAllReleased) {
  constexpr int32_t kDocuments = 300;
  for (int32_t n = 1; n <= kDocuments; ++n) Echeance({.numero = n});
  // Whether another station can take the record of the last document the
  // run locks.
  const long derniere = CPiece().GetPiece(TypePiece::kFacture, "F", kDocuments);
  ASSERT_GE(derniere, 0);
  const std::function<bool()> prendre = [derniere] {
    CPiece pieces;
    return pieces.GDataTable::Lock(derniere, false) >= 0;
  };
  const auto libre = [&] { return OtherStation(dossier.Folder(), prendre).IsReady(); };
  {
    GenerationReglements run(Choix());
    ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
    EXPECT_EQ(run.NombreVerrous(), static_cast<size_t>(kDocuments));
    EXPECT_EQ(Verrous(), kDocuments);
    EXPECT_FALSE(CPaiement().IsInTransaction()) << "every group committed";
    EXPECT_FALSE(libre());
  }
  EXPECT_EQ(Verrous(), 0);
  EXPECT_TRUE(libre()) << "its record lock let go too";
}

TEST_F(GenerationReglementsRun, TheChoiceIsHandedOverToTheRemittanceWindows) {
  ChoixGeneration choix = Choix(2);
  choix.modeDe = choix.modeA = "ZPR";
  choix.Memoriser();
  remise_bq::Reprise r = remise_bq::PrendreReprise(Chaine("Générer Règlements/Client"), true);
  EXPECT_EQ(std::string(r.mode.GetString()), "ZPR");
  EXPECT_EQ(r.date, EDate(2027, 1, 5));
  EXPECT_EQ(std::string(r.devise.GetString()), "EUR");
  EXPECT_EQ(r.type, 2);
  // Two codes name no mode; the suppliers have their key.
  choix.sorte = ChoixGeneration::kFournisseurs;
  choix.modeA = "ZZZ";
  choix.type = 8;
  choix.Memoriser();
  r = remise_bq::PrendreReprise(Chaine("Générer Règlements/Fourn"), true);
  EXPECT_TRUE(r.mode.IsEmpty());
  EXPECT_EQ(r.type, 8);
  EXPECT_TRUE(remise_bq::PrendreReprise(Chaine("Générer Règlements/Client"), true).mode.IsEmpty());
}

// --- The validation dialog ------------------------------------------------------------

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "framework/quenti/EIBAN.h"
#include "management/payments/CRemiseBqDlgs.h"
#include "management/wizards/CValiderRegDlg.h"
#include <QTimer>
#include "tests/fixtures/FrenchFormats.h"

namespace {

int PlaceValidation(EGrid& grille, uint32_t champ) {
  for (int i = 0; i < grille.GetNbCols(); ++i)
    if (grille.GetColId(i) == champ) return i;
  return -1;
}

}  // namespace

TEST_F(GenerationReglementsRun, TheCountAndTotalFollowEveryTickAndEdit) {
  const FrenchFormats french;
  Echeance({.numero = 1, .montant = 12.5});
  Echeance({.numero = 2, .montant = 7.25});
  Echeance({.numero = 3, .montant = 3.1});
  GenerationReglements run(Choix(2));
  ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
  CValiderRegDlg dialogue(run, nullptr);
  dialogue.show();
  QApplication::processEvents();
  EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Génération automatique des paiements (Prélèvement)"));
  EGrid& grille = dialogue.GetGrille();
  ASSERT_EQ(grille.GetNbRows(), 3);
  EXPECT_EQ(grille.GetNbCols(), 14) << "a direct debits' run shows the bank columns";
  const int coche = PlaceValidation(grille, P::TickDialogValidation.id);
  ASSERT_GE(coche, 0);
  EXPECT_FALSE(dialogue.GetBouton(CValiderRegDlg::IDC_DEPOINTER)->isEnabled());
  EXPECT_FALSE(dialogue.GetBouton(1)->isEnabled()) << "nothing ticked, no OK";
  for (int row = 0; row < 3; ++row) grille.OnCellPressed(row, coche);
  EXPECT_EQ(dialogue.GetNombre(), 3);
  EXPECT_EQ(dialogue.GetTotalLabel()->text(), QStringLiteral("22,85"));
  EXPECT_TRUE(dialogue.GetBouton(1)->isEnabled());
  // The second to 10: the old amount out, the new one in.
  ASSERT_TRUE(grille.SetFocus(1, P::Montant.id));
  ASSERT_TRUE(grille.EditCurrent());
  auto* montant = qobject_cast<QLineEdit*>(grille.GetEditor());
  ASSERT_TRUE(montant);
  montant->selectAll();
  QTest::keyClicks(montant, "10");
  ASSERT_TRUE(grille.SaveCurrent());
  EXPECT_EQ(dialogue.GetNombre(), 3);
  EXPECT_EQ(dialogue.GetTotalLabel()->text(), QStringLiteral("25,60"));
  // Unticking the first takes its 12.50 back; untick all, tick all.
  grille.OnCellPressed(0, coche);
  EXPECT_EQ(dialogue.GetNombre(), 2);
  EXPECT_EQ(dialogue.GetTotalLabel()->text(), QStringLiteral("13,10"));
  dialogue.GetBouton(CValiderRegDlg::IDC_DEPOINTER)->click();
  EXPECT_EQ(dialogue.GetNombre(), 0);
  EXPECT_EQ(dialogue.GetTotalLabel()->text(), QStringLiteral("0,00"));
  EXPECT_FALSE(dialogue.GetBouton(1)->isEnabled());
  dialogue.GetBouton(CValiderRegDlg::IDC_POINTER)->click();
  EXPECT_EQ(dialogue.GetNombre(), 3);
  EXPECT_EQ(dialogue.GetTotalLabel()->text(), QStringLiteral("25,60"));
  // OK asks first; No stays, Yes hands the ticks and the edit to the run.
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  dialogue.GetBouton(1)->click();
  EXPECT_TRUE(dialogue.isVisible());
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dialogue.GetBouton(1)->click();
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Confirmez-vous l'opération ?", "Confirmez-vous l'opération ?"}));
  EXPECT_EQ(run.Generer(nullptr), 3);
  EXPECT_DOUBLE_EQ(Regle(2, 1), 10) << "the edited amount";
}

TEST_F(GenerationReglementsRun, CancelLeavesNothingAndAnEmptyGridGreysItsMenu) {
  {
    Echeance({.numero = 1, .montant = 12.5});
    GenerationReglements run(Choix());
    ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
    CValiderRegDlg dialogue(run, nullptr);
    dialogue.show();
    QApplication::processEvents();
    EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Génération automatique des paiements")) << "\"Tous\"";
    EXPECT_EQ(dialogue.GetGrille().GetNbCols(), 7);
    // OK with nothing ticked does nothing.
    dialogue.GetBouton(1)->setEnabled(true);
    dialogue.GetBouton(1)->click();
    EXPECT_TRUE(dialogue.isVisible());
    EXPECT_TRUE(Texts().empty());
    dialogue.GetBouton(CValiderRegDlg::IDC_POINTER)->click();
    dialogue.GetBouton(2)->click();
    EXPECT_EQ(dialogue.result(), QDialog::Rejected);
    EXPECT_EQ(Verrous(), 1);
  }
  EXPECT_EQ(Paiements(), 0);
  EXPECT_EQ(Verrous(), 0) << "every document released";
  // An empty grid: every entry of its menu greyed.
  GenerationReglements vide(Choix(18));
  EXPECT_EQ(vide.Preparer(nullptr), GenerationReglements::Preparation::aucune);
  CValiderRegDlg dialogue(vide, nullptr);
  dialogue.show();
  QApplication::processEvents();
  EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Génération automatique des paiements (Chèque-Vacances)"));
  dialogue.m_choisirMenu = [](const std::vector<std::pair<int, bool>>&, QPoint) { return 0; };
  dialogue.OnMenu(QPoint(5, 5), false);
  ASSERT_EQ(dialogue.GetDernierMenu().size(), 4u);
  for (const auto& [id, actif] : dialogue.GetDernierMenu()) EXPECT_FALSE(actif) << id;
}

TEST_F(GenerationReglementsRun, ADirectDebitsLayoutIsNotAChequesLayout) {
  EXPECT_NE(CValiderRegDlg::CleDisposition(2), CValiderRegDlg::CleDisposition(0));
  EXPECT_EQ(CValiderRegDlg::CleDisposition(1), CValiderRegDlg::CleDisposition(2));
  EXPECT_EQ(CValiderRegDlg::CleDisposition(0), CValiderRegDlg::CleDisposition(ChoixGeneration::kTousTypes));
  Echeance({.numero = 1, .mode = "ZPR"});
  Echeance({.numero = 2, .mode = "ZCH"});
  auto colonnes = [](int type, const std::function<void(CValiderRegDlg&)>& changer) {
    GenerationReglements run(Choix(type));
    EXPECT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
    CValiderRegDlg dialogue(run, nullptr);
    dialogue.show();
    QApplication::processEvents();
    const int n = dialogue.GetGrille().GetNbCols();
    if (changer) changer(dialogue);
    dialogue.reject();
    return n;
  };
  // A direct debits' run without its IBAN column, kept...
  EXPECT_EQ(colonnes(2, [](CValiderRegDlg& d) { d.GetGrille().RemoveCol(P::IBAN.id); }), 14);
  EXPECT_EQ(colonnes(2, {}), 13);
  // ...is not a cheques' run's.
  EXPECT_EQ(colonnes(0, {}), 7);
}

TEST_F(GenerationReglementsRun, TheBankOfTheFocusedProposalIsChangedFromTheMenu) {
  Echeance({.numero = 1, .tiers = "C2"});
  GenerationReglements run(Choix());
  ASSERT_EQ(run.Preparer(nullptr), GenerationReglements::Preparation::proposee);
  CValiderRegDlg dialogue(run, nullptr);
  dialogue.show();
  QApplication::processEvents();
  ASSERT_TRUE(dialogue.GetGrille().SetFocus(0, P::Montant.id));
  // Types an IBAN in the bank dialog, then OK.
  QTimer::singleShot(0, [] {
    for (int i = 0; i < 200; ++i) {
      if (auto* banque = dynamic_cast<CModifRIBDlg*>(QApplication::activeModalWidget())) {
        banque->GetIban()->setText(QStringLiteral("FR7630006000011234567890189"));
        banque->accept();
        return;
      }
      QTest::qWait(10);
    }
  });
  dialogue.m_choisirMenu = [](const std::vector<std::pair<int, bool>>& entrees, QPoint) {
    for (const auto& [id, actif] : entrees)
      if (id == CValiderRegDlg::ID_MODIFIER_BANQUE) {
        EXPECT_TRUE(actif);
      }
    return static_cast<int>(CValiderRegDlg::ID_MODIFIER_BANQUE);
  };
  dialogue.OnMenu(QPoint(5, 5), false);
  CPaiementTempValidRegl& t = run.Propositions();
  ASSERT_GE(t.GetFirst(0), 0);
  const EIBAN attendu{Chaine("FR7630006000011234567890189")};
  EXPECT_EQ(std::memcmp(Rec(t) + P::IBAN.offset, &attendu, sizeof attendu), 0) << "written back to the proposal";
}

// --- The wizard and the command --------------------------------------------------------------

#include <QComboBox>
#include <QRadioButton>
#include <QTimer>

#include "business/company/CHistDev.h"
#include "management/wizards/CWizGenererRegl.h"
#include "reports/framework/COptionFournisseur.h"

namespace {
unsigned PageRegl(CWizPropertySheet& w) { return w.GetActivePage()->GetTemplateId(); }
}  // namespace

TEST_F(GenerationReglementsRun, ThePagesFollowTheKindItsRightAndTheTypeOfTheKind) {
  EWistral::SetCurrentUser("U1", {39});
  CWizGenererRegl wizard(nullptr);
  wizard.show();
  QApplication::processEvents();
  ASSERT_EQ(PageRegl(wizard), 4629u);
  QWidget* page = wizard.GetActivePage();
  auto* clients = page->findChild<QRadioButton*>(u"ctl26437"_qs);
  auto* fournisseurs = page->findChild<QRadioButton*>(u"ctl25516"_qs);
  ASSERT_TRUE(clients && fournisseurs);
  EXPECT_TRUE(clients->isChecked());
  EXPECT_FALSE(clients->isEnabled()) << "no right 31";
  EXPECT_EQ(wizard.GetWizardButtons(), 0) << "customers without their right";
  EXPECT_FALSE(wizard.PressNext());
  fournisseurs->click();
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kNext);
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(PageRegl(wizard), 4633u);
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(PageRegl(wizard), 4634u);
  EXPECT_EQ(wizard.m_choix.type, 8) << "transfers for suppliers, none stored yet";
  ASSERT_TRUE(wizard.PressBack());
  EXPECT_EQ(PageRegl(wizard), 4633u);
  EWistral::ResetCurrentUser();
  ASSERT_TRUE(wizard.PressBack());
  EXPECT_EQ(PageRegl(wizard), 4629u);
  EXPECT_TRUE(clients->isEnabled());
  // Customers: their page, then the modes with direct debits.
  clients->click();
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(PageRegl(wizard), 4630u);
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(PageRegl(wizard), 4634u);
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(PageRegl(wizard), 4631u);
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
  ASSERT_TRUE(wizard.PressFinish());
  EXPECT_EQ(wizard.m_choix.sorte, ChoixGeneration::kClients);
  EXPECT_EQ(wizard.m_choix.type, 2);
  EXPECT_TRUE(wizard.m_choix.datePaiement.IsValid());
}

TEST_F(GenerationReglementsRun, TheCommandProposesValidatesWritesAndOffersTheRemittance) {
  EDate aujourdhui;
  aujourdhui.Today();
  char devise[CHistDev::kTailleCode + 1] = {};
  CHistDev::GetDeviseDossier(devise);
  Echeance({.numero = 1, .jour = aujourdhui, .montant = 12.5, .devise = devise});
  Echeance({.numero = 2, .jour = aujourdhui, .montant = 7.25, .devise = devise});
  // The wizard finished, then every proposal ticked and confirmed.
  auto* timer = new QTimer;
  timer->setInterval(10);
  int etape = 0;
  QObject::connect(timer, &QTimer::timeout, [&etape, timer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* w = dynamic_cast<CWizGenererRegl*>(modal); w && w->isVisible() && etape == 0) {
      etape = 1;
      w->PressNext();
      w->PressNext();
      w->PressNext();
      w->PressFinish();
    } else if (auto* d = dynamic_cast<CValiderRegDlg*>(modal); d && d->isVisible() && etape == 1) {
      etape = 2;
      timer->stop();
      timer->deleteLater();
      d->GetBouton(CValiderRegDlg::IDC_POINTER)->click();
      d->GetBouton(1)->click();
    }
  });
  timer->start();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);  // the confirmation
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);  // the remittance
  std::vector<int> remises;
  CWizGenererRegl::Executer(nullptr, [&remises](int commande) { remises.push_back(commande); });
  EXPECT_EQ(etape, 2);
  EXPECT_EQ(Paiements(), 2);
  EXPECT_EQ(Verrous(), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Confirmez-vous l'opération ?",
                                               "2 ligne(s) de paiement générée(s).\nVoulez-vous effectuer une remise en banque ?"}));
  EXPECT_EQ(remises, std::vector<int>{5748});
  // What the remittance window takes over.
  const remise_bq::Reprise r = remise_bq::PrendreReprise(Chaine("Générer Règlements/Client"), true);
  EXPECT_EQ(r.type, 2);
  EXPECT_EQ(r.date, aujourdhui);
}
