// The quantities of the variants of a generic article typed per depot for a
// document line: the variants a document offers, the lines one gets back,
// the values recomputed while typing, and the lines view that opens the
// dialog when a generic article is chosen on a line (message 1144).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureMsg.h"
#include "management/editor/CFactureView.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CSelectionAchatPieceGeneriqueDlg.h"
#include "management/editor/FactureDocOutils.h"
#include "tests/management/editor/EditorFixture.h"
#include "tests/management/editor/VariantArticles.h"
#include "ui/controls/EComboDepart.h"

namespace {

using Dlg = CSelectionAchatPieceGeneriqueDlg;
namespace L = dict::Ligne;

std::string Texte(const std::vector<uint8_t>& r, int offset) { return reinterpret_cast<const char*>(r.data() + offset); }
double Valeur(const std::vector<uint8_t>& r, int offset) { return RecordGet<double>(r.data(), offset); }

std::vector<std::string> Fils(const QModelIndex& n) {
  std::vector<std::string> textes;
  for (int i = 0; i < n.model()->rowCount(n); ++i) textes.push_back(Enfant(n, i).data().toString().toStdString());
  return textes;
}

class GenericVariantsTest : public EditorFixture {
 public:
  // What the matrix shows: row and column titles, cell texts ("#" for a
  // greyed crossing, which must then be empty).
  struct Matrice {
    std::vector<std::string> lignes, colonnes;
    std::vector<std::vector<std::string>> cellules;
    bool operator==(const Matrice&) const = default;
  };

 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // "C1" supplies the purchases too.
    CFourn fournisseurs;
    fournisseurs.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), CFourn::kCode, CFourn::kTailleCode, "C1");
    ASSERT_GE(fournisseurs.Insert(), 0);
  }
  void Ouvrir(uint8_t type) {
    CPieceEditorApp::Get().SetTypePiece(type);
    doc = modele->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    RecordPutText(Entete(), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
    vue = doc->FindView<CFactureView>();
    ASSERT_NE(vue, nullptr);
    grille = &vue->GetGrille();
    grille->Reset();
    QCoreApplication::sendPostedEvents();
  }
  uint8_t* Entete() { return static_cast<uint8_t*>(doc->GetCopie().GetBuffer()); }
  // The working copy's lines: article code and quantity.
  std::vector<std::pair<std::string, double>> LignesCopie() {
    std::vector<std::pair<std::string, double>> lignes;
    CLigne& t = *doc->GetCopie().GetLignes();
    t.SaveBuffer();
    for (long p = t.GetFirst(CLigne::kCleLigne); p >= 0; p = t.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(t.GetBuffer());
      if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle)
        lignes.emplace_back(reinterpret_cast<const char*>(l + CLigne::kCodeArticle), RecordGet<double>(l, CLigne::kQuantite));
    }
    t.RestoreBuffer();
    return lignes;
  }
  // The generic article chosen in the article code cell's list.
  void ChoisirGenerique() {
    ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
    ASSERT_TRUE(grille->BeginCellEdit());
    EEditCombo combo(CFactureMsg::colArticle, nullptr);
    ASSERT_TRUE(combo.AttachTable(CArtMaster::kTableId, 0, -1));
    ASSERT_GE(combo.GetData()->GetFirst(0), 0);
    vue->GetMsg().OnSetData(CFactureMsg::colArticle, &combo);
  }

  // The generic article "TEE" of three axes (colour, size, cup) and its
  // variants, each given by its three one-letter values.
  void TroisAxes(std::initializer_list<const char*> variantes) {
    uint8_t* societe = dossier.SocieteRecord();
    ASSERT_GE(Generique(societe, "", false), 0);
    RecordPut<int16_t>(societe, CSociete::kNbGammes, 3);
    RecordPut<int16_t>(societe, CSociete::kLgGamme + 4, 1);
    CArtMaster generiques;
    char cle[CArtMaster::kCodeSize] = "TEE0000";
    ASSERT_GE(generiques.GetEqual(0, cle, sizeof cle), 0);
    RecordPut<int32_t>(static_cast<uint8_t*>(generiques.GetBuffer()), CArtMaster::kMasqueGammes, 2 | 4 | 8);
    ASSERT_GE(generiques.Update(), 0);
    for (const std::string v : variantes)
      AjouterVariante(v.substr(0, 1).c_str(), v.substr(1, 1).c_str(), CArticle::statutActif, [v](uint8_t* a) {
        RecordPutText(a, CArticle::kCodeGamme1 + 2 * CArticle::kCodeGammeSize, CArticle::kCodeGammeSize,
                      v.substr(2, 1).c_str());
        RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, ("TEE0000" + v).c_str());
      });
  }
  static Matrice Forme(Dlg& d) {
    Matrice m;
    EGrid& g = d.GetGrille();
    for (int c = 0; c < g.GetNbCols(); ++c) m.colonnes.push_back(g.GetColTitle(c).GetString());
    for (int row = 0; row < g.GetNbRows(); ++row) {
      m.lignes.push_back(g.GetRowTitle(row).GetString());
      m.cellules.emplace_back();
      for (int c = 0; c < g.GetNbCols(); ++c) {
        const bool grise = g.GetMsg()->GetStyleInLineCol(row, g.GetColId(c)) != nullptr;
        m.cellules.back().push_back(grise ? (g.GetCellText(row, c).IsEmpty() ? "#" : "#?") : g.GetCellText(row, c).GetString());
      }
    }
    return m;
  }
  // `texte` typed in the matrix cell of row `row`, column `colonne` (from
  // 1), through the cell's editor.
  static void Taper(Dlg& d, int row, uint32_t colonne, const char* texte) {
    EGrid& g = d.GetGrille();
    ASSERT_TRUE(g.SetFocus(row, colonne));
    ASSERT_TRUE(g.EditCurrent());
    auto* edition = qobject_cast<QLineEdit*>(g.GetEditor());
    ASSERT_NE(edition, nullptr);
    edition->selectAll();
    QTest::keyClicks(edition, texte);
    ASSERT_TRUE(g.SaveCurrent());
  }

  CFactureDoc* doc = nullptr;
  CFactureView* vue = nullptr;
  EGrid* grille = nullptr;
};

