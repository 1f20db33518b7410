// Loyalty programmes: what a document earns and gives back, the exclusions
// taken when it was saved, and the reward due at a threshold.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/ETimeStamp.h"
#include "business/catalogue/CArtLie.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CFidelite.h"
#include "tests/business/parties/PartiesDossier.h"

namespace fidelite_test {

namespace {

const EDate kJour(2026, 3, 10);

struct Programme {
  int16_t code;
  int32_t carte;
  double achat = 0;
  int32_t points = 0;
  double seuil = 0;
  int32_t gain = CFidelite::kGainBon;
  double valeur = 0;
  uint8_t excluePromo = 0;
};

long AjouterProgramme(CFidelite& table, const Programme& p, uint8_t active = 1) {
  table.InitBuffer();
  auto* r = static_cast<uint8_t*>(table.GetBuffer());
  RecordPut(r, CFidelite::kCodeFidelite, p.code);
  std::snprintf(reinterpret_cast<char*>(r + CFidelite::kLibelle), CFidelite::kLibelleSize, "P%d", p.code);
  RecordPut(r, CFidelite::kTypeCarte, p.carte);
  RecordPut(r, CFidelite::kMontantAchat, p.achat);
  RecordPut(r, CFidelite::kNbPoints, p.points);
  RecordPut(r, CFidelite::kSeuil, p.seuil);
  RecordPut(r, CFidelite::kTypeGain, p.gain);
  RecordPut(r, CFidelite::kValeurGain, p.valeur);
  r[CFidelite::kActive] = active;
  r[CFidelite::kExclurePromo] = p.excluePromo;
  return table.Insert();
}

struct Ticket {
  std::vector<uint8_t> r = std::vector<uint8_t>(CPiece::kTailleRecord);
  Ticket(int32_t numero, double total, const EDate& date = kJour) {
    r[CPiece::kTypePiece] = 24;
    std::strcpy(reinterpret_cast<char*>(&r[CPiece::kPrefixePiece]), "T");
    RecordPut(r.data(), CPiece::kNumeroPiece, numero);
    RecordPut(r.data(), CPiece::kDatePiece, date);
    std::strcpy(reinterpret_cast<char*>(&r[CPiece::kCodeTiers]), "C1");
    RecordPut(r.data(), CPiece::kTotalTTCBrut, total);
    RecordPut<int32_t>(r.data(), CPiece::kVersionCreation, 7995);
  }
  void Ligne(int32_t groupe, double montant, bool promo) {
    GDataTable lignes(CLigne::kTableId);
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l, r.data(), CLigne::kTailleIdentite);
    RecordPut(l, CLigne::kGroupe, groupe);
    RecordPut(l, CLigne::kPosition, 1.0);
    l[CLigne::kTypeLigne] = 1;
    RecordPut(l, CLigne::kMontantTTC, montant);
    if (promo) std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodePromo), "PR");
    ASSERT_GE(lignes.Insert(), 0);
  }
  uint8_t* data() { return r.data(); }
};

class FideliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    dossier.SocieteRecord()[CSociete::kFideliteActive] = 1;
    clients.InitBuffer();
    auto* c = Client();
    std::strcpy(reinterpret_cast<char*>(c + CClient::kCode), "C1");
    c[CClient::kFidelite] = 1;
    RecordPut(c, CClient::kDateFinFidelite, EDate(2099, 12, 31));
    ASSERT_GE(clients.Insert(), 0);
  }
  uint8_t* Client() { return static_cast<uint8_t*>(clients.GetBuffer()); }
  int32_t Points() { return RecordGet<int32_t>(Client(), CClient::kPoints); }

  PartiesDossier dossier;
  CClient clients;
  CFidelite programmes;
};

