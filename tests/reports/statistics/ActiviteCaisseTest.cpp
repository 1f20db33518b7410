// The till activity reports. By time slot: which tickets count and in
// which slot, the empty slots, the shares of the day, the salesperson
// criteria, a cancel and an empty period; then the run's sections and
// charts. By salesperson: the previous year beside each day (29 February
// included), the week, month and period totals, the shares, the gift
// vouchers taken out of the turnover.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "dict/TQstat.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SActiviteTrancheHoraire.h"
#include "reports/statistics/SActiviteVendeur.h"
#include "tests/fixtures/FakeProgress.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace activite_caisse_test {

namespace {

namespace T = dict::TQstat;
using report_bench::Section;

// A work row as the tests read it.
struct Ligne {
  std::string genre, vendeur, tranche;
  EDate date;
  FiguresActivite f;
};

std::string Heure(const sTime& t) { return std::to_string(t.hours) + ":" + (t.minutes < 10 ? "0" : "") + std::to_string(t.minutes); }

std::vector<Ligne> Lignes(SActiviteCaisse& p) {
  std::vector<Ligne> lignes;
  if (!p.m_travail) return lignes;
  CTQstat& t = *p.m_travail;
  t.SetKeyRange(p.m_cle, nullptr, 0, nullptr, 0);
  for (long pos = t.GetFirst(p.m_cle); pos >= 0; pos = t.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(t.GetBuffer());
    lignes.push_back({reinterpret_cast<const char*>(r + T::Code.offset), reinterpret_cast<const char*>(r + T::CodeVendeur.offset),
                      Heure(RecordGet<sTime>(r, T::DebutTranche.offset)), EDate(RecordGet<sDate>(r, T::Date.offset)),
                      SActiviteCaisse::Lire(r)});
    EXPECT_TRUE(lignes.back().date.IsEmpty() || lignes.back().date.IsValid());
  }
  return lignes;
}

std::vector<Ligne> DuGenre(const std::vector<Ligne>& lignes, const std::string& genre) {
  std::vector<Ligne> l;
  for (const Ligne& x : lignes)
    if (x.genre == genre) l.push_back(x);
  return l;
}

class ActiviteCaisse : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(dossier.IsReady());
    dossier.Add("IDCaisse", {{"IDCaisse", 1}, {"Nom", "Caisse 1"}, {"NumCaisse", "001"}});
    dossier.Add("IDCaisse", {{"IDCaisse", 2}, {"Nom", "Caisse 2"}, {"NumCaisse", "002"}});
    dossier.Add("Representant", {{"Code", "V1"}, {"Nom", "Alice"}});
    dossier.Add("Representant", {{"Code", "V2"}, {"Nom", "Bruno"}});
  }
  // A ticket at `minutes` since midnight, of one line per quantity.
  report_bench::Document Ticket(const EDate& date, int minutes, const char* vendeur, double ht,
                                std::vector<double> quantites = {1}, const char* caisse = "001", int transfert = 0) {
    const report_bench::Document d = dossier.AddDocument(
        24, caisse, ++numero, date, "",
        {{"HeureModif", minutes}, {"CodeRepresentant", vendeur}, {"TotalHTBrut", ht}, {"TotalMarge", ht / 4},
         {"TypeTransfert", transfert}});
    for (double q : quantites) dossier.Line(d, "ART", q);
    return d;
  }
  void Heures(SActiviteTrancheHoraire& p, int ouverture, int fermeture, bool vendeurs = true, bool recap = true,
              bool vides = false) {
    p.m_options.ouverture = sTime(ouverture / 60, ouverture % 60, 0);
    p.m_options.fermeture = sTime(fermeture / 60, fermeture % 60, 0);
    p.m_options.drapeaux[SActiviteTrancheHoraire::kParVendeur] = vendeurs;
    p.m_options.drapeaux[SActiviteTrancheHoraire::kRecapJour] = recap;
    p.m_options.drapeaux[SActiviteTrancheHoraire::kTranchesVides] = vides;
  }
  std::unique_ptr<SActiviteTrancheHoraire> Tranches(const EDate& du, const EDate& au) {
    auto p = std::make_unique<SActiviteTrancheHoraire>();
    p->m_options.debut = du;
    p->m_options.fin = au;
    return p;
  }
  SActiviteCaisse::Calcul Calculer(SActiviteTrancheHoraire& p) {
    FakeProgress jamais;
    return p.Calculer(&jamais);
  }
  report_bench::Dossier dossier;
  int32_t numero = 0;
  const EDate mai10{2024, 5, 10};
};

}  // namespace

