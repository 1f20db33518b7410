#pragma once
// EStatsLogSnapshot: a snapshot of the open dossier for the usage log: named
// 64-bit values set by the snapshot's counters, which run on a thread of
// the snapshot's own while the user works. Once every counter ran, the
// values go to the usage log, one line each; nothing is sent anywhere.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Chaine.h"

class EStatsLog;
class EStatsLogSnapshot;

// The thread of a run, which the program asks to stop.
class EStatsLogSnapshotThread {
 public:
  bool MustStop() const { return m_stop.load(); }
  void RequestStop() { m_stop = true; }

 private:
  std::atomic<bool> m_stop{false};
};

class IStatsLogSnapCounter {
 public:
  virtual ~IStatsLogSnapCounter() = default;
  // Sets the counter's values in `snapshot`; false when the thread asked
  // to stop (the counter's values are then left unset).
  virtual bool RunTo(EStatsLogSnapshot& snapshot) = 0;
};

class EStatsLogSnapshot {
 public:
  explicit EStatsLogSnapshot(EStatsLog& log) : m_log(log) {}
  // Stops a run still going and waits for its thread.
  virtual ~EStatsLogSnapshot();
  EStatsLogSnapshot(const EStatsLogSnapshot&) = delete;
  EStatsLogSnapshot& operator=(const EStatsLogSnapshot&) = delete;

  // Adds the counters of a run, before it starts; the library has none of
  // its own.
  virtual void AddCounters() {}
  // The snapshot keeps `counter` until the end of the run.
  void AddCounter(std::shared_ptr<IStatsLogSnapCounter> counter);
  // The thread of the run; null outside one.
  EStatsLogSnapshotThread* GetThread() const { return m_thread.get(); }

  void SetValue(const Chaine& name, uint64_t value);
  std::map<std::string, uint64_t> GetValues() const;

  // One run on the calling thread: the counters added, each run in turn,
  // and, unless the run was asked to stop, the values written to the log.
  // False when it was stopped.
  bool Run();
  // A run on a thread of its own; Stop asks it to stop and waits for it.
  void Start();
  void Stop();

 private:
  EStatsLog& m_log;
  std::shared_ptr<EStatsLogSnapshotThread> m_thread;
  std::vector<std::shared_ptr<IStatsLogSnapCounter>> m_counters;
  mutable std::mutex m_mutex;
  std::map<std::string, uint64_t> m_values;
  std::thread m_worker;
};
