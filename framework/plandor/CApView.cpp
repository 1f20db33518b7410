#include "framework/plandor/CApView.h"

#include <QAction>
#include <QGuiApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/PlandorOutput.h"
#include "framework/qt/QtText.h"

namespace {

QString Text(unsigned id, const QString& fallback) {
  Chaine text;
  return text.LoadString(id) ? ToQString(text) : fallback;
}

bool WriteAll(plandor::PageOutput& output, const CompositeDoc& document) {
  for (const plandor::Page& page : document.GetPages())
    if (!output.AddPage(page)) {
      output.Abandon();
      return false;
    }
  return output.Finish();
}

}  // namespace

CApView::CApView(QWidget* parent) : GView(parent) {
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_toolBar = new QToolBar(this);
  const QStringList print = Text(ID_FILE_PRINT, QStringLiteral("Imprimer")).split(u'\n');
  m_print = m_toolBar->addAction(print.value(1, print.value(0)), this, [this] { Print(); });
  m_print->setObjectName(QStringLiteral("ctl%1").arg(int(ID_FILE_PRINT)));
  m_pdf = m_toolBar->addAction(Text(ID_FILE_PDF, QStringLiteral("PDF")).remove(u'&'), this, [this] { OnFilePdf(); });
  m_pdf->setObjectName(QStringLiteral("ctl%1").arg(int(ID_FILE_PDF)));
  m_layout->addWidget(m_toolBar);
  m_area = new QScrollArea(this);
  m_area->setObjectName(QStringLiteral("pages"));
  m_area->setAlignment(Qt::AlignHCenter);
  m_layout->addWidget(m_area, 1);
  ShowPages();
}

CApView::~CApView() = default;

void CApView::SetDocument(CompositeDoc* document) {
  m_document = document;
  if (!m_zoomChosen) m_zoom = FittingZoom();
  ShowPages();
}

void CApView::TakeDocument(std::unique_ptr<CompositeDoc> document) {
  m_owned = std::move(document);
  if (m_owned) setWindowTitle(ToQString(m_owned->GetTitle()));
  SetDocument(m_owned.get());
}

CApView* CApView::ShowDocument(std::unique_ptr<CompositeDoc> document) {
  auto* view = new CApView;
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->TakeDocument(std::move(document));
  // Nine tenths of the screen, centred.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    view->resize(area.width() * 9 / 10, area.height() * 9 / 10);
    view->move(area.center() - view->rect().center());
  }
  view->show();
  return view;
}

int CApView::GetPageCount() const { return m_document ? static_cast<int>(m_document->GetPages().size()) : 0; }

void CApView::SetZoom(int percent) {
  m_zoomChosen = true;
  m_zoom = std::clamp(percent, 10, 400);
  ShowPages();
}

int CApView::FittingZoom() const {
  double widest = 0;
  if (m_document)
    for (const plandor::Page& page : m_document->GetPages()) widest = std::max(widest, page.width);
  if (widest <= 0) return 100;
  // The room beside a page: the pages' column margins, the page's frame
  // and the vertical scroll bar the pages will mostly need.
  const QMargins margins = m_area->widget() && m_area->widget()->layout() ? m_area->widget()->layout()->contentsMargins()
                                                                           : QMargins();
  const int room = m_area->width() - 2 * m_area->frameWidth() - margins.left() - margins.right() - 2 -
                   m_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const double pixels = widest * logicalDpiX() / 25.4;
  if (room <= 0 || pixels <= room) return 100;
  return std::clamp(static_cast<int>(room * 100.0 / pixels), 10, 100);
}

void CApView::resizeEvent(QResizeEvent* event) {
  GView::resizeEvent(event);
  if (m_zoomChosen) return;
  if (const int zoom = FittingZoom(); zoom != m_zoom) {
    m_zoom = zoom;
    ShowPages();
  }
}

void CApView::ShowPages() {
  auto* pages = new QWidget;
  auto* column = new QVBoxLayout(pages);
  if (m_document) {
    const double dotsPerMm = logicalDpiX() / 25.4 * m_zoom / 100.0;
    int number = 0;
    for (const plandor::Page& page : m_document->GetPages()) {
      QImage image(static_cast<int>(page.width * dotsPerMm), static_cast<int>(page.height * dotsPerMm),
                   QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::TextAntialiasing);
      plandor::PaintPage(painter, page, dotsPerMm);
      painter.end();
      auto* label = new QLabel;
      label->setObjectName(QStringLiteral("page%1").arg(++number));
      label->setPixmap(QPixmap::fromImage(image));
      label->setFrameShape(QFrame::Box);
      column->addWidget(label, 0, Qt::AlignHCenter);
    }
  }
  m_area->setWidget(pages);
  const bool any = GetPageCount() > 0;
  m_print->setEnabled(any);
  m_pdf->setEnabled(any);
  OnPagesChanged();
}

bool CApView::Print() {
  if (!GetPageCount()) return false;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  auto output = plandor::OpenDeviceOutput(printer);
  return WriteAll(*output, *m_document);
}

bool CApView::WritePdf(const QString& path) {
  if (!GetPageCount()) return false;
  auto output = plandor::OpenPdfOutput(path, ToQString(m_document->GetTitle()), nullptr);
  return output && WriteAll(*output, *m_document);
}

void CApView::OnFilePdf() {
  // Proposed where the report dialogs propose theirs, never in the
  // program's working folder.
  const QString path = QFileDialog::getSaveFileName(this, QString(), plandor::ProposedPdfPath(ToQString(m_document->GetTitle())),
                                                    QStringLiteral("PDF (*.pdf)"));
  if (path.isEmpty()) return;
  plandor::RememberPdfFolder(path);
  WritePdf(path);
}
