// The application's menu commands on the demonstration dossier: each
// command id reaches its window with the kinds and flags it hands over
// (recorded by the targets the test installs), the parties lists asked
// for their payments, the register program started on the dossier, and
// the new sales document of a command-line run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "base/Path.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "framework/wistral/EWistral.h"
#include "framework/qt/QtText.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CDemoDossier.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/management/app/AppFolders.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersView.h"

namespace {

namespace fs = std::filesystem;

// Every target, recording what it was asked with the application's
// hand-over fields at that moment.
void RecordTargets(CTralonApp& app, std::vector<std::string>& log) {
  CAppCommandTargets& t = app.GetCommandTargets();
  auto kinds = [](CTralonApp& a) {
    return " sales " + std::to_string(a.GetSalesPieceType()) + " purchase " + std::to_string(a.GetPurchasePieceType()) +
           " last " + std::to_string(a.GetLastPieceType()) + " stock " + std::to_string(a.GetStockPieceType());
  };
  t.openTable = [&log, &app](uint32_t table) {
    log.push_back("table " + std::to_string(table) + " contacts " + std::to_string(app.GetContactsListKind()));
  };
  t.openPiece = [&log, kinds](CTralonApp& a, const std::vector<uint8_t>* record) {
    log.push_back(std::string(record ? "piece" : "new") + kinds(a) + " ask " + std::to_string(a.GetAskSalesType()) +
                  std::to_string(a.GetAskPurchaseType()));
  };
  t.salesList = [&log, kinds](CTralonApp& a) { log.push_back("sales list" + kinds(a)); };
  t.purchaseList = [&log, kinds](CTralonApp& a) { log.push_back("purchase list" + kinds(a)); };
  t.stockList = [&log, kinds](CTralonApp& a) { log.push_back("stock list" + kinds(a)); };
  t.stockEditor = [&log](CTralonApp& a) { log.push_back("stock editor ask " + std::to_string(a.GetAskStockType())); };
  t.lineSearch = [&log](CTralonApp&, uint8_t type) { log.push_back("line search " + std::to_string(type)); };
  t.eventLog = [&log](CTralonApp&) { log.push_back("event log"); };
  t.dashboard = [&log](CTralonApp&) { log.push_back("dashboard"); };
  t.dashboardReport = [&log](CTralonApp&) { log.push_back("dashboard report"); };
  t.journal = [&log](CTralonApp&, uint8_t type, bool discounts) {
    log.push_back("journal " + std::to_string(type) + (discounts ? " discounts" : ""));
  };
  t.deliveries = [&log](CTralonApp&) { log.push_back("deliveries"); };
  t.receptions = [&log](CTralonApp&) { log.push_back("receptions"); };
  t.stockMovements = [&log](CTralonApp&) { log.push_back("stock movements"); };
  t.stockState = [&log](CTralonApp&) { log.push_back("stock state"); };
  t.inventory = [&log](CTralonApp&) { log.push_back("inventory"); };
}

class MenuCommands : public AppFolders {
 protected:
  static int ListsOf(CTralonApp& app, uint32_t table) {
    int count = 0;
    for (QMdiSubWindow* window : app.GetMainFrame()->GetMdiArea()->subWindowList())
      if (auto* list = dynamic_cast<CBrowseViewTralon*>(window->widget()); list && list->GetTableId() == table) ++count;
    return count;
  }
  EMessageRecorder m_messages;
};

TEST_F(MenuCommands, EachCommandReachesItsTargetWithWhatItHandsOver) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  std::vector<std::string> log;
  // Without their windows the document commands are disabled.
  for (int id : {6214, 6233, 5738, 6218, 5541, 6251, 6263, 20392, 20496, 20088, 20138, 5628, 6244, 6181, 6269, 20034,
                 20037})
    EXPECT_FALSE(app->HasCommand(id)) << id;
  RecordTargets(*app, log);
  struct Case {
    int id;
    const char* recorded;
  };
  const Case kCases[] = {
      {5579, "table 1190 contacts 0"},
      {5585, "table 2145 contacts 0"},
      {20186, "table 14979 contacts 2"},
      {6428, "table 14979 contacts 0"},
      {20468, "table 22765 contacts 0"},
      {6214, "sales list sales 20 purchase 10 last 20 stock 13"},
      {6217, "sales list sales 23 purchase 10 last 23 stock 13"},
      {6236, "purchase list sales 23 purchase 12 last 12 stock 13"},
      {6233, "purchase list sales 23 purchase 10 last 10 stock 13"},
      {5739, "stock list sales 23 purchase 10 last 10 stock 25"},
      {20528, "stock list sales 23 purchase 10 last 10 stock 27"},
      {6215, "sales list sales 21 purchase 10 last 21 stock 27"},
      {6219, "new sales 21 purchase 10 last 21 stock 27 ask 00"},
      {6239, "new sales 11 purchase 10 last 11 stock 27 ask 00"},
      {6228, "new sales 11 purchase 10 last 11 stock 27 ask 01"},
      {5541, "new sales 11 purchase 10 last 11 stock 27 ask 10"},
      {6251, "stock editor ask 1"},
      {20393, "line search 12"},
      {20394, "line search 9"},
      {20496, "event log"},
      {20088, "dashboard"},
      {20138, "dashboard report"},
      {5628, "journal 23"},
      {20788, "journal 23 discounts"},
      {20212, "journal 19"},
      {6244, "journal 12"},
      {6181, "deliveries"},
      {6269, "receptions"},
      {20034, "stock movements"},
      {20037, "stock state"},
      {6263, "inventory"},
  };
  for (const Case& c : kCases) {
    log.clear();
    EXPECT_TRUE(app->HasCommand(c.id)) << c.id;
    ASSERT_TRUE(app->ExecuteCommand(c.id)) << c.id;
    EXPECT_EQ(log, std::vector<std::string>{c.recorded}) << c.id;
  }
  // The same commands do nothing once the dossier is closed.
  app->CloseDossier();
  log.clear();
  for (const Case& c : kCases) app->ExecuteCommand(c.id);
  for (const std::string& entry : log) EXPECT_EQ(entry.rfind("table", 0), std::string::npos) << entry;
}

