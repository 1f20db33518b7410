// The stock-movement and order-line consultations offscreen, on lines
// stored in a test dossier: a transfer seen from its two depots and from
// none, and read again; the types that "Tous" lists; the quantities that
// remain on order lines; the rights to open a document; the "Toutes"
// period of an article without movement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QThread>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>
#include <cstring>
#include <memory>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/COuvrirPiece.h"
#include "management/recordviews/CConsultMvtView.h"
#include "management/recordviews/EComboHistoArt.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "framework/ketrine/DRubricTable.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace consult_lignes_test {

namespace {

namespace L = dict::Ligne;
namespace A = dict::Article;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CArticle::kTableId) return std::make_unique<CArticle>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

class ConsultLignes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    ASSERT_GE(m_dossier.AddDepot("A", "Dépôt A"), 0);
    ASSERT_GE(m_dossier.AddDepot("B", "Dépôt B"), 0);
    m_today.Today();
    m_article = AddArticle("ART1");
    ASSERT_GE(m_article, 0);
    m_area.resize(900, 700);
    m_area.show();
  }
  void TearDown() override {
    m_template.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
  }
  static long AddArticle(const char* code) {
    GDataTable articles(A::kTableId);
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(r, A::CodeArt.offset, A::CodeArt.width, code);
    RecordPutText(r, A::Designation.offset, A::Designation.width, code);
    // Active, as the article window makes it: the article list shows the
    // active ones, before and after its sort index is built.
    RecordPut<int16_t>(r, A::Statut.offset, CArticle::statutActif);
    return articles.Insert();
  }
  long AddLine(uint8_t type, int32_t number, const char* depot, const char* destination, double quantity,
               double delivered = 0) {
    GDataTable lines(L::kTableId);
    lines.InitBuffer();
    auto* r = static_cast<uint8_t*>(lines.GetBuffer());
    r[L::TypePiece.offset] = type;
    RecordPut<int32_t>(r, L::NumPiece.offset, number);
    r[L::TypeLigne.offset] = CLigne::kLigneArticle;
    RecordPutText(r, L::CodeArticle.offset, L::CodeArticle.width, "ART1");
    RecordPut<EDate>(r, L::DatePiece.offset, m_today);
    RecordPut<double>(r, L::Quantite.offset, quantity);
    RecordPut<double>(r, L::QteLivree.offset, delivered);
    RecordPutText(r, L::CodeDepot.offset, L::CodeDepot.width, depot);
    RecordPutText(r, L::CodeDepotDest.offset, L::CodeDepotDest.width, destination);
    return lines.Insert();
  }
  template <typename View>
  View* Open() {
    CFichiersDoc* document = m_template.OpenFiche(CArticle::kTableId, [] { return new View; }, m_article);
    if (!document || document->GetViews().empty()) return nullptr;
    auto* view = dynamic_cast<View*>(document->GetViews().back());
    if (view) view->SetPeriode(m_today - 30, m_today + 30);
    return view;
  }
  // The quantities (or another double field) of the rows of the lines grid.
  static std::vector<double> Values(CConsultLignesView* view, int offset = L::Quantite.offset) {
    std::vector<double> values;
    CGridData* data = view->GetGrid()->GetDataSource();
    GDataTable* lines = view->GetLignes();
    for (int row = 0; row < data->rowCount(); ++row)
      if (lines->RePos(data->GetRowPosition(row), true) >= 0)
        values.push_back(RecordGet<double>(static_cast<const uint8_t*>(lines->GetBuffer()), offset));
    return values;
  }
  static int DepotIndex(const char* code) {
    for (int i = 1; i < CDepot::GetNbCache(); ++i)
      if (Chaine(reinterpret_cast<const char*>(CDepot::GetCacheEntry(i) + CDepot::kCacheCode), CDepot::kCodeSize,
                 true) == Chaine(code))
        return i;
    return -1;
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, CViewFactory()};
  EDate m_today;
  long m_article = -1;
};

