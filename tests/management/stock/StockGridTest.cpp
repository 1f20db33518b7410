// The rules of the stock line grid: where a new line goes among the
// others, which lines are refused before they are written and with which
// message, which cells may be edited in each kind of document, and the
// stock figures previewed for the focused line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "management/stock/CStockMultiDepotDlg.h"
#include "tests/management/stock/StockFixture.h"

namespace {

class StockGridTest : public StockFixture {
 protected:
  uint8_t* L() { return static_cast<uint8_t*>(grille->GetBuffer()); }
};

std::vector<uint8_t> Ligne(int32_t groupe, double position) {
  std::vector<uint8_t> r(CLigne::kTailleRecord, 0);
  RecordPut<int32_t>(r.data(), CLigne::kGroupe, groupe);
  RecordPut<double>(r.data(), CLigne::kPosition, position);
  return r;
}

TEST_F(StockGridTest, ANewLineTakesTheHeaderAndItsPlaceAmongItsNeighbours) {
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  const double fin = CLigne::kPositionFin;
  const struct {
    std::vector<uint8_t> avant, apres;
    bool aAvant, aApres;
    int32_t groupe;
    double position;
  } cas[] = {
      {{}, {}, false, false, 1, fin},                     // the first line
      {Ligne(1, fin), {}, true, false, 2, fin},           // appended
      {Ligne(1, fin), Ligne(2, fin), true, true, 2, fin / 2},  // between the two
      {Ligne(2, fin / 2), Ligne(2, fin), true, true, 2, fin * 0.75},  // no overflow
      {{}, Ligne(0, 0), false, true, 1, fin},             // a blank neighbour counts as none
  };
  for (const auto& c : cas) {
    std::memset(L(), 0, grille->GetSizeBuffer());
    vue->GetMsg().BeforeInsertLine(c.aAvant ? c.avant.data() : nullptr, c.aApres ? c.apres.data() : nullptr);
    EXPECT_EQ(RecordGet<int32_t>(L(), CLigne::kGroupe), c.groupe);
    EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kPosition), c.position);
    EXPECT_EQ(PieceIdentite::DepuisCle(L()), doc->GetIdentite());
    EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kCodeDepot), "1");
  }
}

TEST_F(StockGridTest, LinesThatBreakTheRulesAreRefusedWithTheirMessage) {
  AjouterArticle("A1");
  AjouterArticle("A2");
  AjouterArticle("HS", 2, [](uint8_t* a) { a[CArticle::kHorsStock] = 1; });
  AjouterArticle("DORT", 2, [](uint8_t* a) { RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutSommeil); });
  const struct {
    uint8_t type;
    const char* code;
    double quantite;
    bool ecrite;
    unsigned message;  // 0: none
  } cas[] = {
      {TypePiece::kEntreeStock, "A1", 0, false, CStockGridMsg::kSaisirQuantite},
      {TypePiece::kEntreeStock, "A1", -1, true, 0},
      {TypePiece::kEntreeStock, "INCONNU", 1, false, 0},
      {TypePiece::kEntreeStock, "HS", 1, false, CStockGridMsg::kHorsStock},
      {TypePiece::kEntreeStock, "DORT", 1, false, CStockGridMsg::kEnSommeil},
      {TypePiece::kInventaire, "A1", 0, true, 0},
      {TypePiece::kInventaire, "A2", -1, false, CStockGridMsg::kQuantitePositive},
  };
  for (const auto& c : cas) {
    modele->CloseAllDocuments(false);
    ASSERT_NE(Nouveau(c.type), nullptr);
    dossier.Messages().Clear();
    EXPECT_EQ(Saisir(c.code, c.quantite), c.ecrite) << c.code << " " << c.quantite;
    if (c.message)
      EXPECT_TRUE(Message(c.message)) << c.code;
    else
      EXPECT_TRUE(dossier.Messages().Messages().empty()) << c.code;
    EXPECT_EQ(vue->GetMsg().GetNbLignes(), c.ecrite ? 1 : 0);
  }
}

TEST_F(StockGridTest, AnExitBeyondTheStockAsksAndNoKeepsTheLineUnwritten) {
  AjouterArticle("A1");
  ASSERT_NE(Nouveau(TypePiece::kSortieStock), nullptr);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(Saisir("A1", 10));
  EXPECT_TRUE(Message(CStockGridMsg::kStockInsuffisant));
  EXPECT_EQ(vue->GetMsg().GetNbLignes(), 0);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(grille->SaveCurrent());
  EXPECT_EQ(vue->GetMsg().GetNbLignes(), 1);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(doc->IsEnregistrable());
}

