// The lists of the activity codes (NAF) and of the customs nomenclature
// (NC8): the key chosen on the general page, the range it takes, the
// filter's bounds byte by byte, the dialog's pages and the printed text.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <memory>
#include <string>
#include <vector>

#include "dict/CNC8.h"
#include "dict/NAF.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/lists/ListReport.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace trade_reference_codes_test {

using TrcStrings = std::vector<std::string>;

SPrintList* TrcProvider(const ListReportDesc& desc, int key, const char* codeFrom, const char* codeTo,
                        const char* nameFrom = "", const char* nameTo = "") {
  auto* p = new SPrintList(desc);
  p->SetBound(desc.CodeFrom(), desc.codeWidth, codeFrom);
  p->SetBound(desc.CodeTo(), desc.codeWidth, codeTo);
  p->SetBound(desc.NameFrom(), desc.nameWidth, nameFrom);
  p->SetBound(desc.NameTo(), desc.nameWidth, nameTo);
  p->KeyRange().key = key;
  ListKeyRange(*p, nullptr);
  p->Table().SetFilter(p, 0);
  return p;
}

TrcStrings TrcPlayed(SPrintList* p, const char* field) {
  report_bench::Run run(p->Desc().modelFamily, {{0, {field}}});
  EXPECT_EQ(run.Play(p, &ListReportCallback), 0);
  TrcStrings values;
  for (const auto& played : run.Of(0)) values.push_back(played[field]);
  return values;
}

class TradeReferenceCodesLists : public report_bench::DialogTest {
 protected:
  long Naf(const char* code, const char* label) {
    return m_dossier.Add("NAF", {{"CodeNAF", code}, {"LibelleNAF", label}});
  }
  long Nc8(const char* code) { return m_dossier.Add("CNC8", {{"CodeNC", code}}); }
};

TEST_F(TradeReferenceCodesLists, NafCodesTakeTheRangeOfTheChosenKeyAndTheFilterBothPairsByBytes) {
  Naf("4711B", "Commerce d'alimentation");
  Naf("4711D", "Supermarchés");
  Naf("1071C", "Boulangerie");
  Naf("5610A", "Restauration traditionnelle");
  Naf("4719A", "bazar");
  const ListReportDesc& naf = NafCodesList();
  EXPECT_EQ(FindListCommand(20131), &naf);
  EXPECT_EQ(FindListReport(dict::NAF::kTableId), &naf);
  EXPECT_EQ(naf.CriteriaSize(), 2 * 6 + 2 * 101);
  EXPECT_EQ(naf.ReportTitle(), Chaine("Codes NAF"));
  // Key 0 with "Au :": a range on the codes, the labels by the filter.
  SPrintList* codes = TrcProvider(naf, 0, "4711B", "4719A", "C", "T");
  EXPECT_EQ(codes->m_bounded, 1);
  EXPECT_EQ(codes->KeyRange().key, 0);
  EXPECT_EQ(TrcPlayed(codes, "NAF.CodeNAF"), (TrcStrings{"4711B", "4711D"}));
  // Key 0, "Au :" empty: no range, every code from "Du :".
  SPrintList* from = TrcProvider(naf, 0, "4719A", "");
  EXPECT_EQ(from->m_bounded, 0);
  EXPECT_EQ(TrcPlayed(from, "NAF.CodeNAF"), (TrcStrings{"4719A", "5610A"}));
  // Key 1: label order, the range on the labels, byte by byte ("bazar"
  // after every capital).
  SPrintList* labels = TrcProvider(naf, 1, "", "", "C", "bazar");
  EXPECT_EQ(labels->m_bounded, 1);
  EXPECT_EQ(labels->KeyRange().key, 1);
  EXPECT_EQ(TrcPlayed(labels, "NAF.CodeNAF"), (TrcStrings{"4711B", "5610A", "4711D", "4719A"}));
  // Key 1 with the code bounds only: no range, the filter applies them.
  SPrintList* codesByLabel = TrcProvider(naf, 1, "1071C", "4711B");
  EXPECT_EQ(codesByLabel->m_bounded, 0);
  EXPECT_EQ(TrcPlayed(codesByLabel, "NAF.CodeNAF"), (TrcStrings{"1071C", "4711B"}));
}

// A label bound holds 100 characters: a longer label chosen for both
// bounds meets them on either key, its neighbours in label order stay out.
TEST_F(TradeReferenceCodesLists, ALabelLongerThanItsBoundMeetsItself) {
  const std::string longest =
      "Administration publique (tutelle) de la sant\xe9, de la formation, de la culture et des services sociaux, "
      "autre que s\xe9" "curit\xe9 sociale";
  ASSERT_GT(longest.size(), 100u);
  ASSERT_LT(longest.size(), static_cast<size_t>(dict::NAF::LibelleNAF.width));
  Naf("8412Z", longest.c_str());
  Naf("8411Z", "Administration publique g\xe9n\xe9rale");
  Naf("8413Z", "Administration publique (tutelle) des activit\xe9s \xe9" "conomiques");
  const ListReportDesc& naf = NafCodesList();
  for (const int key : {0, 1}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(TrcPlayed(TrcProvider(naf, key, "", "", longest.c_str(), longest.c_str()), "NAF.CodeNAF"),
              (TrcStrings{"8412Z"}));
    // From it on: the labels after it as well, in the key's order.
    EXPECT_EQ(TrcPlayed(TrcProvider(naf, key, "", "", longest.c_str(), ""), "NAF.CodeNAF"),
              key == 0 ? TrcStrings({"8411Z", "8412Z", "8413Z"}) : TrcStrings({"8412Z", "8413Z", "8411Z"}));
  }
}

