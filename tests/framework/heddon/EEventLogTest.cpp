// The dossier's event log: events stay in the dossier, in the order of
// time, with their kind, user, computer, origin, text and details.
#include "framework/heddon/EEventLog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/lunaro/EField.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/EWistral.h"

namespace {

class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/heddon-XXXXXX";
    m_path = mkdtemp(name);
  }
  ~TempFolder() { std::filesystem::remove_all(m_path); }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

struct Event {
  int64_t ticks;
  Chaine kind, user, computer, text, details;
  uint8_t interactive;
};

Chaine TextOf(EField field) { return Chaine(static_cast<const char*>(field.GetData()), field.GetSize(), true); }

std::vector<Event> ReadAll(EEventLog& log) {
  std::vector<Event> events;
  EDataTable* table = log.GetTable();
  table->ReadBlobs(true);
  for (long p = table->GetFirst(0); p >= 0; p = table->GetNext()) {
    EFieldSet& f = table->Fields();
    Event e;
    std::memcpy(&e.ticks, f[EEventLog::kTimeField].GetData(), 8);
    e.kind = TextOf(f[EEventLog::kKindField]);
    e.user = TextOf(f[EEventLog::kUserField]);
    e.computer = TextOf(f[EEventLog::kComputerField]);
    e.interactive = *static_cast<uint8_t*>(f[EEventLog::kInteractiveField].GetData());
    std::string value;
    if (table->GetBlobValue(f[EEventLog::kTextField].GetID(), value)) e.text = Chaine(value.data(), static_cast<int>(value.size()));
    if (table->GetBlobValue(f[EEventLog::kDetailsField].GetID(), value)) e.details = Chaine(value.data(), static_cast<int>(value.size()));
    events.push_back(e);
  }
  return events;
}

TEST(EEventLog, EventsStayInTheDossierInTheOrderOfTime) {
  TempFolder folder;
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load(TRALON_DIC));
  DRubricTable* rubric = dico.GetDico()->FindRubric("EventLog");
  ASSERT_NE(rubric, nullptr);
  EWistral::SetCurrentUser("MARIE", {});
  const std::string longText(3000, 'x');
  {
    ESchema schema;
    ASSERT_TRUE(schema.Open(&dico, folder.Path().c_str(), true));
    EEventLog log(rubric, &schema);
    ASSERT_TRUE(log.IsOpen());
    EXPECT_TRUE(log.AddEvent("SUP", "12 Ticket(s) de Caisse supprimés", ""));
    EXPECT_TRUE(log.AddEventUI("TARIFS-LONG-KIND", longText.c_str(), true, "Détails"));
  }
  ESchema schema;
  ASSERT_TRUE(schema.Open(&dico, folder.Path().c_str(), false));
  EEventLog log(rubric, &schema);
  const std::vector<Event> events = ReadAll(log);
  EWistral::ResetCurrentUser();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, "SUP");
  EXPECT_EQ(events[0].text, "12 Ticket(s) de Caisse supprimés");
  EXPECT_TRUE(events[0].details.IsEmpty());
  EXPECT_EQ(events[0].interactive, 0);
  EXPECT_EQ(events[0].user, "MARIE");
  Chaine computer;
  computer.GetComputerName();
  EXPECT_EQ(events[0].computer, computer.Left(20));
  EXPECT_LE(events[0].ticks, events[1].ticks);
  EXPECT_GT(events[0].ticks, 0);
  EXPECT_EQ(events[1].kind, "TARIFS-LON");  // cut to its field
  EXPECT_EQ(events[1].text.GetLength(), 3000);
  EXPECT_EQ(events[1].details, "Détails");
  EXPECT_EQ(events[1].interactive, 1);
}

TEST(EEventLog, WithoutTableNothingIsWritten) {
  EEventLog log(nullptr, nullptr);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.AddEvent("X", "Y", ""));
  EXPECT_FALSE(log.AddEventUI("X", "Y", true, ""));
}

}  // namespace
