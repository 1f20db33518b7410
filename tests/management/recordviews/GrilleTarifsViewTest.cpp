// The price-grid record view offscreen: only the basis price is typed, the
// other follows at the line's VAT rate and the basis price is rounded to
// the price decimals; the article's tariff clears a line's prices; family
// lines saved without a price take it; the discount column's title; the
// grid and its lines written in one transaction, a failed save leaving the
// stored lines as they were; the right to change grids.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CGTArtFam.h"
#include "business/catalogue/CGrilleTarifs.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/GTArtFam.h"
#include "dict/GrilleTarifs.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CGrilleTarifsView.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersView.h"

namespace grille_tarifs_view_test {

namespace {

namespace G = dict::GrilleTarifs;
namespace L = dict::GTArtFam;
using V = CGrilleTarifsView;

Chaine Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

class GrilleTarifsView : public RecordViewFixture<CGrilleTarifsView, CGrilleTarifs> {
 protected:
  void SetUp() override {
    RecordViewFixture::SetUp();
    if (HasFatalFailure()) return;
    m_dossier.SetTauxTVA(1, 20);
    m_dossier.SetTauxTVA(2, 5.5);
    m_decimals = EAppServices::CurrentDecimals();
    EAppServices::Decimals decimals = m_decimals;
    decimals.unitPrices = 2;
    EAppServices::Get()->SetDecimals(decimals);
    for (const char* code : {"A1", "A2", "A3", "A4"}) {
      GDataTable articles(dict::Article::kTableId);
      articles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), dict::Article::CodeArt.offset,
                    dict::Article::CodeArt.width, code);
      ASSERT_GE(articles.GDataTable::Insert(), 0);
    }
    for (const char* code : {"F1", "F2", "F3"}) {
      GDataTable familles(dict::Famille::kTableId);
      familles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(familles.GetBuffer()), dict::Famille::Code.offset, dict::Famille::Code.width,
                    code);
      ASSERT_GE(familles.Insert(), 0);
    }
  }
  void TearDown() override {
    RecordViewFixture::TearDown();
    if (EAppServices::Get()) EAppServices::Get()->SetDecimals(m_decimals);
  }
  // A stored grid with lines {kind, code, price excluding tax, VAT code}.
  struct Ligne {
    int genre;
    const char* code;
    double ht;
    uint8_t tva;
  };
  static long Grille(const char* code, bool ttc, const std::vector<Ligne>& lignes) {
    CGrilleTarifs grilles;
    grilles.InitBuffer();
    auto* g = static_cast<uint8_t*>(grilles.GetBuffer());
    RecordPutText(g, G::CodeGrille.offset, G::CodeGrille.width, code);
    g[G::GrilleTTC.offset] = ttc ? 1 : 0;
    const long position = grilles.Insert();
    for (const Ligne& ligne : lignes) {
      GDataTable rows(L::kTableId);
      rows.InitBuffer();
      auto* l = static_cast<uint8_t*>(rows.GetBuffer());
      RecordPutText(l, L::CodeGrille.offset, L::CodeGrille.width, code);
      l[L::TypeLigne.offset] = static_cast<uint8_t>(ligne.genre);
      RecordPutText(l, L::Code.offset, L::Code.width, ligne.code);
      RecordPut<double>(l, L::PrixHT.offset, ligne.ht);
      l[L::CodeTVA.offset] = ligne.tva;
      if (rows.Insert() < 0) return -1;
    }
    return position;
  }
  // The stored lines of `code` as "kind:code:ht:vat:tariff:percent".
  static std::vector<std::string> Lignes(const char* code) {
    std::vector<std::string> out;
    GDataTable rows(L::kTableId);
    for (long p = rows.GetFirst(0); p >= 0; p = rows.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(rows.GetBuffer());
      if (std::strncmp(reinterpret_cast<const char*>(l), code, L::CodeGrille.width) != 0) continue;
      char text[96];
      std::snprintf(text, sizeof text, "%d:%s:%g:%d:%d:%d", l[L::TypeLigne.offset],
                    reinterpret_cast<const char*>(l + L::Code.offset), RecordGet<double>(l, L::PrixHT.offset),
                    l[L::CodeTVA.offset], l[L::PrixArticle.offset], l[L::TypeRemise.offset]);
      out.emplace_back(text);
    }
    return out;
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
  static void TypeInCell(EGrid& grid, int row, uint32_t column, const char* text) {
    TypeInGridCell(grid, row, column, text);
  }
  static void ChooseInCell(EGrid& grid, int row, uint32_t column, int code) {
    ASSERT_TRUE(grid.SetFocus(row, column));
    ASSERT_TRUE(grid.EditCurrent());
    auto* combo = qobject_cast<QComboBox*>(grid.GetEditor());
    ASSERT_NE(combo, nullptr);
    const int index = combo->findData(code);
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    combo->activated(index);
    grid.SaveCurrent(true);
  }
  // The new line at the end of `grid` gets `code`.
  static void NewLine(EGrid& grid, const char* code) { TypeInCell(grid, grid.GetNbRows() - 1, L::Code.id, code); }
  static const uint8_t* Row(EGrid& grid, int row) {
    if (!grid.SetFocus(row, L::Code.id)) return nullptr;
    return static_cast<const uint8_t*>(grid.GetBuffer());
  }
  static int Lines(EGrid& grid) {
    int n = 0;
    for (int row = 0; row < grid.GetNbRows(); ++row)
      if (grid.GetLine(row) >= 0) ++n;
    return n;
  }
  EAppServices::Decimals m_decimals;
};