TEST_F(GenericVariantsTest, TwoAxesGiveOneLinePerVariantTypedWithItsQuantity) {
  ASSERT_GE(Generique(dossier.SocieteRecord(), "2;1"), 0);
  AjouterVariante("B", "L", CArticle::statutActif, [](uint8_t* a) { a[dict::Article::Option1.offset] = 0; });  // not bought
  Ouvrir(TypePiece::kCommandeFournisseur);
  Dlg d("TEE0000", Entete(), Chaine(), vue);
  d.Ouvrir();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Sélection des pièces d'achat"));
  EXPECT_EQ(d.GetNbVariantes(), 3);
  EXPECT_EQ(d.GetNbNiveaux(), 2);
  EXPECT_TRUE(d.GetOnglets()->isHidden());  // one depot
  // Sizes first, as the generic article orders its axes.
  const QModelIndex tous = Racine(d);
  ASSERT_TRUE(tous.isValid());
  EXPECT_EQ(Fils(tous), (std::vector<std::string>{"L", "M"}));
  EXPECT_EQ(Fils(Enfant(tous, 1)), (std::vector<std::string>{"B", "R"}));
  EXPECT_TRUE(d.IsMatrice());  // sizes by colours
  EXPECT_EQ(d.GetGrille().GetNbRows(), 2);
  EXPECT_EQ(d.GetColonnes().front(), L::Quantite.id);

  // The node "M": its two variants, titled by colour.
  d.GetArbre()->setCurrentIndex(Enfant(tous, 1));
  EXPECT_EQ(d.GetGrille().GetNbRows(), 2);
  EXPECT_EQ(d.GetLibelleCombinaison(), QStringLiteral("Tee-shirt (M)"));
  EXPECT_EQ(d.GetGrille().GetRowTitle(0).GetString(), std::string("B"));
  ASSERT_TRUE(Saisir(d, CodeVariante("R", "M"), L::Quantite, 2));
  ASSERT_TRUE(Saisir(d, CodeVariante("B", "M"), L::Quantite, 5));
  // Elsewhere the values stay; a quantity typed back to 0 gives no line.
  d.GetArbre()->setCurrentIndex(tous);
  ASSERT_TRUE(Saisir(d, CodeVariante("R", "L"), L::Quantite, 4));
  ASSERT_TRUE(Saisir(d, CodeVariante("R", "L"), L::Quantite, 0));
  d.accept();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  const Dlg::Lignes& lignes = d.GetResultat();
  ASSERT_EQ(lignes.size(), 2u);
  std::vector<std::pair<std::string, double>> vues;
  for (const auto& l : lignes) {
    vues.emplace_back(Texte(l, CLigne::kCodeArticle), Valeur(l, CLigne::kQuantite));
    EXPECT_EQ(l[CLigne::kTypeLigne], CLigne::kLigneArticle);
    EXPECT_EQ(std::memcmp(l.data(), Entete(), CPiece::kTailleIdentite), 0);
    EXPECT_EQ(Texte(l, CLigne::kCodeClasse4), "TEE0000");
    EXPECT_EQ(Texte(l, CLigne::kCodeTiers), "C1");
    EXPECT_EQ(Texte(l, CLigne::kCodeDepot), "1");  // the dossier's depot
  }
  EXPECT_EQ(vues, (std::vector<std::pair<std::string, double>>{{CodeVariante("B", "M"), 5}, {CodeVariante("R", "M"), 2}}));
  EXPECT_EQ(Texte(lignes[0], CLigne::kCodeClasse1), "B");
  EXPECT_EQ(Texte(lignes[0], CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse), "M");
}

