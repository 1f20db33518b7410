// Saving a stock document from its window: the number it takes, its lines
// and their stock effects written in one go, the window going on with the
// next document; and a save that fails or is refused leaving the document,
// its lines, the stock and the counter as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "business/documents/CTQtemp.h"
#include "business/documents/TypePiece.h"
#include "data/CLock.h"
#include "data/EAppServices.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/stock/StockFixture.h"

namespace {

class StockDocumentSaveTest : public StockFixture {};

TEST_F(StockDocumentSaveTest, AStockEntrySavedRaisesTheStockAndTheWindowStartsTheNextEntry) {
  AjouterArticle("A1", 3);
  AjouterArticle("A2", 5);
  const PieceIdentite attendu = NumeroSuivant(TypePiece::kEntreeStock);
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  EXPECT_EQ(doc->GetIdentite(), attendu);
  ASSERT_TRUE(Saisir("A1", 4));
  ASSERT_TRUE(Saisir("A2", 2.5));
  EXPECT_TRUE(doc->IsModified());

  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  EXPECT_TRUE(Message(CStockDoc::kMsgValidationSaisie));
  EXPECT_DOUBLE_EQ(Stock("A1"), 4);
  EXPECT_DOUBLE_EQ(Stock("A2"), 2.5);
  CPiece pieces;
  ASSERT_GE(pieces.GetPiece(attendu.type, attendu.prefixe, attendu.numero), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(pieces) + CPiece::kCodeDepot), "1");
  pieces.SetKeyRangeLignes();
  CLigne& lignes = *pieces.GetLignes();
  int n = 0;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext(), ++n) {
    EXPECT_STREQ(reinterpret_cast<const char*>(R(lignes) + CLigne::kCodeDepot), "1");
    EXPECT_EQ(R(lignes)[CLigne::kTypeLigne], CLigne::kLigneArticle);
  }
  EXPECT_EQ(n, 2);
  // The counter moved, no lock is left, and the window holds the next
  // entry, empty.
  const PieceIdentite suivant = NumeroSuivant(TypePiece::kEntreeStock);
  EXPECT_EQ(suivant.numero, attendu.numero + 1);
  uint8_t cle[CPiece::kTailleRecord] = {};
  attendu.VersCle(cle);
  EXPECT_LT(CLock().FindLock(cle), 0);
  EXPECT_EQ(doc->GetIdentite(), suivant);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(vue->GetMsg().GetNbLignes(), 0);
  EXPECT_FALSE(pieces.IsInTransaction());
}

TEST_F(StockDocumentSaveTest, ARefusedSaveLeavesTheDocumentItsLinesTheStockAndTheCounterAsBefore) {
  AjouterArticle("A1");
  AjouterArticle("A2");
  const PieceIdentite attendu = NumeroSuivant(TypePiece::kEntreeStock);
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 4));
  ASSERT_TRUE(Saisir("A2", 1));
  uint8_t cle[CPiece::kTailleRecord] = {};
  attendu.VersCle(cle);
  {
    // Another station holds the document's number.
    OtherStation ailleurs(dossier.Folder(), [&cle] {
      static CLock* verrous = new CLock;  // holds the lock until the process ends
      return verrous->AddLock(cle) >= 0;
    });
    ASSERT_TRUE(ailleurs.IsReady());
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    EXPECT_FALSE(doc->OnFileSave());
    EXPECT_TRUE(Message(CStockDoc::kMsgNonEnregistre));
    EXPECT_EQ(Compter(CPiece()), 0u);
    EXPECT_EQ(Compter(CLigne()), 0u);
    EXPECT_DOUBLE_EQ(Stock("A1"), 0);
    EXPECT_DOUBLE_EQ(Stock("A2"), 0);
    EXPECT_EQ(NumeroSuivant(TypePiece::kEntreeStock), attendu);
    EXPECT_FALSE(CPiece().IsInTransaction());
    // The window keeps the document, modified, with its two lines.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetIdentite(), attendu);
    EXPECT_EQ(vue->GetMsg().GetNbLignes(), 2);
  }
  // Once the number is free the same document saves whole, and its lock
  // goes with the save.
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  EXPECT_DOUBLE_EQ(Stock("A1"), 4);
  EXPECT_DOUBLE_EQ(Stock("A2"), 1);
  EXPECT_EQ(Compter(CLigne()), 2u);
  EXPECT_LT(CLock().FindLock(cle), 0);
}

