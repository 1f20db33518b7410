#include "tests/e2e/JournalSteps.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "dict/Piece.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/plandor/CApView.h"
#include "framework/qt/QtText.h"
#include "reports/documents/Journals.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionJournal.h"
#include "tests/fixtures/PdfText.h"
#include "ui/controls/CDateEdit.h"

namespace e2e {

namespace {

// An amount as the windows show it ("72.37 €", "68.6") as the journal
// prints it: two decimals, no currency.
QString Printed(QString amount) {
  amount.remove(u'€').replace(u',', u'.');
  bool ok = false;
  const double value = amount.trimmed().toDouble(&ok);
  EXPECT_TRUE(ok) << amount.toStdString() << " is no amount";
  return QString::number(value, 'f', 2).replace(u'.', u',');
}

// `date` as the journal prints a document's date.
QString PrintedDate(const EDate& date) {
  std::vector<uint8_t> record(dict::Piece::kSize, 0);
  RecordPut<EDate>(record.data(), dict::Piece::DatePiece.offset, date);
  return ToQString(ReadFieldText(FieldDesc(dict::Piece::DatePiece), record.data()));
}

// The sales journal's dialog set to today's documents of `customer`.
void SetTodaysJournal(Driver& user, CDlgPrintJalVente* dialog, const QString& customer) {
  const EDate today(QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day());
  EXPECT_EQ(dialog->windowTitle(), u"Impression Journal des ventes"_qs);
  // The period: today, from its combo.
  COptionPeriodeJournalVente* period = dialog->GetPeriodPage();
  user.ShowPage(period);
  user.Choose(user.Find(period, COptionPeriode::IDC_PERIOD), u"Aujourd'hui"_qs);
  EXPECT_EQ(period->GetStartEdit()->GetDate(), today);
  EXPECT_EQ(period->GetEndEdit()->GetDate(), today);
  // The customer's code as both ends of the range.
  COptionClient* customers = dialog->GetCustomerPage();
  user.ShowPage(customers);
  user.Type(user.Find(customers, COptionClient::IDC_CODE_FROM), customer);
  user.Type(user.Find(customers, COptionClient::IDC_CODE_TO), customer);
}

}  // namespace

QString PdfFromPrintDialog(Driver& user, std::initializer_list<QString> menu, const std::function<void(CPrintDlg*)>& set,
                           const QString& file) {
  user.Modals([&] { user.Menu(menu); },
              {[&](QWidget* modal) {
                 auto* dialog = dynamic_cast<CPrintDlg*>(modal);
                 ASSERT_TRUE(dialog) << Describe(modal).toStdString();
                 set(dialog);
                 if (::testing::Test::HasFatalFailure()) return;
                 // The output button's arrow opens its menu.
                 QToolButton* output = dialog->GetPreviewButton();
                 ASSERT_TRUE(output);
                 user.PopupItem([&] { ClickMenuArrow(output); }, u"Générer un PDF"_qs);
               },
               [&](QWidget* modal) { user.SaveAs(modal, file); }});
  EXPECT_TRUE(WaitFor([&] { return QFileInfo(file).size() > 0; })) << file.toStdString() << " was not written";
  const QString text = QFileInfo(file).size() > 0 ? PdfText(file) : QString();
  std::printf("%s PDF text: %s\n", QStringList(menu).join(u" > "_qs).toUtf8().constData(), text.toUtf8().constData());
  return text;
}

void JournalOfTheDay(Driver& user, const QString& file, const documents::Lines& q, const documents::Figures& f) {
  const EDate today(QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day());
  const QString text = PdfFromPrintDialog(
      user, {u"Impressions"_qs, u"Journaux"_qs, u"Ventes..."_qs},
      [&](CPrintDlg* modal) {
        auto* dialog = dynamic_cast<CDlgPrintJalVente*>(modal);
        ASSERT_TRUE(dialog) << Describe(modal).toStdString();
        SetTodaysJournal(user, dialog, q.customer);
      },
      file);
  ASSERT_FALSE(text.isEmpty());
  const QString ht = Printed(f.totalHT), vat = Printed(f.vat), ttc = Printed(f.net);
  const QString amounts = ht + u' ' + vat + u' ' + ttc;
  // The invoice's line, the only document of the journal, then the day's
  // total in the dossier's currency.
  const QString line = PrintedDate(today) + u" FC 1 "_qs + q.customer + u' ' + q.customerName + u' ' + amounts;
  EXPECT_TRUE(text.contains(line)) << line.toStdString() << " is not in the journal: " << text.toStdString();
  EXPECT_EQ(text.count(u"FC "_qs), 1) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Total EUR "_qs + amounts)) << "no total of the day: " << text.toStdString();
  // The VAT breakdown: the one rate of the lines, its base and its VAT,
  // and their total.
  ASSERT_FALSE(f.vatRows.empty());
  const QStringList row = QString::fromStdString(f.vatRows.front()).split(u'|');
  ASSERT_EQ(row.size(), 3);
  const QString breakdown = text.section(u"Ventilation TVA"_qs, 1);
  for (const QString& expected :
       // The rate as its own text ("%6.*f"), the amounts as the dossier shows them.
       {u"TVA "_qs + Printed(row[1]).replace(u',', u'.') + u' ' + Printed(row[0]) + u' ' + Printed(row[2]), u"Total TVA "_qs + ht + u' ' + vat})
    EXPECT_TRUE(breakdown.contains(expected)) << expected.toStdString() << " is not in the VAT breakdown: "
                                              << text.toStdString();
}

void JournalPreview(Driver& user, const QString& folder, const documents::Lines& q) {
  user.Modal([&] { user.Menu({u"Impressions"_qs, u"Journaux"_qs, u"Ventes..."_qs}); }, [&](QWidget* modal) {
    auto* dialog = dynamic_cast<CDlgPrintJalVente*>(modal);
    ASSERT_TRUE(dialog) << Describe(modal).toStdString();
    SetTodaysJournal(user, dialog, q.customer);
    // A click on the output button itself previews.
    user.Click(dialog->GetPreviewButton());
    EXPECT_TRUE(WaitFor([&] { return !dialog->isVisible(); })) << "the journal's dialog stayed open";
  });
  CApView* preview = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    // In a window of the main window's document area.
    for (QWidget* window : QApplication::allWidgets())
      if (auto* view = dynamic_cast<CApView*>(window); view && view->isVisible()) preview = view;
    return preview != nullptr;
  })) << "no preview showed";
  EXPECT_GE(preview->GetPageCount(), 1);
  // Its PDF button asks where to write, from the folder the last PDF went
  // to, never from the program's working folder.
  auto* bar = user.First<QToolBar>(preview);
  ASSERT_TRUE(bar);
  QAction* pdf = nullptr;
  for (QAction* action : bar->actions())
    if (action->objectName() == u"ctl25161"_qs) pdf = action;
  ASSERT_TRUE(pdf);
  const QString file = folder + u"/apercu.pdf"_qs;
  user.Modal([&] { user.Click(bar->widgetForAction(pdf)); }, [&](QWidget* modal) {
    auto* files = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(files) << Describe(modal).toStdString();
    EXPECT_EQ(files->directory().absolutePath().toStdString(), QDir(folder).absolutePath().toStdString());
    user.SaveAs(modal, file);
  });
  EXPECT_TRUE(WaitFor([&] { return QFileInfo(file).size() > 0; })) << file.toStdString() << " was not written";
  if (auto* window = qobject_cast<QMdiSubWindow*>(preview->parentWidget()))
    user.Close(window);
  else
    preview->close();
}

}  // namespace e2e