TEST_F(GenericVariantsTest, AnnulerReturnsNoLineEvenAfterValuesWereTyped) {
  ASSERT_GE(Generique(dossier.SocieteRecord(), ""), 0);
  Ouvrir(TypePiece::kCommandeFournisseur);
  Dlg d("TEE0000", Entete(), Chaine(), vue);
  OnNextModal([&](QWidget*) {
    EXPECT_TRUE(Saisir(d, CodeVariante("R", "M"), L::Quantite, 3));
    d.reject();
  });
  EXPECT_EQ(d.exec(), QDialog::Rejected);
  EXPECT_TRUE(d.GetResultat().empty());
}

TEST_F(GenericVariantsTest, EachDepotWithAQuantityGivesItsLineWhateverTabIsShown) {
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  ASSERT_GE(Generique(dossier.SocieteRecord(), ""), 0);
  Ouvrir(TypePiece::kCommandeFournisseur);
  const std::string rm = CodeVariante("R", "M");
  {
    Dlg d("TEE0000", Entete(), Chaine(), vue);
    ASSERT_EQ(d.GetNbDepots(), 2);
    d.SetDepotCourant("2");
    d.Ouvrir();
    EXPECT_FALSE(d.GetOnglets()->isHidden());
    EXPECT_EQ(d.GetOnglets()->count(), 2);
    EXPECT_EQ(d.GetOnglets()->currentIndex(), 1);
    ASSERT_TRUE(Saisir(d, rm, L::Quantite, 3));
    // The other tab: the same rows, with that depot's values.
    d.GetOnglets()->setCurrentIndex(0);
    EXPECT_EQ(d.GetDepotCourant(), 0);
    ASSERT_EQ(d.GetGrille().GetNbRows(), 2);  // the node of size M, where it was typed
    d.GetGrille().SetFocus(d.GetCodeVariante(0) == Chaine(rm.c_str()) ? 0 : 1, L::Quantite.id);
    EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<uint8_t*>(d.GetGrille().GetBuffer()), Decalage(d.GetGrille(), L::Quantite)), 0);
    ASSERT_TRUE(Saisir(d, rm, L::Quantite, 4));
    d.accept();
    ASSERT_EQ(d.GetResultat().size(), 2u);
    EXPECT_EQ(Texte(d.GetResultat()[0], CLigne::kCodeDepot), "1");
    EXPECT_DOUBLE_EQ(Valeur(d.GetResultat()[0], CLigne::kQuantite), 4);
    EXPECT_EQ(Texte(d.GetResultat()[1], CLigne::kCodeDepot), "2");
    EXPECT_DOUBLE_EQ(Valeur(d.GetResultat()[1], CLigne::kQuantite), 3);
  }
  // A depot taken out: the last of its code, never the only one left; an
  // unknown depot asked first gives the first.
  Dlg d("TEE0000", Entete(), Chaine(), vue);
  d.SetDepotCourant("9");
  EXPECT_EQ(d.GetDepotCourant(), 0);
  d.RetirerDepot("9");
  EXPECT_EQ(d.GetNbDepots(), 2);
  d.RetirerDepot("1");
  ASSERT_EQ(d.GetNbDepots(), 1);
  EXPECT_EQ(d.GetCodeDepot(0), Chaine("2"));
  d.RetirerDepot("2");
  EXPECT_EQ(d.GetNbDepots(), 1);
  d.Ouvrir();
  EXPECT_TRUE(d.GetOnglets()->isHidden());
}

