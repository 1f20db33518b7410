// The rules of the payment lines: numbering and positions, the mandate of
// a direct debit, conversions and a rate of 0, the due dates a new payment
// may settle, the write with its allocation and balance, the refusals of
// a deletion.
#include "business/payments/CLignesReglements.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "business/company/CHistDev.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CClient.h"
#include "dict/Client.h"
#include "dict/Paiement.h"
#include "framework/quenti/EIBAN.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "tests/business/company/CurrencyFixtures.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

using P = CPaiement;
namespace DP = dict::Paiement;

class LignesReglements : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    CClient clients;
    clients.InitBuffer();
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(c + CClient::kCode), "C1");
    std::strcpy(reinterpret_cast<char*>(c + dict::Client::RefMandat0.offset), "RUM-0001");
    RecordPut<EDate>(c, dict::Client::DateSignatureMandat0.offset, EDate(2025, 6, 1));
    c[dict::Client::SequenceMandat0.offset] = 3;
    ASSERT_GE(clients.Insert(), 0);
    for (auto [code, nature] : {std::pair{"ZCH", 1}, std::pair{"ZPR", 2}}) {
      CModeRegl modes;
      modes.InitBuffer();
      auto* m = static_cast<uint8_t*>(modes.GetBuffer());
      std::strcpy(reinterpret_cast<char*>(m + CModeRegl::kCode), code);
      m[CModeRegl::kNature] = static_cast<uint8_t>(nature);
      ASSERT_GE(modes.Insert(), 0);
    }
  }
  std::vector<uint8_t> Ligne(double montant, const char* mode = "ZCH") {
    std::vector<uint8_t> l(P().GetSizeBuffer(), 0);
    lignes.NouvelleLigne(l.data(), nullptr, nullptr);
    std::strcpy(reinterpret_cast<char*>(l.data() + P::kCodeModeRegl), mode);
    RecordPut<double>(l.data(), P::kMontant, montant);
    RecordPut<double>(l.data(), P::kMontantDevise, montant);
    return l;
  }
  long Echeance(int32_t numero, double montant) {
    CGEcheance ech;
    ech.InitBuffer();
    auto* e = static_cast<uint8_t*>(ech.GetBuffer());
    e[CGEcheance::kTypePiece] = TypePiece::kFacture;
    e[CGEcheance::kPrefixePiece] = 'F';
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, numero);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, 1);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeTiers), "C1");
    RecordPut<double>(e, CGEcheance::kMontant, montant);
    RecordPut<double>(e, CGEcheance::kMontantDevise, montant);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDeviseEcheance), "EUR");
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDevisePiece), "EUR");
    return ech.Insert();
  }
  static double Solde() {
    CClient clients;
    EXPECT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", CClient::kCodeSize), 0);
    return RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kSolde);
  }
  static long NbPaiements() { return P().GetNbTotalDatas(true); }

  DocumentsDossier dossier;
  CLignesReglements lignes{CAffectationPaiement::kClient, Chaine("C1"), Chaine("EUR")};
};