// Every entry of the menus shows this program's own text for its number,
// whatever other library uses the same number for a text of its own.
TEST_F(MenuCommands, EachMenuEntryShowsItsOwnText) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  HRESMODULE own = FindResourceModule("management_app");
  ASSERT_TRUE(own);
  int checked = 0;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (QMenu* sub = action->menu()) {
        walk(sub);
        continue;
      }
      const int id = action->data().toInt();
      Chaine text;
      if (id <= 0 || !text.LoadUIString(static_cast<unsigned>(id), own)) continue;
      // The import and the export of ranges read the axes' captions.
      if (id == 20422 || id == 20433) continue;
      EXPECT_EQ(action->text(), ToQString(text)) << id;
      ++checked;
    }
  };
  for (QAction* action : app->GetMainFrame()->menuBar()->actions())
    if (QMenu* menu = action->menu()) walk(menu);
  EXPECT_GT(checked, 50);
  QAction* orders = app->GetMainFrame()->FindCommand(20530);
  ASSERT_TRUE(orders);
  EXPECT_EQ(orders->text(), QStringLiteral("O&rdres de fabrication"));
}

TEST_F(MenuCommands, ThePrinterSetupOpensItsDialog) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  EXPECT_TRUE(app->HasCommand(57606));
  QString shown;
  OnNextModal([&shown](QWidget* dialog) {
    shown = dialog->objectName();
    if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->reject();
  });
  ASSERT_TRUE(app->ExecuteCommand(57606));
  EXPECT_EQ(shown, QStringLiteral("ctlPrinterSetup"));
}

