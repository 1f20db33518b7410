// The lines page of a document window: its columns and their key, the
// type lock it holds, articles chosen in a list, prepared lines put in
// place of a line, package totals, sub-totals kept in step when lines are
// inserted and moved.
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <QCheckBox>

#include <QAbstractButton>
#include <QAbstractItemView>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "management/editor/FactureDocOutils.h"
#include <QComboBox>
#include "base/ELockFile.h"
#include "data/CLockDossier.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CPromo.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/parties/CFourn.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/ArtFourn.h"
#include "dict/Ligne.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureMDIChildWnd.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/CFactureView.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/CFichiersView.h"
#include "tests/management/editor/EditorFixture.h"
#include "tests/fixtures/FrenchFormats.h"
#include "tests/fixtures/QtWindows.h"

namespace lines_view_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class LinesViewTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    for (const char* code : {"A", "A2", "B", "C", "Z", "LOT", "EXIST"}) ASSERT_GE(Article(code, 0), 0);
  }
  void Ouvrir(uint8_t type, bool autoLiquidation = false) {
    CPieceEditorApp::Get().SetTypePiece(type);
    doc = modele->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    RecordPutText(R(doc->GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
    R(doc->GetCopie())[CPiece::kAutoLiquidation] = autoLiquidation;
    vue = doc->FindView<CFactureView>();
    ASSERT_NE(vue, nullptr);
    vue->CreerColonnes();
    vue->GetGrille().Reset();
  }
  static long Article(const char* code, double prix) {
    CArticle articles;
    articles.InitBuffer();
    uint8_t* a = R(articles);
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
    RecordPut<double>(a, CArticle::kPxAchat, prix);
    return articles.Insert();
  }
  // A prepared article line.
  static std::vector<uint8_t> Ligne(const char* code, double quantite, double prix) {
    std::vector<uint8_t> r(CLigne::kTailleRecord, 0);
    r[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(r.data(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, code);
    RecordPut<double>(r.data(), CLigne::kQuantite, quantite);
    RecordPut<double>(r.data(), CLigne::kPxUnitHT, prix);
    return r;
  }
  // The lines in key order: article code (designation for other kinds).
  std::vector<std::string> Codes() {
    CLigne& lignes = *doc->GetCopie().GetLignes();
    std::vector<std::string> codes;
    for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
      const uint8_t* l = R(lignes);
      codes.emplace_back(reinterpret_cast<const char*>(
          l + (l[CLigne::kTypeLigne] == CLigne::kLigneArticle ? CLigne::kCodeArticle : CLigne::kDesignation)));
    }
    return codes;
  }
  // The line records in key order.
  std::vector<std::vector<uint8_t>> Records() {
    CLigne& lignes = *doc->GetCopie().GetLignes();
    std::vector<std::vector<uint8_t>> records;
    for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
      records.emplace_back(R(lignes), R(lignes) + CLigne::kTailleRecord);
    return records;
  }
  // The document window shown on its lines page, the focus on the code of
  // the grid's last row; null when the focus could not go there.
  CFactureMDIChildWnd* MontrerLignes() {
    auto* frame = static_cast<CFactureMDIChildWnd*>(doc->GetFrame());
    frame->show();
    frame->activateWindow();
    frame->GetTabbedView()->SelectTab(1);
    EGrid& grille = vue->GetGrille();
    if (!grille.SetFocus(grille.GetNbRows() - 1, CFactureMsg::colArticle)) return nullptr;
    grille.GetWindow()->setFocus();
    // What the focus change posted runs before the first key, as between
    // a user's keys.
    QCoreApplication::processEvents();
    return frame;
  }
  // The document window closed, unmodified.
  void Fermer() {
    doc->SetModifiedFlag(false);
    doc->GetFrame()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static double Montant(const std::vector<uint8_t>& l) { return RecordGet<double>(l.data(), CLigne::kMontantHT); }

  CFactureDoc* doc = nullptr;
  CFactureView* vue = nullptr;
};

TEST_F(LinesViewTest, TheColumnsAreKeptPerTypeAndPriceBasisAndTheTypeIsLocked) {
  Ouvrir(TypePiece::kFactureFournisseur, true);
  EXPECT_TRUE(vue->HasTypeLock());
  // Held from every station, on a server dossier too.
  EXPECT_FALSE(CLockDossier(TypePiece::kFactureFournisseur, 0).IsLocked());
  const Chaine cle = vue->GetCleLayout();
  EXPECT_EQ(std::string(cle.GetString()).substr(cle.GetLength() - 11), "HTAutoLiqui");
  EGrid& grille = vue->GetGrille();
  std::vector<uint32_t> colonnes;
  for (int n = 0; n < grille.GetNbCols(); ++n) colonnes.push_back(grille.GetColId(n));
  EXPECT_EQ(colonnes, (std::vector<uint32_t>{CFactureMsg::colArticle, CFactureMsg::colDesignation,
                                             CFactureMsg::colQuantite, CFactureMsg::colNbPieces,
                                             CFactureMsg::colQteParPiece, CFactureMsg::colPxUnitHT,
                                             CFactureMsg::colTauxRemise, CFactureMsg::colPxNetHT,
                                             dict::Ligne::MontantHT.id, CFactureMsg::colTVA,
                                             dict::Ligne::CodeTVAOrigine.id}));
  // A sales document under reverse charge keeps the plain columns.
  doc->OnCloseDocument();
  Ouvrir(TypePiece::kFacture, true);
  EXPECT_EQ(std::string(vue->GetCleLayout().GetString()).find("AutoLiqui"), std::string::npos);
  EXPECT_EQ(vue->GetGrille().GetColId(vue->GetGrille().GetNbCols() - 1), dict::Ligne::CodeTVA.id);
}

// Every button and box beside a sale's lines says what it does, the
// wholesale mode's box under the composed article's button included.
TEST_F(LinesViewTest, EveryButtonOfTheLinesPageHasItsText) {
  Ouvrir(TypePiece::kFacture);
  ASSERT_NE(MontrerLignes(), nullptr);
  int boutons = 0;
  for (QAbstractButton* bouton : vue->findChildren<QAbstractButton*>()) {
    // The grid's own corner button aside.
    if (!bouton->isVisibleTo(vue) || qobject_cast<QAbstractItemView*>(bouton->parentWidget())) continue;
    ++boutons;
    EXPECT_FALSE(bouton->text().trimmed().isEmpty()) << bouton->objectName().toStdString();
  }
  EXPECT_GE(boutons, 9);
  auto* grossiste = vue->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CFactureView::IDC_GROSSISTE));
  ASSERT_NE(grossiste, nullptr);
  EXPECT_EQ(grossiste->text(), u"Mode grossiste"_qs);
  Fermer();
}

// With a second depot the lines page offers the depots by their codes and
// names as the dossier writes them, accents included.
TEST_F(LinesViewTest, TheDepotsComboNamesEveryDepotReadably) {
  CDepot depots;
  depots.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(depots.GetBuffer()), CDepot::kCode, CDepot::kCodeSize, "2");
  RecordPutText(static_cast<uint8_t*>(depots.GetBuffer()), CDepot::kLibelle, CDepot::kLibelleSize, "Entrep\xF4t");
  ASSERT_GE(depots.Insert(), 0);
  ASSERT_TRUE(CDepot::IsMultiDepots());
  Ouvrir(TypePiece::kFacture);
  ASSERT_NE(MontrerLignes(), nullptr);
  auto* combo = vue->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CFactureView::IDC_DEPOT));
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isVisibleTo(vue));
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  EXPECT_EQ(items, (QStringList{u"1 Dépôt principal"_qs, u"2 Entrepôt"_qs}));
  // A line's depot cell lists the same codes.
  QComboBox liste;
  facture::RemplirDepots(&liste);
  ASSERT_EQ(liste.count(), 2);
  EXPECT_EQ(liste.itemText(1), u"2"_qs);
  Fermer();
}

