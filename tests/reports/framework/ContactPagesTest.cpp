#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "business/company/CSociete.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Societe.h"
#include "dict/Villes.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionAdresses.h"
#include "reports/framework/COptionCodesPostaux.h"
#include "reports/framework/COptionContact.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/EPropertySheet.h"

namespace {

QString Bound(const GEditCombo* combo) { return ToQString(COptionRanges::GetBound(combo)); }

class ContactPages : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    m_company.InitBuffer();
    m_dossier.App().SetSociete(&m_company);
    const int16_t france = 33;
    std::memcpy(static_cast<uint8_t*>(m_company.GetBuffer()) + dict::Societe::PaysSociete.offset, &france,
                sizeof france);
    for (const char* code : {"C2", "C1", "C3"}) InsertCode(dict::Client::kTableId, code);
    for (const char* code : {"F1", "F7"}) InsertCode(dict::Fourn::kTableId, code);
    // A country with a later number holds the last city of the table.
    for (auto [code, city, country] : {std::tuple{"75001", "Paris", 33}, {"69001", "Lyon", 33},
                                       {"8001", "Zurich", 41}}) {
      EDataTable villes(dict::Villes::kTableId, nullptr);
      villes.InitBuffer();
      auto* record = static_cast<char*>(villes.GetBuffer());
      std::strcpy(record + dict::Villes::CodePostal.offset, code);
      std::strcpy(record + dict::Villes::NomVille.offset, city);
      const auto pays = static_cast<int16_t>(country);
      std::memcpy(record + dict::Villes::Pays.offset, &pays, sizeof pays);
      ASSERT_GE(villes.Insert(), 0) << city;
    }
  }
  void TearDown() override { m_dossier.App().SetSociete(nullptr); }

  static void InsertCode(uint32_t table, const char* code) {
    EDataTable data(table, nullptr);
    data.InitBuffer();
    std::strcpy(static_cast<char*>(data.GetBuffer()), code);
    ASSERT_GE(data.Insert(), 0) << code;
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  CSociete m_company;
};

TEST_F(ContactPages, PartyKindShowsOnlyItsRange) {
  COptionContact page;
  page.OnInitDialog();
  EXPECT_EQ(page.GetKind(), COptionContact::kindCustomer);
  EXPECT_EQ(page.GetKindCombo()->currentText(), QStringLiteral("Client"));
  EXPECT_EQ(Bound(page.GetCustomerFrom()), QString());
  EXPECT_EQ(Bound(page.GetCustomerTo()), QStringLiteral("C3"));
  EXPECT_EQ(Bound(page.GetSupplierTo()), QStringLiteral("F7"));
  EXPECT_TRUE(page.GetSupplierFrom()->isHidden());
  EXPECT_FALSE(page.GetCustomerFrom()->isHidden());
  ASSERT_NE(page.GetDicoTable(), nullptr);  // the contact table, for the filters
  page.OnApplyPrintOptions();
  EXPECT_EQ(page.GetKind(), COptionContact::kindCustomer);

  struct Case {
    int kind;
    bool customers, suppliers, group;
  };
  const Case cases[] = {
      {COptionContact::kindSupplier, false, true, true},
      {COptionContact::kindOther, false, false, false},
      {COptionContact::kindCustomer, true, false, true},
  };
  for (const Case& c : cases) {
    page.GetKindCombo()->setCurrentIndex(page.GetKindCombo()->findData(c.kind));
    page.OnSelchangeTypeContact();
    EXPECT_EQ(page.GetKind(), c.kind);
    EXPECT_EQ(!page.GetCustomerFrom()->isHidden(), c.customers) << c.kind;
    EXPECT_EQ(!page.GetCustomerTo()->isHidden(), c.customers) << c.kind;
    EXPECT_EQ(!page.GetSupplierFrom()->isHidden(), c.suppliers) << c.kind;
    EXPECT_EQ(!page.GetSupplierTo()->isHidden(), c.suppliers) << c.kind;
    EXPECT_EQ(!page.GetGroup()->isHidden(), c.group) << c.kind;
    EXPECT_EQ(!page.GetFromLabel()->isHidden(), c.group) << c.kind;
    EXPECT_EQ(!page.GetToLabel()->isHidden(), c.group) << c.kind;
  }
  // The kind is the one selected when the export applies.
  page.GetKindCombo()->setCurrentIndex(page.GetKindCombo()->findData(COptionContact::kindOther));
  page.OnApplyPrintOptions();
  EXPECT_EQ(page.GetKind(), COptionContact::kindOther);
}

TEST_F(ContactPages, PrintingTheAddressSelectionOnlyTurnsTheSortOff) {
  SPrintOption provider;
  provider.Selection() = {3, 5};
  CPrintDlg dialog(dict::Client::kTableId, &provider);
  dialog.SetReportName("Impression Adresses");
  auto* page = new COptionAdresses;
  auto* other = new COptionDefault;
  dialog.AddOptionPage(page);
  dialog.AddOptionPage(other);
  dialog.show();
  QCoreApplication::processEvents();
  QCheckBox* selection = page->GetSelectionBox();
  ASSERT_TRUE(selection->isChecked());
  EXPECT_TRUE(provider.m_printSelection);
  EXPECT_FALSE(page->GetSortCombo()->isEnabled());
  EXPECT_GE(dialog.GetSheet()->indexOf(other), 0);

  selection->click();
  EXPECT_FALSE(provider.m_printSelection);
  EXPECT_TRUE(page->GetSortCombo()->isEnabled());
  selection->click();
  EXPECT_TRUE(provider.m_printSelection);
  EXPECT_FALSE(page->GetSortCombo()->isEnabled());
  EXPECT_GE(dialog.GetSheet()->indexOf(other), 0);
}

TEST_F(ContactPages, PostCodesStartEmptyAndCitiesEndAtTheCountrysLast) {
  COptionCodesPostaux page;
  page.OnInitDialog();
  EXPECT_EQ(Bound(page.GetCodeFrom()), QString());
  EXPECT_EQ(Bound(page.GetCodeTo()), QString());
  EXPECT_EQ(Bound(page.GetCityFrom()), QString());
  EXPECT_EQ(Bound(page.GetCityTo()), QStringLiteral("Paris"));
  for (EEditComboCountry* combo : {page.GetCodeFrom(), page.GetCodeTo(), page.GetCityFrom(), page.GetCityTo()}) {
    ASSERT_NE(combo->m_country, nullptr);
    EXPECT_EQ(*combo->m_country, 33);
  }
}

}  // namespace
