// The article record window's save and the pages whose rows it writes:
// suppliers with their main one, reorder quantities per depot, linked
// articles, initial quantities; the checks of a save and a save that
// fails halfway.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QHeaderView>

#include <QFontMetrics>

#include <QDateEdit>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "business/company/CSociete.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDepot.h"
#include "business/parties/CFourn.h"
#include "dict/ArtFourn.h"
#include "dict/ArtLie.h"
#include "dict/ArtReappro.h"
#include "dict/Composant.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArtComposants.h"
#include "management/recordviews/CArtFrn.h"
#include "management/referenceviews/RecordPageControls.h"
#include <QCheckBox>
#include "management/recordviews/CArtPageLies.h"
#include "management/recordviews/CArtQteInitiale.h"
#include "management/recordviews/CArtTarifs.h"
#include "framework/ketrine/DRubricTable.h"
#include "tests/fixtures/Engine.h"
#include "tests/management/recordviews/ArticleViewFixture.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/EPropertySheet.h"

namespace article_save_test {

namespace {
namespace F = dict::ArtFourn;
namespace L = dict::ArtLie;

Chaine Texte(const uint8_t* r, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(r + field.offset), field.width, true);
}

class ArticleSave : public ArticleView {
 protected:
  void SetUp() override {
    ArticleView::SetUp();
    for (const char* code : {"S1", "S2"}) {
      CFourn fournisseurs;
      fournisseurs.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), CFourn::kCode, dict::Fourn::Code.width, code);
      ASSERT_GE(fournisseurs.Insert(), 0);
    }
  }
  static long InsertArticle(const char* code) {
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), A::CodeArt.offset, A::CodeArt.width, code);
    return articles.Insert();
  }
  static const uint8_t* Stored(CArticle& articles, long position) {
    articles.bSansCalcExtensions = true;
    return articles.RePos(position) == position ? static_cast<const uint8_t*>(articles.GetBuffer()) : nullptr;
  }
  // The stored rows of article "ART" in `table`, key 0 ranged on the code.
  static int StoredRows(GDataTable& table) {
    char cle[A::CodeArt.width] = "ART";
    table.SetKeyRange(0, cle, sizeof cle, nullptr, 0);
    int rows = 0;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) ++rows;
    return rows;
  }
  // A supplier row typed on the new-line row, with its reference.
  static void AddSupplier(EGrid& grid, const char* code, const char* reference) {
    const int row = grid.GetNbRows() - 1;
    TypeInCell(grid, row, F::CodeFournisseur.id, code);
    TypeInCell(grid, row, F::RefFournisseur.id, reference);
  }
  static int Place(EGrid& grid, uint32_t column) {
    for (int place = 0; place < grid.GetNbCols(); ++place)
      if (grid.GetColId(place) == column) return place;
    return -1;
  }
  static void ToggleMain(EGrid& grid, int row) {
    ASSERT_TRUE(grid.SetFocus(row, F::Principal.id));
    ASSERT_TRUE(grid.ToggleCheck(row, Place(grid, F::Principal.id)));
    grid.SaveCurrent(true);
    QCoreApplication::processEvents();
  }
  void Save(CArticleView* view) {
    ASSERT_TRUE(view->IsModified());
    view->SaveFiche();
  }
};