TEST_F(LinesViewTest, ArticlesChosenInTheListAreInsertedInTheOrderChosen) {
  const long a = Article("ALPHA", 1), b = Article("BETA", 2), c = Article("GAMMA", 3);
  ASSERT_GE(a, 0);
  Ouvrir(TypePiece::kFacture);
  ASSERT_EQ(vue->AjouterLignes({Ligne("EXIST", 1, 5)}, true), 1);
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  EXPECT_EQ(vue->InsererArticlesChoisis({c, a, b}), 3);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"GAMMA", "ALPHA", "BETA", "EXIST"}));
  EXPECT_FALSE(vue->GetMsg().IsInsertionLot());
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(LinesViewTest, PreparedLinesTakeThePlaceOfTheFocusedLineOrFollowIt) {
  Ouvrir(TypePiece::kFacture);
  ASSERT_EQ(vue->AjouterLignes({Ligne("A", 1, 10), Ligne("Z", 1, 10)}, true), 2);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "Z"}));
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  // In place of "A": its lines follow "A", which goes.
  EXPECT_EQ(vue->AjouterLignes({Ligne("A2", 1, 10), Ligne("", 1, 10), Ligne("B", 2, 10)}, false), 2);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"A2", "B", "Z"}));
  // Kept: after it.
  ASSERT_TRUE(vue->GetGrille().SetFocus(2));
  EXPECT_EQ(vue->AjouterLignes({Ligne("C", 1, 10)}, true), 1);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"A2", "B", "Z", "C"}));
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(doc->GetCopie()), CPiece::kTotalHTBrut), 50);
  // Nothing accepted: nothing changes, the current line stays.
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  EXPECT_EQ(vue->AjouterLignes({Ligne("", 1, 10)}, false), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"A2", "B", "Z", "C"}));
  EXPECT_FALSE(vue->GetMsg().IsInsertionLot());
}

