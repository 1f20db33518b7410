// The turnover by postal code, run on the report bench: the groups of the
// period's tickets, their order and what each prints; its dialog and its
// command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "business/documents/TypePiece.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/statistics/CDlgPrintChiffreAffairePostal.h"
#include "reports/statistics/SPrintChiffreAffairePostal.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/statistics/CommandClosing.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"

namespace chiffre_postal_test {

using report_bench::Section;
using P = SPrintChiffreAffairePostal;

// A text of the program's as the trace gives it back.
std::string Utf8(const char* text) { return ToQString(Chaine(text)).toStdString(); }

const std::vector<Section> kSections = {
    {P::sectionCodePostal,
     {"ImpressionStatsCP.Libelle", "ImpressionStatsCP.NbTickets", "ImpressionStatsCP.Total", "ImpressionStatsCP.CP",
      "ImpressionStatsCP.Ville", "ImpressionStatsCP.DateDebut", "ImpressionStatsCP.DateFin"}},
    {P::sectionFin, {"ImpressionStatsCP.DateDebut", "ImpressionStatsCP.DateFin"}},
};

class ChiffreAffairePostal : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
  }
  // A ticket of register prefix `prefix` on `date` with `total`.
  void Ticket(const EDate& date, const char* cp, const char* ville, double total, bool annule = false,
              const char* prefix = "C1", uint8_t type = TypePiece::kTicketCaisse) {
    m_dossier.AddDocument(type, prefix, ++m_numero, date, "",
                          {{"CP", cp}, {"Ville", ville}, {"TotalTTCBrut", total}, {"ReponseCP", annule ? 1 : 0}});
  }
  int Play(const EDate& debut, const EDate& fin, P* provider = nullptr, std::vector<Section> sections = kSections) {
    if (!provider) provider = new P;
    provider->m_debut = debut;
    provider->m_fin = fin;
    m_run = std::make_unique<report_bench::Run>(kFamilleStatsCP, std::move(sections));
    return m_run->Play(provider, &P::Callback);
  }
  // "label count total" of each postal-code section.
  std::vector<std::string> Groups() const {
    std::vector<std::string> groups;
    for (const report_bench::Played& s : m_run->Of(P::sectionCodePostal))
      groups.push_back(s["ImpressionStatsCP.Libelle"] + " " + s["ImpressionStatsCP.NbTickets"] + " " +
                       std::to_string(static_cast<int>(s.Number("ImpressionStatsCP.Total"))));
    return groups;
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
  int32_t m_numero = 0;
};

TEST_F(ChiffreAffairePostal, TicketsGroupByCodeWithoutCodeAndCancelledTheFirstTicketsAddress) {
  Ticket(EDate(2026, 3, 2), "69001", "Lyon", 40);
  Ticket(EDate(2026, 3, 3), "69001", "Villeurbanne", 10);
  Ticket(EDate(2026, 3, 4), "", "", 7);
  Ticket(EDate(2026, 3, 5), "", "", 3, true);
  EXPECT_EQ(Play(EDate(2026, 3, 1), EDate(2026, 3, 31)), 1);
  EXPECT_EQ(Groups(), (std::vector<std::string>{"69001 2 50", "Annuler 1 3", Utf8("Non renseigné 1 7")})) << m_run->Text();
  const std::vector<report_bench::Played> groups = m_run->Of(P::sectionCodePostal);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0]["ImpressionStatsCP.Ville"], "Lyon");
  EXPECT_EQ(groups[0]["ImpressionStatsCP.CP"], "69001");
  EXPECT_EQ(groups[0]["ImpressionStatsCP.DateDebut"], "01/03/2026");
  EXPECT_EQ(groups[0]["ImpressionStatsCP.DateFin"], "31/03/2026");
  // A group after one with an address prints its own (empty) one.
  EXPECT_EQ(groups[1]["ImpressionStatsCP.Ville"], "");
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_TRUE(m_run->Produced());
}

TEST_F(ChiffreAffairePostal, PeriodBoundsAreInclusiveOverEveryRegisterAndTicketsOnly) {
  Ticket(EDate(2026, 11, 30), "75001", "Paris", 1000);  // the day before
  Ticket(EDate(2026, 12, 1), "75001", "Paris", 1);
  Ticket(EDate(2026, 12, 31), "75001", "Paris", 2, false, "C2");  // the year's last day, another register
  Ticket(EDate(2027, 1, 1), "75001", "Paris", 1000);               // the day after
  Ticket(EDate(2026, 12, 15), "75001", "Paris", 1000, false, "FA", TypePiece::kFacture);
  Ticket(EDate(2026, 12, 15), "75001", "Paris", 1000, false, "BL", TypePiece::kBonLivraison);
  EXPECT_EQ(Play(EDate(2026, 12, 1), EDate(2026, 12, 31)), 1);
  EXPECT_EQ(Groups(), (std::vector<std::string>{"75001 2 3"})) << m_run->Text();
}

