// The variant axes list: the axes ticked among those the company offers,
// one a page, each value handed to the model in the options record; the
// axis-1 code bounds, the boxes kept per report and the program's model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/lists/ListReport.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace axes_list_test {

using Strings = std::vector<std::string>;

class AxesLists : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    report_bench::DialogTest::SetUp();
    auto* company = const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord());
    ASSERT_NE(company, nullptr);
    m_axesBefore = RecordGet<int16_t>(company, CSociete::kNbGammes);
    SetAxes(3);
  }
  void TearDown() override {
    SetAxes(m_axesBefore);
    report_bench::DialogTest::TearDown();
  }
  static void SetAxes(int16_t axes) {
    RecordPut<int16_t>(const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord()), CSociete::kNbGammes, axes);
  }
  long Value(int axis, const char* code, const char* label) {
    const std::string table = "Gamme" + std::to_string(axis);
    return m_dossier.Add(table.c_str(), {{"Code", code}, {"Libelle", label}});
  }
  void Values() {
    Value(1, "MARINE", "Bleu marine");
    Value(1, "ROUGE", "Rouge vif");
    Value(1, "TAUPE", "Taupe");
    Value(2, "M", "Moyen");
    Value(2, "TAUPE", "Taupe clair");
    Value(3, "COTON", "Coton");
  }
  // The stream of `p`'s run ("1 <axis name>", "0 <code>").
  static Strings Stream(SPrintList* p, int expected = 0) {
    report_bench::Run run(p->Desc().modelFamily,
                          {{0, {"Gammes!Liste.Code"}}, {1, {"Gammes!Liste.NomGamme"}}});
    EXPECT_EQ(run.Play(p, AxesList().callback), expected);
    Strings stream;
    for (const report_bench::Played& played : run.Stream())
      stream.push_back(std::to_string(played.section) + " " +
                       played[played.section ? "Gammes!Liste.NomGamme" : "Gammes!Liste.Code"]);
    return stream;
  }
  static std::string Axis(uint32_t table) { return FromQString(TableHeader(table)).GetString(); }
  static SPrintList* Ticked(bool a1, bool a2, bool a3) {
    auto* p = new SPrintList(AxesList());
    uint8_t* flags = p->Criteria().data() + AxesListFlagsOffset();
    flags[0] = a1;
    flags[1] = a2;
    flags[2] = a3;
    p->Table().SetFilter(p, 0);
    return p;
  }
  int16_t m_axesBefore = 0;
};

TEST_F(AxesLists, EachAxisTickedPrintsItsNameThenItsValuesNoneTickedAnEmptyEndedReport) {
  Values();
  const ListReportDesc& axes = AxesList();
  EXPECT_EQ(FindListCommand(20420), &axes);
  EXPECT_EQ(FindListReport(20002), nullptr);
  const std::string a1 = Axis(20002), a2 = Axis(20009), a3 = Axis(20016);
  EXPECT_FALSE(a1.empty());
  EXPECT_EQ(Stream(Ticked(false, false, true)), (Strings{"1 " + a3, "0 COTON"}));
  EXPECT_EQ(Stream(Ticked(false, true, true)), (Strings{"1 " + a2, "0 M", "0 TAUPE", "1 " + a3, "0 COTON"}));
  EXPECT_EQ(Stream(Ticked(true, false, false)), (Strings{"1 " + a1, "0 MARINE", "0 ROUGE", "0 TAUPE"}));
  EXPECT_EQ(Stream(Ticked(false, false, false)), Strings{});
  // Axis-1 codes "m" to "s", without case, on axis 1's page only.
  SPrintList* bounded = Ticked(true, true, false);
  bounded->SetBound(0, 10, "m");
  bounded->SetBound(10, 10, "s");
  EXPECT_EQ(Stream(bounded), (Strings{"1 " + a1, "0 MARINE", "0 ROUGE", "1 " + a2, "0 M", "0 TAUPE"}));
}

TEST_F(AxesLists, TheBoxesFollowTheCompanysAxesAndComeBackAsTicked) {
  Values();
  auto open = [&](std::vector<bool> tick, int16_t axes) {
    SetAxes(axes);
    auto* p = new SPrintList(AxesList());
    std::vector<bool> shown;
    {
      CPrintListDlg dialog(p);
      Show(dialog);
      EXPECT_EQ(dialog.windowTitle(), u"Impression Liste des gammes"_qs);
      for (int axis = 0; axis < 3; ++axis) {
        auto* box = dialog.GetGeneralPage()->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(27547 + axis));
        EXPECT_TRUE(box);
        if (!box) continue;
        shown.push_back(box->isVisible() && box->isChecked());
        if (axis < static_cast<int>(tick.size()) && box->isVisible()) box->setChecked(tick[axis]);
      }
      dialog.OnCommand(ID_REPORT_PREVIEW);
    }
    std::vector<bool> flags;
    for (int axis = 0; axis < 3; ++axis) flags.push_back(p->CriteriaData()[AxesListFlagsOffset() + axis] != 0);
    delete p;
    return std::make_pair(shown, flags);
  };
  // Three axes: the three ticked, kept.
  EXPECT_EQ(open({true, true, true}, 3).second, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(open({}, 3).first, (std::vector<bool>{true, true, true}));
  // Two axes: no "Gamme3" box, whatever was saved; the third never
  // printed.
  EXPECT_EQ(open({}, 2), std::make_pair(std::vector<bool>{true, true, false}, std::vector<bool>{true, true, false}));
  // One axis: only the first.
  EXPECT_EQ(open({}, 1).second, (std::vector<bool>{true, false, false}));
}

TEST_F(AxesLists, TheDialogsCodesBoundTheFirstAxisAndTheProgramModelPrintsAPageAnAxis) {
  Values();
  const long marine = Value(1, "MA", "Marine");
  auto* p = new SPrintList(AxesList());
  {
    CPrintListDlg dialog(p);
    Show(dialog);
    EXPECT_EQ(dialog.GetPageCount(), 2);
    dialog.GetGeneralPage()->findChild<QCheckBox*>(QStringLiteral("ctl27547"))->setChecked(true);
    dialog.GetGeneralPage()->findChild<QCheckBox*>(QStringLiteral("ctl27548"))->setChecked(true);
    auto* codes = dynamic_cast<COptionGammes*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(codes);
    dialog.ActivatePage(codes);
    codes->GetFrom(0)->SetData(marine);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(p->Bound(0, 10), Chaine("MA"));
  const std::string a1 = Axis(20002), a2 = Axis(20009);
  auto* printed = Ticked(true, true, false);
  printed->SetBound(0, 10, "R");
  if (!PrepareTempOutput(*printed, ID_REPORT_PDF, AxesList().title, false, true)) FAIL();
  const QString pdf = ToQString(printed->GetPrefOutputPathName());
  const QString text = report_bench::PlayProgramModel(printed, AxesList().callback, pdf);
  QFile::remove(pdf);
  EXPECT_TRUE(text.contains(u"Liste des gammes"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"ROUGE Rouge vif"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"TAUPE Taupe clair"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"MARINE"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Page 2"_qs)) << text.toStdString();
  // Without the right: the message, no dialog.
  EWistral::SetCurrentUser("vendeur", {});
  const int before = static_cast<int>(m_dossier.Messages().Messages().size());
  RunListReport(AxesList(), nullptr, nullptr);
  EXPECT_EQ(static_cast<int>(m_dossier.Messages().Messages().size()), before + 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EWistral::ResetCurrentUser();
}

}  // namespace axes_list_test
