// The sales document list: its tabs and layouts, the criteria of its
// search pane, the state boxes and the tickets turned into invoices.
#include <QCheckBox>
#include <QTest>

#include "business/documents/TypePiece.h"
#include "framework/ketrine/DVariable.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "management/editor/CCliSearchPanel.h"
#include "management/editor/EEditSearchNoPiece.h"
#include "tests/management/editor/ListePiecesFixture.h"
#include "ui/browse/CBrowseGridPiecesMethod.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/ETabCtrl.h"

namespace {

using SalesListTest = ListePiecesFixture;

std::vector<uint32_t> Columns(COuvrirPiecesView* view) {
  std::vector<uint32_t> ids;
  for (int i = 0; i < view->GetRows().GetColumnCount(); ++i)
    if (const CGridCol* c = view->GetRows().GetColumn(i); c && c->variable) ids.push_back(c->variable->GetAccelerator());
  return ids;
}

void ChooseTab(COuvrirPiecesView* view, uint8_t type) {
  for (int i = 0; i < view->GetTabs()->count(); ++i)
    if (view->GetTabs()->tabData(i).toInt() == type) view->GetTabs()->setCurrentIndex(i);
  view->OnCritereModifie(COuvrirPiecesView::IDC_TABS);
}

TEST_F(SalesListTest, DefaultColumnsAndTheDownPaymentLayout) {
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  const std::vector<uint32_t> sales{17412, 17413, 17414, 17416, 17417, 17419, 17455, 19877};
  EXPECT_EQ(Columns(view), sales);
  ASSERT_EQ(view->GetTabs()->count(), 6);
  EXPECT_EQ(view->GetTabs()->tabData(0).toInt(), 19);
  EXPECT_EQ(view->GetTabs()->tabData(5).toInt(), 24);

  ChooseTab(view, TypePiece::kFacture);  // two tabs other than 19: same columns
  EXPECT_EQ(Columns(view), sales);
  ChooseTab(view, TypePiece::kFactureAcompte);
  const std::vector<uint32_t> acompte{17412, 17413, 17414, 17416, 17417, 17419};
  EXPECT_EQ(Columns(view), acompte);
  EXPECT_EQ(view->GetMethod()->GetListName(), Chaine("v20/Facture d'acompte"));
  ChooseTab(view, TypePiece::kBonLivraison);
  EXPECT_EQ(Columns(view), sales);
  EXPECT_EQ(view->GetMethod()->GetListName(), Chaine("v20/Pièces de vente"));
  EXPECT_EQ(CPieceEditorApp::Get().GetTypeVente(), TypePiece::kBonLivraison);
}

}  // namespace
