// The sales by tariff: the tickets summed by day and tariff (which count,
// their rounding, the tariff and register bounds, a cancel and nothing to
// print leaving no table), then the run: a section per day in date order,
// the period's total with its ranking, and the chart lists.
#include "reports/statistics/SStatParTarif.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <string>

#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "dict/Societe.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace stat_par_tarif_test {

namespace {

using T = CStatParTarif;
using report_bench::Section;

const uint8_t* Entree(const uint8_t* r, int t) { return r + T::kEntrees + T::kTailleEntree * t; }
uint32_t Nombre(const uint8_t* r, int t) { return RecordGet<uint32_t>(Entree(r, t), T::kNombre); }
double CA(const uint8_t* r, int t) { return RecordGet<double>(Entree(r, t), T::kCA); }
double Marge(const uint8_t* r, int t) { return RecordGet<double>(Entree(r, t), T::kMarge); }

class StatParTarif : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    auto* s = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
    const char* noms[] = {"Public", "Revendeur", "Gros", "", "Export"};
    for (int t = 0; t < 5; ++t)
      RecordPutText(s, dict::Societe::NomTarif1.offset + 21 * t, 21, noms[t]);
  }
  // A ticket of register `caisse` with one line of each quantity.
  void Ticket(const EDate& date, int tarif, double ht, double marge, std::vector<double> quantites = {1},
              const char* caisse = "001", uint8_t transfert = 0) {
    const report_bench::Document d =
        m_dossier.AddDocument(24, caisse, ++m_numero, date, "",
                              {{"NumTarif", tarif}, {"TotalHTBrut", ht}, {"TotalHTNet", ht}, {"TotalMarge", marge}, {"TypeTransfert", int{transfert}}});
    for (double q : quantites) m_dossier.Line(d, "ART", q);
  }
  std::unique_ptr<SStatParTarif> Provider(const EDate& debut, const EDate& fin, int premier = 0, int dernier = 4) {
    auto p = std::make_unique<SStatParTarif>();
    p->m_options.debut = debut;
    p->m_options.fin = fin;
    p->SetTarifs(premier, dernier);
    return p;
  }
  // The day records: date -> record (stored part).
  static std::map<int, std::vector<uint8_t>> Jours(SStatParTarif& p) {
    std::map<int, std::vector<uint8_t>> jours;
    if (!p.m_jours) return jours;
    for (long pos = p.m_jours->GetFirst(0); pos >= 0; pos = p.m_jours->GetNext()) {
      const auto* r = static_cast<const uint8_t*>(p.m_jours->GetBuffer());
      const EDate d(RecordGet<sDate>(r, T::kDate));
      jours[d.GetYear() * 10000 + d.GetMonth() * 100 + d.GetDay()] = std::vector<uint8_t>(r, r + T::kTailleStockee);
    }
    return jours;
  }

  report_bench::Dossier m_dossier;
  int32_t m_numero = 0;
};

}  // namespace

// Which tickets count and how their figures add up; the period's ends
// included, the days around left out.
TEST_F(StatParTarif, TicketsAddUpByDayAndTariff) {
  const EDate jour(2024, 12, 31);
  Ticket(jour, 1, 10, 4);
  Ticket(jour, 1, 19.995, 1.25);  // rounded to 20.00
  Ticket(jour, 3, 7, 2, {2, -1});
  Ticket(jour, 2, 50, 5, {-1});              // returns only: not counted
  Ticket(jour, 2, 50, 5, {1}, "001", 23);    // invoiced: not counted
  Ticket(jour, 4, 9, 1, {0});                // nothing sold
  Ticket(EDate(2024, 12, 1), 0, 3, 1);       // first day of the period
  Ticket(EDate(2024, 11, 30), 0, 3, 1);      // the day before
  Ticket(EDate(2025, 1, 1), 0, 3, 1);        // the day after
  const auto p = Provider(EDate(2024, 12, 1), jour);
  ASSERT_EQ(p->Calculer(), SStatParTarif::Calcul::Rempli);
  const auto jours = Jours(*p);
  ASSERT_EQ(jours.size(), 2u);
  const uint8_t* r = jours.at(20241231).data();
  EXPECT_EQ(Nombre(r, 0), 0u);
  EXPECT_EQ(Nombre(r, 1), 2u);
  EXPECT_EQ(Nombre(r, 2), 0u);
  EXPECT_EQ(Nombre(r, 3), 1u);
  EXPECT_EQ(Nombre(r, 4), 0u);
  EXPECT_DOUBLE_EQ(CA(r, 1), 30.0);
  EXPECT_DOUBLE_EQ(Marge(r, 1), 5.25);
  EXPECT_DOUBLE_EQ(CA(r, 3), 7.0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Entree(r, 2) + T::kNom)), "Gros");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Entree(r, 3) + T::kNom)), "");
  EXPECT_EQ(Nombre(jours.at(20241201).data(), 0), 1u);

  // Only the tariffs of the range.
  const auto p2 = Provider(EDate(2024, 12, 1), jour, 2, 3);
  ASSERT_EQ(p2->Calculer(), SStatParTarif::Calcul::Rempli);
  const auto jours2 = Jours(*p2);
  ASSERT_EQ(jours2.size(), 1u);
  EXPECT_EQ(Nombre(jours2.at(20241231).data(), 1), 0u);
  EXPECT_EQ(Nombre(jours2.at(20241231).data(), 3), 1u);
  EXPECT_EQ(std::string(p2->m_options.premierTarif), "Gros");
  EXPECT_EQ(std::string(p2->m_options.dernierTarif), "");
}

