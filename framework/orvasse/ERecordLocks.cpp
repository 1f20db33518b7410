#include "framework/orvasse/ERecordLocks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/NativePath.h"

namespace {

// The byte of a lock file that stands for the use of its table.
constexpr off_t kUseByte = 0;

bool SetLock(int fd, short type, off_t start, off_t length, bool wait) {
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

ERecordLocks::~ERecordLocks() {
  for (auto& [name, file] : m_files)
    if (file.fd >= 0) close(file.fd);
}

int ERecordLocks::OpenLockFile(const Chaine& path) {
  return open(ToNativePath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

bool ERecordLocks::LockWhole(int fd, bool exclusive) {
  // Byte 0 stands for the whole file; record locks use their own files.
  return fd >= 0 && SetLock(fd, exclusive ? F_WRLCK : F_RDLCK, 0, 1, false);
}

ERecordLocks::File* ERecordLocks::FileOf(const Chaine& file) {
  File& entry = m_files[file];
  if (entry.fd < 0) entry.fd = OpenLockFile(m_folder + "/" + file + ".lck");
  return entry.fd < 0 ? nullptr : &entry;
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
  const int fd = entry->fd;
  if (wait) guard.unlock();  // another table of this process may release meanwhile
  bool locked = SetLock(fd, F_WRLCK, pos, 1, wait);
  if (wait) guard.lock();
  int& count = m_files[file].holders[pos];
  if (!locked) {
    if (count == 0) m_files[file].holders.erase(pos);
    return false;
  }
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
    SetLock(it->second.fd, F_UNLCK, pos, 1, false);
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
  std::lock_guard<std::mutex> guard(m_mutex);
  File* entry = FileOf(file);
  if (!entry) return true;  // no lock file: nothing to share, no exclusive use
  if (entry->users == 0 && !SetLock(entry->fd, F_RDLCK, kUseByte, 1, false)) return false;
  ++entry->users;
  return true;
}

void ERecordLocks::CloseUse(const Chaine& file) {
  std::lock_guard<std::mutex> guard(m_mutex);
  auto it = m_files.find(file);
  if (it == m_files.end() || it->second.users == 0) return;
  if (--it->second.users == 0) {
    it->second.exclusive = 0;
    SetLock(it->second.fd, F_UNLCK, kUseByte, 1, false);
  }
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
