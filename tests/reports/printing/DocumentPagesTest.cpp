// The option pages of the payment, quote and order reports and of the
// document prints: sort prefixes, the quote state and the delivery period
// kept under the report key, and the copies.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QTemporaryDir>

#include "framework/qt/QtText.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/framework/ReportKeys.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

std::vector<uint32_t> Fields(const EIxIndex& index) {
  std::vector<uint32_t> fields;
  for (int i = 0; i < index.Count(); ++i) fields.push_back(index.GetField(i));
  return fields;
}

class DocumentPages : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
  }
  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
};

TEST_F(DocumentPages, SortPrefixesBySelectionCurrencyAndDepots) {
  struct Case {
    const char* name;
    std::function<CTriVariableComboPrint*()> make;
    bool currency;
    int depots;
    std::vector<uint32_t> prefix;
  };
  const Case cases[] = {
      {"payments, selection, foreign", [] { return new CTriVariableComboPrintPaiement(true, nullptr); }, true, 1,
       {10536, 1945, 13741}},
      {"payments, no selection, local", [] { return new CTriVariableComboPrintPaiement(false, nullptr); }, false, 1,
       {10536}},
      {"due dates, selection, local", [] { return new CTriVariableComboPrintEcheancier(true, nullptr); }, false, 1,
       {10535, 1778}},
      {"quotes, local, depot 1", [] { return new CTriVariableComboPrintDevis(nullptr); }, false, 1, {18651, 18657}},
      {"quotes, local, depot 2", [] { return new CTriVariableComboPrintDevis(nullptr); }, false, 2, {18669}},
      {"quotes, foreign, depot 1", [] { return new CTriVariableComboPrintDevis(nullptr); }, true, 1, {18704}},
      {"quotes, foreign, depot 2", [] { return new CTriVariableComboPrintDevis(nullptr); }, true, 2, {18704, 18669}},
      {"supplier orders, local, depot 1", [] { return new CTriVariableComboPrintCommande(nullptr); }, false, 1,
       {18651, 18657}},
      {"customer orders, foreign", [] { return new CTriVariableComboPrintCommandeClient(nullptr); }, true, 1,
       {17410, 17436}},
      {"customer orders, local", [] { return new CTriVariableComboPrintCommandeClient(nullptr); }, false, 1, {17410}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CTriVariableComboPrint> combo(c.make());
    combo->SetDepotChoice(c.depots);
    combo->SetCurrencySegment(c.currency);
    EXPECT_EQ(Fields(combo->GetPrefix()), c.prefix) << c.name;
    EXPECT_EQ(combo->GetPrefixSegments(), static_cast<int>(c.prefix.size())) << c.name;
  }
}

TEST_F(DocumentPages, QuoteStateAndDeliveryPeriodKeptUnderTheirOwnNames) {
  const Chaine key("Etat des devis");
  EDate start, end, deliveryStart, deliveryEnd;
  {
    COptionDevis page;
    page.SetPeriode(&start, &end, key);
    page.SetPeriodeLivraison(&deliveryStart, &deliveryEnd, key);
    QComboBox* states = page.GetStateCombo();
    ASSERT_EQ(states->count(), 5);
    EXPECT_EQ(ToQString(Chaine("Tous les devis")), states->currentText());
    EXPECT_EQ(states->currentData().toInt(), -1);
    states->setCurrentIndex(states->findData(2));
    EXPECT_EQ(states->currentText(), ToQString(Chaine("Accepté")));
    page.GetPeriodCombo()->setCurrentIndex(2);
    page.Delivery().Combo()->setCurrentIndex(4);
    page.OnApplyPrintOptions();
  }
  const ERegKey reg = ReportKey(key);
  EXPECT_EQ(reg["Etat devis"].Get(0u), 3u);
  EXPECT_EQ(reg["Période"].Get(99u), 2u);
  EXPECT_EQ(reg["Période Livraison"].Get(99u), 4u);
  EXPECT_TRUE(reg["Date Liv Début"].Exist());

  COptionDevis again;
  again.SetPeriode(&start, &end, key);
  again.SetPeriodeLivraison(&deliveryStart, &deliveryEnd, key);
  EXPECT_EQ(again.GetStateCombo()->currentText(), ToQString(Chaine("Accepté")));
  EXPECT_EQ(again.GetPeriodCombo()->currentIndex(), 2);
  EXPECT_EQ(again.Delivery().Combo()->currentIndex(), 4);

  // A saved delivery start that is empty is not read: today stays under
  // the custom period.
  reg["Date Liv Début"].Set(Chaine());
  reg["Période Livraison"].Set(16u);
  EDate today;
  today.Today();
  EDate s(2020, 1, 1), e(2020, 1, 1);
  COptionCommande orders;
  orders.SetDatesLivraison(&s, &e, key);
  EXPECT_EQ(s, today);
}

TEST_F(DocumentPages, CopiesFromOneToNinetyNine) {
  COptionPrintPiece page;
  page.OnInitDialog();
  QSpinBox* copies = page.CopiesEdit().Edit();
  EXPECT_EQ(copies->value(), 1);
  struct Case {
    int typed;
    bool valid;
  } cases[] = {{0, false}, {1, true}, {99, true}, {100, false}, {150, false}};
  for (const Case& c : cases) {
    page.m_copies = 7;
    copies->setValue(c.typed);
    EXPECT_EQ(page.OnApplyPrintOptions(), c.valid ? 0 : 1) << c.typed;
    EXPECT_EQ(page.IsValid(), c.valid) << c.typed;
    // A refused count leaves the copies as they were.
    EXPECT_EQ(page.m_copies, c.valid ? static_cast<uint32_t>(c.typed) : 7u) << c.typed;
  }
  // The document's own copies grey the count out and make it unused.
  auto* box = page.findChild<QCheckBox*>(QStringLiteral("ctl25484"));
  ASSERT_TRUE(box);
  box->click();
  EXPECT_TRUE(page.m_useDocumentCopies);
  EXPECT_FALSE(copies->isEnabled());
  copies->setValue(0);
  EXPECT_EQ(page.OnApplyPrintOptions(), 0);
  box->click();
  EXPECT_TRUE(copies->isEnabled());

  COptionPieceRelance reminder;
  SReminderDates dates;
  dates.start = EDate(2024, 1, 1);
  dates.end = EDate(2024, 1, 31);
  reminder.SetReminder(&dates);
  reminder.OnInitDialog();
  EXPECT_EQ(dates.start, EDate(2024, 1, 1));  // no saved dates: the provider's stay
  reminder.CopiesEdit().Edit()->setValue(0);
  EXPECT_EQ(reminder.OnApplyPrintOptions(), 1);
  reminder.CopiesEdit().Edit()->setValue(2);
  EXPECT_EQ(reminder.OnApplyPrintOptions(), 0);
  EXPECT_EQ(reminder.m_copies, 2u);
}

TEST_F(DocumentPages, OrderReminderDaysNewDateModelBoxAndQuoteValidity) {
  COptionCmdeClient page;
  page.m_documentType = 10;
  bool useDocumentModel = true;
  page.SetDefaultModelFlag(&useDocumentModel);
  EDate from(2020, 1, 1), newDate(2020, 1, 1);
  page.SetDates(&from, &newDate);
  page.OnInitDialog();
  EDate today;
  today.Today();
  EXPECT_EQ(from, today);
  EXPECT_EQ(newDate, today);
  EXPECT_EQ(page.Group()->title(), ToQString(Chaine("Réception des commandes : ")));
  // Without models per customer the box is hidden and the flag cleared.
  EXPECT_TRUE(page.DefaultModelBox()->isHidden());
  EXPECT_FALSE(useDocumentModel);
  // The days move between 0 and 99.
  page.DaysEdit()->setValue(99);
  page.DaysEdit()->stepUp();
  EXPECT_EQ(page.m_minDays, 99);
  page.DaysEdit()->setValue(0);
  page.DaysEdit()->stepDown();
  EXPECT_EQ(page.m_minDays, 0);
  // The new date is enabled with its box, and off again.
  EXPECT_FALSE(page.NewDateEdit()->isEnabled());
  page.NewDateBox()->click();
  EXPECT_TRUE(page.m_applyNewDate);
  EXPECT_TRUE(page.NewDateEdit()->isEnabled());
  page.NewDateBox()->click();
  EXPECT_FALSE(page.NewDateEdit()->isEnabled());

  COptionRelanceDevis quotes;
  EDate validity(2019, 5, 5);
  quotes.SetValidityDate(&validity);
  EXPECT_EQ(validity, today);
  EXPECT_EQ(quotes.ValidityEdit()->GetDate(), today);
}

}  // namespace
