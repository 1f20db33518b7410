#include "tests/e2e/DocumentSteps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "dict/Ligne.h"
#include "framework/orvasse/grid/EGrid.h"
#include "management/editor/CLivraisonGlobaleDlg.h"
#include "management/editor/CLivraisonPartielleDlg.h"
#include "management/editor/COuvrirPiecesView.h"
#include "management/editor/CPiecesGenereesDlg.h"
#include "management/editor/CTransfertCommandeDlg.h"
#include "management/editor/CTransfertPieceDlg.h"

namespace e2e::documents {

namespace {

template <class T>
T* Control(QWidget* parent, int id) {
  return parent ? parent->findChild<T*>(QStringLiteral("ctl%1").arg(id)) : nullptr;
}

// Keys typed into whatever has the focus, one after the other: a grid
// cell's editor opens on the first one.
void Type(const QString& text) { TypeKeys(text); }
void Key(Qt::Key key) { PressKey(key); }
void Click(QTableView* view, int row, int column, bool twice = false) { ClickCell(view, row, column, twice); }
void Tab(QTabWidget* tabs, int index) { ClickAt(tabs->tabBar(), tabs->tabBar()->tabRect(index).center()); }
// A click on `button` that the dialog's own loop runs, once the step has
// handed back; no events are processed after it, so that the dialog's
// loop ends and the program goes on before the next step looks.
void Later(QWidget* button) {
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled()) << Describe(button).toStdString() << " is disabled";
  QTimer::singleShot(0, button, [button] { ClickAt(button, {}, Qt::LeftButton, false, false); });
}

// Runs `step` and prints how long it took.
template <class Step>
void Timed(const char* name, Step step) {
  QElapsedTimer timer;
  timer.start();
  step();
  std::printf("[ step     ] %s: %lld ms\n", name, static_cast<long long>(timer.elapsed()));
}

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

// Row `row` of the sales list `list`, chosen and opened with Enter: its
// document's window.
QMdiSubWindow* OpenRow(Driver& user, QMdiSubWindow* list, int row) {
  auto* grid = Control<QTableView>(list, COuvrirPiecesView::IDC_GRID);
  if (!grid || row >= grid->model()->rowCount()) return nullptr;
  Click(grid, row, 0);
  user.Key(grid, Qt::Key_Return);
  if (!WaitFor([&] { return user.ActiveWindow() && user.ActiveWindow() != list; })) return nullptr;
  return user.ActiveWindow();
}

// The tab `caption` of the sales list `list` (one per kind of document)
// shown by a click; the `count` rows it then lists.
std::vector<QStringList> ListTab(Driver& user, QMdiSubWindow* list, const QString& caption, int count) {
  auto* tabs = Control<QTabBar>(list, COuvrirPiecesView::IDC_TABS);
  if (!tabs) return {};
  QStringList captions;
  for (int i = 0; i < tabs->count(); ++i) {
    captions << tabs->tabText(i);
    if (Plain(tabs->tabText(i)) != caption) continue;
    ClickAt(tabs, tabs->tabRect(i).center());
    return user.WaitForRows(Control<QTableView>(list, COuvrirPiecesView::IDC_GRID), count);
  }
  ADD_FAILURE() << "the list has no tab " << caption.toStdString() << ": " << captions.join(u", "_qs).toStdString();
  return {};
}

}  // namespace

