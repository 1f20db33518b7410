// The sales history of a customer offscreen: the tabs, the period and
// article keys, the currency that the article needs to narrow the list,
// the total shown only with a currency, the criteria read once, and the
// right to open a document.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "dict/Article.h"
#include "dict/Fourn.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "dict/Client.h"
#include "dict/Devises.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CHistoriqueView.h"
#include "management/recordviews/COuvrirPiece.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace history_test {

namespace {

namespace L = dict::Ligne;
namespace P = dict::Piece;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CClient::kTableId) return std::make_unique<CClient>();
  if (id == CFourn::kTableId) return std::make_unique<CFourn>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

class History : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::ResetCurrentUser();
    m_today.Today();
    EDataTable currencies(dict::Devises::kTableId, nullptr);
    for (auto [code, name] : {std::pair{"EUR", "Euro"}, std::pair{"USD", "Dollar"}}) {
      currencies.InitBuffer();
      std::strcpy(static_cast<char*>(currencies.GetBuffer()), code);
      std::strcpy(static_cast<char*>(currencies.GetBuffer()) + dict::Devises::Libelle.offset, name);
      RecordPut<double>(static_cast<uint8_t*>(currencies.GetBuffer()), dict::Devises::TauxCourant.offset, 1);
      ASSERT_GE(currencies.Insert(), 0);
    }
    CDevises::ChargerCache();
    CClient clients;
    m_client = PartiesDossier::AddClient(clients, "C1");
    ASSERT_GE(m_client, 0);
    ASSERT_GE(PartiesDossier::AddClient(clients, "C2"), 0);
    m_area.resize(900, 700);
    m_area.show();
    COuvrirPiece::Set([this](uint8_t type, const Chaine& prefix, int32_t number, bool stock) {
      m_opened.push_back({type, prefix.GetString(), number});
      EXPECT_FALSE(stock);
    });
  }
  void TearDown() override {
    m_template.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    COuvrirPiece::Set({});
    EWistral::ResetCurrentUser();
  }
  // A line of customer `client`'s document, its document written with it.
  static void AddLine(const char* client, uint8_t type, int32_t number, double position, const EDate& date,
                      const char* article, const char* currency, double quantity, uint8_t kind = 1) {
    GDataTable pieces(P::kTableId);
    uint8_t key[9] = {type};
    std::memcpy(key + 1, "FA", 2);
    std::memcpy(key + 5, &number, 4);
    if (pieces.GetEqual(0, key, 9) < 0) {
      pieces.InitBuffer();
      auto* h = static_cast<uint8_t*>(pieces.GetBuffer());
      std::memcpy(h, key, 9);
      RecordPutText(h, P::CodeTiers.offset, P::CodeTiers.width, client);
      RecordPutText(h, P::CodeDevise.offset, P::CodeDevise.width, currency);
      RecordPut<double>(h, P::TauxDevise.offset, 1);
      ASSERT_GE(pieces.Insert(), 0);
    }
    GDataTable lines(L::kTableId);
    lines.InitBuffer();
    auto* r = static_cast<uint8_t*>(lines.GetBuffer());
    std::memcpy(r, key, 9);
    RecordPut<double>(r, L::Position.offset, position);
    r[L::TypeLigne.offset] = kind;
    RecordPutText(r, L::CodeTiers.offset, L::CodeTiers.width, client);
    RecordPutText(r, L::CodeArticle.offset, L::CodeArticle.width, article);
    RecordPutText(r, L::CodeDevise.offset, L::CodeDevise.width, currency);
    RecordPut<EDate>(r, L::DatePiece.offset, date);
    RecordPut<double>(r, L::Quantite.offset, quantity);
    RecordPut<double>(r, L::PxUnitHT.offset, 10);
    ASSERT_GE(lines.Insert(), 0);
  }
  CHistoriqueView* Open() {
    CFichiersDoc* document = m_template.OpenFiche(CClient::kTableId, [] { return new CHistoriqueView; }, m_client);
    return document && !document->GetViews().empty() ? dynamic_cast<CHistoriqueView*>(document->GetViews().back())
                                                     : nullptr;
  }
  // The rows: "article quantity".
  static std::vector<std::string> Rows(CHistoriqueView* view) {
    std::vector<std::string> rows;
    CGridData* data = view->GetGrid()->GetDataSource();
    for (int row = 0; row < data->rowCount(); ++row) {
      if (view->GetLignes().RePos(data->GetRowPosition(row), true) < 0) continue;
      const auto* r = static_cast<const uint8_t*>(view->GetLignes().GetBuffer());
      rows.push_back(std::string(reinterpret_cast<const char*>(r + L::CodeArticle.offset)) + " " +
                     std::to_string(static_cast<int>(RecordGet<double>(r, L::Quantite.offset))));
    }
    return rows;
  }
  static void ChooseCurrency(CHistoriqueView* view, const char* name) {
    QComboBox* combo = view->GetDevises();
    combo->setCurrentIndex(name ? combo->findText(QString::fromUtf8(name)) : 0);
    view->OnControlModified(CHistoriqueView::IDC_DEVISE, 0);
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  PartiesDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, CViewFactory()};
  EDate m_today;
  long m_client = -1;
  std::vector<std::tuple<uint8_t, std::string, int32_t>> m_opened;
};

