// The statistics and stock-state pages of the article record view, and the
// stock state report, over the article statistics that real stock
// movements booked: each shows the figures the period's computation gives.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/StatArt.h"
#include "management/statpages/CArtEtatStock.h"
#include "management/statpages/CArtStat.h"
#include "management/statpages/CGridStatData.h"
#include "management/statpages/CStatistiquesArticle.h"
#include "management/statpages/CStatistiquesTiers.h"
#include "management/statpages/CCliStats.h"
#include "business/parties/CClient.h"
#include "business/parties/CStatCli.h"
#include "business/parties/CFourn.h"
#include "business/parties/CStatTiers.h"
#include "dict/Fourn.h"
#include "framework/qt/QtText.h"
#include "reports/stock/CDlgPrintInventaire.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/recordviews/StatistiquesFixture.h"
#include "ui/grid/CGridCtrl.h"

namespace stat_pages_bookings_test {

namespace {

namespace A = dict::Article;
namespace S = dict::StatArt;
using namespace LigneStock;

QString Nombre(double value) { return QString::number(value, 'f', 2); }

class StatPagesBookings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EAppServices::Decimals decimals;
    decimals.quantities = 2;
    decimals.amounts = 2;
    m_dossier.App().SetDecimals(decimals);
    m_dossier.App().SetCurrentDepot("1");
    CArticle articles;
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r), "A");
    RecordPut(r, A::PxAchat.offset, 2.0);
    RecordPut(r, A::PxRevient.offset, 2.0);
    ASSERT_GE(articles.Insert(), 0);
  }
  // Moves `qte` of A on `date` by a line of `type`, as a document's save
  // does, its net amount `net` booked with the margins.
  void Mouvement(uint8_t type, double qte, const EDate& date, double net = 0, const char* depot = "1") {
    GDataTable lignes(kTableLigne);
    std::vector<uint8_t> l(static_cast<size_t>(lignes.GetSizeBuffer()), 0);
    l[kType] = type;
    std::strcpy(reinterpret_cast<char*>(l.data() + kCodeArticle), "A");
    RecordPut(l.data(), kDate, date);
    RecordPut(l.data(), kQuantite, qte);
    RecordPut(l.data(), kMontantNet, net);
    std::strcpy(reinterpret_cast<char*>(l.data() + kCodeDepot), depot);
    CArticle articles;
    CArticle::MargesLigne marges;
    marges.marge = net / 4;
    ASSERT_TRUE(articles.MAJStockMouvement(l.data(), qte, 2 * qte, true, false, &marges));
  }
  std::vector<uint8_t> Article() {
    CArticle articles;
    char cle[A::CodeArt.width] = "A";
    if (articles.GetEqual(0, cle, sizeof cle) < 0) return {};
    const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
    return std::vector<uint8_t>(r, r + articles.GetSizeBuffer());
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
};

}  // namespace

// The statistics page shows, month by month, the entries, exits and
// turnover that the computation of its twelve months gives, the time
// before them carried forward.
TEST_F(StatPagesBookings, TheStatisticsPageShowsTheComputedFigures) {
  Mouvement(11, 9, EDate(2024, 3, 5));
  Mouvement(11, 6, EDate(2025, 3, 3));
  Mouvement(23, 4, EDate(2025, 5, 10), 40);
  Mouvement(24, 1, EDate(2025, 6, 1), 12);
  const std::vector<uint8_t> article = Article();
  const EDate aujourdhui(2025, 6, 15);
  EDate debut, fin;
  CGridStatMonths::Periode(aujourdhui, debut, fin);
  CStatArt calcul;
  ASSERT_TRUE(calcul.CalcStats(article.data(), "1", debut, fin));
  const auto* c = static_cast<const uint8_t*>(calcul.GetBuffer());
  const auto figure = [c](int offset) { return RecordGet<double>(c, offset); };

  CStatistiquesArticle statistiques;
  CArtStat page(&statistiques, "Fiche Articles");
  page.SetToday(aujourdhui);
  page.SetRecord(article.data());
  page.OnSetActive();
  CGridCtrl* stock = page.GetGrid(CStatStockPage::kStockQte);
  CGridCtrl* ca = page.GetGrid(CStatStockPage::kCA);
  // Stock rows: the inventory, the carried-forward block, the twelve
  // months, the total; turnover rows: the block, the months, the total.
  EXPECT_EQ(Cell(stock, 1, 0), Nombre(figure(S::QteEntrees2.offset)));
  EXPECT_EQ(Cell(stock, 1, 0), "9.00");
  for (int s = 0; s < 12; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Cell(stock, 2 + s, 0), Nombre(figure(S::RRangStockEntrees.At(2 * s))));
    EXPECT_EQ(Cell(stock, 2 + s, 1), Nombre(figure(S::SortiesMensuel.At(2 * s))));
    EXPECT_EQ(Cell(ca, 1 + s, 1), Nombre(figure(S::SerieMontantVentesNet.At(s))));
  }
  EXPECT_EQ(Cell(stock, 10, 0), "6.00") << "March";
  EXPECT_EQ(Cell(stock, 12, 1), "4.00") << "May";
  EXPECT_EQ(Cell(ca, 11, 1), "40.00") << "May";
  EXPECT_EQ(Cell(ca, 12, 2), "3.00") << "June's margin";
  EXPECT_EQ(Cell(stock, 14, 2), Nombre(figure(S::QteStock.offset)));
  EXPECT_EQ(Cell(stock, 14, 2), "10.00");
  EXPECT_EQ(Cell(ca, 13, 1), Nombre(figure(S::MontantVentesNet2.offset)));
}

