// The stock document window as a user drives it: a line typed in the
// grid's cells and saved by the window's command, the window's keys and
// tabs, and the choice of the kind of a new document.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <map>
#include <memory>
#include <QTabWidget>
#include <QTest>

#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "management/stock/CChoixPieceMvtStockDlg.h"
#include "tests/management/stock/StockFixture.h"

namespace {

class StockWindowTest : public StockFixture {
 protected:
  // Keys typed into the cell in edition.
  void Taper(const char* texte, Qt::Key fin) {
    QWidget* editeur = grille->GetEditor();
    ASSERT_NE(editeur, nullptr);
    QTest::keyClicks(editeur, texte);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editeur, fin);
    QApplication::processEvents();
  }
  QAction* Commande(int id) {
    for (QAction* action : vue->actions())
      if (action->data().toInt() == id) return action;
    return nullptr;
  }
};

TEST_F(StockWindowTest, AnEntryTypedInTheGridAndSavedByTheCommandRaisesTheStock) {
  AjouterArticle("A1", 3);
  modele->SetType(TypePiece::kEntreeStock);
  modele->SetDemanderType(false);
  doc = modele->OpenDocumentFile(nullptr, true);
  ASSERT_NE(doc, nullptr);
  CStockMDIChildWnd* fenetre = modele->GetFrame(doc);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre));
  vue = fenetre->GetTabbedView()->GetStockView();
  grille = &vue->GetGrille();
  ASSERT_TRUE(grille->SetFocus(0, CStockGridMsg::colArticle));
  ASSERT_TRUE(grille->EditCurrent());
  Taper("A1", Qt::Key_Tab);
  // The article's designation came with its code.
  EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<uint8_t*>(grille->GetBuffer()) + CLigne::kDesignation), "A1");
  ASSERT_TRUE(grille->SetFocus(0, CStockGridMsg::colQuantite));
  ASSERT_TRUE(grille->EditCurrent());
  Taper("4", Qt::Key_Return);
  QAction* enregistrer = Commande(CStockView::ID_ENREGISTRER);
  ASSERT_NE(enregistrer, nullptr);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  enregistrer->trigger();
  EXPECT_DOUBLE_EQ(Stock("A1"), 4);
  EXPECT_EQ(Compter(CPiece()), 1u);
  // The window stays, on the next entry.
  EXPECT_EQ(modele->GetFrame(doc), fenetre);
  EXPECT_EQ(vue->GetMsg().GetNbLignes(), 0);
}

TEST_F(StockWindowTest, TheLinesMenuGreysWhatChangesADocumentThatCannotBeSaved) {
  AjouterArticle("A1");
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  // No line: no lines menu; the column titles always have theirs.
  EXPECT_EQ(vue->CreerMenu(false), nullptr);
  std::unique_ptr<QMenu> titres(vue->CreerMenu(true));
  ASSERT_NE(titres, nullptr);
  EXPECT_EQ(titres->objectName(), QStringLiteral("menu4466"));
  ASSERT_TRUE(Saisir("A1", 2));
  const auto etats = [&] {
    std::unique_ptr<QMenu> menu(vue->CreerMenu(false));
    std::map<int, bool> actifs;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) actifs[action->data().toInt()] = action->isEnabled();
    return actifs;
  };
  std::map<int, bool> actifs = etats();
  for (int commande : {CStockView::ID_INSERER, CStockView::ID_SUPPRIMER, CStockView::ID_VALIDER,
                       CStockView::ID_IMPRIMER, CStockView::ID_PROPRIETES})
    EXPECT_TRUE(actifs[commande]) << commande;
  doc->SetEnregistrable(false);
  actifs = etats();
  EXPECT_FALSE(actifs[CStockView::ID_INSERER]);
  EXPECT_FALSE(actifs[CStockView::ID_SUPPRIMER]);
  EXPECT_FALSE(actifs[CStockView::ID_VALIDER]);
  EXPECT_TRUE(actifs[CStockView::ID_IMPRIMER]);
}

TEST_F(StockWindowTest, PageKeysWrapAroundTheTabsAndF2ClosesAWindowWithNothingToSave) {
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  CStockMDIChildWnd* fenetre = modele->GetFrame(doc);
  QTabWidget* onglets = fenetre->GetTabbedView()->GetTabControl();
  ASSERT_EQ(onglets->count(), 2);
  const struct {
    Qt::Key touche;
    int onglet;
  } cas[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 0}, {Qt::Key_PageUp, 1}, {Qt::Key_PageUp, 0}};
  for (const auto& c : cas) {
    EXPECT_TRUE(fenetre->PreTranslateKey(c.touche, Qt::NoModifier));
    EXPECT_EQ(onglets->currentIndex(), c.onglet);
    EXPECT_EQ(CStockMDIChildWnd::OngletCourant(), c.onglet);
  }
  EXPECT_FALSE(fenetre->PreTranslateKey(Qt::Key_F2, Qt::ControlModifier));
  EXPECT_TRUE(fenetre->PreTranslateKey(Qt::Key_F2, Qt::NoModifier));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(modele->GetDocuments().empty());
}