// The journals sit in a menu of a menu, and in the task panel's page of
// their menu, after the dashboard's report and the quotes portfolio;
// enabled once their window exists.
TEST_F(MenuCommands, TheJournalsAreASubmenuOfThePrints) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  std::vector<std::string> log;
  RecordTargets(*app, log);
  CMainFrame& frame = *app->GetMainFrame();
  QMenu* prints = frame.menuBar()->findChild<QMenu*>(QStringLiteral("menu63000"));
  ASSERT_TRUE(prints);
  EXPECT_EQ(prints->title(), QStringLiteral("&Impressions"));
  // The dashboard's report, the quotes portfolio and the two declarations
  // first, the bills of exchange, the invoice statements, the remittance slips and the cheque letters, then the journals, the order portfolios,
  // the payment schedules, the payment lists, the letters, the document lists, the stock reports, the
  // statistics, the data lists, the labels and the
  // turnover reports.
  QStringList top;
  for (QAction* item : prints->actions())
    top << (item->isSeparator() ? QStringLiteral("-") : item->menu() ? item->menu()->title() : item->text());
  ASSERT_EQ(top, (QStringList{QStringLiteral("&Tableau de bord..."), QStringLiteral("-"),
                              QStringLiteral("P&ortefeuille des devis..."),
                              QStringLiteral("&Déclaration d'échanges de biens..."),
                              QStringLiteral("Déclaration de l'éco-participation sur mobilier..."), QStringLiteral("-"),
                              QStringLiteral("&Traites..."), QStringLiteral("&Relevés de factures..."),
                              QStringLiteral("&Bordereaux de remise en banque..."),
                              QStringLiteral("Bordereau&x de décaissements..."),
                              QStringLiteral("&Lettres-chèques (Fournisseurs)..."), QStringLiteral("-"),
                              QStringLiteral("Encours dépassés..."), QStringLiteral("Relation Client..."),
                              QStringLiteral("&Journaux"),
                              QStringLiteral("Portefeuille des co&mmandes"), QStringLiteral("Echéancier"),
                              QStringLiteral("&Paiements"), QStringLiteral("&Courriers et lettres types"),
                              QStringLiteral("Listes des pièces"), QStringLiteral("Stoc&k"),
                              QString::fromUtf8("Statisti&ques"), QStringLiteral("Do&nnées"), QStringLiteral("&Etiquettes"),
                              QStringLiteral("Chiffre d'affaires"), QStringLiteral("Historique des &ventes"),
                              QStringLiteral("Historique des &bons de livraisons"),
                              QStringLiteral("Histori&que des achats"),
                              QStringLiteral("Historique des bons de ré&ceptions")}));
  // The four histories each hold their shipping-cost history, and reach
  // the report with their command.
  for (int i = 0; i < 4; ++i) {
    QMenu* history = prints->actions()[prints->actions().size() - 4 + i]->menu();
    ASSERT_TRUE(history);
    const int command = std::vector<int>{20789, 20791, 20790, 20792}[i];
    const int articles = std::vector<int>{6160, 20784, 20087, 20786}[i];
    const QList<QAction*> entries = history->actions();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.back()->text(), QStringLiteral("&Frais de port..."));
    EXPECT_EQ(entries.back()->data().toInt(), command);
    // Each begins with its article history, then its party history.
    const int parties = std::vector<int>{6159, 20783, 20085, 20785}[i];
    ASSERT_EQ(entries.size(), i == 0 ? 5 : 4);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&Articles..."));
    EXPECT_EQ(entries[0]->data().toInt(), articles);
    EXPECT_EQ(entries[1]->text(), i < 2 ? QStringLiteral("&Client...") : QStringLiteral("&Fournisseurs..."));
    EXPECT_EQ(entries[1]->data().toInt(), parties);
  }
  // The lists of the reference tables, then the suppliers', the
  // customers' and the articles'.
  QMenu* data = nullptr;
  for (QAction* item : prints->actions())
    if (item->menu() && item->menu()->title() == QStringLiteral("Do&nnées")) data = item->menu();
  ASSERT_TRUE(data);
  QStringList referenceLists;
  for (QAction* item : data->actions()) referenceLists << item->text();
  EXPECT_EQ(referenceLists, (QStringList{QStringLiteral("&Banques..."), QStringLiteral("Codes &Remises..."),
                                QStringLiteral("Commerciaux / Vendeurs..."), QStringLiteral("Dépôts..."),
                                QStringLiteral("De&vises..."), QStringLiteral("Fami&lles de clients..."),
                                QStringLiteral("Familles de fournisseurs..."), QStringLiteral("Fa&milles d'articles..."),
                                QStringLiteral("Frais de &port..."), QStringLiteral("&Promotions ou Soldes..."),
                                QStringLiteral("Localisatio&ns / Rayons..."),
                                QStringLiteral("M&odes de règlement..."),
                                QStringLiteral("&Natures d'offres..."), QStringLiteral("&Unités..."),
                                QStringLiteral("Te&xtes standards..."), QStringLiteral("A&bonnements..."),
                                QStringLiteral("Affaires..."),
                                QStringLiteral("Articles génériques..."), QStringLiteral("Collections..."),
                                QStringLiteral("Gammes..."), QStringLiteral("Grilles de tarifs..."),
                                QStringLiteral(""), QStringLiteral("&Fournisseurs..."),
                                QStringLiteral("&Clients..."), QStringLiteral("&Articles..."),
                                QStringLiteral("B&ons d'achat..."),
                                QStringLiteral("D.&E.B."), QStringLiteral("&Divers")}));
  // The trade-declaration and activity codes in their own sub-menus.
  QStringList nested;
  for (QAction* item : data->actions())
    if (item->menu())
      for (QAction* entry : item->menu()->actions()) nested << item->text() + QStringLiteral(" > ") + entry->text();
  EXPECT_EQ(nested, (QStringList{QStringLiteral("D.&E.B. > Nomenclatures NC8..."),
                                 QStringLiteral("D.&E.B. > &Conditions de livraisons..."),
                                 QStringLiteral("D.&E.B. > &Mode de transport..."),
                                 QStringLiteral("D.&E.B. > &Nature des transactions..."),
                                 QStringLiteral("&Divers > &Barèmes DEEE..."), QStringLiteral("&Divers > Pa&ys..."),
                                 QStringLiteral("&Divers > Codes &NAF..."), QStringLiteral("&Divers > &Codes postaux..."),
                                 QStringLiteral("&Divers > &Départements..."),
                                 QStringLiteral("&Divers > Eco-participation sur mobilier")}));
  // The eco-participation lists one level further.
  QStringList eco;
  for (QAction* item : data->actions())
    if (item->menu())
      for (QAction* entry : item->menu()->actions())
        if (entry->menu())
          for (QAction* leaf : entry->menu()->actions()) eco << entry->text() + QStringLiteral(" > ") + leaf->text();
  EXPECT_EQ(eco, (QStringList{QStringLiteral("Eco-participation sur mobilier > Barèmes..."),
                              QStringLiteral("Eco-participation sur mobilier > Codes article...")}));
  // The register's till menu is not the back office's.
  EXPECT_FALSE(frame.menuBar()->findChild<QMenu*>(QStringLiteral("menu63003")));
  const auto texts = [](QMenu* menu) {
    QStringList items;
    for (QAction* item : menu->actions()) items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return items;
  };
  QMenu* statistics = nullptr;
  for (QAction* item : prints->actions())
    if (item->menu() && item->menu()->title() == QString::fromUtf8("Statisti&ques")) statistics = item->menu();
  ASSERT_TRUE(statistics);
  ASSERT_EQ(texts(statistics).size(), 21);
  EXPECT_EQ(texts(statistics)[20], QStringLiteral("Statistiques par codes postaux..."));
  EXPECT_EQ(texts(statistics).mid(0, 12),
            (QStringList{QStringLiteral("C&lients..."), QStringLiteral("&Articles..."), QStringLiteral("&Fournisseurs..."),
                         QStringLiteral("-"), QString::fromUtf8("Familles d'articles..."),
                         QStringLiteral("&Familles de Clients..."), QStringLiteral("Familles de Fournisseurs..."),
                         QStringLiteral("Collections..."), QStringLiteral("-"), QStringLiteral("C&omparatives clients..."),
                         QStringLiteral("Comparatives fournisseurs..."), QStringLiteral("-")}));
  EXPECT_EQ(texts(statistics).mid(12, 3), (QStringList{QStringLiteral("Croisées clie&nts..."),
                                                       QStringLiteral("Croisées fournisseu&rs..."), QStringLiteral("-")}));
  EXPECT_EQ(texts(statistics)[16], QStringLiteral("&Commissions Commerciaux..."));
  QMenu* portfolios = prints->actions()[15]->menu();
  ASSERT_TRUE(portfolios);
  EXPECT_EQ(texts(portfolios), (QStringList{QStringLiteral("&Clients..."), QStringLiteral("&Fournisseurs...")}));
  QMenu* schedules = prints->actions()[16]->menu();
  ASSERT_TRUE(schedules);
  EXPECT_EQ(texts(schedules), (QStringList{QStringLiteral("&Clients..."), QStringLiteral("&Fournisseurs...")}));
  QMenu* payments = prints->actions()[17]->menu();
  ASSERT_TRUE(payments);
  EXPECT_EQ(texts(payments), (QStringList{QStringLiteral("&Clients..."), QStringLiteral("&Fournisseurs..."),
                                          QStringLiteral("-"), QStringLiteral("Billets à ordre...")}));
  QMenu* letters = prints->actions()[18]->menu();
  ASSERT_TRUE(letters);
  EXPECT_EQ(texts(letters), (QStringList{QStringLiteral("&Clients..."), QStringLiteral("&Fournisseurs...")}));
  QMenu* lists = prints->actions()[19]->menu();
  ASSERT_TRUE(lists);
  EXPECT_EQ(texts(lists), (QStringList{QStringLiteral("&Ventes..."), QStringLiteral("&Achats...")}));
  QMenu* stock = prints->actions()[20]->menu();
  ASSERT_TRUE(stock);
  EXPECT_EQ(texts(stock), (QStringList{QStringLiteral("&Mouvements..."), QStringLiteral("&Etat de stock..."),
                                       QStringLiteral("-"), QStringLiteral("&Réapprovisionnement..."),
                                       QStringLiteral("&Disponibilité..."), QStringLiteral("-"),
                                       QStringLiteral("&Palmarès de rotation")}));
  QMenu* journals = prints->actions()[14]->menu();
  ASSERT_TRUE(journals);
  EXPECT_EQ(journals->title(), QStringLiteral("&Journaux"));
  EXPECT_EQ(texts(journals), (QStringList{QStringLiteral("&Ventes..."), QStringLiteral("Remises de Ventes..."),
                                          QStringLiteral("Factures d'acomptes..."), QStringLiteral("-"),
                                          QStringLiteral("&Achats...")}));
  emit journals->aboutToShow();
  for (int id : {20138, 5628, 20788, 20212, 6244}) {
    ASSERT_TRUE(frame.FindCommand(id, true)) << id;
    EXPECT_TRUE(frame.FindCommand(id)->isEnabled()) << id;
    EXPECT_TRUE(frame.FindCommand(id, true)->isEnabled()) << id;
  }
}