TEST_F(ArticleSave, OnlyTheLastMainSupplierStaysMainAndGivesTheArticleItsCodeAndReference) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetFournisseursPage());
  EGrid& grid = view->GetFournisseursPage()->GetGrid();
  AddSupplier(grid, "S1", "REF1");
  AddSupplier(grid, "S2", "REF2");
  ASSERT_EQ(grid.GetNbRows(), 3);
  ToggleMain(grid, 0);
  ToggleMain(grid, 1);
  uint8_t* r = view->GetBuffer();
  EXPECT_EQ(Texte(r, A::CodeFourn), Chaine("S2"));
  EXPECT_EQ(Texte(r, A::RefFourn), Chaine("REF2"));
  EXPECT_FALSE(grid.IsCellChecked(0, Place(grid, F::Principal.id)));
  EXPECT_TRUE(grid.IsCellChecked(1, Place(grid, F::Principal.id)));
  Save(view);
  EXPECT_FALSE(view->IsModified());
  {
    CArtFourn stored;
    EXPECT_EQ(StoredRows(stored), 2);
    CArticle articles;
    const uint8_t* s = Stored(articles, m_position);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Texte(s, A::CodeFourn), Chaine("S2"));
    EXPECT_EQ(Texte(s, A::RefFourn), Chaine("REF2"));
    int mains = 0;
    for (long p = stored.GetFirst(0); p >= 0; p = stored.GetNext()) {
      const auto* f = static_cast<const uint8_t*>(stored.GetBuffer());
      if (f[F::Principal.offset]) {
        ++mains;
        EXPECT_EQ(Texte(f, F::CodeFournisseur), Chaine("S2"));
      }
    }
    EXPECT_EQ(mains, 1);
  }
  // The only main row loses its flag: the article has no main supplier.
  view->GetSheet()->setCurrentWidget(view->GetTarifsPage());
  view->GetSheet()->setCurrentWidget(view->GetFournisseursPage());
  ASSERT_EQ(grid.GetNbRows(), 3);
  ToggleMain(grid, 1);
  EXPECT_EQ(r[A::CodeFourn.offset], 0);
  EXPECT_EQ(r[A::RefFourn.offset], 0);
  // An unknown supplier is refused, the row is not written.
  EMessageRecorder recorder;
  TypeInCell(grid, grid.GetNbRows() - 1, F::CodeFournisseur.id, "NUL");
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString("Code Fournisseur incorrect !!"));
  EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconWarning);
}

// The tariffs' grid shows each tariff's name whole beside its row.
TEST_F(ArticleSave, TheTariffsNamesShowWholeBesideTheirRows) {
  auto* societe = static_cast<uint8_t*>(EAppServices::Get()->GetSociete()->GetBuffer());
  ASSERT_EQ(societe, EAppServices::CurrentSocieteRecord());
  const char* noms[] = {"Tarif public", "Revendeurs", "Grossistes", "Collectivités", "Personnel"};
  for (int i = 0; i < 5; ++i)
    RecordPutText(societe, CSociete::kNomTarif + i * CSociete::kTailleNomTarif, CSociete::kTailleNomTarif, noms[i]);
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetTarifsPage());
  QCoreApplication::processEvents();
  EGridWnd* grid = view->GetTarifsPage()->GetGridWnd();
  const QHeaderView* side = grid->verticalHeader();
  ASSERT_EQ(grid->model()->rowCount(), 5);
  for (int row = 0; row < 5; ++row) {
    const QString title = grid->model()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
    EXPECT_EQ(title, ToQString(noms[row]));
    const QVariant own = grid->model()->headerData(row, Qt::Vertical, Qt::FontRole);
    const QFont font = own.canConvert<QFont>() ? qvariant_cast<QFont>(own) : side->font();
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(title) + 6, side->width()) << title.toStdString();
  }
}

TEST_F(ArticleSave, ThreeDepotsGiveThreeZeroReorderRowsAndChangedOnesAreStored) {
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  ASSERT_GE(m_dossier.AddDepot("3", "Entrepôt"), 0);
  ASSERT_EQ(CDepot::GetNbCache(), 4);
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetFournisseursPage()->GetTemplateId(), static_cast<unsigned>(CArtFrn::IDD_DEPOTS));
  view->GetSheet()->setCurrentWidget(view->GetFournisseursPage());
  EGrid* depots = view->GetFournisseursPage()->GetDepotGrid();
  ASSERT_NE(depots, nullptr);
  ASSERT_EQ(depots->GetNbRows(), 3);
  EXPECT_EQ(depots->GetRowTitle(2), Chaine("Entrepôt"));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_EQ(depots->GetCellText(row, col), Chaine("0")) << row << col;
  TypeInCell(*depots, 1, dict::ArtReappro::SeuilReappro.id, "4");
  Save(view);
  CArtReappro stored;
  EXPECT_FLOAT_EQ(stored.GetSeuilReappro(Chaine("ART"), Chaine("2")), 4);
  // Rows of zeros are not stored.
  EXPECT_EQ(StoredRows(stored), 1);
}

