#include "management/app/CFatCloneExport.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/StringText.h"
#include "base/Path.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CTralonApp.h"

namespace {

constexpr unsigned kCaption = 65283;  // "Exportation en cours..."
constexpr char kExtension[] = ".fatbtr";

DDico* Dictionary() {
  ESchema* schema = ESchema::GetCurrent();
  return schema && schema->GetDico() ? schema->GetDico()->GetDico() : nullptr;
}

Chaine LocalTime() {
  const std::time_t now = std::time(nullptr);
  char text[64] = {};
  ctime_r(&now, text);
  return Chaine(text);
}

}  // namespace

CFatCloneExport::CFatCloneExport(CTralonApp& app, const Chaine& folder) : m_app(app), m_folder(folder) {}

bool CFatCloneExport::AddTable(const Chaine& fileName) {
  m_choix = true;
  DDico* dico = Dictionary();
  if (!dico) return false;
  for (int i = 0; i < dico->GetNbRubrics(); ++i) {
    DRubricTable* rubric = dico->GetRubric(i);
    if (rubric && rubric->GetFileName().EqualsNoCase(fileName.GetString())) {
      m_tables.insert(rubric->GetAccelerator());
      return true;
    }
  }
  return false;
}

bool CFatCloneExport::Notify() {
  bool go = true;
  for (const auto& client : m_clients) go = client->OnStatus(m_status) && go;
  return go;
}

int CFatCloneExport::ComputePercent(unsigned table, unsigned tables, unsigned record, unsigned records) {
  if ((record != 0 || records != 0) && record >= records) {
    record = 0;
    ++table;
  }
  if (table >= tables) return 100;
  const double step = 100.0 / tables;
  const double value = step * table + (records != 0 ? step * record / records : 0.0);
  return static_cast<int>(std::floor(value + 0.5));
}

bool CFatCloneExport::ReportProgress(unsigned table, unsigned tables, unsigned record, unsigned records) {
  m_status.percent = static_cast<int16_t>(ComputePercent(table, tables, record, records));
  return Notify();
}

bool CFatCloneExport::End(int state) {
  m_status.state = state;
  Notify();
  return false;
}

bool CFatCloneExport::Run() {
  m_status = EFatClone::Status{EFatClone::kRunning, 0, Chaine(), 0};
  if (!Notify()) return End(EFatClone::kCancelled);
  ESchema* schema = ESchema::GetCurrent();
  DDico* dico = Dictionary();
  std::error_code error;
  std::filesystem::create_directories(m_folder.GetString(), error);
  if (!schema || !dico || !std::filesystem::is_directory(m_folder.GetString())) return End(EFatClone::kError);
  if (!m_choix)
    for (int i = 0; i < dico->GetNbRubrics(); ++i)
      if (DRubricTable* rubric = dico->GetRubric(i)) m_tables.insert(rubric->GetAccelerator());
  // The tables the dossier stores, in the order of their ids.
  std::vector<DRubricTable*> rubrics;
  for (uint32_t id : m_tables) {
    DRubricTable* rubric = schema->GetRubric(static_cast<int>(id));
    if (rubric && schema->GetDatabase() && schema->GetDatabase()->TableExists(rubric->GetFileName()))
      rubrics.push_back(rubric);
  }
  const unsigned count = static_cast<unsigned>(rubrics.size());
  for (unsigned i = 0; i < count; ++i) {
    DRubricTable* rubric = rubrics[i];
    m_status.header = rubric->GetHeader();
    m_status.tableId = rubric->GetAccelerator();
    if (!ReportProgress(i, count, 0, 0)) return End(EFatClone::kCancelled);
    std::unique_ptr<GDataTable> source = m_app.AllocEData(rubric->GetAccelerator());
    if (!source) return End(EFatClone::kError);
    const Chaine path = CombinePath(m_folder, rubric->GetFileName() + kExtension);
    // The copy of an earlier run gives way.
    std::filesystem::remove(path.GetString(), error);
    EDataTable target(schema);
    if (!target.Open(rubric, path, 0, false, nullptr) || !target.StartTransaction()) return End(EFatClone::kError);
    const long records = source->GetNbTotalDatas(false);
    const int size = rubric->GetRecordSize();
    bool written = true;
    unsigned record = 0;
    for (long p = source->GetNextPhysical(-1); p >= 0 && written; p = source->GetNextPhysical(p), ++record) {
      if (!ReportProgress(i, count, record, static_cast<unsigned>(std::max(records, 0L)))) {
        target.AbortTransaction();
        return End(EFatClone::kCancelled);
      }
      written = target.Insert(source->GetBuffer(), size) >= 0;
    }
    const bool read = written && source->IsError() == dbEndOfFile;
    if (!read || !target.CloseTransaction()) {
      target.AbortTransaction();
      return End(EFatClone::kError);
    }
  }
  m_status.state = EFatClone::kCompleted;
  m_status.percent = 100;
  return Notify();
}

