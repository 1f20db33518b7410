// The stock available per depot: the rows it lists, the quantities it
// accepts, the lines it spreads into a document and the transfer document
// it creates, page after page for a list of articles; then the dialog's
// wiring, offscreen.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "management/variants/CStockDispoParDepot.h"
#include "management/variants/CStockDispoParDepotDlg.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/QtWindows.h"

namespace {

using Row = CStockDispoParDepot::Row;

class StockDispo : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_GE(m_dossier.AddDepot("2", "Entrepôt"), 0);
    ASSERT_GE(m_dossier.AddDepot("3", ""), 0);
    for (const char* code : {"A1", "B2", "C3"}) {
      CArticle articles;
      articles.InitBuffer();
      std::strcpy(static_cast<char*>(articles.GetBuffer()), code);
      ASSERT_GE(articles.Insert(), 0);
    }
    Entree("A1", "2", 10);
    Entree("A1", "3", 2);
    Entree("B2", "3", 7);
  }
  // A stock entry of `quantite` of the article in the depot.
  static void Entree(const char* article, const char* depot, double quantite) {
    std::vector<uint8_t> ligne(CLigne::kTailleRecord, 0);
    uint8_t* l = ligne.data();
    l[CLigne::kTypePiece] = TypePiece::kEntreeStock;
    std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), article);
    std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeDepot), depot);
    RecordPut(l, CLigne::kQuantite, quantite);
    RecordPut(l, CLigne::kDatePiece, EDate(2024, 6, 1));
    CArticle articles;
    ASSERT_TRUE(articles.MAJStockLigne(l, true));
  }
  void SetTransfertsAuto(bool on) {
    static_cast<uint8_t*>(m_dossier.Societe().GetBuffer())[dict::Societe::OptionStockDepot.offset] = on;
  }
  static std::string Depots(CStockDispoParDepot& etat) {
    std::string vus;
    for (const Row& r : etat.GetRows())
      vus += std::string(r.depot) + ":" + r.nom + "=" + std::to_string(static_cast<int>(r.stock)) + " ";
    return vus;
  }
  // The transfer documents stored, as "source>destination" per line.
  static std::vector<std::string> Transferts() {
    std::vector<std::string> vus;
    CLigne lignes;
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(lignes.GetBuffer());
      if (r[CLigne::kTypePiece] != TypePiece::kTransfertDepots) continue;
      vus.push_back(std::string(reinterpret_cast<const char*>(r + CLigne::kCodeArticle)) + " " +
                    reinterpret_cast<const char*>(r + CLigne::kCodeDepot) + ">" +
                    reinterpret_cast<const char*>(r + CLigne::kCodeDepotDest) + " " +
                    std::to_string(static_cast<int>(RecordGet<double>(r, CLigne::kQuantite))));
    }
    return vus;
  }
  static int NbPieces() {
    CPiece pieces;
    int n = 0;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) ++n;
    return n;
  }
  DocumentsDossier m_dossier;
};

// Without automatic transfers the article's own depot is listed too, and
// the quantities become copies of the source line, one per depot.
TEST_F(StockDispo, SpreadModeListsEveryDepotAndCopiesTheLine) {
  SetTransfertsAuto(false);
  std::vector<uint8_t> piece(CPiece::kTailleRecord, 0), ligne(CLigne::kTailleRecord, 0);
  piece[CPiece::kTypePiece] = TypePiece::kFacture;
  std::strcpy(reinterpret_cast<char*>(ligne.data() + CLigne::kCodeArticle), "A1");
  std::strcpy(reinterpret_cast<char*>(ligne.data() + CLigne::kDesignation), "Ligne source");
  std::strcpy(reinterpret_cast<char*>(ligne.data() + CLigne::kCodeDepot), "1");
  RecordPut(ligne.data(), CLigne::kQuantite, 12.0);
  CStockDispoParDepot etat("A1", piece.data(), "1", 12, ligne.data());
  EXPECT_FALSE(etat.IsTransfert());
  etat.ChargerArticle();
  EXPECT_EQ(Depots(etat), "1:Dépôt principal=0 2:Entrepôt=10 3:3=2 ");
  EXPECT_EQ(etat.CheckQuantite(1, 50), CStockDispoParDepot::saisieAcceptee) << "no stock limit when spreading";
  EXPECT_EQ(etat.CheckQuantite(1, -1), CStockDispoParDepot::saisieRefusee);

  ASSERT_TRUE(etat.Valider(nullptr));
  EXPECT_TRUE(etat.GetLignesResultat().empty()) << "nothing typed, no line";
  etat.GetRows()[1].quantite = 10;
  etat.GetRows()[2].quantite = 2;
  ASSERT_TRUE(etat.Valider(nullptr));
  ASSERT_EQ(etat.GetLignesResultat().size(), 2u);
  const uint8_t* l = etat.GetLignesResultat()[1].data();
  EXPECT_STREQ(reinterpret_cast<const char*>(l + CLigne::kDesignation), "Ligne source");
  EXPECT_STREQ(reinterpret_cast<const char*>(l + CLigne::kCodeDepot), "3");
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, CLigne::kQuantite), 2);
  EXPECT_EQ(NbPieces(), 0);
}