// A first payment is numbered 2 at the end; a line inserted before another
// takes its number, halfway from the previous line of that number, else
// half its position; halfway between the two largest positions stays
// finite. The Delete key on the line not yet written does nothing.
TEST_F(LignesReglements, NewLinesAreNumberedAndPlaced) {
  std::vector<uint8_t> premiere = Ligne(10);
  EXPECT_EQ(RecordGet<int32_t>(premiere.data(), P::kNumPaiement), 2);
  EXPECT_EQ(RecordGet<double>(premiere.data(), P::kPosPaiement), DBL_MAX);
  EXPECT_DOUBLE_EQ(RecordGet<double>(premiere.data(), P::kTaux), 1.0);
  std::vector<uint8_t> precedente(premiere.size(), 0), suivante(premiere.size(), 0), l(premiere.size(), 0);
  const struct {
    const char* cas;
    int32_t numeroAvant, numeroApres;
    double avant, apres, attendu;
  } cas[] = {{"other numbers", 3, 4, 8, 10, 5},
             {"same number", 4, 4, 8, 10, 9},
             {"the largest positions", 4, 4, DBL_MAX, DBL_MAX, DBL_MAX}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    RecordPut<int32_t>(precedente.data(), P::kNumPaiement, c.numeroAvant);
    RecordPut<double>(precedente.data(), P::kPosPaiement, c.avant);
    RecordPut<int32_t>(suivante.data(), P::kNumPaiement, c.numeroApres);
    RecordPut<double>(suivante.data(), P::kPosPaiement, c.apres);
    std::fill(l.begin(), l.end(), 0);
    lignes.NouvelleLigne(l.data(), precedente.data(), suivante.data());
    EXPECT_EQ(RecordGet<int32_t>(l.data(), P::kNumPaiement), c.numeroApres);
    EXPECT_TRUE(std::isfinite(RecordGet<double>(l.data(), P::kPosPaiement)));
    EXPECT_EQ(RecordGet<double>(l.data(), P::kPosPaiement), c.attendu);
  }
  std::vector<uint8_t> vide(premiere.size(), 0);
  EXPECT_TRUE(CLignesReglements::IsLigneVide(vide.data()));
  EXPECT_FALSE(CLignesReglements::IsLigneVide(premiere.data()));
}

// A direct debit takes the customer's first mandate; another mode clears
// it; the mandate's cells follow the mode; an allocated payment keeps its
// date and mode editable only.
TEST_F(LignesReglements, TheModeSetsOrClearsTheMandateAndTheCellsFollow) {
  std::vector<uint8_t> l = Ligne(10);
  lignes.ChoisirMode(l.data(), Chaine("ZPR"));
  EXPECT_STREQ(reinterpret_cast<const char*>(l.data() + DP::RefMandat.offset), "RUM-0001");
  EXPECT_EQ(RecordGet<EDate>(l.data(), DP::Date2.offset), EDate(2025, 6, 1));
  EXPECT_EQ(l[DP::FinalRecurrentPremierOFF.offset], 3);
  EXPECT_TRUE(lignes.IsEditable(l.data(), CLignesReglements::colRefMandat));
  lignes.ChoisirMode(l.data(), Chaine("ZCH"));
  EXPECT_STREQ(reinterpret_cast<const char*>(l.data() + DP::RefMandat.offset), "");
  EXPECT_FALSE(RecordGet<EDate>(l.data(), DP::Date2.offset).IsValid());
  EXPECT_EQ(l[DP::FinalRecurrentPremierOFF.offset], 0);
  EXPECT_FALSE(lignes.IsEditable(l.data(), CLignesReglements::colRefMandat));
  RecordPut<int32_t>(l.data(), P::kNumLettrage, 10);
  EXPECT_TRUE(lignes.IsEditable(l.data(), CLignesReglements::colDate));
  EXPECT_FALSE(lignes.IsEditable(l.data(), CLignesReglements::colDevise));
  EXPECT_FALSE(lignes.IsEditable(l.data(), CLignesReglements::colMontant));
}

// Amounts between the two currencies; a currency without rate refuses the
// conversion with a message naming it and leaves the amount.
TEST_F(LignesReglements, AmountsAreConvertedAndARateOfZeroIsRefused) {
  ASSERT_GE(AjouterDevise("USD", "Dollar US"), 0);
  ASSERT_GE(AjouterDevise("XAF", "Franc CFA"), 0);
  EDate aujourdhui;
  aujourdhui.Today();
  CHistDev hist;
  ASSERT_GE(hist.SetTaux("USD", aujourdhui, 1.25), 0);
  std::vector<uint8_t> l = Ligne(0);
  RecordPut<double>(l.data(), P::kMontantDevise, 125.01);
  ASSERT_TRUE(lignes.ChoisirDevise(l.data(), Chaine("USD")).ok);
  const double taux = RecordGet<double>(l.data(), P::kTaux);
  ASSERT_GT(taux, 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l.data(), P::kMontant), std::round(125.01 / taux * 100) / 100);
  const CLignesReglements::Resultat refus = lignes.ChoisirDevise(l.data(), Chaine("XAF"));
  EXPECT_FALSE(refus.ok);
  EXPECT_NE(std::string(refus.message.GetString()).find("XAF"), std::string::npos);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l.data(), P::kMontant), std::round(125.01 / taux * 100) / 100);
}

