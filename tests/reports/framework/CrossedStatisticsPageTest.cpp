#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <memory>

#include "framework/qt/QtText.h"
#include "reports/framework/COptionStatCroiseesMensuelles.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

using Page = COptionStatCroiseesMensuelles;
const char kReport[] = "Statistiques croisées (Clients)";

class CrossedStatistics : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
  }
  // The report dialog as the report opens it: page first, then the daily
  // and the monthly period, then the type.
  std::unique_ptr<CPrintDlg> Open(Page*& page) {
    m_provider = std::make_unique<SStatCroiseesMensuelles>();
    m_provider->DateDebut.Today();
    m_provider->DateFin.Today();
    auto dialog = std::make_unique<CPrintDlg>(1116, m_provider.get());
    dialog->SetReportName(kReport);
    page = new Page;
    page->SetProvider(m_provider.get());
    dialog->AddOptionPage(page);
    dialog->show();
    page->SetPeriode(&m_provider->DateDebut, &m_provider->DateFin, kReport);
    page->COptionPeriodeMensuelle::SetPeriode(&m_provider->DateDebut, &m_provider->DateFin, kReport);
    page->UpdateTypeStatistiques();
    QCoreApplication::processEvents();
    return dialog;
  }
  static void SaveOrder(std::initializer_list<uint32_t> codes) {
    int i = 0;
    for (uint32_t code : codes) {
      Chaine name;
      name.Format("Ordre%d", i++);
      ReportKey(kReport)[name].Set(code);
    }
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<SStatCroiseesMensuelles> m_provider;
};

TEST_F(CrossedStatistics, SavedLevelOrderIsReadAllOrDefault) {
  struct Case {
    std::initializer_list<uint32_t> saved;
    std::vector<int> shown;
  };
  const std::vector<int> byDefault{0, 1, 2, 3, 4, 5};
  const Case cases[] = {
      {{5, 4, 3, 2, 1, 0}, {5, 4, 3, 2, 1, 0}},
      {{5, 4, 9, 2, 1, 0}, byDefault},
      {{5, 4, 3, 2, 1}, byDefault},  // the sixth missing
  };
  for (const Case& c : cases) {
    DeleteReportKey(kReport);
    SaveOrder(c.saved);
    Page* page = nullptr;
    auto dialog = Open(page);
    page->SetSavingEnabled(true);
    page->RestoreDialogParameters(page, kReport, true);
    EXPECT_EQ(page->GetOrdre(), c.shown);
  }
  // Saving writes the tree's order and gives it to the provider.
  Page* page = nullptr;
  auto dialog = Open(page);
  page->SetSavingEnabled(true);
  page->MoveItem(page->GetRoot()->child(5), page->GetRoot());  // Articles first
  page->MoveItem(page->GetRoot()->child(1), page->GetRoot()->child(4));  // Année after Tiers
  page->MoveItem(page->GetRoot(), page->GetRoot()->child(2));  // the root stays
  const std::vector<int> moved{5, 1, 2, 3, 0, 4};
  EXPECT_EQ(page->GetOrdre(), moved);
  page->SaveDialogParameters(page, kReport);
  EXPECT_EQ(std::vector<int>(m_provider->OrdreNiveaux, m_provider->OrdreNiveaux + 6), moved);
  EXPECT_EQ(ReportKey(kReport)["Ordre0"].Get(9u), 5u);
}

TEST_F(CrossedStatistics, MonthlyDatesAreClampedThenSentAsWholeMonths) {
  ReportKey(kReport)["Date Début"].Set(Chaine("30/01/2024"));
  ReportKey(kReport)["Date Fin"].Set(Chaine("31/03/2024"));
  ReportKey(kReport)["Période"].Set(static_cast<uint32_t>(EComboDefaultMonth::kPersonnalisee));
  Page* page = nullptr;
  auto dialog = Open(page);
  EXPECT_TRUE(page->GetMonthlyButton()->isChecked());
  EXPECT_TRUE(m_provider->Mensuelle);
  // Switching to monthly figures clamps the days to the 28th.
  m_provider->DateDebut = EDate(2024, 1, 30);
  m_provider->DateFin = EDate(2024, 3, 31);
  page->UpdateTypeStatistiques();
  EXPECT_EQ(m_provider->DateDebut, EDate(2024, 1, 28));
  EXPECT_EQ(m_provider->DateFin, EDate(2024, 3, 28));
  QCoreApplication::processEvents();
  dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(m_provider->DateDebut, EDate(2024, 1, 1));
  EXPECT_EQ(m_provider->DateFin, EDate(2024, 3, 31));
  EXPECT_EQ(ToQString(ReportKey(kReport)["Date Fin"].Get(Chaine())), QStringLiteral("31/03/2024"));
}

TEST_F(CrossedStatistics, DailyDatesAreSentAsShown) {
  Page* page = nullptr;
  auto dialog = Open(page);
  page->GetDailyButton()->click();
  EXPECT_FALSE(m_provider->Mensuelle);
  EXPECT_FALSE(page->GetDayCombo()->isHidden());
  EXPECT_TRUE(page->GetStartEdit()->isHidden());
  page->GetDayStartEdit()->SetDate(EDate(2024, 5, 17));
  page->GetDayEndEdit()->SetDate(EDate(2024, 6, 3));
  dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(m_provider->DateDebut, EDate(2024, 5, 17));
  EXPECT_EQ(m_provider->DateFin, EDate(2024, 6, 3));
}

