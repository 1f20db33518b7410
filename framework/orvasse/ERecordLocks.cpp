#include "framework/orvasse/ERecordLocks.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "base/NativePath.h"

namespace {

// The byte of a lock file that stands for the use of its table.
constexpr off_t kUseByte = 0;
// The lock file's bytes mapped for the count of locks taken.
constexpr off_t kCountPage = 4096;

bool SetLock(int fd, short type, off_t start, off_t length, bool wait) {
  if (fd < 0) return true;  // locks of this process alone: no other one to ask
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  lock.l_pid = 0;  // required by open-file-description locks
  int rc;
  do {
    rc = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
  } while (rc == -1 && errno == EINTR);
  return rc == 0;
}

}  // namespace

std::unique_ptr<ERecordLocks> ERecordLocks::InThisProcess() {
  auto locks = std::make_unique<ERecordLocks>(Chaine());
  locks->m_inThisProcess = true;
  return locks;
}

ERecordLocks::~ERecordLocks() {
  ReleaseRetained();
  for (auto& [name, file] : m_files) {
    if (file.taken) munmap(file.taken, kCountPage);
    if (file.fd >= 0) close(file.fd);
  }
}

int ERecordLocks::OpenLockFile(const Chaine& path) {
  return open(ToNativePath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

bool ERecordLocks::LockWhole(int fd, bool exclusive) {
  // Byte 0 stands for the whole file; record locks use their own files.
  return fd >= 0 && SetLock(fd, exclusive ? F_WRLCK : F_RDLCK, 0, 1, false);
}

bool ERecordLocks::IsFileName(const Chaine& file) {
  const std::string_view name(file.GetString(), file.GetLength());
  return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

ERecordLocks::File* ERecordLocks::FileOf(const Chaine& file) {
  if (!IsFileName(file)) return nullptr;
  File& entry = m_files[file];
  if (entry.fd >= 0 || m_inThisProcess) return &entry;
  entry.fd = OpenLockFile(m_folder + "/" + file + ".lck");
  if (entry.fd < 0) return nullptr;
  // The file only ever grows, so that the mapping of every process stays
  // within it.
  struct stat info {};
  if (fstat(entry.fd, &info) == 0 && (info.st_size >= kCountPage || ftruncate(entry.fd, kCountPage) == 0)) {
    void* mapped = mmap(nullptr, kCountPage, PROT_READ | PROT_WRITE, MAP_SHARED, entry.fd, 0);
    if (mapped != MAP_FAILED) entry.taken = static_cast<uint32_t*>(mapped);
  }
  return &entry;
}

void ERecordLocks::CountTaken(File& entry, int change) {
  if (entry.taken) __atomic_add_fetch(entry.taken, static_cast<uint32_t>(change), __ATOMIC_SEQ_CST);
}

bool ERecordLocks::Lock(const Chaine& file, int64_t pos, bool wait) {
  std::unique_lock<std::mutex> guard(m_mutex);
  File* entry = FileOf(file);
  if (!entry || pos <= kUseByte) return false;
  int& holders = entry->holders[pos];
  if (holders > 0) {
    ++holders;
    return true;
  }
  if (entry->retained.erase(pos)) {
    holders = 1;
    return true;
  }
  const int fd = entry->fd;
  CountTaken(*entry, 1);  // counted before it is taken, so that no write misses it
  if (wait) guard.unlock();  // another table of this process may release meanwhile
  bool locked = SetLock(fd, F_WRLCK, pos, 1, wait);
  if (wait) guard.lock();
  int& count = m_files[file].holders[pos];
  if (!locked) {
    CountTaken(*entry, -1);
    if (count == 0) m_files[file].holders.erase(pos);
    return false;
  }
  if (count > 0) CountTaken(*entry, -1);  // taken meanwhile by another table of this process
  ++count;
  return true;
}

void ERecordLocks::Unlock(const Chaine& file, int64_t pos) {
  std::lock_guard<std::mutex> guard(m_mutex);
  auto it = m_files.find(file);
  if (it == m_files.end()) return;
  auto holder = it->second.holders.find(pos);
  if (holder == it->second.holders.end()) return;
  if (--holder->second <= 0) {
    it->second.holders.erase(holder);
    if (m_retaining > 0 && it->second.fd >= 0) {
      it->second.retained.insert(pos);
      return;
    }
    SetLock(it->second.fd, F_UNLCK, pos, 1, false);
    CountTaken(it->second, -1);
  }
}

bool ERecordLocks::IsLockedElsewhere(const Chaine& file, int64_t pos) {
  std::lock_guard<std::mutex> guard(m_mutex);
  File* entry = FileOf(file);
  if (!entry || pos <= kUseByte) return false;
  const auto held = entry->holders.find(pos);
  if (held != entry->holders.end() && held->second > 0) return false;
  if (entry->fd < 0 || entry->retained.count(pos)) return false;
  if (entry->taken && __atomic_load_n(entry->taken, __ATOMIC_SEQ_CST) == entry->retained.size()) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = pos;
  lock.l_len = 1;
  return fcntl(entry->fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

bool ERecordLocks::AnyLockedElsewhere(const Chaine& file) {
  std::lock_guard<std::mutex> guard(m_mutex);
  File* entry = FileOf(file);
  if (!entry || entry->fd < 0) return false;
  // The count holds this process's own held locks too: it asks the more.
  return !entry->taken || __atomic_load_n(entry->taken, __ATOMIC_SEQ_CST) != entry->retained.size();
}

void ERecordLocks::RetainReleased(bool on) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (on) {
    ++m_retaining;
  } else if (m_retaining > 0 && --m_retaining == 0) {
    ReleaseRetained();
  }
}

void ERecordLocks::ReleaseRetained() {
  for (auto& [name, entry] : m_files) {
    if (entry.useRetained) {
      entry.useRetained = false;
      if (entry.users == 0) SetLock(entry.fd, F_UNLCK, kUseByte, 1, false);
    }
    std::set<int64_t>& retained = entry.retained;
    for (auto it = retained.begin(); it != retained.end();) {
      const int64_t start = *it;
      int64_t end = start;
      while (it != retained.end() && *it == end) ++it, ++end;
      SetLock(entry.fd, F_UNLCK, start, end - start, false);
      CountTaken(entry, -static_cast<int>(end - start));
    }
    retained.clear();
  }
}

bool ERecordLocks::LockMultiple(const Chaine& file, int64_t pos, bool wait) {
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_multiple[file].count(pos)) return true;
  }
  if (!Lock(file, pos, wait)) return false;
  std::lock_guard<std::mutex> guard(m_mutex);
  if (!m_multiple[file].insert(pos).second) {
    // Taken meanwhile by another table of this process: one holder only.
    auto it = m_files.find(file);
    if (it != m_files.end()) --it->second.holders[pos];
  }
  return true;
}

void ERecordLocks::UnlockMultiple(const Chaine& file, int64_t pos) {
  std::set<int64_t> released;
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    std::set<int64_t>& held = m_multiple[file];
    if (pos < 0) {
      released.swap(held);
    } else if (held.erase(pos)) {
      released.insert(pos);
    }
  }
  for (int64_t p : released) Unlock(file, p);
}

bool ERecordLocks::HoldsMultiple(const Chaine& file, int64_t pos) {
  std::lock_guard<std::mutex> guard(m_mutex);
  const auto found = m_multiple.find(file);
  return found != m_multiple.end() && found->second.count(pos) != 0;
}

bool ERecordLocks::OpenUse(const Chaine& file) {
  if (!IsFileName(file)) return false;
  std::lock_guard<std::mutex> guard(m_mutex);
  File* entry = FileOf(file);
  if (!entry) return true;  // no lock file: nothing to share, no exclusive use
  if (entry->users == 0 && !entry->useRetained && !SetLock(entry->fd, F_RDLCK, kUseByte, 1, false)) return false;
  entry->useRetained = false;
  ++entry->users;
  return true;
}

void ERecordLocks::CloseUse(const Chaine& file) {
  std::lock_guard<std::mutex> guard(m_mutex);
  auto it = m_files.find(file);
  if (it == m_files.end() || it->second.users == 0) return;
  if (--it->second.users == 0) {
    // A shared use is kept while retained; an exclusive one goes.
    if (m_retaining > 0 && it->second.exclusive == 0 && it->second.fd >= 0) {
      it->second.useRetained = true;
      return;
    }
    it->second.exclusive = 0;
    SetLock(it->second.fd, F_UNLCK, kUseByte, 1, false);
  }
}

bool ERecordLocks::HoldsExclusiveUse(const Chaine& file) {
  std::lock_guard<std::mutex> guard(m_mutex);
  const auto it = m_files.find(file);
  return it != m_files.end() && it->second.exclusive > 0;
}

bool ERecordLocks::SetExclusiveUse(const Chaine& file, bool exclusive) {
  std::lock_guard<std::mutex> guard(m_mutex);
  auto it = m_files.find(file);
  if (it == m_files.end() || it->second.users == 0) return false;
  File& entry = it->second;
  if (exclusive) {
    // Converting the shared lock keeps it when another process refuses.
    if (entry.exclusive == 0 && !SetLock(entry.fd, F_WRLCK, kUseByte, 1, false)) return false;
    ++entry.exclusive;
    return true;
  }
  if (entry.exclusive > 0 && --entry.exclusive == 0) SetLock(entry.fd, F_RDLCK, kUseByte, 1, false);
  return true;
}
