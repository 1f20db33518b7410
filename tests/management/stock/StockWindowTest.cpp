// The stock document window as a user drives it: a line typed in the
// grid's cells and saved by the window's command, the window's keys and
// tabs, and the choice of the kind of a new document.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <set>
#include <string>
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
#include "management/stock/CStockInfosView.h"
#include "dict/Piece.h"
#include "framework/orvasse/grid/EGridWnd.h"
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
  // Opened, the new entry has the focus in its lines: what is typed first
  // goes to the grid.
  QWidget* focus = fenetre->window()->focusWidget();
  ASSERT_NE(grille->GetWindow(), nullptr);
  QWidget* lignes = grille->GetWindow();
  EXPECT_TRUE(focus && (focus == lignes || lignes->isAncestorOf(focus)))
      << (focus ? focus->metaObject()->className() : "no focus");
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

namespace {

class StockHeaderTest : public StockFixture {
 protected:
  CStockInfosView* Infos() { return modele->GetFrame(doc)->GetTabbedView()->GetInfosView(); }
};

TEST_F(StockHeaderTest, ANumberInUseDisablesTheGridUntilAFreeOneIsTyped) {
  AjouterArticle("A1");
  {
    CPiece autre;
    autre.InitBuffer();
    PieceIdentite(TypePiece::kEntreeStock, "ZZ", 7).VersCle(R(autre));
    ASSERT_GE(autre.EnregistrerEntete(), 0);
  }
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 1));
  auto* numero = vue->findChild<EEditNoPiece*>(QStringLiteral("ctl%1").arg(CStockView::IDC_NUMERO));
  ASSERT_NE(numero, nullptr);
  const auto taper = [&](const char* prefixe, int32_t n) {
    SNoPiece* valeur = const_cast<SNoPiece*>(&vue->GetNoPiece());
    std::memset(valeur->prefixe, 0, sizeof valeur->prefixe);
    std::strncpy(valeur->prefixe, prefixe, 3);
    valeur->numero = n;
    vue->ChangerNumero();
  };
  taper("ZZ", 7);
  EXPECT_TRUE(Message(CStockView::kNumeroExiste));
  EXPECT_FALSE(doc->IsEnregistrable());
  EXPECT_FALSE(grille->IsModeEdit());
  taper("ZZ", 8);
  EXPECT_TRUE(doc->IsEnregistrable());
  EXPECT_TRUE(grille->IsModeEdit());
  EXPECT_EQ(doc->GetIdentite(), PieceIdentite(TypePiece::kEntreeStock, "ZZ", 8));
  // The line follows the header's new number, and the save keeps it.
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  CPiece pieces;
  ASSERT_GE(pieces.GetPiece(TypePiece::kEntreeStock, "ZZ", 8), 0);
  pieces.SetKeyRangeLignes();
  EXPECT_GE(pieces.GetLignes()->GetFirst(CLigne::kCleLigne), 0);
  EXPECT_DOUBLE_EQ(Stock("A1"), 1);
}

TEST_F(StockHeaderTest, TheDateAndTheDepotOfTheHeaderReachTheLines) {
  dossier.AddDepot("2", "Annexe");
  AjouterArticle("A1");
  AjouterArticle("A2");
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 1, "1"));
  ASSERT_TRUE(Saisir("A2", 1, "2"));
  auto* date = vue->findChild<QDateEdit*>(QStringLiteral("ctl%1").arg(CStockView::IDC_DATE));
  ASSERT_NE(date, nullptr);
  date->setDate(QDate(2026, 12, 1));
  auto* depot = vue->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CStockView::IDC_DEPOT));
  ASSERT_NE(depot, nullptr);
  EXPECT_FALSE(depot->isHidden());
  // Depot 2 for every line: asked first.
  depot->setCurrentIndex(depot->findData(2));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  vue->ChangerDepot(false);
  EXPECT_TRUE(Message(CStockView::kModifierDepotLignes));
  CLigne& lignes = *doc->GetCopie().GetLignes();
  int n = 0;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext(), ++n) {
    EXPECT_EQ(RecordGet<EDate>(R(lignes), CLigne::kDatePiece), EDate(2026, 12, 1));
    EXPECT_STREQ(reinterpret_cast<const char*>(R(lignes) + CLigne::kCodeDepot), "2");
  }
  EXPECT_EQ(n, 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(doc->Entete() + CPiece::kCodeDepot), "2");
}