TEST_F(GenericVariantsTest, ASaleOffersItsActiveVariantsAndANetPriceTypedGivesTheDiscountRate) {
  ASSERT_GE(Generique(dossier.SocieteRecord(), ""), 0);
  AjouterVariante("B", "L", CArticle::statutSommeil);
  Ouvrir(TypePiece::kFacture);
  Dlg d("TEE0000", Entete(), Chaine(), vue);
  d.Ouvrir();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Sélection des pièces de vente"));
  EXPECT_EQ(d.GetNbVariantes(), 3);
  const std::string rm = CodeVariante("R", "M");
  ASSERT_TRUE(Saisir(d, rm, L::PxUnitHT, 100));
  const struct {
    double net, taux;
  } cas[] = {{80, 20}, {100, 0}, {125, -25}};
  for (const auto& c : cas) {
    ASSERT_TRUE(Saisir(d, rm, L::PxNetHT, c.net));
    EXPECT_NEAR(RecordGet<double>(static_cast<uint8_t*>(d.GetGrille().GetBuffer()), Decalage(d.GetGrille(), L::TauxRemise)), c.taux, 1e-9)
        << c.net;
  }
  // A caller's title is the caption.
  Dlg titre("TEE0000", Entete(), "Facture 12", vue);
  titre.Ouvrir();
  EXPECT_EQ(titre.windowTitle(), QStringLiteral("Facture 12"));
}

TEST_F(GenericVariantsTest, ThreeLevelsOpenOnTheFirstValueOfTheFirstLevel) {
  TroisAxes({"RMA", "BMA"});
  Ouvrir(TypePiece::kCommandeFournisseur);
  Dlg d("TEE0000", Entete(), Chaine(), vue);
  d.Ouvrir();
  EXPECT_EQ(d.GetNbNiveaux(), 3);
  const QModelIndex tous = Racine(d);
  ASSERT_EQ(d.GetArbre()->currentIndex(), Enfant(tous, 0));
  EXPECT_EQ(Enfant(tous, 0).data().toString(), QStringLiteral("B"));
  EXPECT_EQ(Forme(d), (Matrice{{"M"}, {"A"}, {{"0.000"}}}));
  EXPECT_EQ(d.GetLibelleCombinaison(), QStringLiteral("Tee-shirt (B)"));
}

// The grid's form by node: a matrix of the next two levels while two or
// more remain below the node (a crossing without variant greyed, empty and
// read-only), else the list of the variants.
struct CasForme {
  bool troisAxes;
  std::vector<int> noeud;             // child indexes from the root
  GenericVariantsTest::Matrice forme;  // nothing: the list
};
class VariantFormTest : public GenericVariantsTest, public testing::WithParamInterface<CasForme> {};