// With several depots, the thresholds typed for the current depot are the
// article's own once saved; another depot's are not.
TEST_F(ArticleSave, TheCurrentDepotsThresholdsAreStoredInTheArticle) {
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  ASSERT_GE(m_dossier.AddDepot("3", "Entrepôt"), 0);
  m_dossier.App().SetCurrentDepot(Chaine("2"));
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetFournisseursPage());
  EGrid* depots = view->GetFournisseursPage()->GetDepotGrid();
  ASSERT_NE(depots, nullptr);
  namespace R = dict::ArtReappro;
  TypeInCell(*depots, 1, R::StockMaxi.id, "9");
  TypeInCell(*depots, 1, R::SeuilReappro.id, "4");
  TypeInCell(*depots, 1, R::MultipleReappro.id, "2");
  TypeInCell(*depots, 2, R::SeuilReappro.id, "8");
  Save(view);
  m_dossier.App().SetCurrentDepot(Chaine());
  CArticle articles;
  const uint8_t* r = Stored(articles, m_position);
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(RecordGet<float>(r, A::StockMini.offset), 9);
  EXPECT_FLOAT_EQ(RecordGet<float>(r, A::SeuilReappro.offset), 4);
  EXPECT_FLOAT_EQ(RecordGet<float>(r, A::MultipleReappro.offset), 2);
}

TEST_F(ArticleSave, ALinkedArticlesNegativeQuantityIsStoredPositive) {
  ASSERT_GE(InsertArticle("VIS"), 0);
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetLiesPage());
  EGrid& grid = view->GetLiesPage()->GetGrid();
  const int row = grid.GetNbRows() - 1;
  TypeInCell(grid, row, L::CodeArtLie.id, "VIS");
  TypeInCell(grid, row, L::QteLiee.id, "-3");
  Save(view);
  CArtLie stored;
  stored.SetRangeArticle(Chaine("ART"));
  ASSERT_GE(stored.GetFirst(0), 0);
  const auto* l = static_cast<const uint8_t*>(stored.GetBuffer());
  EXPECT_EQ(Texte(l, L::CodeArtLie), Chaine("VIS"));
  EXPECT_FLOAT_EQ(RecordGet<float>(l, L::QteLiee.offset), 3);
  EXPECT_EQ(RecordGet<int32_t>(l, L::Groupe.offset), 1);
  EXPECT_LT(stored.GetNext(), 0);
}

// Appended rows take the next groups; a row inserted before another of
// its group halves its position, between two the mean of theirs.
TEST_F(ArticleSave, LinkedRowsAreOrderedByGroupAndPosition) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CGridArtLiesMsg msg(*view->GetLiesPage());
  EGrid& grid = view->GetLiesPage()->GetGrid();
  msg.SetGrid(&grid);
  auto* ligne = static_cast<uint8_t*>(grid.GetBuffer());
  auto ligneDe = [](int32_t groupe, double position) {
    std::vector<uint8_t> r(L::kSize, 0);
    RecordPut(r.data(), L::Groupe.offset, groupe);
    RecordPut(r.data(), L::Position.offset, position);
    return r;
  };
  struct Cas {
    std::vector<uint8_t> avant, apres;
    bool avecAvant, avecApres;
    int32_t groupe;
    double position;
  } cas[] = {
      {{}, {}, false, false, 1, std::numeric_limits<double>::max()},
      {ligneDe(2, 8), {}, true, false, 3, std::numeric_limits<double>::max()},
      {ligneDe(2, 4), ligneDe(2, 8), true, true, 2, 6},
      {ligneDe(1, 4), ligneDe(2, 8), true, true, 2, 4},
      {{}, ligneDe(2, 8), false, true, 2, 4},
      {ligneDe(1, 4), ligneDe(0, 0), true, true, 2, std::numeric_limits<double>::max()},
  };
  for (const Cas& c : cas) {
    msg.BeforeInsertLine(c.avecAvant ? c.avant.data() : nullptr, c.avecApres ? c.apres.data() : nullptr);
    EXPECT_EQ(RecordGet<int32_t>(ligne, L::Groupe.offset), c.groupe);
    EXPECT_DOUBLE_EQ(RecordGet<double>(ligne, L::Position.offset), c.position);
    EXPECT_EQ(Texte(ligne, L::CodeArt), Chaine("ART"));
  }
}

