// The date shift of a demonstration dossier: units, dates and labels moved,
// one transaction, the administrator's right, the confirmation and the
// count that keeps a shift from running twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/ELoc.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "data/GDataTable.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Promo.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDate.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/Engine.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CMajDonneesDemo.h"

namespace {

// The labels are the French program's: dates and month names of France.
class FrenchFormats {
 public:
  FrenchFormats() : m_old(ELoc::GetFormatLCID()) { ELoc::SetFormatLCID(0x040C); }
  ~FrenchFormats() { ELoc::SetFormatLCID(m_old); }

 private:
  uint32_t m_old;
};

class DemoDateShift : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    m_promo = AddPromo("P1", EDate(2024, 1, 15));
    m_emptyPromo = AddPromo("P2", EDate());
    m_line = AddLine(1, "Pi\xE8" "ce d'origine FA000001 du 15/01/2024");
    ASSERT_GE(m_promo, 0);
    ASSERT_GE(m_emptyPromo, 0);
    ASSERT_GE(m_line, 0);
  }
  void TearDown() override { EWistral::ResetCurrentUser(); }

  long AddPromo(const char* code, const EDate& debut) {
    GDataTable promos(static_cast<int>(dict::Promo::kTableId));
    std::memset(promos.GetBuffer(), 0, dict::Promo::kSize);
    auto* record = static_cast<char*>(promos.GetBuffer());
    std::strcpy(record + dict::Promo::CodePromo.offset, code);
    DateField(promos, "DateDebut")->SetDate(debut.GetSDate());
    return promos.Insert();
  }
  long AddLine(int number, const char* label) {
    GDataTable lines(static_cast<int>(dict::Ligne::kTableId));
    std::memset(lines.GetBuffer(), 0, dict::Ligne::kSize);
    auto* record = static_cast<char*>(lines.GetBuffer());
    record[dict::Ligne::TypePiece.offset] = 23;
    std::memcpy(record + dict::Ligne::NumPiece.offset, &number, sizeof number);
    std::strcpy(record + dict::Ligne::Libelle.offset, label);
    return lines.Insert();
  }
  // The buffer of the date field `name` of the promotions' record.
  ErBuffer* DateField(GDataTable& table, const char* name) {
    m_fields.RemoveAll();
    m_fields.BuildFromDico(m_dossier.Schema()->GetDico()->GetItem(dict::Promo::kTableId), table.GetBuffer(), 0);
    return m_fields[Chaine(name)].GetBuffer();
  }
  EDate PromoDate(long position, const char* name = "DateDebut") {
    GDataTable promos(static_cast<int>(dict::Promo::kTableId));
    EXPECT_GE(promos.RePos(position), 0);
    return EDate(DateField(promos, name)->GetDate());
  }
  Chaine LineLabel() {
    GDataTable lines(static_cast<int>(dict::Ligne::kTableId));
    EXPECT_GE(lines.RePos(m_line), 0);
    return Chaine(static_cast<const char*>(lines.GetBuffer()) + dict::Ligne::Libelle.offset);
  }

  FrenchFormats m_french;
  CatalogueDossier m_dossier;
  ErFieldComposite m_fields;
  long m_promo = -1, m_emptyPromo = -1, m_line = -1;
};

}  // namespace