// 80.00 with open due dates of 80.00 and 80.01 offers the first; written
// with it, the payment, the allocation and the balance go together; the
// same write refused halfway stores nothing.
TEST_F(LignesReglements, APaymentIsWrittenWithItsAllocationAndBalanceOrNotAtAll) {
  const long juste = Echeance(1, 80), autre = Echeance(2, 80.01);
  ASSERT_GE(autre, 0);
  std::vector<uint8_t> l = Ligne(80);
  EXPECT_EQ(lignes.Candidats(l.data()), (std::vector<long>{juste}));
  std::vector<uint8_t> sansMode = Ligne(80, "");
  EXPECT_FALSE(lignes.Ecrire(sansMode.data(), -1, -1, false).ok);
  std::vector<uint8_t> nul = Ligne(0);
  EXPECT_FALSE(lignes.Ecrire(nul.data(), -1, -1, false).ok);
  EXPECT_EQ(NbPaiements(), 0);

  // A link table that takes no more links: the allocation fails.
  CEchLink liens;
  liens.InitBuffer();
  ASSERT_GE(liens.Insert(), 0);
  const std::string table = liens.GetRubric()->GetName().GetString();
  ASSERT_TRUE(dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 0))"));
  const CLignesReglements::Resultat refus = lignes.Ecrire(l.data(), -1, juste, false);
  EXPECT_FALSE(refus.ok);
  EXPECT_FALSE(refus.message.IsEmpty());
  EXPECT_EQ(NbPaiements(), 0);
  EXPECT_DOUBLE_EQ(Solde(), 0);
  ASSERT_TRUE(dossier.Sql("DROP INDEX essai_refus"));

  ASSERT_TRUE(lignes.Ecrire(l.data(), -1, juste, false).ok);
  EXPECT_EQ(NbPaiements(), 1);
  EXPECT_DOUBLE_EQ(Solde(), 80);
  CGEcheance ech;
  ASSERT_GE(ech.RePos(juste), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(ech.GetBuffer()), CGEcheance::kMontantRegle), 80);
  P paiements;
  ASSERT_GE(paiements.RePos(lignes.PositionEcrite()), 0);
  EXPECT_NE(RecordGet<int32_t>(static_cast<const uint8_t*>(paiements.GetBuffer()), P::kNumLettrage), 0);
  // Written again for 90: the balance follows the difference.
  RecordPut<double>(l.data(), P::kMontant, 90);
  RecordPut<double>(l.data(), P::kMontantDevise, 90);
  ASSERT_TRUE(lignes.Ecrire(l.data(), lignes.PositionEcrite(), -1, false).ok);
  EXPECT_DOUBLE_EQ(Solde(), 90);
}

