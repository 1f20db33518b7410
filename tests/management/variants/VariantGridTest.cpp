// The variants of the generic article "TEE" for a document line: the
// cursor's rows by document type, their lines per depot and the lines a
// save builds; the tree's choice of the grid's form and its lock; the grid
// handler's titles, greyed cells and edits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "management/variants/EDataTreeCursorLigne.h"
#include "management/variants/GGridGammeMsg.h"
#include "management/variants/GSelectPieceDataTreeCtrl.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/variants/GenericArticles.h"
#include "tests/ui/VariantRecords.h"

namespace variant_grid_test {

namespace {

namespace L = dict::Ligne;
using Lignes = EDataTreeCursorLigne::Lignes;

class Depots : public EDataTreeCursorLigne::IDepots {
 public:
  std::vector<Chaine> codes{"1"};
  int courant = 0;
  int GetNbDepots() const override { return static_cast<int>(codes.size()); }
  Chaine GetCodeDepot(int index) const override { return codes[static_cast<size_t>(index)]; }
  int GetDepotCourant() const override { return courant; }
};

class VariantGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
  }
  void TearDown() override {
    m_arbre.reset();
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  uint8_t* Societe() { return static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()); }
  // "TEE" of three axes (colour, size, cup), the variants given by their
  // three one-letter values, each with its status and cost.
  void TroisAxes(std::initializer_list<std::tuple<const char*, int16_t, double>> variantes, unsigned masque = 2 | 4 | 8) {
    ASSERT_GE(Generique(Societe(), "", false), 0);
    RecordPut<int16_t>(Societe(), CSociete::kNbGammes, 3);
    RecordPut<int16_t>(Societe(), CSociete::kLgGamme + 4, 1);
    CArtMaster generiques;
    char cle[CArtMaster::kCodeSize] = "TEE0000";
    ASSERT_GE(generiques.GetEqual(0, cle, sizeof cle), 0);
    RecordPut<int32_t>(static_cast<uint8_t*>(generiques.GetBuffer()), CArtMaster::kMasqueGammes, static_cast<int32_t>(masque));
    ASSERT_GE(generiques.Update(), 0);
    for (const auto& [v, statut, revient] : variantes) {
      const std::string code(v);
      AjouterVariante(code.substr(0, 1).c_str(), code.substr(1, 1).c_str(), statut, [code, revient = revient](uint8_t* a) {
        RecordPutText(a, CArticle::kCodeGamme1 + 2 * CArticle::kCodeGammeSize, CArticle::kCodeGammeSize,
                      code.substr(2, 1).c_str());
        RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, ("TEE0000" + code).c_str());
        RecordPut<double>(a, CArticle::kPxAchat, revient);
        RecordPut<double>(a, CArticle::kPxRevient, revient);
      });
    }
  }
  // The tree over the variants of "TEE" for a document of `type` (and of
  // depot `depot`), filled at once.
  GSelectPieceDataTreeCtrl& Arbre(uint8_t type, const char* depot = "", unsigned masque = 2 | 4 | 8) {
    m_arbre.reset();
    m_entete.assign(CPiece::kTailleRecord, 0);
    m_entete[CPiece::kTypePiece] = type;
    RecordPutText(m_entete.data(), CPiece::kCodeDepot, CPiece::kTailleCodeDepot, depot);
    m_articles = std::make_unique<CArticle>();
    char cle[CArtMaster::kCodeSize] = "TEE0000";
    m_articles->SetKeyRange(CArtMaster::kCleVariantes, cle, sizeof cle, nullptr, 0);
    m_arbre = std::make_unique<GSelectPieceDataTreeCtrl>();
    auto curseur = std::make_unique<EDataTreeCursorLigne>(m_entete.data(), m_articles.get(), &m_depots);
    m_curseur = curseur.get();
    m_arbre->SetAxisVariableFormat("CodeGamme%d");
    EXPECT_TRUE(m_arbre->InitGammeTree(m_articles.get(), std::move(curseur), 0));
    m_arbre->SetAxisMask(masque);
    m_arbre->SetFillMode(EDataTreeCtrl::fillDirect);
    m_arbre->Refill();
    m_arbre->AttacherFiller();
    return *m_arbre;
  }
  EDataExplorerCursorCache& Cache() { return *m_arbre->GetCursorCache(); }
  std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (const auto& row : Cache().Rows()) codes.emplace_back(reinterpret_cast<const char*>(row.record.data() + CArticle::kCodeArt));
    return codes;
  }
  long Rangee(const char* code) {
    const std::vector<std::string> codes = Codes();
    const auto trouve = std::find(codes.begin(), codes.end(), code);
    return trouve == codes.end() ? -1 : static_cast<long>(trouve - codes.begin());
  }
  double Valeur(long rangee, uint32_t id, int depot) {
    EFieldSet champs = Cache().RowFields(static_cast<size_t>(rangee));
    return RecordGet<double>(static_cast<const uint8_t*>(champs[m_curseur->NomVariable(id, depot)].GetData()), 0);
  }
  // The lines built, as "article depot quantity".
  static std::vector<std::string> Textes(const Lignes& lignes) {
    std::vector<std::string> textes;
    for (const auto& l : lignes)
      textes.push_back(std::string(reinterpret_cast<const char*>(l.data() + CLigne::kCodeArticle)) + " " +
                       reinterpret_cast<const char*>(l.data() + CLigne::kCodeDepot) + " " +
                       std::to_string(static_cast<int>(RecordGet<double>(l.data(), CLigne::kQuantite))));
    return textes;
  }
  static EDataExplorerTag Tag(std::initializer_list<const char*> valeurs) {
    EDataExplorerTag tag;
    int level = 0;
    for (const char* v : valeurs) tag.Add(level++, EDataExplorerValue(v, ""));
    return tag;
  }

  DocumentsDossier m_dossier;
  std::string m_root = "/tmp/variant-grid-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
  Depots m_depots;
  std::vector<uint8_t> m_entete;
  std::unique_ptr<CArticle> m_articles;
  std::unique_ptr<GSelectPieceDataTreeCtrl> m_arbre;
  EDataTreeCursorLigne* m_curseur = nullptr;
};

