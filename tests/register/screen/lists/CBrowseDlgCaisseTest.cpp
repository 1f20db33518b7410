// The register's chooser on a dossier of customers: its navigation keys
// follow the current row, the customer keys reach the customer dialog the
// program installs, the gift cheques and the documents get their titles,
// and it cannot be made narrower than its row of keys.
#include "register/screen/lists/CBrowseDlgCaisse.h"

#include <gtest/gtest.h>

#include "tests/register/screen/lists/ListsFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QThread>
#include <filesystem>

#include "business/parties/CClient.h"
#include "framework/qt/QtText.h"
#include "register/touch/CHoverButtonEx.h"
#include "ui/browse/BrowseTables.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"

namespace cbrowsedlgcaisse_test {
namespace {

using Dlg = CBrowseDlgCaisse;

class CBrowseDlgCaisseTest : public ListsFixture {
 protected:
  void TearDown() override {
    Dlg::SetFicheClient({});
    ListsFixture::TearDown();
  }
  void AddClients(int n) {
    CClient clients;
    for (int i = 0; i < n; ++i) PartiesDossier::AddClient(clients, ("C" + std::to_string(100 + i)).c_str());
  }
  static bool On(const Dlg& dlg, int id) { return dlg.Bouton(id) && dlg.Bouton(id)->isEnabled(); }
  static std::string Navigation(const Dlg& dlg) {
    std::string s;
    for (int id : {Dlg::kPremier, Dlg::kPrecedent, Dlg::kSuivant, Dlg::kDernier}) s += On(dlg, id) ? '1' : '0';
    return s;
  }
  static int Row(const Dlg& dlg) { return dlg.GetGrid()->currentIndex().row(); }
};

TEST_F(CBrowseDlgCaisseTest, TheNavigationKeysFollowTheCurrentRow) {
  // The dossier's own customer and two more.
  AddClients(2);
  Dlg dlg(browse_tables::kClients, nullptr);
  dlg.show();
  Settle();
  CheckModel(dlg.GetGrid()->GetDataSource());
  ASSERT_EQ(dlg.GetGrid()->GetDataSource()->rowCount(), 3);
  // First row: back disabled, forward enabled; the last row the opposite.
  EXPECT_EQ(Row(dlg), 0);
  EXPECT_EQ(Navigation(dlg), "0011");
  dlg.Bouton(Dlg::kSuivant)->click();
  Settle();
  EXPECT_EQ(Row(dlg), 1);
  EXPECT_EQ(Navigation(dlg), "1111");
  dlg.Bouton(Dlg::kDernier)->click();
  Settle();
  EXPECT_EQ(Row(dlg), 2);
  EXPECT_EQ(Navigation(dlg), "1100");
  dlg.Bouton(Dlg::kPrecedent)->click();
  Settle();
  EXPECT_EQ(Row(dlg), 1);
  dlg.Bouton(Dlg::kPremier)->click();
  Settle();
  EXPECT_EQ(Row(dlg), 0);
  EXPECT_EQ(Navigation(dlg), "0011");
  // The grid moved by itself: the keys follow.
  dlg.GetGrid()->GoToRow(2);
  Settle();
  EXPECT_EQ(Navigation(dlg), "1100");
  // OK reads the chosen record, the last row, into the list's table.
  dlg.Bouton(1)->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_STREQ(static_cast<const char*>(dlg.GetTable()->GetBuffer()) + CClient::kCode, "DIV001");
}

// More customers than the list reads in one step: "Dernier" reaches the
// last of them with the rows before it in order, and "Premier" the first.
TEST_F(CBrowseDlgCaisseTest, TheLastKeyReachesTheLastRecordBeyondTheRowsRead) {
  AddClients(CGridData::kStep + 20);
  Dlg dlg(browse_tables::kClients, nullptr);
  dlg.show();
  Settle();
  CGridData* lignes = dlg.GetGrid()->GetDataSource();
  const auto code = [&](int row) {
    CClient clients;
    if (clients.RePos(lignes->GetRowPosition(row)) < 0) return std::string();
    return std::string(static_cast<const char*>(clients.GetBuffer()) + CClient::kCode);
  };
  ASSERT_LT(lignes->rowCount(), CGridData::kStep + 21);
  dlg.Bouton(Dlg::kDernier)->click();
  Settle();
  const int derniere = Row(dlg);
  ASSERT_EQ(derniere, lignes->rowCount() - 1);
  EXPECT_EQ(code(derniere), "DIV001");
  EXPECT_EQ(code(derniere - 1), "C" + std::to_string(100 + CGridData::kStep + 19));
  EXPECT_EQ(code(derniere - 2), "C" + std::to_string(100 + CGridData::kStep + 18));
  EXPECT_EQ(Navigation(dlg), "1100");
  dlg.Bouton(Dlg::kPremier)->click();
  Settle();
  EXPECT_EQ(code(Row(dlg)), "C100");
  EXPECT_EQ(Navigation(dlg), "0011");
  CheckModel(lignes);
}

TEST_F(CBrowseDlgCaisseTest, OneRowLeavesEveryNavigationKeyDisabledAndTheWidthHasItsFloor) {
  // The dossier's own customer alone.
  Dlg dlg(browse_tables::kClients, nullptr);
  dlg.show();
  Settle();
  ASSERT_EQ(dlg.GetGrid()->GetDataSource()->rowCount(), 1);
  EXPECT_EQ(Navigation(dlg), "0000");
  ASSERT_GT(dlg.Pas(), 0);
  dlg.resize(10, dlg.height());
  EXPECT_GE(dlg.width(), dlg.Pas() * 8);
  Dlg clients(browse_tables::kClients, nullptr, true);
  clients.show();
  Settle();
  clients.resize(10, clients.height());
  EXPECT_GE(clients.width(), clients.Pas() * 6);
  EXPECT_LT(clients.width(), clients.Pas() * 8);
  EXPECT_FALSE(clients.Bouton(Dlg::kPremier));
}

TEST_F(CBrowseDlgCaisseTest, TheCustomerKeysReachTheCustomerDialogOnlyOnTheCustomers) {
  AddClients(2);
  std::vector<std::pair<bool, long>> asked;
  long made = -1;
  Dlg::SetFicheClient([&](QWidget*, bool creation, long& position) {
    asked.emplace_back(creation, position);
    if (creation) {
      CClient clients;
      position = made = PartiesDossier::AddClient(clients, "C000");
    }
    return true;
  });
  Dlg dlg(browse_tables::kClients, nullptr, true);
  dlg.show();
  Settle();
  CheckModel(dlg.GetGrid()->GetDataSource());
  ASSERT_TRUE(On(dlg, Dlg::kNouveau));
  // "Modifier" without a selected row does nothing.
  dlg.GetGrid()->clearSelection();
  dlg.Bouton(Dlg::kModifier)->click();
  EXPECT_TRUE(asked.empty());
  dlg.Bouton(Dlg::kNouveau)->click();
  Settle();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].first);
  // The rows are read again, on the new customer.
  ASSERT_GE(made, 0);
  EXPECT_EQ(dlg.GetGrid()->GetDataSource()->GetRowPosition(Row(dlg)), made);
  dlg.GetGrid()->GetSelectedRows();
  ASSERT_FALSE(dlg.GetGrid()->m_SelectedPositions.empty());
  const long chosen = dlg.GetGrid()->m_SelectedPositions.front();
  dlg.Bouton(Dlg::kModifier)->click();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_FALSE(asked[1].first);
  EXPECT_EQ(asked[1].second, chosen);
  // On another list the keys do nothing, even when made to.
  Dlg articles(1116, nullptr, true);
  articles.show();
  Settle();
  CheckModel(articles.GetGrid()->GetDataSource());
  articles.Bouton(Dlg::kNouveau)->click();
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(CBrowseDlgCaisseTest, GiftChequesAndDocumentsHaveTheirTitles) {
  Dlg cheques(Dlg::kTableBonsAchat, nullptr);
  cheques.SetFiltre(2, 1);
  cheques.show();
  Settle();
  CheckModel(cheques.GetGrid()->GetDataSource());
  EXPECT_EQ(cheques.windowTitle(), QStringLiteral("Chèques cadeau"));
  auto* another = cheques.findChild<QComboBox*>(QStringLiteral("ctl26805"));
  ASSERT_TRUE(another);
  EXPECT_FALSE(another->isVisible());
  Dlg bons(Dlg::kTableBonsAchat, nullptr);
  bons.SetFiltre(1, 1);
  bons.show();
  Settle();
  CheckModel(bons.GetGrid()->GetDataSource());
  EXPECT_EQ(bons.windowTitle(), QStringLiteral("Bons d'achat"));
  Dlg pieces(std::make_unique<GDataTable>(static_cast<int>(Dlg::kTablePieces)), 6656, Dlg::kTablePieces, nullptr);
  pieces.show();
  Settle();
  CheckModel(pieces.GetGrid()->GetDataSource());
  EXPECT_EQ(pieces.windowTitle(), QStringLiteral("Bons d'achat"));
  ASSERT_TRUE(pieces.GetTable());
}

}  // namespace
}  // namespace cbrowsedlgcaisse_test
