// The lines grid of a document window: where a new line goes among the
// others (and the group spread again when the halves run out), which cells
// may be edited, what a designation makes of the empty line, and the
// checks of an article line before it is written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>

#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "dict/ArtFourn.h"
#include "dict/ArtLie.h"
#include "dict/Article.h"
#include "dict/EcoMobilier.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Societe.h"
#include "dict/Unite.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/grid/EGrid.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureMsg.h"
#include "management/editor/CFactureView.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/variants/CStockDispoParDepotDlg.h"
#include "tests/management/editor/EditorFixture.h"
#include "tests/management/editor/VariantArticles.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/EEditCombos.h"
#include "ui/grid/CGridCtrl.h"

namespace line_grid_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

std::vector<uint8_t> Ligne(int32_t groupe, double position) {
  std::vector<uint8_t> r(CLigne::kTailleRecord, 0);
  RecordPut<int32_t>(r.data(), CLigne::kGroupe, groupe);
  RecordPut<double>(r.data(), CLigne::kPosition, position);
  return r;
}

class LineGridTest : public EditorFixture {
 protected:
  void Ouvrir(uint8_t type) {
    CPieceEditorApp::Get().SetTypePiece(type);
    doc = modele->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    RecordPutText(R(doc->GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
    // The lines page's grid, over the working copy's lines.
    CFactureView* vue = doc->FindView<CFactureView>();
    ASSERT_NE(vue, nullptr);
    grille = &vue->GetGrille();
    msg = &vue->GetMsg();
    ASSERT_EQ(grille->GetData(), doc->GetCopie().GetLignes());
    grille->Reset();
  }
  uint8_t* L() { return static_cast<uint8_t*>(grille->GetBuffer()); }
  void Reglage(int offset, bool on) { dossier.SocieteRecord()[offset] = on; }
  // The line in the buffer with article `code`, quantity and net price.
  void Article(const char* code, double quantite, double net) {
    L()[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(L(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, code);
    RecordPut<double>(L(), CLigne::kQuantite, quantite);
    RecordPut<double>(L(), CLigne::kPxNetHT, net);
  }
  // Whether the message `id` was shown (as its instruction or content).
  bool Message(unsigned id) {
    const std::string texte = static_cast<const char*>(Texte(id));
    const std::string debut = texte.substr(0, texte.find('%'));
    for (const ERecordedMessage& m : Messages())
      for (const Chaine* texte : {&m.instruction, &m.content})
        if (std::string(static_cast<const char*>(*texte)).rfind(debut, 0) == 0) return true;
    return false;
  }

  CFactureDoc* doc = nullptr;
  EGrid* grille = nullptr;
  CFactureMsg* msg = nullptr;
};

TEST_F(LineGridTest, ANewLineTakesItsGroupAndPositionFromItsNeighbours) {
  Ouvrir(TypePiece::kFacture);
  const double fin = CLigne::kPositionFin;
  const struct {
    std::vector<uint8_t> avant, apres;
    bool aAvant, aApres;
    int32_t groupe;
    double position;
  } cas[] = {
      {{}, {}, false, false, 1, fin},                                          // empty document
      {Ligne(4, fin), {}, true, false, 5, fin},                                // after group 4
      {Ligne(4, fin), Ligne(5, 8), true, true, 5, 4},                          // before a group-5 line
      {Ligne(3, 8.988465674311579e307), Ligne(3, fin), true, true, 3, 1.3482698511467367e308},
      {{}, Ligne(0, 0), false, true, 1, fin},                                  // a zero key counts as none
  };
  for (const auto& c : cas) {
    std::memset(L(), 0, grille->GetSizeBuffer());
    msg->BeforeInsertLine(c.aAvant ? c.avant.data() : nullptr, c.aApres ? c.apres.data() : nullptr);
    EXPECT_EQ(RecordGet<int32_t>(L(), CLigne::kGroupe), c.groupe);
    EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kPosition), c.position);
    EXPECT_EQ(L()[CLigne::kTypeLigne], CLigne::kLigneArticle);
    EXPECT_EQ(RecordGet<int32_t>(L(), dict::Ligne::HauteurRang.offset), CFactureMsg::kHauteurDefaut);
  }
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(LineGridTest, TwoHundredInsertionsBetweenTheSameTwoLinesKeepKeysUniqueAndInOrder) {
  Ouvrir(TypePiece::kFacture);
  // "A" appended, "B" inserted before it in its group, then each new line
  // typed just before the last one made: the midpoints run out after some
  // fifty lines and the group is spread again.
  const auto taper = [&](const std::string& texte) {
    msg->SetGenreSuivant(CLigne::kLigneTexte);
    ASSERT_TRUE(grille->OnInsert());
    RecordPutText(L(), CLigne::kDesignation, CLigne::kTailleDesignation, texte.c_str());
    msg->OnModifyControl(CFactureMsg::colDesignation, 0);
    ASSERT_TRUE(grille->SaveCurrent()) << texte;
  };
  msg->SetGenreSuivant(CLigne::kLigneTexte);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colDesignation));
  ASSERT_TRUE(grille->BeginCellEdit());
  RecordPutText(L(), CLigne::kDesignation, CLigne::kTailleDesignation, "A");
  msg->OnModifyControl(CFactureMsg::colDesignation, 0);
  ASSERT_TRUE(grille->SaveCurrent());
  // A component of "A" follows its line's key.
  CLigneComp& composants = *doc->GetCopie().GetLignesComp();
  composants.InitBuffer();
  std::memcpy(R(composants), L(), CLigneComp::kTailleCleLigne);
  RecordPutText(R(composants), CLigneComp::kCodeArticle, dict::LigneComp::CodeArticle.width, "COMP");
  ASSERT_GE(composants.Insert(), 0);
  taper("B");
  ASSERT_TRUE(grille->SetFocus(1, CFactureMsg::colDesignation));
  for (int i = 0; i < 200; ++i) taper("N" + std::to_string(i));

  CLigne& lignes = *doc->GetCopie().GetLignes();
  std::vector<std::string> ordre;
  std::vector<std::pair<int32_t, double>> cles;
  std::vector<uint8_t> derniere;
  for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext()) {
    ordre.push_back(reinterpret_cast<const char*>(R(lignes) + CLigne::kDesignation));
    cles.emplace_back(RecordGet<int32_t>(R(lignes), CLigne::kGroupe), RecordGet<double>(R(lignes), CLigne::kPosition));
    derniere.assign(R(lignes), R(lignes) + CLigne::kTailleRecord);
  }
  ASSERT_EQ(ordre.size(), 202u);
  EXPECT_EQ(ordre.front(), "B");
  EXPECT_EQ(ordre.back(), "A");
  for (int i = 0; i < 200; ++i) EXPECT_EQ(ordre[1 + i], "N" + std::to_string(199 - i));
  for (size_t i = 1; i < cles.size(); ++i) EXPECT_LT(cles[i - 1], cles[i]);
  EXPECT_EQ(cles.front().first, 1);
  EXPECT_EQ(cles.back().first, 1);
  ASSERT_GE(composants.GetFirstComposant(derniere.data()), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(composants) + CLigneComp::kCodeArticle), "COMP");
}