constexpr int16_t kActif = CArticle::statutActif, kSommeil = CArticle::statutSommeil,
                  kNonFacturable = CArticle::statutNonFacturable;

// Which variants a document lists: a purchase those that may be bought,
// a sale the active ones, a stock document the dormant and non-invoiceable
// ones only as the company includes them.
TEST_F(VariantGrid, TheDocumentsTypeChoosesTheVariantsListed) {
  TroisAxes({{"RMA", kActif, 0}, {"RLA", kSommeil, 0}, {"BMA", kNonFacturable, 0}, {"BLA", kActif, 0}});
  {
    CArticle articles;  // BLA may not be bought
    char cle[CArticle::kCodeArtSize] = "TEE0000BLA";
    ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    static_cast<uint8_t*>(articles.GetBuffer())[dict::Article::Option1.offset] = 0;
    ASSERT_GE(articles.Update(), 0);
  }
  const struct {
    uint8_t type;
    bool sommeil, nonFacturables;
    std::vector<std::string> codes;
  } cas[] = {
      {TypePiece::kCommandeFournisseur, false, false, {"TEE0000BMA", "TEE0000RLA", "TEE0000RMA"}},
      {TypePiece::kFacture, true, true, {"TEE0000BLA", "TEE0000RMA"}},
      {TypePiece::kSortieStock, false, false, {"TEE0000BLA", "TEE0000RMA"}},
      {TypePiece::kInventaire, true, false, {"TEE0000BLA", "TEE0000RLA", "TEE0000RMA"}},
      {TypePiece::kEntreeStock, false, true, {"TEE0000BLA", "TEE0000BMA", "TEE0000RMA"}},
  };
  for (const auto& c : cas) {
    Societe()[dict::Societe::StockPiecesDansSommeil.offset] = c.sommeil;
    Societe()[dict::Societe::ArticlesBillableAutorise.offset] = c.nonFacturables;
    Arbre(c.type);
    EXPECT_EQ(Codes(), c.codes) << int(c.type);
  }
}

