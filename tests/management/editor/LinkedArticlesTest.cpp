// The linked articles of a document line: what is proposed ticked, the
// lines built from the choice (quantity per unit, free lines), the
// automatic insertion without a dialog, the stored links left as they
// were whatever the dialog did, and the register's keypad.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/ArtLie.h"
#include "dict/Societe.h"
#include "framework/orvasse/grid/EGrid.h"
#include "management/editor/CSelectArtLies.h"
#include "framework/palvik/ERegValue.h"
#include "tests/management/editor/EditorFixture.h"
#include "ui/ScreenSettingsNames.h"

namespace linked_articles_test {

namespace {

namespace L = dict::ArtLie;
using Lignes = CSelectArtLies::Lignes;

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class LinkedArticlesTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    for (const char* code : {"PRINC", "CABLE", "PILE"}) {
      CArticle articles;
      articles.InitBuffer();
      RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
      RecordPut<int16_t>(R(articles), CArticle::kStatut, CArticle::statutActif);
      ASSERT_GE(articles.Insert(), 0);
    }
    Lien(1, "CABLE", 2, true, false, true);
    Lien(2, "PILE", 1, false, true, false);
    entete.assign(CPiece::kTailleRecord, 0);
    entete[CPiece::kTypePiece] = TypePiece::kFacture;
    ligne.assign(CLigne::kTailleRecord, 0);
    ligne[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(ligne.data(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "PRINC");
    RecordPut<double>(ligne.data(), CLigne::kQuantite, 3);
  }
  static void Lien(int32_t groupe, const char* code, float quantite, bool parUnite, bool offert, bool coche) {
    CArtLie liens;
    liens.InitBuffer();
    uint8_t* r = R(liens);
    RecordPutText(r, L::CodeArt.offset, L::CodeArt.width, "PRINC");
    RecordPut(r, L::Groupe.offset, groupe);
    RecordPut(r, L::Position.offset, 1.0);
    RecordPutText(r, L::CodeArtLie.offset, L::CodeArtLie.width, code);
    RecordPut(r, L::QteLiee.offset, quantite);
    r[L::bParUnite.offset] = parUnite;
    r[L::bOffert.offset] = offert;
    r[L::bAutomatique.offset] = coche;
    ASSERT_GE(liens.Insert(), 0);
  }
  static std::vector<std::vector<uint8_t>> Stockes() {
    CArtLie liens;
    std::vector<std::vector<uint8_t>> records;
    for (long p = liens.GetFirst(0); p >= 0; p = liens.GetNext()) records.emplace_back(R(liens), R(liens) + L::kSize);
    return records;
  }
  void Automatique(bool on) { dossier.SocieteRecord()[dict::Societe::LiesArticlesAutomatiqueInsertion.offset] = on; }
  static std::string Code(const std::vector<uint8_t>& l) {
    return reinterpret_cast<const char*>(l.data() + CLigne::kCodeArticle);
  }
  // The ticks the dialog shows, by linked article.
  static std::string Coches(CSelectArtLies& d) {
    std::string coches;
    for (long p = d.GetChoix().GetFirst(0); p >= 0; p = d.GetChoix().GetNext())
      coches += R(d.GetChoix())[L::bAutomatique.offset] ? '1' : '0';
    return coches;
  }

  std::vector<uint8_t> entete, ligne;
};

TEST_F(LinkedArticlesTest, AutomaticInsertionTakesTheStoredTicksWithoutADialog) {
  Automatique(true);
  // A dialog, should one show, is recorded and closed.
  bool dialogue = false;
  QTimer garde;
  QObject::connect(&garde, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      dialogue = true;
      static_cast<CSelectArtLies*>(modal)->reject();
    }
  });
  garde.start(10);
  CSelectArtLies selection(ligne.data(), entete.data(), nullptr);
  Lignes lignes;
  selection.SelectionnerArticlesLies(lignes, false, true);
  EXPECT_FALSE(dialogue);
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(Code(lignes[0]), "PRINC");
  EXPECT_EQ(Code(lignes[1]), "CABLE");
  // 2 per unit of a main line of 3.
  EXPECT_DOUBLE_EQ(RecordGet<double>(lignes[1].data(), CLigne::kQuantite), 6);
  EXPECT_EQ(lignes[1][CLigne::kTypePiece], TypePiece::kFacture);
}