// Points per packet of purchases, and the same points taken back when the
// document is removed.
TEST_F(FideliteTest, PointsEarnedAndRemovedAlike) {
  ASSERT_GE(AjouterProgramme(programmes, {1, CFidelite::kParPoints, 10, 2}), 0);
  struct Cas {
    double achat, base;
    int32_t points;
  } cas[] = {
      {10, 35, 6}, {10, 9.99, 0}, {10, 10, 2}, {0, 0, 2}, {0, 123, 2},
  };
  for (const Cas& c : cas) {
    const long pos = programmes.GetEqual(0, "\1\0", 2);
    ASSERT_GE(programmes.Lock(pos, true), 0);
    ASSERT_GE(programmes.RePos(pos), 0);
    RecordPut(static_cast<uint8_t*>(programmes.GetBuffer()), CFidelite::kMontantAchat, c.achat);
    ASSERT_GE(programmes.Update(pos), 0);
    programmes.Unlock();
    Ticket t(1, c.base);
    clients.InitBuffer();
    Client()[CClient::kFidelite] = 1;
    RecordPut(Client(), CClient::kDateFinFidelite, EDate(2099, 12, 31));
    programmes.CumulerPiece(true, t.data(), Client());
    EXPECT_EQ(Points(), c.points) << c.achat << " / " << c.base;
    EXPECT_EQ(RecordGet<int32_t>(t.data(), CFidelite::kPieceFidPoints), c.points);
    EXPECT_DOUBLE_EQ(RecordGet<double>(Client(), CClient::kBasePoints), c.base);
    programmes.CumulerPiece(false, t.data(), Client());
    EXPECT_EQ(Points(), 0) << c.achat << " / " << c.base;
    EXPECT_EQ(RecordGet<int32_t>(t.data(), CFidelite::kPieceFidPoints), 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(Client(), CClient::kBasePoints), 0);
  }
}

// The document's own article points follow it too; a document older than
// the loyalty period, or an expired card, changes nothing.
TEST_F(FideliteTest, DocumentsOutsideThePeriod) {
  ASSERT_GE(AjouterProgramme(programmes, {1, CFidelite::kParPoints, 10, 1}), 0);
  Ticket t(1, 20);
  RecordPut<int32_t>(t.data(), CPiece::kPointsFidelite, 5);
  programmes.CumulerPiece(true, t.data(), Client());
  EXPECT_EQ(Points(), 7);
  programmes.CumulerPiece(false, t.data(), Client());
  EXPECT_EQ(Points(), 0);

  ETimeStamp apres;
  apres.SetDate(2026, 3, 11);
  RecordPut<int64_t>(Client(), CClient::kHorodatageFidelite, apres.GetValue());
  programmes.CumulerPiece(true, t.data(), Client());
  EXPECT_EQ(Points(), 0);
  EXPECT_EQ(RecordGet<int32_t>(t.data(), CFidelite::kPieceFidPoints), 0);

  // Past the end of the card only the article points count.
  RecordPut<int64_t>(Client(), CClient::kHorodatageFidelite, 0);
  RecordPut(Client(), CClient::kDateFinFidelite, EDate(2026, 3, 9));
  programmes.CumulerPiece(true, t.data(), Client());
  EXPECT_EQ(Points(), 5);
}

TEST_F(FideliteTest, OldDocumentsLeaveTheBasisAlone) {
  ASSERT_GE(AjouterProgramme(programmes, {1, CFidelite::kParPoints, 10, 1}), 0);
  Ticket t(1, 30);
  RecordPut<int32_t>(t.data(), CPiece::kVersionCreation, CFidelite::kVersionBases - 1);
  programmes.CumulerPiece(true, t.data(), Client());
  EXPECT_EQ(Points(), 3);
  EXPECT_DOUBLE_EQ(RecordGet<double>(Client(), CClient::kBasePoints), 0);
}

// Removing more basis than the customer holds leaves it, except during a
// batch recalculation where it becomes 0.
TEST_F(FideliteTest, RemovingBeyondTheBasis) {
  ASSERT_GE(AjouterProgramme(programmes, {1, CFidelite::kParPoints, 10, 1}), 0);
  Ticket t(1, 50);
  RecordPut(Client(), CClient::kPoints, 10);
  RecordPut(Client(), CClient::kBasePoints, 20.0);
  programmes.CumulerPiece(false, t.data(), Client());
  EXPECT_EQ(Points(), 5);
  EXPECT_DOUBLE_EQ(RecordGet<double>(Client(), CClient::kBasePoints), 20);
  dossier.App().SetRecalculEnCours(true);
  RecordPut(Client(), CClient::kPoints, 10);
  programmes.CumulerPiece(false, t.data(), Client());
  dossier.App().SetRecalculEnCours(false);
  EXPECT_DOUBLE_EQ(RecordGet<double>(Client(), CClient::kBasePoints), 0);
}