TEST_F(ArticleSave, ANewArticlesCodeIsTidiedAndItsInitialQuantityMustBePositive) {
  CArticleView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->GetCodeEdit()->setFocus();
  QTest::keyClicks(view->GetCodeEdit(), " A  B ");
  RecordPut(view->GetBuffer(), A::QteInitiale.offset, -1.0f);
  view->GetDesignationEdit()->setFocus();
  {
    EMessageRecorder recorder;
    view->SaveFiche();
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString("La quantité initiale doit être positive..."));
    EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconError);
    EXPECT_EQ(view->focusWidget(), view->GetQteInitialeEdit());
    EXPECT_TRUE(view->IsModified());
    EXPECT_EQ(view->GetPosition(), -1);
    EXPECT_FALSE(view->GetTable()->IsInTransaction());
  }
  RecordPut(view->GetBuffer(), A::QteInitiale.offset, 5.0f);
  view->SaveFiche();
  EXPECT_FALSE(view->IsModified());
  ASSERT_GE(view->GetPosition(), 0);
  CArticle articles;
  const uint8_t* s = Stored(articles, view->GetPosition());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Texte(s, A::CodeArt), Chaine("A B"));
  // The initial quantity entered the stock, and the window shows it.
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::QteEntrees.offset), 5);
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::QteEntrees.offset), 5);
}

TEST_F(ArticleSave, AnEmptyCodeIsRefused) {
  CArticleView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->GetDesignationEdit()->setFocus();
  QTest::keyClicks(view->GetDesignationEdit(), "Sans code");
  EMessageRecorder recorder;
  view->SaveFiche();
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString("Vous devez saisir un code..."));
  EXPECT_EQ(view->focusWidget(), view->GetCodeEdit());
  EXPECT_EQ(view->GetPosition(), -1);
}

// A package's component shares of tariff 1 must add up to its price, or
// be nothing.
TEST_F(ArticleSave, APackagesSharesMustMakeItsPrice) {
  ASSERT_GE(InsertArticle("VIS"), 0);
  ASSERT_GE(InsertArticle("ECROU"), 0);
  for (double part : {10.0, 0.0}) {
    CArticleView* view = Open(m_position);
    ASSERT_NE(view, nullptr);
    uint8_t* r = view->GetBuffer();
    r[A::TypeArt.offset] = CArticle::typeForfait;
    RecordPut(r, A::Coeff0.offset, 0.0);
    RecordPut(r, A::PxVenteHT0.offset, 12.0);
    CComposant& composants = view->GetFiche()->GetComposants();
    for (const char* code : {"VIS", "ECROU"}) {
      composants.InitBuffer();
      auto* c = static_cast<uint8_t*>(composants.GetBuffer());
      RecordPutText(c, CComposant::kCodeCompose, CComposant::kCodeSize, "ART");
      RecordPutText(c, CComposant::kCodeComposant, CComposant::kCodeSize, code);
      RecordPut(c, CComposant::kQuantite, 1.0);
      RecordPut(c, CComposant::kMontantVentilation, part / 2);
      ASSERT_GE(composants.Insert(), 0);
    }
    view->SetModified(true);
    EMessageRecorder recorder;
    view->SaveFiche();
    if (part != 0) {
      ASSERT_EQ(recorder.Messages().size(), 1u);
      EXPECT_EQ(ToQString(recorder.Messages()[0].content),
                ToQString("La somme des tarifs Composants est différente du prix de vente du Composé"));
      EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetComposantsPage());
      EXPECT_TRUE(view->IsModified());
      CArticle articles;
      EXPECT_EQ(Stored(articles, m_position)[A::TypeArt.offset], CArticle::typeSimple);
      view->SetModified(false);
    } else {
      EXPECT_TRUE(recorder.Messages().empty());
      EXPECT_FALSE(view->IsModified());
    }
    view->close();
    TearDown();
  }
}

