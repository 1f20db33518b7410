// The day's turnover of the sales screen's pane: the stored tickets of the
// business day, cut at the company's day-change hour when it uses one,
// each less the gift vouchers it sold; kept until the day changes.
#include <gtest/gtest.h>

#include "business/documents/CLigne.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "tests/register/ticket/TicketFixture.h"

namespace ca_jour_test {

namespace {

namespace P = dict::Piece;

const EDate kAujourdhui(2021, 6, 15);

class CAJour : public TicketTest {
 protected:
  // The company's day change at 06:00, in use or not.
  void ChangementJour(bool actif) {
    uint8_t* s = R::Record(dossier.Societe());
    s[dict::Societe::ChangementJourActif.offset] = actif;
    RecordPut<sTime>(s, dict::Societe::HeureChangementJour.offset, sTime(6, 0, 0));
  }
  // A stored ticket of `net` to pay at `date` `heure`, with a gift voucher
  // sold for `bon` among its lines when not 0.
  void Ticket(const EDate& date, int heure, double net, double bon = 0) {
    static int32_t numero = 0;
    CPiece pieces;
    pieces.InitBuffer();
    uint8_t* e = R::Record(pieces);
    e[P::TypePiece.offset] = TypePiece::kTicketCaisse;
    RecordPutText(e, P::PrefixePiece.offset, P::PrefixePiece.width, "007");
    RecordPut<int32_t>(e, P::NumeroPiece.offset, ++numero);
    RecordPut<sDate>(e, P::DatePiece.offset, date.GetSDate());
    RecordPut<sTime>(e, P::HeureModif.offset, sTime(heure, 0, 0));
    RecordPut<double>(e, P::NetAPayer.offset, net);
    ASSERT_GE(pieces.GDataTable::Insert(), 0);
    for (const auto& [type, montant] : {std::pair{CLigne::kLigneArticle, net - bon}, std::pair{CLigne::kLigneBonAchat, bon}}) {
      if (montant == 0) continue;
      GDataTable lignes(dict::Ligne::kTableId);
      lignes.InitBuffer();
      uint8_t* l = R::Record(lignes);
      std::memcpy(l, e, CPiece::kTailleIdentite);
      RecordPut<int32_t>(l, CLigne::kGroupe, type);
      RecordPut<double>(l, CLigne::kPosition, type);
      l[CLigne::kTypeLigne] = static_cast<uint8_t>(type);
      RecordPut<double>(l, dict::Ligne::MontantTTC.offset, montant);
      ASSERT_GE(lignes.Insert(), 0);
    }
  }
  // Yesterday 05:00 and 07:00, today 03:00, 08:00 and 10:00 (with a gift
  // voucher of 25), tomorrow 09:00.
  void Tickets() {
    Ticket(kAujourdhui - 1, 5, 10);
    Ticket(kAujourdhui - 1, 7, 20);
    Ticket(kAujourdhui, 3, 40);
    Ticket(kAujourdhui, 8, 80);
    Ticket(kAujourdhui, 10, 100, 25);
    Ticket(kAujourdhui + 1, 9, 1);
  }
};

TEST_F(CAJour, TheBusinessDayFollowsTheDayChangeHour) {
  Tickets();
  struct Cas {
    bool actif;
    int heure;
    double ca;
  };
  // Before the change: yesterday after it and today up to now; after it:
  // today from the change up to now; without it: today and later.
  for (const Cas& c : {Cas{true, 5, 60}, Cas{true, 12, 155}, Cas{true, 9, 80}, Cas{false, 5, 196}}) {
    SCOPED_TRACE(c.heure);
    ChangementJour(c.actif);
    CTicket ticket(&host, &settings, &caisse);
    EXPECT_EQ(M(ticket.CAJour(kAujourdhui, sTime(c.heure, 0, 0))), c.ca);
  }
}

TEST_F(CAJour, KeptUntilTheDayChanges) {
  Tickets();
  ChangementJour(true);
  CTicket ticket(&host, &settings, &caisse);
  EXPECT_EQ(M(ticket.CAJour(kAujourdhui, sTime(5, 0, 0))), 60);
  Ticket(kAujourdhui, 4, 5);
  EXPECT_EQ(M(ticket.CAJour(kAujourdhui, sTime(5, 30, 0))), 60);  // kept
  // Past the change hour the new day starts: nothing sold since 06:00.
  EXPECT_EQ(M(ticket.CAJour(kAujourdhui, sTime(6, 30, 0))), 0);
  Ticket(kAujourdhui, 6, 7);
  EXPECT_EQ(M(ticket.CAJour(kAujourdhui, sTime(23, 0, 0))), 0);  // kept for the day
  // The next calendar day, before the change, is still that day: kept.
  EXPECT_EQ(M(ticket.CAJour(kAujourdhui + 1, sTime(5, 0, 0))), 0);
  EXPECT_EQ(M(ticket.CAJour(kAujourdhui + 1, sTime(10, 0, 0))), 1);

  // Without the option, the calendar day: the cache goes at midnight.
  ChangementJour(false);
  CTicket calendaire(&host, &settings, &caisse);
  EXPECT_EQ(M(calendaire.CAJour(kAujourdhui, sTime(5, 0, 0))), 208);
  Ticket(kAujourdhui, 9, 1000);
  EXPECT_EQ(M(calendaire.CAJour(kAujourdhui, sTime(23, 0, 0))), 208);
  EXPECT_EQ(M(calendaire.CAJour(kAujourdhui + 1, sTime(0, 1, 0))), 1);
}

// The pane shows it when it asks for it, as the customer changes.
TEST_F(CAJour, ThePaneShowsItOnlyWhenAsked) {
  ChangementJour(false);
  EDate aujourdhui;
  aujourdhui.Today();
  Ticket(aujourdhui, 0, 12.34);
  for (bool affiche : {false, true}) {
    host.afficheur = SAfficheurTextes{};
    host.afficheur.afficherCAJour = affiche;
    CTicket ticket(&host, &settings, &caisse);
    ASSERT_TRUE(ticket.ChangerClient(Chaine("DIV001")));
    EXPECT_EQ(host.afficheur.caJour, affiche ? Chaine("C.A. du jour : 12.34 \x80") : Chaine()) << affiche;
  }
}

}  // namespace

}  // namespace ca_jour_test
