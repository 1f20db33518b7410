// The customer-relation actions print through the report engine: the work
// row, the level captions and the linked records the models read, on
// actions gathered from a dossier.
#include <gtest/gtest.h>

#include <cstring>

#include <QTemporaryDir>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "business/parties/CClient.h"
#include "business/parties/CHistAction.h"
#include "reports/lists/PrintRelationClient.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace {

using report_bench::Section;
using namespace relationprint;

const std::vector<Section> kRelReportSections = {
    {sectionDetail, {"TQstat.CodeFourn", "TQstat.LibelleType", "TQstat.TexteDuree", "HistAction.Duree"}},
    {sectionEntete + niveauClient, {"Client.Code", "ImprRelationClient.LibelleNiveau1"}},
    {sectionPied + niveauClient, {"TQstat.CodeFourn", "TQstat.DureeTotale", "TQstat.TexteDuree"}},
    {sectionTotal, {"TQstat.NbActions", "TQstat.DureeTotale"}},
    {sectionTypeDateDebut, {}},
    {sectionTypeDate, {"TQstat.LibelleType", "TQstat.Date", "TQstat.NbActions"}},
    {sectionTypeDateFin, {"TQstat.NbActions"}},
    {sectionTypeDebut, {}},
    {sectionTypeLigne, {"TQstat.LibelleType"}},
    {sectionTypeFin, {"TQstat.NbActions"}},
};

class RelationClientReport : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
  }
  void Action(const char* client, sDate date, uint16_t type, int32_t duree) {
    CHistAction actions;
    actions.SetLienCalendrier(false);
    actions.Nouvelle(client, &date);
    auto* r = static_cast<uint8_t*>(actions.GetBuffer());
    RecordPut<uint16_t>(r, CHistAction::kTypeAction, type);
    RecordPut<int32_t>(r, CHistAction::kDuree, duree);
    ASSERT_GE(actions.Insert(), 0);
  }
  SPrintRelationClient* Provider(sDate debut, sDate fin) {
    auto* p = NewRelationClientProvider(nullptr);
    p->m_criteres.debut = debut;
    p->m_criteres.fin = fin;
    // Only the customer level keeps its subtotal, and comes first.
    for (bool& r : p->m_rupture) r = false;
    p->m_rupture[SPrintCRM::ruptureClient] = true;
    const int ordre[] = {3, 0, 1, 2, 4};
    std::memcpy(p->m_ordre, ordre, sizeof ordre);
    return p;
  }
  int Play(SPrintRelationClient* p) {
    m_run = std::make_unique<report_bench::Run>("ImprRelationClient", kRelReportSections);
    return m_run->Play(p, PrintRelationClientCallback);
  }
  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
};

}  // namespace

// Two customers' actions across the year's end: each customer's header
// with the first level's caption, its actions with their records, its
// footer with its duration, the grand total and the summaries.
TEST_F(RelationClientReport, PlaysRowsBreaksAndSummaries) {
  m_dossier.Customer("C1", "Un", {{"RelationClient", 1}});
  m_dossier.Customer("C2", "Deux", {{"RelationClient", 1}});
  Action("C1", sDate(31, 12, 2026), 6, 4440);
  Action("C1", sDate(1, 1, 2027), 3, 1);
  Action("C2", sDate(1, 1, 2027), 3, 60);
  Action("C2", sDate(2, 1, 2027), 3, 60);  // after the period
  SPrintRelationClient* p = Provider(sDate(31, 12, 2026), sDate(1, 1, 2027));
  ASSERT_EQ(p->Rassembler(), 3);
  ASSERT_EQ(Play(p), 0) << m_run->Text();
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{4, 0, 0, 9, 4, 0, 9, 11, 12, 13, 13, 14, 15, 16, 16, 17}))
      << m_run->Text();
  const auto& s = m_run->Stream();
  EXPECT_EQ(s[0]["Client.Code"], "C1");
  EXPECT_EQ(s[0]["ImprRelationClient.LibelleNiveau1"], "Code Client");
  // Within the customer the deal, then the type orders the rows.
  EXPECT_EQ(s[1]["TQstat.LibelleType"], "Notes");
  EXPECT_EQ(s[1]["TQstat.TexteDuree"], "1 Minute");
  EXPECT_EQ(s[2]["TQstat.LibelleType"], "Courrier");
  EXPECT_EQ(s[2]["TQstat.TexteDuree"], "3 Jours 2 Heures");
  EXPECT_EQ(s[2].Number("HistAction.Duree"), 4440);
  EXPECT_EQ(s[3].Number("TQstat.DureeTotale"), 4441);
  EXPECT_EQ(s[6]["TQstat.CodeFourn"], "C2");
  EXPECT_EQ(s[7].Number("TQstat.NbActions"), 3);
  EXPECT_EQ(s[7].Number("TQstat.DureeTotale"), 4501);
  EXPECT_EQ(s[11].Number("TQstat.NbActions"), 3);
  EXPECT_EQ(s[15].Number("TQstat.NbActions"), 3);
}

// No action in the period: nothing is played, not even the summaries.
TEST_F(RelationClientReport, NoActionPlaysNothing) {
  m_dossier.Customer("C1", "Un", {{"RelationClient", 1}});
  Action("C1", sDate(1, 2, 2027), 1, 5);
  SPrintRelationClient* p = Provider(sDate(1, 1, 2027), sDate(31, 1, 2027));
  ASSERT_EQ(p->Rassembler(), 0);
  Play(p);
  EXPECT_TRUE(m_run->Sections().empty()) << m_run->Text();
}

// The model that comes with the program, printed: the period, the
// customer's header and footer, the durations, the total and summaries.
TEST_F(RelationClientReport, TheProgramModelPrintsTheActions) {
  m_dossier.Customer("C1", "Scierie Relation", {{"RelationClient", 1}});
  Action("C1", sDate(31, 12, 2026), 6, 4440);
  Action("C1", sDate(1, 1, 2027), 3, 1);
  SPrintRelationClient* p = Provider(sDate(31, 12, 2026), sDate(1, 1, 2027));
  ASSERT_EQ(p->Rassembler(), 2);
  QTemporaryDir dir;
  EMessageRecorder messages;
  const QString text = report_bench::PlayProgramModel(p, PrintRelationClientCallback, dir.filePath("crm.pdf"));
  for (const QString& expected :
       {QStringLiteral("Relation Client"), QStringLiteral("Du 31/12/2026 au 01/01/2027"),
        QStringLiteral("Client C1 Scierie Relation"), QStringLiteral("3 Jours 2 Heures"), QStringLiteral("1 Minute"),
        QStringLiteral("Total général"), QStringLiteral("Récapitulatif par type et date"),
        QStringLiteral("Récapitulatif par type"), QStringLiteral("Courrier"), QStringLiteral("Notes")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
  for (const auto& m : messages.Messages()) ADD_FAILURE() << m.content.GetString();
}
