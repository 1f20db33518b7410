#include "framework/barquel/ESaveEngine.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "framework/barquel/ESavedFiles.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/orvasse/EDbCopy.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ERecordLocks.h"
#include "framework/orvasse/ESchema.h"

namespace fs = std::filesystem;

namespace {

// Work folders of a restore inside the dossier folder; never saved. Each
// holds the archive unpacked and the dossier's files it replaces, moved
// aside.
constexpr const char* kWorkPrefix = ".restore-";
constexpr const char* kUnpacked = "archive";
constexpr const char* kAside = "dossier";

// What an entry takes on disk at the least, however small.
constexpr unsigned long long kBlock = 4096;

long long SystemFreeSpace(const char* path) {
  struct statvfs info;
  if (statvfs(path, &info) != 0) return -1;
  return static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_frsize);
}

int SystemSyncFileSystem(int fd) { return syncfs(fd); }

const ESaveEngine::FileOperations kSystemOperations = {SystemFreeSpace, SystemSyncFileSystem, std::rename};
const ESaveEngine::FileOperations* g_operations = &kSystemOperations;
const ESaveEngine::Limits* g_limits = &ESaveEngine::kLimits;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The journals SQLite may keep beside a database.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Files that a backup leaves out: the databases' journals (each database
// is saved as a copy), lock files and the work folders of a restore.
bool IsLeftOut(const fs::path& relative) {
  if (StartsWith(relative.begin()->string(), kWorkPrefix)) return true;
  const std::string name = relative.filename().string();
  for (const char* suffix : kJournalSuffixes)
    if (name == ESchema::kDatabaseFile + std::string(suffix)) return true;
  return relative.extension() == ".lck";
}

bool IsDatabaseName(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return name.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, ESchema::kDatabaseFile) == 0;
}

// A consistent copy of the database at `source` into the new file `target`,
// taken in one step so that it is one snapshot of the committed data.
bool SnapshotDatabase(const std::string& source, const std::string& target) {
  if (fs::path(source).filename() == ESchema::kConnectionFile) {
    Chaine why;
    std::unique_ptr<EDbDatabase> database =
        ESchema::OpenDatabase(FromNativePath(fs::path(source).parent_path().string()), false, why);
    return database && database->Backup(FromNativePath(target));
  }
  sqlite3* src = nullptr;
  sqlite3* dst = nullptr;
  bool ok = sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_open_v2(target.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(src, 10000);
    sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main");
    ok = backup != nullptr;
    if (ok) {
      int rc = sqlite3_backup_step(backup, -1);
      for (int tries = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 200; ++tries) {
        sqlite3_sleep(50);
        rc = sqlite3_backup_step(backup, -1);
      }
      ok = rc == SQLITE_DONE;
      ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
  }
  ok = sqlite3_close(dst) == SQLITE_OK && ok;
  sqlite3_close(src);
  return ok;
}

bool AddFile(zip_t* archive, const std::string& name, const std::string& path) {
  zip_source_t* source = zip_source_file(archive, path.c_str(), 0, -1);
  if (!source) return false;
  if (zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(source);
    return false;
  }
  return true;
}

// An entry name that stays inside the folder it is unpacked into: relative,
// no drive, no ".." among its elements (either separator).
bool IsSafeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  bool any = false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    const std::string element = name.substr(start, end - start);
    if (element == "..") return false;
    if (!element.empty() && element != ".") any = true;
    start = end + 1;
  }
  return any;
}

// Links, devices and pipes are never unpacked.
bool IsPlainEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) < 0) return false;
  if (system != ZIP_OPSYS_UNIX) return true;
  const mode_t type = (attributes >> 16) & S_IFMT;
  return type == 0 || type == S_IFREG || type == S_IFDIR;
}

bool IsDirectoryName(const std::string& name) { return name.back() == '/' || name.back() == '\\'; }

// A safe entry name that a backup writes: none of the files it leaves out.
bool IsBackupName(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  while (name.back() == '/') name.pop_back();
  return !IsLeftOut(fs::path(name).lexically_normal());
}

