// The dialogs of the reorder, availability, portfolio, reminder, document,
// turnover by postal code, shipping-cost history
// list and stock document print reports on a real X
// server, at the screen size that TRALON_TOUCH_SCREEN names ("1366x768" or
// "1024x768", its display exported by tools/x-screens.sh as
// TRALON_X_<size>): each fits the screen and shows its texts whole, and a
// person sets it with the mouse and the keyboard alone.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <cstdlib>
#include <memory>
#include <tuple>

#include "framework/plandor/ObjLib.h"
#include "business/documents/TypePiece.h"
#include "framework/qt/QtText.h"
#include "business/documents/CPiece.h"
#include "management/statpages/CStatistiquesArticle.h"
#include "reports/documents/CEtatCommandes.h"
#include "reports/documents/CPrintDeclarationEcoMobilier.h"
#include "reports/documents/DeclarationEcoMobilier.h"
#include "reports/documents/EcoParticipationExport.h"
#include "reports/documents/PrintDEB.h"
#include "reports/documents/CPrintPiecesMvt.h"
#include "reports/documents/PrintListePieces.h"
#include "reports/documents/PrintRelance.h"
#include "reports/documents/SPrintJal.h"
#include "data/EAppServices.h"
#include "reports/payments/CDlgPrintRelances.h"
#include "reports/payments/PrintLettresCheques.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/payments/PrintEcheancier.h"
#include "reports/payments/PrintPaiements.h"
#include "reports/payments/PrintReleves.h"
#include "reports/payments/PrintRemises.h"
#include "reports/payments/PrintTraites.h"
#include "reports/framework/COptionRemiseBq.h"
#include "reports/framework/COptionRemiseVirement.h"
#include "reports/framework/COptionTraites.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/COptionListePieces.h"
#include "reports/framework/COptionPieces.h"
#include "reports/documents/SPrintPortefeuille.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionDEB.h"
#include "reports/framework/COptionDeclarationEcoMobilier.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionPeriodeHoraire.h"
#include "reports/framework/ReportKeys.h"
#include "reports/statistics/ResultatVentes.h"
#include "reports/statistics/CPrintActiviteTrancheHoraire.h"
#include "reports/statistics/SActiviteTrancheHoraire.h"
#include "reports/statistics/SActiviteVendeur.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/COptionMensuelleArticle.h"
#include "reports/statistics/CDlgPrintStatArticle.h"
#include "reports/statistics/SPrintStatArticle.h"
#include "reports/statistics/CDlgPrintChiffreAffairePostal.h"
#include "reports/statistics/SPrintChiffreAffairePostal.h"
#include "reports/statistics/CDlgPrintHistoFraisPort.h"
#include "reports/statistics/SPrintHistoFraisPort.h"
#include "reports/statistics/CPrintHistoAchatArticle.h"
#include "reports/statistics/SPrintHistoAchatArticle.h"
#include "reports/statistics/SPrintHistoArticle.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/stock/CDlgPrintInventaire.h"
#include "ui/views/EPropertySheet.h"
#include "reports/stock/CDlgPrintReappro.h"
#include "reports/stock/CPrintDisponibiliteStock.h"
#include "reports/stock/SPrintDispoStock.h"
#include "reports/stock/SPrintInventaire.h"
#include "reports/stock/SPrintReappro.h"
#include "reports/framework/COptionClient.h"
#include "reports/statistics/CDlgPrintStatClient.h"
#include "reports/statistics/CDlgPrintStatCollection.h"
#include "reports/statistics/SPrintStatCollection.h"
#include "reports/statistics/CDlgPrintRepresentant.h"
#include "reports/statistics/SPrintComRep.h"
#include "reports/framework/COptionCommission.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/COptionStatPeriodes.h"
#include "reports/statistics/SPrintStatClient.h"
#include "tests/e2e/Driver.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/reports/ReportBench.h"
#include "tests/walk/Checks.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/COptionsCumulListBox.h"
#include "tests/fixtures/XScreen.h"
#include "business/documents/CTQtemp.h"
#include "reports/lists/PrintComposants.h"

namespace report_dialogs_screen_test {

// The middle of a check box's or radio button's mark, where a person
// clicks it.
QPoint Indicator(QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
  return button->style()
      ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button)
      .center();
}

class ReportDialogsAtScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* size = std::getenv("TRALON_TOUCH_SCREEN");
    m_size = QString::fromLatin1(size ? size : "1366x768");
    // Left out without its X server, failed where the servers are required.
    const std::string display = XScreenDisplay(m_size.toStdString());
    if (display.empty()) GTEST_SKIP() << "no X server of " << m_size.toStdString() << " (tools/x-screens.sh)";
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    m_dossier = std::make_unique<report_bench::Dossier>();
    ASSERT_TRUE(m_dossier->IsReady());
    m_dossier->AddDepot("2", "Annexe");
    m_dossier->AddDepot("3", "Réserve");
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR");
    m_saved = SPrintOption::GetServices();
    SPrintOption::GetServices().modelLibrary = [this] { return m_library.get(); };
    m_identifiers = walk::DictionaryIdentifiers(QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"),
                                                QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
    e2e::WorkAtScreen();
    m_frame = std::make_unique<QMainWindow>();
    m_user = std::make_unique<e2e::Driver>(*m_frame);
  }
  void TearDown() override {
    if (m_dossier) SPrintOption::GetServices() = m_saved;
  }
  // Shows `dialog` at the screen and measures it as the window walk does.
  void Open(QDialog& dialog, const QString& title) {
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, e2e::kTimeout));
    e2e::WaitFor([&] { return dialog.frameGeometry() != dialog.geometry(); }, 3000);
    e2e::Settle();
    ASSERT_EQ(QStringLiteral("%1x%2").arg(dialog.screen()->geometry().width()).arg(dialog.screen()->geometry().height()),
              m_size);
    walk::Inspector inspector(dialog.screen()->availableGeometry(), &m_identifiers);
    for (const walk::Fault& fault : inspector.Inspect(&dialog))
      ADD_FAILURE() << title.toStdString() << ": " << walk::CheckName(fault.check) << ": " << fault.detail.toStdString();
    EXPECT_EQ(dialog.windowTitle(), title);
  }
  // The sheet's page of `page`, reached as a person does: Ctrl+Tab
  // from the page shown until it shows.
  void Page(QWidget* page) {
    QTabWidget* tabs = nullptr;
    QWidget* frame = page;
    for (; frame && !tabs; frame = frame->parentWidget())
      if (auto* parent = frame->parentWidget())
        for (QWidget* up = parent; up && !tabs; up = up->parentWidget())
          if (auto* t = qobject_cast<QTabWidget*>(up); t && t->indexOf(frame) >= 0) tabs = t;
    ASSERT_TRUE(tabs) << "no sheet holds the page";
    for (int i = 0; i < tabs->count() && !page->isVisible(); ++i) {
      e2e::PressKey(Qt::Key_Tab, Qt::ControlModifier);
      e2e::WaitFor([&] { return page->isVisible(); }, 500);
    }
    ASSERT_TRUE(page->isVisible()) << "the page does not show";
  }
  void Mark(QAbstractButton* button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(e2e::ClickAt(button, Indicator(button)));
  }
  // The month and year of a monthly period's edit, stepped to with the
  // arrow keys: Shift+Tab steps back from the field's end to its month's
  // name, then to its year.
  void MonthByKeys(CDateEdit* edit, int month, int year) {
    const auto step = [&](QDateTimeEdit::Section section, int target) {
      const auto value = [&] { return section == QDateTimeEdit::MonthSection ? edit->GetDate().GetMonth() : edit->GetDate().GetYear(); };
      for (int i = 0; i < 12 && value() != target; ++i) {
        const int before = value();
        e2e::PressKey(before < target ? Qt::Key_Up : Qt::Key_Down);
        e2e::WaitFor([&] { return value() != before; }, 1000);
      }
      EXPECT_EQ(value(), target) << edit->GetDate().DateToString().GetString();
    };
    ASSERT_TRUE(m_user->Focus(edit));
    for (int i = 0; i < 3 && edit->currentSection() != QDateTimeEdit::MonthSection; ++i)
      e2e::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(edit->currentSection(), QDateTimeEdit::MonthSection);
    step(QDateTimeEdit::MonthSection, month);
    e2e::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(e2e::WaitFor([&] { return edit->currentSection() == QDateTimeEdit::YearSection; }, 1000));
    step(QDateTimeEdit::YearSection, year);
  }
  // The months `startMonth` to `endMonth` of `year` set in the monthly
  // period page's edits.
  void MonthsByKeys(COptionPeriodeMensuelle* page, int startMonth, int endMonth, int year) {
    MonthByKeys(page->GetStartEdit(), startMonth, year);
    MonthByKeys(page->GetEndEdit(), endMonth, year);
  }
  // "Générer un PDF" of the output button's menu, opened by its arrow, ends
  // the dialog with the options applied.
  void Preview(CPrintDlg& dialog) {
    ASSERT_TRUE(m_user->PopupItem([&] { e2e::ClickMenuArrow(dialog.GetPreviewButton()); }, LoadText(ID_REPORT_PDF)));
    EXPECT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }, 3000));
    EXPECT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PDF));
  }
  // A click on the output button itself previews, the options applied.
  void PreviewByTheButton(CPrintDlg& dialog) {
    m_user->Click(dialog.GetPreviewButton());
    EXPECT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }, 3000));
    EXPECT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PREVIEW));
  }

  QString m_size;
  std::unique_ptr<report_bench::Dossier> m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<ObjLib> m_library;
  SPrintOption::Services m_saved;
  std::set<QString> m_identifiers;
  std::unique_ptr<QMainWindow> m_frame;
  std::unique_ptr<e2e::Driver> m_user;
};

