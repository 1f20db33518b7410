// The list of the stock documents: one window whose tabs are the kinds,
// the documents of the kind shown, a document saved appearing in it, and
// the deletion of documents, which takes their stock back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTabBar>
#include <QApplication>
#include <QTest>
#include <map>
#include <memory>
#include <cstring>

#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "management/maintenance/purge/CEpurationDlg.h"
#include "management/stock/COuvrirPiecesStock.h"
#include "management/stock/COuvrirPiecesStockDoc.h"
#include "management/stock/CStkSearchPanel.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "dict/Piece.h"
#include "tests/management/stock/StockFixture.h"

namespace {

class StockListTest : public StockFixture {
 protected:
  // A stock document of `type` of one line, saved.
  PieceIdentite Enregistrer(uint8_t type, const char* code, double quantite) {
    PieceIdentite identite;
    if (!Nouveau(type)) return identite;
    identite = doc->GetIdentite();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);  // a stock short goes on
    EXPECT_TRUE(Saisir(code, quantite));
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    EXPECT_TRUE(doc->OnFileSave());
    modele->CloseAllDocuments(false);
    return identite;
  }
  void Selectionner(COuvrirPiecesStock& liste, int row) {
    liste.GetGrid()->selectRow(row);
  }
};

TEST_F(StockListTest, OneWindowWhoseTabsAreTheKinds) {
  AjouterArticle("A1");
  COuvrirPiecesStockDoc listes(nullptr, modele.get());
  COuvrirPiecesStock* liste = listes.Open(TypePiece::kEntreeStock);
  ASSERT_NE(liste, nullptr);
  // One depot: four tabs, no transfers.
  EXPECT_EQ(liste->GetTabs()->count(), 4);
  EXPECT_EQ(liste->GetRows().rowCount(), 0);
  // A saved entry shows while the list is open.
  Enregistrer(TypePiece::kEntreeStock, "A1", 2);
  EXPECT_EQ(liste->GetRows().rowCount(), 1);
  // The list of exits is the same window on the exits tab.
  EXPECT_EQ(listes.Open(TypePiece::kSortieStock), liste);
  EXPECT_EQ(liste->GetType(), TypePiece::kSortieStock);
  EXPECT_EQ(liste->GetTabs()->tabData(liste->GetTabs()->currentIndex()).toInt(), TypePiece::kSortieStock);
  EXPECT_EQ(liste->GetRows().rowCount(), 0);
}

// After a data purge the open list reads its documents again: the
// purged ones are gone from it.
TEST_F(StockListTest, APurgeReloadsTheOpenList) {
  AjouterArticle("A1");
  const PieceIdentite premiere = Enregistrer(TypePiece::kSortieStock, "A1", 1);
  const PieceIdentite seconde = Enregistrer(TypePiece::kSortieStock, "A1", 1);
  COuvrirPiecesStockDoc listes(nullptr, modele.get());
  COuvrirPiecesStock* liste = listes.Open(TypePiece::kSortieStock);
  ASSERT_NE(liste, nullptr);
  ASSERT_EQ(liste->GetRows().rowCount(), 2);
  CPiece pieces;
  const long position = pieces.GetPiece(seconde.type, seconde.prefixe, seconde.numero);
  ASSERT_GE(position, 0);
  ASSERT_TRUE(pieces.GDataTable::DeleteOne(position));
  // The list keeps its row until it reads again.
  EXPECT_EQ(liste->GetRows().rowCount(), 2);
  CEpurationDlg::RafraichirListes();
  ASSERT_EQ(liste->GetRows().rowCount(), 1);
  EXPECT_EQ(liste->GetRows().GetRowPositions().front(),
            pieces.GetPiece(premiere.type, premiere.prefixe, premiere.numero));
}

