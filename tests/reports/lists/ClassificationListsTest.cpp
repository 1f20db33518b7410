// The generic articles and collections lists: their bounds (codes and
// designations without case, so never a key range), the dialog's pages
// and what it reads from them, the refused right, the selection and what
// the program's models print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <memory>
#include <string>
#include <vector>

#include "dict/ArtMaster.h"
#include "dict/Collection.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/lists/ListReport.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace classification_lists_test {

using Strings = std::vector<std::string>;

class ClassificationLists : public report_bench::DialogTest {
 protected:
  long Generic(const char* code, const char* designation) {
    return m_dossier.Add("ArtMaster", {{"CodeArtMaster", code}, {"Designation", designation}});
  }
  long Collection(const char* code, const char* label) {
    return m_dossier.Add("Collection", {{"Code", code}, {"Libelle", label}});
  }
  static SPrintList* Provider(const ListReportDesc& desc, const char* codeFrom, const char* codeTo,
                              const char* nameFrom = "", const char* nameTo = "") {
    auto* p = new SPrintList(desc);
    p->SetBound(desc.CodeFrom(), desc.codeWidth, codeFrom);
    p->SetBound(desc.CodeTo(), desc.codeWidth, codeTo);
    p->SetBound(desc.NameFrom(), desc.nameWidth, nameFrom);
    p->SetBound(desc.NameTo(), desc.nameWidth, nameTo);
    return p;
  }
  static void Apply(SPrintList& p, const EIxIndex* sort) {
    if (sort) p.KeyRange().key = sort->KeyNumber();
    ListKeyRange(p, sort);
    p.Table().SetFilter(&p, 0);
  }
  // The codes starting with `prefix` that `p`'s run played in section 0
  // (`field` the code), by `sort`.
  static Strings Played(SPrintList* p, const EIxIndex* sort, const std::string& field, const std::string& prefix,
                        bool* bounded = nullptr) {
    Apply(*p, sort);
    if (bounded) *bounded = p->m_bounded != 0;
    report_bench::Run run(p->Desc().modelFamily, {{0, {field}}});
    EXPECT_EQ(run.Play(p, &ListReportCallback, sort), 0);
    Strings codes;
    for (auto& played : run.Of(0))
      if (played[field].rfind(prefix, 0) == 0) codes.push_back(played[field]);
    return codes;
  }
};

TEST_F(ClassificationLists, TheListsAreFoundByCommandAndTableWithTheirRecordsAndTitles) {
  const ListReportDesc& generic = GenericArticlesList();
  const ListReportDesc& collections = CollectionsList();
  EXPECT_EQ(FindListCommand(20416), &generic);
  EXPECT_EQ(FindListCommand(20417), &collections);
  EXPECT_EQ(FindListReport(dict::ArtMaster::kTableId), &generic);
  EXPECT_EQ(FindListReport(dict::Collection::kTableId), &collections);
  EXPECT_EQ(generic.CriteriaSize(), 178);
  EXPECT_EQ(collections.CriteriaSize(), 80);
  EXPECT_EQ(generic.ReportTitle(), Chaine("Aperçu Articles génériques"));
  EXPECT_EQ(collections.ReportTitle(), Chaine("Aperçu Collections"));
}

TEST_F(ClassificationLists, BoundsApplyWithoutCaseThroughTheFilterOnEverySort) {
  Collection("QC1", "qEte");
  Collection("QC2", "QHiver");
  Collection("QC3", "QAutomne");
  Collection("QC4", "qPrintemps");
  const ListReportDesc& collections = CollectionsList();
  const EIxIndex byCode = m_dossier.Sort("Collection", {"Code"});
  const EIxIndex byLabel = m_dossier.Sort("Collection", {"Libelle"});
  struct Case {
    const char *codeFrom, *codeTo, *nameFrom, *nameTo;
    const EIxIndex* sort;
    Strings codes;
  };
  const Case cases[] = {
      // "Du :" emptied and "Au :" set: no key range, the filter applies
      // the upper bound; bounds in lower case hold the codes in upper.
      {"", "QC2", "", "", &byCode, {"QC1", "QC2"}},
      {"qc2", "qc3", "", "", &byCode, {"QC2", "QC3"}},
      {"QC3", "", "", "", &byCode, {"QC3", "QC4"}},
      // Labels by label order, bounds inclusive and without case.
      {"", "", "qe", "qhiver", &byLabel, {"QC2", "QC1"}},
      {"", "", "QA", "QF", &byLabel, {"QC3", "QC1"}},
      // Both pairs at once.
      {"QC1", "QC3", "QF", "", &byCode, {"QC2"}},
  };
  for (const Case& c : cases) {
    bool bounded = true;
    EXPECT_EQ(Played(Provider(collections, c.codeFrom, c.codeTo, c.nameFrom, c.nameTo), c.sort, "Collection.Code",
                     "Q", &bounded),
              c.codes)
        << c.codeFrom << ".." << c.codeTo << " " << c.nameFrom << ".." << c.nameTo;
    EXPECT_FALSE(bounded);
  }
  // Generic articles by designation with both designation bounds set:
  // the key's byte order ("QPantalon" before "qChemise"), both within the
  // bounds without case.
  Generic("QG1", "qChemise");
  Generic("QG2", "QPantalon");
  Generic("QG3", "qVeste");
  const ListReportDesc& generic = GenericArticlesList();
  const EIxIndex byDesignation = m_dossier.Sort("ArtMaster", {"Designation"});
  bool bounded = true;
  EXPECT_EQ(Played(Provider(generic, "", "", "QCHEMISE", "qpantalon"), &byDesignation, "ArtMaster.CodeArtMaster",
                   "QG", &bounded),
            (Strings{"QG2", "QG1"}));
  EXPECT_FALSE(bounded);
  EXPECT_EQ(Played(Provider(generic, "qg2", "", "", ""), nullptr, "ArtMaster.CodeArtMaster", "QG"),
            (Strings{"QG2", "QG3"}));
}