// One-hour slots from the opening minute; a ticket at the closing time or
// before the opening is not counted; the slot of the closing hour exists
// only when it starts before the closing time.
TEST_F(ActiviteCaisse, TicketsFallInTheSlotsOfTheOpeningMinute) {
  for (int m : {9 * 60, 17 * 60 + 59, 18 * 60 + 29, 18 * 60 + 30, 8 * 60 + 59}) Ticket(mai10, m, "V1", 10);
  auto p = Tranches(mai10, mai10);
  Heures(*p, 9 * 60, 18 * 60 + 30, false, true);
  ASSERT_EQ(Calculer(*p), SActiviteCaisse::Calcul::Rempli);
  std::vector<Ligne> sh = Lignes(*p);
  ASSERT_EQ(sh.size(), 3u);
  EXPECT_EQ(sh[0].tranche, "9:00");
  EXPECT_EQ(sh[1].tranche, "17:00");
  EXPECT_EQ(sh[2].tranche, "18:00");
  for (const Ligne& l : sh) {
    EXPECT_EQ(l.genre, "SH");
    EXPECT_EQ(l.vendeur, "");
    EXPECT_DOUBLE_EQ(l.f.tickets, 1);
  }

  // Opening 8:30: 9:15 in 8:30, 19:59 in 19:30; 20:00 and 8:29 left out.
  for (int m : {9 * 60 + 15, 19 * 60 + 59, 20 * 60, 8 * 60 + 29}) Ticket(EDate(2024, 5, 11), m, "V1", 10);
  auto q = Tranches(EDate(2024, 5, 11), EDate(2024, 5, 11));
  Heures(*q, 8 * 60 + 30, 20 * 60, true, false);
  ASSERT_EQ(Calculer(*q), SActiviteCaisse::Calcul::Rempli);
  const std::vector<Ligne> shv = Lignes(*q);
  ASSERT_EQ(shv.size(), 2u);
  EXPECT_EQ(shv[0].genre, "SHV");
  EXPECT_EQ(shv[0].vendeur, "V1");
  EXPECT_EQ(shv[0].tranche, "8:30");
  EXPECT_EQ(shv[1].tranche, "19:30");
}

// With the empty slots, every slot of a day that sold has a row, the
// others all zero; closing 13:30 keeps the 13:00 slot, 13:00 drops it.
TEST_F(ActiviteCaisse, EmptySlotsFillTheDayUpToTheClosingTime) {
  Ticket(mai10, 12 * 60 + 10, "V1", 25);
  for (const auto& [fermeture, attendues] : std::vector<std::pair<int, size_t>>{{13 * 60, 4}, {13 * 60 + 30, 5}}) {
    auto p = Tranches(mai10, mai10);
    Heures(*p, 9 * 60, fermeture, false, true, true);
    ASSERT_EQ(Calculer(*p), SActiviteCaisse::Calcul::Rempli);
    const std::vector<Ligne> sh = Lignes(*p);
    ASSERT_EQ(sh.size(), attendues);
    int vides = 0;
    for (const Ligne& l : sh) {
      vides += l.f.tickets == 0 && l.f.caHT == 0 && l.f.part == 0;
      EXPECT_EQ(l.date, mai10);
    }
    EXPECT_EQ(vides, static_cast<int>(attendues) - 1);
    EXPECT_EQ(sh[3].tranche, "12:00");
    EXPECT_DOUBLE_EQ(sh[3].f.part, 100);
  }
}