TEST_F(StockHeaderTest, TwoLinesOfOneArticleRefuseTheSameDestination) {
  dossier.AddDepot("2", "Annexe");
  dossier.AddDepot("3", "Réserve");
  AjouterArticle("A1");
  ASSERT_NE(Nouveau(TypePiece::kTransfertDepots), nullptr);
  uint8_t* e = doc->Entete();
  EXPECT_STRNE(reinterpret_cast<const char*>(e + CPiece::kCodeDepotDest),
               reinterpret_cast<const char*>(e + CPiece::kCodeDepot));
  const auto ligne = [&](const char* dest) {
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);  // the stock is short
    if (!grille->SetFocus(grille->GetNbRows() - 1, CStockGridMsg::colArticle) || !grille->BeginCellEdit()) return false;
    uint8_t* l = static_cast<uint8_t*>(grille->GetBuffer());
    RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "A1");
    vue->GetMsg().ChargerArticle();
    RecordPutText(l, CLigne::kCodeDepotDest, CLigne::kTailleCodeDepot, dest);
    RecordPut<double>(l, CLigne::kQuantite, 1);
    vue->GetMsg().SetModifyLine(true);
    return grille->SaveCurrent();
  };
  ASSERT_TRUE(ligne("2"));
  ASSERT_TRUE(ligne("3"));
  auto* dest = vue->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CStockView::IDC_DEPOT_DEST));
  ASSERT_NE(dest, nullptr);
  const int avant = dest->currentIndex();
  dest->setCurrentIndex(dest->findData(3));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  vue->ChangerDepot(true);
  EXPECT_TRUE(Message(CStockView::kLignesEnDouble));
  EXPECT_EQ(dest->currentIndex(), avant);
  CLigne& lignes = *doc->GetCopie().GetLignes();
  std::set<std::string> destinations;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
    destinations.insert(reinterpret_cast<const char*>(R(lignes) + CLigne::kCodeDepotDest));
  EXPECT_EQ(destinations, (std::set<std::string>{"2", "3"}));
}

TEST_F(StockHeaderTest, ALinkTooLongIsCutWithItsMessage) {
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  auto* lien = Infos()->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CStockInfosView::IDC_LIEN));
  ASSERT_NE(lien, nullptr);
  lien->setText(QString(130, QLatin1Char('x')));
  Infos()->OnLienModifie();
  EXPECT_TRUE(Message(CStockInfosView::kLienTropLong));
  EXPECT_EQ(lien->text().size(), 127);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(doc->Entete() + dict::Piece::LienExterne.offset)), 127u);
  EXPECT_FALSE(Infos()->findChild<QWidget*>(QStringLiteral("ctl%1").arg(CStockInfosView::IDC_OUVRIR))->isHidden());
}

TEST_F(StockHeaderTest, ALinkOfAnotherKindOfAddressIsRefusedBeforeAnythingOpens) {
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  auto* lien = Infos()->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CStockInfosView::IDC_LIEN));
  lien->setText(QStringLiteral("javascript:alert(1)"));
  Infos()->OnLienModifie();
  EXPECT_FALSE(Infos()->OuvrirLien());
  EXPECT_TRUE(Message(65011));
  EXPECT_FALSE(Message(65010));
  // A page of the web is asked for first; No opens nothing.
  dossier.Messages().Clear();
  lien->setText(QStringLiteral("https://example.org/bon.pdf"));
  Infos()->OnLienModifie();
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(Infos()->OuvrirLien());
  EXPECT_TRUE(Message(65010));
}

}  // namespace