TEST_F(ReportDialogsAtScreen, ReorderAndAvailabilityAreSetByClicksAndKeys) {
  {
    SPrintReappro provider;
    provider.SetModelFamily("Articles!Réappro");
    CDlgPrintReappro dialog(&provider);
    Open(dialog, ToQString(Chaine("Impression Etat de réapprovisionnement")));
    COptionReappro* general = dialog.GetGeneralPage();
    Mark(general->Control(COptionReappro::IDC_SUPPLIER_ORDERS));
    Mark(general->Control(COptionReappro::IDC_NOT_INVOICEABLE));
    Mark(general->Control(COptionReappro::IDC_SALES));
    EXPECT_TRUE(e2e::WaitFor([&] { return general->IsPeriodEnabled(); }, 3000));
    // The depots page by its tab, every depot unticked for a selection.
    ASSERT_NO_FATAL_FAILURE(Page(dialog.GetDepotPage()));
    ASSERT_NO_FATAL_FAILURE(Mark(dialog.GetDepotPage()->GetAllBox()));
    Preview(dialog);
    EXPECT_EQ(provider.m_mode, SPrintReappro::modeFournisseurs);
    EXPECT_TRUE(provider.m_nonFacturables);
    EXPECT_FALSE(provider.m_sommeil);
    EXPECT_TRUE(provider.m_periodeVentes);
    EXPECT_EQ(ToQString(provider.m_depotA), QStringLiteral("3"));
  }
  SPrintDispoStock provider;
  provider.SetModelFamily("Articles!Dispo");
  CPrintDisponibiliteStock dialog(&provider);
  Open(dialog, ToQString(Chaine("Impression Disponibilité du stock")));
  // The planned date typed over the one shown: Shift+Tab steps back
  // through the field's sections to its day, and each section typed whole
  // moves on to the next.
  CDateEdit* date = dialog.GetGeneralPage()->GetDateEdit();
  ASSERT_TRUE(m_user->Focus(date));
  for (int i = 0; i < 3 && date->currentSection() != QDateTimeEdit::DaySection; ++i)
    e2e::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(date->currentSection(), QDateTimeEdit::DaySection);
  e2e::TypeKeys(QStringLiteral("15032024"));
  EXPECT_TRUE(e2e::WaitFor([&] { return date->GetDate() == EDate(2024, 3, 15); }, 3000))
      << date->GetDate().DateToString().GetString();
  Preview(dialog);
  EXPECT_EQ(provider.GetDateLivraison(), EDate(2024, 3, 15));
}