TEST_F(LineGridTest, EditabilityFollowsTheLineKindThePriceBasisAndTheDocumentType) {
  Ouvrir(TypePiece::kFacture);
  const uint8_t a = CLigne::kLigneArticle, t = CLigne::kLigneTexte, s = CLigne::kLigneSousTotal;
  const struct {
    uint8_t genre;
    bool code, ttc, autoLiquidation;
    uint32_t colonne;
    int attendu;
  } cas[] = {
      {t, false, false, false, CFactureMsg::colQuantite, 0},     {s, false, false, false, CFactureMsg::colDesignation, 1},
      {s, false, false, false, CFactureMsg::colDesignation2, 1}, {a, true, false, false, CFactureMsg::colDesignation, 1},
      {a, false, false, false, CFactureMsg::colPxUnitHT, 1},     {a, false, true, false, CFactureMsg::colPxUnitHT, 0},
      {a, false, true, false, CFactureMsg::colPxNetTTC, 1},      {a, false, false, false, CFactureMsg::colRemiseTTC, 0},
      {a, false, false, false, CFactureMsg::colTVA, 1},          {a, false, false, true, CFactureMsg::colTVA, 0},
      {a, false, false, false, CFactureMsg::colTPF, 1},          {a, false, false, false, CFactureMsg::colPromo, 1},
      {a, false, false, false, CFactureMsg::colFraisApproche, 0}, {a, false, false, false, 18682, 0},
      {a, false, false, false, CFactureMsg::colDepot2, 0},       {a, false, false, false, CFactureMsg::colQteParPiece, 1},
      {a, false, false, false, CFactureMsg::colPrixRevient, 0},  {a, false, false, false, CFactureMsg::colDepot, 1},
  };
  for (const auto& c : cas) {
    std::memset(L(), 0, grille->GetSizeBuffer());
    L()[CLigne::kTypeLigne] = c.genre;
    if (c.code) RecordPutText(L(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "X");
    R(doc->GetCopie())[CPiece::kSaisieTTC] = c.ttc;
    R(doc->GetCopie())[CPiece::kAutoLiquidation] = c.autoLiquidation;
    EXPECT_EQ(msg->IsEditCol(c.colonne), c.attendu) << c.colonne << " kind " << int(c.genre);
  }
  // The quantity per piece follows the formula; the designation of an
  // article line the designation setting.
  std::memset(L(), 0, grille->GetSizeBuffer());
  L()[CLigne::kTypeLigne] = a;
  RecordPutText(L(), dict::Ligne::Formule.offset, dict::Ligne::Formule.width, "2*b");
  EXPECT_EQ(msg->IsEditCol(CFactureMsg::colQteParPiece), 0);
  RecordPutText(L(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "X");
  msg->SetDesignationModifiable(false);
  EXPECT_EQ(msg->IsEditCol(CFactureMsg::colDesignation), 0);
  EXPECT_EQ(msg->GetIDBitmapLine(0), 0);
  // The eco-furniture code: by the party's regime and the document's mode.
  uint8_t* e = R(doc->GetCopie());
  const struct {
    uint8_t regime, intra;
    int32_t mode;
    int attendu;
  } eco[] = {{0, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 0}, {2, 0, 1, 0}, {5, 0, 1, 1}, {6, 0, 1, 1}, {0, 0, 0, 0}};
  for (const auto& c : eco) {
    e[CPiece::kRegimeTaxe] = c.regime;
    e[CPiece::kNumTVAIntra] = c.intra;
    RecordPut<int32_t>(e, CPiece::kModeEcoMobilier, c.mode);
    EXPECT_EQ(msg->IsEditCol(CFactureMsg::colEcoMobilier), c.attendu) << int(c.regime) << " " << c.mode;
  }
  L()[CLigne::kTypeLigne] = s;
  EXPECT_EQ(msg->GetIDBitmapLine(0), CFactureMsg::kBitmapSousTotal);
  L()[CLigne::kTypeLigne] = t;
  EXPECT_EQ(msg->GetIDBitmapLine(0), CFactureMsg::kBitmapTexte);
}

TEST_F(LineGridTest, ADesignationTypedOnTheEmptyLineMakesATextLine) {
  Ouvrir(TypePiece::kFacture);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colDesignation));
  ASSERT_TRUE(grille->BeginCellEdit());
  RecordPut<double>(L(), CLigne::kQuantite, 3);
  RecordPutText(L(), CLigne::kDesignation, CLigne::kTailleDesignation, "Livraison offerte");
  msg->OnModifyControl(CFactureMsg::colDesignation, 0);
  EXPECT_EQ(L()[CLigne::kTypeLigne], CLigne::kLigneTexte);
  EXPECT_EQ(msg->GetGenreSuivant(), CLigne::kLigneTexte);
  EXPECT_EQ(RecordGet<double>(L(), CLigne::kQuantite), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kDesignation), "Livraison offerte");
  EXPECT_EQ(msg->IsEditCol(CFactureMsg::colQuantite), 0);
  msg->OnCancel(1);
  EXPECT_EQ(msg->GetGenreSuivant(), CLigne::kLigneArticle);
}