TEST_F(ConsultLignes, ATransferIsAnExitOfItsSourceAndAnEntryOfItsDestinationOncePerRead) {
  ASSERT_GE(AddLine(TypePiece::kTransfertDepots, 1, "A", "B", 5), 0);
  auto* view = Open<CConsultMvtView>();
  ASSERT_NE(view, nullptr);
  struct Case {
    const char* depot;
    double quantity;
  } cases[] = {{"A", -5}, {"B", 5}, {nullptr, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depot ? c.depot : "no depot");
    view->OnDepot(c.depot ? DepotIndex(c.depot) : 0);
    EXPECT_EQ(Values(view), std::vector<double>{c.quantity});
    // Read again by position, twice: the sign does not flip back.
    EXPECT_EQ(Values(view), std::vector<double>{c.quantity});
  }
  // The stored line is unchanged.
  GDataTable lines(L::kTableId);
  ASSERT_GE(lines.GetFirst(0), 0);
  EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(lines.GetBuffer()), L::Quantite.offset), 5);
  // A depot that is neither end sees nothing.
  ASSERT_GE(m_dossier.AddDepot("C", "Dépôt C"), 0);
  view->OnDepot(DepotIndex("C"));
  EXPECT_TRUE(Values(view).empty());
}

TEST_F(ConsultLignes, TousListsTheStockMovementsAndTheTabsTheirType) {
  ASSERT_GE(AddLine(TypePiece::kFacture, 1, "A", "", 2), 0);
  ASSERT_GE(AddLine(TypePiece::kDevis, 2, "A", "", 7), 0);
  ASSERT_GE(AddLine(TypePiece::kCommandeClient, 3, "A", "", 9), 0);
  ASSERT_GE(AddLine(TypePiece::kSortieStock, 4, "A", "", 3), 0);
  auto* view = Open<CConsultMvtView>();
  ASSERT_NE(view, nullptr);
  view->OnDepot(0);
  std::vector<double> all = Values(view);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<double>{2, 3})) << "quotes and orders move no stock";
  // Tabs: "Tous", the nine types, then transfers with two depots.
  QTabBar* tabs = view->GetTypes();
  ASSERT_EQ(tabs->count(), 11);
  EXPECT_EQ(tabs->tabData(10).toInt(), TypePiece::kTransfertDepots);
  int exits = -1;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabData(i).toInt() == TypePiece::kSortieStock) exits = i;
  view->SelectType(exits);
  EXPECT_EQ(Values(view), std::vector<double>{3});
  EXPECT_FALSE(view->GetComposantsBox()->isEnabled()) << "stock types show the lines alone";
  EXPECT_FALSE(view->GetGridCompo()->isVisibleTo(view));
  // Without a currency chosen no total is shown.
  EXPECT_TRUE(view->GetTotalBox()->isHidden());
}

TEST_F(ConsultLignes, ClearingBothDisplayBoxesIsRefused) {
  auto* view = Open<CConsultMvtView>();
  ASSERT_NE(view, nullptr);
  view->GetComposantsBox()->click();
  EXPECT_FALSE(view->GetComposantsBox()->isChecked());
  view->GetLignesBox()->click();
  EXPECT_TRUE(view->GetLignesBox()->isChecked()) << "the box clicked last stays ticked";
  EXPECT_FALSE(view->GetGrid()->isHidden());
}

TEST_F(ConsultLignes, OrderLinesShowWhatRemainsAndOnlyOrders) {
  ASSERT_GE(AddLine(TypePiece::kCommandeClient, 1, "A", "", 10, 4), 0);
  ASSERT_GE(AddLine(TypePiece::kCommandeFournisseur, 2, "A", "", 8, 8), 0);
  ASSERT_GE(AddLine(TypePiece::kBonLivraison, 3, "A", "", 4), 0);
  ASSERT_GE(AddLine(TypePiece::kDevis, 4, "A", "", 1), 0);
  auto* view = Open<CConsultCmdeView>();
  ASSERT_NE(view, nullptr);
  view->OnDepot(0);
  std::vector<double> remaining = Values(view, L::QteRestante.offset);
  std::sort(remaining.begin(), remaining.end());
  EXPECT_EQ(remaining, (std::vector<double>{0, 6}));
  EXPECT_EQ(view->GetTypes()->count(), 3);
  // With a type tab the total is computed, whatever the currency.
  view->SelectType(1);
  EXPECT_FALSE(view->GetTotalBox()->isHidden());
}