TEST_F(GrilleTarifsView, TheBasisPriceIsRoundedAndTheOtherFollowsTheVatRate) {
  V* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCode(), "G");
  view->GetRadio(V::IDC_HT)->click();
  EGrid& articles = view->GetGrid(V::genreArticles);
  NewLine(articles, "A1");
  ASSERT_EQ(Lines(articles), 1);
  ChooseInCell(articles, 0, L::CodeTVA.id, 1);
  TypeInCell(articles, 0, L::PrixHT.id, "8.333");
  const uint8_t* l = Row(articles, 0);
  ASSERT_NE(l, nullptr);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, L::PrixHT.offset), 8.33);
  EXPECT_NEAR(RecordGet<double>(l, L::PrixTTC.offset), 9.996, 1e-9);
  auto* msg = articles.GetMsg();
  EXPECT_EQ(msg->IsEditCol(L::PrixTTC.id), 0);
  EXPECT_EQ(msg->IsEditCol(L::PrixHT.id), 1);
  // Another VAT code keeps the basis price.
  ChooseInCell(articles, 0, L::CodeTVA.id, 2);
  l = Row(articles, 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, L::PrixHT.offset), 8.33);
  EXPECT_NEAR(RecordGet<double>(l, L::PrixTTC.offset), 8.33 * 1.055, 1e-9);
  EXPECT_TRUE(view->IsModified());
  EXPECT_TRUE(view->Save());
  EXPECT_EQ(Lignes("G"), (std::vector<std::string>{"0:A1:8.33:2:0:1"}));

  // Rounded on the price including tax: that price is typed and rounded,
  // the price excluding tax follows unrounded.
  view->GetRadio(V::IDC_TTC)->click();
  EXPECT_EQ(msg->IsEditCol(L::PrixHT.id), 0);
  ChooseInCell(articles, 0, L::CodeTVA.id, 1);
  TypeInCell(articles, 0, L::PrixTTC.id, "10.004");
  l = Row(articles, 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, L::PrixTTC.offset), 10.0);
  EXPECT_NEAR(RecordGet<double>(l, L::PrixHT.offset), 10.0 / 1.2, 1e-9);
  // The VAT code changed keeps that price and gives the other.
  ChooseInCell(articles, 0, L::CodeTVA.id, 2);
  l = Row(articles, 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, L::PrixTTC.offset), 10.0);
  EXPECT_NEAR(RecordGet<double>(l, L::PrixHT.offset), 10.0 / 1.055, 1e-9);
}