TEST_F(FideliteTest, OnlyTheFirstTurnoverProgrammeCounts) {
  ASSERT_GE(AjouterProgramme(programmes, {1, CFidelite::kParMontant}), 0);
  ASSERT_GE(AjouterProgramme(programmes, {2, CFidelite::kParMontant}), 0);
  ASSERT_GE(AjouterProgramme(programmes, {3, CFidelite::kParMontant}, 0), 0);
  Ticket t(1, 42.5);
  programmes.CumulerPiece(true, t.data(), Client());
  EXPECT_DOUBLE_EQ(RecordGet<double>(Client(), CClient::kMontantFidelite), 42.5);
  EXPECT_DOUBLE_EQ(RecordGet<double>(t.data(), CFidelite::kPieceFidMontant), 42.5);
  programmes.CumulerPiece(false, t.data(), Client());
  EXPECT_DOUBLE_EQ(RecordGet<double>(Client(), CClient::kMontantFidelite), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(t.data(), CFidelite::kPieceFidMontant), 0);
}

// The promotion snapshot taken when the ticket was saved takes promoted
// lines off; a ticket of promoted lines only is no visit.
TEST_F(FideliteTest, PromotionsTakenOffWithTheSnapshot) {
  Programme visites{1, CFidelite::kParPassages};
  visites.excluePromo = 1;
  ASSERT_GE(AjouterProgramme(programmes, visites), 0);
  Ticket promos(1, 30);
  promos.Ligne(1, 10, true);
  promos.Ligne(2, 20, true);
  Ticket mixte(2, 30);
  mixte.Ligne(1, 10, true);
  mixte.Ligne(2, 20, false);
  CFideliteExclurePromo snapshot;
  programmes.NoterExclusions(snapshot, promos.data(), Client(), true);
  programmes.NoterExclusions(snapshot, mixte.data(), Client(), true);
  ASSERT_GE(programmes.GetEqual(0, "\1\0", 2), 0);
  const std::vector<uint8_t> programme(static_cast<uint8_t*>(programmes.GetBuffer()),
                                       static_cast<uint8_t*>(programmes.GetBuffer()) + CFidelite::kTailleRecord);
  bool exclu = false;
  EXPECT_DOUBLE_EQ(programmes.CalcBaseFidelite(promos.data(), programme.data(), exclu), 0);
  EXPECT_TRUE(exclu);
  EXPECT_DOUBLE_EQ(programmes.CalcBaseFidelite(mixte.data(), programme.data(), exclu), 20);
  EXPECT_FALSE(exclu);

  programmes.CumulerPiece(true, promos.data(), Client());
  EXPECT_EQ(RecordGet<int32_t>(Client(), CClient::kPassages), 0);
  programmes.CumulerPiece(true, mixte.data(), Client());
  EXPECT_EQ(RecordGet<int32_t>(Client(), CClient::kPassages), 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(Client(), CClient::kBasePassages), 20);

  // Forgetting the snapshot counts every line again.
  programmes.NoterExclusions(snapshot, promos.data(), Client(), false);
  EXPECT_FALSE(snapshot.Existe(programme.data(), promos.data()));
  EXPECT_TRUE(snapshot.Existe(programme.data(), mixte.data()));
  EXPECT_DOUBLE_EQ(programmes.CalcBaseFidelite(promos.data(), programme.data(), exclu), 30);
}