TEST_F(TradeReferenceCodesLists, Nc8CodesHaveTheCodeRangeAloneOnKeyZero) {
  Nc8("61091000");
  Nc8("61099020");
  const long shirts = Nc8("62052000");
  Nc8("64039118");
  const ListReportDesc& nc8 = Nc8CodesList();
  EXPECT_EQ(FindListCommand(20209), &nc8);
  EXPECT_EQ(FindListReport(dict::CNC8::kTableId), &nc8);
  EXPECT_EQ(nc8.CriteriaSize(), 20);
  SPrintList* ranged = TrcProvider(nc8, 0, "61099020", "62052000");
  EXPECT_EQ(ranged->m_bounded, 1);
  EXPECT_EQ(TrcPlayed(ranged, "CNC8.CodeNC"), (TrcStrings{"61099020", "62052000"}));
  // "Du :" alone, inclusive; "Au :" alone.
  EXPECT_EQ(TrcPlayed(TrcProvider(nc8, 0, "62052000", ""), "CNC8.CodeNC"), (TrcStrings{"62052000", "64039118"}));
  EXPECT_EQ(TrcPlayed(TrcProvider(nc8, 0, "", "61091000"), "CNC8.CodeNC"), (TrcStrings{"61091000"}));
  // The browse list's selection when "print the selection" is ticked.
  SPrintList* selected = TrcProvider(nc8, 0, "", "");
  selected->Selection() = {static_cast<int32_t>(shirts)};
  selected->m_printSelection = 1;
  EXPECT_EQ(TrcPlayed(selected, "CNC8.CodeNC"), (TrcStrings{"62052000"}));
}

TEST_F(TradeReferenceCodesLists, TheNafDialogOffersTheKeysAndHandsTheLabelRangeOfKeyOne) {
  Naf("0111Z", "Culture de céréales");
  const long second = Naf("0112Z", "Culture du riz");
  const long third = Naf("0113Z", "Culture de légumes");
  auto* provider = new SPrintList(NafCodesList());
  {
    CPrintListDlg dialog(provider);
    Show(dialog);
    EXPECT_EQ(dialog.GetPageCount(), 2);
    auto* keys = dialog.GetGeneralPage()->findChild<QComboBox*>(QStringLiteral("ctl25243"));
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->count(), 2);
    EXPECT_FALSE(dialog.GetGeneralPage()->findChild<QWidget*>(QStringLiteral("ctl25168")));
    keys->setCurrentIndex(1);
    auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->GetRangeCount(), 2);
    dialog.ActivatePage(page);
    page->GetFrom(1)->SetData(third);
    page->GetTo(1)->SetData(second);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  const ListReportDesc& naf = NafCodesList();
  EXPECT_EQ(provider->Bound(naf.NameFrom(), naf.nameWidth), Chaine("Culture de légumes"));
  EXPECT_EQ(provider->Bound(naf.NameTo(), naf.nameWidth), Chaine("Culture du riz"));
  EXPECT_EQ(provider->KeyRange().key, 1);
  EXPECT_EQ(provider->m_bounded, 1);
  EXPECT_EQ(TrcPlayed(provider, "NAF.CodeNAF"), (TrcStrings{"0113Z", "0112Z"}));
}

TEST_F(TradeReferenceCodesLists, TheNc8DialogHasTheCodesAloneAndHandsThem) {
  const long first = Nc8("85171200");
  Nc8("85176200");
  const long last = Nc8("85177900");
  auto* provider = new SPrintList(Nc8CodesList());
  {
    CPrintListDlg dialog(provider);
    Show(dialog);
    auto* keys = dialog.GetGeneralPage()->findChild<QComboBox*>(QStringLiteral("ctl25243"));
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->count(), 1);
    auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetRangeCount(), 1);
    dialog.ActivatePage(page);
    page->GetFrom(0)->SetData(first);
    page->GetTo(0)->SetData(last);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  const ListReportDesc& nc8 = Nc8CodesList();
  EXPECT_EQ(provider->Bound(nc8.CodeFrom(), nc8.codeWidth), Chaine("85171200"));
  EXPECT_EQ(provider->Bound(nc8.CodeTo(), nc8.codeWidth), Chaine("85177900"));
  EXPECT_EQ(provider->m_bounded, 1);
  EXPECT_EQ(TrcPlayed(provider, "CNC8.CodeNC"), (TrcStrings{"85171200", "85176200", "85177900"}));
}

TEST_F(TradeReferenceCodesLists, TheProgramModelsPrintTheCodesWithinTheBounds) {
  Naf("9601A", "Blanchisserie-teinturerie de gros");
  Naf("9602B", "Soins de beauté");
  Nc8("33049900");
  Nc8("33051000");
  for (auto [desc, from, expected, absent] :
       {std::tuple{&NafCodesList(), "9602B", u"9602B Soins de beauté"_qs, u"Blanchisserie"_qs},
        std::tuple{&Nc8CodesList(), "33051000", u"33051000"_qs, u"33049900"_qs}}) {
    SPrintList* p = TrcProvider(*desc, 0, from, from);
    ASSERT_TRUE(PrepareTempOutput(*p, ID_REPORT_PDF, desc->title, desc->exportEnabled, true));
    const QString pdf = ToQString(p->GetPrefOutputPathName());
    const QString text = report_bench::PlayProgramModel(p, &ListReportCallback, pdf);
    QFile::remove(pdf);
    EXPECT_TRUE(text.contains(ToQString(Chaine(desc->title)))) << text.toStdString();
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    EXPECT_FALSE(text.contains(absent)) << text.toStdString();
  }
}

}  // namespace trade_reference_codes_test