TEST_F(StockDocumentSaveTest, ADocumentWithoutArticleLinesIsNotWrittenAndTakesNoNumber) {
  AjouterArticle("A1");
  const PieceIdentite attendu = NumeroSuivant(TypePiece::kEntreeStock);
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 3));
  // The article code taken off the line behind the grid's back.
  CLigne& lignes = *doc->GetCopie().GetLignes();
  const long pos = lignes.GetFirst(CLigne::kCleLigne);
  ASSERT_GE(pos, 0);
  R(lignes)[CLigne::kCodeArticle] = 0;
  ASSERT_GE(lignes.GDataTable::Update(pos), 0);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(doc->OnFileSave());
  EXPECT_TRUE(Message(CStockDoc::kMsgNonEnregistre));
  EXPECT_EQ(Compter(CPiece()), 0u);
  EXPECT_EQ(Compter(CLigne()), 0u);
  EXPECT_EQ(NumeroSuivant(TypePiece::kEntreeStock), attendu);
  uint8_t cle[CPiece::kTailleRecord] = {};
  attendu.VersCle(cle);
  EXPECT_LT(CLock().FindLock(cle), 0);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(StockDocumentSaveTest, TheSaveQuestionCancelledOrAnsweredNoWritesNothing) {
  AjouterArticle("A1");
  ASSERT_NE(Nouveau(TypePiece::kSortieStock), nullptr);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);  // stock short: go on
  ASSERT_TRUE(Saisir("A1", 2));
  dossier.Messages().QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(doc->SaveModified());
  EXPECT_TRUE(doc->IsModified());
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(Compter(CPiece()), 0u);
  EXPECT_DOUBLE_EQ(Stock("A1"), 0);
}

TEST_F(StockDocumentSaveTest, StockExitAndTransferMoveTheirQuantity) {
  dossier.AddDepot("2", "Annexe");
  CDepot().ChargerCache();
  AjouterArticle("A1");
  // Five in depot 1 to start with.
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 5, "1"));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  modele->CloseAllDocuments(false);

  ASSERT_NE(Nouveau(TypePiece::kTransfertDepots), nullptr);
  ASSERT_TRUE(Saisir("A1", 3, "1"));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  // The next transfer of the window goes between the same depots.
  EXPECT_STREQ(reinterpret_cast<const char*>(doc->Entete() + CPiece::kCodeDepot), "1");
  EXPECT_STREQ(reinterpret_cast<const char*>(doc->Entete() + CPiece::kCodeDepotDest), "2");
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = "A1";
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot("1"), 2);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot("2"), 3);
  modele->CloseAllDocuments(false);

  ASSERT_NE(Nouveau(TypePiece::kSortieStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 2, "2"));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot("2"), 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(articles), CArticle::kStockReel), 3);
}

TEST_F(StockDocumentSaveTest, ANumberTakenMeanwhileAsksForTheNextOne) {
  AjouterArticle("A1");
  const PieceIdentite reserve = NumeroSuivant(TypePiece::kEntreeStock);
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 1));
  // Another station saved an entry under the reserved number.
  {
    CPiece autre;
    autre.InitBuffer();
    reserve.VersCle(R(autre));
    ASSERT_GE(autre.EnregistrerEntete(), 0);
  }
  // No: nothing saved, the document kept.
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(doc->OnFileSave());
  EXPECT_TRUE(Message(CStockDoc::kMsgNumeroExiste));
  EXPECT_EQ(Compter(CPiece()), 1u);
  EXPECT_DOUBLE_EQ(Stock("A1"), 0);
  EXPECT_TRUE(doc->IsModified());
  // Yes: saved under the next free number.
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  EXPECT_EQ(Compter(CPiece()), 2u);
  EXPECT_DOUBLE_EQ(Stock("A1"), 1);
  CPiece pieces;
  EXPECT_GE(pieces.GetPiece(TypePiece::kEntreeStock, reserve.prefixe, reserve.numero + 1), 0);
}

