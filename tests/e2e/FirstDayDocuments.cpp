// A shop's first day, its documents: the program's main window, on a
// dossier holding the shop's records, a quote typed in the document editor
// as a user types it (one line found by its article's bar code, one chosen
// in the article list), validated, then found in the quotes list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CClient.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/ModeRegl.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "programs/korvane/DocumentWindows.h"
#include "tests/PrivateTmpdir.h"
#include "tests/e2e/KorvaneRun.h"
#include "tests/fixtures/QtWindows.h"

namespace {

const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/e2e-first-day-XXXXXX");

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// Inserts the buffer of `table` unless its key 0 `code` (of `width` bytes)
// is there already.
void InsertNew(EDataTable& table, const char* code, int width) {
  std::vector<uint8_t> record(R(table), R(table) + table.GetSizeBuffer());
  std::vector<char> cle(static_cast<size_t>(width), 0);
  std::strncpy(cle.data(), code, cle.size() - 1);
  if (table.GetEqual(0, cle.data(), width) >= 0) return;
  std::memcpy(R(table), record.data(), record.size());
  ASSERT_GE(table.Insert(), 0) << code;
}

// Stands in for the record steps of the scenario until they run through
// their windows: the family "DECO" (coefficient 2), three articles with
// their bar codes (20 % and 5.5 % VAT), the payment modes "CHQ" and
// "T3060" (30 % at 30 days, 70 % at 60 days end of month) and the
// customer "DUPONT" paying by the latter.
void SeedFirstDayRecordsStandIn() {
  CModeRegl modes;
  modes.InitBuffer();
  RecordPutText(R(modes), CModeRegl::kCode, CModeRegl::kTailleCode, "CHQ");
  RecordPutText(R(modes), CModeRegl::kLibelle, CModeRegl::kTailleLibelle, "Cheque");
  R(modes)[CModeRegl::kNature] = CModeRegl::natCheque;
  InsertNew(modes, "CHQ", CModeRegl::kTailleCode);
  modes.InitBuffer();
  uint8_t* m = R(modes);
  RecordPutText(m, CModeRegl::kCode, CModeRegl::kTailleCode, "T3060");
  RecordPutText(m, CModeRegl::kLibelle, CModeRegl::kTailleLibelle, "30% 30 j, 70% 60 j fin de mois");
  m[CModeRegl::kNature] = CModeRegl::natCheque;
  m[dict::ModeRegl::Pourcentage.offset] = 30;
  m[dict::ModeRegl::Pourcentage.offset + 1] = 70;
  RecordPut<int16_t>(m, CModeRegl::kDelai, 30);
  RecordPut<int16_t>(m, CModeRegl::kDelai + 2, 60);
  m[CModeRegl::kRegleTerme + 1] = CModeRegl::regleFinDeMois;
  InsertNew(modes, "T3060", CModeRegl::kTailleCode);

  CFamille familles;
  familles.InitBuffer();
  RecordPutText(R(familles), dict::Famille::Code.offset, dict::Famille::Code.width, "DECO");
  RecordPutText(R(familles), dict::Famille::Libelle.offset, dict::Famille::Libelle.width, "Decoration");
  RecordPut<double>(R(familles), dict::Famille::Coeff0.offset, 2);
  InsertNew(familles, "DECO", dict::Famille::Code.width);

  struct Article {
    const char *code, *designation, *barre;
    double achat, vente;
    uint8_t tva;
  };
  for (const Article& a : {Article{"LAMPE", "Lampe de chevet", "3760123450012", 20, 40, 1},
                           Article{"BOUGIE", "Bougie parfumee", "3760123450029", 2.5, 6, 3},
                           Article{"VASE", "Vase en gres", "3760123450036", 15, 30, 1}}) {
    CArticle articles;
    articles.InitBuffer();
    uint8_t* r = R(articles);
    RecordPutText(r, CArticle::kCodeArt, CArticle::kCodeArtSize, a.code);
    RecordPutText(r, CArticle::kDesignation, CArticle::kDesignationSize, a.designation);
    RecordPutText(r, CArticle::kCodeFam, CArticle::kCodeFamSize, "DECO");
    RecordPutText(r, CArticle::kCodeSecondaire, dict::Article::CodeSecondaire.width, a.barre);
    RecordPut<double>(r, CArticle::kPxAchat, a.achat);
    RecordPut<double>(r, CArticle::kPxRevient, a.achat);
    for (int i = 0; i < 5; ++i) {
      RecordPut<double>(r, CArticle::kPxVenteHT + 8 * i, a.vente);
      RecordPut<double>(r, dict::Article::Coeff0.offset + 8 * i, a.vente / a.achat);
      r[CArticle::kCodeTVA + i] = a.tva;
    }
    InsertNew(articles, a.code, CArticle::kCodeArtSize);
  }

  CClient clients;
  clients.InitBuffer();
  uint8_t* c = R(clients);
  RecordPutText(c, CClient::kCode, CClient::kCodeSize, "DUPONT");
  RecordPutText(c, CClient::kNom, CClient::kNomSize, "Boutique Dupont");
  RecordPutText(c, CClient::kAdrFacturation, CClient::kAdresseTexteSize, "12 rue des Lilas");
  RecordPutText(c, CClient::kCodeModeRegl, CClient::kCodeModeReglSize, "T3060");
  InsertNew(clients, "DUPONT", CClient::kCodeSize);
}

template <class T>
T* Control(QWidget* parent, int id) {
  return parent ? parent->findChild<T*>(QStringLiteral("ctl%1").arg(id)) : nullptr;
}

// The document steps of the day, as a user works in the windows.
class FirstDayDocuments : public ::testing::Test {
 public:
  // Keys typed into whatever has the focus, one after the other: a grid
  // cell's editor opens on the first one.
  static void Type(const QString& text) {
    for (QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
  }
  static void Key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    e2e::Settle();
  }
  static void Click(QTableView* view, int row, int column, bool twice = false) {
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    e2e::Settle();
  }
  static void Tab(QTabWidget* tabs, int index) {
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    e2e::Settle();
  }
  // The item `text` of the context menu of `owner`, as a right click shows
  // it; false when the menu has no such item, enabled.
  static bool ContextMenu(QWidget* owner, const QString& text) {
    bool chosen = false;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, text, &chosen] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      timer->stop();
      timer->deleteLater();
      for (QAction* action : menu->actions())
        if (action->isEnabled() && e2e::Plain(action->text()).section(u'\t', 0, 0) == text) {
          menu->setActiveAction(action);
          QTest::keyClick(menu, Qt::Key_Return);
          chosen = true;
          return;
        }
      menu->close();
    });
    timer->start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), owner->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(owner, &event);
    return chosen;
  }
  // Runs `step` and prints how long it took.
  template <class Step>
  static void Timed(const char* name, Step step) {
    QElapsedTimer timer;
    timer.start();
    step();
    std::printf("[ step     ] %s: %lld ms\n", name, static_cast<long long>(timer.elapsed()));
  }


 protected:
  e2e::KorvaneRun m_korvane{g_tmp.Path() + "/documents"};
};