// The stock state over the article statistics, as the program gives it:
// no period cut inside months is offered; the months typed in the period's
// edits make the report of another period than twelve months, whose model
// prints the stock that the lines' stock updates booked.
TEST_F(ReportDialogsAtScreen, StockStateIsSetByKeysAndPrintsTheBookedStock) {
  // The measure of the dialog visits its supplier page: the article's
  // supplier passes its criteria.
  m_dossier->Supplier("F1", "Vergers");
  m_dossier->Article("A1", {{"Designation", "Pommes"}, {"CodeFourn", "F1"}});
  m_dossier->Movement(TypePiece::kBonReception, "A1", 9, EDate(2025, 1, 10), "1", 2);
  m_dossier->Movement(TypePiece::kSortieStock, "A1", 4, EDate(2025, 3, 10), "1", 2);
  m_dossier->Movement(TypePiece::kSortieStock, "A1", 1, EDate(2025, 4, 2), "1", 2);
  CStatistiquesArticle statistics;
  auto* provider = new SPrintInventaire;
  provider->m_statistics = &statistics;
  {
    CDlgPrintInventaire dialog(provider);
    Open(dialog, ToQString(Chaine("Impression Etat de stock")));
    auto* page = dynamic_cast<COptionPeriodeEtatStockMensuelle*>(dialog.GetPeriodPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetAdvancedButton()->isHidden());
    MonthsByKeys(page, 2, 3, 2025);
    Preview(dialog);
  }
  EXPECT_EQ(provider->GetStart(), EDate(2025, 2, 1));
  EXPECT_EQ(provider->GetEnd(), EDate(2025, 3, 31));
  EXPECT_EQ(ToQString(provider->GetModelFamily()), ToQString(Chaine("EtatdeStock!Périodique")));
  // The run, with the models that come with the program.
  SPrintOption::GetServices() = m_saved;
  const QString text =
      report_bench::PlayProgramModel(provider, &SPrintInventaire::Callback, m_dir.filePath(QStringLiteral("etat.pdf")));
  for (const QString& expected : {QStringLiteral("Etat de stock du 01/02/2025 au 31/03/2025"),
                                  QStringLiteral("A1 Pommes 5,00 10,00"), QStringLiteral("Total 5,00 10,00")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
}

TEST_F(ReportDialogsAtScreen, ArticleStatisticsAreSetByKeysAndClicksAndPrintADepotRange) {
  // The way to the depots page passes the supplier page, which then
  // filters: the article's supplier passes its criteria.
  m_dossier->Supplier("F1", "Vergers");
  m_dossier->Article("A1", {{"Designation", "Pommes"}, {"CodeFourn", "F1"}});
  m_dossier->Statistic("A1", "1", 2025, 2, {{"VentesMois", 8}, {"MontantVentesNet", 80}});
  m_dossier->Statistic("A1", "2", 2025, 3, {{"VentesMois", 2}, {"MontantVentesNet", 30}});
  m_dossier->Statistic("A1", "3", 2026, 1, {{"VentesMois", 1}, {"MontantVentesNet", 12}});
  auto* provider = new SPrintStatArticle;
  {
    CDlgPrintStatArticle dialog(provider);
    Open(dialog, QStringLiteral("Impression Statistiques mensuelles par article"));
    // The depots "2" to "3": the box of every depot unticked, then each end
    // chosen in its list.
    COptionPrintDepots* depots = dialog.GetDepotsPage();
    ASSERT_NE(depots, nullptr);
    QTabBar* bar = dialog.GetSheet()->tabBar();
    ASSERT_TRUE(e2e::ClickAt(bar, bar->tabRect(bar->currentIndex()).center()));
    for (int i = 0; i < bar->count() && !depots->isVisible(); ++i) {
      e2e::PressKey(Qt::Key_Right);
      e2e::WaitFor([&] { return depots->isVisible(); }, 500);
    }
    ASSERT_TRUE(depots->isVisible()) << bar->currentIndex() << "/" << bar->count();
    if (depots->GetAllBox()->isChecked()) Mark(depots->GetAllBox());
    ASSERT_FALSE(depots->GetAllBox()->isChecked());
    auto itemOf = [](QComboBox* combo, const QString& name) {
      for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).contains(name)) return combo->itemText(i);
      return QString();
    };
    m_user->Choose(depots->GetFrom(), itemOf(depots->GetFrom(), QStringLiteral("Annexe")));
    m_user->Choose(depots->GetTo(), itemOf(depots->GetTo(), ToQString(Chaine("Réserve"))));
    // Back to the first page by Ctrl+Shift+Tab, then the period by keys.
    COptionMensuellleArticle* page = dialog.GetGeneralPage();
    for (int i = 0; i < bar->count() && !page->isVisible(); ++i) {
      e2e::PressKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
      e2e::WaitFor([&] { return page->isVisible(); }, 500);
    }
    ASSERT_TRUE(page->isVisible()) << bar->currentIndex();
    MonthByKeys(page->GetStartEdit(), 2, 2025);
    MonthByKeys(page->GetEndEdit(), 1, 2026);
    EXPECT_TRUE(e2e::WaitFor([&] { return provider->GetModelFamily() == Chaine("StatistiquesArticles!sur 12 Mois"); },
                             3000))
        << provider->GetModelFamily().GetString();
    Preview(dialog);
  }
  EXPECT_EQ(provider->GetStart(), EDate(2025, 2, 1));
  EXPECT_EQ(provider->GetEnd(), EDate(2026, 1, 31));
  EXPECT_EQ(ToQString(provider->m_depotFrom), QStringLiteral("2"));
  EXPECT_EQ(ToQString(provider->m_depotTo), QStringLiteral("3"));
  SPrintOption::GetServices() = m_saved;
  const QString text = report_bench::PlayProgramModel(provider, &SPrintStatArticle::Callback,
                                                      m_dir.filePath(QStringLiteral("stat.pdf")));
  for (const QString& expected :
       {QStringLiteral("Statistiques mensuelles du 01/02/2025 au 31/01/2026"), QStringLiteral("Dépôt 2 Annexe"),
        QStringLiteral("A1 Pommes 2,00 30,00"), ToQString(Chaine("Dépôt 3 Réserve")),
        QStringLiteral("A1 Pommes 1,00 12,00"), QStringLiteral("Total 3,00 42,00")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
}

// The ranking by margin, the first group only and the grouping by
// supplier chosen by clicks and keys; the print shows the supplier of the
// highest sum (50 over 46) with its articles, its total and the grand
// total of those only.
TEST_F(ReportDialogsAtScreen, ArticleStatisticsRankedByMarginAndGroupedBySupplier) {
  m_dossier->Supplier("F1", "Vergers");
  m_dossier->Supplier("F2", "Jardins");
  for (const auto& [code, supplier, margin] : {std::tuple{"A1", "F1", 40.0}, std::tuple{"A2", "F1", 10.0},
                                               std::tuple{"A3", "F2", 45.0}, std::tuple{"A4", "F2", 1.0}}) {
    m_dossier->Article(code, {{"Designation", code}, {"CodeFourn", supplier}});
    m_dossier->Statistic(code, "1", 2025, 3, {{"VentesMois", 1}, {"MontantVentesNet", 2 * margin}, {"Marge", margin}});
  }
  auto* provider = new SPrintStatArticle;
  {
    CDlgPrintStatArticle dialog(provider);
    Open(dialog, QStringLiteral("Impression Statistiques mensuelles par article"));
    COptionMensuellleArticle* page = dialog.GetGeneralPage();
    MonthByKeys(page->GetStartEdit(), 1, 2025);
    MonthByKeys(page->GetEndEdit(), 12, 2025);
    Mark(page->Choice(COptionMensuellleArticle::IDC_MARGIN));
    ASSERT_TRUE(e2e::WaitFor([&] { return page->GetCountEdit()->isEnabled(); }, 3000));
    ASSERT_TRUE(e2e::ClickAt(page->GetCountEdit()));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(QStringLiteral("1"));
    e2e::PressKey(Qt::Key_Tab);
    Mark(page->GetGroupBox());
    COptionsCumulListBox* levels = page->GetLevels();
    ASSERT_TRUE(e2e::WaitFor([&] { return levels->isEnabled(); }, 3000));
    // The last line (supplier): selected by a click, ticked by the space bar.
    const int last = levels->count() - 1;
    ASSERT_TRUE(e2e::ClickAt(levels->viewport(), levels->visualItemRect(levels->item(last)).center()));
    ASSERT_TRUE(e2e::WaitFor([&] { return levels->currentRow() == last; }, 3000));
    e2e::PressKey(Qt::Key_Space);
    ASSERT_TRUE(e2e::WaitFor([&] { return levels->item(last)->checkState() == Qt::Checked; }, 3000));
    Preview(dialog);
  }
  EXPECT_TRUE(provider->m_byMargin);
  EXPECT_EQ(provider->m_firstN, 1);
  ASSERT_TRUE(provider->IsGrouping());
  ASSERT_EQ(provider->m_levels.size(), 1u);
  ASSERT_TRUE(provider->BuildRanking());
  SPrintOption::GetServices() = m_saved;
  const QString text = report_bench::PlayProgramModel(provider, &SPrintStatArticle::Callback,
                                                      m_dir.filePath(QStringLiteral("rang.pdf")));
  for (const QString& expected :
       {QStringLiteral("A1 A1 1,00 80,00 40,00"), QStringLiteral("A2 A2 1,00 20,00 10,00"),
        QStringLiteral("Code fournisseur : Vergers 2,00 100,00 50,00"), QStringLiteral("Total 2,00 100,00 50,00")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("A3"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Jardins"))) << text.toStdString();
}

TEST_F(ReportDialogsAtScreen, TurnoverByPostalCodeIsSetByKeysAndPrintsItsCodes) {
  int32_t numero = 0;
  for (const auto& [date, ville, total] : {std::tuple{EDate(2025, 1, 31), "Lyon", 1000.0},
                                           std::tuple{EDate(2025, 2, 1), "Lyon", 40.0},
                                           std::tuple{EDate(2025, 3, 31), "Villeurbanne", 10.0},
                                           std::tuple{EDate(2025, 4, 1), "Lyon", 1000.0}})
    m_dossier->AddDocument(TypePiece::kTicketCaisse, "C1", ++numero, date, "",
                           {{"CP", "69001"}, {"Ville", ville}, {"TotalTTCBrut", total}});
  auto* provider = new SPrintChiffreAffairePostal;
  {
    CDlgPrintChiffreAffairePostal dialog(provider);
    Open(dialog, QString::fromUtf8("Impressions des Statistiques code postaux"));
    COptionPeriodeMensuelle* page = dialog.GetPeriodPage();
    EXPECT_EQ(page->GetFilterCombo(), nullptr);
    ASSERT_NE(page->GetModelCombo(), nullptr);
    EXPECT_TRUE(page->GetModelCombo()->isVisible());
    MonthsByKeys(page, 2, 3, 2025);
    Preview(dialog);
  }
  EXPECT_EQ(provider->m_debut, EDate(2025, 2, 1));
  EXPECT_EQ(provider->m_fin, EDate(2025, 3, 31));
  SPrintOption::GetServices() = m_saved;
  const QString text = report_bench::PlayProgramModel(provider, &SPrintChiffreAffairePostal::Callback,
                                                      m_dir.filePath(QStringLiteral("cp.pdf")));
  for (const QString& expected : {QStringLiteral("Du 01/02/2025 au 31/03/2025"), QStringLiteral("69001 Lyon 2 50,00")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
}

TEST_F(ReportDialogsAtScreen, ShippingCostHistoryExcludesUnattachedDocumentsByAClick) {
  m_dossier->Add("FraisPort", {{"Code", "FP1"}, {"Nom", "Colis"}});
  m_dossier->AddDocument(TypePiece::kBonLivraison, "BL", 1, Today(), "C1", {{"CodeFraisPort", "FP1"}, {"FraisPortHT", 5.0}});
  m_dossier->AddDocument(TypePiece::kBonLivraison, "BL", 2, Today(), "C1", {{"FraisPortHT", 7.0}});
  auto* provider = new SPrintHistoFraisPort;
  provider->m_bons = true;
  {
    CDlgPrintHistoFraisPort dialog(provider);
    Open(dialog, ToQString(Chaine("Impression Historique des frais de port pour les Bons de Livraison")));
    Page(dialog.GetFraisPortPage());
    QCheckBox* exclusion = dialog.GetFraisPortPage()->GetExclusionBox();
    ASSERT_TRUE(exclusion->isVisible());
    Mark(exclusion);
    EXPECT_TRUE(e2e::WaitFor([&] { return exclusion->isChecked(); }, 3000));
    Preview(dialog);
  }
  EXPECT_FALSE(provider->m_nonRattachees);
  // The documents' day, whatever period the page proposed.
  provider->m_debut = provider->m_fin = Today();
  SPrintOption::GetServices() = m_saved;
  const QString text =
      report_bench::PlayProgramModel(provider, &SPrintHistoFraisPort::Callback, m_dir.filePath(QStringLiteral("fp.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Frais de port FP1 Colis"))) << text.toStdString();
  EXPECT_TRUE(text.contains(ToQString(Chaine("Total général : 1 pièces 5,00")))) << text.toStdString();
}

// The article purchase history with its detail left out by a click: the
// preview prints the article's and the grand totals, no line.
TEST_F(ReportDialogsAtScreen, ThePurchaseHistoryWithoutItsDetailByClicksAndKeys) {
  m_dossier->Article("VIS", {{"Designation", "Vis inox"}});
  const report_bench::Document facture =
      m_dossier->AddDocument(TypePiece::kFactureFournisseur, "FF", 1, Today(), "F1");
  m_dossier->Line(facture, "VIS", 12, {{"PxUnitHT", 0.5}});
  auto* provider = new SPrintHistoAchatArticle;
  {
    CPrintHistoAchatArticle dialog(provider);
    Open(dialog, QStringLiteral("Historique des achats par article"));
    Page(dialog.GetGeneralPage());
    QCheckBox* detail = dialog.GetGeneralPage()->GetNoDetailBox();
    ASSERT_TRUE(detail->isVisible());
    Mark(detail);
    EXPECT_TRUE(e2e::WaitFor([&] { return detail->isChecked(); }, 3000));
    Preview(dialog);
  }
  EXPECT_FALSE(provider->m_detail);
  provider->m_debut = provider->m_fin = Today();
  provider->m_printEuro = 1;
  ASSERT_TRUE(provider->Fill());
  SPrintOption::GetServices() = m_saved;
  const QString text = report_bench::PlayProgramModel(provider, &SPrintHistoAchatArticle::Callback,
                                                      m_dir.filePath(QStringLiteral("ha.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Total VIS Vis inox 12,00"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("FF1"))) << text.toStdString();
}

// The article sales history: a register chosen from its page's list by
// clicks and keys keeps only that register's tickets.
TEST_F(ReportDialogsAtScreen, TheSalesHistoryOfOneRegisterByClicksAndKeys) {
  m_dossier->Add("IDCaisse", {{"IDCaisse", 1}, {"Nom", "Comptoir"}, {"NumCaisse", "T1"}, {"Active", 1}});
  m_dossier->Add("IDCaisse", {{"IDCaisse", 2}, {"Nom", "Terrasse"}, {"NumCaisse", "T2"}, {"Active", 1}});
  m_dossier->Article("VIS", {{"Designation", "Vis inox"}});
  m_dossier->Line(m_dossier->AddDocument(TypePiece::kTicketCaisse, "T1", 1, Today(), "C1"), "VIS", 3);
  m_dossier->Line(m_dossier->AddDocument(TypePiece::kTicketCaisse, "T2", 2, Today(), "C1"), "VIS", 40);
  auto* provider = new SPrintHistoArticle;
  {
    CDlgPrintHistoArticle dialog(provider);
    Open(dialog, QStringLiteral("Historique des ventes par article"));
    Page(dialog.GetRegisterPage());
    QComboBox* caisses = dialog.GetRegisterPage()->GetCombo();
    ASSERT_TRUE(caisses->isVisible());
    m_user->Choose(caisses, QStringLiteral("Comptoir"));
    Preview(dialog);
  }
  EXPECT_EQ(ToQString(provider->m_prefixeCaisse), QStringLiteral("T1"));
  EXPECT_EQ(ToQString(provider->m_nomCaisse), QStringLiteral("Comptoir"));
  provider->m_debut = provider->m_fin = Today();
  provider->m_printEuro = 1;
  ASSERT_TRUE(provider->Fill());
  SPrintOption::GetServices() = m_saved;
  const QString text = report_bench::PlayProgramModel(provider, &SPrintHistoArticle::Callback,
                                                      m_dir.filePath(QStringLiteral("hv.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Total VIS Vis inox 3,00"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("T22"))) << text.toStdString();
}

TEST_F(ReportDialogsAtScreen, PortfoliosAreSetByClicksAndKeys) {
  {
    SPrintCommandesClient provider;
    provider.SetModelFamily("CommandesClients");
    CEtatCommandes dialog(&provider);
    Open(dialog, ToQString(Chaine("Impression Portefeuille des commandes client")));
    auto* general = static_cast<COptionCommandeClient*>(dialog.GetGeneralPage());
    Mark(general->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(int(COptionCommande::IDC_SETTLED))));
    Mark(general->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(int(COptionCommandeClient::IDC_COMPONENTS))));
    Mark(general->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(int(COptionCommande::IDC_NO_DETAIL))));
    // The currencies page: every currency in its own group.
    ASSERT_NO_FATAL_FAILURE(Page(dialog.GetCurrencyPage()));
    ASSERT_NO_FATAL_FAILURE(Mark(dialog.GetCurrencyPage()->GetLocalBox()));
    Preview(dialog);
    EXPECT_TRUE(provider.m_soldees);
    EXPECT_TRUE(provider.m_composants);
    EXPECT_FALSE(provider.m_detail);
    EXPECT_FALSE(provider.m_printEuro);
  }
  {
    SPrintCommandesFourn provider;
    provider.SetModelFamily("CommandesFourn");
    CEtatCommandesFourn dialog(&provider);
    Open(dialog, ToQString(Chaine("Impression Portefeuille des commandes fournisseurs")));
    Mark(dialog.GetGeneralPage()->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(int(COptionCommande::IDC_ALL))));
    Preview(dialog);
    EXPECT_TRUE(provider.m_toutes);
  }
  SPrintDevis provider;
  provider.SetModelFamily("PortefeuilleDevis");
  CEtatDevis dialog(&provider);
  Open(dialog, ToQString(Chaine("Impression Portefeuille des devis Client")));
  auto* general = static_cast<COptionDevis*>(dialog.GetGeneralPage());
  m_user->Choose(general->GetStateCombo(), ToQString(Chaine("Accepté")));
  PreviewByTheButton(dialog);
  EXPECT_TRUE(provider.m_filtreEtat);
  EXPECT_EQ(provider.m_etat, 2);
  EXPECT_FALSE(provider.m_livraisonDebut.IsValid()) << "the delivery period opens without a start";
}

TEST_F(ReportDialogsAtScreen, RemindersAreSetByClicksAndKeys) {
  // Each reminder's dialog at the screen.
  for (uint8_t type : {uint8_t(TypePiece::kDevis), uint8_t(TypePiece::kCommandeFournisseur)}) {
    SPreparePrintRelanceCmde provider(type);
    CPrintRelance dialog(&provider);
    Open(dialog, ToQString(Chaine("Impression ") + CPrintRelance::TitleOf(type)));
    dialog.reject();
  }
  SPreparePrintRelanceCmde provider(TypePiece::kCommandeClient);
  // The orders' model that comes with the program.
  DocumentModelName(TypePiece::kCommandeClient, false, provider, nullptr, true);
  CPrintRelance dialog(&provider);
  Open(dialog, ToQString(Chaine("Impression Relances des Commandes Clients")));
  COptionCmdeClient* general = dialog.GetGeneralPage();
  Mark(general->NewDateBox());
  EXPECT_TRUE(e2e::WaitFor([&] { return general->NewDateEdit()->isEnabled(); }, 3000));
  // The least days typed over the 0 shown.
  m_user->Type(general->DaysEdit(), QStringLiteral("12"));
  EXPECT_TRUE(e2e::WaitFor([&] { return general->m_minDays == 12; }, 3000)) << general->m_minDays;
  ASSERT_NO_FATAL_FAILURE(Page(dialog.GetPiecesPage()));
  Mark(dialog.GetPiecesPage()->DocumentCopiesBox());
  Preview(dialog);
  EXPECT_TRUE(provider.m_appliquerDate);
  EXPECT_EQ(provider.m_joursMini, 12);
  EXPECT_TRUE(provider.m_exemplairesPiece);
  EXPECT_EQ(provider.m_nouvelleDate, Today());
}

TEST_F(ReportDialogsAtScreen, DunningIsSetByClicksAndKeys) {
  SPreparePrintRelances provider;
  provider.SetModelFamily(CPrintRelances::kFamille);
  CDlgPrintRelances dialog(&provider, nullptr, false);
  Open(dialog, ToQString(Chaine("Impression des Lettres de Relance")));
  COptionRelances* general = dialog.GetGeneralPage();
  auto* minimum = general->Edit(COptionRelances::IDC_JOURS);
  auto* first = general->Edit(COptionRelances::IDC_NIVEAU1);
  // The least days typed show in the first level's days.
  m_user->Type(minimum, QStringLiteral("15"));
  EXPECT_TRUE(e2e::WaitFor([&] { return first->text() == QStringLiteral("15"); }, 3000)) << first->text().toStdString();
  // By the days overdue: the least days give way to the three levels'.
  Mark(general->Radio(COptionRelances::IDC_MODE_JOURS));
  EXPECT_TRUE(e2e::WaitFor([&] { return first->isEnabled() && !minimum->isEnabled(); }, 3000));
  m_user->Type(general->Edit(COptionRelances::IDC_NIVEAU1), QStringLiteral("10"));
  m_user->Type(general->Edit(COptionRelances::IDC_NIVEAU2), QStringLiteral("20"));
  m_user->Type(general->Edit(COptionRelances::IDC_NIVEAU3), QStringLiteral("15"));
  EXPECT_EQ(minimum->text(), QStringLiteral("10"));
  {
    // Levels' days that do not grow are refused, the dialog kept open.
    EMessageRecorder messages;
    m_user->Click(dialog.GetPreviewButton());
    EXPECT_TRUE(e2e::WaitFor([&] { return !messages.Messages().empty(); }, 3000));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, Chaine("Le nombre de jours indiqué pour chaque niveau de relance doit "
                                                     "être supérieur à celui du niveau précédent"));
    EXPECT_TRUE(dialog.isVisible());
  }
  m_user->Type(general->Edit(COptionRelances::IDC_NIVEAU3), QStringLiteral("30"));
  Mark(general->GetResendBox());
  PreviewByTheButton(dialog);
  EXPECT_EQ(provider.m_options.mode, DunningOptions::modeJours);
  EXPECT_EQ(provider.m_options.joursMini, 10);
  EXPECT_EQ(provider.m_options.joursNiveau[2], 30);
  EXPECT_EQ(provider.m_options.renvoyer, 0);
  EXPECT_EQ(provider.m_options.dateReference, Today());
}

TEST_F(ReportDialogsAtScreen, BillsAreSetByClicksAndKeys) {
  SPrintTraites provider;
  provider.SetModelFamily("Traites");
  CDlgPrintTraites dialog(&provider);
  Open(dialog, ToQString(Chaine("Impression des traites")));
  ASSERT_NO_FATAL_FAILURE(Page(dialog.GetPiecesPage()));
  ASSERT_NO_FATAL_FAILURE(Page(dialog.GetCustomerPage()));
  PreviewByTheButton(dialog);
  EXPECT_EQ(provider.m_debut, Today());
  EXPECT_EQ(provider.m_fin, Today());
  EXPECT_TRUE(provider.m_pagePieces);
  EXPECT_TRUE(provider.m_pageClient);
  EXPECT_EQ(provider.m_bounded, 1) << "the invoices only";
}

TEST_F(ReportDialogsAtScreen, StatementsAreSetByClicks) {
  SPrintRelevesPeriodique provider;
  CPrintReleveDlg dialog(&provider);
  Open(dialog, ToQString(Chaine("Impression des relevés de factures")));
  ASSERT_NO_FATAL_FAILURE(Page(dialog.GetPiecesPage()));
  ASSERT_NO_FATAL_FAILURE(Page(dialog.GetCurrencyPage()));
  Mark(dialog.GetCurrencyPage()->GetLocalBox());
  PreviewByTheButton(dialog);
  EXPECT_EQ(provider.m_debut, Today());
  EXPECT_TRUE(provider.m_pagePieces);
  EXPECT_EQ(provider.m_printEuro, 0) << "the company currency unchecked";
}

TEST_F(ReportDialogsAtScreen, SchedulesAreSetByClicks) {
  for (int side : {SPrintEcheancier::kClients, SPrintEcheancier::kFournisseurs}) {
    SPrintEcheancier provider(side);
    CPrintEcheancierDlg dialog(&provider, side);
    Open(dialog, ToQString(Chaine("Impression de l'échéancier")));
    Mark(dialog.GetGeneralPage()->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(COptionEcheancier::IDC_ALL)));
    ASSERT_NO_FATAL_FAILURE(Page(dialog.GetModesPage()));
    if (side == SPrintEcheancier::kFournisseurs)
      ASSERT_NO_FATAL_FAILURE(Page(dialog.GetSupplierPage()));
    else
      ASSERT_NO_FATAL_FAILURE(Page(dialog.GetCustomerPage()));
    PreviewByTheButton(dialog);
    EXPECT_EQ(provider.m_side, side);
    EXPECT_FALSE(provider.m_nonReglees) << "\"To&utes\" clicked";
    EXPECT_TRUE(provider.m_pageModes);
    EXPECT_EQ(side == SPrintEcheancier::kFournisseurs ? provider.m_pageFournisseurs : provider.m_pageClients, true);
    EXPECT_TRUE(provider.Criteres().debut.IsValid() && !(provider.Criteres().fin < provider.Criteres().debut));
  }
}

TEST_F(ReportDialogsAtScreen, PaymentListsAreSetByClicks) {
  {
    SPrintPaiement provider(SPrintPaiement::kOrigineFournisseurs, false);
    CPrintPaiements dialog(&provider);
    Open(dialog, ToQString(Chaine("Impression des paiements fournisseurs")));
    ASSERT_NO_FATAL_FAILURE(Page(dialog.GetPageModes()));
    ASSERT_NO_FATAL_FAILURE(Page(dialog.GetPageDevises()));
    Mark(dialog.GetPageDevises()->GetLocalBox());
    ASSERT_NO_FATAL_FAILURE(Page(dialog.GetPageFournisseurs()));
    PreviewByTheButton(dialog);
    EXPECT_TRUE(provider.m_pageTiers);
    EXPECT_TRUE(provider.m_pageModes);
    EXPECT_EQ(provider.m_printEuro, 0) << "the company currency unchecked";
  }
  SPrintPaiement provider(SPrintPaiement::kOrigineFournisseurs, true);
  CPrintPaiements dialog(&provider);
  Open(dialog, ToQString(Chaine("Impression des billets à ordre")));
  ASSERT_NO_FATAL_FAILURE(Page(dialog.GetPageFournisseurs()));
  PreviewByTheButton(dialog);
  EXPECT_TRUE(provider.m_pageTiers);
  EXPECT_FALSE(provider.m_pageModes);
}

TEST_F(ReportDialogsAtScreen, RemittanceSlipsAndChequeLettersAreSetByKeys) {
  {
    SPrintRemiseBanque provider;
    provider.SetModelFamily("BordereaudeRemise");
    CPrintRemisesBanqueDlg dialog(&provider);
    Open(dialog, ToQString(Chaine("Impression Bordereau de Remise en Banque")));
    m_user->Type(dialog.GetGeneralPage()->GetFromEdit(), QStringLiteral("RB 5"));
    m_user->Type(dialog.GetGeneralPage()->GetToEdit(), QStringLiteral("RB 8"));
    PreviewByTheButton(dialog);
    EXPECT_EQ(provider.m_remiseFrom.numero, 5);
    EXPECT_EQ(provider.m_remiseTo.numero, 8);
    EXPECT_STREQ(provider.m_remiseTo.prefixe, "RB");
  }
  {
    SPrintRemiseVirement provider;
    provider.SetModelFamily("RemiseVirements");
    CPrintRemiseVirementDlg dialog(&provider);
    Open(dialog, ToQString(Chaine("Impression Bordereau de décaissements")));
    m_user->Type(dialog.GetGeneralPage()->GetToEdit(), QStringLiteral("DE 9"));
    PreviewByTheButton(dialog);
    EXPECT_EQ(provider.m_remiseTo.numero, 9);
  }
  {
    SPrintLettreChequeDlg provider;
    CPrintLettreChequeDlg dialog(&provider);
    Open(dialog, ToQString(Chaine("Impression des lettres-chèques")));
    PreviewByTheButton(dialog);
  }
  // The transfer remittance view's two dialogs: the copies typed.
  struct NoView : IRemiseVirementView {
    sKeyRange GetKeyRange() const override { return sKeyRange{}; }
    bool IsInFilter(const uint8_t*) const override { return false; }
    Chaine GetLibelle() const override { return Chaine(); }
    const uint8_t* GetBanque() const override { return nullptr; }
    EDate GetDateRemise() const override { return Today(); }
    bool IsDefinitive() const override { return false; }
    void SetDefinitive(bool) override {}
  } view;
  auto copies = [&](CDlgPrintDefault& dialog, QLineEdit* edit, const QString& title, const int& kept) {
    Open(dialog, title);
    m_user->Type(edit, QStringLiteral("3"));
    m_user->Click(dialog.GetPreviewButton());
    EXPECT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }, 3000));
    EXPECT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PREVIEW));
    EXPECT_EQ(kept, 3);
  };
  {
    SPrintRemiseVir provider(&view);
    provider.SetModelFamily("RemiseVirements");
    CPrintRemiseVirDlg dialog(&provider);
    copies(dialog, dialog.GetCopiesEdit(), ToQString(Chaine("Impression du bordereau de remise de virements")),
           provider.m_copies);
  }
  SPrintLettreCheque provider(&view);
  CPrintLettreCheque dialog(&provider);
  copies(dialog, dialog.GetCopiesEdit(), ToQString(Chaine("Impression de lettre-chèque")), provider.m_copies);
}

