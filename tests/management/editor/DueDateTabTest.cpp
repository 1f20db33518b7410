// The due-date tab of the document window: typed terms kept to what a
// term may be and the row dated again, the share of the document total,
// the rows refused before they are written, the header's due-date total
// and the "Solder" button, the place of a new row, the stored columns,
// the grid's menu and its cell editors.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QPushButton>
#include <cfloat>
#include <cstring>

#include "base/ELoc.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/TypePiece.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "management/editor/CEcheancesPieceMsg.h"
#include "management/editor/CEcheancesTabView.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "tests/management/editor/EditorFixture.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/GEditCombo.h"
#include "ui/layout/GLayoutSettings.h"

namespace due_date_tab_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class DueDateTabTest : public EditorFixture {
 protected:
  void Ouvrir() {
    CPieceEditorApp::Get().SetTypePiece(TypePiece::kFacture);
    doc = modele->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    RecordPutText(R(doc->GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
    QCoreApplication::processEvents();
    page = doc->FindView<CEcheancesTabView>();
    ASSERT_NE(page, nullptr);
    grille = &page->GetGrid();
    msg = &page->GetMsg();
  }
  // The new-line row in edition.
  uint8_t* NouvelleLigne(uint32_t colonne) {
    EXPECT_TRUE(grille->SetFocus(grille->GetNbRows() - 1, colonne));
    EXPECT_TRUE(grille->BeginCellEdit());
    return static_cast<uint8_t*>(grille->GetBuffer());
  }
  static void AjouterMode(const char* code) {
    CModeRegl modes;
    modes.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(R(modes)) + CModeRegl::kCode, code);
    ASSERT_GE(modes.Insert(), 0);
  }

  CFactureDoc* doc = nullptr;
  CEcheancesTabView* page = nullptr;
  EGrid* grille = nullptr;
  CEcheancesPieceMsg* msg = nullptr;
};

TEST_F(DueDateTabTest, TypedTermsBeyondTheirLimitsBecomeOneAndDateTheRowAgain) {
  Ouvrir();
  RecordPut<EDate>(R(doc->GetCopie()), CPiece::kDatePiece, EDate(2026, 3, 10));
  const struct {
    uint32_t colonne;
    uint16_t jours;
    uint8_t jourMois;
    uint16_t joursGardes;
    uint8_t jourGarde;
    EDate echeance;
  } cases[] = {
      {CEcheancesPieceMsg::colNbJours, 400, 0, 1, 0, EDate(2026, 3, 11)},
      {CEcheancesPieceMsg::colNbJours, 365, 0, 365, 0, EDate(2027, 3, 10)},
      {CEcheancesPieceMsg::colNbJours, 366, 0, 1, 0, EDate(2026, 3, 11)},
      {CEcheancesPieceMsg::colJourMois, 30, 40, 30, 1, EDate(2026, 3, 10) + 30},
      {CEcheancesPieceMsg::colJourMois, 0, 31, 0, 31, EDate(2026, 3, 10)},
      {CEcheancesPieceMsg::colRegle, 5, 32, 5, 1, EDate(2026, 3, 15)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.jours << " days, day " << int(k.jourMois));
    uint8_t* e = NouvelleLigne(k.colonne);
    RecordPut<uint16_t>(e, CGEcheance::kNbJours, k.jours);
    e[CGEcheance::kJourEcheance] = k.jourMois;
    e[CGEcheance::kRegleEcheance] = 0;
    e[CGEcheance::kParamEcheance] = 0;
    msg->OnModifyControl(k.colonne, 0);
    EXPECT_EQ(RecordGet<uint16_t>(e, CGEcheance::kNbJours), k.joursGardes);
    EXPECT_EQ(e[CGEcheance::kJourEcheance], k.jourGarde);
    EXPECT_EQ(RecordGet<EDate>(e, CGEcheance::kDateEcheance),
              CalcEcheance(EDate(2026, 3, 10), k.joursGardes, 0, k.jourGarde, 0, 0));
    if (k.jourGarde == 0) {
      EXPECT_EQ(RecordGet<EDate>(e, CGEcheance::kDateEcheance), k.echeance);
    }
    EXPECT_TRUE(doc->IsModified());
    grille->CancelCurrent();
  }
}

TEST_F(DueDateTabTest, AnAmountGivesItsShareOfTheDocumentTotalRoundedAndKeptToTheShareByte) {
  const struct {
    double montant, total;
    int part;
  } cases[] = {
      {250.00, 1000.00, 25}, {1.00, 3.00, 33},   {2.00, 3.00, 67},     {1.00, 200.00, 1},  // half goes up
      {-250.00, -1000.00, 25},                                                              // a credit note
      {-1.00, 200.00, 0},    {3000.00, 1000.00, 255}, {2550.00, 1000.00, 255}, {12.00, 0.00, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.montant << " of " << k.total);
    EXPECT_EQ(CEcheancesPieceMsg::PartDuTotal(k.montant, k.total), k.part);
  }
  // Typed in the grid, either amount gives the other and the share.
  Ouvrir();
  uint8_t* e = NouvelleLigne(CEcheancesPieceMsg::colMontant);
  RecordPut<double>(e, CGEcheance::kTotalPiece, 1000.00);
  RecordPut<double>(e, CGEcheance::kMontant, 250.00);
  msg->OnModifyControl(CEcheancesPieceMsg::colMontant, 0);
  EXPECT_EQ(RecordGet<double>(e, CGEcheance::kMontantDevise), 250.00);
  EXPECT_EQ(e[CGEcheance::kPourcentage], 25);
  RecordPut<double>(e, CGEcheance::kMontantDevise, 1.00);
  RecordPut<double>(e, CGEcheance::kTotalPiece, 3.00);
  msg->OnModifyControl(CEcheancesPieceMsg::colMontantDevise, 0);
  EXPECT_EQ(RecordGet<double>(e, CGEcheance::kMontant), 1.00);
  EXPECT_EQ(e[CGEcheance::kPourcentage], 33);
  // A document total of 0 leaves the share as it was.
  RecordPut<double>(e, CGEcheance::kTotalPiece, 0.0);
  RecordPut<double>(e, CGEcheance::kMontant, 12.00);
  msg->OnModifyControl(CEcheancesPieceMsg::colMontant, 0);
  EXPECT_EQ(RecordGet<double>(e, CGEcheance::kMontantDevise), 12.00);
  EXPECT_EQ(e[CGEcheance::kPourcentage], 33);
}

TEST_F(DueDateTabTest, RowsAreWrittenOnlyWithAKnownModeAndAnAmountAndKeepTheHeaderTotal) {
  Ouvrir();
  AjouterMode("ZQ1");
  uint8_t* c = R(doc->GetCopie());
  // An invoice of 100.00 without due dates yet: they must cover it.
  RecordPut<double>(c, dict::Piece::AjustementReste.offset, 100.00);
  const double total = RecordGet<double>(c, CPiece::kTotalEcheances);
  uint8_t* e = NouvelleLigne(CEcheancesPieceMsg::colMontant);
  // An unknown mode: refused with its message, nothing written.
  RecordPutText(e, CGEcheance::kCodeModeRegl, 7, "XXX");
  RecordPut<double>(e, CGEcheance::kMontant, 100.00);
  dossier.Messages().Clear();
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages().back().icon, EAppServices::kTaskIconError);
  // No amount: refused without a word.
  RecordPutText(e, CGEcheance::kCodeModeRegl, 7, "ZQ1");
  RecordPut<double>(e, CGEcheance::kMontant, 0);
  EXPECT_EQ(msg->BeforeWriteLine(), 0);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(RecordGet<double>(c, CPiece::kTotalEcheances), total);
  // A known mode or none, with an amount: written, and the total follows.
  RecordPut<double>(e, CGEcheance::kMontant, 100.00);
  EXPECT_NE(msg->BeforeWriteLine(), 0);
  std::memset(e + CGEcheance::kCodeModeRegl, 0, 7);
  EXPECT_NE(msg->BeforeWriteLine(), 0);
  RecordPutText(e, CGEcheance::kCodeModeRegl, 7, "ZQ1");
  msg->SetModifyLine(true);
  ASSERT_TRUE(grille->SaveCurrent());
  EXPECT_DOUBLE_EQ(RecordGet<double>(c, CPiece::kTotalEcheances), total + 100.00);
}

