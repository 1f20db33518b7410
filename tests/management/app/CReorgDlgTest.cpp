#include "management/app/CReorgDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "framework/qt/QtText.h"
#include "framework/qt/WindowText.h"

namespace {

void App() {
  static int argc = 1;
  static char name[] = "test_management_app";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class CReorgDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    m_dlg = std::make_unique<CReorgDlg>(nullptr);
    m_dlg->show();
    m_list = static_cast<QListWidget*>(GetDlgItemHandle(m_dlg.get(), CReorgDlg::IDC_GROUPS));
    m_ok = static_cast<QPushButton*>(GetDlgItemHandle(m_dlg.get(), 1));
  }

  // Ticks or unticks a line as the user does, by its check box.
  void Toggle(int row) {
    QListWidgetItem* item = m_list->item(row);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }

  std::unique_ptr<CReorgDlg> m_dlg;
  QListWidget* m_list = nullptr;
  QPushButton* m_ok = nullptr;
};

TEST_F(CReorgDlgTest, EightGroupsUntickedWithOkDisabled) {
  ASSERT_NE(m_list, nullptr);
  ASSERT_NE(m_ok, nullptr);
  const char* texts[] = {"Pièces", "Clients", "Fournisseurs", "Articles", "Paiements", "Codes Postaux",
                         "Autres fichiers de la base...", "D.E.B."};
  const unsigned ids[] = {2005, 1190, 1427, 1116, 1938, 2145, 7947, 8859};
  ASSERT_EQ(m_list->count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(FromQString(m_list->item(i)->text()), Chaine(texts[i]));
    EXPECT_EQ(m_list->item(i)->data(Qt::UserRole).toUInt(), ids[i]);
    EXPECT_EQ(m_list->item(i)->checkState(), Qt::Unchecked);
  }
  EXPECT_FALSE(m_ok->isEnabled());
  EXPECT_NE(GetDlgItemHandle(m_dlg.get(), CReorgDlg::IDC_PICTURE), nullptr);
}

TEST_F(CReorgDlgTest, OkFollowsTheTicks) {
  Toggle(2);
  EXPECT_TRUE(m_ok->isEnabled());
  Toggle(2);
  EXPECT_FALSE(m_ok->isEnabled());
  Toggle(2);
  Toggle(2);
  EXPECT_FALSE(m_ok->isEnabled());
  Toggle(0);
  Toggle(5);
  Toggle(0);
  EXPECT_TRUE(m_ok->isEnabled());
  Toggle(5);
  EXPECT_FALSE(m_ok->isEnabled());
}

TEST_F(CReorgDlgTest, OkAppendsTheTickedGroupsInListOrder) {
  Toggle(7);  // D.E.B. ticked first, still listed last
  Toggle(1);
  QTest::mouseClick(m_ok, Qt::LeftButton);
  EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
  EXPECT_EQ(m_dlg->GetSelection(), (std::vector<uint32_t>{1190, 2738, 1890, 14979, 8859, 8874}));
}

TEST_F(CReorgDlgTest, EveryGroupAloneGivesItsTables) {
  const std::vector<std::vector<uint32_t>> expected = {
      {2005, 8551, 1818, 10628, 15217, 1765, 7980},
      {1190, 2738, 1890, 14979},
      {1427, 7441},
      {1116, 827, 1097, 1324, 2419, 7966, 14497, 13610, 15023, 15037, 20002, 20009, 20016, 19744, 21606, 21599},
      {1938, 10596},
      {2145, 1991, 1349},
      {7947, 14949, 1902, 9006, 9034, 14086, 4761, 1379, 10059, 1161, 1338, 15431, 1362, 1412, 1522, 2118, 13908,
       2104, 19952, 1540, 2132, 14565, 14631, 7001, 1878, 11246, 11252, 11258, 9865, 7933, 15321, 8324, 25400},
      {8859, 8874},
  };
  for (int row = 0; row < 8; ++row) {
    SCOPED_TRACE(row);
    CReorgDlg dlg(nullptr);
    dlg.show();
    auto* list = static_cast<QListWidget*>(GetDlgItemHandle(&dlg, CReorgDlg::IDC_GROUPS));
    list->item(row)->setCheckState(Qt::Checked);
    dlg.accept();
    EXPECT_EQ(dlg.GetSelection(), expected[row]);
  }
}

TEST_F(CReorgDlgTest, CancelSelectsNothing) {
  Toggle(3);
  QTest::mouseClick(static_cast<QPushButton*>(GetDlgItemHandle(m_dlg.get(), 2)), Qt::LeftButton);
  EXPECT_EQ(m_dlg->result(), QDialog::Rejected);
  EXPECT_TRUE(m_dlg->GetSelection().empty());
}

}  // namespace
