// Loyalty history: rewards recorded, used and given back, removed with
// their document, and the purge of duplicated records.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CHistFid.h"
#include "business/parties/RegisterPartyEffects.h"
#include "framework/orvasse/EDate.h"
#include "tests/business/parties/PartiesDossier.h"

namespace hist_fid_test {

namespace {

const EDate kJour(2026, 3, 10);
constexpr int kBons = 16967;

struct Piece {
  std::vector<uint8_t> r = std::vector<uint8_t>(CPiece::kTailleRecord);
  explicit Piece(int32_t numero, const char* client = "C1") {
    r[CPiece::kTypePiece] = 24;
    std::strcpy(reinterpret_cast<char*>(&r[CPiece::kPrefixePiece]), "T");
    RecordPut(r.data(), CPiece::kNumeroPiece, numero);
    RecordPut(r.data(), CPiece::kDatePiece, kJour);
    std::strcpy(reinterpret_cast<char*>(&r[CPiece::kCodeTiers]), client);
  }
  uint8_t* data() { return r.data(); }
};

class HistFidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    programmes.InitBuffer();
    auto* f = Programme();
    RecordPut<int16_t>(f, CFidelite::kCodeFidelite, 3);
    std::strcpy(reinterpret_cast<char*>(f + CFidelite::kLibelle), "Carte");
    RecordPut<int32_t>(f, CFidelite::kTypeGain, CFidelite::kGainBon);
    RecordPut(f, CFidelite::kSeuil, 100.0);
    RecordPut(f, CFidelite::kValeurGain, 10.0);
    f[CFidelite::kActive] = 1;
    ASSERT_GE(programmes.Insert(), 0);
  }
  uint8_t* Programme() { return static_cast<uint8_t*>(programmes.GetBuffer()); }
  // A purchase voucher of the programme in `etat`, spent by `piece` when given.
  void Bon(int32_t numero, int32_t etat, const uint8_t* piece = nullptr) {
    GDataTable bons(kBons);
    bons.InitBuffer();
    auto* b = static_cast<uint8_t*>(bons.GetBuffer());
    b[0] = 1;
    RecordPut(b, 1, numero);
    RecordPut<int16_t>(b, 111, 3);
    if (piece) std::memcpy(b + 133, piece + CPiece::kPrefixePiece, 8);
    RecordPut(b, 153, etat);
    ASSERT_GE(bons.Insert(), 0);
  }
  bool BonExiste(int32_t numero) {
    GDataTable bons(kBons);
    uint8_t cle[5] = {1};
    std::memcpy(cle + 1, &numero, 4);
    return bons.GetEqual(0, cle, 5) >= 0;
  }
  long Compter() { return histo.GetNbDatas(true); }

  PartiesDossier dossier;
  CFidelite programmes;
  CHistFid histo;
};

// A ticket that reaches the reward three times, with one open reward
// already recorded, adds two; programme 0 records nothing.
TEST_F(HistFidTest, RecordingCountsTheOpenRewards) {
  Piece ancien(1), ticket(2);
  ASSERT_TRUE(histo.Enregistrer(ancien.data(), Programme(), 1));
  ASSERT_TRUE(histo.Enregistrer(ticket.data(), Programme(), 3));
  EXPECT_EQ(Compter(), 3);
  EXPECT_EQ(histo.CompterNonUtilises("C1", 3), 3);
  EXPECT_TRUE(histo.ExisteFidelite(3));
  EXPECT_FALSE(histo.ExisteFidelite(4));

  std::vector<uint8_t> aucun(Programme(), Programme() + CFidelite::kTailleRecord);
  RecordPut<int16_t>(aucun.data(), CFidelite::kCodeFidelite, 0);
  ASSERT_TRUE(histo.Enregistrer(ticket.data(), aucun.data(), 2));
  EXPECT_EQ(Compter(), 3);

  ASSERT_GE(histo.GetFirst(0), 0);
  const auto* r = static_cast<const uint8_t*>(histo.GetBuffer());
  EXPECT_STREQ(reinterpret_cast<const char*>(r + CHistFid::kTextePiece), "T 1");
  EXPECT_STREQ(reinterpret_cast<const char*>(r + CHistFid::kTexteGain), "Bon d'achat");
}

