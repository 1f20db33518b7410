// The transfer dialog and the sheet of the items left out on a real X
// server at the screen size TRALON_TOUCH_SCREEN names: they fit the screen
// and show their texts whole, and a person works them by clicks and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include "management/accounting/CPieceNonTransferes.h"
#include "management/accounting/CTransfertComptaDlg.h"
#include "reports/accounting/SPrintTransfert.h"
#include "tests/business/accounting/AccountingDossier.h"
#include "tests/e2e/Driver.h"
#include "tests/fixtures/XScreen.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/walk/Checks.h"

namespace transfert_compta_screen_test {

// Where a check box is clicked: on its box, whatever width the layout
// gave it.
QPoint Indicateur(const QWidget* box) { return QPoint(8, box->height() / 2); }

class TransfertComptaAtScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    m_size = accounting_screen::OpenScreen();
    if (m_size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    ASSERT_TRUE(m_dossier.IsReady());
  }
  AccountingDossier m_dossier;
  QString m_size;
};

TEST_F(TransfertComptaAtScreen, TheDialogFitsAndItsBoxesAnswerClicksAndKeys) {
  SPrintTransfert provider;
  ASSERT_TRUE(provider.CreerTablesTravail());
  CTransfertComptaDlg dialog(nullptr, &provider, false, false);
  accounting_screen::WhenShown<CTransfertComptaDlg>(m_size, [](CTransfertComptaDlg& d) {
    using D = CTransfertComptaDlg;
    QCheckBox* validees = d.Case(D::IDC_VALIDEES);
    // "Tickets de cai&sse" by its mnemonic, then "&Ventes" clicked twice:
    // the only-validated box follows the last box clicked.
    e2e::PressKey(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(e2e::WaitFor([&] { return d.Case(D::IDC_TICKETS)->isChecked(); }, 3000));
    EXPECT_TRUE(validees->isEnabled());
    ASSERT_TRUE(e2e::ClickAt(d.Case(D::IDC_VENTES), Indicateur(d.Case(D::IDC_VENTES))));
    EXPECT_TRUE(e2e::WaitFor([&] { return d.Case(D::IDC_VENTES)->isChecked(); }, 3000));
    e2e::Settle();
    ASSERT_TRUE(e2e::ClickAt(d.Case(D::IDC_VENTES), Indicateur(d.Case(D::IDC_VENTES))));
    EXPECT_TRUE(e2e::WaitFor([&] { return !d.Case(D::IDC_VENTES)->isChecked(); }, 3000));
    EXPECT_TRUE(e2e::WaitFor([&] { return !validees->isEnabled(); }, 3000));
    EXPECT_TRUE(d.BoutonOK()->isEnabled());
    ASSERT_TRUE(e2e::ClickAt(d.findChild<QPushButton*>(QStringLiteral("ctl%1").arg(D::IDCANCEL))));
  });
  EXPECT_EQ(dialog.DoModal(), 0);
}

// The dialog towards the accountant-exchange product: it fits, "&Ventes"
// by its mnemonic enables OK, and OK clicked says that the product is not
// installed and closes the dialog with no invoice flagged.
TEST_F(TransfertComptaAtScreen, TheExchangeProductDialogFitsAndItsOKSaysTheProductIsMissing) {
  const long fa = AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  SPrintTransfert provider;
  ASSERT_TRUE(provider.CreerTablesTravail());
  CTransfertComptaRSDlg dialog(nullptr, &provider);
  EMessageRecorder messages;
  accounting_screen::WhenShown<CTransfertComptaRSDlg>(m_size, [](CTransfertComptaRSDlg& d) {
    using D = CTransfertComptaDlg;
    e2e::PressKey(Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(e2e::WaitFor([&] { return d.Case(D::IDC_VENTES)->isChecked(); }, 3000));
    EXPECT_TRUE(e2e::WaitFor([&] { return d.BoutonOK()->isEnabled(); }, 3000));
    ASSERT_TRUE(e2e::ClickAt(d.BoutonOK()));
    EXPECT_TRUE(e2e::WaitFor([&] { return !d.isVisible(); }, 3000));
  });
  EXPECT_EQ(dialog.DoModal(), 0);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(std::string(messages.Messages()[0].content.GetString()).find("n'est pas installé"), std::string::npos);
  EXPECT_EQ(AccountingDossier::OctetStocke(CPiece::kTableId, fa, dict::Piece::Cloture.offset), 0);
  EXPECT_EQ(AccountingDossier::NbHistorique(), 0);
}

TEST_F(TransfertComptaAtScreen, TheSheetFitsAndItsPagesAreReachedByKeys) {
  const long fa = AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  const std::vector<int32_t> ventes{static_cast<int32_t>(fa)}, vide;
  CPieceNonTransferes sheet(ventes, ventes, vide, vide, nullptr);
  accounting_screen::WhenShown<CPieceNonTransferes>(m_size, [](CPieceNonTransferes& s) {
    EXPECT_EQ(s.GetSheet()->count(), 2);
    ASSERT_TRUE(e2e::ClickAt(s.GetSheet()));
    e2e::PressKey(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(e2e::WaitFor([&] { return s.GetSheet()->currentIndex() == 1; }, 3000));
    e2e::PressKey(Qt::Key_Escape);
  });
  sheet.exec();
}

}  // namespace transfert_compta_screen_test