void Transfer(Driver& user, QMdiSubWindow* list, int row, int target, const QString& title, const QString& made,
              const QString& question) {
  auto* grid = Control<QTableView>(list, COuvrirPiecesView::IDC_GRID);
  ASSERT_NE(grid, nullptr);
  ASSERT_LT(row, grid->model()->rowCount());
  Click(grid, row, 0);
  bool chosen = false;
  std::vector<std::function<void(QWidget*)>> steps{
      [&](QWidget* dialog) {
         auto* radio = Control<QRadioButton>(dialog, target);
         ASSERT_NE(radio, nullptr) << Describe(dialog).toStdString();
         ASSERT_TRUE(radio->isEnabled()) << Describe(dialog).toStdString();
         if (!radio->isChecked()) user.Click(radio);
         EXPECT_EQ(dialog->windowTitle().toStdString(), title.toStdString());
         user.Click(Control<QWidget>(dialog, 1));
       }};
  steps.insert(steps.end(), {
       // Asked whether to see what was made: Yes.
       [&](QWidget* box) {
         auto* message = qobject_cast<QMessageBox*>(box);
         ASSERT_NE(message, nullptr) << Describe(box).toStdString();
         EXPECT_EQ(message->text().toStdString(), u"1 pièce(s) générée(s)"_qs.toStdString());
         user.Answer(box, QMessageBox::Yes);
       },
       [&](QWidget* dialog) {
         auto* entries = Control<QListWidget>(dialog, CPiecesGenereesDlg::IDC_LISTE);
         ASSERT_NE(entries, nullptr) << Describe(dialog).toStdString();
         ASSERT_EQ(entries->count(), 1) << Describe(dialog).toStdString();
         EXPECT_TRUE(entries->item(0)->text().startsWith(made)) << entries->item(0)->text().toStdString();
         user.Key(entries, Qt::Key_Escape);
       }});
  if (!question.isEmpty())
    steps.push_back([&](QWidget* box) {
      auto* message = qobject_cast<QMessageBox*>(box);
      ASSERT_NE(message, nullptr) << Describe(box).toStdString();
      EXPECT_EQ(message->text().toStdString(), question.toStdString());
      user.Answer(box, QMessageBox::No);
    });
  user.Modals([&] { chosen = user.RowMenu(grid, row, QStringLiteral("Transférer...")); }, steps);
  EXPECT_TRUE(chosen) << "the list's menu has no \"Transférer...\" enabled";
}

// The sales list of command `command` (6214 quotes, 6217 invoices), Insert
// in it: a new document for `q.customer`, its two lines typed, validated;
// the document window, still open, and the list.
void TypeDocument(Driver& user, int command, const Lines& q, QMdiSubWindow*& list, QMdiSubWindow*& window) {
  list = user.Command(command);
  ASSERT_NE(list, nullptr);
  auto* grid = Control<QTableView>(list, 27207);
  ASSERT_NE(grid, nullptr);
  user.Key(grid, Qt::Key_Insert);
  ASSERT_TRUE(WaitFor([&] { return user.ActiveWindow() && user.ActiveWindow() != list; }));
  window = user.ActiveWindow();
  auto* tabs = Control<QTabWidget>(window, 100);
  ASSERT_NE(tabs, nullptr);

  user.Type(Control<QWidget>(window, 25514), q.customer);
  EXPECT_EQ(Control<QLineEdit>(window, 27253)->text(), q.customerName);

  Tab(tabs, 1);
  auto* lines = Control<QTableView>(tabs->currentWidget(), 26742);
  ASSERT_NE(lines, nullptr);
  // The first line by the bar code of its article, then its quantity.
  ASSERT_TRUE(user.Focus(lines));
  Type(q.barCode);
  Key(Qt::Key_Return);
  Key(Qt::Key_Tab);
  Type(q.quantity1);
  Key(Qt::Key_Down);
  // The second one chosen in the article list that the cell's button opens.
  auto* cell = Control<QLineEdit>(lines, 18658);
  ASSERT_NE(cell, nullptr);
  QWidget* button = nullptr;
  for (QWidget* w : cell->findChildren<QWidget*>())
    if (QString::fromLatin1(w->metaObject()->className()).contains(QStringLiteral("Button"))) button = w;
  ASSERT_NE(button, nullptr);
  ClickAt(button);
  ASSERT_TRUE(WaitFor([&] { return user.ActiveWindow() != window; }));
  QMdiSubWindow* articles = user.ActiveWindow();
  EXPECT_EQ(articles->windowTitle(), QStringLiteral("Articles"));
  auto* choice = articles->findChild<QTableView*>();
  ASSERT_NE(choice, nullptr);
  user.WaitForRows(choice);
  ASSERT_EQ(choice->model()->index(q.listRow, 0).data().toString(), q.listCode);
  Click(choice, q.listRow, 0, true);
  // Back in the document: the code cell, on to the quantity.
  Click(lines, 1, 0);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  Type(q.quantity2);
  Key(Qt::Key_Down);

  // Validated from the header's menu, the question answered.
  Tab(tabs, 0);
  bool chosen = false;
  const QString question = user.Message(
      [&] { chosen = user.ContextMenu(tabs->currentWidget(), QStringLiteral("Valider")); },
      QMessageBox::Yes);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(question, QStringLiteral("Voulez-vous enregistrer la pièce ?"));
}