// Checks every entry against `limits` and `accept` (whether a safe name
// may be unpacked, and whether it holds a database); `unpacked` receives
// what they take once unpacked, each counted as whole blocks.
template <class Accept>
ESaveEngine::Result CheckEntriesOf(zip_t* archive, const ESaveEngine::Limits& limits, Accept accept,
                                   unsigned long long& unpacked, bool& database) {
  database = false;
  unpacked = 0;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return ESaveEngine::resultCannotRead;
  if (static_cast<unsigned long long>(count) > limits.maxEntries) return ESaveEngine::resultTooManyEntries;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
    zip_stat_t stat;
    if (!raw || zip_stat_index(archive, i, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
      return ESaveEngine::resultCannotRead;
    const std::string name = raw;
    if (!IsSafeName(name) || !IsPlainEntry(archive, i)) return ESaveEngine::resultUnsafeEntry;
    if (!accept(name, database)) return ESaveEngine::resultForeignEntry;
    if (stat.size > limits.maxEntrySize) return ESaveEngine::resultEntryTooLarge;
    const unsigned long long blocks = stat.size / kBlock + 1;
    unpacked = blocks > (~0ull - unpacked) / kBlock ? ~0ull : unpacked + blocks * kBlock;
  }
  return ESaveEngine::resultOk;
}

ESaveEngine::Result CheckEntries(zip_t* archive, unsigned long long& unpacked) {
  bool database = false;
  const ESaveEngine::Result result = CheckEntriesOf(
      archive, *g_limits,
      [](const std::string& name, bool& holdsDatabase) {
        if (!IsBackupName(name)) return false;
        if (IsDatabaseName(name)) holdsDatabase = true;
        return true;
      },
      unpacked, database);
  if (result != ESaveEngine::resultOk) return result;
  return database ? ESaveEngine::resultOk : ESaveEngine::resultNoDatabase;
}

// Unpacks entry `index` into the new file `target`, stopping at the first
// byte beyond what the entry says it holds.
ESaveEngine::Result Unpack(zip_t* archive, zip_uint64_t index, const fs::path& target) {
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) < 0) return ESaveEngine::resultCannotRead;
  zip_uint64_t left = stat.size;
  zip_file_t* entry = zip_fopen_index(archive, index, 0);
  if (!entry) return ESaveEngine::resultCannotRead;
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  ESaveEngine::Result result = fd >= 0 ? ESaveEngine::resultOk : ESaveEngine::resultCannotWrite;
  char buffer[65536];
  while (result == ESaveEngine::resultOk) {
    const zip_int64_t n = zip_fread(entry, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0) result = ESaveEngine::resultCannotRead;  // a read or checksum error
      break;
    }
    if (static_cast<zip_uint64_t>(n) > left) {
      result = ESaveEngine::resultSizeMismatch;
      break;
    }
    left -= n;
    for (zip_int64_t done = 0; result == ESaveEngine::resultOk && done < n;) {
      const ssize_t w = write(fd, buffer + done, static_cast<size_t>(n - done));
      if (w > 0)
        done += w;
      else
        result = ESaveEngine::resultCannotWrite;
    }
  }
  if (fd >= 0 && close(fd) != 0 && result == ESaveEngine::resultOk) result = ESaveEngine::resultCannotWrite;
  if (zip_fclose(entry) != 0 && result == ESaveEngine::resultOk) result = ESaveEngine::resultCannotRead;
  return result;
}

bool LooksLikeDatabase(const fs::path& path) {
  char header[16] = {};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = read(fd, header, sizeof header) == sizeof header;
  close(fd);
  return ok && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// Unpacks every entry below `work`, a new empty folder, then writes them
// to disk at once.
ESaveEngine::Result UnpackAll(zip_t* archive, const fs::path& work) {
  std::error_code error;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    std::string name = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
    const fs::path target = work / fs::path(name).relative_path();
    if (IsDirectoryName(name)) {
      fs::create_directories(target, error);
      if (error) return ESaveEngine::resultCannotWrite;
      continue;
    }
    fs::create_directories(target.parent_path(), error);
    if (error) return ESaveEngine::resultCannotWrite;
    const ESaveEngine::Result unpacked = Unpack(archive, i, target);
    if (unpacked != ESaveEngine::resultOk) return unpacked;
    if (IsDatabaseName(name) && !LooksLikeDatabase(target)) return ESaveEngine::resultNoDatabase;
  }
  const int fd = open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ESaveEngine::resultCannotWrite;
  const bool synced = g_operations->syncFileSystem(fd) == 0;
  close(fd);
  return synced ? ESaveEngine::resultOk : ESaveEngine::resultCannotWrite;
}