TEST_F(StockDocumentSaveTest, ASavedExitOpensReadOnly) {
  AjouterArticle("A1");
  ASSERT_NE(Nouveau(TypePiece::kSortieStock), nullptr);
  const PieceIdentite identite = doc->GetIdentite();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(Saisir("A1", 1));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  modele->CloseAllDocuments(false);

  doc = modele->OpenDocumentFile(&identite, false);
  ASSERT_NE(doc, nullptr);
  vue = modele->GetFrame(doc)->GetTabbedView()->GetStockView();
  EXPECT_FALSE(doc->IsEnregistrable());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(vue->GetGrille().IsModeEdit());
  EXPECT_FALSE(vue->GetGrille().IsModeInsert());
  EXPECT_EQ(vue->GetMsg().GetNbLignes(), 1);
  EXPECT_FALSE(vue->findChild<QWidget*>(QStringLiteral("ctl%1").arg(CStockView::IDC_DATE))->isEnabled());
  // Nothing to save, nothing asked, the stock unchanged.
  dossier.Messages().Clear();
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  EXPECT_DOUBLE_EQ(Stock("A1"), -1);
  // The second opening of the same document brings the first window up.
  EXPECT_EQ(modele->OpenDocumentFile(&identite, false), nullptr);
  EXPECT_EQ(modele->GetDocuments().size(), 1u);
}

// --- a stock entry made of the shortages of an assembly -------------------------------

class StockEntryOfShortagesTest : public StockFixture {
 protected:
  // The working lines of the document: code, depot and quantity, in order.
  std::vector<std::string> Lignes() {
    std::vector<std::string> out;
    CLigne& lignes = *doc->GetCopie().GetLignes();
    doc->GetCopie().SetKeyRangeLignes();
    for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
      const uint8_t* l = R(lignes);
      char q[32];
      std::snprintf(q, sizeof q, "%g", RecordGet<double>(l, CLigne::kQuantite));
      out.push_back(std::string(reinterpret_cast<const char*>(l + CLigne::kCodeArticle)) + " " +
                    reinterpret_cast<const char*>(l + CLigne::kCodeDepot) + " " + q);
    }
    return out;
  }
  static void EnStock(const char* code, double stock) {
    AjouterArticle(code, 4, [stock](uint8_t* a) { RecordPut<double>(a, CArticle::kQteEntrees, stock); });
  }
  // The shortages of an assembly: 3 a unit of SA for 4 assemblies (12
  // needed); SB at 0 a unit for 5 assemblies (the 5); an article deleted
  // since the check.
  std::unique_ptr<CTQtemp> Manques(const char* depot = "1") {
    auto manques = std::make_unique<CTQtemp>();
    manques->Cumulate(0, "SA", 4, 12, nullptr, nullptr, depot);
    manques->Cumulate(0, "SB", 5, 0, nullptr, nullptr, depot);
    manques->Cumulate(0, "SGONE", 1, 1, nullptr, nullptr, depot);
    return manques;
  }
  CStockDoc* NouvelleEntree(std::unique_ptr<CTQtemp> manques, uint8_t type = TypePiece::kEntreeStock) {
    modele->SetLignesEnAttente(std::move(manques));
    return Nouveau(type);
  }
};