TEST_P(VariantFormTest, TheMatrixCrossesTheNextTwoLevelsWhileTwoRemainBelowTheNode) {
  const CasForme& c = GetParam();
  if (c.troisAxes)
    TroisAxes({"BMA", "BMC", "BLA", "RMA"});
  else
    ASSERT_GE(Generique(dossier.SocieteRecord(), "2;1"), 0);
  Ouvrir(TypePiece::kCommandeFournisseur);
  Dlg d("TEE0000", Entete(), Chaine(), vue);
  d.Ouvrir();
  QModelIndex noeud = Racine(d);
  for (const int i : c.noeud) noeud = Enfant(noeud, i);
  d.GetArbre()->setCurrentIndex(noeud);
  EXPECT_EQ(d.IsMatrice(), !c.forme.lignes.empty());
  EXPECT_EQ(d.GetChoixValeur()->isVisibleTo(&d), d.IsMatrice());
  if (d.IsMatrice()) {
    EXPECT_EQ(Forme(d), c.forme);
  } else {
    EXPECT_FALSE(d.GetCodeVariante(0).IsEmpty());
    EXPECT_EQ(d.GetGrille().GetColId(0), L::Quantite.id);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ByAxesAndNode, VariantFormTest,
    testing::Values(CasForme{false, {}, {{"L", "M"}, {"B", "R"}, {{"#", "0.000"}, {"0.000", "0.000"}}}}, CasForme{false, {1}, {}},
                    CasForme{true, {}, {{"B", "R"}, {"L", "M"}, {{"0.000", "0.000"}, {"#", "0.000"}}}},
                    CasForme{true, {0}, {{"L", "M"}, {"A", "C"}, {{"0.000", "#"}, {"0.000", "0.000"}}}},
                    CasForme{true, {0, 1}, {}}));

// A quantity typed in a cell goes to every variant at its crossing, as the
// list shows it, and the matrix shows what the list typed; the lines are
// those of the list form.
TEST_F(GenericVariantsTest, TheMatrixStoresTheQuantitiesTheListShowsAndTheReverse) {
  TroisAxes({"BMA", "BMC", "BLA", "RMA"});
  Ouvrir(TypePiece::kCommandeFournisseur);
  Dlg d("TEE0000", Entete(), Chaine(), vue);
  d.show();
  d.Ouvrir();
  // Opened on "B": sizes by cups; L-C has no variant.
  ASSERT_TRUE(d.IsMatrice());
  EXPECT_EQ(d.GetGrille().GetMsg()->IsEditCol(1), 1);
  d.GetGrille().SetFocus(0, 2);
  EXPECT_EQ(d.GetGrille().GetMsg()->IsEditCol(2), 0);
  EXPECT_FALSE(d.GetGrille().EditCurrent());
  Taper(d, 1, 1, "3");  // M-A
  // The root: colours by sizes; B-M holds two variants, now different.
  const QModelIndex tous = Racine(d);
  d.GetArbre()->setCurrentIndex(tous);
  EXPECT_EQ(Forme(d), (Matrice{{"B", "R"}, {"L", "M"}, {{"0.000", ""}, {"#", "0.000"}}}));
  Taper(d, 0, 2, "2");  // B-M: both cups
  EXPECT_EQ(Forme(d).cellules[0][1], "2.000");
  // The list of B-M shows them.
  d.GetArbre()->setCurrentIndex(Enfant(Enfant(tous, 0), 1));
  ASSERT_FALSE(d.IsMatrice());
  ASSERT_EQ(d.GetGrille().GetNbRows(), 2);
  for (int row = 0; row < 2; ++row) EXPECT_EQ(d.GetGrille().GetCellText(row, 0), Chaine("2.000")) << row;
  ASSERT_TRUE(Saisir(d, "TEE0000BMC", L::Quantite, 4));
  d.GetArbre()->setCurrentIndex(Enfant(tous, 0));
  EXPECT_EQ(Forme(d), (Matrice{{"L", "M"}, {"A", "C"}, {{"0.000", "#"}, {"2.000", "4.000"}}}));
  d.accept();
  std::vector<std::pair<std::string, double>> lignes;
  for (const auto& l : d.GetResultat()) lignes.emplace_back(Texte(l, CLigne::kCodeArticle), Valeur(l, CLigne::kQuantite));
  EXPECT_EQ(lignes, (std::vector<std::pair<std::string, double>>{{"TEE0000BMA", 2}, {"TEE0000BMC", 4}}));
}

// The value list chooses what the cells show and take; a value typed there
// is recomputed as in the list (a net price gives the discount rate).
TEST_F(GenericVariantsTest, TheValueListChoosesWhatTheMatrixCellsShowAndTake) {
  ASSERT_GE(Generique(dossier.SocieteRecord(), "2;1"), 0);
  Ouvrir(TypePiece::kCommandeFournisseur);
  Dlg d("TEE0000", Entete(), Chaine(), vue);
  d.show();
  d.Ouvrir();
  ASSERT_TRUE(d.IsMatrice());
  QComboBox* choix = d.GetChoixValeur();
  std::vector<uint32_t> entrees;
  for (int i = 0; i < choix->count(); ++i) entrees.push_back(choix->itemData(i).toUInt());
  EXPECT_EQ(entrees, d.GetColonnes());
  EXPECT_EQ(choix->currentIndex(), 0);
  const auto indexDe = [&](uint32_t id) { return static_cast<int>(std::find(entrees.begin(), entrees.end(), id) - entrees.begin()); };
  choix->setCurrentIndex(indexDe(L::PxUnitHT.id));
  Taper(d, 1, 2, "100");  // M-R
  choix->setCurrentIndex(indexDe(L::PxNetHT.id));
  Taper(d, 1, 2, "80");
  choix->setCurrentIndex(indexDe(L::TauxRemise.id));
  EXPECT_EQ(d.GetGrille().GetCellText(1, 1).ToDouble(), 20);
  // The quantities are untouched.
  choix->setCurrentIndex(indexDe(L::Quantite.id));
  EXPECT_EQ(Forme(d).cellules, (std::vector<std::vector<std::string>>{{"#", "0.000"}, {"0.000", "0.000"}}));
  Taper(d, 1, 2, "1");
  d.accept();
  ASSERT_EQ(d.GetResultat().size(), 1u);
  EXPECT_EQ(Texte(d.GetResultat()[0], CLigne::kCodeArticle), CodeVariante("R", "M"));
  EXPECT_DOUBLE_EQ(Valeur(d.GetResultat()[0], CLigne::kPxNetHT), 80);
  EXPECT_DOUBLE_EQ(Valeur(d.GetResultat()[0], CLigne::kTauxRemise), 20);
}

// An inventory's matrix: the stock figures add up the variants at a
// crossing and cannot be typed; the counted quantity, shown first, is
// shown only where the variants share it.
TEST_F(GenericVariantsTest, AnInventorysMatrixSumsTheStockAndShowsTheCountedQuantityTheVariantsShare) {
  TroisAxes({"BMA", "BMC", "BLA", "RMA"});
  EntrerStock("TEE0000BMA", "1", 2);
  EntrerStock("TEE0000BMC", "1", 3);
  EntrerStock("TEE0000BLA", "1", 4);
  std::vector<uint8_t> entete(CPiece::kTailleRecord, 0);
  entete[0] = TypePiece::kInventaire;
  Dlg d("TEE0000", entete.data(), "Inventaire", nullptr);
  d.Ouvrir();
  d.GetArbre()->setCurrentIndex(Racine(d));
  ASSERT_TRUE(d.IsMatrice());
  EXPECT_EQ(d.GetChoixValeur()->currentData().toUInt(), L::Quantite.id);
  EXPECT_EQ(Forme(d), (Matrice{{"B", "R"}, {"L", "M"}, {{"4.000", ""}, {"#", "0.000"}}}));
  d.GetChoixValeur()->setCurrentIndex(0);
  ASSERT_EQ(d.GetChoixValeur()->currentData().toUInt(), L::StockTheorique.id);
  EXPECT_EQ(Forme(d).cellules, (std::vector<std::vector<std::string>>{{"4.000", "5.000"}, {"#", "0.000"}}));
  ASSERT_TRUE(d.GetGrille().SetFocus(0, 2));
  EXPECT_EQ(d.GetGrille().GetMsg()->IsEditCol(2), 0);
}

// The VAT code's cells choose among the company's rates: the list's cell
// stores the code picked; the matrix's shows the rate and gives its code
// to the variants at the crossing.
TEST_F(GenericVariantsTest, TheVatCodeCellsChooseAmongTheCompanysRates) {
  ASSERT_GE(Generique(dossier.SocieteRecord(), "2;1"), 0);
  Ouvrir(TypePiece::kCommandeFournisseur);
  CSociete* societe = facture::Societe();
  ASSERT_NE(societe, nullptr);
  QComboBox taux;
  societe->RemplirComboTVA(&taux);
  ASSERT_GE(taux.count(), 2);
  const int dernier = taux.count() - 1;
  const int code = taux.itemData(dernier).toInt();
  Dlg d("TEE0000", Entete(), Chaine(), vue);
  d.show();
  d.Ouvrir();
  EGrid& g = d.GetGrille();
  const auto choisir = [&](int item) {
    ASSERT_TRUE(g.EditCurrent());
    auto* liste = dynamic_cast<EComboDepart*>(g.GetEditor());
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->count(), taux.count());
    for (int i = 0; i < taux.count(); ++i) EXPECT_EQ(liste->itemText(i), taux.itemText(i));
    liste->setCurrentIndex(item);
    emit liste->activated(item);
    ASSERT_TRUE(g.SaveCurrent());
  };
  // The matrix, showing the VAT code: M-R takes the last rate.
  const std::vector<uint32_t>& valeurs = d.GetColonnes();
  d.GetChoixValeur()->setCurrentIndex(
      static_cast<int>(std::find(valeurs.begin(), valeurs.end(), L::CodeTVA.id) - valeurs.begin()));
  ASSERT_TRUE(g.SetFocus(1, 2));
  choisir(dernier);
  EXPECT_EQ(g.GetCellText(1, 1), FromQString(taux.itemText(dernier)));
  // The list of size M: its VAT column holds the code.
  d.GetArbre()->setCurrentIndex(Enfant(Racine(d), 1));
  ASSERT_FALSE(d.IsMatrice());
  const int rm = d.GetCodeVariante(0) == Chaine(CodeVariante("R", "M").c_str()) ? 0 : 1;
  ASSERT_TRUE(g.SetFocus(rm, L::CodeTVA.id));
  EXPECT_EQ(static_cast<uint8_t*>(g.GetBuffer())[Decalage(g, L::CodeTVA)], code);
  ASSERT_TRUE(g.SetFocus(1 - rm, L::CodeTVA.id));
  choisir(dernier);
  EXPECT_EQ(static_cast<uint8_t*>(g.GetBuffer())[Decalage(g, L::CodeTVA)], code);
}