bool Rename(const fs::path& from, const fs::path& to) { return g_operations->rename(from.c_str(), to.c_str()) == 0; }

// The files and folders below `folder`, parents first, relative to it.
bool ListBelow(const fs::path& folder, std::vector<fs::path>& relatives) {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    relatives.push_back(it->path().lexically_relative(folder));
  return !error;
}

// Puts the unpacked files in place, all or nothing. Each file of the folder
// that an unpacked one replaces goes aside first (with the journals of a
// database it replaces), the folders missing are made, and nothing else of
// the folder is touched. When anything fails every move is undone and the
// folders made go: false then, with `stranded` telling that some of the
// folder's files could not come back from `aside`.
bool Swap(const fs::path& folder, const fs::path& work, const fs::path& aside, bool& stranded) {
  std::vector<fs::path> relatives, made;
  std::vector<std::pair<fs::path, fs::path>> moves;  // done, undone from the last
  std::error_code error, ignored;
  bool ok = ListBelow(work, relatives);
  const auto move = [&](const fs::path& from, const fs::path& to) {
    ok = Rename(from, to);
    if (ok) moves.emplace_back(from, to);
  };
  for (size_t i = 0; ok && i < relatives.size(); ++i) {
    const fs::path& relative = relatives[i];
    const fs::path target = folder / relative;
    const fs::file_status present = fs::symlink_status(target, ignored);
    if (fs::is_directory(work / relative, ignored)) {
      // A folder of the archive: merged into the folder's own; a file or a
      // link of that name makes the restore fail.
      if (fs::exists(present)) {
        ok = fs::is_directory(present);
      } else {
        ok = fs::create_directory(target, error);
        if (ok) made.push_back(target);
      }
      continue;
    }
    if (fs::is_directory(present)) {
      ok = false;
      break;
    }
    std::vector<fs::path> replaced;
    if (fs::exists(present)) replaced.push_back(relative);
    if (relative.filename() == ESchema::kDatabaseFile)
      for (const char* suffix : kJournalSuffixes) {
        fs::path journal = relative;
        journal += suffix;
        if (fs::exists(fs::symlink_status(folder / journal, ignored))) replaced.push_back(journal);
      }
    for (size_t j = 0; ok && j < replaced.size(); ++j) {
      fs::create_directories(aside / replaced[j].parent_path(), error);
      ok = !error;
      if (ok) move(folder / replaced[j], aside / replaced[j]);
    }
    if (ok) move(work / relative, target);
  }
  stranded = false;
  if (!ok) {
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
      stranded = !Rename(it->second, it->first) || stranded;
    for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ignored);
  }
  return ok;
}

// Takes the lock file of each data folder of the dossier (the folder itself
// and the folders below it that hold a database or a lock file) for
// exclusive use; `locks` receives the lock files opened, to close, and
// `created` those of them that this made, to remove when the restore does
// not take place. Stops at the first refusal or failure.
ESaveEngine::Result LockDataFolders(const fs::path& root, std::vector<int>& locks, std::vector<fs::path>& created) {
  std::vector<fs::path> folders;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->is_symlink(error)) continue;
    const fs::path name = it->path().filename();
    if (name == ESchema::kDatabaseFile || name == ESchema::kLockFile) folders.push_back(it->path().parent_path());
  }
  if (error) return ESaveEngine::resultCannotRead;
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const fs::path& folder : folders) {
    const fs::path file = folder / ESchema::kLockFile;
    const bool existed = fs::exists(fs::symlink_status(file, error));
    const int fd = ERecordLocks::OpenLockFile(FromNativePath(file.string()));
    if (fd < 0) return ESaveEngine::resultCannotWrite;
    locks.push_back(fd);
    if (!existed) created.push_back(file);
    if (!ERecordLocks::LockWhole(fd, true)) return ESaveEngine::resultInUse;
  }
  return ESaveEngine::resultOk;
}

