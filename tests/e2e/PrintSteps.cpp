// The print step of the day: the invoice window's "Imprimer...", "Fichier
// PDF" in "Impression des pièces", the file named in the file dialog, and
// the text of the PDF read back with pdftotext.
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/QTest>
#include <cstdio>

#include "reports/documents/CDlgPrintPieces.h"
#include "reports/framework/SPrintOption.h"
#include "tests/e2e/FirstDay.h"
#include "tests/fixtures/PdfText.h"

namespace e2e {

QString PrintActiveDocumentToPdf(Driver& user, const QString& file) {
  QMdiSubWindow* window = user.ActiveWindow();
  auto* tabs = window ? user.Find<QTabWidget>(window, 100) : nullptr;
  if (!tabs) {
    ADD_FAILURE() << "no document window is active";
    return QString();
  }
  // Back on the lines, where the window's menu is.
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
  Settle();
  user.Modals([&] { user.ContextMenu(tabs->currentWidget(), u"Imprimer..."_qs); },
              {[&](QWidget* dialog) {
                 ASSERT_TRUE(dynamic_cast<CDlgPrintPieces*>(dialog)) << Describe(dialog).toStdString();
                 QWidget* pdf = user.Find(dialog, ID_REPORT_PDF);
                 ASSERT_TRUE(pdf && pdf->isEnabled()) << "\"Fichier PDF\" is not offered: " << Describe(dialog).toStdString();
                 user.Click(pdf);
               },
               [&](QWidget* modal) {
                 auto* files = qobject_cast<QFileDialog*>(modal);
                 ASSERT_TRUE(files) << Describe(modal).toStdString();
                 auto* name = user.Find<QLineEdit>(files, u"fileNameEdit"_qs);
                 ASSERT_TRUE(name);
                 user.Type(name, file, false);
                 user.Key(name, Qt::Key_Return);
               }});
  EXPECT_TRUE(WaitFor([&] { return QFileInfo(file).size() > 0; })) << file.toStdString() << " was not written";
  return PdfText(file);
}

void PrintInvoiceOfTheDay(Driver& user, const QString& folder) {
  const QString file = folder + u"/facture-FC-1.pdf"_qs;
  const QString text = PrintActiveDocumentToPdf(user, file);
  std::printf("invoice PDF text: %s\n", text.toUtf8().constData());
  for (const QString& expected :
       {u"Facture N° FC 1"_qs, u"Épicerie du Port"_qs, u"Crêperie Kerbrat"_qs, u"3 rue Vauban"_qs,
        u"29900 Concarneau"_qs, u"CAFE250 Café moulu 250 g 4 5.90 23.60"_qs,
        u"THE100 Thé vert 100 g 10 4.50 45.00"_qs, u"68.60 5.50 3.77"_qs, u"Total HT 68.60"_qs,
        u"Total TVA 3.77"_qs, u"Total TTC 72.37"_qs, u"21.71"_qs, u"50.66"_qs, u"Reste à payer 50.66"_qs})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " is not in the PDF: " << text.toStdString();
}

}  // namespace e2e