// The stock-state page: each depot's stock and the total of all depots.
TEST_F(StatPagesBookings, TheStockStatePageShowsEachDepotAndAllOfThem) {
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  EDate aujourdhui;
  aujourdhui.Today();
  Mouvement(13, 8, aujourdhui, 0, "1");
  Mouvement(13, 5, aujourdhui, 0, "2");
  Mouvement(25, 2, aujourdhui, 0, "2");
  const std::vector<uint8_t> article = Article();
  CStatistiquesArticle statistiques;
  CArtEtatStock page(&statistiques);
  page.SetRecord(article.data());
  page.OnSetActive();
  CGridCtrl* grid = page.GetGrid();
  ASSERT_EQ(grid->model()->rowCount(), 3);
  // Columns: inventory, entries, exits, stock, customer and supplier
  // orders, virtual stock, average cost.
  EXPECT_EQ(Cell(grid, 0, 3), "8.00");
  EXPECT_EQ(Cell(grid, 1, 3), "3.00");
  EXPECT_EQ(Cell(grid, 2, 1), "13.00");
  EXPECT_EQ(Cell(grid, 2, 2), "2.00");
  EXPECT_EQ(Cell(grid, 2, 3), "11.00");
  EXPECT_EQ(Cell(grid, 2, 7), "2.00") << "the average cost";
}

// The stock state report takes each month's entries and exits and the
// stock at its end; its figures being those of whole months, the dialog
// offers no period cut inside months.
TEST_F(StatPagesBookings, TheStockStateReportTakesTheMonthsAndTheirStock) {
  Mouvement(11, 9, EDate(2024, 12, 5));
  Mouvement(11, 6, EDate(2025, 2, 3));
  Mouvement(25, 4, EDate(2025, 3, 10));
  const std::vector<uint8_t> article = Article();
  CStatistiquesArticle statistiques;
  StockFigures f;
  ASSERT_TRUE(statistiques.CalcStats(article.data(), "1", EDate(2025, 1, 1), EDate(2025, 12, 31), f));
  EXPECT_EQ(f.entrees[1], 6);
  EXPECT_EQ(f.sorties[2], 4);
  EXPECT_EQ(f.stock[0], 9);
  EXPECT_EQ(f.stock[1], 15);
  EXPECT_EQ(f.stock[2], 11);
  EXPECT_EQ(f.stock[11], 11);
  EXPECT_EQ(f.stockFinal, 11);
  EXPECT_EQ(f.valeurFinale, 22);
  EXPECT_EQ(f.valStock[2], 22);
  EXPECT_FALSE(statistiques.CalcStats(article.data(), "1", EDate(2020, 1, 1), EDate(2020, 12, 31), f));
  EXPECT_EQ(f.stockFinal, 0);

  auto* provider = new SPrintInventaire;
  provider->m_statistics = &statistiques;
  {
    CDlgPrintInventaire dialog(provider);
    auto* monthly = dynamic_cast<COptionPeriodeEtatStockMensuelle*>(dialog.GetPeriodPage());
    ASSERT_NE(monthly, nullptr);
    EXPECT_TRUE(monthly->GetAdvancedButton()->isHidden());
    EXPECT_FALSE(dialog.SwitchToAdvanced());
    EXPECT_TRUE(dialog.IsMonthly());
  }
  delete provider;
}