// Shares are of the turnover of the same kind and day: two salespersons
// selling 30 and 70 get 30 and 70, and the "SH" rows of a day add up to 100.
TEST_F(ActiviteCaisse, SharesOfTheDayByKind) {
  Ticket(mai10, 10 * 60, "V1", 30);
  Ticket(mai10, 11 * 60, "V2", 50);
  Ticket(mai10, 11 * 60 + 30, "V2", 20);
  Ticket(EDate(2024, 5, 11), 10 * 60, "V1", 5);  // another day: its own 100
  auto p = Tranches(mai10, EDate(2024, 5, 11));
  Heures(*p, 8 * 60, 20 * 60);
  ASSERT_EQ(Calculer(*p), SActiviteCaisse::Calcul::Rempli);
  const std::vector<Ligne> lignes = Lignes(*p);
  const std::vector<Ligne> shv = DuGenre(lignes, "SHV"), sh = DuGenre(lignes, "SH");
  ASSERT_EQ(shv.size(), 3u);
  EXPECT_EQ(shv[0].vendeur, "V1");
  EXPECT_DOUBLE_EQ(shv[0].f.part, 30);
  EXPECT_EQ(shv[1].vendeur, "V2");
  EXPECT_DOUBLE_EQ(shv[1].f.part, 70);
  EXPECT_DOUBLE_EQ(shv[1].f.tickets, 2);
  EXPECT_DOUBLE_EQ(shv[2].f.part, 100);
  ASSERT_EQ(sh.size(), 3u);
  EXPECT_DOUBLE_EQ(sh[0].f.part + sh[1].f.part, 100);
  EXPECT_DOUBLE_EQ(sh[1].f.caHT, 70);
  EXPECT_DOUBLE_EQ(sh[1].f.TauxMarge(), 25);
}

// The register's tickets only, invoiced ones left out; the salesperson
// criteria, a code the table lacks judged on an empty record (not on the
// salesperson read before it); nothing counted and a cancel leave no table.
TEST_F(ActiviteCaisse, RegisterSalespersonsCancelAndNothing) {
  Ticket(mai10, 10 * 60, "V1", 10);
  Ticket(mai10, 10 * 60 + 5, "XX", 20);  // no such salesperson
  Ticket(mai10, 10 * 60 + 10, "V2", 40);
  Ticket(mai10, 10 * 60 + 15, "V1", 80, {1}, "002");
  Ticket(mai10, 10 * 60 + 20, "V1", 160, {1}, "001", 23);  // invoiced
  auto p = Tranches(mai10, mai10);
  Heures(*p, 8 * 60, 20 * 60, false, true);
  p->m_options.caisse = 1;
  ASSERT_EQ(Calculer(*p), SActiviteCaisse::Calcul::Rempli);
  EXPECT_DOUBLE_EQ(Lignes(*p).at(0).f.caHT, 70);

  std::strcpy(p->m_options.vendeurs.codeDe, "V1");
  std::strcpy(p->m_options.vendeurs.codeA, "V1");
  p->m_options.vendeurs.etat = CRepresentant::etatTous;
  p->m_options.drapeaux[SActiviteTrancheHoraire::kFiltreVendeurs] = 1;
  ASSERT_EQ(Calculer(*p), SActiviteCaisse::Calcul::Rempli);
  EXPECT_DOUBLE_EQ(Lignes(*p).at(0).f.caHT, 10);

  FakeProgress annuler(1);
  EXPECT_EQ(p->Calculer(&annuler), SActiviteCaisse::Calcul::Annule);
  EXPECT_EQ(annuler.Polls(), 1);
  EXPECT_FALSE(p->m_travail);
  auto vide = Tranches(EDate(2024, 5, 12), EDate(2024, 5, 12));
  Heures(*vide, 8 * 60, 20 * 60);
  EXPECT_EQ(Calculer(*vide), SActiviteCaisse::Calcul::Rien);
  EXPECT_FALSE(vide->m_travail);
  // Neither table asked: nothing to print.
  auto aucune = Tranches(mai10, mai10);
  Heures(*aucune, 8 * 60, 20 * 60, false, false);
  EXPECT_EQ(Calculer(*aucune), SActiviteCaisse::Calcul::Rien);
}