// OK builds the lines as the tree saves its changes: a variant gone
// meanwhile stops it, the dialog says so and stays open, with no line.
TEST_F(GenericVariantsTest, OkStaysOpenAndSaysSoWhenTheLinesCannotBeBuilt) {
  ASSERT_GE(Generique(dossier.SocieteRecord(), ""), 0);
  Ouvrir(TypePiece::kCommandeFournisseur);
  Dlg d("TEE0000", Entete(), Chaine(), vue);
  d.show();
  d.Ouvrir();
  const std::string rm = CodeVariante("R", "M"), bm = CodeVariante("B", "M");
  ASSERT_TRUE(Saisir(d, bm, L::Quantite, 1));
  ASSERT_TRUE(Saisir(d, rm, L::Quantite, 2));
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = {};
  std::strncpy(cle, rm.c_str(), sizeof cle - 1);
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  ASSERT_TRUE(articles.DeleteOne());
  const size_t avant = Messages().size();
  d.accept();
  ASSERT_EQ(Messages().size(), avant + 1);
  EXPECT_EQ(Messages().back().content, ::Texte(Dlg::kLignesNonPreparees));
  EXPECT_TRUE(d.isVisible());
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_TRUE(d.GetResultat().empty());
  d.reject();
  EXPECT_TRUE(d.GetResultat().empty());
}

