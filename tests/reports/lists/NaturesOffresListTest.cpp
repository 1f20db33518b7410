// The offer natures list: the label range the dialog sets from its page,
// the selection in its order, a refused play, the right, and the list the
// program's model prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/lists/PrintNaturesOffres.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace {

using Strings = std::vector<std::string>;

class NaturesOffresList : public report_bench::DialogTest {
 protected:
  // The natures, their labels out of label order in the table.
  void Natures(std::initializer_list<const char*> labels) {
    int ident = 0;
    for (const char* label : labels)
      m_positions.push_back(m_dossier.Add("NaturesOffres", {{"Ident", ++ident}, {"Libelle", label}}));
  }
  long At(int i) const { return m_positions[i]; }
  // The labels played in section 0 by `provider`'s run, and its result.
  static Strings Labels(SPrintNaturesOffres* provider, int* result = nullptr) {
    report_bench::Run run(kFamilleNaturesOffres, {{0, {"NaturesOffres.Libelle"}}});
    const int ran = run.Play(provider, &PrintNaturesOffresCallback);
    if (result) *result = ran;
    Strings labels;
    for (const auto& played : run.Of(0)) labels.push_back(played["NaturesOffres.Libelle"]);
    return labels;
  }
  // The dialog applied with "Du :" on the nature at `from` and "Au :" on
  // the one at `to` (-1: the combo emptied by the keys, as a user does;
  // -2: left as it opened).
  void Apply(SPrintNaturesOffres* provider, long from, long to) {
    CPrintNaturesOffres dialog(provider);
    Show(dialog);
    COptionNaturesOffres* page = dialog.GetPage();
    dialog.ActivatePage(page);
    QCoreApplication::processEvents();
    const auto set = [&](GEditCombo* combo, long position) {
      if (position >= 0) {
        combo->SetData(position);
      } else if (position == -1) {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(combo, Qt::Key_Delete);
        combo->OnKillFocus(dialog.GetPreviewButton());
      }
    };
    set(page->GetFrom(0), from);
    set(page->GetTo(0), to);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }

  std::vector<long> m_positions;
};

TEST_F(NaturesOffresList, TheLabelsOfDuAndAuBoundTheListInLabelOrder) {
  Natures({"Remise", "Cadeau", "Lot", "Parrainage"});
  const struct {
    long from;  // index of the nature, or -1 emptied, -2 untouched
    long to;
    int bounded;
    Strings labels;
  } cases[] = {
      {-2, -2, 0, {"Cadeau", "Lot", "Parrainage", "Remise"}},  // as it opened: every nature
      {-1, 2, 0, {"Cadeau", "Lot", "Parrainage", "Remise"}},   // "Du :" emptied: no range at all
      {2, 3, 1, {"Lot", "Parrainage"}},                        // "Lot" to "Parrainage"
      {3, -1, 1, {"Parrainage", "Remise"}},                    // "Au :" emptied: open upper end
      {0, 1, 1, {}},                                           // inverted: nothing
  };
  for (const auto& c : cases) {
    auto* provider = new SPrintNaturesOffres;
    Apply(provider, c.from < 0 ? c.from : At(static_cast<int>(c.from)), c.to < 0 ? c.to : At(static_cast<int>(c.to)));
    EXPECT_EQ(provider->KeyRange().key, 1);
    EXPECT_EQ(provider->m_bounded, c.bounded) << c.from << " " << c.to;
    int result = -1;
    EXPECT_EQ(Labels(provider, &result), c.labels) << c.from << " " << c.to;
    EXPECT_EQ(result, 0);
  }
}

TEST_F(NaturesOffresList, TheDialogIsNamedAfterTheListWithoutAdvancedExportAndItsCriteriaStayEmpty) {
  Natures({"Remise"});
  auto provider = std::make_unique<SPrintNaturesOffres>();
  provider->Criteria()[0] = 'x';  // zeroed by the dialog
  CPrintNaturesOffres dialog(provider.get());
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Impression Liste des natures d'offres"));
  EXPECT_EQ(dialog.GetPageCount(), 1);
  EXPECT_FALSE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
  ASSERT_TRUE(dialog.ApplyOptions());
  for (int i = 0; i < SPrintNaturesOffres::kCriteriaSize; ++i) ASSERT_EQ(provider->Criteria()[i], 0) << i;
  EXPECT_EQ(provider->Natures().GetFilter(), nullptr);
}

TEST_F(NaturesOffresList, TheSelectionPlaysInItsOrderSkippingNaturesGoneAndOnlyWhenTicked) {
  Natures({"Remise", "Cadeau", "Lot"});
  auto* ticked = new SPrintNaturesOffres;
  ticked->KeyRange().key = 1;
  ticked->m_printSelection = 1;
  ticked->Selection() = {static_cast<int32_t>(At(2)), 999999, static_cast<int32_t>(At(0))};
  EXPECT_EQ(Labels(ticked), (Strings{"Lot", "Remise"}));
  auto* unticked = new SPrintNaturesOffres;
  unticked->KeyRange().key = 1;
  unticked->Selection() = {static_cast<int32_t>(At(2))};
  EXPECT_EQ(Labels(unticked), (Strings{"Cadeau", "Lot", "Remise"}));
}

TEST_F(NaturesOffresList, ARefusedPlayStopsTheListWithoutItsEnd) {
  Natures({"A", "B", "C"});
  auto* provider = new report_bench::Stopping<SPrintNaturesOffres>(2);
  provider->KeyRange().key = 1;
  report_bench::Run run(kFamilleNaturesOffres, {{0, {"NaturesOffres.Libelle"}, true}});
  EXPECT_EQ(run.Play(provider, &PrintNaturesOffresCallback), 1);
  EXPECT_EQ(run.Text(), "0 A | 0 B") << run.Text();
  EXPECT_FALSE(run.Produced());
}

TEST_F(NaturesOffresList, AUserWithoutTheRightGetsTheMessageAndNoDialog) {
  EWistral::SetCurrentUser("vendeur", {});
  const int before = static_cast<int>(m_dossier.Messages().Messages().size());
  PrintNaturesOffres(nullptr, nullptr);
  EXPECT_EQ(static_cast<int>(m_dossier.Messages().Messages().size()), before + 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EWistral::ResetCurrentUser();
}

TEST_F(NaturesOffresList, TheProgramsModelPrintsTheTitleAndTheLabels) {
  Natures({"Remise", "Cadeau"});
  auto* provider = new SPrintNaturesOffres;
  provider->KeyRange().key = 1;
  ASSERT_TRUE(PrepareTempOutput(*provider, ID_REPORT_PDF, kTitreNaturesOffres, false, true));
  const QString pdf = ToQString(provider->GetPrefOutputPathName());
  const QString text = report_bench::PlayProgramModel(provider, &PrintNaturesOffresCallback, pdf);
  QFile::remove(pdf);
  // The PDF's text may join "ff" into its ligature.
  EXPECT_TRUE(text.startsWith(u"Liste des natures d'o"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"2 Cadeau 1 Remise"_qs)) << text.toStdString();
}

}  // namespace