// A ticket's lines read beyond the first ones read together: a sale after
// forty returns counts, forty-one returns do not; the days of one tariff
// keep apart in their records.
TEST_F(StatParTarif, TicketWithManyLinesAndDaysOfATariff) {
  std::vector<double> retours(40, -1.0);
  std::vector<double> vente = retours;
  vente.push_back(2);
  retours.push_back(-1);
  Ticket(EDate(2024, 1, 31), 2, 10, 1, vente);
  Ticket(EDate(2024, 1, 31), 2, 10, 1, retours);
  Ticket(EDate(2024, 2, 1), 2, 5, 2);
  Ticket(EDate(2024, 1, 31), 2, 1, 1);
  const auto p = Provider(EDate(2024, 1, 31), EDate(2024, 2, 1));
  ASSERT_EQ(p->Calculer(), SStatParTarif::Calcul::Rempli);
  const auto jours = Jours(*p);
  ASSERT_EQ(jours.size(), 2u);
  EXPECT_EQ(Nombre(jours.at(20240131).data(), 2), 2u);
  EXPECT_DOUBLE_EQ(CA(jours.at(20240131).data(), 2), 11.0);
  EXPECT_EQ(Nombre(jours.at(20240201).data(), 2), 1u);
  EXPECT_DOUBLE_EQ(Marge(jours.at(20240201).data(), 2), 2.0);
}

// Half away from zero on the amounts' decimals, also below zero.
TEST_F(StatParTarif, TurnoverRoundedHalfAwayFromZero) {
  const EDate jour(2024, 2, 29);
  Ticket(jour, 0, 0.125, 0);
  Ticket(jour, 0, 0.135, 0);
  Ticket(jour, 1, -0.125, 0);
  const auto p = Provider(jour, jour);
  ASSERT_EQ(p->Calculer(), SStatParTarif::Calcul::Rempli);
  const auto jours = Jours(*p);
  const uint8_t* r = jours.at(20240229).data();
  EXPECT_DOUBLE_EQ(CA(r, 0), 0.13 + 0.14);
  EXPECT_DOUBLE_EQ(CA(r, 1), -0.13);
}

// A register chosen: only its tickets; one that no longer exists: none.
TEST_F(StatParTarif, RegisterChosen) {
  const EDate jour(2024, 5, 10);
  Ticket(jour, 0, 10, 1, {1}, "001");
  Ticket(jour, 0, 20, 1, {1}, "002");
  CIDCaisse caisses;
  caisses.InitBuffer();
  auto* c = static_cast<uint8_t*>(caisses.GetBuffer());
  RecordPut<uint16_t>(c, CIDCaisse::kIDCaisse, 7);
  RecordPutText(c, CIDCaisse::kNumCaisse, CIDCaisse::kNumCaisseSize, "002");
  ASSERT_GE(caisses.Insert(), 0);
  auto p = Provider(jour, jour);
  p->m_options.caisse = 7;
  ASSERT_EQ(p->Calculer(), SStatParTarif::Calcul::Rempli);
  EXPECT_DOUBLE_EQ(CA(Jours(*p).at(20240510).data(), 0), 20.0);
  p->m_options.caisse = 8;
  EXPECT_EQ(p->Calculer(), SStatParTarif::Calcul::Rien);
  EXPECT_FALSE(p->m_jours);
}