TEST_F(DueDateTabTest, TheFiguresShowTheNetAndItsDueDatesAndSolderIsOffOnceTheyCoverIt) {
  Ouvrir();
  auto* solder = page->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(CEcheancesTabView::ID_SOLDER));
  auto* reste = page->findChild<QLabel*>(QStringLiteral("ctl%1").arg(CEcheancesTabView::IDC_RESTE));
  auto* net = page->findChild<QLabel*>(QStringLiteral("ctl%1").arg(CEcheancesTabView::IDC_NET));
  ASSERT_TRUE(solder && reste && net);
  // An invoice's due dates always cover it once refreshed.
  RecordPut<double>(R(doc->GetCopie()), dict::Piece::AjustementReste.offset, 500.00);
  page->RafraichirMontants();
  EXPECT_EQ(FromQString(net->text()), ELoc::FormatNumber(500.00, 2, false));
  EXPECT_EQ(FromQString(reste->text()), ELoc::FormatNumber(0, 2, false));
  EXPECT_FALSE(solder->isEnabled());
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(doc->GetCopie()), CPiece::kTotalEcheances), 500.00);
}

TEST_F(DueDateTabTest, ANewRowTakesItsNumberAndPositionFromItsNeighbours) {
  Ouvrir();
  const auto ligne = [](int32_t numero, double position) {
    std::vector<uint8_t> r(CGEcheance::kTailleRecord, 0);
    RecordPut<int32_t>(r.data(), CGEcheance::kNumEcheance, numero);
    RecordPut<double>(r.data(), CGEcheance::kPosEcheance, position);
    return r;
  };
  const auto a = ligne(3, 10), b = ligne(3, 20), d = ligne(4, 8);
  const struct {
    const char* name;
    const std::vector<uint8_t>* avant;
    const std::vector<uint8_t>* apres;
    int32_t numero;
    double position;
  } cases[] = {
      {"empty grid", nullptr, nullptr, 1, DBL_MAX},
      {"after the last", &b, nullptr, 4, DBL_MAX},
      {"between two of one number", &a, &b, 3, 15},
      {"before another number", &b, &d, 4, 4},
      {"before the first", nullptr, &a, 3, 5},
  };
  uint8_t* e = static_cast<uint8_t*>(grille->GetBuffer());
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::memset(e, 0, grille->GetSizeBuffer());
    msg->BeforeInsertLine(k.avant ? k.avant->data() : nullptr, k.apres ? k.apres->data() : nullptr);
    EXPECT_EQ(RecordGet<int32_t>(e, CGEcheance::kNumEcheance), k.numero);
    EXPECT_EQ(RecordGet<double>(e, CGEcheance::kPosEcheance), k.position);
    EXPECT_EQ(std::memcmp(e, doc->GetCopie().GetBuffer(), CGEcheance::kTailleIdentite), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(e + CGEcheance::kCodeTiers), "C1");
  }
}