TEST_F(StockGridTest, TheSameArticleTwiceIsRefusedUnlessItsDepotsDiffer) {
  AjouterArticle("A1");
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 1));
  dossier.Messages().Clear();
  EXPECT_FALSE(Saisir("A1", 2));
  EXPECT_TRUE(Message(CStockGridMsg::kDejaSaisi));
  grille->CancelCurrent();
  modele->CloseAllDocuments(false);

  dossier.AddDepot("2", "Annexe");
  dossier.AddDepot("3", "Réserve");
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 1, "1"));
  EXPECT_TRUE(Saisir("A1", 1, "2"));
  dossier.Messages().Clear();
  EXPECT_FALSE(Saisir("A1", 1, "2"));
  EXPECT_TRUE(Message(CStockGridMsg::kDejaSaisi));
  grille->CancelCurrent();
  modele->CloseAllDocuments(false);

  // A transfer: the same article between the same depots only once.
  AjouterArticle("A2");
  ASSERT_NE(Nouveau(TypePiece::kTransfertDepots), nullptr);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(Saisir("A2", 1, "1"));
  const auto versDepot = [&](const char* dest) {
    RecordPutText(L(), CLigne::kCodeDepotDest, CLigne::kTailleCodeDepot, dest);
    return grille->SaveCurrent();
  };
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(Saisir("A2", 1, "1"));
  EXPECT_TRUE(Message(CStockGridMsg::kDejaSaisi));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(versDepot("3"));
  EXPECT_EQ(vue->GetMsg().GetNbLignes(), 2);
}

TEST_F(StockGridTest, CellsEditablePerKind) {
  dossier.AddDepot("2", "Annexe");
  const struct {
    uint8_t type;
    uint32_t colonne;
    bool editable;
  } cas[] = {
      {TypePiece::kSortieStock, CStockGridMsg::colPxRevient, false},
      {TypePiece::kEntreeStock, CStockGridMsg::colPxRevient, true},
      {TypePiece::kInventaire, CStockGridMsg::colStockTheorique, false},
      {TypePiece::kEntreeStock, CStockGridMsg::colStockTheorique, true},
      {TypePiece::kEntreeStock, CStockGridMsg::colEcart, false},
      {TypePiece::kEntreeStock, CStockGridMsg::colDepotDest, false},
      {TypePiece::kTransfertDepots, CStockGridMsg::colDepotDest, true},
      {TypePiece::kEntreeStock, CStockGridMsg::colDepot, true},
      {TypePiece::kEntreeStock, CStockGridMsg::colGamme1, false},
      {TypePiece::kEntreeStock, CStockGridMsg::colQuantite, true},
  };
  for (const auto& c : cas) {
    modele->CloseAllDocuments(false);
    ASSERT_NE(Nouveau(c.type), nullptr);
    EXPECT_EQ(vue->GetMsg().IsEditCol(c.colonne) != 0, c.editable) << int(c.type) << " " << c.colonne;
  }
  // An inventory of one depot keeps its lines there.
  modele->CloseAllDocuments(false);
  ASSERT_NE(Nouveau(TypePiece::kInventaire), nullptr);
  RecordPutText(doc->Entete(), CPiece::kCodeDepot, CPiece::kTailleCodeDepot, "2");
  EXPECT_EQ(vue->GetMsg().IsEditCol(CStockGridMsg::colDepot), 0);
}