// The linked articles' write fails after its first row: the article, its
// suppliers and its links stay as they were stored, and the window keeps
// what was typed.
TEST_F(ArticleSave, ASideTableFailingMidwayLeavesEverythingAsBefore) {
  ASSERT_GE(InsertArticle("VIS"), 0);
  ASSERT_GE(InsertArticle("ECROU"), 0);
  {
    CArtFourn fournisseurs;
    fournisseurs.InitBuffer();
    auto* f = static_cast<uint8_t*>(fournisseurs.GetBuffer());
    RecordPutText(f, F::CodeArticle.offset, F::CodeArticle.width, "ART");
    RecordPutText(f, F::CodeFournisseur.offset, F::CodeFournisseur.width, "S1");
    ASSERT_GE(fournisseurs.Insert(), 0);
  }
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  RecordPutText(view->GetBuffer(), A::Designation.offset, A::Designation.width, "Changée");
  view->GetSheet()->setCurrentWidget(view->GetFournisseursPage());
  AddSupplier(view->GetFournisseursPage()->GetGrid(), "S2", "R2");
  view->GetSheet()->setCurrentWidget(view->GetLiesPage());
  EGrid& lies = view->GetLiesPage()->GetGrid();
  for (const char* code : {"VIS", "ECROU"}) TypeInCell(lies, lies.GetNbRows() - 1, L::CodeArtLie.id, code);
  view->GetSheet()->setCurrentWidget(view->GetTarifsPage());
  // A second link record cannot be written.
  CArtLie links;
  const std::string table = links.GetRubric()->GetName().GetString();
  ASSERT_TRUE(DossierSql(m_dossier.Folder(), "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(length(rec))"));
  EMessageRecorder recorder;
  view->SaveFiche();
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(Texte(view->GetBuffer(), A::Designation), Chaine("Changée"));
  EXPECT_FALSE(view->GetTable()->IsInTransaction());
  {
    CArticle articles;
    const uint8_t* s = Stored(articles, m_position);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s[A::Designation.offset], 0);
    CArtFourn fournisseurs;
    EXPECT_EQ(StoredRows(fournisseurs), 1);
    EXPECT_EQ(StoredRows(links), 0);
  }
  // The same save goes through once the dossier takes it.
  ASSERT_TRUE(DossierSql(m_dossier.Folder(), "DROP INDEX essai_refus"));
  view->SaveFiche();
  EXPECT_FALSE(view->IsModified());
  CArtFourn fournisseurs;
  EXPECT_EQ(StoredRows(fournisseurs), 2);
  EXPECT_EQ(StoredRows(links), 2);
}

// With three depots a new stock article takes its initial quantities on
// their page: a negative one refuses the save, the others enter stock.
TEST_F(ArticleSave, InitialQuantitiesByDepot) {
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  ASSERT_GE(m_dossier.AddDepot("3", "Entrepôt"), 0);
  CArticleView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetQteInitialePage(), nullptr);
  const std::vector<int> pages = view->GetPagesShown();
  EXPECT_EQ(pages.back(), CArticleFiche::pageQteInitiale);
  EGrid& grid = view->GetQteInitialePage()->GetGrid();
  view->GetSheet()->setCurrentWidget(view->GetQteInitialePage());
  ASSERT_EQ(grid.GetNbRows(), 3);
  EXPECT_EQ(grid.GetRowTitle(1), Chaine("Annexe"));
  EXPECT_EQ(grid.GetCellText(0, 0), Chaine("0.000"));
  EDate today;
  today.Today();
  EXPECT_EQ(grid.GetCellText(2, 1), today.DateToString());
  view->GetCodeEdit()->setFocus();
  QTest::keyClicks(view->GetCodeEdit(), "NEUF");
  TypeInCell(grid, 1, CGrilleQtesInitiales::COL_QUANTITE, "-2");
  view->GetSheet()->setCurrentWidget(view->GetTarifsPage());
  {
    EMessageRecorder recorder;
    view->SaveFiche();
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString("La quantité initiale doit être positive..."));
    EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetQteInitialePage());
    EXPECT_EQ(view->GetPosition(), -1);
  }
  TypeInCell(grid, 1, CGrilleQtesInitiales::COL_QUANTITE, "2");
  TypeInCell(grid, 2, CGrilleQtesInitiales::COL_QUANTITE, "7");
  view->SaveFiche();
  ASSERT_GE(view->GetPosition(), 0);
  EXPECT_FALSE(view->IsModified());
  // Stored: the page is gone, its rows are back to zero.
  EXPECT_NE(view->GetPagesShown().back(), CArticleFiche::pageQteInitiale);
  EXPECT_FLOAT_EQ(view->GetFiche()->GetQtesInitiales()[2].quantite, 0);
  CArticle articles;
  const uint8_t* s = Stored(articles, view->GetPosition());
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::QteEntrees.offset), 9);
  CArticle computed;
  ASSERT_EQ(computed.RePos(view->GetPosition()), view->GetPosition());
  EXPECT_DOUBLE_EQ(computed.GetStockDepot(Chaine("3")), 7);
}