TEST_F(DueDateTabTest, NewDueDatesAskForAKnownPaymentMode) {
  Ouvrir();
  AjouterMode("ZQ2");
  CNouvellesEcheances dialogue(doc);
  auto* mode = dialogue.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CNouvellesEcheances::IDC_MODE));
  auto* nombre = dialogue.findChild<QSpinBox*>(QStringLiteral("ctl%1").arg(CNouvellesEcheances::IDC_NOMBRE));
  ASSERT_TRUE(mode && nombre);
  EXPECT_EQ(nombre->minimum(), 1);
  EXPECT_EQ(nombre->maximum(), 99);
  const struct {
    const char* mode;
    bool accepte;
    int icone;
  } cases[] = {{"", false, EAppServices::kTaskIconInformation},
               {"NOPE", false, EAppServices::kTaskIconError},
               {"ZQ2", true, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.mode);
    dossier.Messages().Clear();
    mode->setText(k.mode);
    EXPECT_EQ(dialogue.Controler(), k.accepte);
    if (k.accepte) {
      EXPECT_TRUE(Messages().empty());
    } else {
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_EQ(Messages().back().icon, k.icone);
    }
  }
}

TEST_F(DueDateTabTest, TheGridOpensOnItsStoredColumnsAndKeepsThemOnClosing) {
  using M = CEcheancesPieceMsg;
  const struct {
    const char* nom;
    std::vector<std::pair<uint32_t, int>> stockees;
    std::vector<uint32_t> vues;
    // The display flags of the first column, shown and kept: the default
    // payment-mode column has its own, stored columns keep theirs.
    uint32_t flags;
  } cases[] = {
      {"none stored: the defaults", {}, {M::colModeRegl, M::colDateEcheance, M::colNbJours, M::colRegle,
                                         M::colJourMois, M::colMontant, M::colCalcule}, 0x40000004},
      {"two, in their order", {{M::colMontant, 120}, {M::colModeRegl, 60}}, {M::colMontant, M::colModeRegl}, 0},
      // The second currency's amount goes only to a document in one.
      {"only the currency column", {{M::colMontantDevise, 90}}, {M::colModeRegl, M::colDateEcheance, M::colNbJours,
                                                                  M::colRegle, M::colJourMois, M::colMontant,
                                                                  M::colCalcule}, 0x40000004},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.nom);
    {
      GLayoutSettings stockee(CEcheancesTabView::NomDisposition());
      stockee.ClearColumns();
      int n = 0;
      for (const auto& [champ, largeur] : k.stockees) stockee.WriteColumn(++n, champ, largeur, 0, nullptr);
      stockee.SetColumnCount(n);
    }
    Ouvrir();
    std::vector<uint32_t> vues;
    for (int i = 0; i < grille->GetNbCols(); ++i) vues.push_back(grille->GetColId(i));
    EXPECT_EQ(vues, k.vues);
    {
      uint32_t champ = 0, flags = 0;
      int largeur = 0;
      ASSERT_TRUE(grille->GetColumnInfo(0, champ, largeur, flags));
      if (!k.stockees.empty() && k.stockees.size() == k.vues.size()) {
        EXPECT_EQ(largeur, k.stockees[0].second);
      }
      EXPECT_EQ(flags, k.flags);
    }
    // Closing the window keeps what the grid shows.
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(doc->GetFrame()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(modele->GetDocumentCount(), 0);
    GLayoutSettings relue(CEcheancesTabView::NomDisposition());
    ASSERT_EQ(relue.GetColumnCount(), static_cast<int>(k.vues.size()));
    uint32_t champ = 0, flags = 0;
    int largeur = 0, liens = 0;
    ASSERT_TRUE(relue.ReadColumn(1, champ, flags, largeur, liens, false));
    EXPECT_EQ(champ, k.vues[0]);
    EXPECT_EQ(flags, k.flags);
  }
}