// With automatic transfers: the article's depot is left out, a quantity
// above a depot's stock asks first, and three articles are three pages
// whose quantities come back with "Précédent" and make one document.
TEST_F(StockDispo, ListModeMakesOneTransferForAllPages) {
  SetTransfertsAuto(true);
  CStockDispoParDepot etat({"A1", "B2", "C3"}, {"1", "1", "2"}, {5, 3, 1});
  ASSERT_TRUE(etat.IsTransfert());
  etat.ChargerArticle();
  EXPECT_EQ(Depots(etat), "2:Entrepôt=10 3:3=2 ");
  EXPECT_EQ(etat.CheckQuantite(1, 3), CStockDispoParDepot::saisieAConfirmer);
  EXPECT_EQ(etat.CheckQuantite(1, 2), CStockDispoParDepot::saisieAcceptee);
  etat.GetRows()[0].quantite = 4;
  etat.GetRows()[1].quantite = 1;
  EXPECT_FALSE(etat.Valider(nullptr));
  EXPECT_EQ(etat.GetCourant(), 1);
  EXPECT_EQ(etat.GetTitreListe(), Chaine("Transfert inter-dépôt (2/3)"));
  etat.GetRows()[1].quantite = 3;
  etat.Precedent();
  EXPECT_EQ(etat.GetCourant(), 0);
  EXPECT_DOUBLE_EQ(etat.GetRows()[0].quantite, 4);
  EXPECT_DOUBLE_EQ(etat.GetRows()[1].quantite, 1);
  EXPECT_FALSE(etat.Valider(nullptr));
  EXPECT_DOUBLE_EQ(etat.GetRows()[1].quantite, 3) << "the second page keeps what was typed";
  EXPECT_FALSE(etat.Valider(nullptr));
  EXPECT_EQ(etat.GetCourant(), 2);
  EXPECT_EQ(Depots(etat), "1:Dépôt principal=0 3:3=0 ");
  EXPECT_TRUE(etat.Valider(nullptr));
  EXPECT_GE(etat.GetPositionTransfert(), 0);
  EXPECT_EQ(NbPieces(), 1);
  EXPECT_EQ(Transferts(), (std::vector<std::string>{"A1 2>1 4", "A1 3>1 1", "B2 3>1 3"}));
  ASSERT_FALSE(m_dossier.Messages().Messages().empty());
  EXPECT_EQ(m_dossier.Messages().Messages().back().content, Chaine("1 pièce(s) générée(s)"));
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = "B2";
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot("1"), 3);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot("3"), 4);
}

// Nothing typed creates nothing; a document that cannot be made says so,
// keeps the dialog open and leaves no stock moved.
TEST_F(StockDispo, NothingTypedOrRefusedLeavesNothing) {
  SetTransfertsAuto(true);
  CStockDispoParDepot vide({"A1"}, {"1"}, {5});
  vide.ChargerArticle();
  EXPECT_TRUE(vide.Valider(nullptr));
  EXPECT_LT(vide.GetPositionTransfert(), 0);

  CStockDispoParDepot etat({"A1", "ZZ"}, {"1", "1"}, {5, 1});
  etat.ChargerArticle();
  etat.GetRows()[0].quantite = 4;
  EXPECT_FALSE(etat.Valider(nullptr));
  etat.GetRows()[0].quantite = 1;  // an article that no longer exists
  m_dossier.Messages().Clear();
  EXPECT_FALSE(etat.Valider(nullptr));
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(m_dossier.Messages().Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_EQ(NbPieces(), 0);
  EXPECT_TRUE(Transferts().empty());
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = "A1";
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot("2"), 10);
}

// The dialog: caption and buttons of the pages, a negative quantity typed
// in the grid refused with its message, OK at the last page closing with
// the document made.
TEST_F(StockDispo, DialogWalksThePages) {
  SetTransfertsAuto(true);
  CStockDispoParDepotDlg dlg({"A1", "B2"}, {"1", "1"}, {5, 3}, nullptr);
  dlg.show();
  QApplication::processEvents();
  EXPECT_EQ(dlg.windowTitle(), ToQString(Chaine("Transfert inter-dépôt (1/2)")));
  auto* ok = dlg.findChild<QPushButton*>("ctl1");
  auto* precedent = dlg.findChild<QPushButton*>("ctl27320");
  ASSERT_TRUE(ok && precedent);
  EXPECT_EQ(ok->text(), QString("Suivant"));
  EXPECT_TRUE(precedent->isVisible());
  EXPECT_FALSE(precedent->isEnabled());
  EXPECT_EQ(dlg.findChild<QLabel*>("ctl25262")->text(), QString("A1"));

  EGrid& grid = dlg.GetGrid();
  ASSERT_TRUE(grid.SetFocus(0, CStockDispoParDepotDlg::kColQuantite));
  ASSERT_TRUE(grid.EditCurrent());
  auto* edit = qobject_cast<QLineEdit*>(grid.GetEditor());
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, "-2");
  m_dossier.Messages().Clear();
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(m_dossier.Messages().Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_EQ(dlg.GetEtat().GetCourant(), 0) << "the refused quantity keeps the page";
  grid.CancelCurrent();
  grid.CancelCurrent();

  dlg.GetEtat().GetRows()[0].quantite = 2;
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(dlg.GetEtat().GetCourant(), 1);
  EXPECT_EQ(ok->text(), QString("OK"));
  EXPECT_TRUE(precedent->isEnabled());
  EXPECT_EQ(dlg.findChild<QLabel*>("ctl25262")->text(), QString("B2"));
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Transferts(), (std::vector<std::string>{"A1 2>1 2"}));
}

}  // namespace