// A supplier chosen for a row prices it: the article's purchase price, the
// supplier's lead time and, with several depots, the current depot's
// reorder multiple.
TEST_F(ArticleSave, AChosenSupplierPricesTheRow) {
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  long s2 = -1;
  {
    CFourn fournisseurs;
    char cle[dict::Fourn::Code.width] = "S2";
    s2 = fournisseurs.GetEqual(0, cle, sizeof cle);
    ASSERT_GE(s2, 0);
    RecordPut<int16_t>(static_cast<uint8_t*>(fournisseurs.GetBuffer()), CFourn::kDelaiLivraison, 12);
    ASSERT_GE(fournisseurs.Update(s2), 0);
  }
  m_dossier.App().SetCurrentDepot(Chaine("2"));
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtFrn* page = view->GetFournisseursPage();
  view->GetSheet()->setCurrentWidget(page);
  EGrid* depots = page->GetDepotGrid();
  ASSERT_NE(depots, nullptr);
  TypeInCell(*depots, 1, dict::ArtReappro::MultipleReappro.id, "6");
  EGrid& grid = page->GetGrid();
  ASSERT_TRUE(grid.SetFocus(grid.GetNbRows() - 1, F::CodeFournisseur.id));
  ASSERT_TRUE(grid.EditCurrent());
  auto* combo = dynamic_cast<GEditCombo*>(grid.GetEditor());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->GetData()->RePos(s2), s2);
  grid.GetMsg()->OnSetData(F::CodeFournisseur.id, combo);
  const auto* ligne = static_cast<const uint8_t*>(grid.GetBuffer());
  EXPECT_EQ(Texte(ligne, F::CodeFournisseur), Chaine("S2"));
  EXPECT_DOUBLE_EQ(RecordGet<double>(ligne, F::PrixAchat.offset), 10);
  EXPECT_EQ(RecordGet<int16_t>(ligne, F::DelaiFournisseur.offset), 12);
  EXPECT_FLOAT_EQ(RecordGet<float>(ligne, F::MultipleReappro.offset), 6);
  m_dossier.App().SetCurrentDepot(Chaine());
}

