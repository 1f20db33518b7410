#pragma once
// ESaveEngine: the backup and restore of a dossier folder as a zip archive.
//
// A backup holds every file of the dossier folder and of its fiscal-year
// folders; each database among them is a consistent copy taken with
// SQLite's online backup while the dossier may be open (lock files and the
// databases' journals are left out). A restore checks the whole archive
// first, unpacks it beside the dossier and replaces the dossier's files
// only when everything was unpacked and synced to disk, holding exclusive
// use of every database of the dossier meanwhile. It accepts only the
// names a backup writes, no more entries and no larger ones than the
// limits, and unpacks no more than the free space of the dossier's disk
// allows, less a margin. It writes only into a new or empty folder or over
// a dossier, and replaces there only the files the archive brings.
//
// Called on any one thread at a time.
#include <functional>
#include <string>

#include "base/Chaine.h"

class ESavedFiles;

class ESaveEngine {
 public:
  enum Result {
    resultOk = 0,
    resultNoDatabase,     // the folder or the archive holds no database
    resultCannotRead,     // the archive or a dossier file cannot be read
    resultCannotWrite,    // the archive or the restored files cannot be written
    resultUnsafeEntry,    // an archive entry would land outside the folder
    resultInUse,          // another program has the dossier open
    resultForeignEntry,   // an archive entry that a backup never writes
    resultNoSpace,        // the unpacked files would not leave the margin free
    resultNotEmpty,       // the folder holds files but no dossier
    resultTooManyEntries, // the archive holds more entries than the limit
    resultEntryTooLarge,  // an archive entry declares more bytes than the limit
    resultSizeMismatch,   // an archive entry holds more bytes than it declares
    resultCancelled,      // the progress asked to stop
  };

  // The free space that a restore leaves at the least on the dossier's disk.
  static constexpr unsigned long long kSpaceMargin = 64ull << 20;

  // What a restore accepts of an archive, whatever room the disk has: an
  // archive of a few bytes may declare gigabytes.
  struct Limits {
    unsigned long long maxEntries;    // entries, folders included
    unsigned long long maxEntrySize;  // bytes of one unpacked entry
  };
  static constexpr Limits kLimits = {100000, 16ull << 30};
  // The limits in use: kLimits unless replaced.
  static const Limits& GetLimits();
  // Replaces the limits in use (tests, fuzzing); null puts back kLimits.
  static void SetLimits(const Limits* limits);

  // What a folder is to a restore.
  enum Destination {
    destinationNew,     // nothing there: the restore makes the folder
    destinationEmpty,   // an empty folder
    destinationDossier, // a dossier's folder: its parameter file and a database
    destinationOther,   // anything else: never written into
  };
  // `folder` as a restore finds it. A dossier's folder holds a parameter
  // file and a database, in itself or in a folder just below.
  static Destination GetDestination(const Chaine& folder);

  // The calls to the system through which a restore measures free space,
  // syncs the unpacked files and moves files; tests replace them to force
  // a failure.
  struct FileOperations {
    // Bytes free to the program on the disk of folder `path`; -1 on failure.
    long long (*freeSpace)(const char* path);
    // Writes to disk what is cached of the file system of open folder `fd`;
    // 0 on success.
    int (*syncFileSystem)(int fd);
    // rename(2).
    int (*rename)(const char* from, const char* to);
  };
  // The operations in use: the system's unless replaced.
  static const FileOperations& GetFileOperations();
  // Replaces the operations in use; null puts back the system's.
  static void SetFileOperations(const FileOperations* operations);

  // Writes the archive `archive` of dossier folder `folder` (which must
  // hold a database, in itself or in a folder below); an archive
  // already there is replaced only once the new one is complete. `saved`
  // (optional) receives the names of the entries written.
  static Result Backup(const Chaine& folder, const Chaine& archive, ESavedFiles* saved);
  // The same, telling `progress` (when set) how far the archive's writing
  // is, in percent (0 to 100, rising); its false stops the backup, which
  // then answers resultCancelled and leaves no new archive.
  using Progress = std::function<bool(int percent)>;
  static Result Backup(const Chaine& folder, const Chaine& archive, ESavedFiles* saved, const Progress& progress);

  // Checks that `archive` can be restored: it opens, holds a database, has
  // no entry that would leave the folder (absolute names, "..", links),
  // none that a backup never writes (database journals, lock files, a
  // restore's work folders) and keeps within the limits. Changes nothing.
  static Result CheckArchive(const Chaine& archive);

  // Unpacks the archive of another kind of `archive` into `folder`, an
  // existing folder of the caller's own, with the checks of a restore:
  // every entry a plain file of a name `accept` takes, with no separator
  // nor "..", no more entries and none larger than `limits`, and what they
  // unpack to leaving the margin free on the folder's disk; otherwise the
  // whole archive is refused before anything is written. An entry holding
  // more bytes than it declares, or whose file exists already, fails the
  // unpacking (resultSizeMismatch, resultCannotWrite), what was written
  // left to the caller.
  static Result UnpackFiles(const Chaine& archive, const Chaine& folder, const Limits& limits,
                            const std::function<bool(const std::string& name)>& accept);

  // Restores the archive's dossier into `folder`: a new folder (made, and
  // removed again on failure), an empty folder, or a dossier's folder
  // whose files the archive's replace, the caller having asked the user
  // (any other folder: resultNotEmpty). Files of the folder that the
  // archive does not bring stay as they are. A data folder of `folder`
  // whose dossier is on a server (its connection file) gets its tables
  // back on the server, replaced in one transaction committed with the
  // files, and keeps its connection file. The dossier must be closed:
  // refused while any program has it open. On any failure the folder is
  // left as it was.
  static Result Restore(const Chaine& archive, const Chaine& folder);
  // Removes from the dossier folder of `folder` (see DossierFolder) what a
  // restore stopped before its end left there when none of the dossier's
  // files had gone aside yet: its work folder, the archive unpacked. One
  // holding the dossier's files stays for the user. Done under the
  // dossier's exclusive use, so not while any program has it open; every
  // restore does it first too.
  static void RemoveStoppedRestores(const Chaine& folder);

  // The folder of a dossier path: the folder holding it when the path is
  // an existing file (a dossier's parameter file), else the path itself.
  static Chaine DossierFolder(const Chaine& path);
};