TEST_F(LineGridTest, ArticleLinesAreCheckedBeforeTheyAreWritten) {
  AjouterArticle("DORM", CArticle::statutSommeil, CArticle::typeSimple, 0);
  AjouterArticle("COUT", CArticle::statutActif, CArticle::typeSimple, 10);
  AjouterArticle("FORF", CArticle::statutActif, CArticle::typeForfait, 0);
  AjouterArticle("NONF", CArticle::statutNonFacturable, CArticle::typeSimple, 0);
  Ouvrir(TypePiece::kFacture);
  dossier.SocieteRecord()[dict::Societe::WarnCoutVente.offset] = 1;
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());

  Article("", 1, 0);  // no article: refused without a message
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  EXPECT_TRUE(Messages().empty());

  Article("DORM", 1, 0);
  msg->SetModifyLine(true);
  EXPECT_FALSE(grille->SaveCurrent());  // refused: nothing written
  EXPECT_LT(doc->GetCopie().GetLignes()->GetFirst(CLigne::kCleLigne), 0);
  EXPECT_EQ(grille->GetFocusRow(), 0);
  EXPECT_TRUE(Message(5475));
  EXPECT_EQ(grille->GetFocusCol(), CFactureMsg::colQuantite);
  Article("DORM", -1, 0);  // a return of a dormant article
  EXPECT_EQ(msg->BeforeWriteLine(), 1);

  Article("NONF", 1, 0);
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  EXPECT_TRUE(Message(5696));
  EXPECT_EQ(grille->GetFocusCol(), CFactureMsg::colArticle);

  const size_t avant = Messages().size();
  Article("COUT", 1, 10);  // a net price equal to the cost is no loss
  RecordPutText(L(), CLigne::kCodeRepresentant, dict::Ligne::CodeRepresentant.width, "XX9");
  EXPECT_EQ(msg->BeforeWriteLine(), 1);
  EXPECT_EQ(Messages().size(), avant);
  EXPECT_EQ(L()[CLigne::kCodeRepresentant], 0);  // an unknown representative goes
  Article("COUT", 1, 9.99);  // below it: asked, No by default
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  EXPECT_TRUE(Message(6328));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_EQ(msg->BeforeWriteLine(), 1);
}

TEST_F(LineGridTest, APackageArticleIsRefusedInPurchases) {
  AjouterArticle("FORF", CArticle::statutActif, CArticle::typeForfait, 0);
  Ouvrir(TypePiece::kFactureFournisseur);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  Article("FORF", 1, 0);
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  EXPECT_TRUE(Message(6145));
  EXPECT_EQ(msg->IsEditCol(CFactureMsg::colFraisApproche), 1);
  EXPECT_EQ(msg->IsEditCol(CFactureMsg::colPromo), 0);
}

TEST_F(LineGridTest, StockIsCheckedOnSalesLinesWithTheReplacementOffered) {
  AjouterArticle("RUPT", CArticle::statutActif, CArticle::typeSimple, 0);
  AjouterArticle("ALERTE", CArticle::statutActif, CArticle::typeSimple, 0, [](uint8_t* a) {
    RecordPut<double>(a, CArticle::kQteEntrees, 5);
    RecordPut<float>(a, CArticle::kStockMaxi, 10);
  });
  AjouterArticle("REMPL", CArticle::statutActif, CArticle::typeSimple, 10, [](uint8_t* a) {
    RecordPutText(a, dict::Article::CodeArtRemplacement.offset, dict::Article::CodeArtRemplacement.width, "NEUF");
  });
  AjouterArticle("NEUF", CArticle::statutActif, CArticle::typeSimple, 0,
                 [](uint8_t* a) { RecordPut<double>(a, CArticle::kQteEntrees, 10); });
  Ouvrir(TypePiece::kFacture);
  Reglage(dict::Societe::WarnNegativeStockMakes.offset, true);
  Reglage(dict::Societe::WarnAtteintStockAlerte.offset, true);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  const auto dernier = [&] { return Messages().back(); };

  // A stock-out is asked, No by default; Yes takes the line.
  Article("RUPT", 1, 0);
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  EXPECT_TRUE(Message(5910));
  EXPECT_EQ(dernier().buttons, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo);
  EXPECT_EQ(dernier().defaultButton, EAppServices::kTaskButtonNo);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_EQ(msg->BeforeWriteLine(), 1);
  // Forbidden: OK alone and refused, whatever the answer.
  Reglage(dict::Societe::NegativeStockMakesVente.offset, true);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  EXPECT_EQ(dernier().buttons, EAppServices::kTaskButtonOk);
  EXPECT_NE(std::string(static_cast<const char*>(dernier().content)).find("supprimer la ligne"), std::string::npos);
  // The alert stock is told and never refuses.
  Article("ALERTE", 1, 0);
  EXPECT_EQ(msg->BeforeWriteLine(), 1);
  EXPECT_TRUE(Message(7456));
  EXPECT_EQ(dernier().buttons, EAppServices::kTaskButtonOk);
  Reglage(dict::Societe::NegativeStockMakesVente.offset, false);

  // The replacement declined: the line stays as typed, and the checks
  // that follow still run (here the sale at a loss, No by default).
  Reglage(dict::Societe::WarnCoutVente.offset, true);
  Article("REMPL", 2, 5);
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  EXPECT_TRUE(Message(6129));
  EXPECT_TRUE(Message(6328));
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kCodeArticle), "REMPL");
  // Accepted: the line is the replacement's, with its quantity.
  Article("REMPL", 2, 5);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_EQ(msg->BeforeWriteLine(), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kCodeArticle), "NEUF");
  EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kQuantite), 2);
}

