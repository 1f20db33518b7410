// The variants dialog of a purchase on a real X server at the sizes of the
// window walks (tools/x-screens.sh): it fits the screen, and a person
// clicks a cell of the matrix, types a quantity, clicks a node of the tree
// to see the variants of that size, then OK, and gets the line of what was
// typed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "management/editor/CSelectionAchatPieceGeneriqueDlg.h"
#include "management/variants/GSelectPieceDataTreeCtrl.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/variants/GenericArticles.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace variants_on_screen_test {

namespace {

// A click in the middle of a cell or a node, as a person clicks it.
void Cliquer(QAbstractItemView* vue, const QModelIndex& index) {
  ASSERT_TRUE(index.isValid());
  vue->scrollTo(index);
  QTest::mouseClick(vue->viewport(), Qt::LeftButton, Qt::NoModifier, vue->visualRect(index).center());
  QApplication::processEvents();
}

TEST(VariantsOnScreen, AQuantityTypedInTheMatrixByClicksAndKeysGivesItsLine) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(Generique(dossier.SocieteRecord(), "2;1"), 0);  // sizes L, M by colours B, R
  std::vector<uint8_t> entete(CPiece::kTailleRecord, 0);
  entete[CPiece::kTypePiece] = TypePiece::kCommandeFournisseur;
  CSelectionAchatPieceGeneriqueDlg d("TEE0000", entete.data(), Chaine(), nullptr);
  const QRect bureau = QApplication::primaryScreen()->availableGeometry();
  const auto etapes = [&] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(bureau.contains(d.frameGeometry())) << d.frameGeometry().width() << "x" << d.frameGeometry().height();
    ASSERT_TRUE(d.IsMatrice());
    auto* grille = d.findChild<EGridWnd*>(QStringLiteral("ctl%1").arg(CSelectionAchatPieceGeneriqueDlg::IDC_GRILLE));
    ASSERT_NE(grille, nullptr);
    // The cell of size M and colour R, then 3 typed.
    Cliquer(grille, grille->model()->index(1, 1));
    QTest::keyClicks(QApplication::focusWidget(), "3");
    // The node M: the variants of that size, R's quantity 3.
    GSelectPieceDataTreeCtrl* arbre = d.GetArbre();
    const QModelIndex tous = arbre->model()->index(0, 0);
    Cliquer(arbre, arbre->model()->index(1, 0, tous));
    ASSERT_FALSE(d.IsMatrice());
    const int r = d.GetCodeVariante(0) == Chaine(CodeVariante("R", "M").c_str()) ? 0 : 1;
    EXPECT_EQ(d.GetGrille().GetCellText(r, 0), Chaine("3.000"));
    EXPECT_EQ(d.GetGrille().GetCellText(1 - r, 0), Chaine("0.000"));
    auto* boutons = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(boutons, nullptr);
    QPushButton* ok = boutons->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
  };
  QTimer::singleShot(0, &d, [&] {
    etapes();
    if (d.isVisible()) d.done(QDialog::Rejected);
  });
  d.exec();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(d.GetResultat().size(), 1u);
  const auto& ligne = d.GetResultat().front();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ligne.data() + CLigne::kCodeArticle)), CodeVariante("R", "M"));
  EXPECT_DOUBLE_EQ(RecordGet<double>(ligne.data(), CLigne::kQuantite), 3);
}

}  // namespace

}  // namespace variants_on_screen_test