TEST_F(ReportDialogsAtScreen, DocumentListsAreSetByClicksAndKeys) {
  {
    std::unique_ptr<SPrintJal> provider(NewListePiecesProvider(false));
    CPrintListePiecesAchat dialog(provider.get());
    Open(dialog, ToQString(Chaine("Impression de la liste des pièces d'achat")));
    dialog.reject();
  }
  std::unique_ptr<SPrintJal> provider(NewListePiecesProvider(true));
  CPrintListePieces dialog(provider.get());
  Open(dialog, ToQString(Chaine("Impression de la liste des pièces de vente")));
  m_user->Choose(dialog.GetGeneralPage()->GetTypeCombo(), ToQString(Chaine("Factures")));
  EXPECT_TRUE(e2e::WaitFor([&] { return provider->m_type == TypePiece::kFacture; }, 3000));
  COptionListePiecesVente* options = dialog.GetOptionsPage();
  // The options page by a click on its tab.
  ASSERT_NO_FATAL_FAILURE(m_user->ShowPage(options));
  QCheckBox* creditNotes = options->StateBox(COptionListePiecesVente::IDC_CREDIT_NOTES);
  ASSERT_TRUE(creditNotes->isEnabled()) << "credit notes are invoices";
  EXPECT_FALSE(options->StateBox(COptionListePiecesVente::IDC_PARTIAL)->isEnabled());
  Mark(creditNotes);
  // The depot page, the dossier having three.
  ASSERT_TRUE(dialog.GetDepotPage());
  Preview(dialog);
  EXPECT_EQ(ToQString(provider->GetModelFamily()), ToQString(Chaine("Liste Pièces Vente!Facture")));
  EXPECT_NE(provider->m_creditNote, int(SPrintJal::stateAll));
}