// Each row's cells, joined by "|".
std::vector<std::string> Joined(const std::vector<QStringList>& rows) {
  std::vector<std::string> joined;
  for (const QStringList& row : rows) joined.push_back(row.join(u'|').toStdString());
  return joined;
}

// The footer figure of control `id` of the document window `window`.
QString Footer(QWidget* window, int id) {
  auto* label = Control<QLabel>(window, id);
  return label ? label->text() : QStringLiteral("<none>");
}

// What the quote of the day holds: the customer, a line found by the bar
// code of its article, a line chosen in the article list (its row there).
struct Quote {
  QString customer, customerName;
  QString barCode, quantity1;
  int listRow;
  QString listCode, quantity2;
};

// The sales list of command `command` (6214 quotes, 6217 invoices), Insert
// in it: a new document for `q.customer`, its two lines typed, validated;
// the document window, still open, and the list.
void TypeDocument(e2e::Driver& user, int command, const Quote& q, QMdiSubWindow*& list, QMdiSubWindow*& window) {
  list = user.Command(command);
  ASSERT_NE(list, nullptr);
  auto* grid = Control<QTableView>(list, 27207);
  ASSERT_NE(grid, nullptr);
  user.Key(grid, Qt::Key_Insert);
  ASSERT_TRUE(e2e::WaitFor([&] { return user.ActiveWindow() && user.ActiveWindow() != list; }));
  window = user.ActiveWindow();
  auto* tabs = Control<QTabWidget>(window, 100);
  ASSERT_NE(tabs, nullptr);

  user.Type(Control<QWidget>(window, 25514), q.customer);
  EXPECT_EQ(Control<QLineEdit>(window, 27253)->text(), q.customerName);

  FirstDayDocuments::Tab(tabs, 1);
  auto* lines = Control<QTableView>(tabs->currentWidget(), 26742);
  ASSERT_NE(lines, nullptr);
  // The first line by the bar code of its article, then its quantity.
  ASSERT_TRUE(user.Focus(lines));
  FirstDayDocuments::Type(q.barCode);
  FirstDayDocuments::Key(Qt::Key_Return);
  FirstDayDocuments::Key(Qt::Key_Tab);
  FirstDayDocuments::Type(q.quantity1);
  FirstDayDocuments::Key(Qt::Key_Down);
  // The second one chosen in the article list that the cell's button opens.
  auto* cell = Control<QLineEdit>(lines, 18658);
  ASSERT_NE(cell, nullptr);
  QWidget* button = nullptr;
  for (QWidget* w : cell->findChildren<QWidget*>())
    if (QString::fromLatin1(w->metaObject()->className()).contains(QStringLiteral("Button"))) button = w;
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(e2e::WaitFor([&] { return user.ActiveWindow() != window; }));
  QMdiSubWindow* articles = user.ActiveWindow();
  EXPECT_EQ(articles->windowTitle(), QStringLiteral("Articles"));
  auto* choice = articles->findChild<QTableView*>();
  ASSERT_NE(choice, nullptr);
  user.WaitForRows(choice);
  ASSERT_EQ(choice->model()->index(q.listRow, 0).data().toString(), q.listCode);
  FirstDayDocuments::Click(choice, q.listRow, 0, true);
  // Back in the document: the code cell, on to the quantity.
  FirstDayDocuments::Click(lines, 1, 0);
  FirstDayDocuments::Key(Qt::Key_Tab);
  FirstDayDocuments::Key(Qt::Key_Tab);
  FirstDayDocuments::Type(q.quantity2);
  FirstDayDocuments::Key(Qt::Key_Down);

  // Validated from the header's menu, the question answered.
  FirstDayDocuments::Tab(tabs, 0);
  bool chosen = false;
  const QString question = user.Message(
      [&] { chosen = FirstDayDocuments::ContextMenu(tabs->currentWidget(), QStringLiteral("Valider")); },
      QMessageBox::Yes);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(question, QStringLiteral("Voulez-vous enregistrer la pièce ?"));
}