// Gift-voucher lines stay in the turnover and count as vouchers sold;
// articles are the quantities sold less those returned.
TEST_F(ActiviteCaisse, GiftVouchersAndArticles) {
  const report_bench::Document t = Ticket(mai10, 10 * 60, "V1", 50, {3, -1});
  dossier.Line(t, "BA", 1, {{"TypeLigne", 4}, {"MontantTTCNet", 20.0}});
  auto p = Tranches(mai10, mai10);
  Heures(*p, 8 * 60, 20 * 60, false, true);
  ASSERT_EQ(Calculer(*p), SActiviteCaisse::Calcul::Rempli);
  const Ligne l = Lignes(*p).at(0);
  EXPECT_DOUBLE_EQ(l.f.caHT, 50);
  EXPECT_EQ(l.f.bonsAchat, 1);
  EXPECT_DOUBLE_EQ(l.f.articles, 2);
}

namespace {

const std::vector<Section> kSectionsTranches = {
    {0, {"StatCA.DateDebut"}},
    {1, {"TQstat.Date147"}},
    {2, {"Representant.Nom"}},
    {3, {"TQstat.DebutTranche", "TQstat.CAHT", "TQstat.PartCA"}},
    {4, {"TQstat.CAHT", "TQstat.NbTickets"}},
    {5, {"TQstat.CAHT", "TQstat.NbTickets", "TQstat.TauxMarge"}},
    {6, {"StatCA.DateFin"}},
    {7, {"TQstat.Date147"}},
    {8, {"TQstat.DebutTranche", "TQstat.CAHT"}},
    {9, {"TQstat.CAHT"}}};

}  // namespace

// The table by salesperson (day, salesperson, slots, their totals), then
// the daily recap; the three charts when the model draws them.
TEST_F(ActiviteCaisse, TheRunPlaysSalespersonsThenTheRecapWithCharts) {
  Ticket(mai10, 10 * 60, "V1", 30);
  Ticket(mai10, 11 * 60, "V2", 70);
  Ticket(EDate(2024, 5, 11), 9 * 60, "V1", 5);
  auto* p = Tranches(mai10, EDate(2024, 5, 11)).release();
  Heures(*p, 9 * 60, 12 * 60);
  ASSERT_EQ(Calculer(*p), SActiviteCaisse::Calcul::Rempli);
  std::vector<Section> sections = kSectionsTranches;
  sections[3].charts = {{"Graphique Vendeur", "bar"}};
  sections[5].charts = {{"Graphique Jour", "line"}};
  sections[9].charts = {{"Graphique Récapitulatif Jour", "bar"}};
  report_bench::Run run("StatCA!ActivitéHeure", sections);
  std::map<std::string, plandor::ChartData> graphiques;
  EXPECT_EQ(run.Play(p,
                     [&](SReport* handle) {
                       const int fin = SActiviteTrancheHoraire::Callback(handle);
                       for (const char* nom : {"Graphique Vendeur", "Graphique Jour", "Graphique Récapitulatif Jour"})
                         if (const auto* c = handle->pReport->Charts().Find(ToQString(Chaine(nom)))) graphiques[nom] = *c;
                       return fin;
                     }),
            1);
  EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1, 2, 3, 4, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 7, 8, 9}))
      << run.Text();
  const auto jours = run.Of(5);
  EXPECT_EQ(jours[0].Number("TQstat.CAHT"), 100);
  EXPECT_EQ(jours[0].Number("TQstat.NbTickets"), 2);
  EXPECT_EQ(jours[0].Number("TQstat.TauxMarge"), 25);
  EXPECT_EQ(run.Of(2)[1]["Representant.Nom"], "Bruno");
  EXPECT_EQ(run.Of(3)[1].Number("TQstat.PartCA"), 70);
  EXPECT_EQ(run.Of(9)[0].Number("TQstat.CAHT"), 100);
  // The last day's charts, the slots as labels.
  const plandor::ChartData& jour = graphiques.at("Graphique Jour");
  EXPECT_EQ(jour.title, QStringLiteral("11/05/2024"));
  EXPECT_EQ(jour.categories, (std::vector<QString>{QStringLiteral("9:00")}));
  ASSERT_EQ(jour.series.size(), 2u);
  EXPECT_EQ(jour.series[0].first, QStringLiteral("C.A."));
  EXPECT_EQ(jour.series[1].first, QStringLiteral("Marge"));
  EXPECT_EQ(graphiques.at("Graphique Vendeur").title, QStringLiteral("Alice"));
  EXPECT_EQ(graphiques.at("Graphique Récapitulatif Jour").series[1].second, (std::vector<double>{1.25}));
}

