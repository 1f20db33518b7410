#include "reports/batch/CPrintBatchEngine.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "framework/mosgarn/EFolder.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/plandor/Plandor.h"
#include "framework/plandor/ZelkPrn.h"
#include "framework/qt/QtText.h"
#include "reports/batch/BatchText.h"
#include "reports/documents/PrintDocumentList.h"
#include "reports/framework/ReportAppServices.h"

namespace {

constexpr const char* kErrorFolder = "Erreurs";

Chaine Canonical(const Chaine& path) {
  QString text = ToQString(path);
  text.replace(u'\\', u'/');
  return FromQString(QFileInfo(text).canonicalFilePath());
}

}  // namespace

using batch::Lower;
using batch::ParseUnsigned;

// --- the engine's state ----------------------------------------------------------

struct CPrintBatchEngine::State {
  // The queue, by the order file's path without regard to case.
  std::map<std::string, CPrintBatchFile> queue;
  // Files completed but not removable: not read again while unchanged.
  struct Stamp {
    dev_t device;
    ino_t inode;
    int64_t modified;
  };
  std::map<std::string, Stamp> stuck;
  // Files refused, said once while unchanged.
  std::map<std::string, int64_t> refused;
  CPrintBatchEngine* engine = nullptr;
};

// The end of one doc's print job: tells the engine (when it still exists)
// which file and doc; holds no pointer into the queue.
class CPrintBatchEngine::CEndJobNotification : public EIdlePrintMessageFailable {
 public:
  CEndJobNotification(std::weak_ptr<State> state, Chaine path, int index)
      : m_state(std::move(state)), m_path(std::move(path)), m_index(index) {}
  void OnIdleMessage() override {
    if (m_told) return;
    m_told = true;
    if (const std::shared_ptr<State> state = m_state.lock(); state && state->engine)
      state->engine->OnDocPrinted(m_path, m_index, IsFailed());
  }

 private:
  std::weak_ptr<State> m_state;
  Chaine m_path;
  int m_index;
  bool m_told = false;
};

// --- CPrintBatchEngine -------------------------------------------------------------

CPrintBatchEngine::CPrintBatchEngine()
    : CPrintBatchEngine(ERegKey(Chaine("BatchPrint"))[Chaine("Frequency")].Get(0u),
                        ERegKey(Chaine("BatchPrint"))[Chaine("Directory")].Get(Chaine()), ApplicationServices()) {}

CPrintBatchEngine::CPrintBatchEngine(uint32_t frequency, const Chaine& directory, Services services)
    : m_frequency(frequency), m_directory(directory), m_services(std::move(services)),
      m_state(std::make_shared<State>()) {
  m_state->engine = this;
  if (!m_services.tick)
    m_services.tick = [] {
      return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count());
    };
  if (!m_services.now)
    m_services.now = [] {
      return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
    };
  m_lastPoll = m_services.tick();
}

CPrintBatchEngine::~CPrintBatchEngine() { m_state->engine = nullptr; }

void CPrintBatchEngine::Log(const Chaine& text) const {
  if (m_services.log) m_services.log(text);
}

Chaine CPrintBatchEngine::CheckDirectory() const {
  const QByteArray native = QFile::encodeName(ToQString(m_directory));
  struct stat info {};
  if (::lstat(native.constData(), &info) != 0) return Chaine("the folder does not exist");
  if (!S_ISDIR(info.st_mode)) return Chaine("not a folder (or a link)");
  if (info.st_uid != ::geteuid()) return Chaine("the folder is not the user's");
  if (info.st_mode & (S_IWGRP | S_IWOTH)) return Chaine("the folder is writable by others");
  return Chaine();
}

bool CPrintBatchEngine::IsActive() const {
  if (m_frequency == 0 || m_directory.IsEmpty()) return false;
  const Chaine refusal = CheckDirectory();
  if (refusal.IsEmpty()) {
    m_refusalLogged = false;
    return true;
  }
  if (!m_refusalLogged) {
    m_refusalLogged = true;
    Log("Batch printing off: " + m_directory + ": " + refusal);
  }
  return false;
}

void CPrintBatchEngine::OnIdle() {
  if (!IsActive()) return;
  PollBatchPrintFolder();
  RemoveFinishedFiles();
  ProcessFiles();
}

bool CPrintBatchEngine::AreAllJobsEnded() const {
  if (m_frequency == 0 || m_directory.IsEmpty()) return true;
  for (const auto& [key, file] : m_state->queue)
    if (!file.HasNoJobRunning()) return false;
  return true;
}

int CPrintBatchEngine::GetQueueSize() const { return static_cast<int>(m_state->queue.size()); }

const CPrintBatchFile* CPrintBatchEngine::FindQueued(const Chaine& path) const {
  const auto found = m_state->queue.find(Lower(path.GetString()));
  return found == m_state->queue.end() ? nullptr : &found->second;
}