TEST_F(StockListTest, InsertInTheListOpensANewDocumentOfItsKind) {
  COuvrirPiecesStockDoc listes(nullptr, modele.get());
  COuvrirPiecesStock* liste = listes.Open(TypePiece::kSortieStock);
  ASSERT_NE(liste, nullptr);
  QTest::keyClick(liste->GetGrid(), Qt::Key_Insert);
  QApplication::processEvents();
  ASSERT_EQ(modele->GetDocuments().size(), 1u);
  EXPECT_EQ(modele->GetDocuments().front()->GetType(), TypePiece::kSortieStock);
  // Without the right of exits: refused.
  modele->CloseAllDocuments(false);
  EWistral::SetCurrentUser("U1", {149});
  dossier.Messages().Clear();
  QTest::keyClick(liste->GetGrid(), Qt::Key_Insert);
  QApplication::processEvents();
  EXPECT_TRUE(Message(COuvrirPiecesStock::kDroitRefuse));
  EXPECT_TRUE(modele->GetDocuments().empty());
}

// A new manufacturing order is the assembly's: the list sends its command
// and shows the order the assembly wrote once it is back.
TEST_F(StockListTest, ANewManufacturingOrderRunsTheAssemblyAndTheListReadsItsOrder) {
  COuvrirPiecesStockDoc listes(nullptr, modele.get());
  COuvrirPiecesStock* liste = listes.Open(TypePiece::kOrdreFabrication);
  ASSERT_NE(liste, nullptr);
  ASSERT_EQ(liste->GetRows().rowCount(), 0);
  std::vector<int> commandes;
  liste->SetCommande([&](int commande) {
    commandes.push_back(commande);
    CPiece pieces;
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    PieceIdentite(TypePiece::kOrdreFabrication, "", 1).VersCle(r);
    EDate jour;
    jour.Today();
    RecordPut<EDate>(r, CPiece::kDatePiece, jour);
    EXPECT_GE(pieces.EnregistrerEntete(), 0);
  });
  QTest::keyClick(liste->GetGrid(), Qt::Key_Insert);
  QApplication::processEvents();
  EXPECT_EQ(commandes, std::vector<int>{6175});
  EXPECT_TRUE(modele->GetDocuments().empty()) << "no stock document window for it";
  EXPECT_EQ(liste->GetRows().rowCount(), 1);
}

TEST_F(StockListTest, DeletingAnEntryTakesItsStockBackAndGivesItsNumberBack) {
  AjouterArticle("A1");
  const PieceIdentite entree = Enregistrer(TypePiece::kEntreeStock, "A1", 5);
  ASSERT_DOUBLE_EQ(Stock("A1"), 5);
  COuvrirPiecesStock liste(modele.get(), TypePiece::kEntreeStock, nullptr);
  ASSERT_EQ(liste.GetRows().rowCount(), 1);
  // Without the delete right: refused, nothing deleted.
  EWistral::SetCurrentUser("U1", {149});
  Selectionner(liste, 0);
  dossier.Messages().Clear();
  liste.OnCommand(COuvrirPiecesStock::ID_SUPPRIMER);
  EXPECT_TRUE(Message(COuvrirPiecesStock::kDroitRefuse));
  EXPECT_EQ(Compter(CPiece()), 1u);
  EWistral::ResetCurrentUser();
  // Answered No: kept.
  Selectionner(liste, 0);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  liste.OnCommand(COuvrirPiecesStock::ID_SUPPRIMER);
  EXPECT_TRUE(Message(COuvrirPiecesStock::kConfirmerSuppression));
  EXPECT_EQ(Compter(CPiece()), 1u);
  // A window showing it holds it.
  ASSERT_NE(modele->OpenDocumentFile(&entree, false), nullptr);
  Selectionner(liste, 0);
  dossier.Messages().Clear();
  liste.OnCommand(COuvrirPiecesStock::ID_SUPPRIMER);
  EXPECT_TRUE(Message(COuvrirPiecesStock::kSuppressionImpossible));
  EXPECT_EQ(Compter(CPiece()), 1u);
  modele->CloseAllDocuments(false);
  // Yes: gone with its lines, its stock taken back, its number free again.
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  Selectionner(liste, 0);
  liste.OnCommand(COuvrirPiecesStock::ID_SUPPRIMER);
  EXPECT_EQ(Compter(CPiece()), 0u);
  EXPECT_EQ(Compter(CLigne()), 0u);
  EXPECT_DOUBLE_EQ(Stock("A1"), 0);
  EXPECT_EQ(liste.GetRows().rowCount(), 0);
  EXPECT_EQ(NumeroSuivant(TypePiece::kEntreeStock), entree);
}