// A new payment written with its allocation is stored once, already
// carrying its due date's date and the allocated amounts; the customer's
// balance is read under the lock the write holds.
TEST_F(LignesReglements, ANewPaymentIsStoredOnceWithItsAllocation) {
  const long juste = Echeance(1, 80);
  CGEcheance ech;
  ASSERT_GE(ech.RePos(juste), 0);
  RecordPut<EDate>(static_cast<uint8_t*>(ech.GetBuffer()), CGEcheance::kDateEcheance, EDate(2026, 12, 31));
  ASSERT_GE(ech.Update(juste), 0);
  struct Ecritures {
    std::string table, clients;
    int insertions = 0, miseAJour = 0, lecturesClient = 0;
  } ecritures{P().GetRubric()->GetName().GetString(), CClient().GetRubric()->GetName().GetString()};
  auto* base = dynamic_cast<ESqliteDatabase*>(ESchema::GetCurrent()->GetDatabase());
  if (base)
    sqlite3_update_hook(
        base->Handle(),
        [](void* donnees, int op, const char*, const char* table, sqlite3_int64) {
          auto* e = static_cast<Ecritures*>(donnees);
          if (e->table != table) return;
          if (op == SQLITE_INSERT) ++e->insertions;
          if (op == SQLITE_UPDATE) ++e->miseAJour;
        },
        &ecritures);
  // The customer's record found by its code once, for its lock; its
  // balance read at the position held.
  if (base)
    sqlite3_trace_v2(
        base->Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* donnees, void*, void* x) {
          auto* e = static_cast<Ecritures*>(donnees);
          const std::string sql = static_cast<const char*>(x);
          if (sql.rfind("SELECT", 0) == 0 && sql.find("FROM \"" + e->clients + "\" WHERE k0") != std::string::npos)
            ++e->lecturesClient;
          return 0;
        },
        &ecritures);
  std::vector<uint8_t> l = Ligne(80);
  const bool ok = lignes.Ecrire(l.data(), -1, juste, false).ok;
  if (base) {
    sqlite3_update_hook(base->Handle(), nullptr, nullptr);
    sqlite3_trace_v2(base->Handle(), 0, nullptr, nullptr);
  }
  ASSERT_TRUE(ok);
  if (base) {
    EXPECT_EQ(ecritures.insertions, 1);
    EXPECT_EQ(ecritures.miseAJour, 0);
    EXPECT_EQ(ecritures.lecturesClient, 1);
  }
  P paiements;
  paiements.SetReadLinks(false);
  ASSERT_GE(paiements.RePos(lignes.PositionEcrite()), 0);
  const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
  EXPECT_EQ(RecordGet<EDate>(p, P::kDateEcheance), EDate(2026, 12, 31));
  EXPECT_DOUBLE_EQ(RecordGet<double>(p, P::kMontantAffecte), 80);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p, P::kMontantAffecteDevise), 80);
  EXPECT_EQ(RecordGet<EDate>(l.data(), P::kDateEcheance), EDate(2026, 12, 31));
  EXPECT_DOUBLE_EQ(Solde(), 80);
  // A position held that is no longer the customer's: refused, unchanged.
  CClient clients;
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "C1");
  EXPECT_FALSE(clients.MajSolde(5, true, 999999));
  EXPECT_DOUBLE_EQ(Solde(), 80);
}

// Deletion: refused for a transferred, a remitted, an allocated payment
// and one tied to an existing invoice (named); one whose document is gone
// goes, with its amount off the balance.
TEST_F(LignesReglements, DeletionRefusesWhatOthersRelyOn) {
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kFacture, "F", 7);
  std::strcpy(static_cast<char*>(pieces.GetBuffer()) + CPiece::kCodeTiers, "C1");
  ASSERT_GE(pieces.Insert(), 0);
  const auto ecrire = [&](const std::function<void(uint8_t*)>& completer) {
    std::vector<uint8_t> l = Ligne(20);
    completer(l.data());
    EXPECT_TRUE(lignes.Ecrire(l.data(), -1, -1, false).ok);
    return lignes.PositionEcrite();
  };
  const struct {
    const char* cas;
    std::function<void(uint8_t*)> completer;
    bool supprime;
    const char* message;
  } cas[] = {
      {"transferred", [](uint8_t* p) { p[DP::MarqueTransfertCompta2.offset] = 1; }, false, "transférée en comptabilité"},
      {"remitted", [](uint8_t* p) { p[P::kRemisEnBanque] = 1; }, false, "déposée à l'encaissement"},
      {"tied to an invoice",
       [](uint8_t* p) {
         p[P::kTypePiece] = TypePiece::kFacture;
         p[P::kPrefixePiece] = 'F';
         RecordPut<int32_t>(p, P::kNumeroPiece, 7);
       },
       false, "Règlement lié à la pièce : "},
      {"allocated", [](uint8_t* p) { RecordPut<int32_t>(p, P::kNumLettrage, 12); }, false, ""},
      {"its document gone",
       [](uint8_t* p) {
         p[P::kTypePiece] = TypePiece::kFacture;
         p[P::kPrefixePiece] = 'F';
         RecordPut<int32_t>(p, P::kNumeroPiece, 8);
       },
       true, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    const long pos = ecrire(c.completer);
    ASSERT_GE(pos, 0);
    const double avant = Solde();
    const long nombre = NbPaiements();
    const CLignesReglements::Resultat r = lignes.Supprimer(pos);
    EXPECT_EQ(r.ok, c.supprime);
    EXPECT_NE(std::string(r.message.GetString()).find(c.message), std::string::npos) << r.message.GetString();
    if (!*c.message) {
      EXPECT_TRUE(r.message.IsEmpty());
    }
    EXPECT_EQ(NbPaiements(), c.supprime ? nombre - 1 : nombre);
    EXPECT_DOUBLE_EQ(Solde(), c.supprime ? avant - 20 : avant);
  }
}