// A stock entry's variants start at their cost in every depot; a quantity
// typed in one depot gives the line of that depot alone, at that cost; the
// articles are not written.
TEST_F(VariantGrid, AStockEntryStartsAtTheCostAndGivesTheLineOfTheDepotTyped) {
  TroisAxes({{"RMA", kActif, 4}, {"BMA", kActif, 7}});
  m_depots.codes = {"1", "2"};
  Arbre(TypePiece::kEntreeStock);
  ASSERT_EQ(Codes().size(), 2u);
  for (long r = 0; r < 2; ++r)
    for (int depot = 0; depot < 2; ++depot) EXPECT_EQ(Valeur(r, L::PxRevient.id, depot), r == 0 ? 7 : 4);  // BMA, RMA
  const auto stamp = m_articles->DataStamp();
  ASSERT_EQ(Cache().Update(Tag({"B", "M", "A"}), m_curseur->NomVariable(L::Quantite.id, 1), "3"),
            EDataExplorerCursor::statusOK);
  ASSERT_TRUE(m_arbre->SaveChanges());
  EXPECT_EQ(Textes(m_curseur->GetResultat()), (std::vector<std::string>{"TEE0000BMA 2 3"}));
  EXPECT_DOUBLE_EQ(RecordGet<double>(m_curseur->GetResultat()[0].data(), CLigne::kPxRevient), 7);
  EXPECT_STREQ(reinterpret_cast<const char*>(m_curseur->GetResultat()[0].data() + CLigne::kCodeClasse4), "TEE0000");
  EXPECT_EQ(m_articles->DataStamp(), stamp);
}

// An inventory of no depot: every depot of every row changed, with 0
// where nothing was counted; of one depot: that one alone.
TEST_F(VariantGrid, AnInventoryGivesEveryDepotOfEachChangedRow) {
  TroisAxes({{"RMA", kActif, 0}, {"BMA", kActif, 0}, {"BLA", kActif, 0}});
  m_depots.codes = {"1", "2"};
  const struct {
    const char* depot;
    int courant;
    std::vector<std::string> lignes;
  } cas[] = {{"", 0, {"TEE0000BMA 1 3", "TEE0000BMA 2 0", "TEE0000RMA 1 0", "TEE0000RMA 2 0"}},
             {"2", 1, {"TEE0000BMA 2 0", "TEE0000RMA 2 0"}}};
  for (const auto& c : cas) {
    m_depots.courant = c.courant;
    Arbre(TypePiece::kInventaire, c.depot);
    // BMA counted at 3 in the first depot; RMA's record handed back as it
    // was; BLA untouched.
    ASSERT_EQ(Cache().Update(Tag({"B", "M", "A"}), m_curseur->NomVariable(L::Quantite.id, 0), "3"),
              EDataExplorerCursor::statusOK);
    ASSERT_EQ(Cache().Update(Cache().RowFields(static_cast<size_t>(Rangee("TEE0000RMA")))), EDataExplorerCursor::statusOK);
    ASSERT_TRUE(m_arbre->SaveChanges());
    EXPECT_EQ(Textes(m_curseur->GetResultat()), c.lignes) << c.depot;
  }
}