// The work folder of a restore, with its two parts; empty when it could
// not be made.
fs::path MakeWorkFolder(const fs::path& folder) {
  std::string pattern = (folder / (std::string(kWorkPrefix) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return fs::path();
  const fs::path run(pattern);
  std::error_code error;
  if (fs::create_directory(run / kUnpacked, error) && fs::create_directory(run / kAside, error)) return run;
  fs::remove_all(run, error);
  return fs::path();
}

// Removes the work folders that a restore stopped before its end (killed)
// left in `root` while none of the dossier's files had gone aside: the
// archive unpacked alone. One holding the dossier's files, or anything
// this program does not make there, stays for the user to recover.
void RemoveStoppedRuns(const fs::path& root) {
  std::error_code error;
  std::vector<fs::path> stopped;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
    if (!StartsWith(entry.path().filename().string(), kWorkPrefix) || entry.is_symlink(error) ||
        !entry.is_directory(error))
      continue;
    bool ours = true;
    for (const fs::directory_entry& part : fs::directory_iterator(entry.path(), error)) {
      const std::string name = part.path().filename().string();
      ours = ours && (name == kUnpacked || name == kAside) && !part.is_symlink(error) && part.is_directory(error);
    }
    // Folders alone on the dossier's side: none of its files went aside.
    for (auto it = fs::recursive_directory_iterator(entry.path() / kAside, error);
         ours && !error && it != fs::recursive_directory_iterator(); it.increment(error))
      ours = !it->is_symlink(error) && it->is_directory(error);
    if (ours && !error) stopped.push_back(entry.path());
    error.clear();
  }
  for (const fs::path& run : stopped) fs::remove_all(run, error);
}

// The databases unpacked into `work` whose data folder in `root` is served
// by PostgreSQL (a connection file) go back to the server: each server
// dossier's tables are replaced by the unpacked ones inside a transaction
// left open in `servers`, committed once the files are in place (rolled
// back when the servers go unused), and the unpacked file leaves `work`,
// so that the folder keeps its connection file and no database file.
ESaveEngine::Result ToServers(const fs::path& root, const fs::path& work,
                              std::vector<std::unique_ptr<EDbDatabase>>& servers) {
  std::vector<fs::path> relatives;
  if (!ListBelow(work, relatives)) return ESaveEngine::resultCannotRead;
  for (const fs::path& relative : relatives) {
    if (relative.filename() != ESchema::kDatabaseFile) continue;
    const Chaine folder = FromNativePath((root / relative.parent_path()).string());
    if (!ESchema::IsServerFolder(folder)) continue;
    Chaine why;
    std::unique_ptr<EDbDatabase> server = ESchema::OpenDatabase(folder, false, why);
    if (!server) return ESaveEngine::resultCannotWrite;
    std::unique_ptr<EDbDatabase> file = ESchema::OpenDatabase(FromNativePath((work / relative.parent_path()).string()),
                                                              false, why);
    if (!file || !server->Begin()) return ESaveEngine::resultCannotWrite;
    servers.push_back(std::move(server));
    EDbDatabase& target = *servers.back();
    bool ok = true;
    for (const EDbStoredTable& table : target.StoredTables()) ok = ok && target.DropTable(table.name);
    std::string error;
    ok = ok && EDbCopy(*file, target, nullptr, error);
    file.reset();
    if (!ok) return ESaveEngine::resultCannotWrite;
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      fs::remove(work / (relative.string() + suffix), ignored);
  }
  return ESaveEngine::resultOk;
}

}  // namespace

const ESaveEngine::FileOperations& ESaveEngine::GetFileOperations() { return *g_operations; }

const ESaveEngine::Limits& ESaveEngine::GetLimits() { return *g_limits; }