TEST_F(LinkedArticlesTest, TheDialogProposesTheStoredTicksAndCancelLeavesTheMainLineAlone) {
  Automatique(false);
  const auto avant = Stockes();
  std::string proposees;
  OnNextModal([&](QWidget* modal) {
    auto* d = static_cast<CSelectArtLies*>(modal);
    proposees = Coches(*d);
    d->MarquerTout(true);
    d->reject();
  });
  CSelectArtLies selection(ligne.data(), entete.data(), nullptr);
  Lignes lignes;
  selection.SelectionnerArticlesLies(lignes, false, true);
  EXPECT_EQ(proposees, "10");
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(Code(lignes[0]), "PRINC");
  EXPECT_EQ(Stockes(), avant);
  // The next proposal starts again from the stored ticks.
  proposees.clear();
  OnNextModal([&](QWidget* modal) {
    auto* d = static_cast<CSelectArtLies*>(modal);
    proposees = Coches(*d);
    d->reject();
  });
  CSelectArtLies suivante(ligne.data(), entete.data(), nullptr);
  suivante.SelectionnerArticlesLies(lignes, false, true);
  EXPECT_EQ(proposees, "10");
}

TEST_F(LinkedArticlesTest, ARequestProposesNothingTickedAndKeepsTheStoredLinks) {
  Automatique(true);  // a request always shows the dialog
  const auto avant = Stockes();
  std::string proposees, apresTout, apresRien;
  OnNextModal([&](QWidget* modal) {
    auto* d = static_cast<CSelectArtLies*>(modal);
    proposees = Coches(*d);
    d->GetBouton(CSelectArtLies::IDC_TOUT)->click();
    apresTout = Coches(*d);
    d->GetBouton(CSelectArtLies::IDC_RIEN)->click();
    apresRien = Coches(*d);
    // The second link ticked in its cell, its quantity typed negative.
    EGrid& grille = d->GetGrille();
    ASSERT_TRUE(grille.SetFocus(1, L::bAutomatique.id));
    EXPECT_EQ(d->GetGrille().GetMsg()->IsEditCol(L::CodeArtLie.id), 0);
    EXPECT_EQ(d->GetGrille().GetMsg()->IsEditCol(L::QteLiee.id), 1);
    auto* r = static_cast<uint8_t*>(grille.GetBuffer());
    r[L::bAutomatique.offset] = 1;
    RecordPut(r, L::QteLiee.offset, -4.0f);
    grille.GetMsg()->SetModifyLine(true);
    ASSERT_TRUE(grille.SaveCurrent());
    d->accept();
  });
  CSelectArtLies selection(ligne.data(), entete.data(), nullptr);
  Lignes lignes;
  selection.SelectionnerArticlesLies(lignes, true, false);
  EXPECT_EQ(proposees, "00");
  EXPECT_EQ(apresTout, "11");
  EXPECT_EQ(apresRien, "00");
  ASSERT_EQ(lignes.size(), 1u);  // no main line
  EXPECT_EQ(Code(lignes[0]), "PILE");
  EXPECT_DOUBLE_EQ(RecordGet<double>(lignes[0].data(), CLigne::kQuantite), 4);  // stored positive, not per unit
  EXPECT_DOUBLE_EQ(RecordGet<double>(lignes[0].data(), CLigne::kTauxRemise), 100);  // free
  EXPECT_EQ(Stockes(), avant);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(LinkedArticlesTest, ARequestForAnArticleWithoutLinksSaysSo) {
  RecordPutText(ligne.data(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "PILE");
  CSelectArtLies selection(ligne.data(), entete.data(), nullptr);
  Lignes lignes;
  selection.SelectionnerArticlesLies(lignes, true, false);
  EXPECT_TRUE(lignes.empty());
  ASSERT_EQ(Messages().size(), 1u);
  Chaine attendu;
  attendu.FormatId(5364, "PILE");
  EXPECT_EQ(Messages()[0].content, attendu);
  EXPECT_EQ(Messages()[0].icon, EAppServices::kTaskIconInformation);
  // An automatic proposal for it shows nothing and keeps the main line.
  selection.SelectionnerArticlesLies(lignes, false, true);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(LinkedArticlesTest, ASecondSelectionReadsTheLinksAgain) {
  Automatique(true);
  CSelectArtLies selection(ligne.data(), entete.data(), nullptr);
  Lignes lignes;
  selection.SelectionnerArticlesLies(lignes, false, false);
  ASSERT_EQ(lignes.size(), 1u);
  selection.SelectionnerArticlesLies(lignes, false, false);
  EXPECT_EQ(lignes.size(), 1u);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(LinkedArticlesTest, TheRegisterKeypadTypesTheFocusedQuantityByTouchAndByKeys) {
  Automatique(false);
  const auto avant = Stockes();
  std::vector<std::string> affichages;
  float quantite = 0, apresEff = 0, apresRetour = -1, autreLigne = 0;
  uint8_t offertTouche = 9;
  OnNextModal([&](QWidget* modal) {
    auto* d = static_cast<CSelectArtLies*>(modal);
    EGrid& grille = d->GetGrille();
    EGridMsg& msg = *grille.GetMsg();
    ASSERT_TRUE(grille.SetFocus(0));
    const auto note = [&] { affichages.emplace_back(static_cast<const char*>(d->GetAffichage())); };
    d->GetBouton(CSelectArtLies::IDC_PAVE_0 + 1)->click();  // touch
    note();
    msg.OnKeyDown(Qt::Key_2, 1, 0);  // keys
    note();
    d->GetBouton(CSelectArtLies::IDC_VIRGULE)->click();
    note();
    msg.OnKeyDown(Qt::Key_5, 1, Qt::KeypadModifier);
    note();
    quantite = RecordGet<float>(static_cast<uint8_t*>(grille.GetBuffer()), L::QteLiee.offset);
    d->GetBouton(CSelectArtLies::IDC_EFFACER)->click();
    note();
    apresEff = RecordGet<float>(static_cast<uint8_t*>(grille.GetBuffer()), L::QteLiee.offset);
    msg.OnKeyDown(Qt::Key_7, 1, 0);
    msg.OnKeyDown(Qt::Key_Backspace, 1, 0);
    note();
    apresRetour = RecordGet<float>(static_cast<uint8_t*>(grille.GetBuffer()), L::QteLiee.offset);
    // Another row starts a new entry; a touch on a flag toggles it.
    d->OnChiffre(3);
    ASSERT_TRUE(grille.SetFocus(1));
    note();
    msg.OnKeyDown(Qt::Key_8, 1, 0);
    autreLigne = RecordGet<float>(static_cast<uint8_t*>(grille.GetBuffer()), L::QteLiee.offset);
    msg.OnClick(grille.GetFocusLine(), L::bOffert.id);
    offertTouche = static_cast<uint8_t*>(grille.GetBuffer())[L::bOffert.offset];
    msg.OnKeyDown(Qt::Key_Escape, 1, 0);
  });
  CSelectArtLies selection(ligne.data(), entete.data(), nullptr, CSelectArtLies::lookCaisse);
  Lignes lignes;
  selection.SelectionnerArticlesLies(lignes, false, true);
  EXPECT_EQ(affichages, (std::vector<std::string>{"1", "12", "12.0", "12.5", "0", "0", "0"}));
  EXPECT_FLOAT_EQ(quantite, 12.5f);
  EXPECT_FLOAT_EQ(apresEff, 12.5f);
  EXPECT_FLOAT_EQ(apresRetour, 0);
  EXPECT_FLOAT_EQ(autreLigne, 8);
  EXPECT_EQ(offertTouche, 0);  // PILE was free
  EXPECT_EQ(lignes.size(), 1u);  // Escape: the main line alone
  EXPECT_EQ(Stockes(), avant);
}

// The register look takes its buttons' font from the key of the register's
// dialogs, whose name ("Boîtes de dialogue") has an accent.
TEST_F(LinkedArticlesTest, TheRegisterLookReadsTheDialogFontOfTheScreenSettings) {
  namespace S = screen_settings;
  unsigned char font[60] = {};
  const int32_t height = -21;
  std::memcpy(font, &height, 4);
  std::memcpy(font + 28, "Courier", 7);
  ASSERT_TRUE(S::PaneKey(S::kBoitesDeDialogue)[S::kBoutonPolice].Set(font, 60));
  EXPECT_TRUE(ERegKey("Ecran de Ventes\\Paramétrage Ecran\\Boîtes de dialogue")["Bouton Police"].Exist());
  CSelectArtLies selection(ligne.data(), entete.data(), nullptr, CSelectArtLies::lookCaisse);
  EXPECT_EQ(selection.GetBouton(CSelectArtLies::IDC_TOUT)->font().family(), QStringLiteral("Courier"));
  EXPECT_EQ(selection.GetBouton(CSelectArtLies::IDC_TOUT)->font().pixelSize(), 21);
}

}  // namespace

}  // namespace linked_articles_test