namespace {

// The stored lines of the lines tab as `f.lines` gives them: code,
// designation, quantity, unit price, amount and VAT code; the new line's
// row empty. A document made from the document titled `source` starts
// with the text line that names it.
void CheckLines(Driver& user, QTabWidget* tabs, const Figures& f, const QString& source = {}) {
  Tab(tabs, 1);
  std::vector<QStringList> lines = user.Rows(Control<QTableView>(tabs->currentWidget(), 26742));
  for (QStringList& row : lines)
    // Columns: code, designation, quantity, pieces, quantity per piece,
    // unit price, discount, net price, amount, VAT rate as its list names it.
    row = QStringList{row.value(0), row.value(1), row.value(2), row.value(5), row.value(8), row.value(9)};
  std::vector<std::string> expected;
  if (!source.isEmpty())
    expected.push_back((u"|Pièce d'origine "_qs + source + u" du "_qs +
                        QDate::currentDate().toString(u"dd/MM/yyyy"_qs) + u"|0,000|0,00|0,00|Exo."_qs)
                           .toStdString());
  expected.insert(expected.end(), f.lines.begin(), f.lines.end());
  expected.push_back("|||||");
  EXPECT_EQ(Joined(lines), expected);
}

}  // namespace

void QuoteOfTheDay(Driver& user, const Lines& q, const Figures& f) {
  QMdiSubWindow* list = nullptr;
  QMdiSubWindow* window = nullptr;
  Timed("quote typed and validated", [&] { TypeDocument(user, 6214, q, list, window); });
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Devis N° DV  1"));
  auto* tabs = Control<QTabWidget>(window, 100);
  CheckLines(user, tabs, f);
  Tab(tabs, 2);
  EXPECT_EQ(Footer(window, 27173), f.totalHT);
  EXPECT_EQ(Footer(window, 27183), f.vat);
  EXPECT_EQ(Footer(window, 27172), f.net);
  // Closed, the quote is the one row of the quotes list, to the customer.
  user.Close(window);
  auto* grid = Control<QTableView>(list, 27207);
  user.Key(grid, Qt::Key_F5);
  const std::vector<QStringList> rows = user.WaitForRows(grid, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows.front().join(u'|').contains(q.customerName)) << rows.front().join(u'|').toStdString();
  user.Close(list);
}

namespace {

// The one document of the list of command `command` transferred into the
// kind of the dialog's radio `target` (the dialog titled `dialogTitle`),
// then found as the one row of the list's tab `tab` and opened: the list
// and the window of the new document, titled `title`.
void TransferAndOpen(Driver& user, int command, int target, const QString& dialogTitle, const QString& title,
                     const QString& tab, const char* step, QMdiSubWindow*& list, QMdiSubWindow*& window) {
  list = user.Command(command);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(user.WaitForRows(Control<QTableView>(list, COuvrirPiecesView::IDC_GRID), 1).size(), 1u);
  Timed(step, [&] { Transfer(user, list, 0, target, dialogTitle, title); });
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_EQ(ListTab(user, list, tab, 1).size(), 1u);
  window = OpenRow(user, list, 0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), title.toStdString());
}

}  // namespace