void ESaveEngine::SetLimits(const Limits* limits) { g_limits = limits ? limits : &kLimits; }

void ESaveEngine::SetFileOperations(const FileOperations* operations) {
  g_operations = operations ? operations : &kSystemOperations;
}

void ESaveEngine::RemoveStoppedRestores(const Chaine& folder) {
  const fs::path root(ToNativePath(DossierFolder(folder)));
  std::error_code error;
  bool any = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, error))
    any = any || StartsWith(entry.path().filename().string(), kWorkPrefix);
  if (!any) return;
  // Under the dossier's exclusive use, as a restore works: never while
  // another program restores into it or has it open.
  std::vector<int> locks;
  std::vector<fs::path> lockFilesMade;
  if (LockDataFolders(root, locks, lockFilesMade) == resultOk) RemoveStoppedRuns(root);
  for (int lock : locks) close(lock);
  for (const fs::path& file : lockFilesMade) fs::remove(file, error);
}

Chaine ESaveEngine::DossierFolder(const Chaine& path) {
  // A path that does not exist names the folder to make, never its parent.
  return path.FileExists() ? path.GetDirectory() : path;
}

ESaveEngine::Destination ESaveEngine::GetDestination(const Chaine& folder) {
  const fs::path root(ToNativePath(folder));
  std::error_code error;
  const fs::file_status status = fs::status(root, error);
  if (!fs::exists(status)) {
    // A link that leads nowhere is something there all the same.
    const bool link = fs::exists(fs::symlink_status(root, error));
    return link || folder.IsEmpty() ? destinationOther : destinationNew;
  }
  if (!fs::is_directory(status)) return destinationOther;
  bool empty = true, parameters = false, database = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
    empty = false;
    if (entry.is_regular_file(error)) {
      parameters = parameters || entry.path().extension() == EFolder::kIniExtension;
      database = database || entry.path().filename() == ESchema::kDatabaseFile ||
                 entry.path().filename() == ESchema::kConnectionFile;
    } else if (!database && entry.is_directory(error) && !entry.is_symlink(error)) {
      // A data folder on a server holds its connection file instead.
      database = fs::is_regular_file(entry.path() / ESchema::kDatabaseFile, error) ||
                 fs::is_regular_file(entry.path() / ESchema::kConnectionFile, error);
    }
  }
  if (error) return destinationOther;
  if (empty) return destinationEmpty;
  return parameters && database ? destinationDossier : destinationOther;
}

ESaveEngine::Result ESaveEngine::Backup(const Chaine& folder, const Chaine& archive, ESavedFiles* saved) {
  return Backup(folder, archive, saved, Progress());
}

namespace {

// What libzip tells of the writing of a backup, passed on to its progress.
struct SaveEngineProgressState {
  const ESaveEngine::Progress* progress;
  bool cancelled = false;
  int last = -1;
};

void SaveEngineOnZipProgress(zip_t*, double done, void* data) {
  auto* state = static_cast<SaveEngineProgressState*>(data);
  const int percent = static_cast<int>(done * 100.0);
  if (state->cancelled || percent <= state->last) return;
  state->last = percent;
  if (!(*state->progress)(percent)) state->cancelled = true;
}

int SaveEngineOnZipCancel(zip_t*, void* data) {
  auto* state = static_cast<SaveEngineProgressState*>(data);
  if (!state->cancelled && !(*state->progress)(state->last < 0 ? 0 : state->last)) state->cancelled = true;
  return state->cancelled ? 1 : 0;
}

}  // namespace