// The customer-family and customer record views' turnover pages over the
// statistics the documents booked: June's invoice in June's row, the year
// before in "Report", the total up to the end.
TEST_F(StatPagesBookings, TheCustomerAndFamilyPagesShowTheBookedTurnover) {
  CClient clients;
  clients.InitBuffer();
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "C1");
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCodeFamille, "FC");
  ASSERT_GE(clients.Insert(), 0);
  const std::vector<uint8_t> client(static_cast<const uint8_t*>(clients.GetBuffer()),
                                    static_cast<const uint8_t*>(clients.GetBuffer()) + clients.GetSizeBuffer());
  CStatCli ventes;
  for (const auto& [jour, ht] : {std::pair{EDate(2024, 5, 3), 20.0}, {EDate(2025, 6, 10), 80.0}, {EDate(2025, 6, 12), 5.0}}) {
    ASSERT_TRUE(ventes.SeekStat(client.data(), jour, true));
    ASSERT_TRUE(ventes.MajStatPiece(jour, ht, ht * 1.2, ht / 4, true));
  }
  std::vector<uint8_t> famille(64, 0);
  std::strcpy(reinterpret_cast<char*>(famille.data()), "FC");
  CStatistiquesFamille familles(true);
  CFamCliStat page(&familles, "Fiche Familles Clients");
  page.SetToday(EDate(2025, 6, 15));
  page.SetRecord(famille.data());
  page.OnSetActive();
  CGridCtrl* grid = page.GetGrid();
  // Columns: turnover, margin, visits.
  EXPECT_EQ(Cell(grid, 12, 0), "85.00") << "June";
  EXPECT_EQ(Cell(grid, 12, 1), "21.25");
  EXPECT_EQ(Cell(grid, 12, 2), "2");
  EXPECT_EQ(Cell(grid, 11, 0), "0.00") << "May";
  EXPECT_EQ(Cell(grid, 0, 0), "20.00") << "before the twelve months";
  EXPECT_EQ(Cell(grid, 13, 0), "105.00");

  CStatistiquesClient statistiques;
  CCliStats fiche(&statistiques, "Fiche Clients");
  fiche.SetToday(EDate(2025, 6, 15));
  fiche.SetRecord(client.data());
  fiche.OnSetActive();
  EXPECT_EQ(Cell(fiche.GetGrid(), 12, 0), "85.00");
  EXPECT_EQ(Cell(fiche.GetGrid(), 12, 1), "21.25");
  EXPECT_EQ(Cell(fiche.GetGrid(), 0, 0), "20.00");
}

// The supplier page shows the purchases its invoices booked, the months
// across a year's end in their lines, what precedes them in "Report"; in
// thousands with no decimals. A supplier without statistics shown next
// shows zeros on every line, nothing of the previous one.
TEST_F(StatPagesBookings, TheSupplierPageShowsTheBookedPurchasesThenZerosForANewcomer) {
  CFourn fournisseurs;
  std::vector<std::vector<uint8_t>> records;
  for (const char* code : {"F1", "F2"}) {
    fournisseurs.InitBuffer();
    std::strcpy(static_cast<char*>(fournisseurs.GetBuffer()) + dict::Fourn::Code.offset, code);
    ASSERT_GE(fournisseurs.Insert(), 0);
    const auto* b = static_cast<const uint8_t*>(fournisseurs.GetBuffer());
    records.emplace_back(b, b + fournisseurs.GetSizeBuffer());
  }
  CStatFrn achats;
  for (const auto& [annee, mois, ht] : {std::tuple{2024, 6, 20.0}, {2024, 7, 1.5}, {2024, 12, 98765.4}, {2025, 1, 10.0},
                                        {2025, 6, 5.0}, {2025, 7, 400.0}}) {
    ASSERT_TRUE(achats.SeekStat(records[0].data(), annee, true));
    ASSERT_TRUE(achats.MajStatPiece(mois, ht, true));
  }
  CStatistiquesFournisseur statistiques;
  CFrnStats page(&statistiques, "Fiche Fournisseurs");
  page.SetToday(EDate(2025, 6, 30));
  page.SetRecord(records[0].data());
  page.OnSetActive();
  CGridCtrl* grid = page.GetGrid();
  ASSERT_EQ(grid->model()->rowCount(), 14);
  EXPECT_EQ(grid->model()->columnCount(), 1);
  const auto heading = [grid](int line) { return grid->model()->headerData(line, Qt::Vertical).toString(); };
  EXPECT_EQ(heading(0), "Report");
  EXPECT_EQ(heading(1), ToQString(EDate(2024, 7, 1).DateToString(44)));
  EXPECT_EQ(heading(12), ToQString(EDate(2025, 6, 1).DateToString(44)));
  EXPECT_NE(heading(1), heading(12));
  EXPECT_EQ(heading(13), "Total");
  EXPECT_EQ(Cell(grid, 0, 0), "20.00") << "June 2024, before the twelve months";
  EXPECT_EQ(Cell(grid, 1, 0), "1.50") << "July 2024";
  EXPECT_EQ(Cell(grid, 6, 0), "98765.40") << "December";
  EXPECT_EQ(Cell(grid, 7, 0), "10.00") << "January";
  EXPECT_EQ(Cell(grid, 12, 0), "5.00") << "June 2025";
  EXPECT_EQ(Cell(grid, 13, 0), "98801.90") << "July 2025 is after the period";
  page.GetEnK()->click();
  EXPECT_EQ(Cell(grid, 6, 0), "99");
  EXPECT_EQ(Cell(grid, 1, 0), "0");
  page.GetEnK()->click();
  EXPECT_EQ(Cell(grid, 6, 0), "98765.40");

  page.SetRecord(records[1].data());
  page.OnSetActive();
  for (int line = 0; line < 14; ++line) EXPECT_EQ(Cell(grid, line, 0), "0.00") << line;
}

}  // namespace stat_pages_bookings_test
