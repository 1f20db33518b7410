// The dialogs of the reorder and availability reports: what their apply
// step gives the provider, and the refusal of saved criteria that name a
// field the table does not have.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <memory>

#include "business/documents/TypePiece.h"
#include "data/EFilters.h"
#include "dict/Article.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/ReportKeys.h"
#include "reports/stock/CDlgPrintReappro.h"
#include "reports/stock/CPrintDisponibiliteStock.h"
#include "reports/stock/SPrintDispoStock.h"
#include "reports/stock/SPrintReappro.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"

namespace stock_report_dialogs_test {

namespace A = dict::Article;

class StockReportDialogs : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    m_dossier.AddDepot("2", "Annexe");
    for (const char* code : {"A1", "B1"}) m_dossier.Article(code, {{"CodeFam", code[0] == 'A' ? "FA" : "FB"}});
    for (const char* code : {"FA", "FB"}) m_dossier.Family(code);
  }
  // The messages shown since the last call, by their text.
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const ERecordedMessage& m : m_dossier.Messages().Messages())
      texts.push_back((m.instruction.IsEmpty() ? m.content : m.instruction).GetString());
    m_dossier.Messages().Clear();
    return texts;
  }
  static std::string Text(unsigned id) {
    Chaine text;
    text.LoadString(id);
    return text.GetString();
  }
};

TEST_F(StockReportDialogs, ReorderApplyTakesThePagesChoices) {
  // Component lines of customer orders: the documents are read for them.
  const report_bench::Document order = m_dossier.AddDocument(TypePiece::kCommandeClient, "CC", 1, EDate(2024, 1, 2), "C1");
  m_dossier.ComponentLine(order, 1, "A1", 2);
  SPrintReappro provider;
  provider.SetModelFamily("Articles!Réappro");
  CDlgPrintReappro dialog(&provider);
  Show(dialog);
  EXPECT_EQ(ToQString(dialog.GetReportName()), ToQString(Chaine("Impression Etat de réapprovisionnement")));
  ASSERT_NE(dialog.GetDepotPage(), nullptr);
  COptionReappro* general = dialog.GetGeneralPage();
  general->Control(COptionReappro::IDC_CUSTOMER_ORDERS)->click();
  general->Control(COptionReappro::IDC_DORMANT)->click();
  EXPECT_FALSE(general->IsPeriodEnabled());
  general->Control(COptionReappro::IDC_SALES)->click();
  EXPECT_TRUE(general->IsPeriodEnabled());
  // The family order bounded by the article page's families.
  const EIxIndex byFamily = m_dossier.Sort("Article", {"CodeFam"});
  general->GetSortCombo()->SelectIndex(byFamily, false);
  dialog.ActivatePage(dialog.GetArticlePage());
  dialog.ActivatePage(dialog.GetDepotPage());
  dialog.GetDepotPage()->GetAllBox()->click();
  dialog.OnCommand(ID_REPORT_PREVIEW);
  ASSERT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PREVIEW)) << Messages().size();
  EXPECT_EQ(provider.m_mode, SPrintReappro::modeClientsComposants);
  EXPECT_TRUE(provider.m_sommeil);
  EXPECT_FALSE(provider.m_nonFacturables);
  EXPECT_TRUE(provider.m_periodeVentes);
  EXPECT_FALSE(provider.m_testCollection) << "the collection page was not shown";
  EXPECT_FALSE(provider.m_testFournisseur) << "the supplier page was not shown";
  EXPECT_EQ(provider.m_sortFieldId, static_cast<int>(A::CodeFam.id));
  EXPECT_EQ(provider.m_bounded, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(provider.KeyRange().high), 2), "FB");
  EXPECT_EQ(ToQString(provider.m_depotDe), QStringLiteral("1"));
  EXPECT_EQ(ToQString(provider.m_depotA), QStringLiteral("2"));
  EXPECT_EQ(ReportKey(dialog.GetReportName())["Choix Depots"].Get(9u), 2u);

  // Without components, customers only is the stored quantities'.
  EXPECT_EQ(CDlgPrintReappro::ModeOf(COptionReappro::IDC_CURRENT), SPrintReappro::modeStock);
  EXPECT_EQ(CDlgPrintReappro::ModeOf(COptionReappro::IDC_SUPPLIER_ORDERS), SPrintReappro::modeFournisseurs);
}

TEST_F(StockReportDialogs, SavedOrderOrFilterOnAnUnknownFieldIsRefused) {
  const Chaine key("Impression Etat de réapprovisionnement");
  ReportKey(key)["DynKey"].Set(Chaine("0:99999999"));
  {
    SPrintReappro provider;
    CDlgPrintReappro dialog(&provider);
    Show(dialog);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(dialog.GetOutputCommand(), 0) << "the dialog stays";
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(64797)});
    // Another order chosen: the report runs.
    QComboBox* sort = dialog.GetGeneralPage()->GetSortCombo();
    emit sort->activated(sort->currentIndex());
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PREVIEW));
    EXPECT_TRUE(Messages().empty());
  }
  // A saved filter of the articles whose condition names no field of theirs.
  EFilters filters;
  CFilterTableStorage storage(&filters);
  int32_t id = 0;
  ASSERT_TRUE(storage.SaveFilter(report_bench::Table("Article").GetFileName(), "Inconnu", "99999999=1", id));
  SPrintDispoStock provider;
  CPrintDisponibiliteStock dialog(&provider);
  Show(dialog);
  dialog.ActivatePage(dialog.GetArticlePage());
  QComboBox* filter = dialog.GetArticlePage()->GetFilterCombo();
  ASSERT_GE(filter->findData(id), 0);
  filter->setCurrentIndex(filter->findData(id));
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(dialog.GetOutputCommand(), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{Text(64797)});
  filter->setCurrentIndex(0);
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PREVIEW));
}

TEST_F(StockReportDialogs, AvailabilityDateIsKeptAndTheDepotPageNeedsThreeDepots) {
  const Chaine key("Impression Disponibilité du stock");
  {
    SPrintDispoStock provider;
    CPrintDisponibiliteStock dialog(&provider);
    Show(dialog);
    EXPECT_EQ(ToQString(dialog.GetReportName()), ToQString(key));
    EXPECT_EQ(dialog.GetDepotPage(), nullptr) << "two depots are covered together";
    dialog.GetGeneralPage()->GetDateEdit()->SetDate(EDate(2024, 3, 15));
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(provider.GetDateLivraison(), EDate(2024, 3, 15));
  }
  m_dossier.AddDepot("3", "Réserve");
  SPrintDispoStock provider;
  CPrintDisponibiliteStock dialog(&provider);
  Show(dialog);
  ASSERT_NE(dialog.GetDepotPage(), nullptr);
  EXPECT_EQ(dialog.GetGeneralPage()->GetDateEdit()->GetDate(), EDate(2024, 3, 15));
  dialog.ActivatePage(dialog.GetDepotPage());
  dialog.GetDepotPage()->GetAllBox()->click();
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_STREQ(provider.m_options.depotDe, "1");
  EXPECT_STREQ(provider.m_options.depotA, "3");
}

}  // namespace stock_report_dialogs_test
