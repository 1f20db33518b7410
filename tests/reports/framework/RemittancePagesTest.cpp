#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "dict/GEcheance.h"
#include "dict/Paiement.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionRemiseBq.h"
#include "reports/framework/COptionRemiseVirement.h"
#include "reports/framework/COptionTraites.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintRemiseBanque.h"
#include "reports/framework/SPrintTraites.h"
#include "ui/controls/CDateEdit.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/EEditNoPiece.h"

namespace remittance_pages_test {

namespace {

using namespace dict::Paiement;

const char kReport[] = "Impression Bordereau de Remise en Banque";

class RemittancePages : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
  }
  std::unique_ptr<CPrintDlg> Open(COptionRemiseBq*& page) {
    m_provider = std::make_unique<SPrintRemiseBanque>();
    auto dialog = std::make_unique<CPrintDlg>(kTableId, m_provider.get());
    dialog->SetReportName(kReport);
    page = new COptionRemiseBq;
    page->SetProvider(m_provider.get());
    dialog->AddOptionPage(page);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
  }
  // Selects the first order of the sort combo that begins with `field`.
  static bool Choose(COptionRemiseBq* page, uint32_t field) {
    CTriVariableComboPrint* combo = page->GetSortCombo();
    for (int entry = 0; entry < combo->count(); ++entry) {
      const EIxIndex* index = combo->GetIndex(entry);
      if (index && index->Count() > 0 && index->GetField(0) == field) {
        combo->setCurrentIndex(entry);
        return true;
      }
    }
    return false;
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<SPrintRemiseBanque> m_provider;
};

TEST(RemittanceOrder, RemittanceSegmentsLeadWithoutRepeats) {
  struct Case {
    std::vector<uint32_t> chosen;
    bool byNumber;
    std::vector<uint32_t> forced;
  };
  const Case cases[] = {
      {{1961, 1945}, true, {1976, 1960, 1961, 1958, 1945}},
      {{1945}, false, {1976, 1958, 1960, 1961, 1945}},
      {{1958, 1949}, false, {1976, 1958, 1960, 1961, 1949}},
      {{1960, 1961}, true, {1976, 1960, 1961, 1958}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(COptionRemiseBq::ForcedIndex(EIxIndex(-1, c.chosen), c.byNumber).Fields(), c.forced);
}

TEST_F(RemittancePages, SortIsForcedAndTheUsersChoiceKept) {
  struct Case {
    uint32_t first;
    std::vector<uint32_t> prefix;
  };
  const Case cases[] = {
      {NumeroRemise.id, {1976, 1960, 1961, 1958}},
      {CodeTiers.id, {1976, 1958, 1960, 1961, CodeTiers.id}},
      {DateRemise.id, {1976, 1958, 1960, 1961}},
  };
  for (const Case& c : cases) {
    COptionRemiseBq* page = nullptr;
    auto dialog = Open(page);
    ASSERT_TRUE(Choose(page, c.first)) << c.first;
    const EIxIndex chosen = *page->GetSortCombo()->GetSelectedIndex();
    dialog->OnCommand(ID_REPORT_PREVIEW);
    ASSERT_NE(page->GetSortIndex(), nullptr);
    const std::vector<uint32_t>& sent = page->GetSortIndex()->Fields();
    ASSERT_GE(sent.size(), c.prefix.size());
    EXPECT_EQ(std::vector<uint32_t>(sent.begin(), sent.begin() + c.prefix.size()), c.prefix) << c.first;
    for (uint32_t field : sent) EXPECT_EQ(std::count(sent.begin(), sent.end(), field), 1) << field;
    EXPECT_EQ(ToQString(ReportKey(kReport)["DynKey"].Get(Chaine())), QString::fromStdString(chosen.Encode()));

    // The next opening shows the user's order, not the forced one.
    COptionRemiseBq* again = nullptr;
    auto reopened = Open(again);
    ASSERT_NE(again->GetSortCombo()->GetSelectedIndex(), nullptr);
    EXPECT_EQ(again->GetSortCombo()->GetSelectedIndex()->GetField(0), c.first);
  }
}

TEST_F(RemittancePages, NumbersReachTheProvider) {
  COptionRemiseBq* page = nullptr;
  auto dialog = Open(page);
  page->GetFromEdit()->setText(QStringLiteral("RE 12"));
  page->GetFromEdit()->OnModifyValue();
  EXPECT_EQ(m_provider->m_remiseFrom.numero, 12);
  // An empty upper bound stays empty.
  page->GetToEdit()->setText(QString());
  page->GetToEdit()->OnModifyValue();
  EXPECT_EQ(m_provider->m_remiseTo.prefixe[0], '\0');
  EXPECT_EQ(m_provider->m_remiseTo.numero, 0);
}

TEST_F(RemittancePages, DisbursementAndBillPagesOfferTheirKeysAndBindTheCallersBounds) {
  SPrintOption provider;
  CPrintDlg dialog(kTableId, &provider);
  SNoPiece from, to;
  auto* disbursements = new COptionRemiseVirement;
  disbursements->SetNumeros(&from, &to);
  dialog.AddOptionPage(disbursements);
  disbursements->OnInitDialog();
  disbursements->InitSortKeys();
  EXPECT_EQ(disbursements->GetUsableKeys(), (std::vector<int>{6, 7}));
  disbursements->GetFromEdit()->setText(QStringLiteral("DE 7"));
  disbursements->GetFromEdit()->OnModifyValue();
  EXPECT_EQ(from.numero, 7);
  EXPECT_EQ(to.numero, 0);

  COptionRemiseLettreCheque letters;
  EXPECT_EQ(letters.GetTemplateId(), 4445u);
  letters.InitSortKeys();  // outside a dialog: no table, no key
  EXPECT_TRUE(letters.GetUsableKeys().empty());
  auto* bills = new COptionTraite;
  dialog.AddOptionPage(bills);
  bills->InitSortKeys();
  EXPECT_EQ(bills->GetUsableKeys(), (std::vector<int>{0, 1, 2}));
}

TEST_F(RemittancePages, DisbursementsStartOnThePartyKindAndBillsOfferTheDueDatesKindByItsKey) {
  EXPECT_EQ(dict::Paiement::Origine.id, 10536u);  // the party kind, byte 421
  EXPECT_EQ(dict::Paiement::RemisEnBanque.id, 1976u);
  SPrintOption provider;
  CPrintDlg dialog(kTableId, &provider);
  auto* disbursements = new COptionRemiseVirement;
  dialog.AddOptionPage(disbursements);
  dialog.show();
  QCoreApplication::processEvents();
  ASSERT_NE(disbursements->GetSortCombo(), nullptr);
  EXPECT_EQ(disbursements->GetSortCombo()->GetPrefix().Fields(), (std::vector<uint32_t>{10536}));
  EXPECT_EQ(disbursements->GetSortCombo()->GetPrefixSegments(), 1);

  // The bills' combo: the due dates' party kind sorts by key 4 whole.
  SPrintOption bills;
  CPrintDlg billsDialog(dict::GEcheance::kTableId, &bills);
  auto* page = new COptionTraite;
  billsDialog.AddOptionPage(page);
  billsDialog.show();
  QCoreApplication::processEvents();
  auto* sort = dynamic_cast<CTriVariableComboPrintTraite*>(page->GetSortCombo());
  ASSERT_NE(sort, nullptr);
  const std::vector<uint32_t> key4{dict::GEcheance::Origine.id, dict::GEcheance::CodeTiers.id,
                                   dict::GEcheance::Montant.id};
  bool offered = false;
  for (int i = 0; i < sort->count(); ++i)
    if (sort->GetIndex(i) && sort->GetIndex(i)->Fields() == key4) offered = sort->GetIndex(i)->KeyNumber() == 4 || offered;
  EXPECT_TRUE(offered);
  EXPECT_EQ(dict::GEcheance::Origine.id, 10535u);
}

TEST_F(RemittancePages, DueDatesAreKeptOnlyOnceThePiecesPageWasShown) {
  const Chaine caption("Impression des traites");
  const Chaine pageKey("Impression des traites Echéances");
  EDate today;
  today.Today();
  auto open = [&](SPrintTraites& provider, COptionTraites*& pieces) {
    auto dialog = std::make_unique<CPrintDlg>(kTableId, &provider);
    dialog->SetReportName(caption);
    dialog->AddOptionPage(new COptionDefault);
    pieces = new COptionTraites;
    dialog->AddOptionPage(pieces);
    pieces->SetProvider(&provider, caption);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
  };
  {
    SPrintTraites provider;
    COptionTraites* pieces = nullptr;
    auto dialog = open(provider, pieces);
    EXPECT_EQ(ToQString(pieces->GetPageKey()), ToQString(pageKey));
    dialog->OnCommand(ID_REPORT_PREVIEW);
    EXPECT_TRUE(pieces->IsBindPending());
    EXPECT_EQ(provider.m_echeanceFrom, today);
    EXPECT_EQ(provider.m_pieceTo.numero, 0);
    EXPECT_FALSE(ReportKeyExists(pageKey));
  }
  {
    SPrintTraites provider;
    COptionTraites* pieces = nullptr;
    auto dialog = open(provider, pieces);
    dialog->ActivatePage(pieces);
    EXPECT_FALSE(pieces->IsBindPending());
    pieces->GetStartEdit()->SetDate(EDate(2025, 3, 1));
    pieces->GetEndEdit()->SetDate(EDate(2025, 4, 30));
    dialog->OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(provider.m_echeanceFrom, EDate(2025, 3, 1));
    EXPECT_EQ(provider.m_echeanceTo, EDate(2025, 4, 30));
  }
  EXPECT_EQ(ToQString(ReportKey(pageKey)["Date Début"].Get(Chaine())), QStringLiteral("01/03/2025"));
  SPrintTraites provider;
  COptionTraites* pieces = nullptr;
  auto dialog = open(provider, pieces);
  EXPECT_EQ(provider.m_echeanceFrom, today);  // not before the page shows
  dialog->ActivatePage(pieces);
  EXPECT_EQ(provider.m_echeanceFrom, EDate(2025, 3, 1));
  EXPECT_EQ(pieces->GetEndEdit()->GetDate(), EDate(2025, 4, 30));
}

}  // namespace

}  // namespace remittance_pages_test
