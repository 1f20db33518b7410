#include "data/CFolder.h"

#include <unistd.h>

#include <filesystem>

#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "framework/quenti/EIniFile.h"
#include "framework/quenti/QuentiFiles.h"

namespace fs = std::filesystem;

namespace {

// The files of a fiscal-year folder, removed in this order; the engine's
// database files go with the table files.
constexpr const char* kFiscalYearFiles[] = {
    "*.btr", "*.db",  "*.db-wal", "*.db-shm", "*.dic", "*.zelktrad",    "*.ddf", "*.trn", "*.lck",
    "*.old", "*.new", "*.bdg",    "*.ist",    "*.ilk", "*.zelkfilters", "*.scc", "*.zip",
};

// A default no application name can equal.
const char kBadName[] = "$\001BadName\001$";

bool IsShiftDown() {
  EAppServices* app = EAppServices::Get();
  return app && app->IsShiftKeyDown();
}

bool IsEmptyFolder(const Chaine& folder) {
  std::error_code error;
  const std::string native = ToNativePath(folder);
  return fs::is_directory(native, error) && fs::is_empty(native, error) && !error;
}

bool HasSubFolder(const Chaine& folder) {
  std::error_code error;
  for (fs::directory_iterator it(ToNativePath(folder), error), end; !error && it != end; it.increment(error))
    if (it->is_directory(error) && !it->is_symlink(error)) return true;
  return false;
}

// Removes one file named by the dossier, to the trash or for good.
bool RemoveFile(const Chaine& path, bool toRecycleBin) {
  if (toRecycleBin) return MoveToTrash(path);
  std::error_code error;
  return fs::remove(ToNativePath(path), error) && !error;
}

// Removes an emptied folder; the process leaves it first when it is its
// current folder.
bool RemoveEmptyFolder(const Chaine& folder) {
  Chaine current = Chaine::GetCurrentDirectory();
  if (current.IsInside(folder) && ::chdir("/") != 0) return false;
  Chaine path(folder);
  path.RemoveTrailingSeparator();
  return ::rmdir(ToNativePath(path).c_str()) == 0;
}

// The wait cursor while it lives.
class WaitCursor {
 public:
  WaitCursor() : m_app(EAppServices::Get()) {
    if (m_app) m_app->ShowLongOperation(Chaine());
  }
  ~WaitCursor() {
    if (m_app) m_app->HideLongOperation();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  EAppServices* m_app;
};

}  // namespace

CFolder::CFolder() : EFolder(Chaine()) {}

CFolder::~CFolder() = default;

Chaine CFolder::ShortName() const {
  Chaine name;
  name.LoadString(kShortNameString);
  return name;
}

bool CFolder::Create(const Chaine& folder, const Chaine& name, uint16_t versionA, uint16_t versionB,
                     const Chaine& model) {
  Open(MakeIniPath(folder, name));
  if (!EFolder::Create(ShortName(), versionA, versionB, 0, model)) return false;
  m_created = true;
  return true;
}

void CFolder::GetFolderApplication(Chaine& application, const Chaine& def) {
  char buffer[128] = {};
  EIniFile* params = OpenFolderParams();
  if (params)
    params->GetPrivateProfileStringA("general", "Application", def.GetString(), buffer, sizeof buffer);
  CloseFolderParams();
  application = params ? Chaine(buffer) : def;
}

bool CFolder::IsFolderOfProgram() {
  Chaine application;
  GetFolderApplication(application, Chaine(kBadName));
  if (application.CompareNoCase(ShortName()) == 0) return true;
  Chaine related;
  if (!related.LoadString(kRelatedProgramString)) related.Empty();
  return !related.IsEmpty() && application.CompareNoCase(related) == 0;
}

bool CFolder::IsValidFolder(const Chaine& path, uint16_t version) {
  if (path.IsEmpty() || path.Find("*") >= 0 || !path.FileExists()) return false;
  Open(path);
  if (version != 0xFFFF && !IsFolderOfProgram()) return false;
  const uint16_t major = GetMajorVersion();
  return GetZelkKey() != 0 && major != 0 && (version == 0xFFFF || version >= major);
}

bool CFolder::GetFiscalYearFolder(Chaine& folder, int index) {
  Chaine application;
  GetFolderApplication(application, ShortName());
  return GetExerciceDirPath(application, index, folder);
}

int CFolder::GetLastFiscalYear() {
  Chaine application;
  GetFolderApplication(application, ShortName());
  return GetLastExercice(application);
}

bool CFolder::DeleteFiscalYearFiles(int index) {
  Chaine folder;
  if (!GetFiscalYearFolder(folder, index) || folder.IsEmpty()) return false;
  // The folder comes from the dossier's own parameter file: nothing outside
  // the dossier's folder is touched.
  if (!IsPathInsideFolder(folder, GetFolderPath())) return false;
  if (folder[folder.GetLength() - 1] != '/') folder += "/";
  const bool toRecycleBin = !IsShiftDown();

  for (const char* pattern : kFiscalYearFiles)
    if (!RecycleFiles(folder + pattern, toRecycleBin)) return false;

  bool result = true;
  if (!IsEmptyFolder(folder)) {
    Chaine format, question;
    format.LoadString(kUnknownFilesString);
    question.Format(format.GetString(), folder.GetString());
    const int answer =
        EAppServices::ShowTaskMessage(nullptr, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      Chaine(), EAppServices::kTaskIconInformation, 0);
    if (answer == EAppServices::kIdYes)
      result = toRecycleBin ? MoveToTrash(folder) : DelTree(folder, true);
    else
      result = false;
  }
  if (IsEmptyFolder(folder) && !RemoveEmptyFolder(folder)) result = false;
  return result;
}

bool CFolder::DeleteFolderFiles() {
  WaitCursor wait;
  const int last = GetLastFiscalYear();
  for (int index = 0; index <= last; ++index) {
    Chaine folder;
    if (GetFiscalYearFolder(folder, index) && !DeleteFiscalYearFiles(index)) return false;
  }
  const bool toRecycleBin = !IsShiftDown();
  if (!RemoveFile(GetPath(), toRecycleBin)) return false;
  const Chaine dossierFolder = GetFolderPath();
  if (!HasSubFolder(dossierFolder)) {
    const Chaine infos = GetInfosPath();
    if (infos.PathExists() && !RemoveFile(infos, toRecycleBin)) return false;
    if (IsEmptyFolder(dossierFolder)) RemoveEmptyFolder(dossierFolder);
  }
  return true;
}