TEST_F(StockEntryOfShortagesTest, EachShortArticleGetsALineOfWhatItLacksAndNothingIsStoredUntilTheSave) {
  EnStock("SA", 10);
  EnStock("SB", 2);
  const PieceIdentite attendu = NumeroSuivant(TypePiece::kEntreeStock);
  ASSERT_NE(NouvelleEntree(Manques()), nullptr);
  EXPECT_FALSE(modele->HasLignesEnAttente());
  // 12 needed with 10 in stock: 2; 5 with 2: 3; the deleted article left out.
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"SA 1 2", "SB 1 3"}));
  EXPECT_EQ(vue->GetMsg().GetNbLignes(), 2);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(Compter(CPiece()), 0u);
  EXPECT_DOUBLE_EQ(Stock("SA"), 10);
  EXPECT_EQ(NumeroSuivant(TypePiece::kEntreeStock), attendu);
  // Saved, the entry brings the stock to the need.
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  EXPECT_DOUBLE_EQ(Stock("SA"), 12);
  EXPECT_DOUBLE_EQ(Stock("SB"), 5);
  CPiece pieces;
  EXPECT_GE(pieces.GetPiece(attendu.type, attendu.prefixe, attendu.numero), 0);
  // The window's next entry is empty.
  EXPECT_EQ(Lignes(), std::vector<std::string>{});
}

TEST_F(StockEntryOfShortagesTest, TheEntryClosedWithoutSavingLeavesNothing) {
  EnStock("SA", 10);
  EnStock("SB", 2);
  const PieceIdentite attendu = NumeroSuivant(TypePiece::kEntreeStock);
  ASSERT_NE(NouvelleEntree(Manques()), nullptr);
  dossier.Messages().QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(doc->SaveModified());
  EXPECT_EQ(Lignes().size(), 2u);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(doc->SaveModified());
  modele->CloseAllDocuments(false);
  EXPECT_EQ(Compter(CPiece()), 0u);
  EXPECT_EQ(Compter(CLigne()), 0u);
  EXPECT_DOUBLE_EQ(Stock("SA"), 10);
  EXPECT_DOUBLE_EQ(Stock("SB"), 2);
  EXPECT_EQ(NumeroSuivant(TypePiece::kEntreeStock), attendu);
  // The next new entry starts empty: the list went with the first.
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  EXPECT_EQ(Lignes(), std::vector<std::string>{});
}

TEST_F(StockEntryOfShortagesTest, WithSeveralDepotsTheRowsDepotTakesTheLineAndTheHeader) {
  dossier.AddDepot("2", "Annexe");
  CDepot().ChargerCache();
  // Ten in stock, none of them in depot 2: the 12 are all lacking there.
  EnStock("SA", 10);
  EnStock("SB", 0);
  ASSERT_NE(NouvelleEntree(Manques("2")), nullptr);
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"SA 2 12", "SB 2 5"}));
  EXPECT_STREQ(reinterpret_cast<const char*>(doc->Entete() + CPiece::kCodeDepot), "2");
}

TEST_F(StockEntryOfShortagesTest, WithOneDepotTheHeadersDepotTakesTheLines) {
  EnStock("SA", 10);
  EnStock("SB", 2);
  ASSERT_NE(NouvelleEntree(Manques("9")), nullptr);
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"SA 1 2", "SB 1 3"}));
}

TEST_F(StockEntryOfShortagesTest, OnlyANewStockEntryTakesTheListAndAnOpeningThatFailsDropsIt) {
  EnStock("SA", 10);
  // A stock exit does not take it, and the list is gone after it.
  ASSERT_NE(NouvelleEntree(Manques(), TypePiece::kSortieStock), nullptr);
  EXPECT_EQ(Lignes(), std::vector<std::string>{});
  EXPECT_FALSE(modele->HasLignesEnAttente());
  // A new entry already open is brought forward, unchanged.
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  CStockDoc* ouverte = doc;
  modele->SetLignesEnAttente(Manques());
  modele->SetType(TypePiece::kEntreeStock);
  EXPECT_EQ(modele->OpenDocumentFile(nullptr, false), nullptr);
  EXPECT_FALSE(modele->HasLignesEnAttente());
  doc = ouverte;
  EXPECT_EQ(Lignes(), std::vector<std::string>{});
}

}  // namespace
