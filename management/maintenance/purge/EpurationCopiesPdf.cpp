#include "management/maintenance/purge/EpurationCopiesPdf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "base/Path.h"
#include "framework/quenti/EZipCmd.h"
#include "management/maintenance/purge/CSauvegardeEpuration.h"

EpurationCopiesPdf::~EpurationCopiesPdf() {
  if (m_folder.IsEmpty()) return;
  std::error_code error;
  std::filesystem::remove_all(ToNativePath(m_folder), error);
}

bool EpurationCopiesPdf::Prepare(const Chaine& dataFolder) {
  m_dataFolder = dataFolder;
  m_error.Empty();
  if (!m_folder.IsEmpty()) return true;
  if (dataFolder.IsEmpty()) return false;
  std::string pattern = ToNativePath(CombinePath(dataFolder, "Epuration-XXXXXX"));
  if (!::mkdtemp(pattern.data())) return false;
  m_folder = FromNativePath(pattern);
  return true;
}

bool EpurationCopiesPdf::IsWritten(const Chaine& path) {
  struct stat info {};
  return !path.IsEmpty() && ::lstat(ToNativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_size > 0;
}

Chaine EpurationCopiesPdf::ZipPdfCopies(const QDateTime& when) {
  m_error.Empty();
  if (m_folder.IsEmpty()) return Chaine();
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<EZipCmd::Entry> entries;
  for (const auto& entry : fs::directory_iterator(ToNativePath(m_folder), error)) {
    const fs::path& path = entry.path();
    if (entry.is_symlink(error) || !entry.is_regular_file(error) || path.extension() != ".pdf") continue;
    entries.push_back({FromNativePath(path.filename().string()), FromNativePath(path.string())});
  }
  if (error) {
    m_error = Chaine(error.message().c_str());
    return Chaine();
  }
  if (entries.empty()) return Chaine();
  SortEntries(entries);
  const Chaine zip =
      CSauvegardeEpuration::ReserverFichier(m_dataFolder, "Epuration" + CSauvegardeEpuration::FormatHorodatage(when));
  if (zip.IsEmpty()) {
    m_error = Chaine("Le fichier des copies PDF ne peut pas être créé.");
    return Chaine();
  }
  EZipCmd cmd(zip);
  cmd.SetMode(0600);
  for (const auto& entry : entries) cmd.AddFile(entry.name, entry.path);
  if (!cmd.dzip()) {
    m_error = cmd.GetError();
    // The name taken is given back; the copies stay in their folder.
    if (!IsWritten(zip)) ::unlink(ToNativePath(zip).c_str());
    return Chaine();
  }
  fs::remove_all(ToNativePath(m_folder), error);
  m_folder.Empty();
  return zip;
}