TEST_F(ReportDialogsAtScreen, StockPrintOptionsAreSetByClicks) {
  SPrintPiece settings;
  settings.m_header.assign(CPiece::kTailleRecord, 0);
  settings.m_header[CPiece::kTypePiece] = TypePiece::kEntreeStock;
  settings.SetModelFamily(DocumentFamilyName(TypePiece::kEntreeStock, false));
  CPrintPiecesMvt dialog(&settings, nullptr);
  Open(dialog, ToQString(Chaine("Impression des pièces")));
  auto control = [&](int id) { return dialog.findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(id)); };
  ASSERT_FALSE(control(CPrintPiecesMvt::IDC_BY_FAMILY)->isEnabled());
  Mark(control(CPrintPiecesMvt::IDC_APPLY_SORT));
  EXPECT_TRUE(e2e::WaitFor([&] { return control(CPrintPiecesMvt::IDC_BY_FAMILY)->isEnabled(); }, 3000));
  Mark(control(CPrintPiecesMvt::IDC_BY_FAMILY));
  EXPECT_TRUE(e2e::WaitFor([&] { return control(CPrintPiecesMvt::IDC_SUBTOTAL_FAMILY)->isEnabled(); }, 3000));
  Mark(control(CPrintPiecesMvt::IDC_SUBTOTAL_FAMILY));
  // Three depots: the depots grouped on request.
  Mark(control(CPrintPiecesMvt::IDC_BY_DEPOT));
  EXPECT_TRUE(e2e::WaitFor([&] { return settings.m_lineOrder.byDepot == 1; }, 3000));
  EXPECT_EQ(settings.m_lineOrder.apply, 1);
  EXPECT_EQ(settings.m_lineOrder.byFamily, 1);
  EXPECT_EQ(settings.m_lineOrder.byArticle, 0);
  EXPECT_EQ(settings.m_lineOrder.subtotalFamily, 1);
  m_user->Click(m_user->Button(&dialog, QStringLiteral("Annuler")));
  EXPECT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }, 3000));
}

