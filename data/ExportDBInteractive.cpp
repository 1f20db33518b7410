#include "data/ExportDBInteractive.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/NativePath.h"
#include "base/Path.h"
#include "base/StringText.h"
#include "data/ExportSource.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/EZipCmd.h"
#include "framework/quenti/QuentiFolders.h"

namespace {

enum : unsigned {
  kExportDbNoSource = 64770,   // "Aucune table à exporter."
  kExportDbNoTable = 64771,    // "La table %s n'a pas pu être lue."
  kExportDbCannotWrite = 64772,  // "Le fichier %s n'a pas pu être écrit."
};

// The share of the progress that the CSV texts take; the compression
// takes the rest.
constexpr int kExportDbTextShare = 70;
// How often a table whose count is unknown is asked its percentage.
constexpr long kExportDbPercentEvery = 1000;

// A private folder of the temporary folder, removed with the object.
class ExportDbWorkFolder {
 public:
  ExportDbWorkFolder() {
    std::string name = ToNativePath(GetTempAppDirectory()) + "export-XXXXXX";
    if (::mkdtemp(name.data())) m_path = name;
  }
  ~ExportDbWorkFolder() {
    std::error_code error;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
  }
  ExportDbWorkFolder(const ExportDbWorkFolder&) = delete;
  ExportDbWorkFolder& operator=(const ExportDbWorkFolder&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace

// --- the tables of an export ----------------------------------------------------------------

ExportSourceDataBase::ExportSourceDataBase() = default;
ExportSourceDataBase::~ExportSourceDataBase() = default;

void ExportSourceDataBase::AddTable(ExportSourceTable* table, const void*) {
  if (table) m_tables.emplace_back(table);
}

int BuildExportSourceDataBase(ExportSourceDataBase& base, DDico* dico, uint32_t tableId, const Chaine& folder) {
  if (!dico) return -1;
  std::vector<DRubricTable*> rubrics;
  {
    DDicoHandler* handler = dico->GetDicoHandler();
    if (handler) handler->Lock(1);
    for (int i = 0; i < dico->GetNbRubrics(); ++i) {
      DRubricTable* rubric = dico->GetRubric(i);
      if (rubric && (tableId == 0 || rubric->GetAccelerator() == tableId) &&
          !(rubric->GetFlags() & kExportTableNotOffered))
        rubrics.push_back(rubric);
    }
    if (handler) handler->UnLock(1);
  }
  // The database that holds the dossier's tables: the test of a table's
  // "file" is whether the database has it.
  std::unique_ptr<EDbDatabase> other;
  EDbDatabase* database = nullptr;
  Chaine path;
  if (folder.IsEmpty()) {
    ESchema* schema = ESchema::GetCurrent();
    database = schema ? schema->GetDatabase() : nullptr;
  } else {
    Chaine why;
    other = ESchema::OpenDatabase(folder, false, why);
    database = other.get();
    path = CombinePath(folder, ESchema::kDatabaseFile);
  }
  if (!database) return -1;
  for (DRubricTable* rubric : rubrics) {
    if (rubric->GetFileName().IsEmpty() || !database->TableExists(rubric->GetFileName())) continue;
    auto* table = new ExportEData(rubric, false, path);
    base.AddTable(table, nullptr);
    if (table->IsError() != 0) return table->IsError();
  }
  return 0;
}

// --- the export -----------------------------------------------------------------------------

ExportDBInteractive::ExportDBInteractive() = default;
ExportDBInteractive::~ExportDBInteractive() = default;

void ExportDBInteractive::SetSource(DDico* dico, uint32_t tableId, const Chaine& folder) {
  m_dico = dico;
  m_tableId = tableId;
  m_folder = folder;
}

void ExportDBInteractive::SetDestination(const Chaine& path) { m_destination = path; }

int ExportDBInteractive::FillSource(ExportSourceDataBase& base, DDico* dico, uint32_t tableId, const Chaine& folder) {
  return BuildExportSourceDataBase(base, dico, tableId, folder);
}

void ExportDBInteractive::ShowError(const Chaine&) {}

bool ExportDBInteractive::SetPercentage(int) { return true; }

bool ExportDBInteractive::Fail(const Chaine& text, bool showErrors) {
  m_error = text;
  if (showErrors && !m_cancelled) ShowError(text);
  return false;
}

bool ExportDBInteractive::Progress(int percent) {
  if (percent == m_percent) return !m_cancelled;
  m_percent = percent;
  if (!SetPercentage(percent)) m_cancelled = true;
  return !m_cancelled;
}

bool ExportDBInteractive::Run(bool showErrors) {
  m_error.Empty();
  m_cancelled = false;
  m_tables = 0;
  m_percent = -1;
  if (m_destination.IsEmpty()) return Fail(Texte(kExportDbNoSource), showErrors);
  ExportSourceDataBase base;
  const int code = FillSource(base, m_dico, m_tableId, m_folder);
  if (code != 0 || base.GetCount() == 0) {
    Chaine text;
    if (code != 0 && base.GetCount() > 0)
      text.FormatId(kExportDbNoTable, base.GetTable(base.GetCount() - 1).GetTitle());
    else
      text = Texte(kExportDbNoSource);
    return Fail(text, showErrors);
  }
  Chaine cannotWrite;
  cannotWrite.FormatId(kExportDbCannotWrite, m_destination);
  ExportDbWorkFolder work;
  if (work.Path().empty()) return Fail(cannotWrite, showErrors);
  if (!Progress(0)) return Fail(Chaine(), showErrors);

  EZipCmd zip(m_destination);
  zip.SetMode(0600);
  const int count = base.GetCount();
  for (int i = 0; i < count; ++i) {
    ExportSourceTable& table = base.GetTable(i);
    const std::string file = work.Path() + "/" + std::to_string(i) + ".csv";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return Fail(cannotWrite, showErrors);
    const std::vector<int> fields = ExportWritableFields(table);
    std::string line = ExportTitleLine(table, fields);
    bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    // The progress from the records written against the quick count; the
    // table's own percentage, which counts, only now and then.
    const long records = table.GetRecordCount();
    long record = 0;
    for (bool more = written && table.MoveFirst(); more && written; more = table.MoveNext(), ++record) {
      line = ExportRecordLine(table, fields);
      written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
      int done = -1;
      if (records > 0)
        done = static_cast<int>(std::min<long>(record * 100 / records, 100));
      else if (record % kExportDbPercentEvery == 0)
        done = std::max(0, std::min(table.GetPercentage(), 100));
      if (done >= 0 && !Progress((i * 100 + done) * kExportDbTextShare / (count * 100))) {
        std::fclose(out);
        return Fail(Chaine(), showErrors);
      }
    }
    if (std::fclose(out) != 0) written = false;
    if (!written) return Fail(cannotWrite, showErrors);
    zip.AddFile(table.GetFileName() + ".csv", FromNativePath(file));
    if (!Progress((i + 1) * kExportDbTextShare / count)) return Fail(Chaine(), showErrors);
  }
  zip.SetProgress([this](double done) {
    return Progress(kExportDbTextShare + static_cast<int>(done * (100 - kExportDbTextShare)));
  });
  if (!zip.dzip()) return Fail(cannotWrite, showErrors);
  m_tables = count;
  return true;
}