// Nothing qualified, a first tariff above the last, a cancel: no work
// table is left, and the cancel is told apart.
TEST_F(StatParTarif, NothingOrCancelledLeavesNoTable) {
  const EDate jour(2024, 5, 10);
  EXPECT_EQ(Provider(jour, jour)->Calculer(), SStatParTarif::Calcul::Rien);
  Ticket(jour, 1, 10, 1);
  Ticket(jour, 1, 10, 1);
  const auto inverse = Provider(jour, jour, 3, 1);
  int vus = 0;
  EXPECT_EQ(inverse->Calculer([&](const Chaine&) { return ++vus, false; }), SStatParTarif::Calcul::Rien);
  EXPECT_EQ(vus, 0);
  EXPECT_FALSE(inverse->m_jours);
  const auto p = Provider(jour, jour);
  std::vector<std::string> details;
  EXPECT_EQ(p->Calculer([&](const Chaine& d) { return details.push_back(d.GetString()), true; }),
            SStatParTarif::Calcul::Annule);
  EXPECT_EQ(details, (std::vector<std::string>{"001 1"}));
  EXPECT_FALSE(p->m_jours);

  // The command says so and prints nothing.
  m_dossier.Messages().Clear();
  LancerStatParTarif(Provider(jour, jour, 3, 1).release(), nullptr);
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  const ERecordedMessage& m = m_dossier.Messages().Messages()[0];
  EXPECT_EQ(std::string(m.instruction.GetString()) + std::string(m.content.GetString()), "Il n'y a rien à imprimer");
}

namespace {

const std::vector<Section> kSections = {
    {0, {"StatParTarif.Date", "StatParTarif.NombreVentes1", "StatParTarif.NombreVentes2", "StatParTarif.CA2"}},
    {1,
     {"StatParTarif.NombreVentes2", "StatParTarif.CA2", "StatParTarif.NomTarifRang1", "StatParTarif.NomTarifRang2",
      "StatParTarif.NomTarifRang3", "StatParTarif.NomTarifRang4", "StatParTarif.NomTarifRang5",
      "StatVenteParTarif.PremierTarif"}}};

// The chart lists a run left, by name.
using Listes = std::map<std::string, plandor::ChartData>;

int Jouer(report_bench::Run& run, SStatParTarif* p, Listes* listes) {
  return run.Play(p, [listes](SReport* handle) {
    const int fin = SStatParTarif::Callback(handle);
    for (const char* nom : {"Graphique CA", "Graphique Marge", "Graphique Nombre de ventes", "Répartition CA",
                            "Répartition Marge", "Répartition Nombre de Ventes"})
      if (const plandor::ChartData* c = handle->pReport->Charts().Find(ToQString(Chaine(nom)))) (*listes)[nom] = *c;
    return fin;
  });
}

}  // namespace

// The days in date order, a section each; the period's total ranked by
// turnover, ties in tariff order and a negative turnover after none; no
// chart list without charts in the model.
TEST_F(StatParTarif, DaysThenRankedTotalWithoutCharts) {
  Ticket(EDate(2025, 1, 1), 1, 30, 3);
  Ticket(EDate(2024, 12, 31), 2, 40, 4);
  Ticket(EDate(2024, 12, 31), 1, 10, 1);
  Ticket(EDate(2024, 12, 31), 3, 10, 1);
  Ticket(EDate(2024, 12, 31), 4, -5, 0);
  auto* p = Provider(EDate(2024, 12, 31), EDate(2025, 1, 1)).release();
  ASSERT_EQ(p->Calculer(), SStatParTarif::Calcul::Rempli);
  report_bench::Run run(SStatParTarif::kFamille, kSections);
  Listes listes;
  EXPECT_EQ(Jouer(run, p, &listes), 1);
  ASSERT_EQ(run.Sections(), (std::vector<int>{0, 0, 1})) << run.Text();
  EXPECT_EQ(run.Stream()[0]["StatParTarif.Date"], "31/12/2024");
  EXPECT_EQ(run.Stream()[1]["StatParTarif.Date"], "01/01/2025");
  EXPECT_EQ(run.Stream()[0].Number("StatParTarif.NombreVentes2"), 1);
  const report_bench::Played& total = run.Stream()[2];
  EXPECT_EQ(total.Number("StatParTarif.NombreVentes2"), 2);
  EXPECT_EQ(total.Number("StatParTarif.CA2"), 40);
  // Turnovers [0, 40, 40, 10, -5].
  EXPECT_EQ(total["StatParTarif.NomTarifRang1"], "Revendeur");
  EXPECT_EQ(total["StatParTarif.NomTarifRang2"], "Gros");
  EXPECT_EQ(total["StatParTarif.NomTarifRang3"], "");
  EXPECT_EQ(total["StatParTarif.NomTarifRang4"], "Public");
  EXPECT_EQ(total["StatParTarif.NomTarifRang5"], "Export");
  EXPECT_EQ(total["StatVenteParTarif.PremierTarif"], "Public");
  EXPECT_TRUE(listes.empty());
}