TEST_F(LinesViewTest, APackageLineTakesTheTotalsOfItsComponents) {
  Ouvrir(TypePiece::kFacture);
  ASSERT_EQ(vue->AjouterLignes({Ligne("LOT", 3, 10)}, true), 1);
  CLigne& lignes = *doc->GetCopie().GetLignes();
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  EXPECT_TRUE(vue->AppliquerTotauxForfait(lignes, 120, 60));
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(lignes), CLigne::kPxUnitHT), 40);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(lignes), CLigne::kPxRevient), 20);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(doc->GetCopie()), CPiece::kTotalHTBrut), 120);
  // The same totals again change nothing; the cost alone is applied.
  EXPECT_FALSE(vue->AppliquerTotauxForfait(lignes, 120, 60));
  EXPECT_TRUE(vue->AppliquerTotauxForfait(lignes, 120, 90));
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(lignes), CLigne::kPxUnitHT), 40);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(lignes), CLigne::kPxRevient), 30);
}

TEST_F(LinesViewTest, SubTotalsFollowInsertionsAndMoves) {
  Ouvrir(TypePiece::kFacture);
  ASSERT_EQ(vue->AjouterLignes({Ligne("A", 1, 10), Ligne("B", 2, 10), Ligne("C", 1, 100)}, true), 3);
  EGrid& grille = vue->GetGrille();
  // Before "C": sums "A" and "B", amounts only.
  ASSERT_TRUE(grille.SetFocus(2));
  vue->InsererSousTotal(false, false);
  EXPECT_EQ(RecordGet<int16_t>(R(doc->GetCopie()), CPiece::kCompteurTotaux), 1);
  auto lignes = Records();
  ASSERT_EQ(lignes.size(), 4u);
  EXPECT_EQ(lignes[2][CLigne::kTypeLigne], CLigne::kLigneSousTotal);
  EXPECT_DOUBLE_EQ(Montant(lignes[2]), 30);
  EXPECT_DOUBLE_EQ(RecordGet<double>(lignes[2].data(), CLigne::kQuantite), 0);
  // Focused on a sub-total: the new one goes at the end, quantities too.
  ASSERT_TRUE(grille.SetFocus(2));
  vue->InsererSousTotal(true, false);
  lignes = Records();
  ASSERT_EQ(lignes.size(), 5u);
  EXPECT_EQ(lignes[4][CLigne::kTypeLigne], CLigne::kLigneSousTotal);
  EXPECT_DOUBLE_EQ(Montant(lignes[4]), 100);
  EXPECT_DOUBLE_EQ(RecordGet<double>(lignes[4].data(), CLigne::kQuantite), 1);

  // "C" up, above the first sub-total: it sums the three, the last none.
  ASSERT_TRUE(grille.SetFocus(3));
  vue->DeplacerLigne(true);
  EXPECT_EQ(Codes()[2], "C");
  lignes = Records();
  EXPECT_DOUBLE_EQ(Montant(lignes[3]), 130);
  EXPECT_EQ(grille.GetFocusRow(), 2);
  // "A", the first line, up: nothing moves.
  ASSERT_TRUE(grille.SetFocus(0));
  vue->DeplacerLigne(true);
  EXPECT_EQ(Codes()[0], "A");
  // "B" down past the sub-total: the first sums "A" and "C", the last "B".
  ASSERT_TRUE(grille.SetFocus(1));
  vue->DeplacerLigne(false);
  vue->DeplacerLigne(false);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "C", Codes()[2], "B", Codes()[4]}));
  lignes = Records();
  EXPECT_DOUBLE_EQ(Montant(lignes[2]), 110);
  EXPECT_DOUBLE_EQ(Montant(lignes[4]), 20);
  EXPECT_DOUBLE_EQ(RecordGet<double>(lignes[4].data(), CLigne::kQuantite), 2);
  // The last line down: after every other, in a group of its own.
  ASSERT_TRUE(grille.SetFocus(3));
  vue->DeplacerLigne(false);
  lignes = Records();
  EXPECT_EQ(Codes()[4], "B");
  EXPECT_EQ(RecordGet<int32_t>(lignes[4].data(), CLigne::kGroupe), RecordGet<int32_t>(lignes[3].data(), CLigne::kGroupe) + 1);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(LinesViewTest, TheMenuOfTheLinesFollowsTheDocumentTypeAndItsValidableState) {
  const auto etats = [&](QMenu* menu) {
    std::map<int, bool> actifs;
    std::function<void(QMenu*)> lire = [&](QMenu* m) {
      for (QAction* a : m->actions()) {
        if (a->menu()) lire(a->menu());
        else if (!a->isSeparator()) actifs[a->data().toInt()] = a->isEnabled();
      }
    };
    lire(menu);
    delete menu;
    return actifs;
  };
  Ouvrir(TypePiece::kFacture);
  doc->SetValidable(false);
  auto vente = etats(vue->GetMsg().CreerMenu(vue));
  EXPECT_FALSE(vente.at(20009));
  EXPECT_FALSE(vente.at(6282));
  EXPECT_TRUE(vente.at(5619));
  EXPECT_TRUE(vente.at(CFactureDoc::ID_FICHE_CLIENT));
  EXPECT_TRUE(vente.count(20562) && vente.count(CFactureDoc::ID_ECHEANCES) && vente.count(CFactureDoc::ID_REGLEMENTS));
  EXPECT_FALSE(vente.count(CFactureDoc::ID_FICHE_FOURNISSEUR));
  doc->SetValidable(true);
  EXPECT_TRUE(etats(vue->GetMsg().CreerMenu(vue)).at(20009));
  doc->OnCloseDocument();
  Ouvrir(TypePiece::kCommandeFournisseur);
  auto achat = etats(vue->GetMsg().CreerMenu(vue));
  EXPECT_FALSE(achat.count(20562) || achat.count(6282) || achat.count(CFactureDoc::ID_ECHEANCES));
  EXPECT_TRUE(achat.count(CFactureDoc::ID_FICHE_FOURNISSEUR));
  // Without the right, the article record is refused.
  EWistral::SetCurrentUser("SANS", {});
  EXPECT_FALSE(vue->OnCommande(5619));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().content, Texte(5805));
  EXPECT_EQ(Messages().back().icon, EAppServices::kTaskIconError);
}

