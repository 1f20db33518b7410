// The six totals of a party's payments window: added up by the tables from
// the stored records, the same as those added up from the rows a walk of
// the window's filter reads, whatever the tab and the order; a period
// bound at a month's and a year's end, another currency, another party,
// ignored and purchase records left out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "business/parties/CClient.h"
#include "business/payments/CReglementsTiers.h"
#include "dict/GEcheance.h"
#include "dict/Paiement.h"
#include "framework/orvasse/grid/EGrid.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

using E = CGEcheance;
using P = CPaiement;

class ReglementsTiers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    CClient clients;
    for (const char* code : {"C1", "C2"}) {
      clients.InitBuffer();
      std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, code);
      ASSERT_GE(clients.Insert(), 0);
    }
  }
  static void Echeance(const char* tiers, int32_t numero, double montant, const char* devise,
                       uint8_t type = TypePiece::kFacture, uint8_t ignore = 0, int32_t lettrage = 0) {
    E ech;
    ech.InitBuffer();
    auto* e = static_cast<uint8_t*>(ech.GetBuffer());
    e[E::kTypePiece] = type;
    e[E::kPrefixePiece] = 'F';
    RecordPut<int32_t>(e, E::kNumeroPiece, numero);
    RecordPut<int32_t>(e, E::kNumEcheance, 1);
    std::strcpy(reinterpret_cast<char*>(e + E::kCodeTiers), tiers);
    RecordPut<double>(e, E::kMontant, montant);
    RecordPut<double>(e, E::kMontantDevise, montant);
    std::strcpy(reinterpret_cast<char*>(e + E::kCodeDeviseEcheance), devise);
    std::strcpy(reinterpret_cast<char*>(e + E::kCodeDevisePiece), devise);
    e[dict::GEcheance::Ignore.offset] = ignore;
    RecordPut<int32_t>(e, E::kNumLettrage, lettrage);
    ASSERT_GE(ech.Insert(), 0);
  }
  static void Paiement(const char* tiers, int32_t numero, double montant, const EDate& jour, const char* devise = "EUR",
                       int32_t lettrage = 0, uint8_t ignore = 0, uint8_t remis = 0) {
    P paiements;
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(p + P::kCodeTiers), tiers);
    std::strcpy(reinterpret_cast<char*>(p + P::kCodeModeRegl), "CHQ");
    RecordPut<EDate>(p, P::kDatePaiement, jour);
    RecordPut<double>(p, P::kMontant, montant);
    RecordPut<double>(p, P::kMontantDevise, montant);
    std::strcpy(reinterpret_cast<char*>(p + P::kCodeDevise), devise);
    std::strcpy(reinterpret_cast<char*>(p + dict::Paiement::CodeDevisePiece.offset), devise);
    RecordPut<int32_t>(p, P::kNumLettrage, lettrage);
    p[P::kRemboursement2] = ignore;
    p[P::kRemisEnBanque] = remis;
    RecordPut<int32_t>(p, P::kNumPaiement, numero);
    ASSERT_GE(paiements.Insert(), 0);
  }
  // The totals from the rows a walk of the window's payments table reads
  // on tab "Tous", as the window adds them up.
  static TotauxReglements DesLignes(const FiltreReglements& filtre, int* lignes) {
    TotauxReglements::Paiements lus(filtre);
    CPaiementRegl paiements;
    paiements.SetReadLinks(false);
    paiements.SetFiltre(&filtre);
    paiements.Appliquer();
    paiements.passe = [&lus](const uint8_t* p) { lus.Ajouter(p); };
    *lignes = 0;
    for (long pos = paiements.GetFirst(); pos >= 0; pos = paiements.GetNext()) ++*lignes;
    return TotauxReglements::Calculer(filtre, lus);
  }
  DocumentsDossier dossier;
};

