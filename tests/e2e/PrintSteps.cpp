// The print step of the day: "Imprimer..." of the invoice window's menu,
// then of the invoices list's, "Fichier PDF" in "Impression des pièces",
// the file named in the file dialog, and the text of the PDF read back
// with pdftotext.
#include <QDate>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/QTest>
#include <QAbstractItemView>
#include <cstdio>
#include <functional>

#include "reports/documents/CDlgPrintPieces.h"
#include "reports/stock/CDlgPrintInventaire.h"
#include "tests/e2e/JournalSteps.h"
#include "reports/framework/SPrintOption.h"
#include "tests/e2e/FirstDay.h"
#include "tests/fixtures/PdfText.h"

namespace e2e {

QString PrintToPdf(Driver& user, const std::function<bool()>& print, const QString& file) {
  user.Modals([&] { print(); },
              {[&](QWidget* dialog) {
                 ASSERT_TRUE(dynamic_cast<CDlgPrintPieces*>(dialog)) << Describe(dialog).toStdString();
                 QWidget* pdf = user.Find(dialog, ID_REPORT_PDF);
                 ASSERT_TRUE(pdf && pdf->isEnabled()) << "\"Fichier PDF\" is not offered: " << Describe(dialog).toStdString();
                 user.Click(pdf);
               },
               [&](QWidget* modal) { user.SaveAs(modal, file); }});
  EXPECT_TRUE(WaitFor([&] { return QFileInfo(file).size() > 0; })) << file.toStdString() << " was not written";
  return PdfText(file);
}

void PrintInvoiceOfTheDay(Driver& user, const QString& folder) {
  // From the invoice window still open, on its lines page.
  QMdiSubWindow* window = user.ActiveWindow();
  auto* tabs = window ? user.Find<QTabWidget>(window, 100) : nullptr;
  ASSERT_TRUE(tabs) << "no document window is active";
  ClickAt(tabs->tabBar(), tabs->tabBar()->tabRect(0).center());
  const QString text = PrintToPdf(
      user, [&] { return user.ContextMenu(tabs->currentWidget(), u"Imprimer..."_qs); }, folder + u"/facture-FC-1.pdf"_qs);
  std::printf("invoice PDF text: %s\n", text.toUtf8().constData());
  for (const QString& expected :
       {u"Épicerie du Port"_qs, u"Facture N° FC 1"_qs, u"12 quai Carnot"_qs, u"Crêperie Kerbrat"_qs,
        u"3 rue Vauban 29900 Concarneau"_qs, u"CAFE250 Café moulu 250 g 3 5,90 17,70"_qs,
        u"Total HT 17,70 Total TVA 0,97 Total TTC 18,67 17,70 5,50 0,97 Déjà réglé 5,60 Reste à payer 13,07"_qs,
        u"SIRET 44306184100025 - NAF 4711C"_qs,
        // The cheque among the payments, by its mode.
        u"Règlements "_qs + QDate::currentDate().toString(u"dd/MM/yyyy"_qs) + u" Chèque 5,60"_qs})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " is not in the PDF: " << text.toStdString();
  // The dossier has no VAT number: its label is left out with it.
  EXPECT_FALSE(text.contains(u"N° TVA"_qs)) << text.toStdString();
  // The teas stayed on order: the invoice of the delivery note has none.
  EXPECT_FALSE(text.contains(u"THE100"_qs)) << text.toStdString();
  // The due dates still open: 30 % and 70 % of what the cheque left; the
  // due date the cheque settled is not one of them.
  const QString dues = text.mid(text.indexOf(u"Échéances"_qs)).section(u"Règlements"_qs, 0, 0);
  for (const QString& amount : {u" 3,92"_qs, u" 9,15"_qs})
    EXPECT_TRUE(dues.contains(amount)) << amount.toStdString() << " is not among the due dates: " << dues.toStdString();
  for (const QString& amount : {u"5,60"_qs, u"13,07"_qs})
    EXPECT_FALSE(dues.contains(amount)) << amount.toStdString() << " is among the due dates: " << dues.toStdString();

  // From the invoices list: the invoice, its one row.
  QMdiSubWindow* list = user.Command(6217);
  auto* grid = list ? user.First<CGridCtrl>(list) : nullptr;
  ASSERT_TRUE(grid) << "the invoices list did not open";
  user.WaitForRows(grid, 1);
  const QString listed =
      PrintToPdf(user, [&] { return user.RowMenu(grid, 0, u"Imprimer..."_qs); }, folder + u"/liste-factures.pdf"_qs);
  EXPECT_TRUE(listed.contains(u"Facture N° FC 1"_qs)) << listed.toStdString();
  EXPECT_TRUE(listed.contains(u"Total TTC 18,67"_qs)) << listed.toStdString();
  user.Close(list);
}

void StockStateOfTheDay(Driver& user, const QString& file, const QStringList& rows) {
  const QString text = PdfFromPrintDialog(
      user, {u"Impressions"_qs, u"Stock"_qs, u"Etat de stock..."_qs},
      [&](CPrintDlg* dialog) { ASSERT_TRUE(dynamic_cast<CDlgPrintInventaire*>(dialog)) << Describe(dialog).toStdString(); },
      file);
  for (const QString& row : rows)
    EXPECT_TRUE(text.contains(row)) << row.toStdString() << " is not in the stock state: " << text.toStdString();
}

}  // namespace e2e