// The export of one organisation's eco-participation file: its path typed,
// the detail box ticked, "&Exporter" of the output button's menu.
TEST_F(ReportDialogsAtScreen, EcoParticipationExportIsSetByClicksAndKeys) {
  const QString path = m_dir.filePath(QStringLiteral("eco.csv"));
  SPrintDeclarationEcoMobilier provider;
  provider.SetDocumentTitle("Export Eco-Mobilier");
  CExportDeclarationEcoParticipation dialog(&provider, eco_export::kEcoMobilier);
  Open(dialog, QStringLiteral("Export Eco-Mobilier"));
  COptionDeclarationEcoMobilier* general = dialog.GetGeneralPage();
  m_user->Type(general->GetFileNameEdit()->GetEdit(), path);
  Mark(general->GetByArticleBox());
  ASSERT_TRUE(m_user->PopupItem([&] { e2e::ClickMenuArrow(dialog.GetPreviewButton()); }, QStringLiteral("&Exporter")));
  EXPECT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }, 3000));
  EXPECT_EQ(dialog.GetOutputCommand(), int(CExportDeclarationEcoParticipation::ID_EXPORT_FILE));
  EXPECT_EQ(ToQString(dialog.GetPath()), path);
  EXPECT_TRUE(dialog.GetDetail());
  EXPECT_EQ(provider.m_criteres.organisme, eco_export::kEcoMobilier);
}

// The print of the declarations of exchanges of goods: the introductions
// chosen by their button, the PDF of the output button's menu.
TEST_F(ReportDialogsAtScreen, DeclarationsOfExchangesOfGoodsAreSetByClicks) {
  // A model in each family, so that the output can be chosen.
  QDir().mkpath(m_dir.filePath(QStringLiteral("Modeles")));
  for (const char* family : {deb_print::kFamilleSimplifiee, deb_print::kFamilleDetaillee}) {
    QFile model(m_dir.filePath(QStringLiteral("Modeles/%1.xml").arg(family[7] == 'S' ? "s" : "d")));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model family=\"" + ToQString(Chaine(family)).toUtf8() +
                "\" name=\"Standard\" margin=\"10\">\n  <section number=\"1\" height=\"7\"></section>\n</model>\n");
  }
  m_library->Refresh();
  SPreparePrintAllDEB provider;
  provider.m_familleDetaille = deb_print::kFamilleDetaillee;
  provider.m_familleSimplifie = deb_print::kFamilleSimplifiee;
  provider.SetModelFamily(deb_print::kFamilleSimplifiee);
  CPrintDEB dialog(&provider);
  Open(dialog, QStringLiteral("Impression de la D.E.B."));
  EXPECT_TRUE(dialog.GetPage()->GetDispatchesButton()->isChecked());
  Mark(dialog.GetPage()->GetArrivalsButton());
  EXPECT_TRUE(e2e::WaitFor([&] { return provider.m_flux == SPrintAllDEB::kFlowArrivals; }, 3000));
  EXPECT_FALSE(dialog.GetPage()->GetDispatchesButton()->isChecked());
  Preview(dialog);
}