ESaveEngine::Result ESaveEngine::Backup(const Chaine& folder, const Chaine& archive, ESavedFiles* saved,
                                        const Progress& progress) {
  const fs::path root(ToNativePath(folder));
  std::error_code error;
  const fs::path archivePath = fs::absolute(fs::path(ToNativePath(archive)), error);
  // The databases (the dossier's fiscal years), the other files and the
  // folders, by their names in the archive.
  std::vector<std::pair<std::string, fs::path>> databases, files;
  std::vector<std::string> folders;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const fs::path relative = it->path().lexically_relative(root);
    if (IsLeftOut(relative)) {
      if (it->is_directory(error)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink(error)) continue;
    if (it->is_directory(error))
      folders.push_back(relative.generic_string() + "/");
    else if (!it->is_regular_file(error) || fs::absolute(it->path(), error) == archivePath)
      continue;
    else if (relative.filename() == ESchema::kDatabaseFile)
      databases.emplace_back(relative.generic_string(), it->path());
    else if (relative.filename() == ESchema::kConnectionFile)
      // A data folder on a server: its tables saved as the SQLite database
      // of the folder, which opens as a dossier of its own once restored
      // elsewhere, and goes back to the server restored over the folder.
      databases.emplace_back((relative.parent_path() / ESchema::kDatabaseFile).generic_string(), it->path());
    else
      files.emplace_back(relative.generic_string(), it->path());
  }
  if (error) return resultCannotRead;
  if (databases.empty()) return resultNoDatabase;

  // Each database is saved as a copy taken now, written beside the archive
  // and gone once the archive is closed.
  Result result = resultOk;
  std::vector<Chaine> copies;
  for (size_t i = 0; result == resultOk && i < databases.size(); ++i) {
    copies.push_back(Chaine::GetTempFileNameIn(FromNativePath(archivePath.parent_path().string()), "tralon"));
    if (copies.back().IsEmpty())
      result = resultCannotWrite;
    else if (!SnapshotDatabase(databases[i].second.string(), ToNativePath(copies.back())))
      result = resultCannotRead;
  }

  // libzip writes the archive aside and renames it at the close: an older
  // archive of that name stays until the new one is complete.
  int zipError = 0;
  zip_t* zip = result == resultOk ? zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zipError) : nullptr;
  if (result == resultOk && !zip) result = resultCannotWrite;
  SaveEngineProgressState progressState{&progress};
  if (zip && progress) {
    if (!progress(0)) progressState.cancelled = true;
    zip_register_progress_callback_with_state(zip, 0.01, SaveEngineOnZipProgress, nullptr, &progressState);
    zip_register_cancel_callback_with_state(zip, SaveEngineOnZipCancel, nullptr, &progressState);
  }
  if (zip) {
    bool ok = true;
    for (size_t i = 0; ok && i < folders.size(); ++i) ok = zip_dir_add(zip, folders[i].c_str(), 0) >= 0;
    for (size_t i = 0; ok && i < databases.size(); ++i) ok = AddFile(zip, databases[i].first, ToNativePath(copies[i]));
    for (size_t i = 0; ok && i < files.size(); ++i) ok = AddFile(zip, files[i].first, files[i].second.string());
    ok = ok && !progressState.cancelled;
    if (ok && zip_close(zip) == 0) {
      if (saved) {
        for (const auto& database : databases) saved->Add(FromNativePath(database.first));
        for (const auto& file : files) saved->Add(FromNativePath(file.first));
      }
    } else {
      zip_discard(zip);
      result = progressState.cancelled ? resultCancelled : resultCannotWrite;
    }
  }
  for (const Chaine& copy : copies)
    if (!copy.IsEmpty()) fs::remove(ToNativePath(copy), error);
  return result;
}

ESaveEngine::Result ESaveEngine::UnpackFiles(const Chaine& archive, const Chaine& folder, const Limits& limits,
                                             const std::function<bool(const std::string&)>& accept) {
  int zipError = 0;
  zip_t* zip = zip_open(ToNativePath(archive).c_str(), ZIP_RDONLY, &zipError);
  if (!zip) return resultCannotRead;
  unsigned long long unpacked = 0;
  bool database = false;
  Result result = CheckEntriesOf(
      zip, limits,
      [&accept](const std::string& name, bool&) {
        return name.find_first_of("/\\") == std::string::npos && name != "." && accept(name);
      },
      unpacked, database);
  const fs::path target(ToNativePath(folder));
  if (result == resultOk) {
    const long long free = g_operations->freeSpace(target.c_str());
    if (free < 0 || unpacked > static_cast<unsigned long long>(free) ||
        static_cast<unsigned long long>(free) - unpacked < kSpaceMargin)
      result = resultNoSpace;
  }
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; result == resultOk && i < count; ++i)
    result = Unpack(zip, static_cast<zip_uint64_t>(i), target / zip_get_name(zip, i, ZIP_FL_ENC_RAW));
  zip_discard(zip);
  return result;
}

