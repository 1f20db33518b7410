// The reservation of an article line (the proposed deposit, its limit, the
// estimated delivery date) and the list of a customer's reserved articles
// (their captions, its pages, a record gone, those taken back).
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>
#include <cstring>

#include "business/catalogue/CArtFourn.h"
#include "business/documents/CReservArt.h"
#include "dict/ReservArt.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "register/ticket/dialogs/CArticlesReserves.h"
#include "register/ticket/dialogs/CReservationArticle.h"
#include "tests/register/ticket/dialogs/DialoguesFixture.h"
#include "tests/register/ticket/dialogs/Toucher.h"

namespace reservations_test {
namespace {

class Reservations : public DialoguesTest {
 protected:
  void Societe(int pourcentage, bool euro) {
    uint8_t* s = R::Record(dossier.Societe());
    s[dict::Societe::AcomptePourcentage.offset] = static_cast<uint8_t>(pourcentage);
    s[dict::Societe::PresEuroLArrondir.offset] = euro ? 1 : 0;
  }
  static void Fournisseur(const char* article, const char* fournisseur, int16_t delai, bool principal) {
    CArtFourn fournisseurs;
    fournisseurs.InitBuffer();
    uint8_t* r = R::Record(fournisseurs);
    RecordPutText(r, CArtFourn::kCodeArticle, CArtFourn::kCodeArticleSize, article);
    RecordPutText(r, CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize, fournisseur);
    RecordPut<int16_t>(r, CArtFourn::kDelaiFournisseur, delai);
    r[CArtFourn::kPrincipal] = principal ? 1 : 0;
    ASSERT_GE(fournisseurs.Insert(), 0);
  }
  // An open reservation of customer DIV001 (ticket number `numero`).
  static long Reserver(const char* article, double quantite, int32_t numero, const EDate& date = EDate()) {
    CReservArt reservations;
    reservations.InitBuffer();
    uint8_t* r = R::Record(reservations);
    RecordPutText(r, CReservArt::kCodeTiers, CReservArt::kTailleCodeTiers, "DIV001");
    RecordPutText(r, CReservArt::kPrefixeTicket, CReservArt::kTaillePrefixe, "007");
    RecordPut<int32_t>(r, CReservArt::kNumeroTicket, numero);
    RecordPutText(r, CReservArt::kCodeArticle, CReservArt::kTailleCodeArticle, article);
    RecordPut<double>(r, CReservArt::kQuantite, quantite);
    RecordPut<double>(r, CReservArt::kMontantTTC, 10 * quantite);
    RecordPut<EDate>(r, CReservArt::kDateLivraison, date);
    return reservations.Insert();
  }
  template <class D>
  static int Lancer(D& dialogue, const std::function<void(D&)>& etapes) {
    QTimer::singleShot(0, &dialogue, [&] {
      etapes(dialogue);
      if (dialogue.isVisible()) dialogue.done(QDialog::Rejected);
    });
    return dialogue.exec();
  }
  static std::vector<std::string> Legendes(const CArticlesReserves& d) {
    return DialoguesTest::Legendes(d, d.GetBoutons());
  }
};

TEST_F(Reservations, TheProposedDepositAndItsLimit) {
  OuvrirEcran();
  Societe(30, false);
  EXPECT_DOUBLE_EQ(CReservationArticle::AcomptePropose(19.99), 6.00);
  Societe(30, true);
  EXPECT_DOUBLE_EQ(CReservationArticle::AcomptePropose(19.99), 6);
  Societe(0, false);
  EXPECT_DOUBLE_EQ(CReservationArticle::AcomptePropose(19.99), 0);
  Societe(30, false);
  CReservationArticle d("A1", 19.99, nullptr);
  Lancer<CReservationArticle>(d, [&](CReservationArticle& dlg) {
    auto* acompte = dlg.findChild<CHoverButtonEx*>(QStringLiteral("ctl26367"));
    ASSERT_TRUE(acompte);
    EXPECT_EQ(acompte->text(), QStringLiteral("6.00"));
    // One cent more than the line: 7394 with the amount, the deposit kept.
    EXPECT_FALSE(dlg.ChangerAcompte(20.00));
    EXPECT_DOUBLE_EQ(dlg.GetAcompte(), 6.00);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), 7394u);
    EXPECT_NE(std::string(host.textes.back().GetString()).find("19.99"), std::string::npos);
    // The line's amount itself is accepted.
    EXPECT_TRUE(dlg.ChangerAcompte(19.99));
    EXPECT_EQ(acompte->text(), QStringLiteral("19.99"));
    EXPECT_DOUBLE_EQ(dlg.CalcRemiseAcompte(1, 19.99), 0);
    QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
  });
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.IsSupprimerDuTicket());
}