TEST_F(LinesViewTest, MovesBetweenTheSameTwoLinesGoOnWhenTheHalvesRunOut) {
  const long a = Article("M1", 1), b = Article("M2", 1);
  Ouvrir(TypePiece::kFacture);
  ASSERT_EQ(vue->AjouterLignes({Ligne("Z", 1, 10)}, true), 1);
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  ASSERT_EQ(vue->InsererArticlesChoisis({a, b}), 2);
  // One group; the third line, moved up each time, halves the gap to the
  // first until none is left.
  for (int i = 0; i < 200; ++i) {
    const std::string troisieme = Codes()[2];
    ASSERT_TRUE(vue->GetGrille().SetFocus(2));
    vue->DeplacerLigne(true);
    ASSERT_EQ(Codes()[1], troisieme) << i;
  }
  const auto lignes = Records();
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(Codes().front(), "M1");
  for (size_t i = 1; i < lignes.size(); ++i) {
    const auto cle = [](const std::vector<uint8_t>& l) {
      return std::pair{RecordGet<int32_t>(l.data(), CLigne::kGroupe), RecordGet<double>(l.data(), CLigne::kPosition)};
    };
    EXPECT_LT(cle(lignes[i - 1]), cle(lignes[i]));
  }
}

TEST_F(LinesViewTest, TextLinesFirstSubTotalsDeletesAndBatchValues) {
  Ouvrir(TypePiece::kFacture);
  // A batch line keeps what it brought, even what the checks would clear.
  std::vector<uint8_t> a = Ligne("A", 1, 10);
  RecordPutText(a.data(), CLigne::kCodeRepresentant, dict::Ligne::CodeRepresentant.width, "XX9");
  ASSERT_EQ(vue->AjouterLignes({a, Ligne("B", 1, 20)}, true), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(Records()[0].data() + CLigne::kCodeRepresentant), "XX9");
  EGrid& grille = vue->GetGrille();
  // Before the first line, a sub-total sums nothing.
  ASSERT_TRUE(grille.SetFocus(0));
  vue->InsererSousTotal(false, false);
  ASSERT_EQ(Records().size(), 3u);
  EXPECT_EQ(Records()[0][CLigne::kTypeLigne], CLigne::kLigneSousTotal);
  EXPECT_DOUBLE_EQ(Montant(Records()[0]), 0);
  EXPECT_EQ(Codes()[0], std::string(Texte(4659).GetString()));
  // One at the end sums both; deleting "B" takes it out.
  ASSERT_TRUE(grille.SetFocus(3));
  vue->InsererSousTotal(false, false);
  EXPECT_DOUBLE_EQ(Montant(Records()[3]), 30);
  ASSERT_TRUE(grille.SetFocus(2));
  vue->SupprimerLignes();
  ASSERT_EQ(Records().size(), 3u);
  EXPECT_DOUBLE_EQ(Montant(Records()[2]), 10);
  // A text line before the focused line, typed in its designation.
  ASSERT_TRUE(grille.SetFocus(1));
  vue->InsererTexte();
  EXPECT_EQ(grille.GetFocusLine(), EGrid::lineInserted);
  EXPECT_EQ(grille.GetFocusCol(), CFactureMsg::colDesignation);
  RecordPutText(static_cast<uint8_t*>(grille.GetBuffer()), CLigne::kDesignation, CLigne::kTailleDesignation, "Note");
  vue->GetMsg().OnModifyControl(CFactureMsg::colDesignation, 0);
  ASSERT_TRUE(grille.SaveCurrent());
  ASSERT_EQ(Records().size(), 4u);
  EXPECT_EQ(Records()[1][CLigne::kTypeLigne], CLigne::kLigneTexte);
  EXPECT_EQ(Codes()[1], "Note");
  EXPECT_EQ(vue->GetMsg().GetGenreSuivant(), CLigne::kLigneArticle);
}