TEST_F(LineGridTest, ACompositionDearerThanItsComponentsAndAnUnknownPromotionAreRefused) {
  AjouterArticle("KIT", CArticle::statutActif, CArticle::typeSimple, 0, [](uint8_t* a) {
    a[CArticle::kTypeArt] = CArticle::typeCompose;
    RecordPut<double>(a, CArticle::kPxVenteHT, 100);
  });
  AjouterArticle("VIS", CArticle::statutActif, CArticle::typeSimple, 0,
                 [](uint8_t* a) { RecordPut<double>(a, CArticle::kPxVenteHT, 20); });
  CComposant composants;
  composants.InitBuffer();
  RecordPutText(R(composants), CComposant::kCodeCompose, CComposant::kCodeSize, "KIT");
  RecordPutText(R(composants), CComposant::kCodeComposant, CComposant::kCodeSize, "VIS");
  RecordPut<double>(R(composants), CComposant::kQuantite, 4);  // 80 in all
  ASSERT_GE(composants.Insert(), 0);
  Ouvrir(TypePiece::kFacture);
  Reglage(dict::Societe::OptionMAJArtCompose.offset, true);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  Article("KIT", 1, 100);
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  EXPECT_TRUE(Message(4658));
  // With a stock warning on, the composition is not checked.
  Reglage(dict::Societe::WarnAtteintStockAlerte.offset, true);
  const size_t avant = Messages().size();
  EXPECT_EQ(msg->BeforeWriteLine(), 1);
  EXPECT_EQ(Messages().size(), avant + 1);  // the alert stock of 0
  // A promotion code that does not exist refuses any line.
  RecordPutText(L(), CLigne::kCodePromo, dict::Ligne::CodePromo.width, "NOPE");
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  EXPECT_TRUE(Message(4624));
}

TEST_F(LineGridTest, AnArticleWithLinkedArticlesBringsThemInItsPlace) {
  for (const char* code : {"PRINC", "CABLE", "PILE"})
    AjouterArticle(code, CArticle::statutActif, CArticle::typeSimple, 0);
  for (const auto& [groupe, lie, coche] : {std::tuple{1, "CABLE", true}, std::tuple{2, "PILE", false}}) {
    CArtLie liens;
    liens.InitBuffer();
    RecordPutText(R(liens), dict::ArtLie::CodeArt.offset, dict::ArtLie::CodeArt.width, "PRINC");
    RecordPut<int32_t>(R(liens), dict::ArtLie::Groupe.offset, groupe);
    RecordPutText(R(liens), dict::ArtLie::CodeArtLie.offset, dict::ArtLie::CodeArtLie.width, lie);
    RecordPut<float>(R(liens), dict::ArtLie::QteLiee.offset, 1);
    R(liens)[dict::ArtLie::bAutomatique.offset] = coche;
    ASSERT_GE(liens.Insert(), 0);
  }
  Ouvrir(TypePiece::kFacture);
  Reglage(dict::Societe::LiesArticlesAutomatiqueInsertion.offset, true);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  Article("PRINC", 2, 10);
  msg->SetModifyLine(true);
  EXPECT_FALSE(grille->SaveCurrent());  // the page takes it over
  EXPECT_TRUE(msg->IsPropositionEnCours());
  QCoreApplication::sendPostedEvents();
  CLigne& lignes = *doc->GetCopie().GetLignes();
  std::vector<std::string> codes;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
    codes.emplace_back(reinterpret_cast<const char*>(R(lignes) + CLigne::kCodeArticle));
  EXPECT_EQ(codes, (std::vector<std::string>{"PRINC", "CABLE"}));
  EXPECT_FALSE(msg->IsPropositionEnCours());
  EXPECT_FALSE(msg->IsInsertionLot());
  // The same article typed again on a line of its own is not proposed
  // twice: its code did not change.
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colQuantite));
  ASSERT_TRUE(grille->BeginCellEdit());
  RecordPut<double>(L(), CLigne::kQuantite, 3);
  msg->SetModifyLine(true);
  EXPECT_TRUE(grille->SaveCurrent());
  EXPECT_FALSE(msg->IsPropositionEnCours());
}

TEST_F(LineGridTest, AReturnOfADormantArticleIsWritten) {
  AjouterArticle("DORM", CArticle::statutSommeil, CArticle::typeSimple, 0);
  Ouvrir(TypePiece::kFacture);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  Article("DORM", -1, 0);
  msg->SetModifyLine(true);
  ASSERT_TRUE(grille->SaveCurrent());
  CLigne& lignes = *doc->GetCopie().GetLignes();
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(lignes), CLigne::kQuantite), -1);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(LineGridTest, ACodeOrAnInStoreLabelTypedInTheArticleCellTakesItsArticle) {
  AjouterArticle("POMMES", CArticle::statutActif, CArticle::typeSimple, 0, [](uint8_t* a) {
    RecordPutText(a, CArticle::kCodeSecondaire, dict::Article::CodeSecondaire.width, "12345");
  });
  AjouterArticle("RIZ", CArticle::statutActif, CArticle::typeSimple, 0, [](uint8_t* a) {
    RecordPutText(a, CArticle::kCodeSecondaire, dict::Article::CodeSecondaire.width, "54321");
    a[CArticle::kQteEnGrammes] = 1;
  });
  Ouvrir(TypePiece::kFacture);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  const auto taper = [&](const char* texte) {
    RecordPutText(L(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, texte);
    RecordPut<double>(L(), CLigne::kPxUnitTTC, 0);
    RecordPut<double>(L(), CLigne::kQteSaisie, 0);
    EXPECT_EQ(msg->OnOpenList(CFactureMsg::colArticle, nullptr), -1);
    return std::string(reinterpret_cast<const char*>(L() + CLigne::kCodeArticle));
  };
  // A price label: 12.50 on the line.
  EXPECT_EQ(taper("2012345012509"), "POMMES");
  EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kPxUnitTTC), 12.5);
  EXPECT_GT(RecordGet<double>(L(), CLigne::kPxUnitHT), 0);
  // A weight label of an article counted in grams: 1.5 pieces of one.
  EXPECT_EQ(taper("2154321015002"), "RIZ");
  EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kQteSaisie), 1.5);
  EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kQuantite), 1.5);
  // The code itself, the plain bar code, then nothing known.
  EXPECT_EQ(taper("RIZ"), "RIZ");
  EXPECT_EQ(RecordGet<double>(L(), CLigne::kQteSaisie), 0);
  EXPECT_EQ(taper("12345"), "POMMES");
  EXPECT_EQ(taper("2012399012500"), "2012399012500");
  // Under the weighing scale's pricing a label is not read here.
  dossier.SocieteRecord()[dict::Societe::ParamBaremeWeighing.offset] = 1;
  EXPECT_EQ(taper("2012345012509"), "2012345012509");
  EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kPxUnitTTC), 0);
}

