// A generic article chosen on a line of a stock document: the variants the
// document offers, the lines of the quantities typed in place of the line,
// and the transfer's destination left out of the depots.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTabBar>
#include <string>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/documents/TypePiece.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/qt/QtText.h"
#include "management/editor/CSelectionAchatPieceGeneriqueDlg.h"
#include "management/stock/CStockFigures.h"
#include "tests/management/editor/VariantArticles.h"
#include "tests/management/stock/StockFixture.h"

namespace {

using Dlg = CSelectionAchatPieceGeneriqueDlg;

class StockVariantsTest : public StockFixture {
 protected:
  // The generic article chosen in the article cell of the new line, then
  // `etape` run on the dialog it opens; the events run until it closed.
  void Choisir(const std::function<void(Dlg&)>& etape) {
    ASSERT_TRUE(grille->SetFocus(grille->GetNbRows() - 1, CStockGridMsg::colArticle));
    ASSERT_TRUE(grille->BeginCellEdit());
    bool vu = false;
    OnNextModal([&](QWidget* modal) {
      vu = true;
      etape(*static_cast<Dlg*>(modal));
    });
    EEditCombo combo(CStockGridMsg::colArticle, nullptr);
    ASSERT_TRUE(combo.AttachTable(CArtMaster::kTableId, 0, -1));
    ASSERT_GE(combo.GetData()->GetFirst(0), 0);
    vue->GetMsg().OnSetData(CStockGridMsg::colArticle, &combo);
    EXPECT_TRUE(vue->GetMsg().IsDialoguePrevu());
    for (int i = 0; i < 500 && !vu; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(vu);
    EXPECT_FALSE(vue->GetMsg().IsDialoguePrevu());
  }
};

TEST_F(StockVariantsTest, AStockEntryTakesTheLinesOfTheVariantsTypedAtTheirCost) {
  ASSERT_GE(Generique(dossier.SocieteRecord(), ""), 0);
  AjouterVariante("B", "L", CArticle::statutActif, [](uint8_t* a) {
    RecordPut<double>(a, CArticle::kPxAchat, 4);
    RecordPut<double>(a, CArticle::kPxRevient, 4);
    RecordPut<double>(a, CArticle::kQteEntrees, 5);
  });
  AjouterVariante("R", "XL", CArticle::statutActif, [](uint8_t* a) { RecordPut<double>(a, CArticle::kQteEntrees, 2); });
  AjouterVariante("B", "S", CArticle::statutSommeil);
  AjouterVariante("R", "S", CArticle::statutNonFacturable);
  const std::string bl = CodeVariante("B", "L");
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);

  // Annuler: no line, and the line waits no more.
  Choisir([](Dlg& d) { d.reject(); });
  EXPECT_EQ(vue->GetMsg().GetNbLignes(), 0);

  Choisir([&](Dlg& d) {
    EXPECT_EQ(FromQString(d.windowTitle()), doc->GetTitle());
    EXPECT_EQ(d.GetNbVariantes(), 5);  // neither the dormant nor the non-invoiceable one
    // The figures add up the variants under the node: all, then blue.
    auto* figures = dynamic_cast<CStockFigures*>(d.GetZoneStocks());
    ASSERT_NE(figures, nullptr);
    EXPECT_FALSE(figures->isHidden());
    const auto entrees = [figures] { return figures->GetTexte(1).toDouble(); };
    EXPECT_DOUBLE_EQ(entrees(), 7);
    const QModelIndex tous = Racine(d);
    ASSERT_EQ(Enfant(tous, 0).data().toString(), QStringLiteral("B"));
    d.GetArbre()->setCurrentIndex(Enfant(tous, 0));
    EXPECT_DOUBLE_EQ(entrees(), 5);
    EXPECT_EQ(d.GetColonnes(), (std::vector<uint32_t>{dict::Ligne::Quantite.id, dict::Ligne::PxRevient.id,
                                                      dict::Ligne::Libelle.id}));
    EXPECT_TRUE(::Saisir(d, bl, dict::Ligne::Quantite, 3));
    d.accept();
  });
  ASSERT_EQ(vue->GetMsg().GetNbLignes(), 1);
  CLigne& lignes = *doc->GetCopie().GetLignes();
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  const uint8_t* l = R(lignes);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(l + CLigne::kCodeArticle)), bl);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, CLigne::kQuantite), 3);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, CLigne::kPxRevient), 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(l + CLigne::kCodeDepot), "1");
  EXPECT_STREQ(reinterpret_cast<const char*>(l + CLigne::kCodeClasse4), "TEE0000");
  EXPECT_EQ(std::memcmp(l, doc->Entete(), CPiece::kTailleIdentite), 0);

  // The company includes dormant articles in stock documents, or (each
  // document reads the company again) non-invoiceable ones.
  for (const int reglage : {dict::Societe::StockPiecesDansSommeil.offset, dict::Societe::ArticlesBillableAutorise.offset}) {
    modele->CloseAllDocuments(false);
    ASSERT_NE(Nouveau(TypePiece::kSortieStock), nullptr);
    dossier.SocieteRecord()[reglage] = 1;
    Choisir([](Dlg& d) {
      EXPECT_EQ(d.GetNbVariantes(), 6);
      d.reject();
    });
  }
}