TEST_F(ConsultLignes, OpeningADocumentNeedsTheRightOfItsType) {
  ASSERT_GE(AddLine(TypePiece::kCommandeFournisseur, 1, "A", "", 8), 0);
  GDataTable pieces(CPiece::kTableId);
  pieces.InitBuffer();
  auto* h = static_cast<uint8_t*>(pieces.GetBuffer());
  h[CPiece::kTypePiece] = TypePiece::kCommandeFournisseur;
  RecordPut<int32_t>(h, CPiece::kNumeroPiece, 1);
  ASSERT_GE(pieces.Insert(), 0);
  std::vector<uint8_t> opened;
  COuvrirPiece::Set([&](uint8_t type, const Chaine&, int32_t, bool) { opened.push_back(type); });
  auto* view = Open<CConsultCmdeView>();
  ASSERT_NE(view, nullptr);
  view->OnDepot(0);
  view->GetGrid()->GoToRow(0);

  EWistral::SetCurrentUser("VENDEUR", {169}, false);
  EMessageRecorder recorder;
  EXPECT_FALSE(view->OnConsulterPiece());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  Chaine refused;
  refused.LoadString(CConsultLignesView::kNoRight);
  EXPECT_EQ(recorder.Messages()[0].content, refused);
  EXPECT_TRUE(opened.empty());

  EWistral::SetCurrentUser("ACHETEUR", {170}, false);
  EXPECT_TRUE(view->OnConsulterPiece());
  EXPECT_EQ(opened, std::vector<uint8_t>{TypePiece::kCommandeFournisseur});
  COuvrirPiece::Set({});
}

TEST_F(ConsultLignes, TheWholePeriodOfAnArticleWithoutMovementIsToday) {
  auto* view = Open<CConsultMvtView>();
  ASSERT_NE(view, nullptr);
  EComboHistoArt* combo = view->GetPeriode();
  combo->setCurrentIndex(0);
  combo->OnSelChange();
  EXPECT_EQ(view->GetFiltre().debut, m_today);
  EXPECT_EQ(view->GetFiltre().fin, m_today);
  // With lines, from the first to the last.
  ASSERT_GE(AddLine(TypePiece::kFacture, 1, "A", "", 1), 0);
  GDataTable lines(L::kTableId);
  lines.InitBuffer();
  auto* r = static_cast<uint8_t*>(lines.GetBuffer());
  r[L::TypePiece.offset] = TypePiece::kFacture;
  RecordPut<int32_t>(r, L::NumPiece.offset, 2);
  RecordPutText(r, L::CodeArticle.offset, L::CodeArticle.width, "ART1");
  RecordPut<EDate>(r, L::DatePiece.offset, m_today - 40);
  ASSERT_GE(lines.Insert(), 0);
  combo->OnSelChange();
  EXPECT_EQ(view->GetFiltre().debut, m_today - 40);
  EXPECT_EQ(view->GetFiltre().fin, m_today);
}

TEST_F(ConsultLignes, TheArticlesListOpensTheConsultationOnTheArticleSelected) {
  ASSERT_GE(AddLine(TypePiece::kFacture, 1, "A", "", 2), 0);
  CBrowseViewTralon::RegisterConsultation(CBrowseViewTralon::cmdHistory, CArticle::kTableId,
                                          [] { return new CConsultMvtView; });
  CFichiersDocTemplate lists{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                             [] { return new CBrowseViewTralon; }};
  CFichiersDoc* document = lists.OpenDocumentFile(NewTable(CArticle::kTableId)->GetRubric()->GetDDFName());
  auto* list = document ? document->FindView<CBrowseViewTralon>() : nullptr;
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->IsCommandEnabled(CBrowseViewTralon::cmdHistory)) << "nothing selected";
  CGridCtrl* grid = list->GetGrid();
  for (int i = 0; i < 400 && grid->GetDataSource()->rowCount() == 0; ++i) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  ASSERT_EQ(grid->GetDataSource()->rowCount(), 1);
  grid->selectionModel()->select(grid->GetDataSource()->index(0, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_TRUE(list->IsCommandEnabled(CBrowseViewTralon::cmdHistory));
  list->OnGridCommand(CBrowseViewTralon::cmdHistory);
  CConsultMvtView* view = nullptr;
  for (const auto& open : lists.GetDocuments())
    for (CFichiersView* v : open->GetViews())
      if (auto* consult = dynamic_cast<CConsultMvtView*>(v)) view = consult;
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(view->GetBuffer() + A::CodeArt.offset), A::CodeArt.width, true),
            Chaine("ART1"));
  lists.CloseAllDocuments(true);
}

}  // namespace

}  // namespace consult_lignes_test