TEST_F(ClassificationLists, TheDialogReadsTheRecordsItsCombosShowAndPrintsTheSelection) {
  Collection("RC1", "REte");
  const long second = Collection("RC2", "RHiver");
  const long third = Collection("RC3", "RAutomne");
  // Left on its general page: open bounds, every collection.
  auto* opened = new SPrintList(CollectionsList());
  {
    CPrintListDlg dialog(opened);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Impression Collections"_qs);
    EXPECT_EQ(dialog.GetPageCount(), 2);
    EXPECT_FALSE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
    EXPECT_TRUE(dynamic_cast<COptionCollection*>(dialog.GetCriteriaPage()));
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(opened->Bound(0, CollectionsList().codeWidth), Chaine());
  EXPECT_EQ(Played(opened, nullptr, "Collection.Code", "R"), (Strings{"RC1", "RC2", "RC3"}));
  // The codes page shown, "Du :" on RC2 and "Au :" on RC3.
  auto* ranged = new SPrintList(CollectionsList());
  {
    CPrintListDlg dialog(ranged);
    Show(dialog);
    auto* page = static_cast<COptionCollection*>(dialog.GetCriteriaPage());
    dialog.ActivatePage(page);
    page->GetRange(COptionCollection::rangeCode).from->SetData(second);
    page->GetRange(COptionCollection::rangeCode).to->SetData(third);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  const ListReportDesc& collections = CollectionsList();
  EXPECT_EQ(ranged->Bound(collections.CodeFrom(), collections.codeWidth), Chaine("RC2"));
  EXPECT_EQ(ranged->Bound(collections.CodeTo(), collections.codeWidth), Chaine("RC3"));
  EXPECT_EQ(Played(ranged, nullptr, "Collection.Code", "R"), (Strings{"RC2", "RC3"}));
  // A selection printed alone; one deleted since is skipped.
  SPrintList* selected = Provider(collections, "", "");
  selected->Selection() = {static_cast<int32_t>(third), static_cast<int32_t>(second)};
  selected->m_printSelection = 1;
  EDataTable table(static_cast<int>(dict::Collection::kTableId), nullptr);
  ASSERT_TRUE(table.DeleteOne(second));
  EXPECT_EQ(Played(selected, nullptr, "Collection.Code", "R"), (Strings{"RC3"}));
}

TEST_F(ClassificationLists, AUserWithoutTheRightGetsTheMessageAndNoDialog) {
  for (const ListReportDesc* desc : {&GenericArticlesList(), &CollectionsList()}) {
    EWistral::SetCurrentUser("vendeur", {});
    const int before = static_cast<int>(m_dossier.Messages().Messages().size());
    RunListReport(*desc, nullptr, nullptr);
    EXPECT_EQ(static_cast<int>(m_dossier.Messages().Messages().size()), before + 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EWistral::ResetCurrentUser();
  }
}

TEST_F(ClassificationLists, TheProgramModelsPrintTheTitleAndTheRecords) {
  Generic("SG1", "SChemise lin");
  Generic("SG2", "SVeste laine");
  Collection("SC1", "SEte 2027");
  Collection("SC2", "SHiver 2027");
  const auto printed = [](SPrintList* p) {
    Apply(*p, nullptr);
    const ListReportDesc& desc = p->Desc();
    if (!PrepareTempOutput(*p, ID_REPORT_PDF, desc.title, desc.exportEnabled, true)) return QString();
    const QString pdf = ToQString(p->GetPrefOutputPathName());
    const QString text = report_bench::PlayProgramModel(p, &ListReportCallback, pdf);
    QFile::remove(pdf);
    return text;
  };
  const QString generic = printed(Provider(GenericArticlesList(), "sg1", "SG1"));
  EXPECT_TRUE(generic.contains(u"Liste des articles génériques"_qs)) << generic.toStdString();
  EXPECT_TRUE(generic.contains(u"SG1 SChemise lin"_qs)) << generic.toStdString();
  EXPECT_FALSE(generic.contains(u"SVeste"_qs)) << generic.toStdString();
  const QString collections = printed(Provider(CollectionsList(), "", "", "shiver", ""));
  EXPECT_TRUE(collections.contains(u"Liste des collections"_qs)) << collections.toStdString();
  EXPECT_TRUE(collections.contains(u"SC2 SHiver 2027"_qs)) << collections.toStdString();
  EXPECT_FALSE(collections.contains(u"SEte"_qs)) << collections.toStdString();
}

}  // namespace classification_lists_test