CFatCloneLogFile::CFatCloneLogFile(const Chaine& path, DDicoHandler* dico)
    : m_dico(dico), m_start(std::chrono::steady_clock::now()), m_file(std::fopen(path.GetString(), "a")) {
  if (m_file) std::fprintf(m_file, "\nQuarvel Export started on %s", LocalTime().GetString());
}

CFatCloneLogFile::~CFatCloneLogFile() {
  if (!m_file) return;
  std::fprintf(m_file, "Quarvel Export finished on %s\n", LocalTime().GetString());
  std::fclose(m_file);
}

Chaine CFatCloneLogFile::Elapsed() const {
  const long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count();
  Chaine text;
  text.Format("%02d:%02d:%02d.%03d", static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
              static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
  return text;
}

void CFatCloneLogFile::Log(const Chaine& message, const Chaine& text) {
  if (!m_file) return;
  std::fprintf(m_file, "\t[%s]", Elapsed().GetString());
  if (!text.IsEmpty()) std::fprintf(m_file, " '%s' ", text.GetString());
  std::fprintf(m_file, "%s\n", message.GetString());
  std::fflush(m_file);
}

bool CFatCloneLogFile::OnStatus(const EFatClone::Status& status) {
  if (status.tableId == 0) return true;
  if (status.tableId == m_lastTable && status.state == m_lastState) return true;
  m_lastState = status.state;
  if (status.tableId != m_lastTable) {
    m_lastTable = status.tableId;
    const DDico* dico = m_dico ? m_dico->GetDico() : nullptr;
    DRubricTable* rubric = nullptr;
    for (int i = 0; dico && !rubric && i < dico->GetNbRubrics(); ++i)
      if (dico->GetRubric(i) && dico->GetRubric(i)->GetAccelerator() == status.tableId) rubric = dico->GetRubric(i);
    m_table = rubric ? rubric->GetFileName() + " " : Chaine();
  }
  Chaine message;
  switch (status.state) {
    case EFatClone::kNotStarted:
      m_table.Empty();
      message = " Starting...";
      break;
    case EFatClone::kRunning: message = status.header + " (Running)"; break;
    case EFatClone::kCompleted:
      m_table.Empty();
      message = " Export completed.";
      break;
    case EFatClone::kCancelled: message = status.header + " (Canceled)"; break;
    case EFatClone::kError: message = status.header + " (Error)"; break;
    default: message = status.header + " (?]"; break;
  }
  Log(message, m_table);
  return true;
}

CFatCloneProgress::CFatCloneProgress() : CProgressClient(Texte(kCaption)) {}

bool CFatCloneProgress::OnStatus(const EFatClone::Status& status) {
  if (!m_started) {
    SetRange(0, 100);
    m_started = true;
  }
  if (status.percent != m_lastPercent) {
    SetPos(status.percent);
    m_lastPercent = status.percent;
  }
  if (status.header != m_lastHeader) {
    SetActionText(status.header, false);
    m_lastHeader = status.header;
  }
  m_cancel = IsCancelled() || m_cancel;
  return !m_cancel;
}