TEST_F(ReglementsTiers, TheTotalsOfTheStoredRecordsAreThoseOfTheRowsRead) {
  Paiement("C1", 1, 10, EDate(2026, 12, 31));                 // the year's last day
  Paiement("C1", 2, 20, EDate(2027, 1, 1));                   // the next year's first
  Paiement("C1", 3, 30, EDate(2027, 2, 28), "EUR", 5, 0, 1);  // February's last day, allocated, remitted
  Paiement("C1", 4, 40, EDate(2027, 3, 1));                   // the next month's first
  Paiement("C1", 5, 50, EDate(2026, 12, 31), "USD");          // another currency
  Paiement("C1", 6, 60, EDate(2027, 2, 1), "EUR", 0, 1);      // ignored
  Paiement("C1", 7, 0.015, EDate(2027, 2, 15));               // rounded once added up
  Paiement("C2", 1, 70, EDate(2027, 2, 10));                  // another customer's
  Paiement("C2", 2, 70, EDate(2026, 12, 10));
  Echeance("C1", 1, 100, "EUR", TypePiece::kFacture, 0, 5);  // allocated
  Echeance("C1", 2, 25.005, "EUR");                          // each due date rounded
  Echeance("C1", 3, 33, "USD");                              // another currency
  Echeance("C1", 4, 44, "EUR", TypePiece::kFacture, 1);      // ignored
  Echeance("C1", 5, 55, "EUR", 3);                           // a purchase's
  Echeance("C2", 6, 66, "EUR");
  struct Cas {
    const char* nom;
    const char* devise;
    bool periode;
    EDate du, au;
    double paiements, paiementsPointes, echeances, echeancesPointees;
    int lignes;
  };
  const Cas cas[] = {
      {"December", "EUR", true, EDate(2026, 12, 1), EDate(2026, 12, 31), 10, 0, 125.01, 100, 1},
      {"February", "EUR", true, EDate(2027, 2, 1), EDate(2027, 2, 28), 30.02, 30, 125.01, 100, 3},
      {"January", "EUR", true, EDate(2027, 1, 1), EDate(2027, 1, 31), 20, 0, 125.01, 100, 1},
      {"no period", "EUR", false, EDate(), EDate(), 100.02, 30, 125.01, 100, 6},
      {"dollars", "USD", true, EDate(2026, 12, 1), EDate(2026, 12, 31), 50, 0, 33, 0, 1},
  };
  for (const Cas& c : cas) {
    for (const bool triDate : {false, true}) {
      SCOPED_TRACE(std::string(c.nom) + (triDate ? ", by date" : ", by number"));
      FiltreReglements filtre;
      filtre.tiers = "C1";
      filtre.devise = c.devise;
      filtre.periode = c.periode;
      filtre.du = c.du;
      filtre.au = c.au;
      filtre.triDate = triDate;
      int lignes = 0;
      const TotauxReglements lus = DesLignes(filtre, &lignes);
      EXPECT_EQ(lignes, c.lignes);
      // The tab changes the rows, not the totals.
      for (int onglet = FiltreReglements::ongletTous; onglet <= FiltreReglements::ongletADeposer; ++onglet) {
        SCOPED_TRACE(onglet);
        filtre.onglet = onglet;
        const TotauxReglements t = TotauxReglements::Calculer(filtre);
        EXPECT_DOUBLE_EQ(t.paiements, c.paiements);
        EXPECT_DOUBLE_EQ(t.paiementsPointes, c.paiementsPointes);
        EXPECT_DOUBLE_EQ(t.echeances, c.echeances);
        EXPECT_DOUBLE_EQ(t.echeancesPointees, c.echeancesPointees);
        EXPECT_DOUBLE_EQ(t.ecart, lus.ecart);
        EXPECT_DOUBLE_EQ(t.ecartPointe, lus.ecartPointe);
        for (auto [a, b] : {std::pair{t.paiements, lus.paiements},
                            {t.paiementsPointes, lus.paiementsPointes},
                            {t.echeances, lus.echeances},
                            {t.echeancesPointees, lus.echeancesPointees}})
          EXPECT_DOUBLE_EQ(a, b);
        EXPECT_TRUE(t.aEcheances);
        EXPECT_EQ(t.globalementPointe, lus.globalementPointe);
      }
    }
  }
}

// A grid of the window's payments that reads its last rows first and
// those before them later, in steps, ends with the lines of a grid reading
// them all at once, in the same order: every tab, both orders, a period
// bound on a year's and on a month's last day, another currency and
// another customer left out.
TEST_F(ReglementsTiers, TheRowsReadBeforeTheLastOnesLaterAreThoseReadAtOnce) {
  OffscreenApp();
  for (int i = 0; i < 400; ++i) {
    const EDate jour = EDate(2026, 11, 15) + i % 120;  // mid-November to mid-March
    Paiement(i % 7 == 0 ? "C2" : "C1", i + 1, 1 + i % 5, jour, i % 11 == 0 ? "USD" : "EUR", i % 3 == 0 ? 9 : 0, 0,
             i % 4 == 0 ? 1 : 0);
  }
  struct Cas {
    const char* nom;
    EDate du, au;
  };
  const Cas cas[] = {{"the year's end", EDate(2026, 12, 1), EDate(2026, 12, 31)},
                     {"February's end", EDate(2026, 11, 1), EDate(2027, 2, 28)},
                     {"the whole", EDate(2020, 1, 1), EDate(2030, 12, 31)}};
  for (const Cas& c : cas) {
    for (const bool triDate : {false, true}) {
      for (int onglet = FiltreReglements::ongletTous; onglet <= FiltreReglements::ongletADeposer; ++onglet) {
        SCOPED_TRACE(std::string(c.nom) + (triDate ? ", by date, tab " : ", by number, tab ") + std::to_string(onglet));
        FiltreReglements filtre;
        filtre.tiers = "C1";
        filtre.devise = "EUR";
        filtre.du = c.du;
        filtre.au = c.au;
        filtre.triDate = triDate;
        filtre.onglet = onglet;
        const auto lignes = [&filtre](bool plusTard, int pas) {
          CPaiementRegl paiements;
          paiements.SetReadLinks(false);
          paiements.SetFiltre(&filtre);
          paiements.Appliquer();
          EGrid grille;
          EXPECT_TRUE(grille.Init(nullptr, nullptr, &paiements));
          grille.SetFieldsWhenShown(true);
          grille.SetRecordsWhenShown(true);
          grille.SetRowsFromEnd(plusTard);
          grille.SetEarlierRowsLater(plusTard);
          grille.Reset();
          int etapes = 0;
          for (; grille.HasEarlierRows(); ++etapes) grille.ReadEarlierRows(pas);
          std::vector<long> vues;
          for (int row = 0; row < grille.GetNbRows(); ++row) vues.push_back(grille.GetLine(row));
          return std::pair{vues, etapes};
        };
        const auto [tous, aucune] = lignes(false, 0);
        EXPECT_EQ(aucune, 0);
        const auto [enSuite, etapes] = lignes(true, 37);
        EXPECT_EQ(enSuite, tous);
        // More than a screen: some read later, in steps.
        if (tous.size() > 64) {
          EXPECT_GE(etapes, 1);
        }
      }
    }
  }
}

}  // namespace