// Payments of the ticket `t` by voucher: a gift-voucher payment (nature
// 15, taken at the register) numbered `numero`, and the voucher of kind
// `type` it used.
void PayerParBon(Ticket& t, int32_t numero, uint8_t type, double montant, uint8_t deduire, int16_t programme = 0) {
  GDataTable paiements(CPaiement::kTableId);
  paiements.InitBuffer();
  auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
  p[CPaiement::kOrigine] = CPaiement::origineCaisse;
  std::memcpy(p + CPaiement::kTypePiece, t.data(), CPiece::kTailleIdentite);
  RecordPut(p, CPaiement::kNumPaiement, numero);
  RecordPut(p, CPaiement::kPosPaiement, 1.0);
  RecordPut(p, CPaiement::kMontant, montant);
  p[CPaiement::kNature] = 15;
  ASSERT_GE(paiements.Insert(), 0);
  GDataTable bons(CBonAchats::kTableId);
  bons.InitBuffer();
  auto* b = static_cast<uint8_t*>(bons.GetBuffer());
  b[CBonAchats::kTypeBon] = type;
  RecordPut(b, CBonAchats::kNumBon, numero);
  RecordPut(b, CBonAchats::kMontant, montant);
  std::memcpy(b + CBonAchats::kReglPrefixe, p + CPaiement::kPrefixePiece, 8);
  RecordPut(b, CBonAchats::kReglNumPaiement, numero);
  RecordPut(b, CBonAchats::kReglPosition, 1.0);
  b[CBonAchats::kDeduireFidelite] = deduire;
  RecordPut(b, CBonAchats::kCodeFidelite, programme);
  ASSERT_GE(bons.Insert(), 0);
}

// A ticket paid with the voucher that a visits programme gave is no visit
// of that programme, unless the programme counts the tickets of its rewards.
TEST_F(FideliteTest, ATicketPaidWithTheProgrammesVoucherIsNoVisit) {
  const long pos = AjouterProgramme(programmes, {1, CFidelite::kParPassages, 0, 0, 0, CFidelite::kGainBon, 5});
  ASSERT_GE(pos, 0);
  Ticket propre(1, 30);
  propre.Ligne(1, 30, false);
  PayerParBon(propre, 1, CBonAchats::kBonAchat, 5, 0, 1);
  Ticket autre(2, 30);
  autre.Ligne(1, 30, false);
  PayerParBon(autre, 2, CBonAchats::kBonAchat, 5, 0, 7);
  struct Cas {
    Ticket* ticket;
    uint8_t compterTickets;
    int32_t passages;
  } cas[] = {{&propre, 0, 0}, {&autre, 0, 1}, {&propre, 1, 1}};
  for (const Cas& c : cas) {
    ASSERT_GE(programmes.Lock(pos, true), 0);
    ASSERT_GE(programmes.RePos(pos), 0);
    static_cast<uint8_t*>(programmes.GetBuffer())[CFidelite::kCompterTicketsFidelite] = c.compterTickets;
    ASSERT_GE(programmes.Update(pos), 0);
    programmes.Unlock();
    RecordPut<int32_t>(Client(), CClient::kPassages, 0);
    programmes.CumulerPiece(true, c.ticket->data(), Client());
    EXPECT_EQ(RecordGet<int32_t>(Client(), CClient::kPassages), c.passages)
        << RecordGet<int32_t>(c.ticket->data(), CPiece::kNumeroPiece) << " " << int{c.compterTickets};
  }
}

// A credit note of `client` spent by the ticket.
void PayerParAvoir(Ticket& t, uint32_t numero, const char* client, double montant) {
  GDataTable avoirs(CAvoirs::kTableId);
  avoirs.InitBuffer();
  auto* a = static_cast<uint8_t*>(avoirs.GetBuffer());
  RecordPut(a, CAvoirs::kNumAvoir, numero);
  RecordPut(a, CAvoirs::kMontant, montant);
  std::memcpy(a + CAvoirs::kUtilPrefixe, t.data() + CPiece::kPrefixePiece, 8);
  std::strcpy(reinterpret_cast<char*>(a + CAvoirs::kCodeClient), client);
  ASSERT_GE(avoirs.Insert(), 0);
}

