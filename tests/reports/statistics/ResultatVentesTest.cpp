// The sales result: which tickets it reads, what each adds, its averages,
// and how an empty range and a cancelled run end.
#include "reports/statistics/SResultatVentes.h"

#include <gtest/gtest.h>

#include "tests/reports/ReportBench.h"
#include "tests/fixtures/FakeProgress.h"

namespace {

using report_bench::Dossier;
using report_bench::Document;
using report_bench::Fields;

class ResultatVentesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    dossier.Add("IDCaisse", {{"IDCaisse", 1}, {"Nom", "Caisse 1"}, {"NumCaisse", "001"}});
    dossier.Add("IDCaisse", {{"IDCaisse", 2}, {"Nom", "Caisse 2"}, {"NumCaisse", "002"}});
  }
  // A ticket's totals are computed from its stored figures when it is read:
  // "TotalHTBrut" without VAT makes both totals.
  Document Ticket(const char* caisse, int32_t numero, const EDate& date, const Fields& fields = {}) {
    return dossier.AddDocument(24, caisse, numero, date, "", fields);
  }
  SResultatVentes::Issue Calculer(int32_t caisse, const EDate& du, const EDate& au, FakeProgress* progression = nullptr) {
    provider.m_resultat.Debut = du;
    provider.m_resultat.Fin = au;
    provider.m_resultat.Caisse = caisse;
    FakeProgress jamais;
    return provider.Calculer(progression ? progression : &jamais);
  }
  Dossier dossier;
  SResultatVentes provider;
  const EDate mars10{2026, 3, 10}, mars11{2026, 3, 11};
};

TEST_F(ResultatVentesTest, ARegisterReadsOnlyItsTicketsAndAllRegistersReadEveryOne) {
  const Document a = Ticket("001", 1, mars10, {{"TotalHTBrut", 12.0}});
  dossier.Line(a, "ART", 2);
  const Document b = Ticket("001", 2, mars10, {{"TotalHTBrut", 24.0}});
  dossier.Line(b, "ART", 1);
  const Document c = Ticket("002", 3, mars10, {{"TotalHTBrut", 6.0}});
  dossier.Line(c, "ART", 5);
  dossier.Line(dossier.AddDocument(23, "FA", 9, mars10, "C1"), "ART", 7);  // an invoice: not a ticket

  ASSERT_EQ(Calculer(1, mars10, mars10), SResultatVentes::Issue::Imprimer);
  EXPECT_EQ(provider.m_resultat.NbVentes, 2u);
  EXPECT_DOUBLE_EQ(provider.m_resultat.VentesTTC, 36);
  EXPECT_DOUBLE_EQ(provider.m_resultat.VentesHT, 36);  // no VAT code on these tickets
  EXPECT_DOUBLE_EQ(provider.m_resultat.QteHorsFidelite, 3);
  EXPECT_DOUBLE_EQ(provider.m_resultat.PanierMoyen, 18);
  EXPECT_DOUBLE_EQ(provider.m_resultat.QteMoyenne, 1.5);

  ASSERT_EQ(Calculer(0, mars10, mars10), SResultatVentes::Issue::Imprimer);
  EXPECT_EQ(provider.m_resultat.NbVentes, 3u);
  EXPECT_DOUBLE_EQ(provider.m_resultat.VentesTTC, 42);
  EXPECT_EQ(provider.m_resultat.Caisse, 0);

  // A register that no longer exists reads the tickets without a number:
  // none here.
  EXPECT_EQ(Calculer(7, mars10, mars10), SResultatVentes::Issue::Rien);
}

TEST_F(ResultatVentesTest, DiscountsAreSummedOverTheLinesAndLoyaltyLinesCountApart) {
  const Document t = Ticket("001", 1, mars10);
  dossier.Line(t, "A", 1, {{"RemiseTTC", 1.0}});
  dossier.Line(t, "B", 1, {{"RemiseTTC", 2.0}});
  dossier.Line(t, "C", 1, {{"RemiseTTC", 4.0}, {"CodePromo", "P1"}});
  dossier.Line(t, "D", 1, {{"RemiseTTC", 8.0}, {"CodePromo", "P2"}});
  dossier.Line(t, "E", 3, {{"FlagFidelite", 1}, {"MontantTTCNet", 15.0}, {"RemiseTTC", 100.0}});
  // A loyalty gift is no loyalty line: its discount counts.
  dossier.Line(t, "F", 1, {{"FlagFidelite", 1}, {"NumFidelite", 2}, {"MontantTTCNet", 50.0}, {"RemiseTTC", 16.0}});

  ASSERT_EQ(Calculer(0, mars10, mars10), SResultatVentes::Issue::Imprimer);
  const auto& r = provider.m_resultat;
  EXPECT_DOUBLE_EQ(r.RemisesHorsPromo, 1 + 2 + 16);
  EXPECT_DOUBLE_EQ(r.RemisesPromo, 4 + 8);
  EXPECT_DOUBLE_EQ(r.BaseFidelite, 15);
  EXPECT_DOUBLE_EQ(r.QteFidelite, 3);
  EXPECT_DOUBLE_EQ(r.QteHorsFidelite, 5);  // 8 sold, 3 of them loyalty
  EXPECT_EQ(r.NbVentes, 1u);
}

