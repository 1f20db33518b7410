#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "business/company/CSociete.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintOption.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

EDate Today() {
  EDate today;
  today.Today();
  return today;
}

class CustomerPages : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    m_company.InitBuffer();
    m_dossier.App().SetSociete(&m_company);
    Company()[dict::Societe::ModeStatutClient.offset] = 1;
    const int16_t france = 33;
    std::memcpy(Company() + dict::Societe::PaysSociete.offset, &france, sizeof france);
    Insert(1190, {{"C2", "Bernard"}, {"C1", "Zénith"}, {"C3", "Alpha"}}, dict::Client::Nom.offset);
    Insert(4761, {{"F1", ""}, {"F9", ""}}, 7);
    Insert(2118, {{"R1", "Alice"}, {"R2", "Bruno"}}, 7);
  }
  void TearDown() override { m_dossier.App().SetSociete(nullptr); }

  uint8_t* Company() { return static_cast<uint8_t*>(m_company.GetBuffer()); }
  static void Insert(uint32_t table, std::initializer_list<std::pair<const char*, const char*>> rows, int nameOffset) {
    EDataTable data(table, nullptr);
    for (const auto& [code, name] : rows) {
      data.InitBuffer();
      std::strcpy(static_cast<char*>(data.GetBuffer()), code);
      std::strcpy(static_cast<char*>(data.GetBuffer()) + nameOffset, name);
      ASSERT_GE(data.Insert(), 0) << code;
    }
  }
  // A report dialog on the customer table whose first page is `first`.
  std::unique_ptr<CPrintDlg> Open(std::initializer_list<CPrintDefaultPage*> pages, const char* name) {
    m_provider = std::make_unique<SPrintOption>();
    auto dialog = std::make_unique<CPrintDlg>(1190, m_provider.get());
    dialog->SetReportName(name);
    for (CPrintDefaultPage* page : pages) dialog->AddOptionPage(page);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  CSociete m_company;
  std::unique_ptr<SPrintOption> m_provider;
};

