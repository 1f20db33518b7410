// The command that repairs the component lines: nothing without the
// user's agreement, the changes listed in its window, a failed repair
// said as such with nothing changed, and a dossier with nothing to repair
// told so.
#include "management/repair/CReparationComposantsDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace reparation_composants_dlg_test {

namespace {

uint8_t* Rec(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// Invoice FA 3 with a line of the simple article S that still carries two
// component lines.
struct RestesDossier : DocumentsDossier {
  RestesDossier() {
    CArticle articles;
    for (const char* code : {"S", "A", "B"}) {
      articles.InitBuffer();
      RecordPutText(Rec(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
      Rec(articles)[CArticle::kTypeArt] = CArticle::typeSimple;
      EXPECT_GE(articles.Insert(), 0);
    }
    CPiece pieces;
    NouvellePiece(pieces, TypePiece::kFacture, "FA", 3);
    RecordPut<EDate>(Rec(pieces), CPiece::kDatePiece, EDate(2024, 1, 31));
    EXPECT_GE(pieces.Insert(), 0);
    CLigne lignes;
    EXPECT_GE(AjouterLigne(lignes, pieces, 1, 1, 2), 0);
    RecordPutText(Rec(lignes), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "S");
    EXPECT_GE(lignes.Update(), 0);
    CLigneComp composants;
    int16_t numero = 0;
    for (const char* code : {"A", "B"}) {
      composants.InitBuffer();
      uint8_t* r = Rec(composants);
      std::memcpy(r, pieces.GetBuffer(), CPiece::kTailleIdentite);
      RecordPut<int32_t>(r, CLigneComp::kGroupe, 1);
      RecordPut<double>(r, CLigneComp::kPosition, 1);
      RecordPut<int16_t>(r, CLigneComp::kNumComposant, ++numero);
      RecordPutText(r, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle, code);
      RecordPut<double>(r, CLigneComp::kQuantite, 1);
      EXPECT_GE(composants.Insert(), 0);
    }
  }
};

long NombreComposants() {
  CLigneComp table;
  long n = 0;
  for (long p = table.GetFirst(CLigneComp::kCleComposant); p >= 0; p = table.GetNext()) ++n;
  return n;
}

}  // namespace

TEST(ReparationComposantsCommande, AskedThenRepairedAndListedThenNothingLeftToRepair) {
  RestesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  EMessageRecorder recorder;
  // Cancelled: nothing changed, no window.
  recorder.QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(ReparerComposantsFenetre(nullptr));
  EXPECT_EQ(NombreComposants(), 2);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  recorder.Clear();

  recorder.QueueAnswer(EAppServices::kIdOk);
  // The window is read from inside its own loop.
  std::vector<std::string> lues;
  QTimer::singleShot(0, [&lues] {
    auto* window = dynamic_cast<CReparationComposantsDlg*>(QApplication::activeModalWidget());
    if (!window) return;
    for (int row = 0; row < window->GetListe()->rowCount(); ++row) {
      std::string text;
      for (int col = 0; col < window->GetListe()->columnCount(); ++col)
        text += (col ? "|" : "") + window->GetListe()->item(row, col)->text().toStdString();
      lues.push_back(text);
    }
    window->GetFermer()->click();
  });
  EXPECT_TRUE(ReparerComposantsFenetre(nullptr));
  // The test's texts are in the program's code page, the window's in Qt's.
  const auto utf8 = [](const char* text) { return ToQString(Chaine(text)).toStdString(); };
  EXPECT_EQ(lues, (std::vector<std::string>{utf8("23 FA 3|1 / 1|1|A|Ligne|A|supprimée"),
                                            utf8("23 FA 3|1 / 1|2|B|Ligne|B|supprimée")}));
  EXPECT_EQ(NombreComposants(), 0);
  EXPECT_FALSE(CLigneComp().IsInTransaction());
  recorder.Clear();

  // A second run finds nothing and says so, without a window.
  recorder.QueueAnswer(EAppServices::kIdOk);
  EXPECT_TRUE(ReparerComposantsFenetre(nullptr));
  ASSERT_EQ(recorder.Messages().size(), 2u);
  EXPECT_EQ(ToQString(recorder.Messages()[1].content),
            ToQString(Chaine("Aucune ligne de composant n'était à réparer.")));
}

TEST(ReparationComposantsCommande, ALineHeldElsewhereIsSaidAndChangesNothing) {
  RestesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  OtherStation other(dossier.Folder(), [] {
    EDataTable table(CLigneComp::kTableId, nullptr);
    const long pos = table.GetFirst(0);
    return pos >= 0 && table.MultipleLock(pos, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdOk);
  EXPECT_FALSE(ReparerComposantsFenetre(nullptr));
  ASSERT_EQ(recorder.Messages().size(), 2u);
  EXPECT_EQ(recorder.Messages()[1].icon, EAppServices::kTaskIconError);
  EXPECT_EQ(NombreComposants(), 2);
  EXPECT_FALSE(CLigneComp().IsInTransaction());
}

}  // namespace reparation_composants_dlg_test