// The history opens on the invoices (tabs: invoices, delivery notes,
// orders, quotes, tickets), on the customer's article lines dated today,
// in descending order; each tab rereads for its type, the same criteria
// again read nothing.
TEST_F(History, OpensOnTheInvoicesOfTodayAndRereadsOnlyForNewCriteria) {
  AddLine("C1", 23, 1, 1, m_today, "A1", "EUR", 1);
  AddLine("C1", 23, 1, 2, m_today, "A2", "EUR", 2);
  AddLine("C1", 23, 1, 3, m_today, "TEXTE", "EUR", 3, 2);
  AddLine("C1", 23, 2, 1, m_today - 1, "OLD", "EUR", 4);
  AddLine("C2", 23, 3, 1, m_today, "OTHER", "EUR", 5);
  AddLine("C1", 22, 4, 1, m_today, "BL", "EUR", 6);
  CHistoriqueView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetTabs()->count(), 5);
  const std::vector<int> order = {23, 22, 21, 20, 24};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(view->GetTabs()->tabData(i).toInt(), order[static_cast<size_t>(i)]);
  EXPECT_EQ(view->GetTabs()->currentIndex(), 0);
  EXPECT_EQ(view->GetMode(), CHistoriqueView::kModeDate);
  EXPECT_FALSE(view->GetOrderBox()->isChecked());
  std::vector<std::string> rows = Rows(view);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"A1 1", "A2 2"}));

  view->SetPeriod(m_today - 5, m_today);
  EXPECT_EQ(Rows(view).back(), "OLD 4") << "descending: the oldest last";
  view->GetOrderBox()->click();
  EXPECT_EQ(Rows(view).front(), "OLD 4");

  const int reads = view->GetReadCount();
  view->ApplyCriteria(false);
  view->OnUpdate(nullptr, 1);
  EXPECT_EQ(view->GetReadCount(), reads) << "same criteria";
  view->GetTabs()->setCurrentIndex(1);
  EXPECT_EQ(view->GetDocumentType(), 22);
  EXPECT_EQ(view->GetReadCount(), reads + 1);
  EXPECT_EQ(Rows(view), (std::vector<std::string>{"BL 6"}));
  view->GetTabs()->setCurrentIndex(0);
  EXPECT_EQ(view->GetReadCount(), reads + 2);
}

// Key 2 in date mode, key 4 in article mode: there the article narrows the
// lines only once a currency is chosen; an empty article lists every
// article line of the customer for the type (and currency).
TEST_F(History, TheArticleNarrowsOnlyWithACurrency) {
  AddLine("C1", 23, 1, 1, m_today - 40, "AB1", "EUR", 1);
  AddLine("C1", 23, 1, 2, m_today, "AB2", "EUR", 2);
  AddLine("C1", 23, 1, 3, m_today, "XY", "EUR", 3);
  AddLine("C1", 23, 2, 1, m_today, "AB3", "USD", 4);
  AddLine("C2", 23, 3, 1, m_today, "AB4", "EUR", 5);
  CHistoriqueView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetLignes().CurKey(), 2);
  const auto sorted = [&] {
    std::vector<std::string> rows = Rows(view);
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  using V = std::vector<std::string>;
  view->GetArticleRadio()->click();
  EXPECT_EQ(view->GetMode(), CHistoriqueView::kModeArticle);
  EXPECT_EQ(view->GetLignes().CurKey(), 4);
  EXPECT_FALSE(view->GetArticleCombo()->isHidden());
  EXPECT_TRUE(view->GetStartEdit()->isHidden());
  ChooseCurrency(view, nullptr);
  EXPECT_EQ(sorted(), (V{"AB1 1", "AB2 2", "AB3 4", "XY 3"})) << "every period, every currency";
  view->GetArticleCombo()->setText(QStringLiteral("AB"));
  view->OnControlModified(CHistoriqueView::IDC_ARTICLE, 0);
  EXPECT_EQ(view->GetArticle(), Chaine("AB"));
  EXPECT_EQ(sorted(), (V{"AB1 1", "AB2 2", "AB3 4", "XY 3"})) << "no currency: the article does not narrow";
  ChooseCurrency(view, "Euro");
  EXPECT_EQ(view->GetCurrency(), Chaine("EUR"));
  EXPECT_EQ(sorted(), (V{"AB1 1", "AB2 2"}));
  view->GetArticleCombo()->setText(QString());
  view->OnControlModified(CHistoriqueView::IDC_ARTICLE, 0);
  EXPECT_EQ(sorted(), (V{"AB1 1", "AB2 2", "XY 3"}));

  view->GetDateRadio()->click();
  EXPECT_EQ(view->GetLignes().CurKey(), 2);
  EXPECT_EQ(sorted(), (V{"AB2 2", "XY 3"})) << "today, in euros";
}