TEST_F(StockVariantsTest, ATransferLeavesItsDestinationOutOfTheDepots) {
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  ASSERT_GE(dossier.AddDepot("3", "Réserve"), 0);
  ASSERT_GE(Generique(dossier.SocieteRecord(), ""), 0);
  ASSERT_NE(Nouveau(TypePiece::kTransfertDepots), nullptr);
  RecordPutText(doc->Entete(), CPiece::kCodeDepot, CPiece::kTailleCodeDepot, "3");
  RecordPutText(doc->Entete(), CPiece::kCodeDepotDest, CPiece::kTailleCodeDepot, "2");
  Choisir([](Dlg& d) {
    ASSERT_EQ(d.GetNbDepots(), 2);
    EXPECT_EQ(d.GetCodeDepot(0), Chaine("1"));
    EXPECT_EQ(d.GetCodeDepot(1), Chaine("3"));
    EXPECT_EQ(d.GetDepotCourant(), 1);
    d.reject();
  });
}

TEST_F(StockVariantsTest, AnInventoryCountsEveryVariantAtItsStockInTheDepotsItNames) {
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  ASSERT_GE(Generique(dossier.SocieteRecord(), ""), 0);
  const std::string rm = CodeVariante("R", "M");
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir(rm.c_str(), 5, "2"));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  modele->CloseAllDocuments(false);
  ASSERT_NE(Nouveau(TypePiece::kInventaire), nullptr);
  const struct {
    const char* depot;
    bool onglets;
    std::vector<std::string> depots;  // of the lines, in order
  } cas[] = {{"", true, {"1", "2", "1", "2", "1", "2"}}, {"2", false, {"2", "2", "2"}}};
  for (const auto& c : cas) {
    RecordPutText(doc->Entete(), CPiece::kCodeDepot, CPiece::kTailleCodeDepot, c.depot);
    Dlg d("TEE0000", doc->Entete(), doc->GetTitle(), vue);
    d.SetDepotCourant(c.depot);
    d.Ouvrir();
    EXPECT_EQ(d.GetOnglets()->isHidden(), !c.onglets) << c.depot;
    d.GetArbre()->setCurrentIndex(Enfant(Racine(d), 0));  // the list of a size
    EXPECT_EQ(d.GetGrille().GetMsg()->IsEditCol(dict::Ligne::StockTheorique.id), 0);
    EXPECT_EQ(d.GetGrille().GetMsg()->IsEditCol(dict::Ligne::Quantite.id), 1);
    // Nothing typed: every variant counted at its stock, 0 included.
    d.accept();
    std::vector<std::string> depots;
    for (const auto& l : d.GetResultat()) {
      depots.emplace_back(reinterpret_cast<const char*>(l.data() + CLigne::kCodeDepot));
      const bool compte = reinterpret_cast<const char*>(l.data() + CLigne::kCodeArticle) == rm && depots.back() == "2";
      EXPECT_DOUBLE_EQ(RecordGet<double>(l.data(), CLigne::kQuantite), compte ? 5 : 0);
      EXPECT_DOUBLE_EQ(RecordGet<double>(l.data(), CLigne::kStockTheorique), compte ? 5 : 0);
      EXPECT_DOUBLE_EQ(RecordGet<double>(l.data(), CLigne::kEcartInventaire), 0);
    }
    EXPECT_EQ(depots, c.depots) << c.depot;
  }
}

}  // namespace