TEST_F(DueDateTabTest, TheGridMenuOffersItsCommandsAsTheDocumentAndTheRowAllow) {
  Ouvrir();
  ASSERT_TRUE(doc->IsValidable());
  const auto etats = [this] {
    std::unique_ptr<QMenu> menu(page->CreerMenuGrille());
    std::vector<std::pair<int, bool>> r;
    for (QAction* a : menu->actions()) r.emplace_back(a->data().toInt(), a->isEnabled());
    return r;
  };
  using P = std::pair<int, bool>;
  const int ins = CEcheancesTabView::ID_INSERER, sup = CEcheancesTabView::ID_SUPPRIMER,
            gen = CEcheancesTabView::ID_NOUVELLES, sol = CEcheancesTabView::ID_SOLDER,
            rei = CEcheancesTabView::ID_REINITIALISER, pro = CEcheancesTabView::ID_PROPRIETES;
  // No due date yet, the focus on the new-line row: insert and delete are
  // off.
  grille->SetFocus(grille->GetNbRows() - 1);
  ASSERT_LT(grille->GetFocusLine(), 0);
  EXPECT_EQ(etats(), (std::vector<P>{{ins, false}, {sup, false}, {gen, true}, {sol, true}, {rei, true}, {pro, true}}));
  // A due date in focus.
  RecordPut<double>(R(doc->GetCopie()), dict::Piece::AjustementReste.offset, 500.00);
  page->RafraichirMontants();
  QCoreApplication::processEvents();
  grille->Reset();
  ASSERT_TRUE(grille->SetFocus(0, CEcheancesPieceMsg::colMontant));
  ASSERT_GE(grille->GetFocusLine(), 0);
  EXPECT_EQ(etats(), (std::vector<P>{{ins, true}, {sup, true}, {gen, true}, {sol, true}, {rei, true}, {pro, true}}));
  // A document that may not be changed keeps only the properties.
  doc->SetValidable(false, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(etats(), (std::vector<P>{{ins, false}, {sup, false}, {gen, false}, {sol, false}, {rei, false}, {pro, true}}));
  const long lignes = grille->GetNbRows();
  EXPECT_TRUE(page->OnCommandePage(CEcheancesTabView::ID_SUPPRIMER));
  EXPECT_EQ(grille->GetNbRows(), lignes) << "nothing deleted";
}

TEST_F(DueDateTabTest, TheModeRuleAndDateCellsHaveTheirOwnEditors) {
  Ouvrir();
  AjouterMode("ZQ3");
  uint8_t* e = NouvelleLigne(CEcheancesPieceMsg::colMontant);
  QWidget parent;
  // The payment mode: a combo on the payment modes, bound to the row.
  EControl* mode = msg->GetControl(CEcheancesPieceMsg::colModeRegl, &parent);
  auto* combo = mode ? dynamic_cast<GEditCombo*>(mode->GetWidget()) : nullptr;
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(combo->GetData(), nullptr);
  char code[CModeRegl::kTailleCode] = "ZQ3";
  EXPECT_GE(combo->GetData()->GetEqual(0, code, sizeof code), 0) << "the table of the payment modes";
  // The rule: its four items, the index being the rule byte, both ways.
  EControl* regle = msg->GetControl(CEcheancesPieceMsg::colRegle, &parent);
  auto* liste = regle ? dynamic_cast<EComboDepart*>(regle->GetWidget()) : nullptr;
  ASSERT_NE(liste, nullptr);
  ASSERT_EQ(liste->count(), 4);
  EXPECT_EQ(liste->itemText(2), QStringLiteral("Fin de d\u00e9cade"));
  EControl::SetOrigin(liste, e);
  e[CGEcheance::kRegleEcheance] = 3;
  liste->UpdateFromRecord();
  EXPECT_EQ(liste->currentIndex(), 3);
  liste->setCurrentIndex(1);
  emit liste->activated(1);
  EXPECT_EQ(e[CGEcheance::kRegleEcheance], 1);
  // The due date: a picker showing the row's date and writing the one
  // picked.
  EControl* date = msg->GetControl(CEcheancesPieceMsg::colDateEcheance, &parent);
  auto* picker = date ? dynamic_cast<CDateEdit*>(date->GetWidget()) : nullptr;
  ASSERT_NE(picker, nullptr);
  EControl::SetOrigin(picker, e);
  RecordPut<EDate>(e, CGEcheance::kDateEcheance, EDate(2026, 4, 15));
  date->UpdateFromRecord();
  EXPECT_EQ(picker->GetDate(), EDate(2026, 4, 15));
  EXPECT_EQ(RecordGet<EDate>(e, CGEcheance::kDateEcheance), EDate(2026, 4, 15)) << "showing writes nothing";
  picker->setDate(QDate(2026, 5, 1));
  EXPECT_EQ(RecordGet<EDate>(e, CGEcheance::kDateEcheance), EDate(2026, 5, 1));
  // The amount keeps the grid's own editor.
  EControl* montant = msg->GetControl(CEcheancesPieceMsg::colMontant, &parent);
  ASSERT_NE(montant, nullptr);
  EXPECT_EQ(dynamic_cast<EComboDepart*>(montant->GetWidget()), nullptr);
  EXPECT_EQ(dynamic_cast<GEditCombo*>(montant->GetWidget()), nullptr);
}

}  // namespace

}  // namespace due_date_tab_test