namespace {

// Insert in the document list `documents`: the new document's window,
// made out to `party`, shown on its lines page with the focus in its
// lines grid; null (with the failure) when one of them did not come.
QMdiSubWindow* NewDocumentOnItsLines(Driver& user, QMdiSubWindow* documents, const QString& party) {
  auto* list = Control<QTableView>(documents, COuvrirPiecesView::IDC_GRID);
  EXPECT_NE(list, nullptr);
  if (!list) return nullptr;
  user.Key(list, Qt::Key_Insert);
  EXPECT_TRUE(WaitFor([&] { return user.ActiveWindow() != documents; })) << "Insert opened no document";
  QMdiSubWindow* window = user.ActiveWindow();
  auto* tabs = window == documents ? nullptr : Control<QTabWidget>(window, 100);
  EXPECT_NE(tabs, nullptr);
  if (!tabs) return nullptr;
  user.Type(Control<QWidget>(window, 25514), party);
  Tab(tabs, 1);
  auto* lines = Control<QTableView>(tabs->currentWidget(), 26742);
  EXPECT_TRUE(lines && user.Focus(lines)) << "no lines grid to type in";
  return lines ? window : nullptr;
}

}  // namespace

void CreditNoteOfTheDay(Driver& user, const QString& customer, const QString& code, const QString& total) {
  QMdiSubWindow* documents = user.Command(6217);
  ASSERT_NE(documents, nullptr);
  auto* list = Control<QTableView>(documents, COuvrirPiecesView::IDC_GRID);
  ASSERT_NE(list, nullptr);
  const size_t before = user.WaitForRows(list).size();
  QMdiSubWindow* window = NewDocumentOnItsLines(user, documents, customer);
  ASSERT_NE(window, nullptr);
  // The code found by Return, past its designation to the quantity.
  Type(code);
  Key(Qt::Key_Return);
  Key(Qt::Key_Tab);
  Type(u"-1"_qs);
  Key(Qt::Key_Down);
  const QString question = user.Message([&] { user.Close(window); }, QMessageBox::Yes);
  EXPECT_FALSE(question.isEmpty());
  user.Key(list, Qt::Key_F5);
  const std::vector<QStringList> rows = user.WaitForRows(list, static_cast<int>(before) + 1);
  std::string shown;
  int listed = -1;
  for (size_t row = 0; row < rows.size(); ++row) {
    if (listed < 0 && rows[row].contains(total)) listed = static_cast<int>(row);
    shown += rows[row].join(u'|').toStdString() + "\n";
  }
  ASSERT_GE(listed, 0) << "no document at " << total.toStdString() << " in the invoices list:\n" << shown;
  // Opened again, it is titled a credit note.
  QMdiSubWindow* avoir = OpenRow(user, documents, listed);
  ASSERT_NE(avoir, nullptr);
  EXPECT_TRUE(WaitFor([&] { return avoir->windowTitle().startsWith(u"Avoir"_qs); })) << avoir->windowTitle().toStdString();
  user.Close(avoir);
  user.Close(documents);
}

void ReceptionOfTheDay(Driver& user, const QString& supplier, const QString& code, const QString& quantity,
                       const QString& price, const QString& made) {
  QMdiSubWindow* documents = user.Command(6233);
  ASSERT_NE(documents, nullptr);
  auto* list = Control<QTableView>(documents, COuvrirPiecesView::IDC_GRID);
  ASSERT_NE(list, nullptr);
  QMdiSubWindow* window = NewDocumentOnItsLines(user, documents, supplier);
  ASSERT_NE(window, nullptr);
  // The code found by Return, then its quantity and its price.
  TypeKeys(code + u"\n"_qs);
  TypeKeys(u"\t"_qs + quantity + u"\t\t\t"_qs + price);
  PressKey(Qt::Key_Down);
  const QString question = user.Message([&] { user.Close(window); }, QMessageBox::Yes);
  EXPECT_EQ(question, u"Voulez-vous enregistrer la pièce ?"_qs);
  user.Key(list, Qt::Key_F5);
  ASSERT_EQ(user.WaitForRows(list, 1).size(), 1u);
  Transfer(user, documents, 0, CTransfertPieceDlg::IDC_RECEPTION, u"Transfert en Bon de réception"_qs, made,
           u"Voulez-vous rechercher les commandes client à livrer en rapport avec cette réception ?"_qs);
  user.Close(documents);
}