// The IBAN rebuilt from its four French parts when they were changed;
// parts that are those of the IBAN (a foreign one too) or that make none
// leave it as it was.
TEST_F(LignesReglements, TheIbanIsRebuiltFromItsChangedParts) {
  const auto parts = [](uint8_t* l, const char* banque, const char* guichet, const char* compte, const char* cle) {
    RecordPutText(l, P::kCodeBanqueIBAN, P::kTailleCodeIBAN, banque);
    RecordPutText(l, P::kCodeGuichetIBAN, P::kTailleCodeIBAN, guichet);
    RecordPutText(l, P::kNumeroCompteIBAN, P::kTailleCompteIBAN, compte);
    RecordPutText(l, P::kCleIBAN, P::kTailleCleIBAN, cle);
  };
  const auto iban = [](const std::vector<uint8_t>& l) {
    return std::string(RecordGet<EIBAN>(l.data(), P::kIBAN).GetText().GetString());
  };
  std::vector<uint8_t> l = Ligne(10);
  parts(l.data(), "30006", "00001", "12345678901", "89");
  CLignesReglements::RebatirIBAN(l.data());
  EIBAN attendu;
  ASSERT_TRUE(attendu.SetRIB(Chaine("30006"), Chaine("00001"), Chaine("12345678901"), Chaine("89")));
  EXPECT_EQ(iban(l), attendu.GetText().GetString());
  EXPECT_EQ(iban(l).substr(0, 2), "FR");
  EXPECT_STREQ(reinterpret_cast<const char*>(l.data() + P::kIBANTexte), attendu.GetPrintable().GetString());

  // Another branch typed: the IBAN follows.
  parts(l.data(), "30006", "00002", "12345678901", "89");
  CLignesReglements::RebatirIBAN(l.data());
  EIBAN autre;
  ASSERT_TRUE(autre.SetRIB(Chaine("30006"), Chaine("00002"), Chaine("12345678901"), Chaine("89")));
  EXPECT_EQ(iban(l), autre.GetText().GetString());

  // Parts that make no bank identity: the IBAN stays.
  const std::vector<uint8_t> avant = l;
  parts(l.data(), "3X0A6", "", "", "");
  CLignesReglements::RebatirIBAN(l.data());
  EXPECT_EQ(iban(l), iban(avant));
  parts(l.data(), "", "", "", "");
  CLignesReglements::RebatirIBAN(l.data());
  EXPECT_EQ(iban(l), iban(avant));

  // A German IBAN with the parts read from it is not made French.
  const EIBAN allemand(Chaine("DE89370400440532013000"));
  ASSERT_TRUE(allemand.IsValid());
  RecordPut<EIBAN>(l.data(), P::kIBAN, allemand);
  const Chaine national = allemand.Content();
  parts(l.data(), national.Mid(0, 5).GetString(), national.Mid(5, 5).GetString(), national.Mid(10, 11).GetString(),
        national.Mid(21, 2).GetString());
  CLignesReglements::RebatirIBAN(l.data());
  EXPECT_EQ(iban(l), "DE89370400440532013000");
}

}  // namespace