// The pending prices: a date of today is cleared by the save; a date put
// in the window puts the pending set in force when it comes; prices due
// and applied on reading are kept by a plain save and taken back when the
// date is moved later.
TEST_F(ArticleSave, ThePendingPriceDate) {
  EDate today;
  today.Today();
  // The stored record rewritten by `change`, as no reading applied it.
  const auto rewrite = [&](const std::function<void(uint8_t*)>& change) {
    CArticle stored;
    stored.bSansCalcExtensions = true;
    ASSERT_EQ(stored.RePos(m_position), m_position);
    change(static_cast<uint8_t*>(stored.GetBuffer()));
    ASSERT_GE(stored.Update(m_position), 0);
  };
  const auto pending = [&](const EDate& date) {
    rewrite([&](uint8_t* s) {
      RecordPut(s, A::NouveauPrixAchat.offset, 15.0);
      RecordPut(s, A::NouveauPrixRevient.offset, 15.0);
      RecordPut(s, A::NouveauPxVenteHT0.offset, 30.0);
      RecordPut(s, A::NouveauCoeff0.offset, 2.0);
      for (int i = 0; i < 5; ++i) s[A::NouveauCodeTVA0.offset + i] = 1;
      RecordPut(s, A::DateChangementPrix.offset, date);
    });
  };
  const auto reopen = [&] {
    m_area.closeAllSubWindows();
    TearDown();
    return Open(m_position);
  };
  CArticle articles;

  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  RecordPut(view->GetBuffer(), A::DateChangementPrix.offset, today);
  view->SetModified(true);
  view->SaveFiche();
  EXPECT_FALSE(RecordGet<EDate>(Stored(articles, m_position), A::DateChangementPrix.offset).IsValid());

  // A date typed in the window is the one reading puts in force.
  pending(EDate());
  view = reopen();
  ASSERT_NE(view, nullptr);
  CArtTarifs* page = view->GetNouveauxTarifsPage();
  view->GetSheet()->setCurrentWidget(page);
  page->GetDateCheck()->click();
  page->GetDate()->setDate(QDate::currentDate().addDays(3));
  view->SaveFiche();
  EXPECT_TRUE(RecordGet<EDate>(Stored(articles, m_position), A::DateChangementPrix.offset) == today + 3);
  {
    CArticle reading;
    ASSERT_EQ(reading.RePos(m_position), m_position);
    EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(reading.GetBuffer()), A::PxAchat.offset), 10);
  }

  // Due yesterday: the window shows the pending set in force, and a save
  // with nothing changed stores it.
  pending(today - 1);
  view = reopen();
  ASSERT_NE(view, nullptr);
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxAchat.offset), 15);
  view->SetModified(true);
  view->SaveFiche();
  const uint8_t* s = Stored(articles, m_position);
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::PxAchat.offset), 15);
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::PxVenteHT0.offset), 30);
  EXPECT_FALSE(RecordGet<EDate>(s, A::DateChangementPrix.offset).IsValid());

  // Due yesterday again, then postponed in the window: the prices stored
  // before the reading come back and the set waits for the new date.
  rewrite([](uint8_t* w) {
    RecordPut(w, A::PxAchat.offset, 10.0);
    RecordPut(w, A::PxRevient.offset, 10.0);
    RecordPut(w, A::PxVenteHT0.offset, 20.0);
  });
  pending(today - 1);
  view = reopen();
  ASSERT_NE(view, nullptr);
  page = view->GetNouveauxTarifsPage();
  view->GetSheet()->setCurrentWidget(page);
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxAchat.offset), 15);
  EXPECT_FALSE(page->GetDateCheck()->isChecked());
  page->GetDateCheck()->click();
  page->GetDate()->setDate(QDate::currentDate().addDays(9));
  view->SaveFiche();
  s = Stored(articles, m_position);
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::PxAchat.offset), 10);
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::PxVenteHT0.offset), 20);
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::NouveauPrixAchat.offset), 15);
  EXPECT_TRUE(RecordGet<EDate>(s, A::DateChangementPrix.offset) == today + 9);
}

}  // namespace

namespace {

// The rights mode of the settings: a save leaves the article buyable only
// when the mode allows it.
TEST_F(ArticleSave, TheRightsModeClearsThePurchaseBillingItDoesNotAllow) {
  const ERegKey proprietes("Item Property", EREG_ROOT_PROGRAM);
  const struct {
    uint32_t rights, on;
    uint8_t achetable;
  } cases[] = {{0, 0, 1}, {1, 0, 0}, {1, 1, 1}};
  for (const auto& c : cases) {
    ERegValue(proprietes, "Rights").Set(c.rights);
    ERegValue(proprietes, "On").Set(c.on);
    CArticleView* view = Open(m_position);
    ASSERT_NE(view, nullptr);
    uint8_t* r = view->GetBuffer();
    r[A::Option1.offset] = 1;
    view->SetModified(true);
    view->SaveFiche();
    EXPECT_FALSE(view->IsModified());
    CArticle stored;
    ASSERT_EQ(stored.RePos(m_position, true), m_position);
    const auto* s = static_cast<const uint8_t*>(stored.GetBuffer());
    EXPECT_EQ(s[A::Option1.offset], c.achetable) << c.rights << c.on;
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace

namespace {

// The suppliers page chooses whether purchases take the supplier's
// eco-tax scales; both choices are stored with the article.
TEST_F(ArticleSave, TheSuppliersEcoTaxChoicesAreStoredWithTheArticle) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtFrn* page = view->GetFournisseursPage();
  view->GetSheet()->setCurrentWidget(page);
  ASSERT_EQ(page->GetEcoTaxes().size(), 2u);
  for (RecordCheck* eco : page->GetEcoTaxes()) {
    EXPECT_FALSE(eco->Box()->isChecked());
    eco->Box()->click();
  }
  EXPECT_TRUE(view->IsModified());
  view->SaveFiche();
  CArticle stored;
  ASSERT_EQ(stored.RePos(m_position, true), m_position);
  const auto* s = static_cast<const uint8_t*>(stored.GetBuffer());
  EXPECT_EQ(s[A::Octet1215.offset], 1);
  EXPECT_EQ(s[A::Octet2407.offset], 1);
}

}  // namespace

}  // namespace article_save_test
