#include "framework/plandor/PlandorOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace plandor {

namespace {

QPageLayout LayoutOf(const Page& page) {
  const QSizeF size(page.width, page.height);
  const bool landscape = page.width > page.height;
  const QPageSize pageSize(landscape ? size.transposed() : size, QPageSize::Millimeter, QString(),
                           QPageSize::ExactMatch);
  return QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

// Pages painted one after the other on a paged device.
class DeviceOutput : public PageOutput {
 public:
  explicit DeviceOutput(QPagedPaintDevice* device) : m_device(device) {}
  ~DeviceOutput() override {
    if (m_painter.isActive()) m_painter.end();
  }

  bool AddPage(const Page& page) override {
    if (m_failed) return false;
    m_device->setPageLayout(LayoutOf(page));
    if (!m_painter.isActive()) {
      if (!m_painter.begin(m_device)) return Fail();
    } else if (!m_device->newPage()) {
      return Fail();
    }
    const double dotsPerMm = m_device->logicalDpiX() / 25.4;
    PaintPage(m_painter, page, dotsPerMm);
    ++m_pages;
    return true;
  }

  bool Finish() override {
    if (m_failed) return false;
    if (m_painter.isActive() && !m_painter.end()) return Fail();
    return true;
  }

  void Abandon() override {
    if (m_painter.isActive()) m_painter.end();
    m_failed = true;
  }

 protected:
  bool Fail() {
    m_failed = true;
    return false;
  }

  QPagedPaintDevice* m_device;
  QPainter m_painter;
  bool m_failed = false;
};

class PdfOutput : public DeviceOutput {
 public:
  PdfOutput(const QString& path, const QString& title)
      : DeviceOutput(nullptr), m_file(path), m_writer(nullptr) {
    m_file.setDirectWriteFallback(false);
    if (!m_file.open(QIODevice::WriteOnly)) return;
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Plandor"));
    m_writer->setResolution(600);
    m_device = m_writer.get();
  }
  ~PdfOutput() override {
    if (m_painter.isActive()) m_painter.end();
    m_writer.reset();
    if (m_file.isOpen()) m_file.cancelWriting();
  }

  bool IsOpen() const { return m_device != nullptr; }
  QString Error() const { return m_file.errorString(); }

  bool Finish() override {
    if (m_pages == 0 && !m_failed) {
      // A PDF needs a page: an empty run gives one blank page.
      Page blank;
      if (!AddPage(blank)) return false;
    }
    if (!DeviceOutput::Finish()) {
      m_file.cancelWriting();
      return false;
    }
    m_writer.reset();
    return m_file.commit();
  }

  void Abandon() override {
    DeviceOutput::Abandon();
    m_writer.reset();
    m_file.cancelWriting();
  }

 private:
  QSaveFile m_file;
  std::unique_ptr<QPdfWriter> m_writer;
};

class PrinterOutput : public DeviceOutput {
 public:
  PrinterOutput() : DeviceOutput(nullptr), m_printer(QPrinter::HighResolution) { m_device = &m_printer; }
  QPrinter& Printer() { return m_printer; }

  void Abandon() override {
    if (m_painter.isActive()) m_printer.abort();
    DeviceOutput::Abandon();
  }

 private:
  QPrinter m_printer;
};

}  // namespace

std::unique_ptr<PageOutput> OpenPdfOutput(const QString& path, const QString& title, QString* error) {
  auto output = std::make_unique<PdfOutput>(path, title);
  if (!output->IsOpen()) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, output->Error());
    return nullptr;
  }
  return output;
}

std::unique_ptr<PageOutput> OpenPrinterOutput(const QString& queue, int copies, const QString& title,
                                              QString* error) {
  const QString name = queue.isEmpty() ? QPrinterInfo::defaultPrinterName() : queue;
  if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull()) {
    if (error) *error = QStringLiteral("no printer %1").arg(name);
    return nullptr;
  }
  auto output = std::make_unique<PrinterOutput>();
  QPrinter& printer = output->Printer();
  printer.setPrinterName(name);
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setDocName(title);
  printer.setCopyCount(copies);
  if (!printer.isValid()) {
    if (error) *error = QStringLiteral("printer %1 not usable").arg(name);
    return nullptr;
  }
  return output;
}

std::unique_ptr<PageOutput> OpenDeviceOutput(QPagedPaintDevice& device) {
  return std::make_unique<DeviceOutput>(&device);
}

QString PdfFileName(const QString& title) {
  QString name = title;
  name.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])")), QStringLiteral("_"));
  name = name.trimmed();
  if (name.isEmpty() || name.startsWith(u'.')) name.prepend(QStringLiteral("Rapport"));
  return name + QStringLiteral(".pdf");
}

namespace {

QString& LastPdfFolder() {
  static QString folder;
  return folder;
}

}  // namespace

QString ProposedPdfPath(const QString& title) {
  QString folder = LastPdfFolder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return QDir(folder).filePath(PdfFileName(title));
}

void RememberPdfFolder(const QString& path) {
  if (!path.isEmpty()) LastPdfFolder() = QFileInfo(path).absolutePath();
}

}  // namespace plandor