// A variant that went away meanwhile (read after another one whose lines
// were built): the save fails, leaving no line and the changes pending.
TEST_F(VariantGrid, ASaveThatCannotReadAVariantLeavesNoLine) {
  TroisAxes({{"RMA", kActif, 0}, {"BMA", kActif, 0}});
  Arbre(TypePiece::kSortieStock);
  for (const char* v : {"R", "B"})
    ASSERT_EQ(Cache().Update(Tag({v, "M", "A"}), m_curseur->NomVariable(L::Quantite.id, 0), "2"),
              EDataExplorerCursor::statusOK);
  {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "TEE0000RMA";
    ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    ASSERT_TRUE(articles.DeleteOne());
  }
  EXPECT_FALSE(m_arbre->SaveChanges());
  EXPECT_TRUE(m_curseur->GetResultat().empty());
  EXPECT_TRUE(Cache().IsDirty());
}

// The names of the line variables: the field before the last "###", the
// depot after it; nothing from a name without one.
TEST_F(VariantGrid, AVariablesNameGivesItsFieldAndItsDepot) {
  EDataTreeCursorLigne curseur(std::vector<uint8_t>(CPiece::kTailleRecord, 0).data(), nullptr, nullptr);
  const Chaine douze = curseur.NomVariable(L::Quantite.id, 12);
  EXPECT_STREQ(douze.GetString(), "LigneQuantite###12");
  const struct {
    const char* nom;
    uint32_t id;
    int depot;
  } cas[] = {
      {douze.GetString(), L::Quantite.id, 12},
      {"LigneQuantite", 0, -1},
      {"LigneQuantite12", 0, -1},
      {"LigneQuantite###", L::Quantite.id, -1},
      {"LigneQuantite###1###2", 0, 2},
      {"LigneTauxRemise###3x", L::TauxRemise.id, -1},
      {"Autre###4", 0, 4},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(curseur.IdVariable(c.nom), c.id) << c.nom;
    EXPECT_EQ(EDataTreeCursorLigne::DepotDeVariable(c.nom), c.depot) << c.nom;
  }
  EXPECT_EQ(curseur.EnteteVariable(L::Quantite.id), Chaine("Quantité"));
}

// The form the tree gives a node: with one active level always the list;
// with three the matrix at the root, the list below; with two the list.
TEST_F(VariantGrid, TheTreesFormFollowsTheActiveLevelsAndTheNode) {
  TroisAxes({{"RMA", kActif, 0}, {"BLA", kActif, 0}});
  const struct {
    unsigned masque;
    std::vector<int> noeud;  // child ranks from the root
    bool liste;
  } cas[] = {{2, {}, true},   {2, {0}, true},       {2 | 4 | 8, {}, false}, {2 | 4 | 8, {0}, true},
             {2 | 4 | 8, {0, 0}, true}, {2 | 4, {}, true}};
  for (const auto& c : cas) {
    GSelectPieceDataTreeCtrl& arbre = Arbre(TypePiece::kSortieStock, "", c.masque);
    QModelIndex n = arbre.GetModel()->index(0, 0);
    for (const int i : c.noeud) n = arbre.GetModel()->index(i, 0, n);
    ASSERT_TRUE(n.isValid());
    arbre.setCurrentIndex(n);
    EXPECT_EQ(arbre.ModeGrille(), c.liste) << c.masque << " " << c.noeud.size();
  }
}