void CPrintBatchEngine::PollBatchPrintFolder() {
  const uint32_t now = m_services.tick();
  if (now < m_lastPoll) m_lastPoll = now;
  // In 64 bits: no frequency overflows.
  if (static_cast<uint64_t>(now - m_lastPoll) < static_cast<uint64_t>(m_frequency) * 1000u) return;
  m_lastPoll = now;
  if (!IsActive()) return;

  const QDir dir(ToQString(m_directory));
  const QStringList names =
      dir.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  const int64_t clock = m_services.now();
  for (const QString& name : names) {
    const Chaine path = FromQString(dir.filePath(name));
    const std::string key = Lower(path.GetString());
    if (m_state->queue.count(key)) continue;
    const QByteArray native = QFile::encodeName(dir.filePath(name));
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const int64_t modified = int64_t(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    // Still being written: the next poll takes it.
    if (clock - modified < 1000) continue;
    if (info.st_uid != ::geteuid()) continue;
    if (const auto stuck = m_state->stuck.find(key); stuck != m_state->stuck.end()) {
      if (stuck->second.device == info.st_dev && stuck->second.inode == info.st_ino &&
          stuck->second.modified == modified)
        continue;
      m_state->stuck.erase(stuck);
    }
    CPrintBatchFile file(path);
    if (!file.IsValid()) {
      auto refused = m_state->refused.find(key);
      if (refused == m_state->refused.end() || refused->second != modified) {
        m_state->refused[key] = modified;
        Log("Batch printing: " + path + ": not an order file");
      }
      continue;
    }
    m_state->refused.erase(key);
    for (int index : file.GetRefused())
      Log(Chaine("Batch printing: ") + path + Chaine(": doc ") + Chaine(std::to_string(index + 1).c_str()) +
          Chaine(" refused (a value out of range)"));
    m_state->queue.emplace(key, std::move(file));
  }
}

void CPrintBatchEngine::RemoveFinishedFiles() {
  for (auto it = m_state->queue.begin(); it != m_state->queue.end();) {
    if (!it->second.IsValid())
      it = m_state->queue.erase(it);
    else
      ++it;
  }
}

void CPrintBatchEngine::ProcessFiles() {
  // A step may complete a file (never remove it): the walk stays valid.
  for (auto& [key, file] : m_state->queue)
    if (file.IsValid()) Process(file);
}

Chaine CPrintBatchEngine::ResolveFolder(const Chaine& folder) const {
  const std::vector<KnownDossier> known = m_services.knownDossiers ? m_services.knownDossiers() : std::vector<KnownDossier>{};
  const std::string text = folder.GetString();
  if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos) {
    const Chaine wanted = Canonical(folder);
    if (wanted.IsEmpty()) return Chaine();
    for (const KnownDossier& dossier : known)
      if (Canonical(dossier.path) == wanted) return dossier.path;
    return Chaine();
  }
  uint64_t key = 0;
  if (!ParseUnsigned(text.c_str(), key)) return Chaine();
  for (const KnownDossier& dossier : known)
    if (dossier.key == key && key != 0) return dossier.path;
  return Chaine();
}

bool CPrintBatchEngine::IsOpenDossier(const Chaine& dossier) const {
  const Chaine open = m_services.currentDossierPath ? m_services.currentDossierPath() : Chaine();
  return !open.IsEmpty() && Canonical(open) == Canonical(dossier);
}

bool CPrintBatchEngine::Process(CPrintBatchFile& file) {
  const bool open = m_services.isDossierOpen && m_services.isDossierOpen();
  auto closeWhenAllowed = [&] {
    if (AreAllJobsEnded() && (!m_services.canCloseFolder || m_services.canCloseFolder()) &&
        !(m_services.hasUnsavedWork && m_services.hasUnsavedWork()) && m_services.closeDossier)
      m_services.closeDossier();
    return true;
  };
  if (file.IsCloseOrder()) {
    if (!open) {
      Complete(file, false, "dossier closed");
      return true;
    }
    return closeWhenAllowed();
  }
  bool pending = false;
  for (const CPrintBatchFile::Doc& doc : file.GetDocs()) pending = pending || (doc.IsValid() && doc.pending);
  if (!pending) {
    // Every doc handed over: the ends of their jobs complete the file.
    if (file.GetRemaining() > 0 || !file.HasNoJobRunning()) return false;
    Complete(file, file.HasUnprintable(), "nothing printable");
    return true;
  }
  if (!file.GetFolder().IsEmpty()) {
    const Chaine dossier = ResolveFolder(file.GetFolder());
    if (dossier.IsEmpty()) {
      Complete(file, true, "no known dossier of that name");
      return true;
    }
    if (!open) {
      if (!m_services.openDossier || !m_services.openDossier(dossier)) Complete(file, true, "the dossier cannot be opened");
      return true;
    }
    if (!IsOpenDossier(dossier)) return closeWhenAllowed();
  } else if (!open) {
    Complete(file, true, "no dossier open");
    return true;
  }
  bool handed = false;
  const Chaine path = file.GetPath();
  for (int index = 0; index < static_cast<int>(file.m_docs.size()); ++index) {
    CPrintBatchFile::Doc& doc = file.m_docs[index];
    if (!doc.IsValid() || !doc.pending) continue;
    ++file.m_running;
    doc.pending = false;
    auto* notification = new CEndJobNotification(m_state, path, index);
    uint8_t block[8];
    doc.GetBlock(block);
    // The print keeps its own reference until the job ends.
    if (m_services.print) m_services.print(doc.type, block, doc.copies, doc.model, doc.printerId, notification);
    else {
      notification->SetFailed();
      notification->OnIdleMessage();
    }
    notification->Release();
    handed = true;
    // The file may have been completed by a job that ended at once.
    const CPrintBatchFile* still = FindQueued(path);
    if (!still || !still->IsValid()) break;
  }
  return handed;
}