TEST_F(LinesViewTest, AListPostsItsChoiceByValueAndSalesLinesTakeTheirFirstValidPromotion) {
  const long alpha = Article("ALPHA", 1), beta = Article("BETA", 2);
  ASSERT_GE(beta, 0);
  Ouvrir(TypePiece::kFacture);
  // Ten per cent on ALPHA and on A at the document's date.
  const EDate date = RecordGet<EDate>(R(doc->GetCopie()), CPiece::kDatePiece);
  CPromo promos;
  promos.InitBuffer();
  RecordPutText(R(promos), CPromo::kCodePromo, CPromo::kCodePromoSize, "P10");
  R(promos)[CPromo::kTypePromo] = 0;
  RecordPut<double>(R(promos), CPromo::kValeurPromo, 10);
  RecordPut<EDate>(R(promos), CPromo::kDateDebut, date);
  RecordPut<EDate>(R(promos), CPromo::kDateFin, date);
  ASSERT_GE(promos.Insert(), 0);
  for (const char* article : {"ALPHA", "A"}) {
    CPromItem items;
    items.InitBuffer();
    RecordPutText(R(items), CPromItem::kCodePromo, CPromo::kCodePromoSize, "P10");
    R(items)[CPromItem::kTypeItem] = CPromItem::itemArticle;
    RecordPutText(R(items), CPromItem::kCodeItem, CPromItem::kCodeItemSize, article);
    ASSERT_GE(items.Insert(), 0);
  }
  CArtFourn references;
  references.InitBuffer();
  RecordPutText(R(references), CArtFourn::kCodeArticle, CArtFourn::kCodeArticleSize, "A");
  RecordPutText(R(references), dict::ArtFourn::CodeFournisseur.offset, dict::ArtFourn::CodeFournisseur.width, "F1");
  RecordPutText(R(references), CArtFourn::kRefFournisseur, CArtFourn::kRefFournisseurSize, "REF-A");
  const long reference = references.Insert();
  ASSERT_GE(reference, 0);
  const auto promo = [](const std::vector<uint8_t>& l) {
    return std::string(reinterpret_cast<const char*>(l.data() + CLigne::kCodePromo)) + "/" +
           std::to_string(static_cast<int>(RecordGet<double>(l.data(), CLigne::kTauxRemise)));
  };
  const auto poster = [&](uint32_t colonne, std::vector<int32_t> positions) {
    EEditCombo combo(static_cast<int>(colonne), nullptr);
    QCoreApplication::postEvent(vue, new EChosenRecords(std::move(positions), reinterpret_cast<intptr_t>(&combo)));
    QCoreApplication::processEvents();
  };

  // Records of another cell's list insert nothing.
  poster(CFactureMsg::colQuantite, {static_cast<int32_t>(alpha)});
  EXPECT_TRUE(Codes().empty());
  // Articles of the code's list, in the order chosen; ALPHA takes its promotion.
  poster(CFactureMsg::colArticle, {static_cast<int32_t>(alpha), static_cast<int32_t>(beta)});
  ASSERT_EQ(Codes(), (std::vector<std::string>{"ALPHA", "BETA"}));
  EXPECT_EQ(promo(Records()[0]), "P10/10");
  EXPECT_EQ(promo(Records()[1]), "/0");
  EXPECT_FALSE(vue->GetMsg().IsInsertionLot());
  // A supplier's reference: its article with the reference, no promotion.
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  poster(CFactureMsg::colRefFournisseur, {static_cast<int32_t>(reference)});
  ASSERT_EQ(Codes(), (std::vector<std::string>{"A", "ALPHA", "BETA"}));
  EXPECT_STREQ(reinterpret_cast<const char*>(Records()[0].data() + CLigne::kRefFournisseur), "REF-A");
  EXPECT_EQ(promo(Records()[0]), "/0");
}