TEST_F(LineGridTest, ARecordChosenInACellsComboFillsTheLine) {
  AjouterArticle("VIS", CArticle::statutActif, CArticle::typeSimple, 0,
                 [](uint8_t* a) { RecordPutText(a, CArticle::kDesignation, dict::Article::Designation.width, "Vis"); });
  CDEEE baremes;
  baremes.InitBuffer();
  RecordPut<int16_t>(R(baremes), CDEEE::kCode, 3);
  RecordPutText(R(baremes), dict::DEEE::Libelle.offset, dict::DEEE::Libelle.width, "Petit appareil");
  RecordPut<double>(R(baremes), CDEEE::kMontantContribution, 0.5);
  ASSERT_GE(baremes.Insert(), 0);
  Ouvrir(TypePiece::kFacture);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  EEditCombo articles(CFactureMsg::colArticle, nullptr);
  ASSERT_TRUE(articles.AttachTable(CArticle::kTableId, 0, -1));
  char cle[CArticle::kCodeArtSize] = "VIS";
  ASSERT_GE(articles.GetData()->GetEqual(0, cle, sizeof cle), 0);
  msg->OnSetData(CFactureMsg::colArticle, &articles);
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kCodeArticle), "VIS");
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kDesignation), "Vis");
  EXPECT_TRUE(msg->IsModifyLine());
  EEditCombo deee(CFactureMsg::colDEEE, nullptr);
  ASSERT_TRUE(deee.AttachTable(CDEEE::kTableId, 0, -1));
  const int16_t code = 3;
  ASSERT_GE(deee.GetData()->GetEqual(0, &code, sizeof code), 0);
  msg->OnSetData(CFactureMsg::colDEEE, &deee);
  EXPECT_EQ(RecordGet<int16_t>(L(), CLigne::kCodeDEEE), 3);
  EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kMontantDEEE), 0.5);
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kLibelleDEEE), "Petit appareil");
}

TEST_F(LineGridTest, AnEcoFurnitureCodeChosenTakesItsScaleByTheUnitWeightUnlessTheArticleHasItsOwn) {
  // Scale B1 by the kilogram, B2 flat; code 7 on B1, code 8 on B2.
  for (const auto& [code, montant, poids] : {std::tuple{"B1", 2.0, true}, std::tuple{"B2", 0.7, false}}) {
    CBaremeEcoMobilier baremes;
    baremes.InitBuffer();
    R(baremes)[CBaremeEcoMobilier::kOrganisme] = 1;
    RecordPutText(R(baremes), CBaremeEcoMobilier::kCodeBareme, CBaremeEcoMobilier::kCodeBaremeSize, code);
    RecordPut<double>(R(baremes), CBaremeEcoMobilier::kMontantBareme, montant);
    R(baremes)[CBaremeEcoMobilier::kIndicBareme] = poids;
    ASSERT_GE(baremes.Insert(), 0);
  }
  for (const auto& [id, code, bareme] : {std::tuple{int16_t{7}, "CH01", "B1"}, std::tuple{int16_t{8}, "TA01", "B2"}}) {
    CEcoMobilier codes;
    codes.InitBuffer();
    RecordPut<int16_t>(R(codes), CEcoMobilier::kIdent, id);
    R(codes)[CEcoMobilier::kOrganisme] = 1;
    RecordPutText(R(codes), CEcoMobilier::kCodeEcoMobilier, CEcoMobilier::kCodeEcoMobilierSize, code);
    RecordPutText(R(codes), CEcoMobilier::kCodeBareme, dict::EcoMobilier::CodeBareme.width, bareme);
    ASSERT_GE(codes.Insert(), 0);
  }
  AjouterArticle("CHAISE", CArticle::statutActif, CArticle::typeSimple, 0);
  AjouterArticle("PROPRE", CArticle::statutActif, CArticle::typeSimple, 0,
                 [](uint8_t* a) { RecordPut<double>(a, CArticle::kEcoMontant, 0.8); });
  Ouvrir(TypePiece::kFacture);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  EEditCombo combo(CFactureMsg::colEcoMobilier, nullptr);
  ASSERT_TRUE(combo.AttachTable(CEcoMobilier::kTableId, 0, -1));
  const auto choisir = [&](int16_t id) {
    ASSERT_GE(combo.GetData()->GetEqual(0, &id, sizeof id), 0);
    msg->OnSetData(CFactureMsg::colEcoMobilier, &combo);
  };
  const auto peser = [&](float poids, uint8_t unite) {
    RecordPut<float>(L(), CLigne::kPoidsUnite, poids);
    L()[CLigne::kUnitePoids] = unite;
    msg->OnModifyControl(CFactureMsg::colPoidsUnite, 0);
  };
  const auto montant = [&] { return RecordGet<double>(L(), CLigne::kMontantEcoMobilier); };

  Article("CHAISE", 1, 0);
  RecordPut<float>(L(), CLigne::kPoidsUnite, 500);  // grams
  choisir(7);
  EXPECT_EQ(L()[CLigne::kCategorieEcoMobilier], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kCodeEcoMobilier), "CH01");
  EXPECT_EQ(RecordGet<int16_t>(L(), CLigne::kIdBaremeEcoMobilier), 7);
  EXPECT_DOUBLE_EQ(montant(), 1.0);
  EXPECT_TRUE(msg->IsModifyLine());
  peser(1500, 0);
  EXPECT_DOUBLE_EQ(montant(), 3.0);
  peser(2, 1);  // kilograms
  EXPECT_DOUBLE_EQ(montant(), 4.0);
  // A flat scale does not follow the weight.
  choisir(8);
  EXPECT_DOUBLE_EQ(montant(), 0.7);
  peser(5, 1);
  EXPECT_DOUBLE_EQ(montant(), 0.7);
  // An article with an amount of its own keeps it.
  Article("PROPRE", 1, 0);
  RecordPut<double>(L(), CLigne::kMontantEcoMobilier, 0.8);
  choisir(7);
  EXPECT_DOUBLE_EQ(montant(), 0.8);
  peser(3, 1);
  EXPECT_DOUBLE_EQ(montant(), 0.8);
  // A code gone from the table clears the line's.
  RecordPut<int16_t>(static_cast<uint8_t*>(combo.GetData()->GetBuffer()), CEcoMobilier::kIdent, 99);
  msg->OnSetData(CFactureMsg::colEcoMobilier, &combo);
  EXPECT_EQ(L()[CLigne::kCodeEcoMobilier], 0);
  EXPECT_EQ(L()[CLigne::kCategorieEcoMobilier], 0);
  EXPECT_EQ(RecordGet<int16_t>(L(), CLigne::kIdBaremeEcoMobilier), 0);
  EXPECT_DOUBLE_EQ(montant(), 0);
}