// The register program's till commands: a menu of their own and the sales
// history under the prints, each entry reaching the program's handler, and
// disabled while the program has none.
TEST_F(MenuCommands, TheRegisterTillCommandsHaveTheirMenusAndReachTheProgram) {
  auto app = std::make_unique<CTralonApp>();
  app->SetFrontOffice(true);
  std::vector<int> ran;
  CAppCommandTargets& targets = app->GetCommandTargets();
  targets.isProgramCommand = [](int id) {
    return id == 20312 || id == 20313 || id == 20347 || id == 20253 || id == 20316 || id == 6160 || id == 20583;
  };
  ASSERT_TRUE(app->InitInstance());
  ASSERT_TRUE(app->IsDossierOpen());
  CMainFrame& frame = *app->GetMainFrame();
  QMenu* till = frame.menuBar()->findChild<QMenu*>(QStringLiteral("menu63003"));
  ASSERT_TRUE(till);
  EXPECT_EQ(till->title(), QStringLiteral("&Caisse"));
  QMenu* history = frame.menuBar()->findChild<QMenu*>(QStringLiteral("menu63004"));
  ASSERT_TRUE(history);
  EXPECT_EQ(history->title(), QStringLiteral("&Historique des ventes"));
  // The shipping-cost histories are the back office's only.
  for (const char* name : {"menu63262", "menu63264", "menu63265"})
    EXPECT_FALSE(frame.menuBar()->findChild<QMenu*>(QString::fromLatin1(name))) << name;
  ASSERT_TRUE(frame.FindCommand(20313));
  // No handler yet: the entries say so.
  emit till->aboutToShow();
  EXPECT_FALSE(frame.FindCommand(20313)->isEnabled());
  targets.programCommand = [&ran](CTralonApp&, int id) { ran.push_back(id); };
  emit till->aboutToShow();
  emit history->aboutToShow();
  // The ticket templates' command starts the template editor, with the
  // dossier open.
  for (int id : {20312, 20313, 20347, 20253, 20316, 6160, 20583}) {
    QAction* entry = frame.FindCommand(id);
    ASSERT_TRUE(entry) << id;
    EXPECT_TRUE(entry->isEnabled()) << id;
    entry->trigger();
  }
  EXPECT_EQ(ran, (std::vector<int>{20312, 20313, 20347, 20253, 20316, 6160, 20583}));
  // The sales history ends with the customers', the articles' and the
  // offered articles' histories.
  QList<QAction*> ventes = history->actions();
  ASSERT_GE(ventes.size(), 5);
  // Last, the delivery notes' histories of the articles and the customers.
  QMenu* livraisons = ventes.back()->menu();
  ASSERT_TRUE(livraisons);
  EXPECT_EQ(livraisons->objectName(), QStringLiteral("menu63263"));
  EXPECT_EQ(livraisons->title(), QStringLiteral("Historique des &bons de livraisons"));
  ASSERT_EQ(livraisons->actions().size(), 2);
  EXPECT_EQ(livraisons->actions()[0]->data().toInt(), 20784);
  EXPECT_EQ(livraisons->actions()[1]->data().toInt(), 20783);
  EXPECT_EQ(livraisons->actions()[1]->text(), QStringLiteral("&Client..."));
  ventes.removeLast();
  EXPECT_EQ(ventes[ventes.size() - 3]->text(), QStringLiteral("&Articles..."));
  EXPECT_EQ(ventes[ventes.size() - 2]->text(), QStringLiteral("Articles &offerts..."));
  EXPECT_EQ(ventes[ventes.size() - 2]->data().toInt(), 20583);
  // Then the vouchers' history, a report of the register's: it and the
  // vouchers list reach the program's reports.
  EXPECT_EQ(ventes.back()->text(), QStringLiteral("&Bons d'achats et Chèques cadeaux..."));
  std::vector<int> reports;
  targets.report = [&reports](CTralonApp&, int id) { reports.push_back(id); };
  emit history->aboutToShow();
  for (int id : {20742, 20332}) {
    QAction* entry = frame.FindCommand(id);
    ASSERT_TRUE(entry) << id;
    EXPECT_TRUE(entry->isEnabled()) << id;
    entry->trigger();
  }
  EXPECT_EQ(reports, (std::vector<int>{20742, 20332}));
  // The X is in the till's menu as well, beside the closing.
  const QList<QAction*> caisse = till->actions();
  EXPECT_TRUE(std::any_of(caisse.begin(), caisse.end(),
                          [](const QAction* a) { return a->objectName() == QStringLiteral("ctl20347"); }));
  ASSERT_TRUE(std::any_of(caisse.begin(), caisse.end(),
                          [](const QAction* a) { return a->objectName() == QStringLiteral("ctl20316"); }));
  // Without a dossier there is no dictionary to give the editor.
  app->CloseDossier();
  emit till->aboutToShow();
  EXPECT_FALSE(frame.FindCommand(20316)->isEnabled());
}

