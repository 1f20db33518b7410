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
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "framework/barquel/ESavedFiles.h"
#include "framework/orvasse/ERecordLocks.h"
#include "framework/orvasse/ESchema.h"

namespace fs = std::filesystem;

namespace {

// Work folders of a restore inside the dossier folder; never saved.
constexpr const char* kWorkPrefix = ".restore-";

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

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Files that a backup leaves out: the databases' journals (each database
// is saved as a copy), lock files and the work folders of a restore.
bool IsLeftOut(const fs::path& relative) {
  if (StartsWith(relative.begin()->string(), kWorkPrefix)) return true;
  const std::string name = relative.filename().string();
  const std::string db = ESchema::kDatabaseFile;
  if (name == db + "-wal" || name == db + "-shm" || name == db + "-journal") return true;
  return relative.extension() == ".lck";
}

bool IsDatabaseName(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return name.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, ESchema::kDatabaseFile) == 0;
}

// A consistent copy of the database at `source` into the new file `target`,
// taken in one step so that it is one snapshot of the committed data.
bool SnapshotDatabase(const std::string& source, const std::string& target) {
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

// Checks every entry; `unpacked` receives what they take once unpacked,
// each counted as whole blocks.
ESaveEngine::Result CheckEntries(zip_t* archive, unsigned long long& unpacked) {
  bool database = false;
  unpacked = 0;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
    zip_stat_t stat;
    if (!raw || zip_stat_index(archive, i, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
      return ESaveEngine::resultCannotRead;
    const std::string name = raw;
    if (!IsSafeName(name) || !IsPlainEntry(archive, i)) return ESaveEngine::resultUnsafeEntry;
    if (!IsBackupName(name)) return ESaveEngine::resultForeignEntry;
    if (IsDatabaseName(name)) database = true;
    const unsigned long long blocks = stat.size / kBlock + 1;
    unpacked = blocks > (~0ull - unpacked) / kBlock ? ~0ull : unpacked + blocks * kBlock;
  }
  return database ? ESaveEngine::resultOk : ESaveEngine::resultNoDatabase;
}

// Unpacks entry `index` into the new file `target`, refusing more data than
// the entry says it holds.
bool Unpack(zip_t* archive, zip_uint64_t index, const fs::path& target) {
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) < 0) return false;
  zip_uint64_t left = stat.size;
  zip_file_t* entry = zip_fopen_index(archive, index, 0);
  if (!entry) return false;
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  bool ok = fd >= 0;
  char buffer[65536];
  while (ok) {
    const zip_int64_t n = zip_fread(entry, buffer, sizeof buffer);
    if (n <= 0) {
      ok = n == 0;  // -1: a read or checksum error
      break;
    }
    ok = static_cast<zip_uint64_t>(n) <= left;
    left -= ok ? n : 0;
    for (zip_int64_t done = 0; ok && done < n;) {
      const ssize_t w = write(fd, buffer + done, static_cast<size_t>(n - done));
      ok = w > 0;
      if (ok) done += w;
    }
  }
  if (fd >= 0) ok = close(fd) == 0 && ok;
  ok = zip_fclose(entry) == 0 && ok;
  return ok;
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
    if (error || !Unpack(archive, i, target)) return ESaveEngine::resultCannotWrite;
    if (IsDatabaseName(name) && !LooksLikeDatabase(target)) return ESaveEngine::resultNoDatabase;
  }
  const int fd = open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ESaveEngine::resultCannotWrite;
  const bool synced = g_operations->syncFileSystem(fd) == 0;
  close(fd);
  return synced ? ESaveEngine::resultOk : ESaveEngine::resultCannotWrite;
}

bool Rename(const fs::path& from, const fs::path& to) { return g_operations->rename(from.c_str(), to.c_str()) == 0; }

std::vector<fs::path> Names(const fs::path& folder, const fs::path& skip1, const fs::path& skip2) {
  std::vector<fs::path> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.path() == skip1 || entry.path() == skip2) continue;
    if (entry.path().filename() == ESchema::kLockFile) continue;
    names.push_back(entry.path().filename());
  }
  return names;
}