// Using two vouchers of one programme in a ticket marks two rewards; giving
// them back clears both, and deleting them removes them.
TEST_F(HistFidTest, UseAndGiveBack) {
  Piece gagne(1), utilise(2);
  ASSERT_TRUE(histo.Enregistrer(gagne.data(), Programme(), 2));
  Bon(41, 2, utilise.data());
  Bon(42, 2, utilise.data());
  EXPECT_TRUE(histo.MarquerBonsUtilises(utilise.data(), true));
  EXPECT_EQ(RecordGet<int16_t>(utilise.data(), CPiece::kFideliteUtilisee), 3);
  EXPECT_EQ(histo.CompterNonUtilises("C1", 3), 0);

  histo.SetFilter(nullptr, 1);
  EXPECT_EQ(Compter(), 0);
  histo.SetFilter(nullptr, 0);
  std::vector<int32_t> bons;
  for (long p = histo.GetFirst(0); p >= 0; p = histo.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(histo.GetBuffer());
    bons.push_back(RecordGet<int32_t>(r, CHistFid::kNumBon));
    EXPECT_EQ(RecordGet<int32_t>(r, CHistFid::kNumeroUtilisation), 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(r + CHistFid::kTexteUtilisation), "T 2");
    EXPECT_EQ(std::strncmp(reinterpret_cast<const char*>(r + CHistFid::kValeurGain), "10.00 ", 6), 0);
  }
  EXPECT_EQ(bons, (std::vector<int32_t>{41, 42}));

  ASSERT_TRUE(histo.MarquerUtilisation(Programme(), nullptr, utilise.data(), 0, false, false));
  EXPECT_EQ(histo.CompterNonUtilises("C1", 3), 2);
  EXPECT_EQ(Compter(), 2);

  ASSERT_TRUE(histo.MarquerBonsUtilises(utilise.data(), true));
  ASSERT_TRUE(histo.MarquerUtilisation(Programme(), nullptr, utilise.data(), 0, false, true));
  EXPECT_EQ(Compter(), 0);
  EXPECT_FALSE(histo.IsInTransaction());
}

// A deleted document takes its open rewards, and their vouchers while
// they are only sold or expired; a used reward stays.
TEST_F(HistFidTest, DeletedDocumentTakesItsRewards) {
  Piece gagne(1), autre(5);
  ASSERT_TRUE(histo.Enregistrer(gagne.data(), Programme(), 1));
  ASSERT_TRUE(histo.Enregistrer(autre.data(), Programme(), 1));
  Bon(51, 3);
  ASSERT_TRUE(histo.MarquerUtilisation(Programme(), "C1", nullptr, 51, true, false));
  ASSERT_TRUE(histo.Enregistrer(gagne.data(), Programme(), 1));
  Bon(52, 5);
  ASSERT_TRUE(histo.MarquerUtilisation(Programme(), "C1", nullptr, 52, true, false));
  Piece utilise(9);
  ASSERT_TRUE(histo.Enregistrer(gagne.data(), Programme(), 1));
  ASSERT_TRUE(histo.MarquerUtilisation(Programme(), "C1", utilise.data(), 0, true, false));
  ASSERT_EQ(Compter(), 4);

  ASSERT_TRUE(histo.SupprimerPiece(gagne.data()));
  EXPECT_FALSE(histo.IsInTransaction());
  EXPECT_EQ(histo.GetFilterKind(), 0);
  EXPECT_FALSE(BonExiste(51));
  EXPECT_TRUE(BonExiste(52));
  // The reward of the other document and the one already used stay.
  EXPECT_EQ(Compter(), 2);
}