// A new sales document asked from the menus over a customer's window is
// made for that customer; over the list, for none.
TEST_F(MenuCommands, ANewSalesDocumentAskedOverACustomerWindowIsForThatCustomer) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  std::vector<std::string> log;
  app->GetCommandTargets().openPiece = [&log](CTralonApp& a, const std::vector<uint8_t>* record) {
    const std::vector<uint8_t>& client = a.GetPreselectedCustomer();
    log.push_back(record ? "piece" : client.empty() ? "-" : reinterpret_cast<const char*>(client.data()));
    a.ClearPreselectedCustomer();
  };
  ASSERT_TRUE(app->ExecuteCommand(5579));
  QApplication::processEvents();
  CMainFrame& frame = *app->GetMainFrame();
  QMdiSubWindow* fenetreListe = frame.GetMdiArea()->activeSubWindow();
  auto* list = fenetreListe ? dynamic_cast<CBrowseViewTralon*>(fenetreListe->widget()) : nullptr;
  ASSERT_TRUE(list);
  CGridCtrl* grid = list->GetGrid();
  auto premiere = [grid] {
    const std::vector<long>& rows = grid->GetDataSource()->GetRowPositions();
    return !rows.empty() && rows.front() >= 0;
  };
  for (int i = 0; i < 2000 && !premiere(); ++i) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  ASSERT_TRUE(premiere());
  grid->selectionModel()->select(grid->GetDataSource()->index(0, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list->OnModify();
  QApplication::processEvents();
  QMdiSubWindow* fenetreFiche = frame.GetMdiArea()->activeSubWindow();
  auto* fiche = fenetreFiche ? dynamic_cast<CFichiersView*>(fenetreFiche->widget()) : nullptr;
  ASSERT_TRUE(fiche && fiche != list);
  const std::string code(reinterpret_cast<const char*>(fiche->GetBuffer()));
  ASSERT_FALSE(code.empty());
  auto demander = [&frame, &log] {
    log.clear();
    frame.OnUpdateCommands();
    frame.OnCommand(5541);
    for (int i = 0; i < 2000 && log.empty(); ++i) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    return log;
  };
  EXPECT_EQ(demander(), std::vector<std::string>{code});
  frame.GetMdiArea()->setActiveSubWindow(fenetreListe);
  EXPECT_EQ(demander(), std::vector<std::string>{"-"});
}

// Without a payments or relation page for the parties lists, their
// commands stay disabled and open no list in its place; so does the stock
// state without its window.
TEST_F(MenuCommands, EntriesWithoutTheirWindowStayDisabled) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  app->GetCommandTargets().partiesPage = nullptr;
  app->GetCommandTargets().stockState = nullptr;
  for (int id : {5740, 6264, 20252, 20037}) {
    EXPECT_FALSE(app->HasCommand(id)) << id;
    app->ExecuteCommand(id);
    QApplication::processEvents();
  }
  EXPECT_EQ(ListsOf(*app, 1190), 0);
  EXPECT_EQ(ListsOf(*app, 1427), 0);
  app->GetMainFrame()->OnUpdateCommands();
  for (int id : {5740, 6264, 20037}) {
    QAction* entry = app->GetMainFrame()->FindCommand(id);
    ASSERT_TRUE(entry) << id;
    EXPECT_FALSE(entry->isEnabled()) << id;
  }
}