// The total of the net amounts shows only while a currency is chosen and
// the total asked for; "Toutes Devises" hides both.
TEST_F(History, TheTotalShowsOnlyWithACurrency) {
  AddLine("C1", 23, 1, 1, m_today, "A1", "EUR", 2);
  AddLine("C1", 23, 1, 2, m_today, "A2", "EUR", 3);
  AddLine("C1", 23, 2, 1, m_today, "A3", "USD", 7);
  CHistoriqueView* view = Open();
  ASSERT_NE(view, nullptr);
  ChooseCurrency(view, nullptr);
  EXPECT_TRUE(view->GetTotalBox()->isHidden());
  EXPECT_TRUE(view->GetTotalLabel()->isHidden());
  EXPECT_EQ(Rows(view).size(), 3u);

  ChooseCurrency(view, "Euro");
  EXPECT_FALSE(view->GetTotalBox()->isHidden());
  EXPECT_TRUE(view->GetTotalLabel()->isHidden()) << "not asked for yet";
  view->GetTotalBox()->click();
  ASSERT_TRUE(view->IsTotalReady());
  double expected = 0;
  CGridData* data = view->GetGrid()->GetDataSource();
  ASSERT_EQ(data->rowCount(), 2);
  for (int row = 0; row < data->rowCount(); ++row) {
    ASSERT_GE(view->GetLignes().RePos(data->GetRowPosition(row), true), 0);
    expected += RecordGet<double>(static_cast<const uint8_t*>(view->GetLignes().GetBuffer()), CLigne::kMontantHTNet);
  }
  EXPECT_GT(expected, 0);
  EXPECT_DOUBLE_EQ(view->GetTotal(), expected);
  // The total shows from a timer of a millisecond: a few turns of the
  // event loop may all come before it.
  QTest::qWaitFor([&] { return !view->GetTotalLabel()->isHidden(); }, 5000);
  EXPECT_FALSE(view->GetTotalLabel()->isHidden());
  EXPECT_FALSE(view->GetTotalLabel()->text().isEmpty());

  ChooseCurrency(view, nullptr);
  EXPECT_TRUE(view->GetTotalBox()->isHidden());
  EXPECT_TRUE(view->GetTotalLabel()->isHidden());
  EXPECT_EQ(view->GetTotal(), 0);
}

// Opening the document of a line needs right 169.
TEST_F(History, OpeningADocumentNeedsTheSalesRight) {
  AddLine("C1", 23, 8, 1, m_today, "A1", "EUR", 1);
  CHistoriqueView* view = Open();
  ASSERT_NE(view, nullptr);
  view->GetGrid()->selectRow(0);
  EWistral::SetCurrentUser("U", {});
  m_dossier.Messages().Clear();
  EXPECT_FALSE(view->OpenDocument());
  EXPECT_TRUE(m_opened.empty());
  Chaine refused;
  refused.LoadString(CHistoriqueView::kMsgDroit);
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(m_dossier.Messages().Messages().front().content, refused);
  EWistral::SetCurrentUser("U", {CHistoriqueView::kDroit});
  EXPECT_TRUE(view->IsCommandEnabled(CHistoriqueView::ID_CONSULTER));
  view->OnGridCommand(CHistoriqueView::ID_CONSULTER);
  ASSERT_EQ(m_opened.size(), 1u);
  EXPECT_EQ(m_opened.front(), std::make_tuple(uint8_t{23}, std::string("FA"), 8));
}

// --- the purchase history of a supplier -------------------------------------