// The cursor lock: taken once by the tree and kept while its list is
// shown, given back at the next browse; the matrix reads under it.
TEST_F(VariantGrid, TheTreeTakesTheCursorLockOnceAndABrowseGivesItBack) {
  TroisAxes({{"RMA", kActif, 0}, {"BLA", kActif, 0}});
  GSelectPieceDataTreeCtrl& arbre = Arbre(TypePiece::kSortieStock);
  const auto libre = [&] {
    std::atomic<bool> pris{false};
    std::thread autre([&] {
      pris = arbre.GetCursor()->CursorLock(false);
      if (pris) arbre.GetCursor()->CursorUnlock();
    });
    autre.join();
    return pris.load();
  };
  EXPECT_TRUE(arbre.VerrouillerCurseur());
  EXPECT_FALSE(arbre.VerrouillerCurseur());
  arbre.DeverrouillerCurseur(false);
  EXPECT_FALSE(libre());
  arbre.DeverrouillerCurseur(true);
  EXPECT_TRUE(libre());

  EGridWnd fenetre;
  GGridGammeMsg msg(&arbre);
  EGrid grille;
  EXPECT_NE(arbre.DonneesListe(&grille), nullptr);
  EXPECT_TRUE(arbre.IsCurseurVerrouille());
  EXPECT_FALSE(libre());
  // The matrix of the same grid: the list freed, the lock given back.
  EXPECT_NE(arbre.DonneesMatrice(&grille, &msg), nullptr);
  EXPECT_TRUE(libre());
  EXPECT_NE(arbre.DonneesListe(&grille), nullptr);
  // A background fill: its browse start gives the lock back; the worker
  // builds under it, and the matrix asked meanwhile waits for it.
  arbre.SetFillMode(EDataTreeCtrl::fillBackground);
  arbre.Refill();
  EXPECT_FALSE(arbre.IsCurseurVerrouille());
  EDataExplorerGridUIBuildEData* matrice = arbre.DonneesMatrice(&grille, &msg);
  ASSERT_NE(matrice, nullptr);
  arbre.FinishBrowse();
  EXPECT_EQ(arbre.GetModel()->GetRoot()->GetChildCount(), 2);
  EXPECT_TRUE(libre());
}

// The handler: the matrix's lines titled by the builder, a crossing
// without variant greyed and refused, a value typed going to the variants
// of its crossing and to no other.
TEST_F(VariantGrid, TheMatrixGreysTheCrossingsWithoutVariantAndTypesIntoTheOthers) {
  TroisAxes({{"RMA", kActif, 0}, {"RMC", kActif, 0}, {"BLA", kActif, 0}});
  GSelectPieceDataTreeCtrl& arbre = Arbre(TypePiece::kSortieStock);
  EDataExplorerCalculations calculs;
  const Chaine quantite = m_curseur->NomVariable(L::Quantite.id, 0);
  calculs.Add({kAggregationCommonValue, quantite, 2, 8, "Quantité", 3});
  arbre.SetCalculs(calculs, 2);
  EGridWnd fenetre;
  GGridGammeMsg msg(&arbre);
  EGrid grille;
  EDataExplorerGridUIBuildEData* matrice = arbre.DonneesMatrice(&grille, &msg);  // colours by sizes
  ASSERT_TRUE(grille.Init(&fenetre, &msg, matrice));
  for (int c = 0; c < matrice->GetColumnCount(); ++c)
    grille.AddCol(static_cast<uint32_t>(c + 1), matrice->ColumnLabel(c), matrice->ColumnField(c), 60);
  grille.SetModeEdit(true, false);
  grille.Reset();
  ASSERT_EQ(matrice->LinesLabels(), (std::vector<Chaine>{"B", "R"}));
  ASSERT_EQ(matrice->ColumnLabel(0), Chaine("L"));
  EXPECT_EQ(grille.GetRowTitle(1), Chaine("R"));
  // B-M and R-L have no variant.
  for (const auto& [ligne, colonne, vide] : {std::tuple{0, 1u, false}, std::tuple{0, 2u, true},
                                             std::tuple{1, 1u, true}, std::tuple{1, 2u, false}}) {
    EXPECT_EQ(msg.GetStyleInLineCol(ligne, colonne) == &msg.GetStyleGrise(), vide) << ligne << " " << colonne;
    ASSERT_TRUE(grille.SetFocus(ligne, colonne));
    EXPECT_EQ(msg.IsEditCol(colonne), vide ? 0 : 1) << ligne << " " << colonne;
  }
  // 4 typed in R-M: RMA and RMC, not BLA.
  ASSERT_TRUE(grille.SetFocus(1, 2));
  const EFieldDesc cellule = matrice->ColumnField(1);
  WriteFieldText(cellule, grille.GetBuffer(), "4");
  msg.OnModifyControl(2, 0);
  EXPECT_EQ(ReadFieldText(cellule, grille.GetBuffer()), Chaine("4.000"));
  for (const auto& [code, attendue] : {std::pair{"TEE0000RMA", 4.0}, std::pair{"TEE0000RMC", 4.0}, std::pair{"TEE0000BLA", 0.0}})
    EXPECT_EQ(Valeur(Rangee(code), L::Quantite.id, 0), attendue) << code;
  EXPECT_FALSE(Cache().IsChanged(static_cast<size_t>(Rangee("TEE0000BLA"))));
}