// A stored VAT code above 9 is read as 0; the article's tariff taken on
// every line of both grids clears their prices and VAT codes and makes
// them read-only; a family line written without a price takes it, an
// article line does not.
TEST_F(GrilleTarifsView, TheArticlesTariffClearsThePricesOfEveryLine) {
  const long position = Grille("T", false,
                               {{0, "A1", 5, 12}, {0, "A2", 6, 1}, {0, "A3", 7, 1}, {1, "F1", 8, 1}, {1, "F2", 9, 2}});
  ASSERT_GE(position, 0);
  V* view = Open(position);
  ASSERT_NE(view, nullptr);
  EGrid& articles = view->GetGrid(V::genreArticles);
  EGrid& familles = view->GetGrid(V::genreFamilles);
  ASSERT_EQ(Lines(articles), 3);
  ASSERT_EQ(Lines(familles), 2);
  EXPECT_EQ(Row(articles, 0)[L::CodeTVA.offset], 0);
  EXPECT_TRUE(view->OnFrameCommand(V::ID_TARIF_ARTICLE));
  EXPECT_TRUE(view->IsModified());
  for (EGrid* grid : {&articles, &familles})
    for (int row = 0; row < grid->GetNbRows(); ++row) {
      if (grid->GetLine(row) < 0) continue;
      const uint8_t* l = Row(*grid, row);
      EXPECT_EQ(RecordGet<double>(l, L::PrixHT.offset), 0.0);
      EXPECT_EQ(RecordGet<double>(l, L::PrixTTC.offset), 0.0);
      EXPECT_EQ(l[L::CodeTVA.offset], 0);
      EXPECT_EQ(l[L::PrixArticle.offset], 1);
      for (uint32_t column : {L::PrixHT.id, L::PrixTTC.id, L::CodeTVA.id}) EXPECT_EQ(grid->GetMsg()->IsEditCol(column), 0);
    }
  EXPECT_TRUE(view->OnFrameCommand(V::ID_SANS_TARIF_ARTICLE));
  EXPECT_EQ(Row(articles, 1)[L::PrixArticle.offset], 0);
  EXPECT_EQ(articles.GetMsg()->IsEditCol(L::PrixHT.id), 1);
  NewLine(articles, "A4");
  NewLine(familles, "F3");
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Lignes("T"), (std::vector<std::string>{"0:A1:0:0:0:1", "0:A2:0:0:0:1", "0:A3:0:0:0:1", "0:A4:0:0:0:1",
                                                   "1:F1:0:0:0:1", "1:F2:0:0:0:1", "1:F3:0:0:1:1"}));
}

TEST_F(GrilleTarifsView, TheDiscountTitleTakesThePercentSignOnce) {
  V* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EGrid& articles = view->GetGrid(V::genreArticles);
  const auto titre = [&articles] {
    for (int col = 0; col < articles.GetNbCols(); ++col)
      if (articles.GetColId(col) == L::Remise.id) return std::string(articles.GetColTitle(col).GetString());
    return std::string();
  };
  view->GetRadio(V::IDC_POURCENTAGE)->click();
  view->GetRadio(V::IDC_POURCENTAGE)->click();
  EXPECT_EQ(titre(), "Remise (%)");
  view->GetRadio(V::IDC_VALEUR)->click();
  EXPECT_EQ(titre(), "Remise");
  view->GetRadio(V::IDC_POURCENTAGE)->click();
  EXPECT_EQ(titre(), "Remise (%)");
  EXPECT_EQ(view->GetGrid(V::genreFamilles).GetMsg()->GetTitleCol(L::Remise.id), Chaine("Remise (%)"));
}

