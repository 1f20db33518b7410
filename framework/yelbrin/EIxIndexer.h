#pragma once
// EIxIndexer: builds the index a list needs to sort by an order that no key
// of its table follows yet. The build runs on a thread of its own, with its
// own connection to the table's database, so that the window that asked
// stays responsive; the stored table gets the key in one transaction (all
// or nothing) and keeps it. The result waits in EIxManager until the
// asking thread calls Notify, which hands it to the EIxINotify given.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "base/Chaine.h"
#include "framework/yelbrin/EIxIndex.h"

class DRubricTable;
class EDataTable;

struct EIxError {
  enum Kind { kindNone = 0, kindOpen = 1, kindBuild = 2, kindFields = 3 };
  int kind = kindNone;
  int status = 0;  // the database status (EDbStatus) for kinds 1 and 2
  Chaine message;
  const Chaine& Msg() const { return message; }
};

class EIxINotify {
 public:
  virtual ~EIxINotify() = default;
  virtual void OnError(const EIxError& error) = 0;
  // `index` carries the number of the key built.
  virtual void OnDone(const EIxIndex& index) = 0;
};

// Results of the builds, delivered on the thread that calls Notify.
class EIxManager {
 public:
  static EIxManager& Default();
  // Called on the building thread when a result is waiting, so that the
  // asking thread's event loop can be woken to call Notify.
  void SetWakeUp(std::function<void()> wakeUp);
  // Delivers the waiting results of every indexer still alive.
  void Notify();

 private:
  friend class EIxIndexer;
  struct Result {
    EIxINotify* target;
    bool done;
    EIxIndex index;
    EIxError error;
  };
  void Post(Result result);
  void Forget(EIxINotify* target);

  std::mutex m_mutex;
  std::deque<Result> m_results;
  std::function<void()> m_wakeUp;
};

class EIxIndexer {
 public:
  // Builds into the stored table of `rubric` in the database file `path`.
  EIxIndexer(EIxINotify* notify, DRubricTable* rubric, const Chaine& path);
  // Waits for a build under way; its result is not delivered.
  ~EIxIndexer();
  EIxIndexer(const EIxIndexer&) = delete;
  EIxIndexer& operator=(const EIxIndexer&) = delete;

  // Asks for an index sorting like `index` (its fields, ascending, with
  // duplicates). A request made while a build runs waits for it.
  void Get(const EIxIndex& index);
  bool IsBusy();

  // The build itself, in the calling thread, on `table` open on its
  // stored table: the number of a key sorting like `wanted`, the one the
  // table has or one added; -1, the database status in `status`, when
  // none can be added.
  static int BuildKey(EDataTable& table, const EIxIndex& wanted, int& status);

 private:
  void Run();

  EIxINotify* m_notify;
  DRubricTable* m_rubric;
  Chaine m_path;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<EIxIndex> m_requests;
  bool m_building = false;
  bool m_stop = false;
  std::thread m_thread;
};