// Gift vouchers marked to be taken off and the customer's own credit notes
// come off the basis; a programme that excludes gift cheques gives nothing
// to a ticket paid partly with one.
TEST_F(FideliteTest, VouchersAndCreditNotesComeOffTheBasis) {
  ASSERT_GE(AjouterProgramme(programmes, {1, CFidelite::kParMontant}), 0);
  Ticket t(1, 100);
  t.Ligne(1, 100, false);
  PayerParBon(t, 2, CBonAchats::kBonAchat, 20, 1);
  PayerParBon(t, 3, CBonAchats::kBonAchat, 5, 0);
  PayerParAvoir(t, 1, "C1", 10);
  PayerParAvoir(t, 2, "C2", 7);
  Ticket autre(2, 100);
  autre.Ligne(1, 100, false);
  ASSERT_GE(programmes.GetEqual(0, "\1\0", 2), 0);
  std::vector<uint8_t> programme(static_cast<uint8_t*>(programmes.GetBuffer()),
                                 static_cast<uint8_t*>(programmes.GetBuffer()) + CFidelite::kTailleRecord);
  bool exclu = false;
  EXPECT_DOUBLE_EQ(programmes.CalcBaseFidelite(t.data(), programme.data(), exclu), 70);
  EXPECT_DOUBLE_EQ(programmes.CalcBaseFidelite(autre.data(), programme.data(), exclu), 100);
  // A reward other than a voucher keeps the vouchers in the basis.
  RecordPut(programme.data(), CFidelite::kTypeGain, int32_t{CFidelite::kGainRemise});
  EXPECT_DOUBLE_EQ(programmes.CalcBaseFidelite(t.data(), programme.data(), exclu), 90);

  // Gift cheques: refused only with the snapshot taken at saving.
  Ticket cheque(3, 50);
  cheque.Ligne(1, 50, false);
  PayerParBon(cheque, 4, CBonAchats::kChequeCadeau, 10, 0);
  programmes.CumulerPiece(true, cheque.data(), Client());
  EXPECT_DOUBLE_EQ(RecordGet<double>(Client(), CClient::kMontantFidelite), 50);
  programmes.CumulerPiece(false, cheque.data(), Client());
  const long pos = programmes.GetEqual(0, "\1\0", 2);
  ASSERT_GE(programmes.Lock(pos, true), 0);
  ASSERT_GE(programmes.RePos(pos), 0);
  static_cast<uint8_t*>(programmes.GetBuffer())[CFidelite::kExclureChequesCadeaux] = 1;
  ASSERT_GE(programmes.Update(pos), 0);
  programmes.Unlock();
  CFideliteExclureCqCadeau snapshot;
  programmes.NoterExclusions(snapshot, cheque.data(), Client(), true);
  programmes.CumulerPiece(true, cheque.data(), Client());
  EXPECT_DOUBLE_EQ(RecordGet<double>(Client(), CClient::kMontantFidelite), 0);
  // Paid by a plain voucher, the same ticket earns.
  programmes.CumulerPiece(true, autre.data(), Client());
  EXPECT_DOUBLE_EQ(RecordGet<double>(Client(), CClient::kMontantFidelite), 100);
}

// A threshold is reached from its exact value, `fois` times over.
TEST_F(FideliteTest, RewardDueFromTheThreshold) {
  Programme p{1, CFidelite::kParPoints, 10, 1, 100, CFidelite::kGainBon, 15};
  ASSERT_GE(AjouterProgramme(programmes, p), 0);
  Ticket t(1, 0);
  struct Cas {
    int32_t total;
    int fois, attendu;
  } cas[] = {{99, 1, 0}, {100, 1, 1}, {250, 1, 2}, {199, 2, 0}, {200, 2, 2}};
  for (const Cas& c : cas) {
    ASSERT_GE(clients.GetEqual(0, "C1", CClient::kCodeSize), 0);
    RecordPut(Client(), CClient::kPoints, c.total);
    clients.CalcTotauxFidelite();
    ASSERT_GE(clients.Update(), 0);
    std::vector<uint8_t> gain(CFidelite::kTailleRecord, 0xff);
    Chaine message;
    EXPECT_EQ(programmes.RechercherGain(t.data(), gain.data(), message, c.fois), c.attendu) << c.total;
    if (c.attendu) {
      EXPECT_EQ(RecordGet<int16_t>(gain.data(), CFidelite::kCodeFidelite), 1);
      EXPECT_NE(std::strstr(message.GetString(), "Un bon d'achat de 15.00"), nullptr) << message.GetString();
      const CClient::ProgrammeFidelite rendu = CFidelite::Programme(gain.data());
      EXPECT_EQ(rendu.type, 0);
      EXPECT_DOUBLE_EQ(rendu.seuil, 100);
    } else {
      EXPECT_EQ(gain[0], 0);
      EXPECT_TRUE(message.IsEmpty());
    }
  }
  // An expired card gives nothing.
  ASSERT_GE(clients.GetEqual(0, "C1", CClient::kCodeSize), 0);
  RecordPut(Client(), CClient::kDateFinFidelite, EDate(2020, 1, 1));
  ASSERT_GE(clients.Update(), 0);
  std::vector<uint8_t> gain(CFidelite::kTailleRecord);
  Chaine message;
  EXPECT_EQ(programmes.RechercherGain(t.data(), gain.data(), message), 0);
}

