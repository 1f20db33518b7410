// The WEEE scales list: labels byte by byte, a key range on the label key
// only, the key chosen on the general page, and what the program's model
// prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <string>
#include <vector>

#include "dict/DEEE.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/lists/ListReport.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace weee_scales_list_test {

using Strings = std::vector<std::string>;

class WeeeScalesLists : public report_bench::DialogTest {
 protected:
  long Scale(int code, const char* label) { return m_dossier.Add("DEEE", {{"Code", code}, {"Libelle", label}}); }
  // The labels starting with `prefix` that `p`'s run played in section 0.
  static Strings Played(SPrintList* p, const std::string& prefix) {
    report_bench::Run run(p->Desc().modelFamily, {{0, {"DEEE.Libelle"}}});
    EXPECT_EQ(run.Play(p, &ListReportCallback), 0);
    Strings labels;
    for (auto& played : run.Of(0))
      if (played["DEEE.Libelle"].rfind(prefix, 0) == 0) labels.push_back(played["DEEE.Libelle"]);
    return labels;
  }
};

TEST_F(WeeeScalesLists, TheLabelKeyTakesARangeWhenAuIsSetAndAnyOtherKeyTheFilterOnly) {
  Scale(801, "WGros electromenager");
  Scale(802, "WEcrans");
  Scale(803, "Wampoules");
  Scale(804, "WPetits appareils");
  const ListReportDesc& scales = WeeeScalesList();
  EXPECT_EQ(FindListCommand(20463), &scales);
  EXPECT_EQ(FindListReport(dict::DEEE::kTableId), &scales);
  EXPECT_EQ(scales.CriteriaSize(), 66);
  EXPECT_EQ(scales.ReportTitle(), Chaine("DEEE!Liste"));
  const int byCode = dict::DEEE::Key0.number, byLabel = dict::DEEE::Key1.number;
  struct Case {
    int key;
    const char *from, *to;
    bool bounded;
    Strings labels;
  };
  const Case cases[] = {
      // The label key with "Au :": a range, byte order ("Wampoules" after
      // every capital).
      {byLabel, "WEcrans", "WPetits appareils", true, {"WEcrans", "WGros electromenager", "WPetits appareils"}},
      {byLabel, "WP", "Wz", true, {"WPetits appareils", "Wampoules"}},
      // "Au :" emptied: no range, "Du :" applied by the filter.
      {byLabel, "WGros", "", false, {"WGros electromenager", "WPetits appareils", "Wampoules"}},
      // The code key: never a range, both bounds by the filter, code order.
      {byCode, "WEcrans", "WPetits appareils", false, {"WGros electromenager", "WEcrans", "WPetits appareils"}},
  };
  COptionPrintDEEE page;
  for (const Case& c : cases) {
    auto* p = new SPrintList(scales);
    p->SetBound(scales.NameFrom(), scales.nameWidth, c.from);
    p->SetBound(scales.NameTo(), scales.nameWidth, c.to);
    p->KeyRange().key = c.key;
    scales.keyRange(*p, page);
    p->Table().SetFilter(p, 0);
    EXPECT_EQ(p->KeyRange().key, c.key);
    EXPECT_EQ(p->m_bounded != 0, c.bounded) << c.key << " " << c.from << ".." << c.to;
    EXPECT_EQ(Played(p, "W"), c.labels) << c.key << " " << c.from << ".." << c.to;
  }
  // Without the right: the message, no dialog.
  EWistral::SetCurrentUser("vendeur", {});
  const int before = static_cast<int>(m_dossier.Messages().Messages().size());
  RunListReport(scales, nullptr, nullptr);
  EXPECT_EQ(static_cast<int>(m_dossier.Messages().Messages().size()), before + 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EWistral::ResetCurrentUser();
}

TEST_F(WeeeScalesLists, TheDialogOffersTheKeysAndHandsTheLabelsOfItsCombos) {
  Scale(811, "VEcrans");
  const long lamps = Scale(812, "VLampes");
  const long small = Scale(813, "VPetits appareils");
  auto* p = new SPrintList(WeeeScalesList());
  {
    CPrintListDlg dialog(p);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Impression des barèmes DEEE"_qs);
    EXPECT_EQ(dialog.GetPageCount(), 2);
    EXPECT_FALSE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
    auto* keys = dialog.GetGeneralPage()->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CPrintDefaultPage::IDC_SORT));
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->count(), 2);
    keys->setCurrentIndex(1);
    auto* page = dynamic_cast<COptionPrintDEEE*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    dialog.ActivatePage(page);
    page->GetFrom(0)->SetData(lamps);
    page->GetTo(0)->SetData(small);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  const ListReportDesc& scales = WeeeScalesList();
  EXPECT_EQ(p->Bound(scales.NameFrom(), scales.nameWidth), Chaine("VLampes"));
  EXPECT_EQ(p->Bound(scales.NameTo(), scales.nameWidth), Chaine("VPetits appareils"));
  EXPECT_EQ(p->KeyRange().key, dict::DEEE::Key1.number);
  EXPECT_EQ(p->m_bounded, 1);
  EXPECT_EQ(Played(p, "V"), (Strings{"VLampes", "VPetits appareils"}));
}

TEST_F(WeeeScalesLists, TheProgramModelPrintsTheTitleAndTheScales) {
  Scale(821, "UEcrans plats");
  Scale(822, "UFrigos");
  const ListReportDesc& scales = WeeeScalesList();
  auto* p = new SPrintList(scales);
  p->SetBound(scales.NameFrom(), scales.nameWidth, "UEcrans plats");
  p->SetBound(scales.NameTo(), scales.nameWidth, "UEcrans plats");
  p->Table().SetFilter(p, 0);
  if (!PrepareTempOutput(*p, ID_REPORT_PDF, scales.title, false, true)) FAIL();
  const QString pdf = ToQString(p->GetPrefOutputPathName());
  const QString text = report_bench::PlayProgramModel(p, &ListReportCallback, pdf);
  QFile::remove(pdf);
  EXPECT_TRUE(text.contains(u"Impression des barèmes DEEE"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"821 UEcrans plats"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"UFrigos"_qs)) << text.toStdString();
}

}  // namespace weee_scales_list_test