TEST(DemoDateShiftRules, UnitsDatesAndLabels) {
  FrenchFormats french;
  EXPECT_EQ(CDemoDateShift::YearsToDays(3), 1095);
  EXPECT_EQ(CDemoDateShift::DaysToYears(1095), 3);
  EXPECT_EQ(CDemoDateShift::DaysToYears(400), 1);
  EXPECT_EQ(CDemoDateShift::DaysToYears(-400), -1);

  const struct {
    EDate date;
    int months, days;
    EDate moved;
  } dates[] = {{EDate(2009, 1, 31), 24, 0, EDate(2011, 1, 31)},
               {EDate(2009, 1, 31), 0, 730, EDate(2011, 1, 31)},
               {EDate(2008, 2, 29), 12, 0, EDate(2009, 2, 28)},
               {EDate(2009, 1, 31), 0, -31, EDate(2008, 12, 31)},
               {EDate(), 12, 0, EDate()}};
  for (const auto& c : dates) {
    EDate date = c.date;
    CDemoDateShift::MoveDate(date, c.months, c.days);
    EXPECT_EQ(date, c.moved) << c.date.DateToString() << " " << c.months << " " << c.days;
  }

  EXPECT_STREQ(CDemoDateShift::MoveLabel("Pi\xE8" "ce d'origine FA1 du 15/01/2024", 12, 0),
               "Pi\xE8" "ce d'origine FA1 du 15/01/2025");
  EXPECT_STREQ(CDemoDateShift::MoveLabel("PI\xC8" "CE D'ORIGINE FA1 du 15/01/2024", 0, 17),
               "PI\xC8" "CE D'ORIGINE FA1 du 01/02/2024");
  EXPECT_STREQ(CDemoDateShift::MoveLabel("Pi\xE8" "ce d'origine FA1", 12, 0), "Pi\xE8" "ce d'origine FA1");
  EXPECT_STREQ(CDemoDateShift::MoveLabel("Commande du 15/01/2024", 12, 0), "Commande du 15/01/2024");
  const Chaine longDate = EDate(2024, 1, 15).DateToString(EDate::formatLong);
  EXPECT_STREQ(CDemoDateShift::MoveLabel("Sous-total au " + longDate, 0, 31),
               "Sous-total au " + EDate(2024, 2, 15).DateToString(EDate::formatLong));
  EXPECT_STREQ(CDemoDateShift::MoveLabel("Sous-total 15 Brumaire 2024", 0, 31), "Sous-total 15 Brumaire 2024");
}

// Every date of the listed tables moves once; an empty date stays empty; a
// second run of the same shift moves nothing.
TEST_F(DemoDateShift, ShiftsOnceInOneTransaction) {
  const long count = CDemoDateShift::GetShiftCount();
  EXPECT_EQ(count, 0);
  int tables = 0;
  ASSERT_EQ(CDemoDateShift::Run(true, 1, count,
                                [&tables](int, const Chaine&, long done, long) {
                                  if (done == 0) ++tables;
                                  return true;
                                }),
            CDemoDateShift::kShifted);
  EXPECT_GE(tables, 10);
  EXPECT_EQ(PromoDate(m_promo), EDate(2025, 1, 15));
  EXPECT_TRUE(PromoDate(m_emptyPromo).IsEmpty());
  EXPECT_STREQ(LineLabel(), "Pi\xE8" "ce d'origine FA000001 du 15/01/2025");
  EXPECT_EQ(CDemoDateShift::GetShiftCount(), 1);

  EXPECT_EQ(CDemoDateShift::Run(true, 1, count, nullptr), CDemoDateShift::kAlreadyShifted);
  EXPECT_EQ(PromoDate(m_promo), EDate(2025, 1, 15));
  // cancelled halfway: nothing of it stays
  EXPECT_EQ(CDemoDateShift::Run(false, 10, 1, [](int table, const Chaine&, long, long) { return table < 14; }),
            CDemoDateShift::kCancelled);
  EXPECT_EQ(PromoDate(m_promo), EDate(2025, 1, 15));
  EXPECT_EQ(CDemoDateShift::GetShiftCount(), 1);
}

