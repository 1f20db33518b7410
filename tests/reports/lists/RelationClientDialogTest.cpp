// The customer-relation actions print's command and dialog: its right, a
// cancel, and what the dialog hands the gathering (the period over the
// year's end, the pages shown as active criteria).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "business/parties/CHistAction.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "tests/fixtures/PdfText.h"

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

// Printed from a customer's history: the selection of that customer, the
// print-selection box ticked from the start, the PDF of the period: only
// that customer's actions, whatever the other customer's.
TEST_F(RelationClientDialog, ASelectionPrintsThatCustomersActionsOnly) {
  EWistral::SetCurrentUser("VENDEUR", {kCommandPrintRelationClient});
  const long c1 = m_dossier.Customer("C1", "Scierie Une", {{"RelationClient", 1}});
  m_dossier.Customer("C2", "Verrerie Deux", {{"RelationClient", 1}});
  ASSERT_GE(c1, 0);
  CHistAction actions;
  actions.SetLienCalendrier(false);
  for (const char* client : {"C1", "C2"}) {
    const sDate date(31, 12, 2026);
    actions.Nouvelle(client, &date);
    RecordPut<uint16_t>(static_cast<uint8_t*>(actions.GetBuffer()), CHistAction::kTypeAction, 6);
    ASSERT_GE(actions.Insert(), 0);
  }
  const QString pdf = ToQString(GetTempPdfPath(FromQString(LoadText(CPrintCRM::kStringTitle))));
  QFile::remove(pdf);
  const std::vector<int32_t> selection{static_cast<int32_t>(c1)};
  EMessageRecorder messages;
  bool ticked = false;
  EXPECT_TRUE(PrintRelationClient(&selection, nullptr, [&](CPrintCRM& d) {
    d.show();
    QCoreApplication::processEvents();
    d.GetGeneralPage()->GetStartEdit()->SetDate(EDate(2026, 12, 1));
    d.GetGeneralPage()->GetEndEdit()->SetDate(EDate(2026, 12, 31));
    EXPECT_TRUE(d.ApplyOptions());
    ticked = d.GetProvider()->m_printSelection != 0;
    // The model that comes with the program (the test's dossier lists none).
    d.GetProvider()->SetModelName("Standard");
    d.GetProvider()->SetModelPath(FromQString(report_bench::ProgramModel(QStringLiteral("ImprRelationClient"))));
    return static_cast<int>(ID_REPORT_PDF);
  }));
  EXPECT_TRUE(ticked);
  EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
  for (const auto& m : messages.Messages()) ADD_FAILURE() << m.content.GetString();
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("C1"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("C2"))) << text.toStdString();
  QFile::remove(pdf);
}
