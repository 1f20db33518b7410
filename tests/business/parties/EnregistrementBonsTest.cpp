// The vouchers and credit notes an invoice's payments spend, rewritten by
// the invoice's save.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/parties/CClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/Avoirs.h"
#include "dict/BonAchats.h"
#include "tests/business/catalogue/StationBeside.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/CopieFacture.h"
#include "tests/fixtures/Engine.h"

namespace enregistrement_bons_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// How a payment names what it spends: a voucher by its usage reference, a
// credit note by the reference it is used under.
struct Titre {
  const char* nom;
  uint8_t nature;
  int table;
  int cle;  // length of key 0, whose first byte the test sets
  int reference;  // offset of the payment's reference
  int montant;
  int etat;
  int32_t regle;  // the state the save leaves
};
const Titre kTitres[] = {
    {"voucher", 15, dict::BonAchats::kTableId, dict::BonAchats::Key0.length, dict::BonAchats::ReglPrefixe.offset, dict::BonAchats::Montant.offset,
     dict::BonAchats::EtatBon.offset, 5},
    {"credit note", 16, dict::Avoirs::kTableId, dict::Avoirs::Key0.length, dict::Avoirs::UtilPrefixe.offset, dict::Avoirs::Montant.offset,
     dict::Avoirs::EtatAvoir.offset, 2},
};

// The record of `t` (the only one), its amount and state.
std::pair<double, int32_t> Lire(const Titre& t) {
  GDataTable table(t.table);
  EXPECT_GE(table.GetFirst(0), 0);
  return {RecordGet<double>(R(table), t.montant), RecordGet<int32_t>(R(table), t.etat)};
}

// A new invoice of C1 in `copie` (its header in `pieces`' buffer) paid
// 50 with `t`, and the record of `t` it spends, of 50.
void Preparer(PartiesDossier& dossier, const Titre& t, CPiece& pieces, CPieceTemp& copie) {
  OffscreenApp();
  ASSERT_TRUE(dossier.IsReady());
  RegisterPartyEffects();
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  const double paiements[] = {50};
  ASSERT_TRUE(essai::RemplirCopieFacture(pieces, copie, dossier.SocieteRecord(), 0, [](uint8_t*, int) {}, paiements));
  CPaiement& paiement = *copie.GetPaiements();
  ASSERT_GE(paiement.GetFirst(CPaiement::kCleDocument), 0);
  R(paiement)[CPaiement::kNature] = t.nature;
  ASSERT_GE(paiement.GDataTable::Update(), 0);
  GDataTable titres(t.table);
  titres.InitBuffer();
  uint8_t* b = R(titres);
  b[0] = 3;  // a key 0 of its own
  std::memcpy(b + t.reference, R(paiement) + CPaiement::kPrefixePiece, 8);
  std::memcpy(b + t.reference + 8, R(paiement) + CPaiement::kNumPaiement, 12);
  RecordPut<double>(b, t.montant, 50);
  ASSERT_GE(titres.Insert(), 0);
}

// The record of `t` read with its row locked, its amount set to 60, inside
// a transaction beside others of `table` (made here): as a writer beside
// others rewrites it.
bool Reecrire(std::unique_ptr<GDataTable>& table, const Titre& t) {
  table = std::make_unique<GDataTable>(t.table);
  table->LockRowsRead(true);
  if (!table->StartConcurrentTransaction()) return false;
  const uint8_t cle[8] = {3};
  const long pos = table->GetEqual(0, cle, t.cle);
  RecordPut<double>(R(*table), t.montant, 60);
  return pos >= 0 && table->Update(pos) >= 0;
}

}  // namespace

// A station holding the voucher (or credit note) an invoice's payment
// spends, rewriting its amount, while the invoice (without lines, so that
// nothing else of the save waits) is saved beside it: the save waits for
// that station's end, then settles the record as that station left it;
// neither the amount nor the settlement is lost.
TEST(EnregistrementBons, ASaveSettlesTheVoucherItSpendsAsAnotherStationLeftIt) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  for (const Titre& t : kTitres) {
    SCOPED_TRACE(t.nom);
    PartiesDossier dossier;
    CPiece pieces;
    CPieceTemp copie;
    ASSERT_NO_FATAL_FAILURE(Preparer(dossier, t, pieces, copie));
    std::unique_ptr<GDataTable> theirs;
    StationBeside other(dossier.Folder(), {[&] { return Reecrire(theirs, t); },
                                           [&] {
                                             std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                             return theirs->CloseTransaction();
                                           }});
    ASSERT_TRUE(other.IsReady());
    other.Next();
    ASSERT_TRUE(other.Done(1));
    other.Next();
    ASSERT_TRUE(pieces.StartConcurrentTransaction());
    ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
    ASSERT_TRUE(pieces.CloseTransaction());
    EXPECT_TRUE(other.Done(2));
    EXPECT_EQ(Lire(t), std::make_pair(60.0, t.regle));
  }
}

// A save refused after its payments (the customer's figures not written),
// its transaction beside others rolled back: the voucher or credit note is
// as it was, and a station beside takes and rewrites it at once.
TEST(EnregistrementBons, ARefusedSaveLeavesTheVoucherAsItWasAndHeldByNone) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  for (const Titre& t : kTitres) {
    SCOPED_TRACE(t.nom);
    PartiesDossier dossier;
    CPiece pieces;
    CPieceTemp copie;
    ASSERT_NO_FATAL_FAILURE(Preparer(dossier, t, pieces, copie));
    PartyEffects::SetMajCumulsClient([](uint8_t*, bool, double, bool) { return false; });
    ASSERT_TRUE(pieces.StartConcurrentTransaction());
    EXPECT_FALSE(pieces.EnregistrerCopieTravail(false, copie));
    ASSERT_TRUE(pieces.AbortTransaction());
    RegisterPartyEffects();
    EXPECT_EQ(Lire(t), std::make_pair(50.0, 0));
    std::unique_ptr<GDataTable> theirs;
    StationBeside other(dossier.Folder(), {[&] { return Reecrire(theirs, t) && theirs->CloseTransaction(); }});
    ASSERT_TRUE(other.IsReady());
    other.Next();
    EXPECT_TRUE(other.Done(1, std::chrono::seconds(3)));
    EXPECT_EQ(Lire(t), std::make_pair(60.0, 0));
  }
}

}  // namespace enregistrement_bons_test
