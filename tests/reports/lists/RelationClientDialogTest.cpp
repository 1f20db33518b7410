// The customer-relation actions print's command and dialog: its right, a
// cancel, and what the dialog hands the gathering (the period over the
// year's end, the pages shown as active criteria).
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionCRM.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/lists/PrintRelationClient.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"

namespace {

class RelationClientDialog : public report_bench::DialogTest {
 protected:
  void TearDown() override { EWistral::ResetCurrentUser(); }
  int m_dialogues = 0;
};

}  // namespace

TEST_F(RelationClientDialog, WithoutItsRightNothingOpensNorPrints) {
  EWistral::SetCurrentUser("VENDEUR", {});
  EMessageRecorder messages;
  EXPECT_FALSE(PrintRelationClient(nullptr, nullptr, [this](CPrintCRM&) { return ++m_dialogues, 0; }));
  EXPECT_EQ(m_dialogues, 0);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content, Texte(5805));
}

// The period over the year's end and the deal page shown: the block
// holds the period, the deal page's criteria are active, the others not;
// a cancel then prints nothing and says nothing.
TEST_F(RelationClientDialog, ApplyHandsThePeriodAndTheShownPages) {
  EWistral::SetCurrentUser("VENDEUR", {kCommandPrintRelationClient});
  EMessageRecorder messages;
  RelationClientCriteres vu{};
  bool affaire = false, client = true, commercial = true;
  Chaine titre;
  EXPECT_FALSE(PrintRelationClient(nullptr, nullptr, [&](CPrintCRM& d) {
    ++m_dialogues;
    d.show();
    QCoreApplication::processEvents();
    titre = d.GetReportName();
    d.GetGeneralPage()->GetStartEdit()->SetDate(EDate(2026, 12, 31));
    d.GetGeneralPage()->GetEndEdit()->SetDate(EDate(2027, 1, 1));
    d.ActivatePage(d.GetDealPage());
    EXPECT_TRUE(d.ApplyOptions());
    auto* p = static_cast<SPrintRelationClient*>(d.GetProvider());
    vu = p->m_criteres;
    affaire = static_cast<bool>(p->m_pages.affaire);
    client = static_cast<bool>(p->m_pages.client);
    commercial = static_cast<bool>(p->m_pages.commercial);
    return 0;
  }));
  EXPECT_EQ(m_dialogues, 1);
  EXPECT_STREQ(titre.GetString(), "Impression Relation Client");
  EXPECT_EQ(vu.debut, sDate(31, 12, 2026));
  EXPECT_EQ(vu.fin, sDate(1, 1, 2027));
  EXPECT_TRUE(affaire);
  EXPECT_FALSE(client);
  EXPECT_FALSE(commercial);
  EXPECT_TRUE(messages.Messages().empty());
}
