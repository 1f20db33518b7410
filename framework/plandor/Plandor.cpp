#include "framework/plandor/Plandor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <atomic>

#include "base/ELoc.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/PlandorRun.h"
#include "framework/plandor/ZelkPrn.h"
#include "framework/qt/CsvText.h"
#include "framework/qt/QtText.h"

namespace plandor {

namespace {

std::atomic<int> g_running{0};

struct JobCount {
  JobCount() { ++g_running; }
  ~JobCount() { --g_running; }
};

// A file name made of the title: letters, digits, spaces and a few signs.
QString FileNameOf(const QString& title, const QString& extension) {
  QString name = title;
  name.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])")), QStringLiteral("_"));
  name = name.trimmed();
  if (name.isEmpty() || name.startsWith(u'.')) name.prepend(QStringLiteral("Rapport"));
  return name + extension;
}

}  // namespace

int RunningJobs() { return g_running; }

void PostNotification(EIdlePrintMessage* message) {
  if (!message) return;
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) {
    message->OnIdleMessage();
    message->Release();
    return;
  }
  QTimer::singleShot(0, application, [message] {
    message->OnIdleMessage();
    message->Release();
  });
}

Run::Run(DDico* dico, SPrintBase* provider, CompositeDoc* composite, int mode, bool noWindow, const Chaine& title)
    : m_dico(dico),
      m_provider(provider),
      m_composite(composite),
      m_mode(mode),
      m_noWindow(noWindow),
      m_title(ToQString(title)) {}

Run::~Run() {
  WriteTraceBytes();
  if (m_output) m_output->Abandon();
}

bool Run::Failed(const QString& reason) {
  if (m_error.isEmpty()) m_error = reason;
  m_failed = true;
  return false;
}