class FournHistory : public History {
 protected:
  void SetUp() override {
    History::SetUp();
    CFourn fournisseurs;
    for (const char* code : {"F1", "F2"}) {
      fournisseurs.InitBuffer();
      auto* r = static_cast<uint8_t*>(fournisseurs.GetBuffer());
      RecordPutText(r, dict::Fourn::Code.offset, dict::Fourn::Code.width, code);
      RecordPutText(r, dict::Fourn::Nom.offset, dict::Fourn::Nom.width, "Visserie");
      RecordPutText(r, dict::Fourn::CodeDevise.offset, dict::Fourn::CodeDevise.width, "EUR");
      const long position = fournisseurs.Insert();
      ASSERT_GE(position, 0);
      if (m_fourn < 0) m_fourn = position;
    }
  }
  CHistoriqueFourn* OpenFourn() {
    CFichiersDoc* document = m_template.OpenFiche(CFourn::kTableId, [] { return new CHistoriqueFourn; }, m_fourn);
    return document && !document->GetViews().empty() ? dynamic_cast<CHistoriqueFourn*>(document->GetViews().back())
                                                     : nullptr;
  }
  void Close() {
    m_template.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static std::vector<std::string> Sorted(CHistoriqueView* view) {
    std::vector<std::string> rows = Rows(view);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  long m_fourn = -1;
};

using V = std::vector<std::string>;

// The tabs are the supplier invoices, receipt notes and orders; each lists
// only the lines of its type of the supplier shown.
TEST_F(FournHistory, EachTabListsTheLinesOfItsTypeOfTheSupplierShown) {
  AddLine("F1", 12, 1, 1, m_today, "FACT", "EUR", 1);
  AddLine("F1", 11, 2, 1, m_today, "RECU", "EUR", 2);
  AddLine("F1", 11, 2, 2, m_today, "NOTE", "EUR", 3, 2);
  AddLine("F2", 11, 3, 1, m_today, "AUTRE", "EUR", 4);
  AddLine("F1", 10, 4, 1, m_today, "CDE", "EUR", 5);
  CHistoriqueFourn* view = OpenFourn();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetTabs()->count(), 3);
  const char* noms[] = {"Factures Fournisseur", "Bons de réception", "Commandes Fournisseur"};
  const int types[] = {12, 11, 10};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(view->GetTabs()->tabData(i).toInt(), types[i]);
    EXPECT_EQ(view->GetTabs()->tabText(i), ToQString(Chaine(noms[i])));
  }
  EXPECT_EQ(view->GetDocumentType(), 12);
  EXPECT_EQ(Rows(view), (V{"FACT 1"}));
  view->GetTabs()->setCurrentIndex(1);
  EXPECT_EQ(Rows(view), (V{"RECU 2"}));
  view->GetTabs()->setCurrentIndex(2);
  EXPECT_EQ(Rows(view), (V{"CDE 5"}));
  EXPECT_NE(view->windowTitle().indexOf(QStringLiteral("F1 - Visserie")), -1);
}

// By article: a typed prefix lists the articles whose code starts with it,
// in the supplier's currency as in every currency; an article's exact
// label stands for its code; a prefix keeps at most 16 characters.
TEST_F(FournHistory, ATypedPrefixListsTheArticlesWhoseCodeStartsWithIt) {
  {
    GDataTable articles(dict::Article::kTableId);
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(a, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, "ECROU8");
    RecordPutText(a, dict::Article::Designation.offset, dict::Article::Designation.width, "Ecrou de 8");
    ASSERT_GE(articles.Insert(), 0);
  }
  AddLine("F1", 12, 1, 1, m_today - 400, "VIS10", "EUR", 1);
  AddLine("F1", 12, 1, 2, m_today, "VIS12", "EUR", 2);
  AddLine("F1", 12, 1, 3, m_today, "ECROU8", "EUR", 3);
  AddLine("F1", 12, 2, 1, m_today, "VIS14", "USD", 4);
  AddLine("F2", 12, 3, 1, m_today, "VIS16", "EUR", 5);
  CHistoriqueFourn* view = OpenFourn();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCurrency(), Chaine("EUR")) << "the supplier's currency first";
  view->GetArticleRadio()->click();
  EXPECT_EQ(view->GetLignes().CurKey(), 4);
  view->GetArticleCombo()->setText(QStringLiteral("VIS"));
  view->OnControlModified(CHistoriqueView::IDC_ARTICLE, 0);
  EXPECT_EQ(Sorted(view), (V{"VIS10 1", "VIS12 2"}));
  ChooseCurrency(view, nullptr);
  EXPECT_EQ(Sorted(view), (V{"VIS10 1", "VIS12 2", "VIS14 4"}));
  view->GetArticleCombo()->setText(QStringLiteral("Ecrou de 8"));
  view->OnControlModified(CHistoriqueView::IDC_ARTICLE, 0);
  EXPECT_EQ(view->GetArticle(), Chaine("ECROU8"));
  EXPECT_EQ(Sorted(view), (V{"ECROU8 3"}));
  view->GetArticleCombo()->setText(QStringLiteral("VIS45678901234567890"));
  view->OnControlModified(CHistoriqueView::IDC_ARTICLE, 0);
  EXPECT_EQ(view->GetArticle(), Chaine("VIS4567890123456"));
  EXPECT_TRUE(Rows(view).empty());
}