TEST_F(GenericVariantsTest, AGenericArticleWithoutVariantsShowsNoGridAndGivesNoLine) {
  ASSERT_GE(Generique(dossier.SocieteRecord(), "", false), 0);
  Ouvrir(TypePiece::kCommandeFournisseur);
  Dlg d("TEE0000", Entete(), Chaine(), vue);
  d.Ouvrir();
  EXPECT_EQ(d.GetNbVariantes(), 0);
  EXPECT_EQ(d.GetGrille().GetNbRows(), 0);
  d.accept();
  EXPECT_TRUE(d.GetResultat().empty());
}

// The lines view: who opens the dialog, and what its lines become.
TEST_F(GenericVariantsTest, AGenericArticleChosenOnALineOpensItsVariantsWhereTheDocumentAsks) {
  ASSERT_GE(Generique(dossier.SocieteRecord(), ""), 0);
  AjouterArticle("A1", CArticle::statutActif, CArticle::typeSimple, 0);
  const struct {
    uint8_t type;
    bool grossiste;
    const char* code;
    bool demande;
  } cas[] = {
      {TypePiece::kCommandeFournisseur, false, "TEE0000", true},
      {TypePiece::kFacture, true, "TEE0000", true},
      {TypePiece::kFacture, false, "TEE0000", false},  // one value per axis is asked instead
      {TypePiece::kCommandeFournisseur, false, "A1", false},
      {TypePiece::kCommandeFournisseur, false, "TEE00000", false},  // longer than a generic code
      {TypePiece::kCommandeFournisseur, false, "", false},
  };
  for (const auto& c : cas) {
    Ouvrir(c.type);
    vue->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CFactureView::IDC_GROSSISTE))->setChecked(c.grossiste);
    EXPECT_EQ(vue->IsModeGrossiste(), c.grossiste);
    ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
    ASSERT_TRUE(grille->BeginCellEdit());
    EXPECT_EQ(vue->GetMsg().DemanderVariantes(c.code), c.demande) << c.code;
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<uint8_t*>(grille->GetBuffer()) + CLigne::kCodeClasse4),
                 c.demande ? "TEE0000" : "");
    // The dialog asked for opens on the generic article.
    Chaine titre;
    if (c.demande)
      OnNextModal([&titre](QWidget* modal) {
        titre = FromQString(modal->windowTitle());
        static_cast<QDialog*>(modal)->reject();
      });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(titre.IsEmpty(), !c.demande);
    grille->CancelCurrent();
    modele->CloseAllDocuments(false);
  }
}