// --- by salesperson --------------------------------------------------------

namespace {

std::unique_ptr<SActiviteVendeur> Vendeurs(const EDate& du, const EDate& au, bool semaine = false, bool mois = false) {
  auto p = std::make_unique<SActiviteVendeur>();
  p->m_options.debut = du;
  p->m_options.fin = au;
  p->m_options.drapeaux[SActiviteVendeur::kSemaine] = semaine;
  p->m_options.drapeaux[SActiviteVendeur::kMois] = mois;
  return p;
}

SActiviteCaisse::Calcul CalculerVendeurs(SActiviteVendeur& p) {
  FakeProgress jamais;
  return p.Calculer(&jamais);
}

const std::vector<Section> kSectionsVendeurs = {
    {0, {"TQstat.LibelleMois"}},
    {1, {"TQstat.LibelleSemaine"}},
    {2, {"TQstat.Date"}},
    {3, {"TQstat.Date", "Representant.Nom", "TQstat.CAHT", "TQstat.CAPrecedent", "TQstat.RatioEvolution"}},
    {4, {"TQstat.Date", "TQstat.CAHT", "TQstat.CAPrecedent"}},
    {5, {"TQstat.LibelleSemaine", "TQstat.CAHT"}},
    {6, {"TQstat.LibelleMois", "TQstat.CAHT"}},
    {7, {"TQstat.CAHT", "TQstat.CAPrecedent"}},
    {8, {"StatCA.DateDebut"}},
    {9, {"Representant.Nom", "TQstat.CAHT", "TQstat.PartCA"}},
    {10, {"TQstat.CAHT"}}};

}  // namespace

// Each day beside the same day a year earlier, the growth only with a
// previous turnover; a day with previous-year sales only gets a row of
// zero current figures; shares of the period add up to 100 by kind.
TEST_F(ActiviteCaisse, DaysBesideThePreviousYear) {
  Ticket(EDate(2024, 5, 10), 600, "V1", 200);
  Ticket(EDate(2023, 5, 10), 600, "V1", 160);
  Ticket(EDate(2023, 5, 4), 600, "V1", 40);  // previous year only
  Ticket(EDate(2024, 5, 31), 600, "V2", 600);
  Ticket(EDate(2024, 6, 1), 600, "V2", 999);  // after the period
  auto p = Vendeurs(EDate(2024, 5, 1), EDate(2024, 5, 31));
  ASSERT_EQ(CalculerVendeurs(*p), SActiviteCaisse::Calcul::Rempli);
  const std::vector<Ligne> lignes = Lignes(*p);
  const std::vector<Ligne> shv = DuGenre(lignes, "SHV"), sv = DuGenre(lignes, "SV");
  ASSERT_EQ(shv.size(), 3u);
  EXPECT_EQ(shv[0].date, EDate(2024, 5, 4));
  EXPECT_DOUBLE_EQ(shv[0].f.caHT, 0);
  EXPECT_DOUBLE_EQ(shv[0].f.Croissance(), -100);
  EXPECT_EQ(shv[1].date, EDate(2024, 5, 10));
  EXPECT_DOUBLE_EQ(shv[1].f.caPrecedent, 160);
  EXPECT_DOUBLE_EQ(shv[1].f.Croissance(), 25);
  EXPECT_DOUBLE_EQ(shv[2].f.Croissance(), 0);  // no previous turnover
  double parts = 0;
  for (const Ligne& l : shv) parts += l.f.part;
  EXPECT_DOUBLE_EQ(parts, 100);
  ASSERT_EQ(sv.size(), 2u);
  EXPECT_TRUE(sv[0].date.IsEmpty());
  EXPECT_DOUBLE_EQ(sv[0].f.caPrecedent, 200);
  EXPECT_DOUBLE_EQ(sv[0].f.part + sv[1].f.part, 100);
}