TEST_F(StockListTest, TheInventoryFiltersCombine) {
  // Inventories as the inventory run leaves them: rotating or not,
  // validated or not.
  const struct {
    int32_t numero;
    bool tournant, valide;
  } inventaires[] = {{1, false, false}, {2, true, false}, {3, false, true}, {4, true, true}};
  for (const auto& i : inventaires) {
    CPiece pieces;
    pieces.InitBuffer();
    PieceIdentite(TypePiece::kInventaire, "INV", i.numero).VersCle(R(pieces));
    R(pieces)[dict::Piece::Tournant.offset] = i.tournant;
    R(pieces)[CPiece::kCloture] = i.valide;
    ASSERT_GE(pieces.EnregistrerEntete(), 0);
  }
  COuvrirPiecesStock liste(modele.get(), TypePiece::kInventaire, nullptr);
  const struct {
    int tournant, valide, lignes;
  } cas[] = {{0, 0, 4}, {1, 0, 2}, {2, 0, 2}, {0, 1, 2}, {1, 1, 1}, {2, 2, 1}};
  for (const auto& c : cas) {
    liste.SetFiltresInventaire(c.tournant, c.valide);
    while (liste.GetRows().canFetchMore({})) liste.GetRows().fetchMore({});
    EXPECT_EQ(liste.GetRows().rowCount(), c.lignes) << c.tournant << " " << c.valide;
  }
}

}  // namespace

namespace {

class StockPanelTest : public StockFixture {};

TEST_F(StockPanelTest, TheNumberGroupStartsTheListAtTheNumberTyped) {
  for (int32_t numero : {3, 1, 2}) {
    CPiece pieces;
    pieces.InitBuffer();
    PieceIdentite(TypePiece::kEntreeStock, "BE", numero).VersCle(R(pieces));
    ASSERT_GE(pieces.EnregistrerEntete(), 0);
  }
  COuvrirPiecesStockMDI fenetre(modele.get(), TypePiece::kEntreeStock);
  CStkSearchPanel* panneau = fenetre.GetPanel();
  COuvrirPiecesStock* liste = fenetre.GetView();
  // One depot: no depot group.
  EXPECT_EQ(panneau->FindGroup(CStkSearchPanel::kGroupeDepot), nullptr);
  ASSERT_TRUE(panneau->ExpandOnlyGroup(CSearchPanel::kGroupeNumero) ||
              panneau->GetExpandedGroup() == CSearchPanel::kGroupeNumero);
  SNoPiece& numero = const_cast<SNoPiece&>(panneau->GetNoPiece());
  std::strcpy(numero.prefixe, "BE");
  numero.numero = 2;
  SendWindowMessage(panneau, CSearchPanel::WM_VALUE_MODIFIED, CStkSearchPanel::IDC_NUMERO, 0);
  ASSERT_EQ(liste->GetRows().rowCount(), 2);
  CPiece pieces;
  for (int row = 0; row < 2; ++row) {
    ASSERT_TRUE(pieces.RePosPiece(liste->GetRows().GetRowPosition(row)));
    EXPECT_EQ(RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece), row + 2);
  }
}