// The monthly customer statistics ranked by turnover, the first two only:
// the ranking and its count chosen by clicks and keys, then the run with
// the model that comes with the program prints the two largest customers
// and their total.
TEST_F(ReportDialogsAtScreen, CustomerStatisticsAreRankedByClicksAndKeys) {
  for (const auto& [code, turnover] : {std::pair{"C1", 100.0}, {"C2", 300.0}, {"C3", 50.0}, {"C4", 300.0}}) {
    m_dossier->Customer(code, code);
    m_dossier->Add("StatCli", {{"CodeClient", code}, {"Annee", 2024}, {"TaxeHTCAMois[4]", turnover},
                               {"MargeMois[4]", turnover / 10}, {"NumeroPiecesMois[4]", 1}});
  }
  auto* provider = new SPrintStatClient;
  {
    CDlgPrintStatClient dialog(provider);
    Open(dialog, ToQString(Chaine("Impression Statistiques mensuelles par client")));
    COperiodeMensuelleClient* page = dialog.GetPeriodPage();
    page->GetStartEdit()->SetDate(EDate(2024, 1, 1));
    page->GetEndEdit()->SetDate(EDate(2024, 12, 31));
    EXPECT_FALSE(page->GetCountEdit()->isEnabled());
    Mark(page->Choice(COperiodeMensuelleClient::IDC_TURNOVER));
    ASSERT_TRUE(e2e::WaitFor([&] { return page->GetCountEdit()->isEnabled(); }, 3000));
    ASSERT_TRUE(m_user->Focus(page->GetCountEdit()));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(QStringLiteral("2"));
    EXPECT_TRUE(e2e::WaitFor([&] { return page->GetCount() == 2; }, 3000)) << page->GetCount();
    // The customer page by its tab, measured there too.
    ASSERT_NO_FATAL_FAILURE(Page(dialog.GetCustomerPage()));
    Preview(dialog);
  }
  EXPECT_TRUE(provider->m_byTurnover);
  EXPECT_EQ(provider->m_firstN, 2);
  EXPECT_EQ(ToQString(provider->GetModelFamily()), ToQString(Chaine("StatistiquesClient!sur 12 Mois")));
  ASSERT_TRUE(provider->BuildRanking(nullptr));
  SPrintOption::GetServices() = m_saved;
  const QString text = report_bench::PlayProgramModel(provider, &SPrintStatClient::Callback,
                                                      m_dir.filePath(QStringLiteral("stat.pdf")));
  for (const QString& expected : {QStringLiteral("Statistiques clients du 01/01/2024 au 31/12/2024"),
                                  QStringLiteral("C2 C2 300,00 30,00 1"), QStringLiteral("C4 C4 300,00 30,00 1"),
                                  QStringLiteral("Total 600,00 60,00 2")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("C1 C1"))) << text.toStdString();
}

// The purchases and sales summary by collection: its four periods shown
// at once, the first period's start typed, the collection and supplier
// pages reached by their tabs.
TEST_F(ReportDialogsAtScreen, CollectionSummaryPeriodsAreSetByKeys) {
  // The model that comes with the program, so that the output is offered.
  QDir().mkpath(m_dir.filePath(QStringLiteral("Modeles")));
  ASSERT_TRUE(QFile::copy(report_bench::ProgramModel(QString::fromLatin1(statcollection::kReportName)),
                          m_dir.filePath(QStringLiteral("Modeles/collection.xml"))));
  m_library->Refresh();
  SPrintStatCollection provider;
  provider.SetModelFamily(statcollection::kReportName);
  CDlgPrintStatCollection dialog(&provider);
  Open(dialog, QStringLiteral("Impression ") + ToQString(statcollection::Title()));
  COptionStatCollection* page = dialog.GetPeriodPage();
  for (int n = 0; n < COptionStatPeriodes::kPeriodCount; ++n) {
    EXPECT_TRUE(page->GetPeriod(n).startEdit->isVisible()) << n;
    EXPECT_TRUE(page->GetPeriod(n).endEdit->isVisible()) << n;
  }
  CDateEdit* start = page->GetPeriod(0).startEdit;
  ASSERT_TRUE(m_user->Focus(start));
  for (int i = 0; i < 3 && start->currentSection() != QDateTimeEdit::DaySection; ++i)
    e2e::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(start->currentSection(), QDateTimeEdit::DaySection);
  e2e::TypeKeys(QStringLiteral("01022024"));
  EXPECT_TRUE(e2e::WaitFor([&] { return start->GetDate() == EDate(2024, 2, 1); }, 3000))
      << start->GetDate().DateToString().GetString();
  // The date edits keep Ctrl+Tab for themselves: the focus goes to the
  // order's box before the sheet's pages are stepped through.
  auto* ascending = page->findChild<QCheckBox*>(QStringLiteral("ctl25168"));
  ASSERT_TRUE(ascending);
  ASSERT_TRUE(m_user->Focus(ascending));
  ASSERT_NO_FATAL_FAILURE(Page(dialog.GetCollectionPage()));
  ASSERT_NO_FATAL_FAILURE(Page(dialog.GetSupplierPage()));
  PreviewByTheButton(dialog);
  EXPECT_EQ(EDate(provider.m_options.debut1), EDate(2024, 2, 1));
  EXPECT_TRUE(provider.m_supplierFilter);
}

// The print of the components short for an assembly: its one dialog at the
// screen, "Générer un PDF" clicked; the PDF lists the component with its
// quantity needed and the reorder figure, from the depot of the rows (the
// dossier has several), the work table left as it was.
TEST_F(ReportDialogsAtScreen, TheShortagePrintIsClickedToAPdfOfTheComponents) {
  m_dossier->Article("PIED", {{"QteEntrees", 10.0}, {"SeuilReappro", 5.0f}, {"StockMini", 20.0f}});
  CTQtemp shortages;
  shortages.Cumulate(0, "PIED", 4, 12, nullptr, nullptr, "2");
  auto* provider = new SPrintComposant(shortages, false);
  {
    PrintComposants dialog(provider, m_frame.get());
    Open(dialog, QStringLiteral("Impression des composants dont le stock est indisponible"));
    auto* pdf = dialog.findChild<QPushButton*>(QStringLiteral("ctl%1").arg(int(ID_REPORT_PDF)));
    ASSERT_TRUE(pdf);
    m_user->Click(pdf);
    EXPECT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }, 3000));
    EXPECT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PDF));
  }
  SPrintOption::GetServices() = m_saved;
  const QString text = report_bench::PlayProgramModel(provider, &PrintComposantsCallback,
                                                      m_dir.filePath(QStringLiteral("composants.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Dépôt 2 Annexe"))) << text.toStdString();
  // 12 needed, none in depot 2, which has no reorder figures of its own:
  // -12 brought up to 0, 12 to order.
  EXPECT_TRUE(text.contains(QStringLiteral("PIED PIED 12,00 0,00 12,00"))) << text.toStdString();
  ASSERT_GE(shortages.Find(0, "PIED"), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(shortages.GetBuffer()), CTQtemp::kMontant2), 12);
}

}  // namespace report_dialogs_screen_test

