#include "reports/framework/SPrintOption.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstring>

#include "business/company/CInfos.h"
#include "data/GDataTable.h"
#include "data/EAppServices.h"
#include "dict/Infos.h"
#include "dict/Societe.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DVariable.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/PlandorOutput.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/QuentiFolders.h"
#include "framework/tervil/CCondition.h"
#include "reports/framework/ReportAppServices.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/ReportHelpers.h"
#include "ui/controls/CSortIndexBuild.h"

namespace {

DDico* CurrentDico() {
  ESchema* schema = ESchema::GetCurrent();
  return schema && schema->GetDico() ? schema->GetDico()->GetDico() : nullptr;
}


// The refusal `id`, with what the engine said of it below when it said
// something.
void ShowRefusal(unsigned id, const Chaine& reason = Chaine()) {
  Chaine text;
  text.LoadString(id);
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, reason,
                                EAppServices::kTaskIconError, 0);
}

constexpr unsigned kStringPdfFilter = 62200;  // "Fichiers PDF (*.pdf)"

// The desktop's default opener of CSV files, by its desktop entry's Exec
// key: the program's file name, empty when any step finds nothing.
Chaine CsvProgramOfTheDesktop() {
  static const Chaine program = [] {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) return Chaine();
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/csv")});
    if (!query.waitForFinished(5000)) {
      query.kill();
      query.waitForFinished(1000);
      return Chaine();
    }
    const QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (entry.isEmpty() || entry.contains(QLatin1Char('/'))) return Chaine();
    QFile file(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry));
    if (file.fileName().isEmpty() || file.size() > (1 << 20) || !file.open(QIODevice::ReadOnly)) return Chaine();
    bool main = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
      const QString trimmed = line.trimmed();
      if (trimmed.startsWith(QLatin1Char('['))) main = trimmed == QStringLiteral("[Desktop Entry]");
      if (!main || !trimmed.startsWith(QStringLiteral("Exec="))) continue;
      QString command = trimmed.mid(5).trimmed();
      QString first;
      if (command.startsWith(QLatin1Char('"')))
        first = command.mid(1).section(QLatin1Char('"'), 0, 0);
      else
        first = command.section(QLatin1Char(' '), 0, 0);
      return FromQString(QFileInfo(first).fileName());
    }
    return Chaine();
  }();
  return program;
}

