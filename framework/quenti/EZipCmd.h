#pragma once
// EZipCmd: writes a zip archive from files, each entry under a name of its
// own. The archive is written beside its target under a new name and
// renamed into place only once complete, so that a failed run leaves an
// existing file as it was. One thread at a time.
#include <functional>
#include <string>
#include <vector>

#include "base/Chaine.h"

class EZipCmd {
 public:
  struct Entry {
    Chaine name;  // the entry's name in the archive
    Chaine path;  // the file that holds its bytes
  };

  explicit EZipCmd(const Chaine& archive) : m_archive(archive) {}

  void AddFile(const Chaine& name, const Chaine& path) { m_entries.push_back({name, path}); }
  const std::vector<Entry>& GetEntries() const { return m_entries; }

  // Writes the archive, its entries in the order they were added. False,
  // with the reason in GetError, when an entry cannot be read or the
  // archive cannot be written; the target is then untouched.
  bool dzip();
  const Chaine& GetError() const { return m_error; }
  // The mode the archive is given before it takes its name (0: what the
  // new file gets, readable by its owner only).
  void SetMode(unsigned mode) { m_mode = mode; }
  // Called as the entries are compressed with the part done (0 to 1);
  // false stops the writing: dzip then fails and leaves no archive.
  void SetProgress(std::function<bool(double)> progress) { m_progress = std::move(progress); }
  // Whether the last dzip stopped on the progress's refusal.
  bool WasCancelled() const { return m_cancelled; }

 private:
  Chaine m_archive;
  std::vector<Entry> m_entries;
  Chaine m_error;
  unsigned m_mode = 0;
  std::function<bool(double)> m_progress;
  bool m_cancelled = false;
};

// `entries` in the order of their names' bytes.
void SortEntries(std::vector<EZipCmd::Entry>& entries);

// The HMAC-SHA-256 of a sequence of named contents under `key`, as
// lowercase hexadecimal: for each, its name, a zero byte, its size as 8
// bytes little-endian, then its bytes, read from the entry's file. False
// when a file cannot be read.
bool SignEntries(const std::string& key, const std::vector<EZipCmd::Entry>& entries, std::string& hex);