namespace report_dialogs_screen_test {

// The sales result's dialog and the opening-hours page of the till
// statistics, set by a person: the register by the keyboard, the hours
// typed, a table unticked by a click, the dialog closed by Escape.
TEST_F(ReportDialogsAtScreen, TillStatisticsPagesAreSetByClicksAndKeys) {
  m_dossier->Add("IDCaisse", {{"IDCaisse", 1}, {"Nom", "Caisse 1"}, {"NumCaisse", "001"}});
  m_dossier->Add("IDCaisse", {{"IDCaisse", 2}, {"Nom", "Caisse 2"}, {"NumCaisse", "002"}});
  {
    SResultatVentes provider;
    provider.SetModelFamily(kFamilleResultatVentes);
    CPrintResultatVentes dialog(&provider);
    Open(dialog, QStringLiteral("Résultat des ventes"));
    COptionCaisses* caisses = dialog.GetCaisses();
    ASSERT_NO_FATAL_FAILURE(Page(caisses));
    // The list opened by a click, the second till taken by the keys.
    ASSERT_TRUE(e2e::ClickAt(caisses->GetCombo()));
    e2e::PressKey(Qt::Key_Down);
    e2e::PressKey(Qt::Key_Down);
    e2e::PressKey(Qt::Key_Return);
    EXPECT_TRUE(e2e::WaitFor([&] { return caisses->GetCaisse() == 2; }, 3000));
    PreviewByTheButton(dialog);
    EXPECT_EQ(provider.m_resultat.Caisse, 2);
  }
  {
    SPrintOption provider;
    CPrintDlg dialog(1116, &provider);
    auto* page = new COptionPeriodeHoraire;
    dialog.AddOptionPage(page);
    dialog.setWindowTitle(QStringLiteral("Activité du magasin par tranche horaire"));
    Open(dialog, QStringLiteral("Activité du magasin par tranche horaire"));
    ASSERT_TRUE(e2e::ClickAt(page->GetOuverture(), QPoint(6, page->GetOuverture()->height() / 2)));
    // The hour stepped with the arrow keys, the minutes typed after ":".
    e2e::PressKey(Qt::Key_Up);
    e2e::TypeKeys(QStringLiteral(":45"));
    ASSERT_TRUE(e2e::ClickAt(page->GetFermeture(), QPoint(6, page->GetFermeture()->height() / 2)));
    e2e::PressKey(Qt::Key_Down);
    e2e::PressKey(Qt::Key_Down);
    e2e::TypeKeys(QStringLiteral(":15"));
    EXPECT_TRUE(e2e::WaitFor([&] { return page->GetFermeture()->time() == QTime(18, 15); }, 3000));
    EXPECT_EQ(page->GetOuverture()->time(), QTime(9, 45));
    Mark(page->GetTabVendeur());
    Mark(page->GetRecapJour());  // the last table unticked: the other comes back
    EXPECT_TRUE(e2e::WaitFor([&] { return page->GetTabVendeur()->isChecked(); }, 3000));
    EXPECT_FALSE(page->GetRecapJour()->isChecked());
    e2e::PressKey(Qt::Key_Escape);
    EXPECT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }, 3000));
  }
  EXPECT_EQ(ReportKey("StatCA")["HeureDebut"].Get(0u), 585u);
  EXPECT_EQ(ReportKey("StatCA")["HeureFin"].Get(0u), 1095u);
  EXPECT_EQ(ReportKey("StatCA")["RecapJour"].Get(1u), 0u);
  EXPECT_EQ(ReportKey("StatCA")["TabVendeur"].Get(0u), 1u);
}

// The activity reports' dialogs as a person sets them: by time slot, the
// opening hour typed and the empty slots unticked by a click, the second
// till taken by keys, the preview button; by salesperson, the weekly
// subtotals unticked by a click and the preview button.
TEST_F(ReportDialogsAtScreen, TillActivityDialogsAreSetByClicksAndKeys) {
  m_dossier->Add("IDCaisse", {{"IDCaisse", 1}, {"Nom", "Caisse 1"}, {"NumCaisse", "001"}});
  m_dossier->Add("IDCaisse", {{"IDCaisse", 2}, {"Nom", "Caisse 2"}, {"NumCaisse", "002"}});
  {
    SActiviteTrancheHoraire provider;
    CPrintActiviteTrancheHoraire dialog(&provider);
    Open(dialog, QStringLiteral("Activité du magasin par tranche horaire"));
    COptionPeriodeHoraire* page = dialog.GetPeriode();
    ASSERT_TRUE(e2e::ClickAt(page->GetOuverture(), QPoint(6, page->GetOuverture()->height() / 2)));
    e2e::PressKey(Qt::Key_Up);
    e2e::TypeKeys(QStringLiteral(":30"));
    EXPECT_TRUE(e2e::WaitFor([&] { return page->GetOuverture()->time() == QTime(9, 30); }, 3000));
    if (page->GetAfficherTout()->isChecked()) Mark(page->GetAfficherTout());
    COptionCaisses* caisses = dialog.GetCaisses();
    ASSERT_NO_FATAL_FAILURE(Page(caisses));
    ASSERT_TRUE(e2e::ClickAt(caisses->GetCombo()));
    e2e::PressKey(Qt::Key_Down);
    e2e::PressKey(Qt::Key_Down);
    e2e::PressKey(Qt::Key_Return);
    EXPECT_TRUE(e2e::WaitFor([&] { return caisses->GetCaisse() == 2; }, 3000));
    PreviewByTheButton(dialog);
    EXPECT_EQ(provider.m_options.caisse, 2);
    EXPECT_EQ(provider.m_options.ouverture.hours, 9);
    EXPECT_EQ(provider.m_options.ouverture.minutes, 30);
    EXPECT_EQ(provider.m_options.drapeaux[SActiviteTrancheHoraire::kTranchesVides], 0);
  }
  {
    SActiviteVendeur provider;
    CPrintActiviteVendeur dialog(&provider);
    Open(dialog, QStringLiteral("Activité du magasin par vendeur"));
    COptionPeriodeSousTotaux* page = dialog.GetPeriode();
    if (!page->GetSemaine()->isChecked()) Mark(page->GetSemaine());
    Mark(page->GetSemaine());
    EXPECT_TRUE(e2e::WaitFor([&] { return !page->GetSemaine()->isChecked(); }, 3000));
    PreviewByTheButton(dialog);
    EXPECT_EQ(provider.m_options.drapeaux[SActiviteVendeur::kSemaine], 0);
    EXPECT_EQ(provider.m_options.drapeaux[SActiviteVendeur::kMois], page->GetMois()->isChecked() ? 1 : 0);
  }
}

}  // namespace report_dialogs_screen_test

namespace report_dialogs_screen_test {

// The commissions' dialog set by a person: the sales period typed, the
// pages stepped through, the company currency unticked by a click.
TEST_F(ReportDialogsAtScreen, CommissionsPeriodAndCurrencyAreSetByKeysAndClicks) {
  ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("Modeles"))));
  ASSERT_TRUE(QFile::copy(report_bench::ProgramModel(QString::fromLatin1(comrep::kReportName)),
                          m_dir.filePath(QStringLiteral("Modeles/commissions.xml"))));
  m_library->Refresh();
  SPrintComRep provider;
  provider.SetModelFamily(comrep::kReportName);
  CDlgPrintRepresentant dialog(&provider);
  Open(dialog, QStringLiteral("Impression des Commissions par commercial"));
  COptionCommission* page = dialog.GetGeneralPage();
  const std::pair<CDateEdit*, const char*> typed[] = {{page->GetStartEdit(), "01022024"}, {page->GetEndEdit(), "15022024"}};
  for (const auto& [edit, keys] : typed) {
    ASSERT_TRUE(m_user->Focus(edit));
    for (int i = 0; i < 3 && edit->currentSection() != QDateTimeEdit::DaySection; ++i)
      e2e::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(edit->currentSection(), QDateTimeEdit::DaySection);
    e2e::TypeKeys(QString::fromLatin1(keys));
  }
  EXPECT_TRUE(e2e::WaitFor([&] { return page->GetEndEdit()->GetDate() == EDate(2024, 2, 15); }, 3000))
      << page->GetEndEdit()->GetDate().DateToString().GetString();
  auto* ascending = page->findChild<QCheckBox*>(QStringLiteral("ctl25168"));
  ASSERT_TRUE(ascending);
  ASSERT_TRUE(m_user->Focus(ascending));
  ASSERT_NO_FATAL_FAILURE(Page(dialog.GetRepresentativePage()));
  ASSERT_NO_FATAL_FAILURE(Page(dialog.GetCurrencyPage()));
  QCheckBox* local = dialog.GetCurrencyPage()->GetLocalBox();
  ASSERT_TRUE(local && local->isChecked());
  Mark(local);
  EXPECT_TRUE(e2e::WaitFor([&] { return !local->isChecked(); }, 3000));
  PreviewByTheButton(dialog);
  EXPECT_EQ(EDate(provider.m_options.ventesDebut), EDate(2024, 2, 1));
  EXPECT_EQ(EDate(provider.m_options.ventesFin), EDate(2024, 2, 15));
  EXPECT_FALSE(provider.m_deviseLocale);
}

}  // namespace report_dialogs_screen_test