TEST_F(LineGridTest, AStockOutInADossierOfSeveralDepotsOffersTheStockOfEach) {
  for (const auto& [code, nom] : {std::pair{"2", "Entrepôt"}, std::pair{"3", "Magasin"}}) {
    CDepot depots;
    depots.InitBuffer();
    std::strcpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kCode, code);
    std::strcpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kLibelle, nom);
    ASSERT_GE(depots.Insert(), 0);
  }
  ASSERT_TRUE(CDepot::IsMultiDepots());
  AjouterArticle("A1", CArticle::statutActif, CArticle::typeSimple, 0);
  EntrerStock("A1", "2", 10);
  Ouvrir(TypePiece::kFacture);
  Reglage(dict::Societe::WarnNegativeStockMakes.offset, true);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  Article("A1", 5, 0);
  RecordPutText(L(), CLigne::kCodeDepot, CLigne::kTailleCodeDepot, "3");
  // Cancelled: the stock-out of the line's depot is asked.
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  ASSERT_FALSE(Messages().empty());
  Chaine attendu;
  attendu.FormatId(6860, "A1", "3", "Magasin");
  EXPECT_EQ(Messages().back().instruction, attendu);
  // Spread over the depots: the lines made take the place of the line.
  OnNextModal([](QWidget* modal) {
    auto* choix = static_cast<CStockDispoParDepotDlg*>(modal);
    for (CStockDispoParDepot::Row& row : choix->GetEtat().GetRows())
      if (std::strcmp(row.depot, "2") == 0) row.quantite = 5;
    choix->accept();
  });
  msg->SetModifyLine(true);
  EXPECT_FALSE(grille->SaveCurrent());
  QCoreApplication::sendPostedEvents();
  CLigne& lignes = *doc->GetCopie().GetLignes();
  std::vector<std::string> depots;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
    depots.emplace_back(reinterpret_cast<const char*>(R(lignes) + CLigne::kCodeDepot));
  EXPECT_EQ(depots, (std::vector<std::string>{"2"}));
}

TEST_F(LineGridTest, TheAxisValuesOfAGenericArticleMakeTheVariantOfTheLine) {
  ASSERT_GE(Generique(dossier.SocieteRecord(), ""), 0);
  Ouvrir(TypePiece::kFacture);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  const auto axe = [&](int n, const char* valeur) {
    RecordPutText(L(), CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse * (n - 1), CLigne::kTailleCodeClasse, valeur);
  };
  RecordPutText(L(), CLigne::kCodeClasse4, dict::Ligne::CodeClasse4.width, "TEE0000");  // as stored
  axe(1, "R");
  axe(2, "L");
  msg->OnModifyControl(CFactureMsg::colGamme2, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kDesignation), "Tee RL");
  // Red offers two sizes, blue one; axis 3 is not the article's.
  EXPECT_EQ(msg->IsEditCol(CFactureMsg::colGamme1), 1);
  EXPECT_EQ(msg->IsEditCol(CFactureMsg::colGamme2), 1);
  EXPECT_EQ(msg->IsEditCol(CFactureMsg::colGamme3), 0);
  axe(1, "B");
  axe(2, "M");
  msg->OnModifyControl(CFactureMsg::colGamme1, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kDesignation), "Tee BM");
  EXPECT_EQ(msg->IsEditCol(CFactureMsg::colGamme2), 0);
  axe(2, "");
  EXPECT_EQ(msg->IsEditCol(CFactureMsg::colGamme2), 1);  // no value yet
  // Chosen in the axis's combo.
  CGamme2 tailles;
  tailles.InitBuffer();
  RecordPutText(R(tailles), CGamme1::kCode, CGamme1::kCodeSize, "M");
  ASSERT_GE(tailles.Insert(), 0);
  EEditCombo combo(CFactureMsg::colGamme2, nullptr);
  ASSERT_TRUE(combo.AttachTable(CGamme2::kTableId, 0, -1));
  char m[CGamme1::kCodeSize] = "M";
  ASSERT_GE(combo.GetData()->GetEqual(0, m, sizeof m), 0);
  axe(1, "R");
  msg->OnSetData(CFactureMsg::colGamme2, &combo);
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kDesignation), "Tee RM");
  RecordPutText(L(), CLigne::kCodeClasse4, dict::Ligne::CodeClasse4.width, "");
  EXPECT_EQ(msg->IsEditCol(CFactureMsg::colGamme1), 0);
}