TEST_F(ResultatVentesTest, QuantitiesDecideWhatASaleIsAndTheAveragesDivideBySalesOnly) {
  const Document sansQuantite = Ticket("001", 1, mars10, {{"TotalHTBrut", 0.0}});
  dossier.Line(sansQuantite, "A", 0);
  const Document retour = Ticket("001", 2, mars10, {{"TotalHTBrut", -30.0}});
  dossier.Line(retour, "A", -2);
  dossier.Line(retour, "B", -1);
  const Document vente = Ticket("001", 3, mars10, {{"TotalHTBrut", 50.0}});
  dossier.Line(vente, "A", 4);
  dossier.Line(vente, "B", -1);

  ASSERT_EQ(Calculer(1, mars10, mars10), SResultatVentes::Issue::Imprimer);
  const auto& r = provider.m_resultat;
  EXPECT_EQ(r.NbSansQuantite, 1);
  EXPECT_EQ(r.NbVentes, 2u);
  EXPECT_DOUBLE_EQ(r.QteRetournee, 4);
  EXPECT_DOUBLE_EQ(r.QteHorsFidelite, 4);
  EXPECT_DOUBLE_EQ(r.PanierMoyen, 10);  // (−30 + 50) / 2
  EXPECT_DOUBLE_EQ(r.QteMoyenne, 2);
}

TEST_F(ResultatVentesTest, GiftVouchersAndCreditNotesGoToTheirOwnFigures) {
  const Document t = Ticket("001", 1, mars10,
                            {{"TotalHTBrut", 130.0}, {"TauxRemise", 10.0}});
  dossier.Line(t, "A", 1);
  dossier.Line(t, "BA", 1, {{"TypeLigne", 4}, {"MontantTTCNet", 30.0}});
  CPiece pieces;
  Dossier::NouvellePiece(pieces, 24, "001", 1);
  const auto nature = [](uint8_t n) { return [n](uint8_t* r) { r[CPaiement::kNature] = n; }; };
  ASSERT_GE(Dossier::AjouterPaiement(pieces, 20, "bon", nature(15)), 0);
  ASSERT_GE(Dossier::AjouterPaiement(pieces, -7, "avoir rendu", nature(16)), 0);
  ASSERT_GE(Dossier::AjouterPaiement(pieces, 5, "avoir pris", nature(16)), 0);
  ASSERT_GE(Dossier::AjouterPaiement(pieces, 100, "espèces", nature(0)), 0);

  ASSERT_EQ(Calculer(0, mars10, mars10), SResultatVentes::Issue::Imprimer);
  const auto& r = provider.m_resultat;
  // The ticket less its 10 % footer discount, 117, less the voucher line
  // less the same rate, 27.
  EXPECT_DOUBLE_EQ(r.VentesTTC, 90);
  EXPECT_DOUBLE_EQ(r.VentesHT, 90);
  EXPECT_DOUBLE_EQ(r.BonsAchatVendus, 27);  // the footer rate taken off once
  EXPECT_DOUBLE_EQ(r.BonsAchatUtilises, 20);
  EXPECT_DOUBLE_EQ(r.AvoirsEmis, 7);
  EXPECT_DOUBLE_EQ(r.AvoirsUtilises, 5);
  EXPECT_DOUBLE_EQ(r.QteHorsFidelite, 1);  // the voucher line is no quantity
}

TEST_F(ResultatVentesTest, InvoicedTicketsPrintZerosAndAnEmptyRangeHasNothingToPrint) {
  const Document t = Ticket("001", 1, mars10, {{"TotalHTBrut", 12.0}, {"TypeTransfert", 23}});
  dossier.Line(t, "A", 1);
  ASSERT_EQ(Calculer(0, mars10, mars10), SResultatVentes::Issue::Imprimer);
  const auto& r = provider.m_resultat;
  EXPECT_EQ(r.NbVentes, 0u);
  EXPECT_EQ(r.NbSansQuantite, 0);
  EXPECT_DOUBLE_EQ(r.VentesTTC, 0);
  EXPECT_DOUBLE_EQ(r.PanierMoyen, 0);
  EXPECT_EQ(Calculer(0, mars11, mars11), SResultatVentes::Issue::Rien);
}

TEST_F(ResultatVentesTest, BothEndsOfThePeriodCountAcrossAYearsEnd) {
  struct {
    EDate date;
    bool compte;
  } cas[] = {{EDate(2026, 11, 30), false}, {EDate(2026, 12, 1), true}, {EDate(2026, 12, 31), true}, {EDate(2027, 1, 1), false}};
  int32_t numero = 0;
  for (const auto& c : cas) dossier.Line(Ticket("002", ++numero, c.date), "A", 1);
  ASSERT_EQ(Calculer(2, EDate(2026, 12, 1), EDate(2026, 12, 31)), SResultatVentes::Issue::Imprimer);
  EXPECT_EQ(provider.m_resultat.NbVentes, 2u);
  ASSERT_EQ(Calculer(0, EDate(2026, 12, 31), EDate(2027, 1, 1)), SResultatVentes::Issue::Imprimer);
  EXPECT_EQ(provider.m_resultat.NbVentes, 2u);
}

TEST_F(ResultatVentesTest, ACancelStopsAfterTheTicketInHandAndSaysSo) {
  for (int32_t n = 1; n <= 3; ++n) dossier.Line(Ticket("001", n, mars10), "A", 1);
  FakeProgress annuler(1);
  EXPECT_EQ(Calculer(0, mars10, mars10, &annuler), SResultatVentes::Issue::Annule);
  EXPECT_EQ(annuler.Polls(), 1);
  EXPECT_EQ(provider.m_resultat.NbVentes, 1u);  // the ticket in hand, not printed
  FakeProgress plusTard(3);
  EXPECT_EQ(Calculer(0, mars10, mars10, &plusTard), SResultatVentes::Issue::Annule);
  EXPECT_EQ(plusTard.Polls(), 3);
}

}  // namespace