ESaveEngine::Result ESaveEngine::CheckArchive(const Chaine& archive) {
  int zipError = 0;
  zip_t* zip = zip_open(ToNativePath(archive).c_str(), ZIP_RDONLY, &zipError);
  if (!zip) return resultCannotRead;
  unsigned long long unpacked = 0;
  const Result result = CheckEntries(zip, unpacked);
  zip_discard(zip);
  return result;
}

ESaveEngine::Result ESaveEngine::Restore(const Chaine& archive, const Chaine& folder) {
  int zipError = 0;
  zip_t* zip = zip_open(ToNativePath(archive).c_str(), ZIP_RDONLY, &zipError);
  if (!zip) return resultCannotRead;
  unsigned long long unpacked = 0;
  Result result = CheckEntries(zip, unpacked);
  if (result != resultOk) {
    zip_discard(zip);
    return result;
  }

  const Destination destination = GetDestination(folder);
  if (destination == destinationOther) {
    zip_discard(zip);
    return resultNotEmpty;
  }
  std::error_code error;
  fs::path root = fs::absolute(fs::path(ToNativePath(folder)), error).lexically_normal();
  if (root.filename().empty()) root = root.parent_path();
  // A new folder is made with the folders missing above it; the first of
  // them goes again when the restore fails.
  fs::path made;
  if (destination == destinationNew) {
    made = root;
    while (made.has_parent_path() && made.parent_path() != made &&
           !fs::exists(fs::symlink_status(made.parent_path(), error)))
      made = made.parent_path();
    fs::create_directories(root, error);
    if (error) {
      fs::remove_all(made, error);
      zip_discard(zip);
      return resultCannotWrite;
    }
  }
  // Exclusive use of every database of the dossier for the whole
  // replacement: refused while any program (this one included) has one
  // of them open.
  std::vector<int> locks;
  std::vector<fs::path> lockFilesMade;
  result = LockDataFolders(root, locks, lockFilesMade);
  if (result == resultOk) {
    // The dossier's own files only move aside: the unpacked ones need room
    // of their own.
    const long long free = g_operations->freeSpace(root.c_str());
    if (free < 0)
      result = resultCannotRead;
    else if (unpacked > static_cast<unsigned long long>(free) ||
             static_cast<unsigned long long>(free) - unpacked < kSpaceMargin)
      result = resultNoSpace;
  }

  if (result == resultOk) RemoveStoppedRuns(root);
  const fs::path run = result == resultOk ? MakeWorkFolder(root) : fs::path();
  const fs::path work = run.empty() ? fs::path() : run / kUnpacked;
  const fs::path aside = run.empty() ? fs::path() : run / kAside;
  if (result == resultOk && run.empty()) result = resultCannotWrite;
  if (result == resultOk) result = UnpackAll(zip, work);
  std::vector<std::unique_ptr<EDbDatabase>> servers;
  if (result == resultOk) result = ToServers(root, work, servers);
  bool stranded = false;
  if (result == resultOk && !Swap(root, work, aside, stranded)) result = resultCannotWrite;
  // The server dossiers' tables with the files: a commit that fails leaves
  // the server as it was.
  for (size_t i = 0; result == resultOk && i < servers.size(); ++i)
    if (!servers[i]->Commit()) result = resultCannotWrite;
  servers.clear();
  if (!work.empty()) fs::remove_all(work, error);
  // Dossier files that could not be put back stay where they are, for
  // the user to recover.
  if (!run.empty() && !stranded) fs::remove_all(run, error);
  zip_discard(zip);
  for (int lock : locks) close(lock);
  // A restore that did not take place leaves no lock file it made.
  if (result != resultOk && !stranded)
    for (const fs::path& file : lockFilesMade) fs::remove(file, error);
  if (result != resultOk && !made.empty() && !stranded) fs::remove_all(made, error);
  return result;
}
