// The label page: the promotion settings kept under the report key only
// when the dossier has promotions, the two exclusions never both set, the
// copies within 1 to 99 and the suppliers' copies-only layout.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "dict/Promo.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionEtiquettes.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintOption.h"
#include "tests/reports/framework/PageTestBase.h"

namespace {

constexpr const char* kKey = "Impression des étiquettes Articles";

class LabelPage : public PageTestBase {
 protected:
  static void AddPromotion(const char* code) {
    EDataTable promotions(dict::Promo::kTableId, nullptr);
    promotions.InitBuffer();
    std::strcpy(static_cast<char*>(promotions.GetBuffer()) + dict::Promo::CodePromo.offset, code);
    ASSERT_GE(promotions.Insert(), 0);
  }
  // The page in the article (or supplier) layout, in its dialog.
  COptionEtiquettes* Open(bool articles) {
    m_provider = std::make_unique<SPrintOption>();
    m_dialog = std::make_unique<CPrintDlg>(1116, m_provider.get());
    m_dialog->SetReportName(kKey);
    auto* page = new COptionEtiquettes;
    page->ModeArticles = articles;
    page->SetReportKey(kKey);
    m_dialog->AddOptionPage(page);
    m_dialog->show();
    QCoreApplication::processEvents();
    return page;
  }
  static QCheckBox* Box(COptionEtiquettes* page, int id) { return static_cast<QCheckBox*>(page->Control(id)); }

  std::unique_ptr<SPrintOption> m_provider;
  std::unique_ptr<CPrintDlg> m_dialog;
};

TEST_F(LabelPage, WithoutPromotionsNothingIsUsedOrWritten) {
  ReportKey(kKey)["Promo Appliquee"].Set(1u);  // left from a dossier that had some
  ReportKey(kKey)["Exclure Hors Promo"].Set(2u);
  COptionEtiquettes* page = Open(true);
  EXPECT_FALSE(page->Control(COptionEtiquettes::IDC_PROMO_APPLIED)->isEnabled());
  for (int id : {COptionEtiquettes::IDC_EXCLUDE_OUTSIDE, COptionEtiquettes::IDC_EXCLUDE_INSIDE,
                 COptionEtiquettes::IDC_START, COptionEtiquettes::IDC_BY_CODES})
    EXPECT_FALSE(page->Control(id)->isEnabled()) << id;
  EXPECT_FALSE(page->PromoAppliquee);
  EXPECT_FALSE(page->ExclureEnPromo);
  m_dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_TRUE(page->IsValid());
  EXPECT_FALSE(page->PromoAppliquee);
  EXPECT_FALSE(ReportKey(kKey)["Debut Promo"].Exist());
  EXPECT_EQ(ReportKey(kKey)["Exclure Hors Promo"].Get(0u), 2u);
  EXPECT_TRUE(page->StockActuel);
  EXPECT_TRUE(page->ParPeriode);
  EXPECT_FALSE(page->CopiesEdit().Edit()->isEnabled());
}

TEST_F(LabelPage, ExclusionsAreNeverBothSetAndComeBackOnReopening) {
  AddPromotion("P1");
  AddPromotion("P9");
  COptionEtiquettes* page = Open(true);
  ASSERT_TRUE(page->Control(COptionEtiquettes::IDC_PROMO_APPLIED)->isEnabled());
  EXPECT_FALSE(page->Control(COptionEtiquettes::IDC_EXCLUDE_OUTSIDE)->isEnabled());
  Box(page, COptionEtiquettes::IDC_PROMO_APPLIED)->click();
  EXPECT_TRUE(page->PromoAppliquee);
  EXPECT_TRUE(page->Control(COptionEtiquettes::IDC_EXCLUDE_OUTSIDE)->isEnabled());
  Box(page, COptionEtiquettes::IDC_EXCLUDE_OUTSIDE)->click();
  Box(page, COptionEtiquettes::IDC_EXCLUDE_INSIDE)->click();
  EXPECT_TRUE(page->ExclureEnPromo);
  EXPECT_FALSE(page->ExclureHorsPromo);
  EXPECT_FALSE(Box(page, COptionEtiquettes::IDC_EXCLUDE_OUTSIDE)->isChecked());
  Box(page, COptionEtiquettes::IDC_EXCLUDE_OUTSIDE)->click();
  EXPECT_TRUE(page->ExclureHorsPromo);
  EXPECT_FALSE(page->ExclureEnPromo);
  EXPECT_FALSE(Box(page, COptionEtiquettes::IDC_EXCLUDE_INSIDE)->isChecked());
  m_dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(ReportKey(kKey)["Exclure Hors Promo"].Get(0u), 1u);
  EXPECT_EQ(ReportKey(kKey)["Promo Appliquee"].Get(0u), 1u);
  EXPECT_STREQ(page->PromoA, "P9");
  EXPECT_STREQ(page->PromoDe, "");

  COptionEtiquettes* again = Open(true);
  EXPECT_TRUE(again->PromoAppliquee);
  EXPECT_TRUE(again->ExclureHorsPromo);
  EXPECT_TRUE(Box(again, COptionEtiquettes::IDC_EXCLUDE_OUTSIDE)->isChecked());
  EXPECT_FALSE(Box(again, COptionEtiquettes::IDC_EXCLUDE_INSIDE)->isChecked());
  EXPECT_TRUE(again->Control(COptionEtiquettes::IDC_EXCLUDE_INSIDE)->isEnabled());
  // Promotion codes in place of the period.
  static_cast<QAbstractButton*>(again->Control(COptionEtiquettes::IDC_BY_CODES))->click();
  EXPECT_FALSE(again->ParPeriode);
  EXPECT_FALSE(again->Control(COptionEtiquettes::IDC_CODE_TO)->isHidden());
  EXPECT_TRUE(again->Control(COptionEtiquettes::IDC_START)->isHidden());
}

TEST_F(LabelPage, CopiesOutsideOneToNinetyNineAreRefused) {
  COptionEtiquettes* page = Open(false);
  struct Case {
    int copies;
    bool accepted;
  };
  for (const Case& c : {Case{0, false}, Case{100, false}, Case{1, true}, Case{99, true}}) {
    m_dossier.Messages().Clear();
    page->CopiesEdit().Edit()->setValue(c.copies);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->NbExemplaires, c.copies);  // follows the edit
    EXPECT_EQ(page->OnApplyPrintOptions(), c.accepted ? 0 : 1) << c.copies;
    EXPECT_EQ(page->IsValid(), c.accepted) << c.copies;
    EXPECT_EQ(m_dossier.Messages().Messages().empty(), c.accepted) << c.copies;
  }
}

TEST_F(LabelPage, SuppliersShowOnlyTheCopies) {
  AddPromotion("P1");
  COptionEtiquettes* page = Open(false);
  EXPECT_FALSE(page->Control(COptionEtiquettes::IDC_COPIES_LABEL)->isHidden());
  for (int id : {COptionEtiquettes::IDC_STOCK, COptionEtiquettes::IDC_COPIES_CHOICE, COptionEtiquettes::IDC_PROMOTIONS})
    EXPECT_TRUE(page->Control(id)->isHidden()) << id;
  EXPECT_TRUE(page->CopiesEdit().Edit()->isEnabled());
  m_dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_FALSE(ReportKey(kKey)["Promo Appliquee"].Exist());
}

}  // namespace
