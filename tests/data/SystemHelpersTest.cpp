// Opening documents and addresses, the performance counter, and the
// dossier's event log.
#include "data/SystemHelpers.h"

#include <gtest/gtest.h>

#include <thread>

#include "RecordDossier.h"
#include "TralonDossier.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/heddon/EEventLog.h"
#include "framework/orvasse/EDataTable.h"
#include "TestAppServices.h"

namespace {

// An application whose desktop answers with a given code.
class DesktopServices : public TestAppServices {
 public:
  int OpenWithDesktop(const Chaine& target) override {
    opened = target;
    return answer;
  }
  int answer = 42;
  Chaine opened;
};

TEST(ShellOpenFile, FailuresAreExplainedToTheUser) {
  DesktopServices app;
  EAppServices::Register(&app);
  EMessageRecorder recorder;
  EXPECT_TRUE(ShellOpenFile("/tmp/facture.pdf", nullptr));
  EXPECT_EQ(app.opened, "/tmp/facture.pdf");
  EXPECT_TRUE(recorder.Messages().empty());

  const struct {
    int code;
    const char* text;
  } cases[] = {{2, "Lien invalide: ce fichier ou répertoire n'existe pas."},
               {3, "Chemin introuvable."},
               {5, "Impossible d'ouvrir ce lien."},  // refused, never raised rights
               {31, "Impossible d'ouvrir ce lien."}};
  for (const auto& c : cases) {
    recorder.Clear();
    app.answer = c.code;
    EXPECT_FALSE(ShellOpenFile("x", nullptr));
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].content, c.text) << c.code;
    EXPECT_EQ(recorder.Messages()[0].buttons, EAppServices::kTaskButtonOk);
    EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconInformation);
  }
  EAppServices::Register(nullptr);
  recorder.Clear();
  // Without the application there is no desktop.
  EXPECT_FALSE(ShellOpenFile("/tmp", nullptr));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].content, "Impossible d'ouvrir ce lien.");
}

TEST(PerfCounterSeconds, SecondsSinceTheStart) {
  int64_t counter = 0;
  EXPECT_EQ(PerfCounterSeconds(counter, true), 0);
  EXPECT_NE(counter, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  GiveUpTimeSlice();
  const double elapsed = PerfCounterSeconds(counter, false);
  EXPECT_GE(elapsed, 0.02);
  EXPECT_LT(elapsed, 5);
}

TEST(AddEventToLog, OneEventInTheOpenDossiersLog) {
  TempFolder folder;
  EXPECT_FALSE(AddEventToLog("SUP", "rien", "", false));  // no dossier
  {
    RecordDossier withoutLog;
    ASSERT_TRUE(withoutLog.IsOpen());
    EXPECT_FALSE(AddEventToLog("SUP", "rien", "", false));
  }
  TralonDossier dossier(folder.Path(), true);
  ASSERT_TRUE(dossier.IsOpen());
  EXPECT_TRUE(AddEventToLog("SUP", "3 Ticket(s) de Caisse supprimés", "", false));
  EXPECT_TRUE(AddEventToLog("TAR", "Mise à jour des tarifs", "12 articles", true));

  EEventLog log(dossier.Schema()->GetDico()->GetDico()->FindRubric("EventLog"), dossier.Schema());
  EDataTable* table = log.GetTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetNbDatas(false), 2);
  ASSERT_GE(table->GetLast(0), 0);
  EXPECT_STREQ(static_cast<const char*>(table->Fields()[EEventLog::kKindField].GetData()), "TAR");
  EXPECT_EQ(*static_cast<const uint8_t*>(table->Fields()[EEventLog::kInteractiveField].GetData()), 1);
  std::string details;
  ASSERT_TRUE(table->GetBlobValue(table->Fields()[EEventLog::kDetailsField].GetID(), details));
  EXPECT_EQ(details, "12 articles");
}

}  // namespace