Chaine AskPdfFileInDialog(const Chaine& caption, const Chaine& proposed, QWidget* parent) {
  QFileDialog dialog(parent ? parent : QApplication::activeWindow(), ToQString(caption), ToQString(proposed),
                     LoadText(kStringPdfFilter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return Chaine();
  plandor::RememberPdfFolder(dialog.selectedFiles().front());
  return FromQString(dialog.selectedFiles().front());
}

bool IsPrivateFolder(const Chaine& folder) {
  Chaine path = folder;
  while (path.GetLength() > 1 && path[path.GetLength() - 1] == '/') path = path.Left(path.GetLength() - 1);
  struct stat info {};
  return lstat(path.GetString(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 077) == 0;
}

}  // namespace

SPrintOption::Services& SPrintOption::GetServices() {
  static Services services{
      [](int id) -> std::unique_ptr<EDataTable> {
        if (ReportAppServices* app = ReportAppServices::Get()) return app->AllocTable(static_cast<uint32_t>(id));
        if (id == 0 || !ESchema::GetCurrent()) return nullptr;
        auto table = std::make_unique<EDataTable>(id, nullptr);
        if (!table->GetRubric() || table->IsError()) return nullptr;
        return table;
      },
      [](EDataTable& table) {
        ESchema* schema = table.GetSchema() ? table.GetSchema() : ESchema::GetCurrent();
        return schema ? schema->GetPathFile() + "/" + ESchema::kDatabaseFile : Chaine();
      },
      [](const Chaine& title, const ReportCallback& callback, SPrintBase* provider, CompositeDoc* composite,
         int mode) {
        return CreateReport(QApplication::instance(), CurrentDico(), 0, false, title, callback, provider, composite,
                            mode);
      },
      []() -> ObjLib* {
        ReportAppServices* app = ReportAppServices::Get();
        return app ? app->GetModelLibrary() : nullptr;
      },
      AskPdfFileInDialog, CsvProgramOfTheDesktop};
  return services;
}

SPrintOption::SPrintOption() {
  SetMarking(kMarkingNormal);
  SetModelName(Chaine());
}

SPrintOption::~SPrintOption() { m_indexer.reset(); }

void SPrintOption::RunReport(const EIxIndex* sortIndex, ReportCallback callback, const Chaine& title,
                             CompositeDoc* composite) {
  m_title = title;
  m_callback = std::move(callback);
  m_composite = composite;
  if (!sortIndex || sortIndex->Count() == 0) {
    CreateReportFromProvider();
    return;
  }
  std::unique_ptr<EDataTable> table = GetServices().allocTable(m_tableId);
  if (!table) {
    delete this;
    return;
  }
  for (const EIxIndex& index : FileIndexes(*table)) {
    if (!index.IsStrongerThan(*sortIndex)) continue;
    // The order is there already: no build, the key of that index.
    m_keyRange.key = index.KeyNumber();
    table.reset();
    CreateReportFromProvider();
    return;
  }
  if (!EWistral::HasRight(kRightBuildIndex)) {
    table.reset();
    EAppServices::ShowTaskMessage(nullptr, CSortIndexBuild::GetMessage(), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    delete this;
    return;
  }
  CSortIndexBuild::DeliverResultsOnWindowThread();
  m_indexer = std::make_unique<EIxIndexer>(this, table->GetRubric(), GetServices().tablePath(*table));
  table.reset();
  m_indexer->Get(*sortIndex);
}

int SPrintOption::CreateReportFromProvider() {
  if (!m_documentTitle.IsEmpty() || !m_title.IsEmpty()) m_documentTitle = m_title;
  // A run over a selection plays nothing itself: its documents' runs say
  // their own refusals.
  if (m_selectionRun)
    return GetServices().createReport(m_title, m_callback, this, m_composite, ReportMode(m_outputCommand));
  return PrintReport(m_title, m_callback, this, m_composite, m_outputCommand);
}

void SPrintOption::OnDone(const EIxIndex& index) {
  m_keyRange.key = index.KeyNumber();
  CreateReportFromProvider();
}

void SPrintOption::OnError(const EIxError& error) {
  Chaine text = error.Msg();
  if (error.kind == EIxError::kindOpen || error.kind == EIxError::kindBuild) {
    Chaine path;
    if (std::unique_ptr<EDataTable> table = GetServices().allocTable(m_tableId)) {
      // The file is named by the table, never by the folder that holds it.
      path = table->GetRubric() ? table->GetRubric()->GetFileName() : Chaine();
    }
    Chaine status;
    status.Format(" (%d) %s", error.status, path.GetString());
    text += status;
  }
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
  delete this;
}

void SPrintOption::AddOptionsRubric(const void* values, int size) {
  if (values) {
    DDico* dico = CurrentDico();
    if (DRubricTable* rubric = dico ? dico->FindRubric(GetModelFamily()) : nullptr) {
      m_optionsBuffer.assign(std::max(rubric->GetRecordSize(), 0), 0);
      if (AddRubricToReport(GetModelFamily(), m_optionsBuffer.data(), GetEngineParams()) && size > 0)
        std::memcpy(m_optionsBuffer.data(), values, std::min<size_t>(size, m_optionsBuffer.size()));
    }
  }
  // The identity record without what guards the dossier.
  m_infosBuffer.assign(dict::Infos::kSize, 0);
  if (ESchema::GetCurrent()) {
    CInfos infos;
    // The table has no key: its one record in physical order.
    if (infos.GetNextPhysical(-1) >= 0) std::memcpy(m_infosBuffer.data(), infos.GetBuffer(), m_infosBuffer.size());
  }
  std::memset(m_infosBuffer.data() + dict::Infos::CCryptPassword.offset, 0, dict::Infos::CCryptPassword.width);
  std::memset(m_infosBuffer.data() + dict::Infos::HashMotDePasse.offset, 0, dict::Infos::HashMotDePasse.width);
  AddRubricToReport("Infos", m_infosBuffer.data(), GetEngineParams());
}

void SPrintOption::DeleteRubricBuffer(const Chaine& rubric) {
  if (m_optionsBuffer.empty() || !rubric.EqualsNoCase(GetModelFamily())) return;
  RemoveRubricFromReport(GetModelFamily(), GetEngineParams());
  std::vector<uint8_t>().swap(m_optionsBuffer);
}

void SPrintOption::AddInfosRubrics() {
  AddOptionsRubric(nullptr, 0);
  m_companyBuffer.assign(dict::Societe::kSize, 0);
  if (const uint8_t* company = EAppServices::CurrentSocieteRecord())
    std::memcpy(m_companyBuffer.data(), company, m_companyBuffer.size());
  AddRubricToReport("Societe", m_companyBuffer.data(), GetEngineParams());
}

void SPrintOption::AddTableRubric(EDataTable& table) {
  if (table.GetRubric()) AddRubricToReport(table.GetRubric()->GetName(), table.GetBuffer(), GetEngineParams());
}

void SPrintOption::ApplyRangeTo(EDataTable& table) const {
  if (m_bounded)
    table.SetKeyRange(&m_keyRange);
  else
    table.SetKeyRange(m_keyRange.key, nullptr, 0, nullptr, 0);
  table.SetOrder(m_ascending != 0);
}

TReportTralon::TReportTralon(SReport* handle) : TReport(*handle->pReport) {}

int TReportTralon::EnsureStarted() {
  if (!m_started) m_started = Start();
  return m_started;
}

int TReportTralon::StartAndPlay(int section) {
  if (!EnsureStarted()) return 0;
  return Play(section);
}

int ReportMode(int command) {
  return command == ID_REPORT_PRINT || command == ID_REPORT_PDF || command == ID_REPORT_FAX ? 1 : 0;
}

int PrintReport(const Chaine& title, const ReportCallback& callback, SPrintOption* provider, CompositeDoc* composite,
                int command) {
  // The engine owns the provider from here on, whatever the outcome.
  const int result = SPrintOption::GetServices().createReport(title, callback, provider, composite, ReportMode(command));
  if (!result) ShowRefusal(SPrintOption::kMsgReportRefused, LastReportError());
  return result;
}

Chaine GetTempPdfPath(const Chaine& title) {
  const Chaine folder = GetTempAppDirectory();
  if (!IsPrivateFolder(folder)) return Chaine();
  Chaine path = folder;
  if (path.IsEmpty() || path[path.GetLength() - 1] != '/') path += "/";
  return path + FromQString(plandor::PdfFileName(ToQString(title)));
}

Chaine GetFreshTempPdfPath(const Chaine& title) {
  const Chaine first = GetTempPdfPath(title);
  if (first.IsEmpty()) return first;
  const QString path = ToQString(first);
  QFileInfo info(path);
  const QString stem = info.completeBaseName(), folder = info.absolutePath();
  for (int n = 1; n < 10000; ++n) {
    const QString candidate = n == 1 ? path : folder + u'/' + stem + QStringLiteral(" (%1).pdf").arg(n);
    // A link counts as a file there: it is never followed.
    if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink()) return FromQString(candidate);
  }
  return Chaine();
}

Chaine DesktopPdfPath(const Chaine& title) { return FromQString(plandor::ProposedPdfPath(ToQString(title))); }

Chaine AskPdfFile(const Chaine& caption, const Chaine& title, QWidget* parent) {
  const auto& ask = SPrintOption::GetServices().pdfFile;
  return ask ? ask(caption, DesktopPdfPath(title), parent) : Chaine();
}

bool PrepareOutput(SPrintOption*& provider, int command, bool faxOffered, QWidget* parent) {
  provider->m_outputCommand = command;
  switch (command) {
    case ID_REPORT_PDF: {
      const Chaine path = AskPdfFile(provider->GetDocumentTitle(), provider->GetDocumentTitle(), parent);
      if (path.IsEmpty()) break;
      provider->SetOutputKind(SPrintBase::kOutputPdf);
      provider->SetPrinterId(SPrintOption::kPrinterPdf);
      provider->SetPrefOutputPathName(path);
      return true;
    }
    case ID_REPORT_EXPORT:
      provider->SetOutputKind(SPrintBase::kOutputExport);
      return true;
    case ID_REPORT_PRINT:
    case ID_REPORT_PREVIEW:
      return true;
    case ID_REPORT_FAX:
      if (faxOffered) return true;
      break;
    default:
      break;
  }
  delete provider;
  provider = nullptr;
  return false;
}

bool PrepareTempOutput(SPrintOption& provider, int command, const Chaine& title, bool exportOffered,
                       bool freshName) {
  switch (command) {
    case ID_REPORT_PDF: {
      const Chaine path = freshName ? GetFreshTempPdfPath(title) : GetTempPdfPath(title);
      if (path.IsEmpty()) return false;
      provider.SetOutputKind(SPrintBase::kOutputPdf);
      provider.SetPrinterId(SPrintOption::kPrinterPdf);
      provider.SetPrefOutputPathName(path);
      break;
    }
    case ID_REPORT_EXPORT:
      if (!exportOffered) return false;
      provider.SetOutputKind(SPrintBase::kOutputExport);
      break;
    case ID_REPORT_PRINT:
    case ID_REPORT_PREVIEW:
      break;
    default:
      return false;
  }
  provider.m_outputCommand = command;
  return true;
}

int PlayTableList(SReport* handle, EDataTable& table, const void* options, int optionsSize) {
  return PlayTableList(handle, table, options, optionsSize, TableListHooks());
}

int PlayTableList(SReport* handle, EDataTable& table, const void* options, int optionsSize,
                  const TableListHooks& hooks) {
  auto* provider = static_cast<SPrintOption*>(handle->pProvider);
  TReportTralon report(handle);
  provider->AddOptionsRubric(options, optionsSize);
  provider->ApplyRangeTo(table);
  provider->AddInfosRubrics();
  provider->AddTableRubric(table);
  if (hooks.registerMore) hooks.registerMore();
  CCondition* condition = provider->GetCondition();
  // The records read on one view of the dossier, without a lock taken and
  // given back at each read (a write of the run gives the view back first).
  ESchema* schema = ESchema::GetCurrent();
  const EDbReadSnapshot view(schema ? schema->GetDatabase() : nullptr);
  auto play = [&]() {
    if (condition && !condition->Evaluate(table.GetBuffer())) return 1;
    if (hooks.beforeRecord) hooks.beforeRecord(report);
    const int played = report.StartAndPlay(0);
    return hooks.afterRecord && played ? hooks.afterRecord(report, played) : played;
  };
  if (provider->m_printSelection && !provider->Selection().empty()) {
    for (int32_t position : provider->Selection()) {
      if (table.RePos(position) < 0) continue;
      if (!play()) return 0;
    }
  } else {
    for (long position = table.GetFirst(); position >= 0; position = table.GetNext())
      if (!play()) return 0;
  }
  if (!report.IsStarted() && !report.Start()) return 0;
  return report.End();
}
