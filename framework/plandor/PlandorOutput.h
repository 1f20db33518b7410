#pragma once
// Where laid-out pages go: a PDF file, a printer or a list kept for the
// preview. An output is opened once, receives pages in order and is then
// either finished or abandoned; an abandoned PDF leaves no file.
#include <memory>

#include <QString>

#include "framework/plandor/PlandorPage.h"

class QPagedPaintDevice;

namespace plandor {

class PageOutput {
 public:
  virtual ~PageOutput() = default;
  // False when the page could not be written.
  virtual bool AddPage(const Page& page) = 0;
  // Closes the output; false when it could not be completed.
  virtual bool Finish() = 0;
  // Drops what was written.
  virtual void Abandon() = 0;
  int GetPageCount() const { return m_pages; }

 protected:
  int m_pages = 0;
};

// A PDF file, written beside its destination and put in place by Finish.
std::unique_ptr<PageOutput> OpenPdfOutput(const QString& path, const QString& title, QString* error);
// A CUPS queue (empty: the default printer), `copies` copies.
std::unique_ptr<PageOutput> OpenPrinterOutput(const QString& queue, int copies, const QString& title, QString* error);
// Paints pages on a device the caller owns (a printer set up by a dialog).
std::unique_ptr<PageOutput> OpenDeviceOutput(QPagedPaintDevice& device);

// The file name of the PDF of `title`: what a file name may not hold
// replaced, "Rapport" before a name that is empty or would be hidden.
QString PdfFileName(const QString& title);
// The PDF file proposed for `title` when the user is asked where to write
// it: named by PdfFileName, in the folder of the last PDF the user chose
// in this run (while it exists), else on the desktop, else in the home
// folder; never in the program's working folder.
QString ProposedPdfPath(const QString& title);
// Remembers the folder of `path`, a PDF file the user chose.
void RememberPdfFolder(const QString& path);

}  // namespace plandor