TEST_F(StockGridTest, TheFiguresPreviewTheLinesQuantity) {
  AjouterArticle("A1");
  // Three in stock, from a saved entry.
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 3));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  modele->CloseAllDocuments(false);
  ASSERT_NE(Nouveau(TypePiece::kSortieStock), nullptr);
  ASSERT_TRUE(grille->SetFocus(0, CStockGridMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  RecordPutText(L(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "A1");
  RecordPut<double>(L(), CLigne::kQuantite, 2);
  vue->GetMsg().OnModifyControl(CStockGridMsg::colQuantite, 0);
  // Current stock 3 - 2, exits 2, virtual 1.
  EXPECT_EQ(vue->GetTexteFigure(3).toDouble(), 1);
  EXPECT_EQ(vue->GetTexteFigure(2).toDouble(), 2);
  EXPECT_EQ(vue->GetTexteFigure(6).toDouble(), 1);
}

}  // namespace

namespace {

class StockSearchTest : public StockFixture {};

TEST_F(StockSearchTest, ALineIsFoundByItsArticleFromTheCodeTheCriterionGives) {
  AjouterArticle("A1", 1, [](uint8_t* a) { RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "ZEBRE"); });
  AjouterArticle("B2", 1, [](uint8_t* a) {
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "VIS INOX");
    RecordPutText(a, CArticle::kCodeSecondaire, dict::Article::CodeSecondaire.width, "3760001");
  });
  AjouterArticle("C3", 1, [](uint8_t* a) { RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "ECROU"); });
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  // Typed in another order than the codes'.
  for (const char* code : {"C3", "A1", "B2"}) ASSERT_TRUE(Saisir(code, 1));
  const auto code = [&](long pos) {
    CLigne& lignes = *doc->GetCopie().GetLignes();
    return pos >= 0 && lignes.RePos(pos) >= 0 ? std::string(reinterpret_cast<const char*>(R(lignes) + CLigne::kCodeArticle))
                                              : std::string();
  };
  const struct {
    const char* texte;
    CDlgSearchArtMvt::Critere critere;
    const char* trouve;  // empty: none
  } cas[] = {
      {"B", CDlgSearchArtMvt::critCode, "B2"},
      {"D", CDlgSearchArtMvt::critCode, ""},
      {"vis", CDlgSearchArtMvt::critDesignation, "B2"},
      {"3760", CDlgSearchArtMvt::critCodeBarre, "B2"},
      {"ZZZ", CDlgSearchArtMvt::critDesignation, ""},
  };
  for (const auto& c : cas) {
    const long pos = vue->RechercherLigne(c.texte, c.critere);
    EXPECT_EQ(code(pos), c.trouve) << c.texte;
    if (pos >= 0) {
      EXPECT_EQ(grille->GetFocusLine(), pos) << c.texte;
    }
  }
  // The last text and criterion are kept for the next search.
  EXPECT_STREQ(vue->GetTexteRecherche().GetString(), "ZZZ");
  EXPECT_EQ(vue->GetCritereRecherche(), CDlgSearchArtMvt::critDesignation);
}

}  // namespace

namespace {

class StockSortTest : public StockFixture {
 protected:
  // The lines' article codes and groups in key order.
  std::vector<std::pair<std::string, int32_t>> Lignes() {
    std::vector<std::pair<std::string, int32_t>> out;
    CLigne& lignes = *doc->GetCopie().GetLignes();
    for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
      out.emplace_back(reinterpret_cast<const char*>(R(lignes) + CLigne::kCodeArticle),
                       RecordGet<int32_t>(R(lignes), CLigne::kGroupe));
    return out;
  }
};

TEST_F(StockSortTest, TheLinesAreRenumberedInTheCriterionsOrderByDepotWhenAsked) {
  const auto designation = [](const char* d) {
    return [d](uint8_t* a) { RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, d); };
  };
  AjouterArticle("A1", 1, designation("vis"));
  AjouterArticle("B2", 1, designation("ECROU"));
  AjouterArticle("C3", 1, designation("Boulon"));
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  // One depot: no sort by depot.
  EXPECT_FALSE(vue->IsCommandeActive(CStockView::ID_TRI_DEPOT));
  EXPECT_FALSE(vue->IsCommandeActive(CStockView::ID_AVEC_DEPOT));
  for (const char* code : {"A1", "B2", "C3"}) ASSERT_TRUE(Saisir(code, 1));
  // A line whose article code went behind the grid's back.
  {
    CLigne& lignes = *doc->GetCopie().GetLignes();
    const long pos = lignes.GetFirst(CLigne::kCleLigne);
    ASSERT_GE(pos, 0);
    R(lignes)[CLigne::kCodeArticle] = 0;
    ASSERT_GE(lignes.GDataTable::Update(pos), 0);
    doc->GetCopie().SetKeyRangeLignes();
  }
  ASSERT_TRUE(vue->OnCommande(CStockView::ID_TRI_DESIGNATION));
  // Case ignored: BOULON, ECROU; the line without code gone; groups 1 to n.
  EXPECT_EQ(Lignes(), (std::vector<std::pair<std::string, int32_t>>{{"C3", 1}, {"B2", 2}}));
  modele->CloseAllDocuments(false);