// Every table of the shift, one record each with all its dates set: each
// date moves by the same days, in every table the dossier has.
TEST_F(DemoDateShift, EveryDateOfEveryTableMoves) {
  DDicoHandler* dico = m_dossier.Schema()->GetDico();
  const EDate before(2024, 1, 15), after(2024, 2, 14);
  auto datesOf = [](ErFieldComposite& fields) {
    std::vector<ErBuffer*> dates;
    for (int i = 0; i < fields.GetSize(); ++i)
      if (fields.GetAt(i).GetType() == 4) dates.push_back(fields.GetAt(i).GetBuffer());
    return dates;
  };
  std::vector<std::pair<uint32_t, long>> records;
  int withDates = 0;
  for (int t = 0; t < CDemoDateShift::kTableCount; ++t) {
    const uint32_t id = CDemoDateShift::kTables[t];
    DDicoBase* rubric = dico->GetItem(id);
    if (!rubric) continue;
    GDataTable table(static_cast<int>(id));
    table.InitBuffer();
    ErFieldComposite fields;
    fields.BuildFromDico(rubric, table.GetBuffer(), 0);
    const std::vector<ErBuffer*> dates = datesOf(fields);
    if (dates.empty()) continue;
    ++withDates;
    for (ErBuffer* date : dates) date->SetDate(before.GetSDate());
    const long position = table.Insert();
    ASSERT_GE(position, 0) << rubric->GetName().GetString();
    records.emplace_back(id, position);
  }
  // the tables of the dictionary that hold dates
  EXPECT_EQ(withDates, 18);

  std::vector<int> walked;
  ASSERT_EQ(CDemoDateShift::Run(false, 30, 0,
                                [&walked](int table, const Chaine&, long done, long) {
                                  if (done == 0) walked.push_back(table);
                                  return true;
                                }),
            CDemoDateShift::kShifted);
  EXPECT_EQ(static_cast<int>(walked.size()), withDates);
  EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
  for (const auto& [id, position] : records) {
    DDicoBase* rubric = dico->GetItem(id);
    SCOPED_TRACE(rubric->GetName().GetString());
    // A record whose key may not change was written anew: the table's only
    // record for the tables this test filled alone.
    GDataTable table(static_cast<int>(id));
    ASSERT_GE(id == dict::LigneComp::kTableId ? table.GetFirst(0) : table.RePos(position), 0);
    ErFieldComposite fields;
    fields.BuildFromDico(rubric, table.GetBuffer(), 0);
    for (ErBuffer* date : datesOf(fields)) EXPECT_EQ(EDate(date->GetDate()), after);
  }
  EXPECT_EQ(PromoDate(m_promo), EDate(2024, 2, 14));
  EXPECT_TRUE(PromoDate(m_emptyPromo).IsEmpty());
}

TEST_F(DemoDateShift, DialogAsksRightAndConfirmation) {
  EMessageRecorder& messages = m_dossier.Messages();
  EWistral::SetCurrentUser("VENDEUR", {1, 2, 3}, false);
  {
    CMajDonneesDemo dialog;
    dialog.show();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].content.Find("administrateur"), -1);
  EWistral::ResetCurrentUser();
  messages.Clear();
  messages.QueueAnswer(EAppServices::kIdNo);
  {
    CMajDonneesDemo dialog;
    dialog.show();
    dialog.SetUnit(false);
    EXPECT_EQ(dialog.GetAmount(), 365);
    dialog.SetUnit(false);
    EXPECT_EQ(dialog.GetAmount(), 365);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(PromoDate(m_promo), EDate(2024, 1, 15));
  messages.QueueAnswer(EAppServices::kIdYes);
  {
    CMajDonneesDemo dialog;
    dialog.show();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(PromoDate(m_promo), EDate(2025, 1, 15));
}

// A workstation killed in the middle of a shift leaves every date and the
// count as they were.
TEST_F(DemoDateShift, KilledShiftChangesNothing) {
  Pipe toParent, toChild;
  const pid_t pid = fork();
  if (pid == 0) {
    {
      TralonDossier dossier(m_dossier.Folder(), false);
      CDemoDateShift::Run(true, 1, 0, [&](int table, const Chaine&, long done, long) {
        if (table == 14 && done == 1) {  // promotions and a line moved
          toParent.Send('y');
          toChild.Receive();
        }
        return true;
      });
    }
    _exit(0);
  }
  ASSERT_EQ(toParent.Receive(), 'y');
  KillAndWait(pid);
  EXPECT_EQ(PromoDate(m_promo), EDate(2024, 1, 15));
  EXPECT_STREQ(LineLabel(), "Pi\xE8" "ce d'origine FA000001 du 15/01/2024");
  EXPECT_EQ(CDemoDateShift::GetShiftCount(), 0);
  EXPECT_EQ(CDemoDateShift::Run(true, 1, 0, nullptr), CDemoDateShift::kShifted);
  EXPECT_EQ(PromoDate(m_promo), EDate(2025, 1, 15));
}