// A register ticket saved for a card holder brings its loyalty to the
// stored customer and its totals, and takes it back when removed.
TEST_F(FideliteTest, TicketThroughTheRunningFigures) {
  ASSERT_GE(AjouterProgramme(programmes, {1, CFidelite::kParPoints, 10, 1}), 0);
  Ticket t(1, 45);
  clients.MajCumulsPiece(t.data(), true, 0, false);
  ASSERT_GE(clients.GetEqual(0, "C1", CClient::kCodeSize), 0);
  EXPECT_EQ(Points(), 4);
  EXPECT_EQ(RecordGet<int32_t>(Client(), CClient::kTotalPoints), 4);
  EXPECT_EQ(RecordGet<int32_t>(t.data(), CFidelite::kPieceFidPoints), 4);
  clients.MajCumulsPiece(t.data(), false, 0, false);
  ASSERT_GE(clients.GetEqual(0, "C1", CClient::kCodeSize), 0);
  EXPECT_EQ(Points(), 0);
  EXPECT_EQ(RecordGet<int32_t>(Client(), CClient::kTotalPoints), 0);
}

TEST_F(FideliteTest, DeleteTakesTheOfferedArticles) {
  ASSERT_GE(AjouterProgramme(programmes, {7, CFidelite::kParPoints, 10, 1}), 0);
  GDataTable offerts(CArticleOffertFidelite::kTableId);
  offerts.InitBuffer();
  RecordPut<int16_t>(static_cast<uint8_t*>(offerts.GetBuffer()), CArticleOffertFidelite::kProgramme, 7);
  std::strcpy(static_cast<char*>(offerts.GetBuffer()) + 2, "ART");
  ASSERT_GE(offerts.Insert(), 0);
  ASSERT_GE(programmes.GetEqual(0, "\7\0", 2), 0);
  EXPECT_TRUE(programmes.DeleteOne());
  EXPECT_LT(programmes.GetEqual(0, "\7\0", 2), 0);
  EXPECT_LT(offerts.GetFirst(0), 0);
  EXPECT_FALSE(programmes.IsInTransaction());
}

TEST_F(FideliteTest, ListFilterOnActive) {
  ASSERT_GE(AjouterProgramme(programmes, {1, CFidelite::kParPoints}), 0);
  ASSERT_GE(AjouterProgramme(programmes, {2, CFidelite::kParMontant}, 0), 0);
  const uint8_t actif = 1;
  programmes.SetFilter(const_cast<uint8_t*>(&actif), CFidelite::kFiltreActive);
  int n = 0;
  for (long p = programmes.GetFirst(0); p >= 0; p = programmes.GetNext()) ++n;
  EXPECT_EQ(n, 1);
  programmes.SetFilter(nullptr, 0);
  EXPECT_TRUE(programmes.ExisteCartePoints());
}

QWidget* Fenetre(void* anything) { return reinterpret_cast<QWidget*>(anything); }

