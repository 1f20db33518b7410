#pragma once
// The journal step of a shop's day: "Impressions > Journaux > Ventes..."
// from the main window's menu, the period of today chosen and the
// customer's range typed in the journal's dialog, "Générer un PDF" and the
// file named in the file dialog; the text of the PDF read back with
// pdftotext shows the day's invoice and the totals of the day.
#include <QString>

#include "tests/e2e/DocumentSteps.h"
#include "tests/e2e/Driver.h"

#include <QStringList>
#include <functional>

class CPrintDlg;

namespace e2e {

// The print dialog the menu entry `menu` opens, set by `set`, then
// "Générer un PDF" from its output button's menu and `file` named in the
// file dialog: the text of the PDF written there.
QString PdfFromPrintDialog(Driver& user, std::initializer_list<QString> menu, const std::function<void(CPrintDlg*)>& set,
                           const QString& file);

// The sales journal of today printed to `file`: the invoice of the day
// (the dossier's first, of the customer of `q`) on its line with the
// totals `f` shows, excluding tax, VAT and including tax, then the same
// amounts as the day's total and in the VAT breakdown.
void JournalOfTheDay(Driver& user, const QString& file, const documents::Lines& q, const documents::Figures& f);
// The same journal previewed by a click on the dialog's output button
// itself; the preview's PDF button asks for the file in `folder`, where
// the last PDF went, and writes it there.
void JournalPreview(Driver& user, const QString& folder, const documents::Lines& q);

}  // namespace e2e