void OrderFromQuote(Driver& user, const Figures& f) {
  QMdiSubWindow* list = nullptr;
  QMdiSubWindow* window = nullptr;
  // The order is the one row of the list's orders tab; opened, it holds
  // the quote's lines and totals.
  TransferAndOpen(user, 6214, CTransfertPieceDlg::IDC_COMMANDE, u"Transfert en Commande Client"_qs,
                  u"Commande Client N° CC  1"_qs, u"Commandes Client"_qs, "quote transferred into an order", list,
                  window);
  if (::testing::Test::HasFatalFailure()) return;
  auto* tabs = Control<QTabWidget>(window, 100);
  ASSERT_NE(tabs, nullptr);
  CheckLines(user, tabs, f, u"Devis N° DV  1"_qs);
  Tab(tabs, 2);
  EXPECT_EQ(Footer(window, 27173), f.totalHT);
  EXPECT_EQ(Footer(window, 27172), f.net);
  user.Close(window);
  user.Close(list);
}

void DeliverPart(Driver& user, const std::vector<QString>& quantities) {
  QMdiSubWindow* list = user.Command(6215);
  ASSERT_NE(list, nullptr);
  auto* grid = Control<QTableView>(list, COuvrirPiecesView::IDC_GRID);
  ASSERT_EQ(user.WaitForRows(grid, 1).size(), 1u);
  Click(grid, 0, 0);
  QStringList messages;
  bool chosen = false;
  Timed("order delivered in part", [&] {
    user.Modals(
        [&] {
          chosen = user.RowMenu(grid, 0, QStringLiteral("Livraison de commande(s) Partielle..."));
        },
        {// One order chosen: its partial delivery opens at once, over the
         // delivery of orders; the quantities typed line by line, then OK.
         [&](QWidget* dialog) {
           auto* partielle = dynamic_cast<CLivraisonPartielleDlg*>(dialog);
           ASSERT_NE(partielle, nullptr) << Describe(dialog).toStdString();
           EGrid& grille = partielle->GetGrille();
           int column = -1;
           for (int c = 0; c < grille.GetNbCols(); ++c)
             if (grille.GetColId(c) == dict::Ligne::QteSoldee.id) column = c;
           ASSERT_GE(column, 0);
           auto* view = Control<QTableView>(dialog, CLivraisonPartielleDlg::IDC_GRILLE);
           ASSERT_NE(view, nullptr);
           ASSERT_EQ(view->model()->rowCount(), static_cast<int>(quantities.size()));
           for (int row = 0; row < static_cast<int>(quantities.size()); ++row)
             if (!quantities[row].isEmpty()) user.TypeInCell(view, row, column, quantities[row]);
           Later(Control<QWidget>(dialog, 1));
         },
         // Back in the delivery of orders: the marked order into a delivery
         // note.
         [&](QWidget* dialog) {
           ASSERT_NE(dynamic_cast<CLivraisonGlobaleDlg*>(dialog), nullptr) << Describe(dialog).toStdString();
           Later(Control<QWidget>(dialog, CLivraisonGlobaleDlg::IDC_BL));
         },
         [&](QWidget* dialog) {
           ASSERT_NE(dynamic_cast<CTransfertCommandeVenteDlg*>(dialog), nullptr) << Describe(dialog).toStdString();
           Later(Control<QWidget>(dialog, 1));
         },
         [&](QWidget* box) {
           messages << Describe(box);
           user.Answer(box, QMessageBox::Yes);
         },
         [&](QWidget* box) {
           messages << Describe(box);
           user.Answer(box, QMessageBox::No);
         },
         [&](QWidget* dialog) { Later(Control<QWidget>(dialog, CLivraisonGlobaleDlg::IDC_FERMER)); }});
  });
  EXPECT_TRUE(chosen) << "the list's menu has no \"Livraison de commande(s) Partielle...\" enabled";
  // The run asked to go on, then made one delivery note.
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].contains(u"1 Pièce(s) générée(s)"_qs)) << messages[1].toStdString();
  user.Close(list);
}

