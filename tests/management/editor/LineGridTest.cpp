// The lines grid of a document window: where a new line goes among the
// others (and the group spread again when the halves run out), which cells
// may be edited, what a designation makes of the empty line, and the
// checks of an article line before it is written.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/TypePiece.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Societe.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureMsg.h"
#include "management/editor/CPieceEditorApp.h"
#include "tests/management/editor/EditorFixture.h"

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
  // The grid goes before the document whose lines it shows.
  void TearDown() override {
    grille.reset();
    msg.reset();
    fenetre.reset();
    EditorFixture::TearDown();
  }
  void Ouvrir(uint8_t type) {
    CPieceEditorApp::Get().SetTypePiece(type);
    doc = modele->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    RecordPutText(R(doc->GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
    CPiece& copie = doc->GetCopie();
    copie.SetKeyRangeLignes();
    fenetre = std::make_unique<EGridWnd>();
    grille = std::make_unique<EGrid>();
    msg = std::make_unique<CFactureMsg>();
    ASSERT_TRUE(grille->Init(fenetre.get(), msg.get(), copie.GetLignes()));
    ASSERT_TRUE(msg->Init(*grille, *doc));
    for (const uint32_t colonne : {CFactureMsg::colArticle, CFactureMsg::colDesignation, CFactureMsg::colQuantite})
      ASSERT_TRUE(grille->AddCol(colonne, "", 60));
    grille->SetModeEdit(true);
    grille->SetModeInsert(true);
    grille->Reset();
  }
  uint8_t* L() { return static_cast<uint8_t*>(grille->GetBuffer()); }
  static void AjouterArticle(const char* code, int16_t statut, uint8_t type, double revient) {
    CArticle articles;
    articles.InitBuffer();
    uint8_t* a = R(articles);
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPut<int16_t>(a, CArticle::kStatut, statut);
    a[CArticle::kTypeArt] = type;
    // A cost price equal to the purchase price: the cost formula adds
    // zero, and zero times the weight and the package size.
    const uint8_t operations[6] = {0, 0, 2, 0, 2, 0};
    std::memcpy(a + CArticle::kOperateur, operations, sizeof operations);
    std::memset(a + CArticle::kOperande, 0, 4 * sizeof(double));
    RecordPut<double>(a, CArticle::kPxAchat, revient);
    RecordPut<double>(a, CArticle::kPxRevient, revient);
    const long pos = articles.Insert();
    ASSERT_GE(pos, 0);
    articles.RePos(pos);
  }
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
  std::unique_ptr<EGridWnd> fenetre;
  std::unique_ptr<EGrid> grille;
  std::unique_ptr<CFactureMsg> msg;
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
  EXPECT_EQ(msg->BeforeWriteLine(), 1);
  EXPECT_EQ(Messages().size(), avant);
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

}  // namespace