int Run::Start() {
  if (m_started) return m_failed ? 0 : 1;
  m_started = true;
  QString error;
  if (!ReadModel(ToQString(m_provider->GetModelPath()), m_model, &error)) return Failed(error), 0;
  m_fields = m_model.Fields();
  if (m_provider->GetMarking() == SPrintBase::kMarkingProvisional) SetCondition(QStringLiteral("Provisoire"), true);
  if (!m_provider->GetTraceOutput().IsEmpty()) {
    m_traceFile = std::make_unique<QFile>(ToQString(m_provider->GetTraceOutput()));
    if (!m_traceFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
      return Failed(QStringLiteral("cannot write the trace")), 0;
  }
  if (!OpenOutput()) return 0;
  if (!m_noWindow && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    m_progress = std::make_unique<QProgressDialog>(m_title, QString(), 0, 0);
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->setMinimumDuration(800);
    m_progress->setAutoClose(false);
    QObject::connect(m_progress.get(), &QProgressDialog::canceled, [this] { m_canceled = true; });
  }
  return 1;
}

bool Run::OpenOutput() {
  const int kind = m_provider->GetOutputKind();
  const int printer = m_provider->GetPrinterId();
  // Fax has no line here.
  if (printer == ZelkPrn::kPrinterFax || !m_provider->GetFaxRecipients().empty())
    return Failed(QStringLiteral("fax is not available"));
  if (kind == SPrintBase::kOutputExport || kind == SPrintBase::kOutputAdvancedExport) {
    m_target = Target::Csv;
    m_csvPath = ToQString(m_provider->GetPrefOutputPathName());
    if (m_csvPath.isEmpty()) m_csvPath = QDir(QDir::tempPath()).filePath(FileNameOf(m_title, QStringLiteral(".csv")));
    return true;
  }
  if (kind == SPrintBase::kOutputPdf || printer == ZelkPrn::kPrinterPdf) m_target = Target::Pdf;
  else if (m_mode == 1) m_target = Target::Printer;
  else m_target = Target::Preview;
  if (m_model.previewOnly && m_target != Target::Preview)
    return Failed(QStringLiteral("the model is for the preview only"));
  if (m_composite && m_composite->IsOpen()) return m_inComposite = true;  // pages go to the gathered output

  std::unique_ptr<PageOutput> output;
  QString error;
  if (m_target == Target::Pdf) {
    QString path = ToQString(m_provider->GetPrefOutputPathName());
    if (path.isEmpty()) path = QDir(QDir::tempPath()).filePath(FileNameOf(m_title, QStringLiteral(".pdf")));
    output = OpenPdfOutput(path, m_title, &error);
  } else if (m_target == Target::Printer) {
    // Option 2: the user chooses the printer before each print.
    if (ZelkPrn::HasOption(ZelkPrn::kOptionAskPrinter) && !m_noWindow &&
        !ZelkPrn::SetupPrinters(printer, QApplication::activeWindow()))
      return Failed(QStringLiteral("printing cancelled"));
    output = OpenPrinterOutput(ToQString(ZelkPrn::GetDeviceName(printer)), m_provider->GetCopies(), m_title, &error);
  }
  if (m_target != Target::Preview && !output) return Failed(error);
  if (m_composite) {
    m_composite->SetTitle(Chaine(FromQString(m_title)));
    return m_inComposite = m_composite->Join(std::move(output), m_target == Target::Preview);
  }
  if (m_target == Target::Preview) m_preview = std::make_unique<CompositeDoc>(FromQString(m_title));
  m_output = std::move(output);
  return true;
}

void Run::SetProgressText(const QString& text) {
  if (m_progress) m_progress->setLabelText(text);
}

void Run::Progress() {
  if (!m_progress || (++m_played & 63)) return;
  m_progress->setValue(0);
  QCoreApplication::processEvents();
}

void Run::ReplaceSection(int section, int by) {
  if (section == by) m_replacements.erase(section);
  else m_replacements[section] = by;
}

bool Run::IsUsingField(const QString& field) const {
  const QString name = field.toLower();
  for (const QString& used : m_fields)
    if (used == name) return true;
  return false;
}

bool Run::IsUsingBytes(const QString& rubric, int offset, int size) const {
  if (!m_started) return false;
  const QString prefix = rubric.toLower() + u'.';
  DRubricTable* layout = nullptr;
  for (const QString& used : m_fields) {
    if (!used.startsWith(prefix)) continue;
    if (!layout && (!m_dico || !(layout = m_dico->FindRubric(FromQString(rubric))))) return true;
    const DVariable* variable = layout->FindVariable(FromQString(used.mid(prefix.size())));
    if (!variable) return true;
    // A computed field of the dictionary prints nothing (see FieldText).
    if (variable->IsDicoCalc()) continue;
    for (int i = 0; i < std::max(1, static_cast<int>(variable->GetRepetitions())); ++i) {
      const EFieldDesc field = FieldDesc(*variable, i);
      if (field.offset < offset + size && offset < field.offset + std::max(field.width, 1)) return true;
    }
  }
  return false;
}

std::vector<const ModelItem*> Run::ChartItems(const QString& source) const {
  std::vector<const ModelItem*> items;
  auto collect = [&](const ModelSection& section) {
    for (const ModelItem& item : section.items)
      if (item.kind == ItemKind::Chart && item.chartSource == source) items.push_back(&item);
  };
  for (const ModelSection& section : m_model.sections) collect(section);
  for (const auto* section : {&m_model.header, &m_model.footer})
    if (*section) collect(**section);
  return items;
}

QString Run::ChartType(const QString& source) const {
  const std::vector<const ModelItem*> items = ChartItems(source);
  return items.empty() ? QString() : items.front()->chartType;
}

bool Run::HasCharts() const {
  auto has = [](const ModelSection& section) {
    for (const ModelItem& item : section.items)
      if (item.kind == ItemKind::Chart) return true;
    return false;
  };
  for (const ModelSection& section : m_model.sections)
    if (has(section)) return true;
  for (const auto* section : {&m_model.header, &m_model.footer})
    if (*section && has(**section)) return true;
  return false;
}

int Run::GetPageCount() const {
  if (m_inComposite) return m_composite->GetPageCount();
  if (m_preview) return m_preview->GetPageCount();
  return m_output ? m_output->GetPageCount() : 0;
}

bool Run::AddRubric(const Chaine& name, const void* buffer) {
  if (!m_dico || !buffer) return false;
  DRubricTable* layout = m_dico->FindRubric(name);
  if (!layout) return false;
  m_rubrics[ToQString(name).toLower()] = Rubric{layout, buffer};
  m_resolved.clear();
  return true;
}

void Run::ForgetRubric(const Chaine& name) {
  m_rubrics.erase(ToQString(name).toLower());
  m_resolved.clear();
}

namespace {

// The field types whose text depends on their bytes alone: the numbers,
// the dates and the texts held in the record (not the ones it points to).
bool PlandorTextOfBytesAlone(int16_t type) {
  switch (type) {
    case 0: case 1: case 2: case 4: case 12: case 13: case 14: case 15: case 16: case 18: case 20: case 22:
    case 23: case 26: case 27: case 29:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString Run::FieldText(const TextPart& part) {
  if (part.text == u"Page") return QString::number(m_pageNumber);
  auto resolved = m_resolved.find(&part);
  if (resolved == m_resolved.end()) {
    const qsizetype dot = part.text.indexOf(u'.');
    const QString rubricName = part.text.left(dot).toLower();
    auto found = m_rubrics.find(rubricName);
    if (found == m_rubrics.end()) {
      // The provider may know the rubric: it is asked at every play until
      // it gives it.
      const Chaine name = FromQString(part.text.left(dot));
      const void* buffer = m_provider->FindRubricToReport(name);
      if (!buffer || !AddRubric(name, buffer)) return QString();
      found = m_rubrics.find(rubricName);
    }
    const DVariable* variable = found->second.layout->FindVariable(FromQString(part.text.mid(dot + 1)));
    if (!variable || variable->IsDicoCalc() || part.occurrence >= variable->GetRepetitions()) return QString();
    Resolved r;
    r.buffer = found->second.buffer;
    r.field = FieldDesc(*variable, part.occurrence);
    // The value as the field holds it: the model gives the decimals, or none.
    r.field.decimals = 0;
    r.memo = PlandorTextOfBytesAlone(r.field.type) && r.buffer && r.field.width > 0;
    resolved = m_resolved.emplace(&part, r).first;
  }
  Resolved& field = resolved->second;
  if (field.memo) {
    const std::string_view bytes(static_cast<const char*>(field.buffer) + field.field.offset,
                                 static_cast<size_t>(field.field.width));
    if (!field.text.isNull() && bytes == field.bytes) return field.text;
    field.bytes.assign(bytes);
    field.text = FieldPartText(part, field);
    return field.text;
  }
  return FieldPartText(part, field);
}

QString Run::FieldPartText(const TextPart& part, const Resolved& field) {
  // A text held in the record goes from its bytes to the text, with no copy between.
  std::string_view bytes;
  QString text = ReadFieldTextBytes(field.field, field.buffer, bytes) ? Cp1252BytesToQString(bytes)
                                                                      : ToQString(ReadFieldText(field.field, field.buffer));
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  if (part.decimals >= 0) {
    bool number = false;
    const double value = text.toDouble(&number);
    if (number) {
      // Written as the screens write numbers (the locale's separator); no
      // "-0,00": a value that rounds to zero is zero.
      text = QString::number(value, 'f', part.decimals);
      if (text.toDouble() == 0) text = part.blankZero ? QString() : QString::number(0.0, 'f', part.decimals);
      text.replace(u'.', QChar::fromLatin1(ELoc::GetDisplayDecimalSeparator()));
    }
  }
  return text;
}

QString Run::ItemText(const ModelItem& item) {
  if (item.parts.size() == 1) {
    // Most items hold one part: no lists to build.
    const TextPart& part = item.parts.front();
    if (part.group <= 0) return part.isField ? FieldText(part) : part.text;
    if (!part.isField) return QString();
    QString text = FieldText(part);
    return text.trimmed().isEmpty() ? QString() : text;
  }
  // Each field written once; a "[[...]]" part goes with its fields.
  std::vector<QString> written(item.parts.size());
  std::vector<bool> groupShown;
  for (size_t i = 0; i < item.parts.size(); ++i) {
    const TextPart& part = item.parts[i];
    written[i] = part.isField ? FieldText(part) : part.text;
    if (part.group <= 0) continue;
    if (groupShown.size() <= size_t(part.group)) groupShown.resize(size_t(part.group) + 1, false);
    if (part.isField && !written[i].trimmed().isEmpty()) groupShown[size_t(part.group)] = true;
  }
  QString text;
  for (size_t i = 0; i < item.parts.size(); ++i)
    if (item.parts[i].group <= 0 || groupShown[size_t(item.parts[i].group)]) text += written[i];
  return text;
}

bool Run::Visible(const ModelItem& item) {
  if (item.condition.isEmpty()) return true;
  const bool negated = item.condition.startsWith(u'!');
  bool value = false;
  if (item.conditionField) {
    const QString text = FieldText(*item.conditionField);
    bool number = false;
    const double amount = text.toDouble(&number);
    value = !text.isEmpty() && !(number && amount == 0);
  } else {
    const auto found = m_conditions.find((negated ? item.condition.mid(1) : item.condition).toLower());
    value = found != m_conditions.end() && found->second;
  }
  return negated ? !value : value;
}

void Run::LaySection(const ModelSection& section, double left, double top, std::vector<QString>* values) {
  for (const ModelItem& item : section.items) {
    if (!Visible(item)) continue;
    if (m_target == Target::Csv) {
      if (item.kind == ItemKind::Text && values) values->push_back(ItemText(item));
      continue;
    }
    PageOp op;
    op.rect = QRectF(left + item.x, top + item.y, item.w, item.h);
    switch (item.kind) {
      case ItemKind::Text:
        op.kind = PageOp::Text;
        op.text = ItemText(item);
        op.fontSize = item.fontSize;
        op.bold = item.bold;
        op.italic = item.italic;
        op.align = item.align;
        if (values) values->push_back(op.text);
        break;
      case ItemKind::Line:
        op.kind = PageOp::Line;
        op.rect = QRectF(QPointF(left + item.x, top + item.y), QPointF(left + item.w, top + item.h));
        op.penWidth = item.penWidth;
        break;
      case ItemKind::Rect:
        op.kind = PageOp::Rect;
        op.penWidth = item.penWidth;
        if (item.fill) op.fill = *item.fill;
        break;
      case ItemKind::Picture:
        op.kind = PageOp::Image;
        op.image = item.picture;
        break;
      case ItemKind::Barcode: {
        op.kind = PageOp::Bars;
        const QString data = ItemText(item);
        if (values) values->push_back(data);
        if (!MakeBarcode(item.barcodeType, data, op.rect, op.bars)) continue;
        break;
      }
      case ItemKind::Chart: {
        const std::vector<const ModelItem*> drawn = ChartItems(item.chartSource);
        const size_t ordinal = static_cast<size_t>(std::find(drawn.begin(), drawn.end(), &item) - drawn.begin());
        const ChartData* chart = m_charts.Graph(item.chartSource, ordinal);
        if (!chart) continue;
        op.kind = PageOp::Chart;
        auto copy = std::make_shared<ChartData>(*chart);
        copy->type = item.chartType;
        op.chart = std::move(copy);
        break;
      }
    }
    m_page->ops.push_back(std::move(op));
  }
}

void Run::Trace(int section, const std::vector<QString>* values) {
  if (!m_traceFile) return;
  // The line built whole, in the room of the earlier lines, then written at once.
  QString& line = m_traceLine;
  line.resize(0);
  char number[16];
  line += QLatin1StringView(number, std::to_chars(number, number + sizeof number, section).ptr);
  if (!values) line += QStringLiteral("\t-");
  else
    for (const QString& value : *values) {
      line += u'\t';
      line += value;
    }
  line += u'\n';
  const size_t used = m_traceBytes.size();
  m_traceBytes.resize(used + size_t(m_traceEncoder.requiredSpace(line.size())));
  char* end = m_traceEncoder.appendToBuffer(m_traceBytes.data() + used, line);
  m_traceBytes.resize(size_t(end - m_traceBytes.data()));
  constexpr size_t kTraceBlock = 64 * 1024;
  if (m_traceBytes.size() >= kTraceBlock) WriteTraceBytes();
}

void Run::WriteTraceBytes() {
  if (!m_traceFile || m_traceBytes.empty()) return;
  m_traceFile->write(m_traceBytes.data(), qint64(m_traceBytes.size()));
  m_traceBytes.clear();
}

void Run::StartPage() {
  if (!m_started || m_failed || m_ended || m_target == Target::Csv) return;
  if (m_page) EndPage();
  m_page.emplace();
  m_page->width = m_model.pageWidth;
  m_page->height = m_model.pageHeight;
  ++m_pageNumber;
  m_labelCell = 0;
  m_y = m_model.margin;
  if (m_model.header && !m_model.label) {
    LaySection(*m_model.header, m_model.margin, m_y, nullptr);
    m_y += m_model.header->height;
  }
}

void Run::EndPage() {
  if (!m_page) return;
  if (m_model.footer && !m_model.label) {
    const double top = m_model.pageHeight - m_model.margin - m_model.footer->height;
    LaySection(*m_model.footer, m_model.margin, top, nullptr);
  }
  if (!m_provider->GetPageMark().IsEmpty()) {
    PageOp mark;
    mark.kind = PageOp::Text;
    mark.rect = QRectF(m_model.margin, 0.5, m_model.pageWidth - 2 * m_model.margin, 6);
    mark.text = ToQString(m_provider->GetPageMark());
    mark.fontSize = 12;
    mark.bold = true;
    mark.align = 1;
    m_page->ops.push_back(std::move(mark));
  }
  Page page = std::move(*m_page);
  m_page.reset();
  Emit(std::move(page));
}

void Run::Emit(Page&& page) {
  if (m_preview) {
    m_preview->AddPreviewPage(page);
  } else if (m_inComposite) {
    if (!m_composite->AddPage(page)) Failed(QStringLiteral("the page could not be written"));
  } else if (m_output && !m_output->AddPage(page)) {
    Failed(QStringLiteral("the page could not be written"));
  }
}

int Run::Play(int number) {
  if (!m_started || m_failed || m_ended) return 0;
  Progress();
  if (m_canceled) return 0;
  const auto replaced = m_replacements.find(number);
  if (replaced != m_replacements.end()) number = replaced->second;
  const ModelSection* section = m_model.FindSection(number);
  if (!section) {
    Trace(number, nullptr);
    return 1;
  }
  std::vector<QString> values;
  values.reserve(section->items.size());
  if (m_target == Target::Csv) {
    LaySection(*section, 0, 0, &values);
    // The line written straight into the file's text, as CsvLine writes it.
    bool first = true;
    if (m_provider->GetOutputKind() == SPrintBase::kOutputAdvancedExport) {
      AppendCsvCell(m_csv, QString::number(number), true);
      first = false;
    }
    for (const QString& value : values) {
      AppendCsvCell(m_csv, value, first);
      first = false;
    }
    m_csv += u'\n';
  } else if (m_model.label) {
    if (!m_page) StartPage();
    const LabelLayout& labels = m_model.labels;
    const int column = m_labelCell % labels.columns;
    const int row = m_labelCell / labels.columns;
    LaySection(*section, labels.left + column * (labels.width + labels.hgap),
               labels.top + row * (labels.height + labels.vgap), &values);
    if (++m_labelCell == labels.columns * labels.rows) EndPage();
  } else {
    if (!m_page) StartPage();
    const double bodyTop = m_model.margin + (m_model.header ? m_model.header->height : 0);
    const double bottom = m_model.pageHeight - m_model.margin - (m_model.footer ? m_model.footer->height : 0);
    if (m_y + section->height > bottom + 1e-6 && m_y > bodyTop + 1e-6) StartPage();
    LaySection(*section, m_model.margin, m_y, &values);
    m_y += section->height;
  }
  Trace(number, &values);
  return m_failed ? 0 : 1;
}

int Run::End() {
  if (!m_started || m_failed || m_ended || m_canceled) return 0;
  // A run that played no section still prints its page's parts.
  if (!m_page && m_pageNumber == 0 && (m_model.header || m_model.footer)) StartPage();
  if (m_page) EndPage();
  m_ended = true;
  return m_failed ? 0 : 1;
}

bool Run::Finish() {
  m_progress.reset();
  WriteTraceBytes();
  if (m_traceFile) m_traceFile->flush();
  const bool complete = m_started && m_ended && !m_failed && !m_canceled;
  if (!complete) {
    Abandon();
    return false;
  }
  if (m_target == Target::Csv) {
    QSaveFile file(m_csvPath);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(m_csv.toUtf8());
    return file.commit();
  }
  if (m_inComposite) {
    if (!m_composite->IsLocked()) return m_composite->Close();
    return true;
  }
  if (m_preview) {
    if (m_preview->GetPageCount() == 0) return true;  // nothing to show
    CompositeDoc::OpenPreview(std::move(m_preview));
    return true;
  }
  if (!m_output) return false;
  const bool done = m_output->Finish();
  m_output.reset();
  if (!done) Failed(QStringLiteral("the output could not be written"));
  return done;
}

void Run::Abandon() {
  if (m_output) m_output->Abandon();
  m_output.reset();
  m_preview.reset();
  if (m_inComposite && m_composite->IsOpen()) m_composite->Fail();
}

}  // namespace plandor

// --- SPrintBase ---------------------------------------------------------

SPrintBase::~SPrintBase() {
  if (m_endNotification) m_endNotification->Release();
}

const void* SPrintBase::FindRubricToReport(const Chaine&) { return nullptr; }
void SPrintBase::DeleteRubricBuffer(const Chaine&) {}

void SPrintBase::SetPrintEndNotification(EIdlePrintMessage* message) {
  if (message) message->AddRef();
  if (m_endNotification) m_endNotification->Release();
  m_endNotification = message;
}

bool SPrintBase::SetupPrinter(QObject* window) {
  QPrinter printer(QPrinter::HighResolution);
  const Chaine queue = ZelkPrn::GetDeviceName(m_printerId);
  if (!queue.IsEmpty()) printer.setPrinterName(ToQString(queue));
  printer.setCopyCount(m_copies);
  QPrintDialog dialog(&printer, qobject_cast<QWidget*>(window));
  if (dialog.exec() != QDialog::Accepted) return false;
  m_copies = printer.copyCount();
  ZelkPrn::SetDeviceName(m_printerId, FromQString(printer.printerName()));
  return true;
}

// --- CChartList, TReport --------------------------------------------------

void CChartList::KillData() {
  for (plandor::ChartData& graph : m_graphs) graph.KillData();
}

void CChartList::SetHeader(int series, const Chaine& text) {
  const QString name = ToQString(text);
  for (plandor::ChartData& graph : m_graphs) graph.SetSeriesName(series, name);
}

void CChartList::SetGraphTitle(const Chaine& title) {
  const QString text = ToQString(title);
  for (plandor::ChartData& graph : m_graphs) graph.title = text;
}

void CChartList::SetValue(int point, int series, double value) {
  for (plandor::ChartData& graph : m_graphs) graph.SetValue(point, series, value);
}

void CChartList::SetText(int point, const Chaine& text) {
  const QString label = ToQString(text);
  for (plandor::ChartData& graph : m_graphs) graph.SetText(point, label);
}

void CChartList::SetAnnotation(int point, const Chaine& text) {
  const QString note = ToQString(text);
  for (plandor::ChartData& graph : m_graphs) graph.SetAnnotation(point, note);
}

plandor::ChartData& CReportCharts::Chart(const Chaine& name) {
  CChartList& list = m_lists[name.GetString()];
  if (list.m_graphs.empty()) list.m_graphs.emplace_back();
  return list.m_graphs.front();
}

const plandor::ChartData* CReportCharts::Find(const QString& name) const { return Graph(name, 0); }

const plandor::ChartData* CReportCharts::Graph(const QString& name, size_t ordinal) const {
  const auto found = m_lists.find(FromQString(name).GetString());
  if (found == m_lists.end() || found->second.m_graphs.empty()) return nullptr;
  const auto& graphs = found->second.m_graphs;
  return &graphs[ordinal < graphs.size() ? ordinal : 0];
}

CChartList& CReportCharts::List(const Chaine& name, const std::vector<QString>& types) {
  CChartList& list = m_lists[name.GetString()];
  if (list.m_graphs.size() < types.size()) list.m_graphs.resize(types.size());
  for (size_t i = 0; i < types.size(); ++i)
    if (list.m_graphs[i].type.isEmpty()) list.m_graphs[i].type = types[i];
  return list;
}

int TReport::Start() { return m_run.Start(); }
int TReport::Play(int section) { return m_run.Play(section); }
void TReport::StartPage() { m_run.StartPage(); }
void TReport::EndPage() { m_run.EndPage(); }
int TReport::End() { return m_run.End(); }
bool TReport::IsCanceled() const { return m_run.IsCanceled(); }
void TReport::Cancel() { m_run.Cancel(); }
void TReport::SetProgressText(const Chaine& text) { m_run.SetProgressText(ToQString(text)); }
void TReport::ReplaceSection(int section, int by) { m_run.ReplaceSection(section, by); }
void TReport::AddCondition(const Chaine& name, bool value) { m_run.SetCondition(ToQString(name), value); }
void TReport::SetCondition(const Chaine& name, bool value) { m_run.SetCondition(ToQString(name), value); }
void TReport::DelCondition(const Chaine& name) { m_run.DelCondition(ToQString(name)); }
bool TReport::IsUsingField(const Chaine& field) const { return m_run.IsUsingField(ToQString(field)); }
bool TReport::IsUsingBytes(const Chaine& rubric, int offset, int size) const {
  return m_run.IsUsingBytes(ToQString(rubric), offset, size);
}
CReportCharts& TReport::Charts() { return m_run.Charts(); }
CChartList& TReport::Charts(const Chaine& name) {
  std::vector<QString> types;
  for (const plandor::ModelItem* item : m_run.ChartItems(ToQString(name))) types.push_back(item->chartType);
  return m_run.Charts().List(name, types);
}
bool TReport::HasCharts() const { return m_run.HasCharts(); }
bool TReport::HasCharts(const Chaine& name) const {
  return name.IsEmpty() ? m_run.HasCharts() : !m_run.ChartItems(ToQString(name)).empty();
}
QString TReport::GetChartType(const Chaine& source) const { return m_run.ChartType(ToQString(source)); }
int TReport::GetPageCount() const { return m_run.GetPageCount(); }

// --- CreateReport -----------------------------------------------------------

namespace {
thread_local QString g_lastError;
}  // namespace

Chaine LastReportError() { return FromQString(g_lastError); }

int CreateReport(QObject*, DDico* dico, int, bool noWindow, const Chaine& title, const ReportCallback& callback,
                 SPrintBase* provider, CompositeDoc* composite, int mode) {
  if (!provider) return 0;
  // A provider already running belongs to that run, which deletes it.
  if (provider->GetEngineParams()->run) return 0;
  plandor::JobCount job;
  std::unique_ptr<SPrintBase> owned(provider);
  // The notification leaves the provider: it is posted once the output is
  // closed, or kept by the composite document until it closes.
  EIdlePrintMessage* notification = provider->m_endNotification;
  provider->m_endNotification = nullptr;

  bool done = false;
  bool inComposite = false;
  {
    plandor::Run run(dico, provider, composite, mode, noWindow, title);
    provider->m_engine.run = &run;
    if (callback) {
      TReport report(run);
      SReport handle{provider, &report};
      try {
        callback(&handle);
      } catch (...) {
        run.Cancel();
      }
    }
    run.ForgetRubrics();
    provider->m_engine.run = nullptr;
    done = run.Finish();
    inComposite = run.InComposite();
    g_lastError = done ? QString() : run.Error();
  }
  owned.reset();
  if (inComposite && composite->IsOpen() && notification) composite->KeepNotification(notification);
  else plandor::PostNotification(notification);
  return done ? 1 : 0;
}

bool AddRubricToReport(const Chaine& name, const void* buffer, SEngineParams* params) {
  if (!params || !params->run) return false;
  return params->run->AddRubric(name, buffer);
}

void RemoveRubricFromReport(const Chaine& name, SEngineParams* params) {
  if (params && params->run) params->run->ForgetRubric(name);
}
