// "Régler" and the surplus question, offscreen over a dossier: the cash
// mode a refund starts with, OK refused and the dialog kept, OK written.
#include "register/payment/CReglerTicket.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/register/payment/settlement/SettlementDossier.h"

namespace ReglerTicketDlgTest {

using D = SettlementDossier;

class ReglerTicketDlgTest : public ::testing::Test {
 protected:
  static QPushButton* Ok(QDialog& d) { return d.findChild<QPushButton*>(QStringLiteral("ctl1")); }
  D dossier;
};

TEST_F(ReglerTicketDlgTest, ARefundStartsInCashAndAnotherKindKeepsTheDialogOpen) {
  const long retour = D::Ouvert(1, -20);
  CSaisieReglementsModele vue(Chaine("C1"));
  vue.Actualiser();
  vue.SelectionnerTickets({0});
  CReglerTicket dialogue(vue);
  dialogue.show();
  QApplication::processEvents();
  EXPECT_EQ(dialogue.GetMode()->currentData().toString(), ToQString(CSaisieReglementsModele::ModeEspeces()));
  EXPECT_EQ(dialogue.GetTotal()->text(), QStringLiteral("-20.00"));
  dialogue.GetMode()->setCurrentIndex(dialogue.GetMode()->findData(QStringLiteral("CHQ")));
  QTest::mouseClick(Ok(dialogue), Qt::LeftButton);
  EXPECT_TRUE(dialogue.isVisible());
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_TRUE(D::Paiements().empty());
  dialogue.GetMode()->setCurrentIndex(0);  // no mode: nothing happens
  QTest::mouseClick(Ok(dialogue), Qt::LeftButton);
  EXPECT_TRUE(dialogue.isVisible());
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
  dialogue.GetMode()->setCurrentIndex(dialogue.GetMode()->findData(QStringLiteral("ESP")));
  QTest::mouseClick(Ok(dialogue), Qt::LeftButton);
  EXPECT_FALSE(dialogue.isVisible());
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(D::Reste(retour), 0);
}

TEST_F(ReglerTicketDlgTest, TheSurplusIsKeptUnlessTheCreditNoteIsChosen) {
  CReglerTicketExcedent dialogue;
  dialogue.show();
  EXPECT_FALSE(dialogue.IsAvoir());
  QApplication::processEvents();
  QTest::mouseClick(dialogue.GetAvoir(), Qt::LeftButton, {}, QPoint(6, dialogue.GetAvoir()->height() / 2));
  EXPECT_TRUE(dialogue.IsAvoir());
  EXPECT_FALSE(dialogue.GetConserver()->isChecked());
}

}  // namespace ReglerTicketDlgTest
