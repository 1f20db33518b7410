// After a data purge, the open sales and purchase lists read their
// documents again: the purged ones are gone from them.
#include "data/GDataTable.h"
#include "management/maintenance/purge/CEpurationDlg.h"
#include "tests/management/editor/ListePiecesFixture.h"

namespace purge_list_refresh_test {
namespace {

class PurgeListRefreshTest : public ListePiecesFixture {};

TEST_F(PurgeListRefreshTest, TheOpenListsLoseThePurgedDocuments) {
  ASSERT_GE(AddPiece(TypePiece::kFacture, "FA", 1), 0);
  const long second = AddPiece(TypePiece::kFacture, "FA", 2);
  ASSERT_GE(second, 0);
  COuvrirPiecesView* view = Open(TypePiece::kFacture);
  ASSERT_EQ(Numbers(view), (std::vector<int32_t>{1, 2}));
  GDataTable pieces(CPiece::kTableId);
  ASSERT_TRUE(pieces.GDataTable::DeleteOne(second));
  // The list still has its row until it reads again.
  EXPECT_EQ(view->GetRows().GetRowPositions().size(), 2u);
  CEpurationDlg::RafraichirListes();
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{1}));
  EXPECT_EQ(view->GetRows().GetRowPositions().size(), 1u);
}

}  // namespace
}  // namespace purge_list_refresh_test