TEST_F(CrossedStatistics, NoDocumentKindNoPreviewAndTotalsAreKept) {
  Page* page = nullptr;
  auto dialog = Open(page);
  EXPECT_TRUE(m_provider->PieceVentes && m_provider->PieceBL && m_provider->PieceCommandes && m_provider->PieceTickets);
  for (Page::Document d : {Page::docVentes, Page::docBL, Page::docCommandes, Page::docTickets})
    page->GetDocumentBox(d)->click();
  EXPECT_FALSE(m_provider->PieceVentes);
  EXPECT_FALSE(dialog->GetPreviewButton()->isEnabled());
  page->GetDocumentBox(Page::docBL)->click();
  EXPECT_TRUE(m_provider->PieceBL);
  EXPECT_TRUE(dialog->GetPreviewButton()->isEnabled());

  page->GetTotalBox(Page::levelCommercial)->click();
  EXPECT_TRUE(m_provider->TotalCommercial);
  dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(ReportKey(kReport)["Commercial/Vendeur"].Get(9u), 1u);
  EXPECT_EQ(ReportKey(kReport)["Année"].Get(9u), 0u);
}

const char kSupplierReport[] = "Statistiques croisées (Fournisseurs)";

class SupplierCrossedStatistics : public CrossedStatistics {
 protected:
  std::unique_ptr<CPrintDlg> OpenSuppliers(COptionStatCroiseesFourn*& page) {
    m_suppliers = std::make_unique<SStatistiquesCroiseesFourn>();
    m_suppliers->DateDebut.Today();
    m_suppliers->DateFin.Today();
    auto dialog = std::make_unique<CPrintDlg>(1427, m_suppliers.get());
    dialog->SetReportName(kSupplierReport);
    page = new COptionStatCroiseesFourn;
    page->SetProvider(m_suppliers.get());
    dialog->AddOptionPage(page);
    dialog->show();
    page->SetPeriode(&m_suppliers->DateDebut, &m_suppliers->DateFin, kSupplierReport);
    page->COptionPeriodeMensuelle::SetPeriode(&m_suppliers->DateDebut, &m_suppliers->DateFin, kSupplierReport);
    QCoreApplication::processEvents();
    return dialog;
  }
  std::unique_ptr<SStatistiquesCroiseesFourn> m_suppliers;
};

TEST_F(SupplierCrossedStatistics, PurchasesCountedAndFiveLevelsWithoutTheRepresentative) {
  ReportKey(kSupplierReport)["Mois"].Set(1u);
  COptionStatCroiseesFourn* page = nullptr;
  auto dialog = OpenSuppliers(page);
  EXPECT_TRUE(m_suppliers->PieceAchats && m_suppliers->PieceReceptions && m_suppliers->PieceCommandes);
  EXPECT_TRUE(m_suppliers->Mensuelle);
  // "Mois" saved ticks "&Mois" again.
  EXPECT_TRUE(page->GetTotalBox(Page::levelMois)->isChecked());
  EXPECT_TRUE(m_suppliers->TotalMois);
  EXPECT_FALSE(m_suppliers->TotalAnnee);
  EXPECT_EQ(page->GetTotalBox(Page::levelCommercial), nullptr);
  EXPECT_EQ(page->GetTotalBox(Page::levelTiers)->text(), QStringLiteral("&Fournisseurs"));
  EXPECT_EQ(page->GetOrdre(), (std::vector<int>{0, 1, 2, 3, 4}));
  QStringList labels;
  for (int i = 0; i < page->GetRoot()->childCount(); ++i) labels << page->GetRoot()->child(i)->text(0);
  EXPECT_EQ(labels, (QStringList{ToQString(Chaine("Année")), QStringLiteral("Mois"), QStringLiteral("Tiers"),
                                 QStringLiteral("Familles d'articles"), QStringLiteral("Articles")}));
  // No purchase document counted: no preview.
  for (int d = 0; d < COptionStatCroiseesFourn::docFournCount; ++d) page->GetDocumentBox(d)->click();
  EXPECT_FALSE(m_suppliers->PieceReceptions);
  EXPECT_FALSE(dialog->GetPreviewButton()->isEnabled());
  page->GetDocumentBox(COptionStatCroiseesFourn::docReceptions)->click();
  EXPECT_TRUE(dialog->GetPreviewButton()->isEnabled());

  page->GetTotalBox(Page::levelArticles)->click();
  page->MoveItem(page->GetRoot()->child(4), page->GetRoot());  // Articles first
  dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_TRUE(m_suppliers->TotalArticles);
  EXPECT_EQ(std::vector<int>(m_suppliers->OrdreNiveaux, m_suppliers->OrdreNiveaux + 5),
            (std::vector<int>{4, 0, 1, 2, 3}));
  EXPECT_EQ(ReportKey(kSupplierReport)["Articles"].Get(9u), 1u);
  EXPECT_FALSE(ReportKey(kSupplierReport)["Commercial/Vendeur"].Exist());
}

TEST_F(SupplierCrossedStatistics, SavedOrderOfTheFiveLevelsOnly) {
  struct Case {
    std::initializer_list<uint32_t> saved;
    std::vector<int> shown;
  };
  const std::vector<int> byDefault{0, 1, 2, 3, 4};
  const Case cases[] = {
      {{4, 3, 2, 1, 0}, {4, 3, 2, 1, 0}},
      {{5, 3, 2, 1, 0}, byDefault},  // the customers' sixth level
      {{4, 3, 2, 1}, byDefault},
  };
  for (const Case& c : cases) {
    DeleteReportKey(kSupplierReport);
    int i = 0;
    for (uint32_t code : c.saved) {
      Chaine name;
      name.Format("Ordre%d", i++);
      ReportKey(kSupplierReport)[name].Set(code);
    }
    COptionStatCroiseesFourn* page = nullptr;
    auto dialog = OpenSuppliers(page);
    page->SetSavingEnabled(true);
    page->RestoreDialogParameters(page, kSupplierReport, true);
    EXPECT_EQ(page->GetOrdre(), c.shown);
  }
}

}  // namespace