// "Toutes Devises" hides the total and gives 0; the same dates again, or
// an invalid one, read nothing.
TEST_F(FournHistory, EveryCurrencyHidesTheTotalAndTheSameDatesReadNothing) {
  AddLine("F1", 12, 1, 1, m_today, "VIS10", "EUR", 2);
  AddLine("F1", 12, 2, 1, m_today, "VIS12", "USD", 3);
  CHistoriqueFourn* view = OpenFourn();
  ASSERT_NE(view, nullptr);
  view->GetTotalBox()->click();
  ASSERT_TRUE(view->IsTotalReady());
  EXPECT_GT(view->GetTotal(), 0);
  ChooseCurrency(view, nullptr);
  EXPECT_TRUE(view->GetTotalBox()->isHidden());
  EXPECT_TRUE(view->GetTotalLabel()->isHidden());
  EXPECT_EQ(view->GetTotal(), 0);
  EXPECT_EQ(Rows(view).size(), 2u);

  const int reads = view->GetReadCount();
  view->SetPeriod(m_today, m_today);
  EXPECT_EQ(view->GetReadCount(), reads);
  view->SetPeriod(EDate(), m_today);
  EXPECT_EQ(view->GetReadCount(), reads);
  view->SetPeriod(m_today - 1, m_today);
  EXPECT_EQ(view->GetReadCount(), reads + 1);
}

// Opening a document needs right 170: without it 5805 and nothing opens.
TEST_F(FournHistory, OpeningADocumentNeedsThePurchaseRight) {
  AddLine("F1", 12, 8, 1, m_today, "VIS10", "EUR", 1);
  CHistoriqueFourn* view = OpenFourn();
  ASSERT_NE(view, nullptr);
  view->GetGrid()->selectRow(0);
  EWistral::SetCurrentUser("U", {CHistoriqueView::kDroit});
  m_dossier.Messages().Clear();
  EXPECT_FALSE(view->OpenDocument());
  EXPECT_TRUE(m_opened.empty());
  Chaine refused;
  refused.LoadString(CHistoriqueView::kMsgDroit);
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(m_dossier.Messages().Messages().front().content, refused);
  EWistral::SetCurrentUser("U", {CHistoriqueFourn::kDroitFourn});
  view->OnGridCommand(CHistoriqueView::ID_CONSULTER);
  ASSERT_EQ(m_opened.size(), 1u);
  EXPECT_EQ(m_opened.front(), std::make_tuple(uint8_t{12}, std::string("FA"), 8));
}

// The dates, the total flag and the order of the last window closed come
// back; a date stored unreadable is today.
TEST_F(FournHistory, TheLastWindowsDatesTotalAndOrderComeBack) {
  AddLine("F1", 12, 1, 1, EDate(2026, 12, 31), "VIS10", "EUR", 1);
  AddLine("F1", 12, 2, 1, EDate(2027, 1, 1), "VIS12", "EUR", 2);
  CHistoriqueFourn* view = OpenFourn();
  ASSERT_NE(view, nullptr);
  view->SetPeriod(EDate(2026, 12, 1), EDate(2026, 12, 31));
  EXPECT_EQ(Rows(view), (V{"VIS10 1"})) << "the year's last day in, the next year's first out";
  view->GetTotalBox()->click();
  view->GetOrderBox()->click();
  Close();
  view = OpenFourn();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetStartEdit()->GetDate() == EDate(2026, 12, 1));
  EXPECT_TRUE(view->GetEndEdit()->GetDate() == EDate(2026, 12, 31));
  EXPECT_TRUE(view->GetTotalBox()->isChecked());
  EXPECT_TRUE(view->GetOrderBox()->isChecked());
  EXPECT_EQ(Rows(view), (V{"VIS10 1"}));
  Close();
  ERegKey(Chaine("Historique"))["Date Début"].Set(Chaine("31/02/2026"));
  view = OpenFourn();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetStartEdit()->GetDate() == m_today);
}

}  // namespace

}  // namespace history_test