TEST_F(MenuCommands, CustomerPaymentsTwiceOpenOneList) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  std::vector<std::string> pages;
  app->GetCommandTargets().partiesPage = [&pages](CTralonApp&, uint32_t table, int page) {
    pages.push_back(std::to_string(table) + " " + std::to_string(page));
  };
  ASSERT_TRUE(app->ExecuteCommand(5740));
  QApplication::processEvents();
  ASSERT_TRUE(app->ExecuteCommand(5740));
  QApplication::processEvents();
  EXPECT_EQ(ListsOf(*app, 1190), 1);
  // The suppliers' request is its own.
  ASSERT_TRUE(app->ExecuteCommand(6264));
  QApplication::processEvents();
  EXPECT_EQ(ListsOf(*app, 1427), 1);
  EXPECT_EQ(pages, (std::vector<std::string>{"1190 6268", "1427 6268"}));
}

TEST_F(MenuCommands, TheContactsListShowsThoseOfTheKindOfPartyAsked) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  auto shownKind = [&app] {
    QMdiSubWindow* window = app->GetMainFrame()->GetMdiArea()->activeSubWindow();
    auto* list = window ? dynamic_cast<CBrowseViewTralon*>(window->widget()) : nullptr;
    QComboBox* kinds = list && list->GetMethod() ? list->GetMethod()->GetAnotherCombo() : nullptr;
    return kinds ? kinds->currentData().toInt() : -1;
  };
  for (auto [command, kind] : {std::pair{20186, 2}, {6428, 0}, {20186, 2}}) {
    ASSERT_TRUE(app->ExecuteCommand(command));
    QApplication::processEvents();
    EXPECT_EQ(shownKind(), kind) << command;
    EXPECT_EQ(ListsOf(*app, 14979), 1);
  }
}