TEST_F(CustomerPages, UntouchedRangesCoverFirstToLastAndPostCodesStayEmpty) {
  auto* page = new COptionClient;
  auto dialog = Open({page}, "Impression Clients");
  struct Case {
    COptionClient::Range range;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {COptionClient::rangeCode, "", "C3"},
      {COptionClient::rangeName, "", "Zénith"},
      {COptionClient::rangeFamily, "", "F9"},
      {COptionClient::rangeRep, "", "R2"},
      {COptionClient::rangePostCode, "", ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(page->HasRange(c.range));
    EXPECT_EQ(ToQString(page->GetBound(c.range, false)), ToQString(Chaine(c.from))) << c.range;
    EXPECT_EQ(ToQString(page->GetBound(c.range, true)), ToQString(Chaine(c.to))) << c.range;
  }
  // Post codes are looked up within the company's country.
  auto* postCode = static_cast<EEditComboCountry*>(page->GetFrom(COptionClient::rangePostCode));
  ASSERT_NE(postCode->m_country, nullptr);
  EXPECT_EQ(*postCode->m_country, 33);
}

TEST_F(CustomerPages, StatusChoiceSteersTheFirstPageSortAndIsKeptOnApply) {
  auto* first = new COperiodeMensuelleClient;
  auto* customers = new COptionClient;
  auto dialog = Open({first, customers}, "Impression Statistiques mensuelles par client");
  dialog->ActivatePage(customers);
  QComboBox* status = customers->GetStatusCombo();
  ASSERT_TRUE(status->isEnabled());
  EXPECT_EQ(status->currentText(), QStringLiteral("Tous"));
  EXPECT_EQ(status->count(), 4);  // Tous, Client, Prospect, Inactif
  EXPECT_TRUE(first->GetSortCombo()->GetPrefix().Fields().empty());

  status->setCurrentIndex(status->findData(53));
  customers->OnSelchangeStatut();
  EXPECT_EQ(first->GetSortCombo()->GetPrefix().Fields(), (std::vector<uint32_t>{15841}));
  EXPECT_EQ(customers->GetStatut(), 0);  // only on apply
  dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(customers->GetStatut(), 53);

  // "Tous" again takes the segment away.
  status->setCurrentIndex(0);
  customers->OnSelchangeStatut();
  EXPECT_TRUE(first->GetSortCombo()->GetPrefix().Fields().empty());
}

TEST_F(CustomerPages, WithoutStatusesTheClassificationIsOffAndApplyKeepsZero) {
  Company()[dict::Societe::ModeStatutClient.offset] = 0;
  auto* first = new COptionClient;
  auto dialog = Open({first}, "Impression Clients");
  EXPECT_FALSE(first->GetStatusCombo()->isEnabled());
  EXPECT_FALSE(first->GetStatusLabel()->isEnabled());
  first->OnSelchangeStatut();  // a first page without a sort combo: nothing
  dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(first->GetStatut(), 0);

  // A layout without the classification nor some ranges.
  COptionClient wizard(4253, 1u << COptionClient::rangeCode, false);
  wizard.OnInitDialog();
  EXPECT_EQ(wizard.GetStatusCombo(), nullptr);
  EXPECT_FALSE(wizard.HasRange(COptionClient::rangeRep));
  EXPECT_EQ(ToQString(wizard.GetBound(COptionClient::rangeCode, true)), QStringLiteral("C3"));
  wizard.OnApplyPrintOptions();
  COptionCourrierClient letters;
  EXPECT_EQ(letters.GetStatusCombo(), nullptr);
  EXPECT_TRUE(letters.HasRange(COptionClient::rangeRep));
}

TEST_F(CustomerPages, InvoiceDateFilterComesBackFromItsKey) {
  {
    COptionFactureClient page;
    page.OnInitDialog();
    EXPECT_EQ(page.GetStart(), Today());
    EXPECT_EQ(page.GetEnd(), Today());
    EXPECT_FALSE(page.IsDateFilterOn());
    EXPECT_FALSE(page.GetPeriodCombo()->isEnabled());
    EXPECT_FALSE(page.GetStartEdit()->isEnabled());
    page.GetDateFilterBox()->click();
    EXPECT_TRUE(page.GetEndEdit()->isEnabled());
    page.GetStartEdit()->SetDate(EDate(2024, 1, 5));
    page.GetEndEdit()->SetDate(EDate(2024, 2, 29));
    page.OnApplyPrintOptions();
  }
  const Chaine key("Sélection de la date de facturation");
  EXPECT_EQ(ToQString(ReportKey(key)["Date Début"].Get(Chaine())), QStringLiteral("05/01/2024"));
  EXPECT_EQ(ToQString(ReportKey(key)["Filtre Date"].Get(Chaine())), QStringLiteral("1"));
  COptionFactureClient again;
  again.OnInitDialog();
  EXPECT_TRUE(again.IsDateFilterOn());
  EXPECT_TRUE(again.GetStartEdit()->isEnabled());
  EXPECT_EQ(again.GetStart(), EDate(2024, 1, 5));
  EXPECT_EQ(again.GetEnd(), EDate(2024, 2, 29));

  // A date that is no date reads as today; the dialog's key wins.
  ReportKey("Impression Clients")["Date Fin"].Set(Chaine("31/02/2024"));
  COptionFactureClient named;
  named.SetReportKey("Impression Clients");
  named.OnInitDialog();
  EXPECT_EQ(named.GetEnd(), Today());
  EXPECT_FALSE(named.IsDateFilterOn());
  named.OnApplyPrintOptions();
  EXPECT_EQ(ToQString(ReportKey("Impression Clients")["Filtre Date"].Get(Chaine())), QStringLiteral("0"));
}

TEST_F(CustomerPages, RankingDisablesTheSortAndKeepsTheCount) {
  auto* page = new COperiodeMensuelleClient;
  auto dialog = Open({page}, "Impression Statistiques mensuelles par client");
  EXPECT_TRUE(page->Choice(COperiodeMensuelleClient::IDC_NONE)->isChecked());
  EXPECT_FALSE(page->GetCountEdit()->isEnabled());
  EXPECT_EQ(page->GetCountEdit()->maximum(), 1000);
  EXPECT_EQ(page->GetCountEdit()->minimum(), 0);

  page->Choice(COperiodeMensuelleClient::IDC_TURNOVER)->click();
  EXPECT_TRUE(page->IsByTurnover());
  EXPECT_FALSE(page->IsByMargin());
  EXPECT_FALSE(page->GetSortCombo()->isEnabled());
  EXPECT_TRUE(page->GetCountEdit()->isEnabled());
  page->GetCountEdit()->setValue(25);
  EXPECT_EQ(page->GetCount(), 25);
  page->GetCountEdit()->setValue(5000);  // beyond the range
  EXPECT_EQ(page->GetCount(), 1000);

  page->Choice(COperiodeMensuelleClient::IDC_MARGIN)->click();
  EXPECT_FALSE(page->IsByTurnover());
  EXPECT_TRUE(page->IsByMargin());
  page->Choice(COperiodeMensuelleClient::IDC_NONE)->click();
  EXPECT_FALSE(page->IsByTurnover());
  EXPECT_FALSE(page->IsByMargin());
  EXPECT_FALSE(page->GetCountEdit()->isEnabled());
  EXPECT_TRUE(page->GetSortCombo()->isEnabled());
  EXPECT_EQ(page->GetCount(), 1000);
}

}  // namespace
