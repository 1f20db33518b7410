// Printing a template, offscreen, into PDF files read back with pdftotext:
// its source, every section under its heading, or the preview pane's
// text as it stands; a template longer than a page goes on where the page
// stopped.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QPrintPreviewWidget>
#include <QFont>
#include <QProcess>
#include <QPrinter>
#include <QRadioButton>
#include <QtTest/QTest>
#include <string>

#include "base/NativePath.h"
#include "base/Path.h"
#include "editor/CMainFrame.h"
#include "editor/CPMDocTemplate.h"
#include "editor/CPlemoraApp.h"
#include "editor/CPreviewEdit.h"
#include "editor/CTemplateDoc.h"
#include "editor/ui/CPMPrintDialog.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "tests/editor/EditorFixture.h"
#include "tests/fixtures/PdfText.h"

namespace print_test {

using editor_fixture::EditorTest;
using editor_fixture::TemplateText;
using editor_fixture::WriteText;

class Printing : public EditorTest {
 protected:
  std::unique_ptr<CPlemoraApp> StartOnRetour() {
    LancementEditeur launch = Launch();
    launch.Famille = "Ticket";
    launch.Modele = "Retour";
    bool started = false;
    auto app = Start(Arguments(launch), &started);
    EXPECT_TRUE(started);
    return app;
  }
  // Prints through the print dialog with `element` chosen, into `name`.
  QString Print(CMainFrame& frame, int element, const std::string& name) {
    const QString pdf = QString::fromStdString(NativePath(name));
    frame.GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    frame.GetPrinter().setOutputFileName(pdf);
    OnModal([element](QWidget* modal) {
      auto* dialog = dynamic_cast<CPMPrintDialog*>(modal);
      ASSERT_TRUE(dialog) << modal->objectName().toStdString();
      EXPECT_EQ(dialog->windowTitle(), u"Impression"_qs);
      EXPECT_TRUE(dialog->GetTemplateButton()->isChecked()) << "\"Modèle\" first";
      (element == CPMPrintDialog::kPreview ? dialog->GetPreviewButton() : dialog->GetTemplateButton())->click();
      dialog->accept();
    });
    frame.GetAction(CMainFrame::ID_FILE_PRINT)->trigger();
    return pdf;
  }
};

TEST_F(Printing, TheTemplateSourceOrThePreviewAsItStands) {
  WriteText(Retour(), TemplateText("Ticket", "Retour") + "*\t${#Gras#}Total\r\n[Corps]\r\n*\"\"\r\n*merci\r\n");
  auto app = StartOnRetour();
  CMainFrame& frame = *app->GetMainWnd();
  EXPECT_EQ(PdfText(Print(frame, CPMPrintDialog::kTemplate, "modele.pdf")),
            u"*** Entete *** Bonjour ${#Gras#}Total *** Corps *** \"\" merci"_qs);
  // The preview pane's text, whatever it holds.
  frame.GetPreviewPane()->setPlainText(u"Aperçu\nligne deux"_qs);
  EXPECT_EQ(PdfText(Print(frame, CPMPrintDialog::kPreview, "apercu.pdf")), u"Aperçu ligne deux"_qs);
}

TEST_F(Printing, ALongTemplateGoesOnWhereThePageStopped) {
  std::string text = TemplateText("Ticket", "Retour");
  for (int line = 1; line <= 150; ++line) text += "*ligne " + std::to_string(1000 + line) + "\r\n";
  WriteText(Retour(), text);
  auto app = StartOnRetour();
  const QString pdf = Print(*app->GetMainWnd(), CPMPrintDialog::kTemplate, "long.pdf");
  // Page after page, each beginning with the line after the last one of
  // the page before, until the last.
  QStringList pages;
  for (int page = 1; page < 10; ++page) {
    const QString words = PdfPageText(pdf, page);
    if (words.isEmpty()) break;
    pages << words;
  }
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages.front().startsWith(u"*** Entete *** Bonjour ligne 1001"_qs)) << pages.front().toStdString();
  for (qsizetype p = 1; p < pages.size(); ++p) {
    const int last = pages[p - 1].split(u' ').back().toInt();
    EXPECT_TRUE(pages[p].startsWith(u"ligne "_qs + QString::number(last + 1))) << p << pages[p].toStdString();
  }
  EXPECT_TRUE(pages.back().endsWith(u"ligne 1150 *** Corps *** \"\""_qs)) << pages.back().toStdString();
}

// The fonts a PDF file embeds, as pdffonts names them.
QString PdfFonts(const QString& pdf) {
  QProcess process;
  process.start(u"pdffonts"_qs, {pdf});
  if (!process.waitForFinished(30000)) return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The main window's own font prints, scaled for the printer; without one,
// the printer's default.
TEST_F(Printing, TheMainWindowsFontOrThePrintersDefault) {
  auto app = StartOnRetour();
  CMainFrame& frame = *app->GetMainWnd();
  const QString fallback = PdfFonts(Print(frame, CPMPrintDialog::kTemplate, "defaut.pdf"));
  EXPECT_FALSE(fallback.contains(u"Serif"_qs)) << fallback.toStdString();
  frame.setFont(QFont(u"DejaVu Serif"_qs, 10));
  const QString own = PdfFonts(Print(frame, CPMPrintDialog::kTemplate, "fenetre.pdf"));
  EXPECT_TRUE(own.contains(u"DejaVuSerif"_qs)) << own.toStdString();
}

// The print preview shows the template's source, as many pages at once as
// "PreviewPages" says.
TEST_F(Printing, ThePreviewShowsThePagesTheSettingsAsk) {
  ERegKey(CPlemoraApp::kSettings)["PreviewPages"].Set(2u);
  auto app = StartOnRetour();
  int pages = 0;
  QPrintPreviewWidget::ViewMode mode = QPrintPreviewWidget::SinglePageView;
  OnModal([&](QWidget* modal) {
    auto* preview = modal->findChild<QPrintPreviewWidget*>();
    ASSERT_TRUE(preview) << modal->objectName().toStdString();
    preview->updatePreview();
    pages = preview->pageCount();
    mode = preview->viewMode();
    static_cast<QDialog*>(modal)->reject();
  });
  app->GetMainWnd()->GetAction(CMainFrame::ID_FILE_PRINT_PREVIEW)->trigger();
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(mode, QPrintPreviewWidget::FacingPagesView);
}

}  // namespace print_test