// A register program that writes the arguments it was given, one a line.
std::string WriteRegister(const std::string& folder, mode_t mode) {
  fs::create_directories(folder);
  const std::string program = folder + "/tessary";
  std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
  chmod(program.c_str(), mode);
  return program;
}

std::string WaitForFile(const std::string& path) {
  QElapsedTimer clock;
  clock.start();
  while (!fs::exists(path) && clock.elapsed() < 10000) QThread::msleep(20);
  QThread::msleep(50);
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MenuCommands, TheRegisterStartsOnTheDossierFileAsItsOneArgument) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  const std::string folder = m_root + "/Program Files/Tessary 2";
  const std::string program = WriteRegister(folder, 0755);
  // A dossier file whose path holds blanks and quotes stays one argument.
  const std::string odd = m_root + "/Mes \"dossiers\"/Soci\xC3\xA9t\xC3\xA9 A.fenk";
  fs::create_directories(fs::path(odd).parent_path());
  fs::copy_file(app->GetDossierPath().GetString(), odd);
  const Chaine open = app->GetDossierPath();
  app->SetDossierPath(FromQString(QString::fromUtf8(odd.c_str())));
  EXPECT_TRUE(app->LaunchRegister(folder.c_str()));
  EXPECT_EQ(WaitForFile(program + ".args"), odd + "\n");
  EXPECT_TRUE(m_messages.Messages().empty());

  // A parameter file with a zero folder key is no dossier: nothing starts.
  fs::remove(program + ".args");
  const std::string zero = m_root + "/zero.fenk";
  {
    std::ifstream in(open.GetString());
    std::string text((std::istreambuf_iterator<char>(in)), {}), line;
    std::ofstream out(zero);
    std::istringstream lines(text);
    while (std::getline(lines, line)) out << (line.rfind("Key=", 0) == 0 ? std::string("Key=0") : line) << "\n";
  }
  app->SetDossierPath(zero.c_str());
  EXPECT_FALSE(app->LaunchRegister(folder.c_str()));
  QThread::msleep(300);
  EXPECT_FALSE(fs::exists(program + ".args"));
  EXPECT_TRUE(m_messages.Messages().empty());

  // A program that cannot start is said, with the command line and why.
  app->SetDossierPath(open);
  chmod(program.c_str(), 0644);
  EXPECT_FALSE(app->LaunchRegister(folder.c_str()));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  const std::string said = m_messages.Messages()[0].content.GetString();
  EXPECT_EQ(said.rfind("Impossible de lancer le module de caisse (" + program + " \"" + open.GetString() + "\") !\n", 0), 0u)
      << said;
  EXPECT_GT(said.size(), said.find("!\n") + 2) << "no reason given";
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconInformation);

  // The command is there exactly when the program lies beside this one (the
  // build puts it there once it is built).
  QAction* launch = app->GetMainFrame()->FindCommand(6307);
  ASSERT_TRUE(launch);
  app->GetMainFrame()->OnUpdateCommands();
  EXPECT_EQ(launch->isEnabled(), CTralonApp::GetRegisterProgram(GetModuleDirectory()).FileExists());
}