  dossier.AddDepot("2", "Annexe");
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 1, "2"));
  ASSERT_TRUE(Saisir("B2", 1, "1"));
  ASSERT_TRUE(Saisir("A1", 1, "1"));
  EXPECT_TRUE(vue->IsCommandeActive(CStockView::ID_AVEC_DEPOT));
  EXPECT_FALSE(vue->IsCommandeActive(CStockView::ID_SANS_DEPOT));
  ASSERT_TRUE(vue->OnCommande(CStockView::ID_AVEC_DEPOT));
  EXPECT_TRUE(vue->IsCommandeCochee(CStockView::ID_TRI_DEPOT));
  EXPECT_EQ(Lignes(), (std::vector<std::pair<std::string, int32_t>>{{"A1", 1}, {"B2", 2}, {"A1", 3}}));
  CLigne& lignes = *doc->GetCopie().GetLignes();
  std::vector<std::string> depots;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
    depots.emplace_back(reinterpret_cast<const char*>(R(lignes) + CLigne::kCodeDepot));
  EXPECT_EQ(depots, (std::vector<std::string>{"1", "1", "2"}));
}

}  // namespace

namespace {

class StockMultiDepotTest : public StockFixture {};

TEST_F(StockMultiDepotTest, AnArticleSpreadOverTheDepotsGivesOneLinePerDepotWithAQuantity) {
  dossier.AddDepot("2", "Annexe");
  dossier.AddDepot("3", "Réserve");
  AjouterArticle("A1", 4);
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  RecordPutText(doc->Entete(), CPiece::kCodeDepot, CPiece::kTailleCodeDepot, "");
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = "A1";
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  CStockMultiDepotDlg dialogue(doc->GetTitle(), doc->Entete(), R(articles), false, vue);
  ASSERT_EQ(dialogue.GetNbLignes(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(reinterpret_cast<const char*>(dialogue.GetLigne(i) + CLigne::kCodeDepot), i == 0 ? "1" : i == 1 ? "2" : "3");
    EXPECT_DOUBLE_EQ(RecordGet<double>(dialogue.GetLigne(i), CLigne::kPxRevient), 4);
  }
  RecordPut<double>(dialogue.GetLigne(0), CLigne::kQuantite, 3);
  RecordPut<double>(dialogue.GetLigne(2), CLigne::kQuantite, 2);
  dialogue.accept();
  ASSERT_EQ(dialogue.GetResultat().size(), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(dialogue.GetResultat()[0].data() + CLigne::kCodeDepot), "3");
  EXPECT_STREQ(reinterpret_cast<const char*>(dialogue.GetResultat()[1].data() + CLigne::kCodeDepot), "1");
  // The view writes them in place of the line being entered.
  EXPECT_EQ(vue->AjouterLignes(dialogue.GetResultat()), 2);
  EXPECT_EQ(vue->GetMsg().GetNbLignes(), 2);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot("1"), 3);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot("2"), 0);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot("3"), 2);
}

TEST_F(StockMultiDepotTest, AnInventoryWithTheRealStockStartsEachDepotAtItsStock) {
  dossier.AddDepot("2", "Annexe");
  AjouterArticle("A1");
  ASSERT_NE(Nouveau(TypePiece::kEntreeStock), nullptr);
  ASSERT_TRUE(Saisir("A1", 5, "2"));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->OnFileSave());
  modele->CloseAllDocuments(false);
  ASSERT_NE(Nouveau(TypePiece::kInventaire), nullptr);
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = "A1";
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  CStockMultiDepotDlg dialogue(doc->GetTitle(), doc->Entete(), R(articles), true, vue);
  ASSERT_EQ(dialogue.GetNbLignes(), 2);
  EXPECT_DOUBLE_EQ(RecordGet<double>(dialogue.GetLigne(1), CLigne::kQuantite), 5);
  EXPECT_DOUBLE_EQ(RecordGet<double>(dialogue.GetLigne(1), CLigne::kEcartInventaire), 0);
  // Depot 1 holds nothing: left out of the result.
  dialogue.accept();
  ASSERT_EQ(dialogue.GetResultat().size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(dialogue.GetResultat()[0].data() + CLigne::kCodeDepot), "2");
}

}  // namespace
