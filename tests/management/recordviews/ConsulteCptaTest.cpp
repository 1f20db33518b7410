// The accounting-entry consultation and its month combos offscreen, on a
// test dossier: the months of a fiscal year (a whole year, one starting on
// the 15th), the choice of a date outside it, the running balances and
// totals of an account's entries, which are read and never written.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/Client.h"
#include "dict/Dossier.h"
#include "dict/Ecriture.h"
#include "dict/Fourn.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CComboPeriode.h"
#include "management/recordviews/CConsulteCptaView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace consulte_cpta_test {

namespace {

namespace D = dict::Dossier;
namespace E = dict::Ecriture;
namespace Cl = dict::Client;

std::unique_ptr<GDataTable> NewTable(uint32_t id) { return std::make_unique<GDataTable>(static_cast<int>(id)); }

class ConsulteCpta : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    m_today.Today();
    m_area.resize(900, 700);
    m_area.show();
  }
  void TearDown() override {
    m_template.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
  }
  static void SetExercice(const EDate& debut, const EDate& fin) {
    GDataTable dossier(static_cast<int>(D::kTableId));
    const bool found = dossier.GetFirst(0) >= 0;
    if (!found) dossier.InitBuffer();
    auto* r = static_cast<uint8_t*>(dossier.GetBuffer());
    RecordPut<EDate>(r, D::DebutExercice.offset, debut);
    RecordPut<EDate>(r, D::FinExercice.offset, fin);
    ASSERT_GE(found ? dossier.Update() : dossier.Insert(), 0);
  }
  static long AddEntry(const char* account, const EDate& date, double debit, double credit, const EDate& due) {
    GDataTable entries(static_cast<int>(E::kTableId));
    entries.InitBuffer();
    auto* r = static_cast<uint8_t*>(entries.GetBuffer());
    std::memcpy(r + E::NumeroCompte.offset, account, std::strlen(account));
    RecordPut<EDate>(r, E::DateEcriture.offset, date);
    RecordPut<double>(r, E::Debit.offset, debit);
    RecordPut<double>(r, E::Credit.offset, credit);
    RecordPut<EDate>(r, E::CompareDateJourSolde.offset, due);
    return entries.Insert();
  }
  static std::vector<std::string> Entries() {
    std::vector<std::string> stored;
    GDataTable entries(static_cast<int>(E::kTableId));
    for (long p = entries.GetFirst(1); p >= 0; p = entries.GetNext())
      stored.emplace_back(static_cast<const char*>(entries.GetBuffer()), E::kSize);
    return stored;
  }
  CConsulteCptaView* OpenCustomer(const char* code, const char* account) {
    GDataTable customers(static_cast<int>(Cl::kTableId));
    customers.InitBuffer();
    auto* r = static_cast<uint8_t*>(customers.GetBuffer());
    RecordPutText(r, Cl::Code.offset, Cl::Code.width, code);
    RecordPutText(r, Cl::NoCompte.offset, Cl::NoCompte.width, account);
    const long position = customers.Insert();
    if (position < 0) return nullptr;
    CFichiersDoc* document = m_template.OpenFiche(Cl::kTableId, [] { return new CConsulteCptaView; }, position);
    if (!document || document->GetViews().empty()) return nullptr;
    return dynamic_cast<CConsulteCptaView*>(document->GetViews().back());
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
};

TEST_F(ConsulteCpta, AWholeYearGivesTwelveMonthsAndADateAfterItTheLast) {
  SetExercice(EDate(2025, 1, 1), EDate(2025, 12, 31));
  CComboPeriode combo(27218);
  combo.Remplir();
  ASSERT_EQ(combo.count(), 12);
  EXPECT_EQ(combo.GetDateDebut(0), EDate(2025, 1, 1));
  EXPECT_EQ(combo.GetDateFin(0), EDate(2025, 1, 31));
  EXPECT_EQ(combo.GetDateDebut(11), EDate(2025, 12, 1));
  EXPECT_EQ(combo.GetDateFin(11), EDate(2025, 12, 31));
  EXPECT_EQ(combo.itemText(0), ToQString(EDate(2025, 1, 1).DateToString(EDate::formatMonthYear)));
  combo.SelectDate(EDate(2026, 3, 4));
  EXPECT_EQ(combo.currentIndex(), 11);
  combo.SelectDate(EDate(2024, 3, 4));
  EXPECT_EQ(combo.currentIndex(), 0);
  combo.SelectDate(EDate(2025, 6, 30));
  EXPECT_EQ(combo.currentIndex(), 5);
}