TEST_F(MenuCommands, ACommandLineNewDocumentForAnUnknownCustomerEndsTheRunWithZero) {
  struct Case {
    const char* what;
    std::vector<const char*> arguments;  // $D: the dossier
    bool withEditor;
    const char* said;
  };
  const Chaine dossier = CDemoDossier::Ensure();
  ASSERT_FALSE(dossier.IsEmpty());
  const Case kCases[] = {
      {"unknown customer", {"/CreatePiece", "$D", "Vente", "ZZZINCONNU"}, true, "Code inconnu !!!"},
      {"no editor", {"/CreatePiece", "$D", "Vente", "ZZZINCONNU"}, false, "Type de pi\xE8" "ce non support\xE9"},
      {"unknown document", {"/OpenPiece", "Vente", "ZZZ", "999999", "$D"}, true, "Aucune pi\xE8" "ce trouv\xE9" "e..."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    m_messages.Clear();
    std::vector<Chaine> arguments;
    for (const char* argument : c.arguments) arguments.push_back(std::string(argument) == "$D" ? dossier : Chaine(argument));
    CTralonApp app;
    std::vector<std::string> log;
    if (c.withEditor) RecordTargets(app, log);
    app.SetCommandLine(arguments);
    ASSERT_TRUE(app.InitInstance());
    // Gone with the window, should the run end first.
    QTimer::singleShot(10000, app.GetMainWnd(), [&app] { app.GetMainWnd()->close(); });
    app.Run();
    EXPECT_EQ(app.ExitInstance(), 0);
    bool said = false;
    for (const ERecordedMessage& message : m_messages.Messages()) said = said || message.content == c.said;
    EXPECT_TRUE(said);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(app.GetPreselectedCustomer().empty());
  }
}

}  // namespace

// The grouping commands: each reaches the wizard with its source and target
// kinds, the two choosers with the kind chosen (OK: the first), nothing
// without the command's right; their sub-menus in the sales and purchases
// menus.
TEST_F(MenuCommands, TheGroupingCommandsReachTheWizardWithTheirKinds) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  std::vector<std::string> log;
  EXPECT_FALSE(app->HasCommand(6320)) << "no wizard, no command";
  app->GetCommandTargets().grouping = [&log](CTralonApp&, uint8_t source, uint8_t target) {
    log.push_back("grouping " + std::to_string(source) + " " + std::to_string(target));
  };
  struct Case {
    int id;
    const char* choice;  // the chooser's button, "" without chooser
    const char* recorded;
  };
  const Case kCases[] = {
      {6320, "", "grouping 20 21"},        {20133, "", "grouping 21 22"},       {20132, "", "grouping 22 23"},
      {20135, "", "grouping 10 11"},       {20134, "", "grouping 11 12"},       {6167, "ok", "grouping 20 21"},
      {6167, "ctl21", "grouping 21 22"},   {6167, "ctl22", "grouping 22 23"},   {6167, "cancel", ""},
      {6308, "ok", "grouping 10 11"},      {6308, "ctl11", "grouping 11 12"},   {6308, "cancel", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.choice);
    log.clear();
    QTimer timer;
    timer.setSingleShot(true);
    bool chooser = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog || dialog->objectName() != QStringLiteral("choixRegroupement")) return;
      chooser = true;
      const std::string choice = c.choice;
      if (choice == "cancel") {
        static_cast<QDialog*>(dialog)->reject();
      } else if (choice == "ok") {
        QMetaObject::invokeMethod(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), "click");
      } else {
        QAbstractButton* button = dialog->findChild<QAbstractButton*>(QString::fromStdString(choice));
        ASSERT_TRUE(button);
        button->click();
      }
    });
    timer.start(0);
    EXPECT_TRUE(app->HasCommand(c.id));
    ASSERT_TRUE(app->ExecuteCommand(c.id));
    EXPECT_EQ(chooser, *c.choice != '\0');
    EXPECT_EQ(log, *c.recorded ? std::vector<std::string>{c.recorded} : std::vector<std::string>{});
  }
  // Without the command's right nothing shows, not even a message.
  for (int id : {6320, 20133, 20132, 20135, 20134}) {
    log.clear();
    m_messages.Clear();
    EWistral::SetCurrentUser("U1", {});
    app->ExecuteCommand(id);
    EWistral::ResetCurrentUser();
    EXPECT_TRUE(log.empty()) << id;
    EXPECT_TRUE(m_messages.Messages().empty()) << id;
  }
  CMainFrame& frame = *app->GetMainFrame();
  const struct {
    const char* menu;
    const char* submenu;
    QStringList items;
  } kMenus[] = {
      {"menu61223", "&Regroupement",
       {QStringLiteral("&Devis..."), QStringLiteral("&Commandes..."), QStringLiteral("B&ons de livraisons...")}},
      {"menu61224", "Regro&upement", {QStringLiteral("&Commandes..."), QStringLiteral(" B&ons de réception...")}},
  };
  for (const auto& m : kMenus) {
    QMenu* menu = frame.menuBar()->findChild<QMenu*>(QString::fromLatin1(m.menu));
    ASSERT_TRUE(menu) << m.menu;
    QMenu* grouping = nullptr;
    for (QAction* item : menu->actions())
      if (item->menu() && item->menu()->title() == QString::fromUtf8(m.submenu)) grouping = item->menu();
    ASSERT_TRUE(grouping) << m.menu;
    QStringList items;
    for (QAction* item : grouping->actions()) items << item->text();
    EXPECT_EQ(items, m.items);
  }
}