// A programme named by a gift voucher, else by a document line, cannot be
// deleted; the refusal names the first of them.
TEST_F(FideliteTest, DeletionRefusedWhileReferenced) {
  ASSERT_GE(AjouterProgramme(programmes, {4, CFidelite::kParPoints}), 0);
  EXPECT_TRUE(programmes.IsSupprimable(Fenetre(&dossier), true));
  Ticket t(12, 10);
  t.Ligne(1, 10, false);
  GDataTable lignes(CLigne::kTableId);
  ASSERT_GE(lignes.GetFirst(0), 0);
  RecordPut<int16_t>(static_cast<uint8_t*>(lignes.GetBuffer()), CLigne::kNumFidelite, 4);
  ASSERT_GE(lignes.Update(), 0);
  EMessageRecorder& messages = dossier.Messages();
  messages.Clear();
  ASSERT_GE(programmes.GetEqual(0, "\4\0", 2), 0);
  EXPECT_FALSE(programmes.IsSupprimable(Fenetre(&dossier), true));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE((messages.Messages()[0].instruction + messages.Messages()[0].content).Find(" T 12  !"), -1);
  EXPECT_EQ(messages.Messages()[0].icon, EAppServices::kTaskIconWarning);

  GDataTable bons(16967);
  bons.InitBuffer();
  auto* b = static_cast<uint8_t*>(bons.GetBuffer());
  b[0] = 1;
  RecordPut<int32_t>(b, 1, 88);
  RecordPut<int16_t>(b, 111, 4);
  ASSERT_GE(bons.Insert(), 0);
  messages.Clear();
  EXPECT_FALSE(programmes.IsSupprimable(nullptr, true));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_FALSE(programmes.IsSupprimable(Fenetre(&dossier), true));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE((messages.Messages()[0].instruction + messages.Messages()[0].content).Find(" : 88  !"), -1);
  EXPECT_EQ(messages.Messages()[0].icon, EAppServices::kTaskIconError);
}

// An exclusion option differs only on another active programme of the same
// card kind, and propagation reaches exactly those.
TEST_F(FideliteTest, OptionsKeptAlikeAcrossACardKind) {
  Programme promo{1, CFidelite::kParPoints, 10, 1};
  ASSERT_GE(AjouterProgramme(programmes, promo), 0);
  ASSERT_GE(AjouterProgramme(programmes, {2, CFidelite::kParPoints, 20, 1}), 0);
  ASSERT_GE(AjouterProgramme(programmes, {3, CFidelite::kParPoints, 30, 1}, 0), 0);
  ASSERT_GE(AjouterProgramme(programmes, {4, CFidelite::kParMontant}), 0);
  ASSERT_GE(programmes.GetEqual(0, "\1\0", 2), 0);
  std::vector<uint8_t> un(static_cast<uint8_t*>(programmes.GetBuffer()),
                          static_cast<uint8_t*>(programmes.GetBuffer()) + CFidelite::kTailleRecord);
  const int option = CFidelite::kExclurePromo;
  EXPECT_FALSE(programmes.IsOptionDifferente(un.data(), CFidelite::kParPoints, 0, option));
  EXPECT_TRUE(programmes.IsOptionDifferente(un.data(), CFidelite::kParPoints, 1, option));
  EXPECT_FALSE(programmes.IsOptionDifferente(un.data(), CFidelite::kParPassages, 1, option));

  ASSERT_TRUE(programmes.PropagerOption(un.data(), CFidelite::kParPoints, 1, option));
  EXPECT_FALSE(programmes.IsInTransaction());
  EXPECT_FALSE(programmes.IsOptionDifferente(un.data(), CFidelite::kParPoints, 1, option));
  struct Cas {
    const char* cle;
    uint8_t valeur;
  } cas[] = {{"\1\0", 0}, {"\2\0", 1}, {"\3\0", 0}, {"\4\0", 0}};
  for (const Cas& c : cas) {
    ASSERT_GE(programmes.GetEqual(0, c.cle, 2), 0);
    EXPECT_EQ(static_cast<uint8_t*>(programmes.GetBuffer())[option], c.valeur) << int(c.cle[0]);
  }

  // The same purchase amount on another points programme, active or not.
  EXPECT_EQ(programmes.GetAutreMemeMontant(20, 1), programmes.GetEqual(0, "\2\0", 2));
  EXPECT_EQ(programmes.GetAutreMemeMontant(20, 2), -1);
  EXPECT_EQ(programmes.GetAutreMemeMontant(30, 1), programmes.GetEqual(0, "\3\0", 2));
  EXPECT_EQ(programmes.GetAutreMemeMontant(25, 1), -1);
}

}  // namespace

}  // namespace fidelite_test