TEST_F(GenericVariantsTest, TheLinesChosenGoIntoTheWorkingCopyInPlaceOfTheLineAndAnnulerAddsNone) {
  ASSERT_GE(Generique(dossier.SocieteRecord(), ""), 0);
  Ouvrir(TypePiece::kCommandeFournisseur);
  const std::string rm = CodeVariante("R", "M"), bm = CodeVariante("B", "M");

  // Annuler: the entry of the line is cancelled, nothing is added.
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  ChoisirGenerique();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(LignesCopie().empty());
  EXPECT_FALSE(grille->IsModifyLineState());

  // OK: the lines typed, in the working copy only.
  OnNextModal([&](QWidget* modal) {
    auto* d = static_cast<Dlg*>(modal);
    EXPECT_TRUE(Saisir(*d, rm, L::Quantite, 2));
    EXPECT_TRUE(Saisir(*d, bm, L::Quantite, 1));
    d->accept();
  });
  ChoisirGenerique();
  QCoreApplication::sendPostedEvents();
  const auto lignes = LignesCopie();
  EXPECT_EQ(lignes, (std::vector<std::pair<std::string, double>>{{bm, 1}, {rm, 2}}));
  EXPECT_EQ(grille->GetFocusCol(), CFactureMsg::colArticle);
  CLigne stockees;
  EXPECT_LT(stockees.GetFirst(0), 0);

  // A generic code typed in the cell does the same.
  ASSERT_TRUE(grille->SetFocus(grille->GetNbRows() - 1, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  RecordPutText(static_cast<uint8_t*>(grille->GetBuffer()), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "TEE0000");
  OnNextModal([&](QWidget* modal) {
    auto* d = static_cast<Dlg*>(modal);
    EXPECT_TRUE(Saisir(*d, rm, L::Quantite, 7));
    d->accept();
  });
  EXPECT_EQ(vue->GetMsg().OnOpenList(CFactureMsg::colArticle, nullptr), -1);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(LignesCopie().size(), 3u);
}

}  // namespace