void CPrintBatchEngine::OnDocPrinted(const Chaine& path, int index, bool failed) {
  const auto found = m_state->queue.find(Lower(path.GetString()));
  if (found == m_state->queue.end() || !found->second.IsValid()) return;
  CPrintBatchFile& file = found->second;
  (void)index;
  if (failed) file.m_failed = true;
  --file.m_running;
  if (--file.m_remaining <= 0) Complete(file, file.m_failed || file.HasUnprintable(), "printed");
}

void CPrintBatchEngine::Complete(CPrintBatchFile& file, bool toErrors, const char* why) {
  const QString path = ToQString(file.GetPath());
  const QByteArray native = QFile::encodeName(path);
  struct stat info {};
  const bool found = ::lstat(native.constData(), &info) == 0;
  bool removed = false;
  Chaine where;
  if (toErrors) {
    const QString errors = QDir(ToQString(m_directory)).filePath(QString::fromLatin1(kErrorFolder));
    const QByteArray folder = QFile::encodeName(errors);
    ::mkdir(folder.constData(), 0700);
    struct stat dir {};
    if (::lstat(folder.constData(), &dir) == 0 && S_ISDIR(dir.st_mode) && dir.st_uid == ::geteuid()) {
      const QString name = QFileInfo(path).fileName();
      for (int n = 1; n < 100 && !removed; ++n) {
        const QString target = errors + u'/' + (n == 1 ? name : QStringLiteral("%1.%2").arg(n).arg(name));
        const QByteArray to = QFile::encodeName(target);
        if (::renameat2(AT_FDCWD, native.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
          removed = true;
          where = FromQString(target);
        } else if (errno != EEXIST) {
          break;
        }
      }
    }
  } else {
    removed = m_services.removeFile ? m_services.removeFile(file.GetPath()) : ::unlink(native.constData()) == 0;
  }
  if (!removed && found) {
    // Not read again while the file stays as it is.
    m_state->stuck[Lower(file.GetPath().GetString())] =
        State::Stamp{info.st_dev, info.st_ino, int64_t(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000};
  }
  Chaine text = Chaine("Batch printing: ") + file.GetPath() + Chaine(": ") + Chaine(why);
  if (!where.IsEmpty()) text += Chaine(", moved to ") + where;
  else if (!removed && found) text += Chaine(", the file could not be removed");
  Log(text);
  file.m_docs.clear();
  file.m_valid = false;
}

CPrintBatchEngine::Services CPrintBatchEngine::ApplicationServices() {
  Services services;
  services.print = [](int type, const uint8_t* block, int copies, const Chaine& model, int printerId,
                      EIdlePrintMessage* notification) {
    return PrintDocumentForBatch(type, block, copies, model, printerId, notification);
  };
  services.canCloseFolder = [] { return PrnControl::CanCloseFolder(); };
  services.isDossierOpen = [] {
    ReportAppServices* app = ReportAppServices::Get();
    return app && app->IsDossierOpen();
  };
  services.currentDossierPath = [] {
    ReportAppServices* app = ReportAppServices::Get();
    return app ? app->GetCurrentDossier() : Chaine();
  };
  // The dossiers the program knows: the one it opened last.
  services.knownDossiers = [] {
    std::vector<KnownDossier> known;
    ReportAppServices* app = ReportAppServices::Get();
    const Chaine path = app ? app->GetCurrentDossier() : Chaine();
    if (!path.IsEmpty()) known.push_back({path, EFolder(path).GetZelkKey()});
    return known;
  };
  services.openDossier = [](const Chaine& path) {
    ReportAppServices* app = ReportAppServices::Get();
    return app && app->OpenDossier(path);
  };
  services.closeDossier = [] {
    // Posted: the command runs the application's closing checks, which ask
    // about unsaved changes.
    if (QCoreApplication* application = QCoreApplication::instance())
      QTimer::singleShot(0, application, [] {
        if (ReportAppServices* app = ReportAppServices::Get()) app->CloseDossier();
      });
  };
  return services;
}
