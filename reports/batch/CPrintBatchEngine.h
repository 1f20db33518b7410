#pragma once
// Batch printing: other programs drop XML order files into a watched
// folder; the engine finds them during idle time, makes sure the dossier
// they name is open, prints each ordered document and removes the order
// file once every document's print job has ended.
//
// An order file:
//   <tqprintbatch action="close" folder="...">
//     <doc type="23" prefixe="FA" numero="12" modele="..." nbex="2" printerid="11"/>
//   </tqprintbatch>
// "action" "close" (any case) asks for the open dossier to be closed;
// "folder" names the dossier to print in, by the path of its parameter file
// or by its key, and only a dossier the program knows.
//
// Safety: the folder must be a real folder owned by the user and writable
// by nobody else, or nothing is read. Files are read without following
// links, only regular files of the user's, at most kMaxFileSize bytes, not
// modified within the last second (still being written: left for the next
// poll). Orders that cannot be carried out go to the folder's "Erreurs"
// sub-folder. User-interface thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Chaine.h"

class EIdlePrintMessage;

class CPrintBatchFile {
 public:
  enum { kMaxFileSize = 1 << 20, kMaxDocs = 1000, kMaxModelLength = 1024, kMaxFolderLength = 4096 };
  enum { kMaxCopies = 99 };

  struct Doc {
    uint8_t type = 255;
    char prefix[4] = {};
    uint32_t number = 0;
    Chaine model;
    int32_t copies = -1;
    int32_t printerId = 0;
    bool pending = true;
    // A type, and a prefix or a number.
    bool IsValid() const { return type != 255 && (prefix[0] != 0 || number != 0); }
    // Prefix (4 bytes) and number, as the document key holds them.
    void GetBlock(uint8_t block[8]) const;
  };

  CPrintBatchFile() = default;
  // Reads the file at `path` (see ReadBatchPrintFile).
  explicit CPrintBatchFile(const Chaine& path);
  virtual ~CPrintBatchFile() = default;

  // Reads an order file: false (nothing kept) when it cannot be read, is
  // not well-formed, is larger than kMaxFileSize or its root is not
  // "tqprintbatch".
  bool ReadBatchPrintFile(const Chaine& path);
  // The same from the file's bytes.
  bool ReadBatchPrintBytes(const char* data, size_t size, const Chaine& path);

  bool IsValid() const { return m_valid; }
  const Chaine& GetPath() const { return m_path; }
  const std::vector<Doc>& GetDocs() const { return m_docs; }
  const Chaine& GetFolder() const { return m_folder; }
  bool IsCloseOrder() const { return m_close; }
  int GetRemaining() const { return m_remaining; }
  int GetRunning() const { return m_running; }
  bool HasNoJobRunning() const { return m_running == 0; }
  bool HasFailed() const { return m_failed; }
  // Whether a doc is not printable (no type, no prefix nor number, or a
  // value out of range).
  bool HasUnprintable() const;
  // Docs the reading refused (attributes out of range), by their index.
  const std::vector<int>& GetRefused() const { return m_refused; }

 private:
  friend class CPrintBatchEngine;
  Chaine m_path;
  bool m_valid = false;
  std::vector<Doc> m_docs;
  Chaine m_folder;
  bool m_close = false;
  int m_remaining = 0;
  int m_running = 0;
  bool m_failed = false;
  std::vector<int> m_refused;
};

class CPrintBatchEngine {
 public:
  enum { kCommandCloseDossier = 6262 };

  // A dossier the program knows: its parameter file and its key.
  struct KnownDossier {
    Chaine path;
    uint64_t key = 0;
  };
  // What the engine asks of the application; tests put their own.
  struct Services {
    std::function<bool()> isDossierOpen;
    // The parameter file the open dossier was opened by.
    std::function<Chaine()> currentDossierPath;
    std::function<std::vector<KnownDossier>()> knownDossiers;
    std::function<bool(const Chaine& path)> openDossier;
    // Posts the close-dossier command.
    std::function<void()> closeDossier;
    // Whether a document window holds unsaved changes.
    std::function<bool()> hasUnsavedWork;
    // Whether the print system lets the dossier close.
    std::function<bool()> canCloseFolder;
    // Prints one document; the notification is posted once its job ended.
    std::function<bool(int type, const uint8_t* block, int copies, const Chaine& model, int printerId,
                       EIdlePrintMessage* notification)>
        print;
    // Milliseconds of a steady clock (wraps at 2^32).
    std::function<uint32_t()> tick;
    // Milliseconds since the epoch (file times are compared with it).
    std::function<int64_t()> now;
    // Removes a completed order file (unlink by default); false when it
    // stays.
    std::function<bool(const Chaine& path)> removeFile;
    // A line of the engine's log.
    std::function<void(const Chaine& text)> log;
  };

  // Reads "Frequency" and "Directory" of the key "BatchPrint"; the first
  // poll comes `frequency` seconds later.
  CPrintBatchEngine();
  CPrintBatchEngine(uint32_t frequency, const Chaine& directory, Services services);
  virtual ~CPrintBatchEngine();

  // The services of the application (the engine's default).
  static Services ApplicationServices();

  // Active with a frequency and a directory (and the directory is safe).
  bool IsActive() const;
  // The idle step: poll, drop completed files, process the queue.
  void OnIdle();
  // True when inactive or no queued file has a running job.
  bool AreAllJobsEnded() const;

  void PollBatchPrintFolder();
  void RemoveFinishedFiles();
  void ProcessFiles();

  // Why the directory is refused; empty when it is safe.
  Chaine CheckDirectory() const;
  int GetQueueSize() const;
  const CPrintBatchFile* FindQueued(const Chaine& path) const;
  uint32_t GetFrequency() const { return m_frequency; }
  const Chaine& GetDirectory() const { return m_directory; }

 private:
  class CEndJobNotification;
  struct State;

  bool Process(CPrintBatchFile& file);
  // Which known dossier `folder` names: its parameter file; empty when none.
  Chaine ResolveFolder(const Chaine& folder) const;
  bool IsOpenDossier(const Chaine& dossier) const;
  void Complete(CPrintBatchFile& file, bool toErrors, const char* why);
  void OnDocPrinted(const Chaine& path, int index, bool failed);
  void Log(const Chaine& text) const;

  uint32_t m_frequency = 0;
  Chaine m_directory;
  uint32_t m_lastPoll = 0;
  Services m_services;
  std::shared_ptr<State> m_state;
  mutable bool m_refusalLogged = false;
};