// A stored line another station holds: the save fails whole, the stored
// grid and lines stay as they were, the window keeps what was typed.
TEST_F(GrilleTarifsView, AFailedSaveKeepsTheStoredLines) {
  const long position = Grille("K", false, {{0, "A1", 5, 1}, {0, "A2", 6, 1}, {1, "F1", 7, 1}});
  ASSERT_GE(position, 0);
  OtherStation other(m_dossier.Folder(), [] {
    EDataTable lignes(L::kTableId, nullptr);
    const long p = lignes.GetFirst(0);
    return p >= 0 && lignes.MultipleLock(p, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  V* view = Open(position);
  ASSERT_NE(view, nullptr);
  EGrid& articles = view->GetGrid(V::genreArticles);
  NewLine(articles, "A3");
  TypeInCell(articles, 2, L::PrixHT.id, "4");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages().back().content), ToQString(Text(CFichiersView::IDS_UPDATE_FAILED)));
  EXPECT_EQ(Lignes("K"), (std::vector<std::string>{"0:A1:5:1:0:0", "0:A2:6:1:0:0", "1:F1:7:1:0:0"}));
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(Lines(articles), 3);
  CGrilleTarifs grilles;
  EXPECT_FALSE(grilles.IsInTransaction());
}

// A new grid needs its code; its lines follow the code as it is typed;
// without the right of the price-grid list nothing changes.
TEST_F(GrilleTarifsView, ANewGridNeedsItsCodeAndTheRight) {
  V* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCode()->maxLength(), 6);
  Type(view->GetCode(), "N");
  EGrid& articles = view->GetGrid(V::genreArticles);
  NewLine(articles, "A2");
  Type(view->GetCode(), "NV");
  EXPECT_EQ(Lines(articles), 1);
  view->GetCode()->clear();
  view->GetCode()->textEdited(QString());
  {
    EMessageRecorder recorder;
    EXPECT_FALSE(view->Save());
    ASSERT_FALSE(recorder.Messages().empty());
    EXPECT_EQ(ToQString(recorder.Messages().back().content), ToQString(Text(V::kCodeVide)));
  }
  Type(view->GetCode(), "NV");
  NewLine(articles, "A2");
  EXPECT_TRUE(view->Save());
  EXPECT_EQ(Lignes("NV"), (std::vector<std::string>{"0:A2:0:0:0:1"}));

  // The register program changes grids as this one does, with the right.
  const long stored = view->GetPosition();
  m_area.closeAllSubWindows();
  m_dossier.App().SetFrontOffice(true);
  V* caisse = Open(stored);
  ASSERT_NE(caisse, nullptr);
  EXPECT_TRUE(caisse->GetGrid(V::genreArticles).IsModeEdit());
  EXPECT_TRUE(caisse->CanModify());
  m_dossier.App().SetFrontOffice(false);
  m_area.closeAllSubWindows();

  EWistral::SetCurrentUser("VENDEUR", {}, false);
  V* other = Open(-1);
  ASSERT_NE(other, nullptr);
  EMessageRecorder recorder;
  Type(other->GetCode(), "X");
  EXPECT_FALSE(other->IsModified());
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages().back().content), ToQString(Text(V::kNoRight)));
}

// A grid copied from its list opens without a code and without lines; the
// copy saved under a code of its own leaves the original's lines.
TEST_F(GrilleTarifsView, ACopyHasNoCodeAndNoLines) {
  const long original = Grille("O", true, {{0, "A1", 5, 1}, {1, "F1", 6, 1}});
  ASSERT_GE(original, 0);
  V* first = Open(original);
  ASSERT_NE(first, nullptr);
  CFichiersDoc* document = first->GetDocument();
  document->m_bDuplicate = true;
  auto* copy = dynamic_cast<V*>(m_template.OpenView(document, [] { return new V; }));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPosition(), -1);
  EXPECT_TRUE(copy->GetCode()->text().isEmpty());
  EXPECT_FALSE(copy->GetCode()->isReadOnly());
  EXPECT_TRUE(copy->GetRadio(V::IDC_TTC)->isChecked());
  EXPECT_EQ(Lines(copy->GetGrid(V::genreArticles)), 0);
  EXPECT_EQ(Lines(copy->GetGrid(V::genreFamilles)), 0);
  EXPECT_EQ(Lines(first->GetGrid(V::genreArticles)), 1);
  Type(copy->GetCode(), "C");
  EXPECT_TRUE(copy->Save());
  EXPECT_TRUE(Lignes("C").empty());
  EXPECT_EQ(Lignes("O"), (std::vector<std::string>{"0:A1:5:1:0:0", "1:F1:6:1:0:0"}));
}

// The threshold is rounded to the decimals of its basis: a quantity's,
// or an amount's for a turnover.
TEST_F(GrilleTarifsView, TheThresholdTakesTheDecimalsOfItsBasis) {
  EAppServices::Decimals decimals = EAppServices::CurrentDecimals();
  decimals.quantities = 0;
  decimals.amounts = 2;
  EAppServices::Get()->SetDecimals(decimals);
  V* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCode(), "S");
  EGrid& articles = view->GetGrid(V::genreArticles);
  NewLine(articles, "A1");
  TypeInCell(articles, 0, L::Seuil.id, "12.6");
  EXPECT_EQ(RecordGet<double>(Row(articles, 0), L::Seuil.offset), 13.0);
  ChooseInCell(articles, 0, L::BaseSeuil.id, CGTArtFam::seuilCA);
  TypeInCell(articles, 0, L::Seuil.id, "12.345");
  EXPECT_DOUBLE_EQ(RecordGet<double>(Row(articles, 0), L::Seuil.offset), 12.35);
  EXPECT_EQ(articles.GetMsg()->GetTextCell(0, L::BaseSeuil.id, Chaine("1")), Chaine("C.A."));
}

}  // namespace

}  // namespace grille_tarifs_view_test