TEST_F(ChiffreAffairePostal, CodesFollowInByteOrder) {
  for (const char* cp : {"75001", "9000", "2A004", "20200", "1000", "B-1000"}) Ticket(EDate(2026, 2, 28), cp, "", 1);
  EXPECT_EQ(Play(EDate(2026, 2, 1), EDate(2026, 2, 28)), 1);
  EXPECT_EQ(Groups(), (std::vector<std::string>{"1000 1 1", "20200 1 1", "2A004 1 1", "75001 1 1", "9000 1 1",
                                                "B-1000 1 1"}))
      << m_run->Text();
}

TEST_F(ChiffreAffairePostal, AnEmptyPeriodPlaysTheEndOnceAndAFailedSectionStopsTheRun) {
  Ticket(EDate(2026, 1, 31), "69001", "Lyon", 5);
  EXPECT_EQ(Play(EDate(2026, 2, 1), EDate(2026, 2, 28)), 1);
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{1})) << m_run->Text();
  EXPECT_EQ(m_run->Stream()[0]["ImpressionStatsCP.DateDebut"], "01/02/2026");
  EXPECT_TRUE(m_run->Produced());

  Ticket(EDate(2026, 1, 2), "69002", "Lyon", 5);
  std::vector<Section> sections = kSections;
  sections[P::sectionCodePostal].stop = true;
  EXPECT_EQ(Play(EDate(2026, 1, 1), EDate(2026, 1, 31), new report_bench::Stopping<P>(1), sections), 0);
  // The first group played, the second refused: no end, no output.
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{0})) << m_run->Text();
  EXPECT_FALSE(m_run->Produced());
}

TEST_F(ChiffreAffairePostal, TheProgramsModelPrintsEachCodeWithItsTownCountAndTotal) {
  Ticket(EDate(2026, 3, 2), "69001", "Lyon", 40.5);
  Ticket(EDate(2026, 3, 3), "69001", "Villeurbanne", 10);
  Ticket(EDate(2026, 3, 4), "", "", 7);
  QTemporaryDir dir;
  auto* provider = new P;
  provider->m_debut = EDate(2026, 3, 1);
  provider->m_fin = EDate(2026, 3, 31);
  const QString text = report_bench::PlayProgramModel(provider, &P::Callback, dir.filePath(QStringLiteral("cp.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Du 01/03/2026 au 31/03/2026"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("69001 Lyon 2 50,50"))) << text.toStdString();
  EXPECT_TRUE(text.contains(ToQString(Chaine("Non renseigné 1 7,00")))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Villeurbanne"))) << text.toStdString();
}

class ChiffreAffairePostalDialog : public report_bench::DialogTest {};

TEST_F(ChiffreAffairePostalDialog, MonthlyPeriodGivesTheTicketsRangeWithModelAndNoFilter) {
  SPrintChiffreAffairePostal provider;
  CDlgPrintChiffreAffairePostal dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Impressions des Statistiques code postaux"));
  COptionPeriodeMensuelle* page = dialog.GetPeriodPage();
  EXPECT_NE(page->GetModelCombo(), nullptr);
  EXPECT_EQ(page->GetFilterCombo(), nullptr);
  page->GetStartEdit()->SetDate(EDate(2026, 12, 15));
  page->GetEndEdit()->SetDate(EDate(2026, 12, 3));
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(dialog.GetOutputCommand(), ID_REPORT_PREVIEW);
  // Whole months: to the year's last day.
  EXPECT_EQ(provider.m_debut, EDate(2026, 12, 1));
  EXPECT_EQ(provider.m_fin, EDate(2026, 12, 31));
  const sKeyRange expected = P::RangeTickets(EDate(2026, 12, 1), EDate(2026, 12, 31));
  EXPECT_EQ(provider.KeyRange().key, 1);
  ASSERT_EQ(provider.KeyRange().lowLength, 5);
  ASSERT_EQ(provider.KeyRange().highLength, 5);
  EXPECT_EQ(std::memcmp(provider.KeyRange().low, expected.low, 5), 0);
  EXPECT_EQ(std::memcmp(provider.KeyRange().high, expected.high, 5), 0);
  EXPECT_EQ(provider.KeyRange().low[0], TypePiece::kTicketCaisse);
}

// The command with the closing command `command`: whether the engine was
// asked for a report, and the file it was to write.
struct Closing {
  int command;
  bool runs;
  bool pdf;
};

class ChiffreAffairePostalCommand : public report_bench::DialogTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(ChiffreAffairePostalCommand, OnlyPrintPreviewAndPdfRunTheReport) {
  const Closing c = GetParam();
  const statistics_test::Closed closed = statistics_test::CloseWith([] { return RunStatsCodePostal(nullptr); }, c.command);
  EXPECT_TRUE(closed.shown);
  EXPECT_EQ(closed.ran, c.runs);
  EXPECT_EQ(closed.runs, c.runs ? 1 : 0);
  EXPECT_EQ(closed.path, c.pdf ? ToQString(GetTempPdfPath(kTitreStatsCP)) : QString());
}

INSTANTIATE_TEST_SUITE_P(Closings, ChiffreAffairePostalCommand,
                         ::testing::Values(Closing{ID_REPORT_PREVIEW, true, false}, Closing{ID_REPORT_PRINT, true, false},
                                           Closing{ID_REPORT_PDF, true, true}, Closing{ID_REPORT_EXPORT, false, false},
                                           Closing{0, false, false}));

}  // namespace chiffre_postal_test