TEST_F(FirstDayDocuments, AQuoteOfTwoLinesTypedInTheEditor) {
  m_korvane.Session([&](e2e::Driver& user) {
    SeedFirstDayRecordsStandIn();
    if (HasFatalFailure()) return;
    QMdiSubWindow* list = nullptr;
    QMdiSubWindow* window = nullptr;
    Timed("quote typed and validated", [&] {
      TypeDocument(user, 6214, {u"DUPONT"_qs, u"Boutique Dupont"_qs, u"3760123450012"_qs, u"4"_qs, 0, u"BOUGIE"_qs, u"10"_qs},
                list, window);
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Devis N° DV  1"));
    auto* tabs = Control<QTabWidget>(window, 100);
    Tab(tabs, 1);
    // The stored lines read again: code, designation, quantity, unit
    // price, amount and VAT code; the new line's row empty.
    std::vector<QStringList> lines = user.Rows(Control<QTableView>(tabs->currentWidget(), 26742));
    for (QStringList& row : lines) row = QStringList{row.value(0), row.value(1), row.value(2), row.value(4), row.value(7), row.value(8)};
    const std::vector<std::string> expected{
        "LAMPE|Lampe de chevet|4|40|160|1",
        "BOUGIE|Bougie parfumee|10|6|60|3",
        "|||||",
    };
    EXPECT_EQ(Joined(lines), expected);
    // The footer: 160 + 60 excluding tax; 32.00 at 20 % and 3.30 at 5.5 %.
    Tab(tabs, 2);
    EXPECT_EQ(Footer(window, 27173), QStringLiteral("220"));
    EXPECT_EQ(Footer(window, 27183), QStringLiteral("35.3"));
    EXPECT_EQ(Footer(window, 27172), QStringLiteral("255.30 €"));

    // Closed, the quote is a row of the quotes list, to the customer.
    window->close();
    e2e::Settle();
    auto* grid = Control<QTableView>(list, 27207);
    user.Key(grid, Qt::Key_F5);
    const std::vector<QStringList> rows = user.WaitForRows(grid, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows.front().join(u'|').contains(u"Dupont"_qs)) << rows.front().join(u'|').toStdString();
  });
}

}  // namespace

namespace {

// The invoice of the same two lines, typed from the invoices list: its
// VAT breakdown, the customer's terms as due dates, a cheque for the first
// one taken in the payments tab.
TEST_F(FirstDayDocuments, AnInvoiceWithItsTermsAndAChequeOnTheFirstDueDate) {
  m_korvane.Session([&](e2e::Driver& user) {
    SeedFirstDayRecordsStandIn();
    if (HasFatalFailure()) return;
    QMdiSubWindow* list = nullptr;
    QMdiSubWindow* window = nullptr;
    Timed("invoice typed and validated", [&] {
      TypeDocument(user, 6217,
                   {u"DUPONT"_qs, u"Boutique Dupont"_qs, u"3760123450012"_qs, u"4"_qs, 0, u"BOUGIE"_qs, u"10"_qs},
                   list, window);
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Facture N° FC  1"));
    auto* tabs = Control<QTabWidget>(window, 100);
    ASSERT_NE(tabs, nullptr);

    // The VAT breakdown of the footer: base, rate, amount.
    Tab(tabs, 2);
    const std::vector<std::string> tva{"60.00|5.50|3.30", "160.00|20.00|32.00", "0.00|0.00|0.00"};
    EXPECT_EQ(Joined(user.Rows(Control<QTableView>(tabs->currentWidget(), 27309))), tva);
    EXPECT_EQ(Footer(window, 27172), QStringLiteral("255.30 €"));

    // 30 % at 30 days, 70 % at 60 days end of month, from the invoice's date.
    const QDate date = QDate::currentDate();
    QDate fin = date.addDays(60);
    fin.setDate(fin.year(), fin.month(), fin.daysInMonth());
    const QString format = QStringLiteral("MM/dd/yyyy");
    Tab(tabs, 5);
    std::vector<QStringList> echeances = user.Rows(Control<QTableView>(tabs->currentWidget(), 26892));
    ASSERT_GE(echeances.size(), 2u);
    for (QStringList& e : echeances) e = QStringList{e.value(0), e.value(1), e.value(5), e.value(6)};
    const std::vector<std::string> attendues{
        "T3060|" + date.addDays(30).toString(format).toStdString() + "|76.59|30",
        "T3060|" + fin.toString(format).toStdString() + "|178.71|70",
        "|||",
    };
    EXPECT_EQ(Joined(echeances), attendues);

    Timed("cheque taken and validated", [&] {
      Tab(tabs, 4);
      auto* paiements = Control<QTableView>(tabs->currentWidget(), 25260);
      ASSERT_NE(paiements, nullptr);
      Click(paiements, 0, 0);
      Type(u"CHQ"_qs);
      Click(paiements, 0, 2);
      Type(u"76,59"_qs);
      Key(Qt::Key_Down);
      Tab(tabs, 0);
      bool chosen = false;
      user.Message([&] { chosen = ContextMenu(tabs->currentWidget(), QStringLiteral("Valider")); }, QMessageBox::Yes);
      EXPECT_TRUE(chosen);
    });
    if (HasFatalFailure()) return;
    Tab(tabs, 4);
    EXPECT_EQ(Footer(window, 25259), QStringLiteral("76.59 €"));
    EXPECT_EQ(Footer(window, 25194), QStringLiteral("178.71 €"));
    const std::vector<QStringList> paiements = user.Rows(Control<QTableView>(tabs->currentWidget(), 25260));
    ASSERT_FALSE(paiements.empty());
    EXPECT_EQ(paiements.front().value(0), u"CHQ"_qs);
    EXPECT_EQ(paiements.front().value(2), u"76.59"_qs);
  });
}

}  // namespace