TEST_F(LineGridTest, AGenericArticleChosenInASaleAsksItsAxisValuesInItsOwnOrder) {
  CArtMaster generiques;
  ASSERT_GE(generiques.RePos(Generique(dossier.SocieteRecord(), "2;1")), 0);  // sizes first
  CGamme1 couleurs;
  CGamme2 tailles;
  for (const auto& [table, code] : {std::pair<GDataTable*, const char*>{&couleurs, "B"}, {&couleurs, "R"},
                                     {&tailles, "L"}, {&tailles, "M"}, {&tailles, "XL"}}) {
    table->InitBuffer();
    RecordPutText(R(*table), CGamme1::kCode, CGamme1::kCodeSize, code);
    ASSERT_GE(table->Insert(), 0);
  }
  Ouvrir(TypePiece::kFacture);
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());

  // Annuler on the first chooser: nothing is chosen, the line stays empty.
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(msg->ChoisirGammes(R(generiques)));
  EXPECT_EQ(L()[CLigne::kCodeClasse1], 0);
  EXPECT_EQ(L()[CLigne::kCodeArticle], 0);

  // Sizes first, only those the variants have (L, M); then the colours
  // that exist in L (R alone).
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  std::vector<int> lignes;
  std::function<void(QWidget*)> suivant = [&](QWidget* modal) {
    auto* choix = static_cast<CBrowseDlg*>(modal);
    const QAbstractItemModel* modele = choix->GetGrid()->model();
    lignes.push_back(modele->rowCount());
    // Size L, then the only colour offered.
    for (int r = 0; r < modele->rowCount(); ++r)
      for (int c = 0; c < modele->columnCount(); ++c)
        if (modele->index(r, c).data().toString() == QStringLiteral("L")) choix->GetGrid()->GoToRow(r);
    choix->accept();
    if (lignes.size() == 1) OnNextModal(suivant);
  };
  OnNextModal(suivant);
  // Chosen in the article code's list of generic articles.
  EEditCombo combo(CFactureMsg::colArticle, nullptr);
  ASSERT_TRUE(combo.AttachTable(CArtMaster::kTableId, 0, -1));
  ASSERT_GE(combo.GetData()->GetFirst(0), 0);
  msg->OnSetData(CFactureMsg::colArticle, &combo);
  EXPECT_EQ(lignes, (std::vector<int>{2, 1}));
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kCodeClasse1), "R");
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse), "L");
  EXPECT_STREQ(reinterpret_cast<const char*>(L() + CLigne::kDesignation), "Tee RL");
  EXPECT_NE(L()[CLigne::kCodeArticle], 0);
}

// The VAT, second-tax and weight-unit cells are lists whose item data is
// the code stored in the line: the document's own rates (code 0 first,
// the codes without a rate left out), the four weight units.
TEST_F(LineGridTest, TheTaxAndWeightUnitCellsChooseFromListsOfTheirCodes) {
  Ouvrir(TypePiece::kFacture);
  uint8_t* e = R(doc->GetCopie());
  for (int code = 0; code < CPiece::kNbCodesTaxe; ++code) {
    RecordPut<double>(e, CPiece::kTauxTVA + 8 * code, code == 1 ? 5.5 : code == 3 ? 20 : 0);
    RecordPut<double>(e, CPiece::kTauxTPF + 8 * code, code == 2 ? 1.5 : 0);
    e[CPiece::kTPFUnitaire + code] = 0;
  }
  // The second tax and the weight unit are not in the default columns.
  for (uint32_t column : {CFactureMsg::colTPF, CFactureMsg::colUnitePoids}) {
    bool shown = false;
    for (int n = 0; n < grille->GetNbCols(); ++n) shown = shown || grille->GetColId(n) == column;
    if (!shown) {
      ASSERT_TRUE(grille->AddCol(column, Chaine(), 60));
    }
  }
  grille->Reset();
  QWidget parent;
  const auto liste = [&](uint32_t column) {
    EControl* control = msg->GetControl(column, &parent);
    auto* combo = control ? dynamic_cast<EComboDepart*>(control->GetWidget()) : nullptr;
    if (combo) EControl::SetOrigin(combo, L());
    return combo;
  };
  const struct {
    uint32_t column;
    int offset;
    std::vector<int> codes;
    int choisi;  // an item picked, and the code it stores
  } cas[] = {
      {CFactureMsg::colTVA, CLigne::kCodeTVA, {0, 1, 3}, 2},
      {CFactureMsg::colTPF, CLigne::kCodeTPF, {0, 2}, 1},
      {CFactureMsg::colUnitePoids, dict::Ligne::UnitePoids.offset, {0, 1, 2, 3}, 3},
  };
  for (const auto& c : cas) {
    EComboDepart* combo = liste(c.column);
    ASSERT_NE(combo, nullptr) << c.column;
    ASSERT_EQ(combo->count(), static_cast<int>(c.codes.size())) << c.column;
    for (size_t item = 0; item < c.codes.size(); ++item)
      EXPECT_EQ(combo->itemData(static_cast<int>(item)).toInt(), c.codes[item]) << c.column;
    // The stored code shows its item, not the item of that index.
    L()[c.offset] = static_cast<uint8_t>(c.codes.back());
    combo->UpdateFromRecord();
    EXPECT_EQ(combo->currentIndex(), static_cast<int>(c.codes.size()) - 1) << c.column;
    combo->setCurrentIndex(c.choisi);
    emit combo->activated(c.choisi);
    EXPECT_EQ(L()[c.offset], c.codes[c.choisi]) << c.column;
    // A code no item has shows none.
    L()[c.offset] = 7;
    combo->UpdateFromRecord();
    EXPECT_EQ(combo->currentIndex(), -1) << c.column;
  }
  EXPECT_EQ(liste(CFactureMsg::colTVA)->itemText(1).trimmed(), QStringLiteral("5.50"));
  // Left, a cell shows the rate of its code as the list names it; a code
  // no rate has, and the other cells, show what they hold.
  EXPECT_STREQ(msg->GetTextCell(0, CFactureMsg::colTVA, Chaine("1")).GetString(), "5.50");
  EXPECT_STREQ(msg->GetTextCell(0, CFactureMsg::colTVA, Chaine("7")).GetString(), "7");
  EXPECT_STREQ(msg->GetTextCell(0, CFactureMsg::colQuantite, Chaine("2,000")).GetString(), "2,000");
  // Other cells keep the grid's own editor.
  EControl* quantite = msg->GetControl(CFactureMsg::colQuantite, &parent);
  ASSERT_NE(quantite, nullptr);
  EXPECT_EQ(dynamic_cast<EComboDepart*>(quantite->GetWidget()), nullptr);
}