// 29 February reads the previous year's 28 February, and that day is not
// counted twice in the period's previous turnover; no row has an invalid
// date. A previous-year 29 February counts on 28 February.
TEST_F(ActiviteCaisse, TwentyNinthOfFebruary) {
  Ticket(EDate(2023, 2, 28), 600, "V1", 50);
  Ticket(EDate(2024, 2, 29), 600, "V1", 60);
  auto p = Vendeurs(EDate(2024, 2, 28), EDate(2024, 3, 1));
  ASSERT_EQ(CalculerVendeurs(*p), SActiviteCaisse::Calcul::Rempli);
  const std::vector<Ligne> shv = DuGenre(Lignes(*p), "SHV");
  ASSERT_EQ(shv.size(), 2u);
  EXPECT_EQ(shv[0].date, EDate(2024, 2, 28));
  EXPECT_DOUBLE_EQ(shv[0].f.caPrecedent, 50);
  EXPECT_EQ(shv[1].date, EDate(2024, 2, 29));
  EXPECT_DOUBLE_EQ(shv[1].f.caPrecedent, 50);
  EXPECT_DOUBLE_EQ(shv[1].f.Croissance(), 20);
  auto* run = p.release();
  report_bench::Run lecture("StatCA!Activité par vendeur", kSectionsVendeurs);
  EXPECT_EQ(lecture.Play(run, &SActiviteVendeur::Callback), 1);
  EXPECT_EQ(lecture.Of(7).at(0).Number("TQstat.CAPrecedent"), 50) << lecture.Text();

  Ticket(EDate(2024, 2, 29), 600, "V2", 30);
  auto q = Vendeurs(EDate(2025, 2, 1), EDate(2025, 2, 28));
  ASSERT_EQ(CalculerVendeurs(*q), SActiviteCaisse::Calcul::Rempli);
  const std::vector<Ligne> l2 = DuGenre(Lignes(*q), "SHV");
  ASSERT_EQ(l2.size(), 2u);
  EXPECT_EQ(l2[0].date, EDate(2025, 2, 28));
  EXPECT_DOUBLE_EQ(l2[0].f.caPrecedent, 60);
  EXPECT_EQ(l2[1].date, EDate(2025, 2, 28));
  EXPECT_EQ(l2[1].vendeur, "V2");
  EXPECT_DOUBLE_EQ(l2[1].f.caPrecedent, 30);
}

// Weeks by their number, closed also at a change of year inside a week;
// months; the period total holds every day with or without subtotals.
TEST_F(ActiviteCaisse, WeekMonthAndPeriodTotals) {
  Ticket(EDate(2024, 12, 30), 600, "V1", 10);  // a Monday
  Ticket(EDate(2024, 12, 31), 600, "V2", 20);
  Ticket(EDate(2025, 1, 1), 600, "V1", 40);
  Ticket(EDate(2025, 1, 6), 600, "V1", 80);  // the next Monday
  auto* p = Vendeurs(EDate(2024, 12, 30), EDate(2025, 1, 6), true, true).release();
  ASSERT_EQ(CalculerVendeurs(*p), SActiviteCaisse::Calcul::Rempli);
  report_bench::Run run("StatCA!Activité par vendeur", kSectionsVendeurs);
  EXPECT_EQ(run.Play(p, &SActiviteVendeur::Callback), 1);
  const auto semaines = run.Of(5);
  ASSERT_EQ(semaines.size(), 3u) << run.Text();
  EXPECT_EQ(semaines[0].Number("TQstat.CAHT"), 30);
  EXPECT_EQ(semaines[1]["TQstat.LibelleSemaine"], "Semaine 1");
  EXPECT_EQ(semaines[1].Number("TQstat.CAHT"), 40);
  EXPECT_EQ(semaines[2].Number("TQstat.CAHT"), 80);
  const auto mois = run.Of(6);
  ASSERT_EQ(mois.size(), 2u);
  EXPECT_EQ(mois[0].Number("TQstat.CAHT"), 30);
  EXPECT_EQ(mois[1].Number("TQstat.CAHT"), 120);
  EXPECT_EQ(run.Of(7).at(0).Number("TQstat.CAHT"), 150);
  EXPECT_EQ(run.Of(9).size(), 2u);
  EXPECT_EQ(run.Of(10).at(0).Number("TQstat.CAHT"), 150);

  auto* sans = Vendeurs(EDate(2024, 12, 30), EDate(2025, 1, 6)).release();
  ASSERT_EQ(CalculerVendeurs(*sans), SActiviteCaisse::Calcul::Rempli);
  report_bench::Run run2("StatCA!Activité par vendeur", kSectionsVendeurs);
  EXPECT_EQ(run2.Play(sans, &SActiviteVendeur::Callback), 1);
  EXPECT_TRUE(run2.Of(5).empty());
  EXPECT_TRUE(run2.Of(6).empty());
  EXPECT_EQ(run2.Of(7).at(0).Number("TQstat.CAHT"), 150);
  EXPECT_EQ(run2.Of(4).size(), 4u);
}

