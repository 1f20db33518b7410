// The due-date tab of the document window: typed terms kept to what a
// term may be and the row dated again, the share of the document total,
// the rows refused before they are written, the header's due-date total
// and the "Solder" button, the place of a new row.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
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

}  // namespace