TEST_F(ConsulteCpta, AFiscalYearFromThe15thLeavesNoDayOutsideTheMonths) {
  SetExercice(EDate(2025, 1, 15), EDate(2026, 1, 14));
  CComboPeriode combo(27218);
  combo.Remplir();
  ASSERT_EQ(combo.count(), 12);
  for (int item = 0; item + 1 < combo.count(); ++item) {
    SCOPED_TRACE(item);
    EXPECT_EQ(combo.GetDateDebut(item).GetDay(), 15);
    EXPECT_EQ(combo.GetDateFin(item) + 1, combo.GetDateDebut(item + 1)) << "each month ends the day before the next";
  }
  EXPECT_EQ(combo.GetDateFin(11), EDate(2026, 1, 14));
  combo.SelectDate(EDate(2025, 3, 14));
  EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(ConsulteCpta, WithoutTheAccountingRecordNothingIsListed) {
  GDataTable dossier(static_cast<int>(D::kTableId));
  while (dossier.GetFirst(0) >= 0) ASSERT_TRUE(dossier.DeleteOne());
  CComboPeriode combo(27218);
  combo.Remplir();
  EXPECT_EQ(combo.count(), 0);
  combo.SelectDate(m_today);
  EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(ConsulteCpta, RunningBalancesAreShownAndNothingIsWritten) {
  // A fiscal year from the first of last month, so that an entry of its
  // first month is overdue whatever the day, the first of January too.
  const bool january = m_today.GetMonth() == 1;
  const int year = m_today.GetYear() - (january ? 1 : 0);
  const int month = january ? 12 : m_today.GetMonth() - 1;
  SetExercice(EDate(year, month, 1), EDate(year + 1, month, 1) - 1);
  ASSERT_GE(AddEntry("411ABC", EDate(year, month, 10), 100, 0, EDate(year, month, 10)), 0);
  ASSERT_GE(AddEntry("411ABC", EDate(year, month, 20), 0, 30, EDate(year + 1, month, 1)), 0);
  ASSERT_GE(AddEntry("411XYZ", EDate(year, month, 15), 55, 0, EDate(year, month, 15)), 0);
  const std::vector<std::string> before = Entries();

  CConsulteCptaView* view = OpenCustomer("C1", "411ABC");
  ASSERT_NE(view, nullptr);
  QAbstractItemModel* model = view->GetGrid()->model();
  ASSERT_EQ(model->rowCount(), 2);
  const int balance = model->columnCount() - 1;
  EXPECT_EQ(model->data(model->index(0, balance)).toString(), "100.00");
  EXPECT_EQ(model->data(model->index(1, balance)).toString(), "70.00");
  QLabel* solde = view->GetAmount(CConsulteCptaView::IDC_SOLDE);
  EXPECT_EQ(solde->text(), "70.00");
  EXPECT_EQ(solde->palette().color(QPalette::WindowText), QColor(255, 0, 0)) << "a positive balance is red";
  EXPECT_EQ(view->GetAmount(CConsulteCptaView::IDC_ECHU)->text(), "100.00");
  EXPECT_EQ(view->GetAmount(CConsulteCptaView::IDC_A_ECHOIR)->text(), "-30.00");
  EXPECT_TRUE(view->GetOuverture()->isHidden()) << "the first month is the fiscal year's first";

  // Lettered entries alone: none here, and nothing overdue.
  view->GetLettrees()->click();
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_EQ(view->GetAmount(CConsulteCptaView::IDC_ECHU)->text(), "0.00");
  EXPECT_EQ(Entries(), before) << "the consultation writes nothing";
}

TEST_F(ConsulteCpta, ALastMonthBeforeTheFirstMovesTheFirstBack) {
  const int year = m_today.GetYear();
  SetExercice(EDate(year, 1, 1), EDate(year, 12, 31));
  ASSERT_GE(AddEntry("411ABC", EDate(year, 1, 10), 100, 0, EDate(year, 1, 10)), 0);
  ASSERT_GE(AddEntry("411ABC", EDate(year, 3, 10), 40, 0, EDate(year, 3, 10)), 0);
  CConsulteCptaView* view = OpenCustomer("C1", "411ABC");
  ASSERT_NE(view, nullptr);
  view->GetDe()->setCurrentIndex(2);
  view->OnSelchangeDe();
  EXPECT_FALSE(view->GetOuverture()->isHidden());
  EXPECT_EQ(view->GetAmount(CConsulteCptaView::IDC_OUV_DEBIT)->text(), "100.00") << "January before March";
  view->GetA()->setCurrentIndex(1);
  view->OnSelchangeA();
  EXPECT_EQ(view->GetDe()->currentIndex(), 1);
  // An entry after the last month is not listed.
  EXPECT_EQ(view->GetGrid()->model()->rowCount(), 1);
}

// The customers' and the suppliers' lists open the entries of the party
// selected, only while the accounting link is on: the command and its
// context-menu item are greyed without it, and then open nothing.
TEST_F(ConsulteCpta, TheCustomersAndSuppliersListsOpenTheEntriesOnlyWithTheAccountingLink) {
  CFichiersDocTemplate lists{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                             [] { return new CBrowseViewTralon; }};
  for (uint32_t table : {Cl::kTableId, dict::Fourn::kTableId}) {
    SCOPED_TRACE(table);
    CBrowseViewTralon::RegisterConsultation(CBrowseViewTralon::cmdAccountingEntries, table,
                                            [] { return new CConsulteCptaView; });
    GDataTable parties(static_cast<int>(table));
    parties.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(parties.GetBuffer()), Cl::Code.offset, Cl::Code.width, "T1");
    const long position = parties.Insert();
    ASSERT_GE(position, 0);
    CFichiersDoc* document = lists.OpenDocumentFile(parties.GetRubric()->GetDDFName());
    auto* list = document ? document->FindView<CBrowseViewTralon>() : nullptr;
    ASSERT_NE(list, nullptr);
    CGridCtrl* grid = list->GetGrid();
    for (int i = 0; i < 400 && grid->GetDataSource()->FindRow(position, false, true) < 0; ++i) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    const int row = grid->GetDataSource()->FindRow(position, false, true);
    ASSERT_GE(row, 0);
    grid->clearSelection();
    grid->selectionModel()->select(grid->GetDataSource()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    auto item = [list] {
      std::unique_ptr<QMenu> menu = list->BuildContextMenu();
      for (QAction* action : menu->actions())
        if (action->data().toInt() == CBrowseViewTralon::cmdAccountingEntries) return action->isEnabled() ? 1 : 0;
      return -1;
    };
    for (bool lien : {false, true}) {
      SCOPED_TRACE(lien);
      m_dossier.App().SetLienComptaActif(lien);
      EXPECT_EQ(list->IsCommandEnabled(CBrowseViewTralon::cmdAccountingEntries), lien);
      EXPECT_EQ(item(), lien ? 1 : 0);
      list->OnGridCommand(CBrowseViewTralon::cmdAccountingEntries);
      auto* view = document->FindView<CConsulteCptaView>();
      ASSERT_EQ(view != nullptr, lien);
      if (view) {
        EXPECT_EQ(Chaine(reinterpret_cast<const char*>(view->GetBuffer()), Cl::Code.width, true), Chaine("T1"));
      }
    }
    m_dossier.App().SetLienComptaActif(false);
  }
  lists.CloseAllDocuments(true);
}

}  // namespace

}  // namespace consulte_cpta_test