void CheckOrderRemainder(Driver& user, const QString& title, const std::vector<std::string>& lines,
                         const std::vector<std::string>& remainders) {
  QMdiSubWindow* list = user.Command(6215);
  ASSERT_NE(list, nullptr);
  auto* grid = Control<QTableView>(list, COuvrirPiecesView::IDC_GRID);
  ASSERT_EQ(user.WaitForRows(grid, 1).size(), 1u);
  // Opened, the order says it was delivered in part, names the delivery
  // note and keeps its lines.
  QMdiSubWindow* window = nullptr;
  const QString partly = user.Message([&] { window = OpenRow(user, list, 0); }, QMessageBox::Ok);
  EXPECT_TRUE(partly.contains(u"livrée partiellement"_qs)) << partly.toStdString();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), title.toStdString());
  auto* tabs = Control<QTabWidget>(window, 100);
  ASSERT_NE(tabs, nullptr);
  Tab(tabs, 1);
  std::vector<std::string> shown;
  for (const QStringList& row : user.Rows(Control<QTableView>(tabs->currentWidget(), 26742)))
    if (!row.value(0).isEmpty()) shown.push_back((row.value(0) + u'|' + row.value(2)).toStdString());
  EXPECT_EQ(shown, lines);
  user.Close(window);
  // Its partial delivery shows what was delivered and what remains; left
  // with Cancel, nothing is marked for delivery.
  Click(grid, 0, 0);
  bool chosen = false;
  user.Modals(
      [&] {
        chosen = user.RowMenu(grid, 0, QStringLiteral("Livraison de commande(s) Partielle..."));
      },
      {[&](QWidget* dialog) {
         ASSERT_NE(dynamic_cast<CLivraisonPartielleDlg*>(dialog), nullptr) << Describe(dialog).toStdString();
         EXPECT_EQ(Joined(user.Rows(Control<QTableView>(dialog, CLivraisonPartielleDlg::IDC_GRILLE))), remainders);
         Later(Control<QWidget>(dialog, 2));
       },
       [&](QWidget* dialog) {
         ASSERT_NE(dynamic_cast<CLivraisonGlobaleDlg*>(dialog), nullptr) << Describe(dialog).toStdString();
         EXPECT_FALSE(Control<QWidget>(dialog, CLivraisonGlobaleDlg::IDC_BL)->isEnabled()) << "an order is marked";
         Later(Control<QWidget>(dialog, CLivraisonGlobaleDlg::IDC_FERMER));
       }});
  EXPECT_TRUE(chosen) << "the list's menu has no \"Livraison de commande(s) Partielle...\" enabled";
  user.Close(list);
}

namespace {

void CheckDueDates(Driver& user, QTabWidget* tabs, const std::vector<Figures::DueDate>& settled,
                   const std::vector<Figures::DueDate>& terms) {
  // Mode|date|amount|share of the total in percent of each row: the
  // payments' settled due dates on the invoice's date, then the terms' at
  // 30 days and at 60 days end of month.
  const QDate date = QDate::currentDate();
  QDate fin = date.addDays(60);
  fin.setDate(fin.year(), fin.month(), fin.daysInMonth());
  const QString format = QStringLiteral("dd/MM/yyyy");
  ASSERT_EQ(terms.size(), 2u);
  std::vector<std::string> expected;
  const auto row = [&](const Figures::DueDate& e, const QDate& day) {
    expected.push_back(e.mode + "|" + day.toString(format).toStdString() + "|" + e.amount + "|" + e.percent);
  };
  for (const Figures::DueDate& e : settled) row(e, date);
  row(terms[0], date.addDays(30));
  row(terms[1], fin);
  expected.push_back("|||");
  Tab(tabs, 5);
  std::vector<QStringList> dues = user.Rows(Control<QTableView>(tabs->currentWidget(), 26892));
  for (QStringList& e : dues) e = QStringList{e.value(0), e.value(1), e.value(5), e.value(6)};
  EXPECT_EQ(Joined(dues), expected);
}

}  // namespace