TEST_F(Reservations, TheDeliveryDateFromTheSuppliersLeadTimes) {
  OuvrirEcran();
  Fournisseur("A1", "F0", 0, true);
  Fournisseur("A1", "F5", 5, false);
  Fournisseur("A1", "F3", 3, false);
  // Every day of a week, so that day 0 is met.
  for (int i = 0; i < 7; ++i) {
    EDate depuis(2026, 12, 28);
    depuis += i;
    EDate attendu = depuis + 3;
    if (attendu.GetDayOfWeek() == 0) attendu += 1;
    EXPECT_EQ(CReservationArticle::DateLivraisonEstimee("A1", depuis), attendu) << i;
  }
  // The main supplier's own positive lead time comes first.
  Fournisseur("A2", "F9", 9, true);
  Fournisseur("A2", "F1", 1, false);
  EXPECT_EQ(CReservationArticle::DateLivraisonEstimee("A2", EDate(2026, 12, 29)), EDate(2027, 1, 7));
  // No positive lead time: no date, the line hidden.
  Fournisseur("A3", "F0", 0, true);
  EXPECT_TRUE(CReservationArticle::DateLivraisonEstimee("A3", EDate(2026, 12, 29)).IsEmpty());
  CReservationArticle d("A3", 10, nullptr);
  Lancer<CReservationArticle>(d, [](CReservationArticle& dlg) {
    EXPECT_FALSE(dlg.findChild<QLabel*>(QStringLiteral("ctl27041"))->isVisibleTo(&dlg));
  });
  CReservationArticle avec("A1", 10, nullptr);
  Lancer<CReservationArticle>(avec, [](CReservationArticle& dlg) {
    EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("ctl27041"))->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.findChild<QLabel*>(QStringLiteral("ctl27041"))->text().isEmpty());
  });
  // "Supprimer du ticket" ends with OK and says so.
  CReservationArticle supprimer("A1", 10, nullptr);
  EXPECT_EQ(Lancer<CReservationArticle>(supprimer, [](CReservationArticle& dlg) {
              Toucher(dlg.findChild<CHoverButtonEx*>(QStringLiteral("ctl25676")));
            }),
            QDialog::Accepted);
  EXPECT_TRUE(supprimer.IsSupprimerDuTicket());
}

TEST_F(Reservations, CaptionsAndPages) {
  EXPECT_EQ(CArticlesReserves::Legende({"A1", 0, 1, EDate()}), QStringLiteral("A1"));
  const EDate date(2027, 1, 15);
  EXPECT_EQ(CArticlesReserves::Legende({"A1", 0, 1, date}),
            QStringLiteral("A1\r\n") + ToQString(date.DateToString(EDate::formatFull)));
  EXPECT_TRUE(CArticlesReserves::Legende({"A1", 0, 2.5, EDate()}).startsWith(QStringLiteral("A1 X 2.5")));
  OuvrirEcran();
  int cellules = 0;
  {
    CArticlesReserves mesure("DIV001", {}, nullptr);
    EXPECT_EQ(mesure.GetNbReservations(), 0);
    Reserver("M1", 1, 1);
    CArticlesReserves une("DIV001", {}, nullptr);
    Lancer<CArticlesReserves>(une, [&](CArticlesReserves& dlg) { cellules = dlg.GetGrille().GetNbCellules(); });
  }
  ASSERT_GE(cellules, 3);
  // One more than the cells: page 1 all but one and ">>", page 2 "<<" and the last two.
  for (int i = 2; i <= cellules + 1; ++i) Reserver(("M" + std::to_string(i)).c_str(), 1, i);
  CArticlesReserves liste("DIV001", {}, nullptr);
  ASSERT_EQ(liste.GetNbReservations(), cellules + 1);
  Lancer<CArticlesReserves>(liste, [&](CArticlesReserves& dlg) {
    std::vector<std::string> l = Legendes(dlg);
    ASSERT_EQ(static_cast<int>(l.size()), cellules);
    EXPECT_EQ(l.back(), ">>");
    Toucher(DialoguesTest::Bouton(dlg, dlg.GetBoutons(), ">>"));
    l = Legendes(dlg);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], "<<");
    Toucher(DialoguesTest::Bouton(dlg, dlg.GetBoutons(), "<<"));
    EXPECT_EQ(Legendes(dlg).front(), dlg.GetReservations().front().code.GetString());
  });
}

TEST_F(Reservations, AChoiceTakesTheRecordAndTheOnesTakenBackAreEachTheirOwn) {
  OuvrirEcran();
  const long premiere = Reserver("A1", 2, 1);
  const long seconde = Reserver("A1", 2, 2);
  const long partie = Reserver("B1", 1, 3);
  // One of two alike taken back: the other is still offered.
  CArticlesReserves liste("DIV001", {premiere}, nullptr);
  ASSERT_EQ(liste.GetNbReservations(), 2);
  EXPECT_EQ(liste.GetReservations()[0].position, seconde);
  EXPECT_EQ(liste.GetReservations()[1].position, partie);
  // A record gone: the touch is ignored, the dialog stays.
  CReservArt reservations;
  ASSERT_GE(reservations.RePos(partie, true), 0);
  ASSERT_TRUE(reservations.DeleteOne(partie));
  Lancer<CArticlesReserves>(liste, [&](CArticlesReserves& dlg) {
    dlg.OnChoixReservation(CArticlesReserves::kPremierBouton + 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.GetReservation().empty());
    dlg.OnChoixReservation(CArticlesReserves::kPremierBouton);
  });
  EXPECT_EQ(liste.result(), QDialog::Accepted);
  EXPECT_EQ(liste.GetPositionChoisie(), seconde);
  ASSERT_EQ(liste.GetReservation().size(), size_t(dict::ReservArt::kSize));
  EXPECT_EQ(RecordGet<int32_t>(liste.GetReservation().data(), CReservArt::kNumeroTicket), 2);
}

TEST_F(Reservations, TheTicketKeepsTheReservationsTakenBackWhileTheirLinesStay) {
  OuvrirEcran();
  AjouterArticle("A1", 10);
  const long premiere = Reserver("A1", 2, 1);
  Reserver("A1", 2, 2);
  ASSERT_NE(ticket->AjouterArticleReserve("A1", 2, 10, premiere), nullptr);
  EXPECT_EQ(ticket->ReservationsReprises(), std::vector<long>{premiere});
  CArticlesReserves liste("DIV001", ticket->ReservationsReprises(), nullptr);
  EXPECT_EQ(liste.GetNbReservations(), 1);
  // The sale ended: none is marked any more.
  ticket->NouveauTicket(false, true);
  EXPECT_TRUE(ticket->ReservationsReprises().empty());
}

}  // namespace
}  // namespace reservations_test