TEST_F(StockPanelTest, TheBoxesFilterTheInventoriesAndTheDepotGroupItsDepot) {
  dossier.AddDepot("2", "Annexe");
  const struct {
    int32_t numero;
    bool tournant, valide;
    const char* depot;
  } inventaires[] = {{1, false, false, "1"}, {2, true, false, "2"}, {3, true, true, "2"}};
  for (const auto& i : inventaires) {
    CPiece pieces;
    pieces.InitBuffer();
    PieceIdentite(TypePiece::kInventaire, "INV", i.numero).VersCle(R(pieces));
    R(pieces)[dict::Piece::Tournant.offset] = i.tournant;
    R(pieces)[CPiece::kCloture] = i.valide;
    RecordPutText(R(pieces), CPiece::kCodeDepot, CPiece::kTailleCodeDepot, i.depot);
    ASSERT_GE(pieces.EnregistrerEntete(), 0);
  }
  COuvrirPiecesStockMDI fenetre(modele.get(), TypePiece::kInventaire);
  CStkSearchPanel* panneau = fenetre.GetPanel();
  COuvrirPiecesStock* liste = fenetre.GetView();
  panneau->ExpandOnlyGroup(CSearchPanel::kGroupeNumero);
  EXPECT_EQ(liste->GetTabs()->count(), 5);
  EXPECT_EQ(liste->GetRows().rowCount(), 3);
  panneau->GetTournants()->setCheckState(Qt::Checked);
  EXPECT_EQ(liste->GetRows().rowCount(), 2);
  panneau->GetValides()->setCheckState(Qt::PartiallyChecked);
  EXPECT_EQ(liste->GetRows().rowCount(), 1);
  panneau->GetValides()->setCheckState(Qt::Unchecked);
  panneau->GetTournants()->setCheckState(Qt::Unchecked);
  ASSERT_NE(panneau->GetDepot(), nullptr);
  panneau->GetDepot()->setCurrentIndex(panneau->GetDepot()->findData(QStringLiteral("1")));
  EXPECT_EQ(liste->GetRows().rowCount(), 1);
}

}  // namespace

namespace {

class StockListMenuTest : public StockFixture {};

TEST_F(StockListMenuTest, TheMenuGreysWhatTheSelectionCannotDo) {
  const struct {
    uint8_t type;
    int32_t numero;
    bool valide;
  } pieces[] = {{TypePiece::kEntreeStock, 1, false}, {TypePiece::kInventaire, 1, true},
                {TypePiece::kOrdreFabrication, 1, false}};
  for (const auto& p : pieces) {
    CPiece table;
    table.InitBuffer();
    PieceIdentite(p.type, "X", p.numero).VersCle(R(table));
    R(table)[CPiece::kCloture] = p.valide;
    ASSERT_GE(table.EnregistrerEntete(), 0);
  }
  COuvrirPiecesStock liste(modele.get(), TypePiece::kEntreeStock, nullptr);
  const auto etats = [&] {
    std::unique_ptr<QMenu> menu(liste.CreerMenu());
    std::map<int, bool> actifs;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) actifs[a->data().toInt()] = a->isEnabled();
    return actifs;
  };
  // Nothing selected: only a new document.
  auto actifs = etats();
  EXPECT_TRUE(actifs[COuvrirPiecesStock::ID_NOUVELLE]);
  EXPECT_FALSE(actifs[COuvrirPiecesStock::ID_VISUALISER]);
  EXPECT_FALSE(actifs[COuvrirPiecesStock::ID_SUPPRIMER]);
  liste.GetGrid()->selectRow(0);
  actifs = etats();
  EXPECT_TRUE(actifs[COuvrirPiecesStock::ID_SUPPRIMER]);
  EXPECT_TRUE(actifs[COuvrirPiecesStock::ID_IMPRIMER]);
  // A validated inventory may be seen, not deleted.
  liste.SelectType(TypePiece::kInventaire);
  liste.GetGrid()->selectRow(0);
  actifs = etats();
  EXPECT_TRUE(actifs[COuvrirPiecesStock::ID_VISUALISER]);
  EXPECT_FALSE(actifs[COuvrirPiecesStock::ID_SUPPRIMER]);
  // Manufacturing orders are made by the assembly, not from the list.
  liste.SelectType(TypePiece::kOrdreFabrication);
  EXPECT_FALSE(etats()[COuvrirPiecesStock::ID_NOUVELLE]);
}

}  // namespace