TEST_F(LinesViewTest, ASaleShowingTheSupplierReferenceTurnsTheReferenceFlagOnWhileItsPageLives) {
  EAppServices* app = EAppServices::Get();
  ASSERT_NE(app, nullptr);
  // The column kept in the layout of the document type: `type` opened again.
  const auto avecReference = [&](uint8_t type) {
    Ouvrir(type);
    EXPECT_FALSE(app->IsColonneRefFournisseur());
    EGrid& grille = vue->GetGrille();
    EXPECT_TRUE(grille.AddCol(CFactureMsg::colRefFournisseur, Chaine(), 60));
    GLayoutSettings layout;
    layout.Load(vue->GetCleLayout(), &grille);
    layout.SaveGrid(ShapeOfGrid(grille), 0);
    Fermer();
    Ouvrir(type);
  };
  avecReference(TypePiece::kFacture);
  EXPECT_TRUE(app->IsColonneRefFournisseur());
  Fermer();
  EXPECT_FALSE(app->IsColonneRefFournisseur());
  // A purchase with the same column leaves it off.
  avecReference(TypePiece::kFactureFournisseur);
  EXPECT_FALSE(app->IsColonneRefFournisseur());
}

// The stock and the totals are written as the dossier writes its numbers,
// with the French decimal comma.
TEST_F(LinesViewTest, TheLinesPageShowsTheStockOfItsLinesArticleInTheMainFramesStatusBarWhileItIsShown) {
  const FrenchFormats french;
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = "A";
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  RecordPut<double>(R(articles), CArticle::kQteEntrees, 5);
  ASSERT_GE(articles.Update(), 0);
  Ouvrir(TypePiece::kFacture);
  // Without a main frame there is no pane.
  vue->OnActivateView(true, nullptr);
  EXPECT_EQ(vue->GetIndicateurStock(), nullptr);
  QMainWindow principale;
  const auto panes = [&] { return principale.statusBar()->findChildren<QLabel*>(QStringLiteral("ctl6113")).size(); };
  // The lines tab shown, the header tab shown again.
  auto* onglets = static_cast<CFactureMDIChildWnd*>(doc->GetFrame())->GetTabbedView();
  onglets->SelectTab(1);
  ASSERT_EQ(onglets->GetActivePage(), vue);
  ASSERT_EQ(panes(), 1);
  // Above the lines, the party chosen in the header after the page was made.
  const QString nom = QString::fromUtf8(
      reinterpret_cast<const char*>(R(doc->GetCopie()) + dict::Piece::NomTiers.offset),
      static_cast<int>(strnlen(reinterpret_cast<const char*>(R(doc->GetCopie()) + dict::Piece::NomTiers.offset),
                               dict::Piece::NomTiers.width)));
  ASSERT_FALSE(nom.isEmpty());
  EXPECT_EQ(vue->GetBoutonTiers()->text(), nom);
  QLabel* pane = vue->GetIndicateurStock();
  EXPECT_EQ(pane->width(), 200);
  const auto stock = [](double q) {
    return QStringLiteral("Stock Actuel : ") +
           QString::number(q, 'f', EAppServices::CurrentDecimals().quantities).replace(u'.', u',');
  };
  EXPECT_EQ(pane->text(), stock(0));
  vue->OnActivateView(true, nullptr);
  EXPECT_EQ(panes(), 1);
  // The focus on a line of A: its stock.
  ASSERT_EQ(vue->AjouterLignes({Ligne("A", 1, 5)}, true), 1);
  ASSERT_TRUE(vue->GetGrille().SetFocus(1));
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  EXPECT_EQ(pane->text(), stock(5));
  const QString cinq = QString::number(5.0, 'f', EAppServices::CurrentDecimals().amounts).replace(u'.', u',');
  EXPECT_EQ(ToQString(vue->GetTexteTotal(0)), cinq);
  onglets->SelectTab(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(panes(), 0);
  EXPECT_EQ(vue->GetIndicateurStock(), nullptr);
}

// A line typed and left in its cell, the cell's editor still open, goes
// into the document that closing the window saves (an invoice, a credit
// note, a supplier order); a line the grid refuses stops the save instead,
// the window and what was typed kept.
TEST_F(LinesViewTest, ALineLeftInItsCellIsSavedWithTheDocumentOrStopsTheSave) {
  EffetsTiers effets;
  CFourn fournisseurs;
  fournisseurs.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(fournisseurs) + CFourn::kCode), "F1");
  ASSERT_GE(fournisseurs.Insert(), 0);
  const auto lignesStockees = [](uint8_t type) {
    std::vector<std::string> codes;
    CLigne lignes;
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext())
      if (R(lignes)[CLigne::kTypeLigne] == CLigne::kLigneArticle && R(lignes)[CLigne::kTypePiece] == type)
        codes.push_back(reinterpret_cast<const char*>(R(lignes) + CLigne::kCodeArticle) + std::string("|") +
                        std::to_string(static_cast<int>(RecordGet<double>(R(lignes), CLigne::kQuantite))));
    return codes;
  };
  // Keys to what holds the focus: the cell's editor, else the grid.
  const auto type = [this](const char* keys) {
    for (const char* k = keys; *k; ++k) {
      EGrid& g = vue->GetGrille();
      QWidget* focus = g.GetEditor() ? g.GetEditor() : g.GetWindow();
      if (*k == '\t') QTest::keyClick(focus, Qt::Key_Tab);
      else QTest::keyClick(focus, *k);
      QCoreApplication::processEvents();
    }
  };
  struct Cas {
    const char* nom;
    uint8_t type;
    const char* tiers;
    const char* touches;
    std::vector<std::string> lignes;  // stored; empty: the save refused
  };
  const Cas cas[] = {
      {"invoice", TypePiece::kFacture, "C1", "B\t\t3\t", {"A|1", "B|3"}},
      {"credit note", TypePiece::kFacture, "C1", "B\t\t-3\t", {"A|-1", "B|-3"}},
      {"supplier order", TypePiece::kCommandeFournisseur, "F1", "B\t\t3\t", {"A|1", "B|3"}},
      {"refused line", TypePiece::kFacture, "C1", "NOPE\t\t3\t", {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    dossier.Messages().Clear();
    CPiece pieces;
    long avant = 0;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) ++avant;
    const std::vector<std::string> dejaStockees = lignesStockees(c.type);
    Ouvrir(c.type);
    RecordPutText(R(doc->GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, c.tiers);
    doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
    const bool avoir = std::string(c.nom) == "credit note";
    ASSERT_EQ(vue->AjouterLignes({Ligne("A", avoir ? -1 : 1, 10)}, true), 1);
    CFactureMDIChildWnd* frame = MontrerLignes();
    ASSERT_NE(frame, nullptr);
    EGrid& grille = vue->GetGrille();
    // The code, Tab, Tab, the quantity, Tab: the next cell's editor open.
    type(c.touches);
    ASSERT_TRUE(grille.IsCellInEdition());
    // The foot page, then the window's close, the save question answered.
    frame->GetTabbedView()->SelectTab(2);
    QCoreApplication::processEvents();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    long apres = 0;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) ++apres;
    if (!c.lignes.empty()) {
      EXPECT_EQ(modele->GetDocumentCount(), 0);
      EXPECT_EQ(apres, avant + 1);
      std::vector<std::string> attendues = dejaStockees;
      attendues.insert(attendues.end(), c.lignes.begin(), c.lignes.end());
      EXPECT_EQ(lignesStockees(c.type), attendues);
      continue;
    }
    // Refused: nothing stored, the window open on its lines, the code
    // still in its cell.
    EXPECT_EQ(modele->GetDocumentCount(), 1);
    EXPECT_EQ(apres, avant);
    EXPECT_EQ(frame->GetTabbedView()->GetActivePage(), vue);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(grille.IsCellInEdition());
    Fermer();
  }
}