// The list's lines are titled by the most detailed value the node does
// not name: a cup whose label the node's text holds gives way to the size.
TEST_F(VariantGrid, AListLineIsTitledByTheMostDetailedValueTheNodeDoesNotName) {
  for (const auto& [table, code, libelle] : {std::tuple{dict::Gamme1::kTableId, "N", "Noir A"},
                                             std::tuple{dict::Gamme1::kTableId, "R", "Rouge"},
                                             std::tuple{dict::Gamme2::kTableId, "M", "Medium"},
                                             std::tuple{dict::Gamme3::kTableId, "A", "A"}})
    ASSERT_GE(variant_records::AddValue(static_cast<int>(table), code, libelle), 0);
  TroisAxes({{"NMA", kActif, 0}, {"RMA", kActif, 0}});
  const struct {
    int affichage;
    int couleur;  // the first level's node: 0 "N", 1 "R"
    const char* titre;
  } cas[] = {{1, 0, "Medium"}, {1, 1, "A"}, {0, 0, "A"}, {0, 1, "A"}};
  for (const auto& c : cas) {
    GSelectPieceDataTreeCtrl& arbre = Arbre(TypePiece::kSortieStock);
    arbre.SetDisplay(c.affichage, true);
    arbre.setCurrentIndex(arbre.GetModel()->index(c.couleur, 0, arbre.GetModel()->index(0, 0)));
    EGridWnd fenetre;
    GGridGammeMsg msg(&arbre);
    EGrid grille;
    msg.SetModeListe(true);
    ASSERT_TRUE(grille.Init(&fenetre, &msg, arbre.DonneesListe(&grille)));
    grille.Reset();
    ASSERT_EQ(grille.GetNbRows(), 1);
    EXPECT_EQ(grille.GetRowTitle(0), Chaine(c.titre)) << c.affichage << " " << c.couleur;
  }
}

// Without a tree the handler is a plain grid's: every cell edited, no
// style of its own, the stored title on every line.
TEST_F(VariantGrid, AHandlerWithoutATreeIsAPlainGrids) {
  std::vector<uint8_t> lignes(2 * CLigne::kTailleRecord, 0);
  EGridWnd fenetre;
  GGridGammeMsg msg;
  EGrid grille;
  msg.SetTitre("Tous");
  ASSERT_TRUE(grille.Init(&fenetre, &msg, lignes.data(), CLigne::kTailleRecord, 2));
  grille.AddCol(L::Quantite.id, "Quantité", FieldDesc(L::Quantite), 60);
  grille.SetModeEdit(true, true);
  grille.Reset();
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(grille.GetRowTitle(row), Chaine("Tous"));
    EXPECT_EQ(msg.GetStyleInLineCol(row, L::Quantite.id), nullptr);
  }
  ASSERT_TRUE(grille.SetFocus(1, L::Quantite.id));
  EXPECT_EQ(msg.IsEditCol(L::Quantite.id), 1);
  RecordPut<double>(static_cast<uint8_t*>(grille.GetBuffer()), CLigne::kQuantite, 2);
  msg.OnModifyControl(L::Quantite.id, 0);
  ASSERT_TRUE(grille.SaveCurrent());
  EXPECT_DOUBLE_EQ(RecordGet<double>(lignes.data() + CLigne::kTailleRecord, CLigne::kQuantite), 2);
}

}  // namespace

}  // namespace variant_grid_test