// A ticket of one gift-voucher line: a voucher sold, no ticket, its
// turnover the total less the voucher; a cancel leaves no table.
TEST_F(ActiviteCaisse, VouchersTakenOutOfTheSalespersonsTurnover) {
  const report_bench::Document t = Ticket(mai10, 600, "V1", 20, {});
  dossier.Line(t, "BA", 1, {{"TypeLigne", 4}, {"MontantTTCNet", 20.0}});
  auto p = Vendeurs(mai10, mai10);
  ASSERT_EQ(CalculerVendeurs(*p), SActiviteCaisse::Calcul::Rempli);
  const Ligne l = DuGenre(Lignes(*p), "SHV").at(0);
  EXPECT_EQ(l.f.bonsAchat, 1);
  EXPECT_DOUBLE_EQ(l.f.tickets, 0);
  EXPECT_DOUBLE_EQ(l.f.caHT, 0);
  FakeProgress annuler(1);
  EXPECT_EQ(p->Calculer(&annuler), SActiviteCaisse::Calcul::Annule);
  EXPECT_FALSE(p->m_travail);
  auto vide = Vendeurs(EDate(2020, 1, 1), EDate(2020, 1, 31));
  EXPECT_EQ(CalculerVendeurs(*vide), SActiviteCaisse::Calcul::Rien);
}

// The models that come with the program, printed: the slots with their
// turnover and share, the salespersons beside the previous year.
TEST_F(ActiviteCaisse, TheProgramModelsPrintTheSlotsAndTheSalespersons) {
  Ticket(EDate(2024, 5, 10), 10 * 60 + 20, "V1", 200);
  Ticket(EDate(2023, 5, 10), 10 * 60, "V1", 160);
  auto* tranches = Tranches(mai10, mai10).release();
  Heures(*tranches, 9 * 60, 12 * 60);
  ASSERT_EQ(Calculer(*tranches), SActiviteCaisse::Calcul::Rempli);
  QTemporaryDir dir;
  const QString texte = report_bench::PlayProgramModel(tranches, &SActiviteTrancheHoraire::Callback,
                                                       dir.filePath(QStringLiteral("tranches.pdf")));
  for (const char* attendu : {"Activité du magasin par tranche horaire du 10/05/2024 au 10/05/2024", "Tableau par vendeur",
                              "Alice", "10:00", "200,00", "100,00", "Récapitulatif par jour"})
    EXPECT_TRUE(texte.contains(ToQString(Chaine(attendu)))) << attendu << "\n" << texte.toStdString();

  auto* vendeurs = Vendeurs(EDate(2024, 5, 1), EDate(2024, 5, 31), true, true).release();
  ASSERT_EQ(CalculerVendeurs(*vendeurs), SActiviteCaisse::Calcul::Rempli);
  const QString texte2 = report_bench::PlayProgramModel(vendeurs, &SActiviteVendeur::Callback,
                                                        dir.filePath(QStringLiteral("vendeurs.pdf")));
  for (const char* attendu : {"Activité du magasin par vendeur du 01/05/2024 au 31/05/2024", "Alice", "200,00", "160,00",
                              "25,00", "Total de la période", "Récapitulatif par vendeur", "mai 2024"})
    EXPECT_TRUE(texte2.contains(ToQString(Chaine(attendu)))) << attendu << "\n" << texte2.toStdString();
}

}  // namespace activite_caisse_test