// "Ajouter" with a code typed in the new line and its cell still open:
// the line is saved, then a line is inserted above it, as "Insérer" does;
// a code the line refuses stays in its cell and nothing is inserted.
TEST_F(LinesViewTest, AddSavesTheLineTypedThenInsertsAboveIt) {
  const struct {
    const char* code;
    std::vector<std::string> lignes;
    bool insere;
  } cas[] = {{"B", {"A", "B"}, true}, {"NOPE", {"A"}, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.code);
    dossier.Messages().Clear();
    Ouvrir(TypePiece::kFacture);
    ASSERT_EQ(vue->AjouterLignes({Ligne("A", 1, 10)}, true), 1);
    CFactureMDIChildWnd* frame = MontrerLignes();
    ASSERT_NE(frame, nullptr);
    EGrid& grille = vue->GetGrille();
    const int rangee = grille.GetFocusRow();
    QTest::keyClicks(grille.GetWindow(), QString::fromLatin1(c.code));
    QCoreApplication::processEvents();
    ASSERT_TRUE(grille.IsCellInEdition());
    auto* ajouter = frame->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(CFactureView::IDC_AJOUTER));
    ASSERT_NE(ajouter, nullptr);
    QTest::mouseClick(ajouter, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Codes(), c.lignes);
    if (c.insere) {
      // The new line above the one saved, the focus on it.
      EXPECT_EQ(grille.GetFocusRow(), rangee);
      EXPECT_LT(grille.GetLine(rangee), 0);
      EXPECT_GE(grille.GetLine(rangee + 1), 0);
    } else {
      EXPECT_TRUE(grille.IsCellInEdition());
      auto* cellule = qobject_cast<QLineEdit*>(grille.GetEditor());
      ASSERT_NE(cellule, nullptr);
      EXPECT_EQ(cellule->text(), QString::fromLatin1(c.code));
      EXPECT_EQ(grille.GetNbRows(), rangee + 1);
    }
    Fermer();
  }
}

// Escape in a cell being typed gives the cell back: the document's window
// stays, without a question.
TEST_F(LinesViewTest, EscapeInACellGivesItBackAndKeepsTheWindow) {
  Ouvrir(TypePiece::kFacture);
  CFactureMDIChildWnd* frame = MontrerLignes();
  ASSERT_NE(frame, nullptr);
  EGrid& grille = vue->GetGrille();
  QTest::keyClick(grille.GetWindow(), 'B');
  ASSERT_TRUE(grille.IsCellInEdition());
  QTest::keyClick(grille.GetEditor(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(grille.IsCellInEdition());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(modele->GetDocumentCount(), 1);
  EXPECT_TRUE(Messages().empty());
  Fermer();
}

}  // namespace

}  // namespace lines_view_test