TEST_F(StockWindowTest, AStoredTabPositionOutOfRangeKeepsTheTabsAtTheBottom) {
  for (const uint32_t stocke : {1u, 7u}) {
    ERegKey(TypePiece::GetNomPluriel(TypePiece::kSortieStock))["Onglets"].Set(stocke);
    ASSERT_NE(Nouveau(TypePiece::kSortieStock), nullptr);
    EXPECT_EQ(modele->GetFrame(doc)->GetTabbedView()->GetPosition(),
              stocke == 1u ? CStockTabbedView::kGauche : CStockTabbedView::kBas);
    modele->CloseAllDocuments(false);
  }
}

TEST_F(StockWindowTest, TheKindChooserOpensWhatTheKindAsks) {
  int commande = 0;
  bool inventaire = false, tournant = false;
  modele->SetCommande([&](int c) { commande = c; });
  modele->SetInventaire([&](bool t) { inventaire = true, tournant = t; });
  const auto choisir = [&](int bouton) {
    OnNextModal([bouton](QWidget* w) {
      auto* choix = dynamic_cast<CChoixPieceMvtStockDlg*>(w);
      ASSERT_NE(choix, nullptr);
      // One depot: no transfer.
      EXPECT_TRUE(choix->GetButton(TypePiece::kTransfertDepots)->isHidden());
      choix->Choisir(bouton);
    });
    modele->SetDemanderType(true);
    return modele->OpenDocumentFile(nullptr, false);
  };
  // OK opens the current kind; a second new document of it brings the
  // first window up.
  modele->SetType(TypePiece::kSortieStock);
  CStockDoc* sortie = choisir(CChoixTypePieceDlg::IDOK);
  ASSERT_NE(sortie, nullptr);
  EXPECT_EQ(sortie->GetType(), TypePiece::kSortieStock);
  EXPECT_EQ(choisir(TypePiece::kSortieStock), nullptr);
  EXPECT_EQ(modele->GetDocuments().size(), 1u);
  // A manufacturing order starts the assembly; an inventory its run, the
  // rotating one remembered as the next default.
  EXPECT_EQ(choisir(TypePiece::kOrdreFabrication), nullptr);
  EXPECT_EQ(commande, 6175);
  EXPECT_EQ(choisir(CPieceStockMultiDocTemplate::kInventaireTournant), nullptr);
  EXPECT_TRUE(inventaire);
  EXPECT_TRUE(tournant);
  EXPECT_EQ(modele->GetType(), TypePiece::kInventaire);
  EXPECT_NE(ERegValue(ERegKey("Inventaire"), "Tournant").Get(0u), 0u);
  inventaire = false;
  EXPECT_EQ(choisir(CChoixTypePieceDlg::IDOK), nullptr);  // the rotating inventory again
  EXPECT_TRUE(inventaire && tournant);
  EXPECT_EQ(choisir(CChoixTypePieceDlg::IDCANCEL), nullptr);
  EXPECT_EQ(modele->GetDocuments().size(), 1u);
}

TEST_F(StockWindowTest, AKindWithoutItsRightOrATransferWithOneDepotOpensNothing) {
  bool inventaire = false;
  modele->SetInventaire([&](bool) { inventaire = true; });
  EWistral::SetCurrentUser("U1", {152});
  const struct {
    int bouton;
    unsigned message;
  } cas[] = {{TypePiece::kEntreeStock, CPieceStockMultiDocTemplate::kDroitRefuse},
             {TypePiece::kInventaire, CPieceStockMultiDocTemplate::kDroitRefuse},
             {TypePiece::kTransfertDepots, CPieceStockMultiDocTemplate::kDeuxiemeDepot}};
  for (const auto& c : cas) {
    dossier.Messages().Clear();
    OnNextModal([&c](QWidget* w) { dynamic_cast<CChoixPieceMvtStockDlg*>(w)->Choisir(c.bouton); });
    modele->SetDemanderType(true);
    EXPECT_EQ(modele->OpenDocumentFile(nullptr, false), nullptr) << c.bouton;
    EXPECT_TRUE(Message(c.message)) << c.bouton;
  }
  EXPECT_FALSE(inventaire);
  // The refused inventory is still remembered as a full one.
  EXPECT_EQ(ERegValue(ERegKey("Inventaire"), "Tournant").Get(1u), 0u);
  EXPECT_TRUE(modele->GetDocuments().empty());
  // The right of exits is there.
  modele->SetType(TypePiece::kSortieStock);
  modele->SetDemanderType(false);
  EXPECT_NE(modele->OpenDocumentFile(nullptr, false), nullptr);
}

}  // namespace