// The chart lists the model draws: the evolution lists one point a day,
// headed by the tariffs' names (an unnamed tariff an empty header); the
// distribution lists the last day, a negative turnover shown 0.
TEST_F(StatParTarif, ChartListsOfTheModel) {
  Ticket(EDate(2024, 5, 10), 1, 12.345, 2);
  Ticket(EDate(2024, 5, 11), 1, -8, -1);
  Ticket(EDate(2024, 5, 11), 0, 5, 1);
  auto* p = Provider(EDate(2024, 5, 1), EDate(2024, 5, 31)).release();
  ASSERT_EQ(p->Calculer(), SStatParTarif::Calcul::Rempli);
  std::vector<Section> sections = kSections;
  sections[0].charts = {{"Répartition CA", "pie"}, {"Répartition Nombre de Ventes", "pie"}};
  sections[1].charts = {{"Graphique CA", "line"}, {"Graphique Nombre de ventes", "bar"}};
  report_bench::Run run(SStatParTarif::kFamille, sections);
  Listes listes;
  EXPECT_EQ(Jouer(run, p, &listes), 1);
  ASSERT_EQ(run.Sections(), (std::vector<int>{0, 0, 1})) << run.Text();
  ASSERT_EQ(listes.size(), 4u) << listes.begin()->first << " " << listes.rbegin()->first;
  const plandor::ChartData& ca = listes.at("Graphique CA");
  EXPECT_EQ(ca.title, QStringLiteral("Evolution du chiffre d'affaires"));
  EXPECT_EQ(ca.categories, (std::vector<QString>{QStringLiteral("10/05/2024"), QStringLiteral("11/05/2024")}));
  ASSERT_EQ(ca.series.size(), 5u);
  EXPECT_EQ(ca.series[1].first, QStringLiteral("Revendeur"));
  EXPECT_EQ(ca.series[3].first, QString());
  EXPECT_EQ(ca.series[1].second, (std::vector<double>{12.35, -8}));
  EXPECT_EQ(listes.at("Graphique Nombre de ventes").series[0].second, (std::vector<double>{0, 1}));
  const plandor::ChartData& repartition = listes.at("Répartition CA");
  EXPECT_EQ(repartition.title, QStringLiteral("Répartition CA"));
  EXPECT_EQ(repartition.series[0].second, (std::vector<double>{5}));
  EXPECT_EQ(repartition.series[1].second, (std::vector<double>{0}));
  EXPECT_EQ(listes.at("Répartition Nombre de Ventes").series[1].second, (std::vector<double>{1}));
}

}  // namespace stat_par_tarif_test

namespace stat_par_tarif_test {

// The model that comes with the program, printed: the days with their
// sales and turnover by tariff, the ranking of the period, in the
// dossier's French formats.
TEST_F(StatParTarif, TheProgramModelPrintsTheDaysAndTheRanking) {
  Ticket(EDate(2024, 5, 10), 1, 200, 20);
  Ticket(EDate(2024, 5, 11), 2, 1234.5, 100);
  auto* p = Provider(EDate(2024, 5, 1), EDate(2024, 5, 31)).release();
  ASSERT_EQ(p->Calculer(), SStatParTarif::Calcul::Rempli);
  QTemporaryDir dir;
  const QString text =
      report_bench::PlayProgramModel(p, &SStatParTarif::Callback, dir.filePath(QStringLiteral("tarifs.pdf")));
  for (const char* attendu : {"Statistiques de vente par tarif du 01/05/2024 au 31/05/2024", "10/05/2024 0 0,00 1 200,00",
                              "11/05/2024", "1234,50", "Classement des tarifs sur la période", "1. Gros 1 1234,50 100,00",
                              "2. Revendeur 1 200,00 20,00"})
    EXPECT_TRUE(text.contains(ToQString(Chaine(attendu)))) << attendu << "\n" << text.toStdString();
}

}  // namespace stat_par_tarif_test