// Puts the unpacked files in place of the dossier's, all or nothing: the
// dossier's files go aside first and come back when anything fails. False
// when they did not go in; `stranded` then tells that some of the
// dossier's files could not come back from `aside`.
bool Swap(const fs::path& folder, const fs::path& work, const fs::path& aside, bool& stranded) {
  std::vector<fs::path> movedAside, movedIn;
  bool ok = true;
  for (const fs::path& name : Names(folder, work, aside)) {
    ok = Rename(folder / name, aside / name);
    if (!ok) break;
    movedAside.push_back(name);
  }
  if (ok) {
    for (const fs::path& name : Names(work, fs::path(), fs::path())) {
      ok = Rename(work / name, folder / name);
      if (!ok) break;
      movedIn.push_back(name);
    }
  }
  stranded = false;
  if (!ok) {
    for (const fs::path& name : movedIn) stranded = !Rename(folder / name, work / name) || stranded;
    for (const fs::path& name : movedAside) stranded = !Rename(aside / name, folder / name) || stranded;
  }
  return ok;
}

// Takes the lock file of each data folder of the dossier (the folder itself
// and the folders below it that hold a database or a lock file) for
// exclusive use; `locks` receives the lock files opened, to close. Stops at
// the first refusal or failure.
ESaveEngine::Result LockDataFolders(const fs::path& root, std::vector<int>& locks) {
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
    const int fd = ERecordLocks::OpenLockFile(FromNativePath((folder / ESchema::kLockFile).string()));
    if (fd < 0) return ESaveEngine::resultCannotWrite;
    locks.push_back(fd);
    if (!ERecordLocks::LockWhole(fd, true)) return ESaveEngine::resultInUse;
  }
  return ESaveEngine::resultOk;
}

fs::path MakeWorkFolder(const fs::path& folder) {
  std::string pattern = (folder / (std::string(kWorkPrefix) + "XXXXXX")).string();
  return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

}  // namespace

const ESaveEngine::FileOperations& ESaveEngine::GetFileOperations() { return *g_operations; }

void ESaveEngine::SetFileOperations(const FileOperations* operations) {
  g_operations = operations ? operations : &kSystemOperations;
}

Chaine ESaveEngine::DossierFolder(const Chaine& path) {
  if (path.IsEmpty() || path.IsDirectory()) return path;
  return path.GetDirectory();
}

ESaveEngine::Result ESaveEngine::Backup(const Chaine& folder, const Chaine& archive, ESavedFiles* saved) {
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
  if (zip) {
    bool ok = true;
    for (size_t i = 0; ok && i < folders.size(); ++i) ok = zip_dir_add(zip, folders[i].c_str(), 0) >= 0;
    for (size_t i = 0; ok && i < databases.size(); ++i) ok = AddFile(zip, databases[i].first, ToNativePath(copies[i]));
    for (size_t i = 0; ok && i < files.size(); ++i) ok = AddFile(zip, files[i].first, files[i].second.string());
    if (ok && zip_close(zip) == 0) {
      if (saved) {
        for (const auto& database : databases) saved->Add(FromNativePath(database.first));
        for (const auto& file : files) saved->Add(FromNativePath(file.first));
      }
    } else {
      zip_discard(zip);
      result = resultCannotWrite;
    }
  }
  for (const Chaine& copy : copies)
    if (!copy.IsEmpty()) fs::remove(ToNativePath(copy), error);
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

  const fs::path root(ToNativePath(folder));
  std::error_code error;
  fs::create_directories(root, error);
  // Exclusive use of every database of the dossier for the whole
  // replacement: refused while any program (this one included) has one
  // of them open.
  std::vector<int> locks;
  result = LockDataFolders(root, locks);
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

  const fs::path work = result == resultOk ? MakeWorkFolder(root) : fs::path();
  const fs::path aside = work.empty() ? fs::path() : MakeWorkFolder(root);
  if (result == resultOk && aside.empty()) result = resultCannotWrite;
  if (result == resultOk) result = UnpackAll(zip, work);
  bool stranded = false;
  if (result == resultOk && !Swap(root, work, aside, stranded)) result = resultCannotWrite;
  if (!work.empty()) fs::remove_all(work, error);
  // Dossier files that could not be put back stay where they are, for
  // the user to recover.
  if (!aside.empty() && !stranded) fs::remove_all(aside, error);
  zip_discard(zip);
  for (int lock : locks) close(lock);
  return result;
}