// The customer's counters mark the history: a reward consumed by a ticket
// is marked used by it, and the delete of that ticket opens it again.
TEST_F(HistFidTest, TheCustomersCountersMarkTheHistory) {
  auto* f = Programme();
  RecordPut<int32_t>(f, CFidelite::kTypeGain, CFidelite::kGainRemise);
  RecordPut<int16_t>(f, CFidelite::kCodeFidelite, 4);
  ASSERT_GE(programmes.Insert(), 0);
  CClient clients;
  clients.InitBuffer();
  std::strcpy(static_cast<char*>(clients.GetBuffer()), "C1");
  RecordPut<int32_t>(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kPoints, 500);
  const long pos = clients.Insert();
  ASSERT_GE(pos, 0);
  Piece gagne(1), utilise(2);
  ASSERT_TRUE(histo.Enregistrer(gagne.data(), f, 1));
  ASSERT_EQ(histo.CompterNonUtilises("C1", 4), 1);

  ASSERT_TRUE(clients.MajFidelite(CFidelite::Programme(f), kJour, 0, utilise.data(), false));
  EXPECT_EQ(histo.CompterNonUtilises("C1", 4), 0);
  ASSERT_GE(histo.GetFirst(0), 0);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(histo.GetBuffer()), CHistFid::kNumeroUtilisation), 2);
  ASSERT_GE(clients.Update(pos), 0);

  RecordPut<int16_t>(utilise.data(), CPiece::kFideliteUtilisee, 4);
  RegisterPartyEffects();
  const bool rendu = PartyEffects::GetRendreFideliteUtilisee()(utilise.data());
  PartyEffects::SetRendreFideliteUtilisee({});
  PartyEffects::SetSupprimerHistoFidelite({});
  PartyEffects::SetMajCumulsClient({});
  PartyEffects::SetMajCumulsFournisseur({});
  ASSERT_TRUE(rendu);
  EXPECT_EQ(histo.CompterNonUtilises("C1", 4), 1) << "open again";
  EXPECT_EQ(Compter(), 1);
}

class HistFidEchec : public CHistFid {
 public:
  bool DeleteOne(long position = -1) override { return echouer ? false : CHistFid::DeleteOne(position); }
  bool echouer = false;
};

struct Suivi : CHistFid::Progression {
  void Commencer(const Chaine& t, long n) override {
    titre = t.GetString();
    total = n;
  }
  void Etape(const Chaine&) override { ++etapes; }
  std::string titre;
  long total = -1;
  int etapes = 0;
};

// Byte-identical records: the first met in key order stays; distinct ones
// stay. A failed purge leaves every record and no transaction.
TEST_F(HistFidTest, PurgeRemovesDuplicates) {
  Piece un(1), deux(2);
  ASSERT_TRUE(histo.Enregistrer(un.data(), Programme(), 1));
  ASSERT_TRUE(histo.Enregistrer(un.data(), Programme(), 1));  // duplicate
  ASSERT_TRUE(histo.Enregistrer(un.data(), Programme(), 1));  // duplicate
  ASSERT_TRUE(histo.Enregistrer(deux.data(), Programme(), 1));
  // Same document, different voucher: not a duplicate.
  ASSERT_TRUE(histo.Enregistrer(un.data(), Programme(), 1));
  Bon(61, 2);
  ASSERT_TRUE(histo.MarquerUtilisation(Programme(), "C1", nullptr, 61, true, false));
  ASSERT_EQ(Compter(), 5);

  HistFidEchec echec;
  echec.echouer = true;
  EXPECT_EQ(echec.Purger(nullptr), -1);
  EXPECT_FALSE(echec.IsInTransaction());
  EXPECT_EQ(Compter(), 5);

  Suivi suivi;
  EXPECT_EQ(histo.Purger(&suivi), 2);
  EXPECT_FALSE(histo.IsInTransaction());
  EXPECT_EQ(suivi.titre, "Purge des historiques de fidélité");
  EXPECT_EQ(suivi.total, 5);
  EXPECT_EQ(suivi.etapes, 5);
  EXPECT_EQ(Compter(), 3);
  EXPECT_EQ(histo.CompterNonUtilises("C1", 3), 2);
  EXPECT_EQ(histo.Purger(nullptr), 0);
}

}  // namespace

}  // namespace hist_fid_test
