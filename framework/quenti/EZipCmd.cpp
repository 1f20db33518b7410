#include "framework/quenti/EZipCmd.h"

#include <fcntl.h>
#include <sodium.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "base/NativePath.h"

namespace {

// What the compression's callbacks share: the caller's progress and its
// refusal.
struct EZipCmdWatch {
  std::function<bool(double)>* progress;
  bool refused = false;
};

}  // namespace

bool EZipCmd::dzip() {
  m_error.Empty();
  m_cancelled = false;
  const std::string target = ToNativePath(m_archive);
  // A new name beside the target: the rename below stays on its disk.
  std::string work = target + ".XXXXXX";
  const int fd = ::mkstemp(work.data());
  if (fd < 0) {
    m_error = m_archive;
    return false;
  }
  ::close(fd);
  int error = 0;
  zip_t* zip = zip_open(work.c_str(), ZIP_TRUNCATE, &error);
  bool ok = zip != nullptr;
  EZipCmdWatch watch{&m_progress};
  if (ok && m_progress) {
    zip_register_progress_callback_with_state(
        zip, 0.01,
        [](zip_t*, double done, void* state) {
          auto* w = static_cast<EZipCmdWatch*>(state);
          if (!w->refused && !(*w->progress)(done)) w->refused = true;
        },
        nullptr, &watch);
    zip_register_cancel_callback_with_state(
        zip, [](zip_t*, void* state) { return static_cast<EZipCmdWatch*>(state)->refused ? 1 : 0; }, nullptr,
        &watch);
  }
  for (size_t i = 0; ok && i < m_entries.size(); ++i) {
    const std::string path = ToNativePath(m_entries[i].path);
    zip_source_t* source = zip_source_file(zip, path.c_str(), 0, -1);
    if (!source || zip_file_add(zip, m_entries[i].name.GetString(), source, ZIP_FL_ENC_GUESS) < 0) {
      if (source) zip_source_free(source);
      m_error = m_entries[i].path;
      ok = false;
    }
  }
  // The files are read as the archive is closed.
  if (ok && zip_close(zip) != 0) {
    m_error = FromNativePath(zip_strerror(zip));
    ok = false;
  }
  if (!ok && zip) zip_discard(zip);
  m_cancelled = watch.refused;
  if (m_cancelled) ok = false;
  if (ok && m_mode != 0 && ::chmod(work.c_str(), static_cast<mode_t>(m_mode)) != 0) {
    m_error = m_archive;
    ok = false;
  }
  if (ok && std::rename(work.c_str(), target.c_str()) != 0) {
    m_error = m_archive;
    ok = false;
  }
  if (!ok) {
    if (m_error.IsEmpty()) m_error = m_archive;
    ::unlink(work.c_str());
  }
  return ok;
}

void SortEntries(std::vector<EZipCmd::Entry>& entries) {
  std::sort(entries.begin(), entries.end(), [](const EZipCmd::Entry& a, const EZipCmd::Entry& b) {
    return std::strcmp(a.name.GetString(), b.name.GetString()) < 0;
  });
}

bool SignEntries(const std::string& key, const std::vector<EZipCmd::Entry>& entries, std::string& hex) {
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  std::string bytes;
  for (const EZipCmd::Entry& entry : entries) {
    std::ifstream in(ToNativePath(entry.path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    unsigned char size[8];
    uint64_t n = bytes.size();
    for (int i = 0; i < 8; ++i) size[i] = static_cast<unsigned char>(n >> (8 * i));
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(entry.name.GetString()),
                                  static_cast<unsigned long long>(entry.name.GetLength()) + 1);
    crypto_auth_hmacsha256_update(&state, size, sizeof size);
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_final(&state, mac);
  hex.assign(sizeof mac * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), mac, sizeof mac);
  hex.pop_back();
  sodium_memzero(&state, sizeof state);
  return true;
}