void InvoiceOfTheDay(Driver& user, int sourceList, const QString& source, const Figures& f) {
  QMdiSubWindow* list = nullptr;
  QMdiSubWindow* window = nullptr;
  TransferAndOpen(user, sourceList, CTransfertPieceDlg::IDC_FACTURE, u"Transfert en Facture"_qs,
                  u"Facture N° FC  1"_qs, u"Factures"_qs, "invoice made by transfer", list, window);
  if (::testing::Test::HasFatalFailure()) return;
  auto* tabs = Control<QTabWidget>(window, 100);
  ASSERT_NE(tabs, nullptr);
  CheckLines(user, tabs, f, source);

  // The VAT breakdown of the footer: base, rate, amount.
  Tab(tabs, 2);
  EXPECT_EQ(Joined(user.Rows(Control<QTableView>(tabs->currentWidget(), 27309))), f.vatRows);
  EXPECT_EQ(Footer(window, 27172), f.net);

  // The customer's terms from the invoice's date: `f.dueDates`.
  CheckDueDates(user, tabs, {}, f.dueDates);

  // A cheque of the first due date, typed in the payments tab.
  Timed("cheque taken and validated", [&] {
    Tab(tabs, 4);
    auto* payments = Control<QTableView>(tabs->currentWidget(), 25260);
    ASSERT_NE(payments, nullptr);
    Click(payments, 0, 0);
    Type(u"CHQ"_qs);
    Click(payments, 0, 2);
    Type(f.chequeTyped);
    Key(Qt::Key_Down);
    Tab(tabs, 0);
    bool chosen = false;
    user.Message([&] { chosen = user.ContextMenu(tabs->currentWidget(), QStringLiteral("Valider")); }, QMessageBox::Yes);
    EXPECT_TRUE(chosen);
  });
  if (::testing::Test::HasFatalFailure()) return;
  CheckPayment(user, window, f);
  // The invoice stays open: the program is closed over it.
  user.Close(list);
}

void CheckPayment(Driver& user, QMdiSubWindow* window, const Figures& f) {
  auto* tabs = Control<QTabWidget>(window, 100);
  ASSERT_NE(tabs, nullptr);
  // The cheque settles its own due date; the terms share what is left.
  CheckDueDates(user, tabs, {f.settled}, f.dueDatesLeft);
  Tab(tabs, 4);
  EXPECT_EQ(Footer(window, 25259), f.paid);
  EXPECT_EQ(Footer(window, 25194), f.left);
  const std::vector<QStringList> payments = user.Rows(Control<QTableView>(tabs->currentWidget(), 25260));
  ASSERT_FALSE(payments.empty());
  EXPECT_EQ(payments.front().value(0), u"CHQ"_qs);
  EXPECT_EQ(payments.front().value(2).toStdString(), f.chequeShown);
}

void InvoiceAfterRestart(Driver& user, const Lines& q, const QString& source, const Figures& f) {
  QMdiSubWindow* list = user.Command(6217);
  ASSERT_NE(list, nullptr);
  auto* grid = Control<QTableView>(list, 27207);
  ASSERT_NE(grid, nullptr);
  const std::vector<QStringList> rows = user.WaitForRows(grid, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows.front().join(u'|').contains(q.customerName)) << rows.front().join(u'|').toStdString();
  // Enter opens it, as stored.
  Click(grid, 0, 0);
  user.Key(grid, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return user.ActiveWindow() && user.ActiveWindow() != list; }));
  QMdiSubWindow* window = user.ActiveWindow();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Facture N° FC  1"));
  CheckLines(user, Control<QTabWidget>(window, 100), f, source);
  CheckPayment(user, window, f);
  user.Close(window);
  user.Close(list);
}

}  // namespace e2e::documents
