#pragma once
// The document steps of a shop's day, through the document editor's and
// the sales lists' windows as a user works them: a quote of two lines (one
// found by its article's bar code, one chosen in the article list),
// validated and found in the quotes list; transferred into an order;
// transferred into an invoice, with its VAT breakdown, the customer's
// terms as due dates (30 % at 30 days, 70 % at 60 days end of month) and a
// cheque for the first one in the payments tab; the invoice found again,
// as stored, after a restart. They run in a session of KorvaneRun on a
// dossier that holds the customer, the articles and the payment modes
// "CHQ" and the customer's.
#include <QMdiSubWindow>
#include <QString>
#include <string>
#include <vector>

#include "tests/e2e/Driver.h"

namespace e2e::documents {

// What the user types: the customer (and the name its code brings), the
// bar code of the first line's article and its quantity, the row of the
// second line's article in the article list, its code and its quantity.
struct Lines {
  QString customer, customerName;
  QString barCode, quantity1;
  int listRow;
  QString listCode, quantity2;
};

// What the windows show for them.
struct Figures {
  // Code|designation|quantity|unit price|amount|VAT code of each line.
  std::vector<std::string> lines;
  // The footer's gross total excluding tax, its VAT and net to pay.
  QString totalHT, vat, net;
  // Base|rate|amount of each row of the VAT breakdown.
  std::vector<std::string> vatRows;
  struct DueDate {
    std::string mode, amount, percent;
  };
  std::vector<DueDate> dueDates;
  // Once the cheque is taken: its settled due date, and the terms' due
  // dates for the amount left.
  DueDate settled;
  std::vector<DueDate> dueDatesLeft;
  // The cheque as typed and as the payments grid shows it; what the
  // payments tab then shows as paid and left to pay.
  QString chequeTyped;
  std::string chequeShown;
  QString paid, left;
};

// The sales list of command `command` (6214 quotes, 6217 invoices), Insert
// in it: a new document for `q.customer`, its two lines typed, validated;
// the list and the document window, both left open.
void TypeDocument(Driver& user, int command, const Lines& q, QMdiSubWindow*& list, QMdiSubWindow*& window);
// The quote of the day: typed, checked, closed, found in the quotes list.
void QuoteOfTheDay(Driver& user, const Lines& q, const Figures& f);
// Row `row` of the sales list `list` transferred by "Transférer..." of the
// list's menu: in the dialog, titled `title`, the target radio `target`
// (checked, or clicked) and OK; the dialog of the documents made lists one,
// whose entry starts with `made`, and is closed.
// A `question` the transfer asks last (a reception's of the customer
// orders it could serve) is answered No.
void Transfer(Driver& user, QMdiSubWindow* list, int row, int target, const QString& title, const QString& made,
              const QString& question = {});
// The quote of the quotes list transferred into an order, which the
// list's orders tab then shows; opened, it has the quote's lines.
void OrderFromQuote(Driver& user, const Figures& f);
// The one order of the orders list delivered in part through the list's
// "Livraison de commande(s) Partielle...": `quantities` typed as the
// quantities to deliver of its lines (an empty one leaves its line out),
// then the marked order transferred into a delivery note.
void DeliverPart(Driver& user, const std::vector<QString>& quantities);
// The one order of the orders list after a delivery: opened, titled
// `title`, its article lines as "code|quantity"; its partial delivery
// from the list's menu shows `remainders` (code, designation, ordered,
// delivered, to deliver, remaining) and is left with Cancel, leaving no
// order marked.
void CheckOrderRemainder(Driver& user, const QString& title, const std::vector<std::string>& lines,
                         const std::vector<std::string>& remainders);
// The invoice of the day, made by transfer from the one document of the
// list of command `sourceList` (6215 orders, 6216 delivery notes), titled
// `source`, and opened from the invoices tab: its lines, VAT breakdown and
// due dates checked, the cheque taken and validated; its window is left
// open.
void InvoiceOfTheDay(Driver& user, int sourceList, const QString& source, const Figures& f);
// A supplier order to `supplier` of one line (`code`, `quantity` at
// `price`) typed in a new document of the supplier orders list, closed by
// its title bar's button and saved with Yes, then transferred from the
// list into a reception note, titled `made`.
// A credit note to `customer`: a new document of the invoices list whose
// one line gives back one `code`, closed by its title bar's button and
// saved with Yes; the list then shows it at `total` (including tax), and
// opened from there it is titled a credit note.
void CreditNoteOfTheDay(Driver& user, const QString& customer, const QString& code, const QString& total);
void ReceptionOfTheDay(Driver& user, const QString& supplier, const QString& code, const QString& quantity,
                       const QString& price, const QString& made);
// The payments tab of the invoice window `window`: the cheque, paid and
// left to pay.
void CheckPayment(Driver& user, QMdiSubWindow* window, const Figures& f);
// After a restart: the invoice is the one row of the invoices list, and
// opened from it shows its lines and its cheque.
void InvoiceAfterRestart(Driver& user, const Lines& q, const QString& source, const Figures& f);

}  // namespace e2e::documents