TEST_F(LineGridTest, TheUnitTheSupplierReferenceAndTheDepotCellsTakeTheirRecords) {
  ASSERT_GE(dossier.AddDepot("2", "Entrepôt"), 0);
  AjouterArticle("VIS", CArticle::statutActif, CArticle::typeSimple, 3);
  GDataTable unites(dict::Unite::kTableId);
  unites.InitBuffer();
  RecordPutText(R(unites), dict::Unite::CodeUnite.offset, dict::Unite::CodeUnite.width, "KG");
  ASSERT_GE(unites.Insert(), 0);
  CArtFourn references;
  for (const auto& [article, reference] : {std::pair{"VIS", "V-100"}, std::pair{"PARTI", "P-9"}}) {
    references.InitBuffer();
    RecordPutText(R(references), CArtFourn::kCodeArticle, CArtFourn::kCodeArticleSize, article);
    RecordPutText(R(references), dict::ArtFourn::CodeFournisseur.offset, dict::ArtFourn::CodeFournisseur.width, "F1");
    RecordPutText(R(references), CArtFourn::kRefFournisseur, CArtFourn::kRefFournisseurSize, reference);
    ASSERT_GE(references.Insert(), 0);
  }
  Ouvrir(TypePiece::kFacture);
  for (uint32_t column : {CFactureMsg::colUnite, CFactureMsg::colRefFournisseur, CFactureMsg::colDepot})
    ASSERT_TRUE(grille->AddCol(column, Chaine(), 60));
  grille->Reset();
  ASSERT_TRUE(grille->SetFocus(0, CFactureMsg::colArticle));
  ASSERT_TRUE(grille->BeginCellEdit());
  QWidget parent;
  const auto combo = [&](uint32_t column) {
    EControl* control = msg->GetControl(column, &parent);
    return control ? dynamic_cast<EEditCombo*>(control->GetWidget()) : nullptr;
  };
  const auto texte = [&](int offset) { return std::string(reinterpret_cast<const char*>(L() + offset)); };

  // The unit: a table combo on the units; the code chosen goes on the line.
  EEditCombo* unite = combo(CFactureMsg::colUnite);
  ASSERT_NE(unite, nullptr);
  char cle[6] = "KG";
  ASSERT_GE(unite->GetData()->GetEqual(0, cle, sizeof cle - 1), 0);
  msg->SetModifyLine(false);
  msg->OnSetData(CFactureMsg::colUnite, unite);
  EXPECT_EQ(texte(CLigne::kCodeComplement), "KG");
  EXPECT_TRUE(msg->IsModifyLine());

  // The supplier's references of the line's article.
  Article("VIS", 1, 0);
  auto* reference = dynamic_cast<EEditComboArtFourn*>(combo(CFactureMsg::colRefFournisseur));
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->GetKey1(), CArtFourn::kCleReference);
  // A reference takes its article, then its own text.
  const auto choisir = [&](const char* article, const char* ref) {
    uint8_t k[CArtFourn::kCodeArticleSize + CArtFourn::kRefFournisseurSize] = {};
    std::strncpy(reinterpret_cast<char*>(k), article, CArtFourn::kCodeArticleSize - 1);
    std::strncpy(reinterpret_cast<char*>(k) + CArtFourn::kCodeArticleSize, ref, CArtFourn::kRefFournisseurSize - 1);
    ASSERT_GE(reference->GetData()->GetEqual(CArtFourn::kCleReference, k, sizeof k), 0);
    std::memset(L() + CLigne::kRefFournisseur, 0, CLigne::kTailleRefFournisseur);
    msg->OnSetData(CFactureMsg::colRefFournisseur, reference);
  };
  choisir("VIS", "V-100");
  EXPECT_EQ(texte(CLigne::kCodeArticle), "VIS");
  EXPECT_EQ(texte(CLigne::kRefFournisseur), "V-100");
  EXPECT_DOUBLE_EQ(RecordGet<double>(L(), CLigne::kPxRevient), 3);  // the article was applied
  // A reference whose article is gone: its code alone, no reference.
  choisir("PARTI", "P-9");
  EXPECT_EQ(texte(CLigne::kCodeArticle), "PARTI");
  EXPECT_EQ(texte(CLigne::kRefFournisseur), "");

  // The depot: a list of the depots' codes.
  EControl* depot = msg->GetControl(CFactureMsg::colDepot, &parent);
  ASSERT_NE(depot, nullptr);
  auto* liste = dynamic_cast<EComboDepart*>(depot->GetWidget());
  ASSERT_NE(liste, nullptr);
  EXPECT_GE(liste->findText(QStringLiteral("2")), 0);
  grille->CancelCurrent();
}

}  // namespace

}  // namespace line_grid_test
