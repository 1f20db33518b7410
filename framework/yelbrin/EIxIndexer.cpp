#include "framework/yelbrin/EIxIndexer.h"

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"

namespace {

// The builds of this process, one at a time: two lists asking for the same
// order at once would both add a key for it, and the second would fail.
std::mutex& BuildLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

EIxManager& EIxManager::Default() {
  static EIxManager manager;
  return manager;
}

void EIxManager::SetWakeUp(std::function<void()> wakeUp) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_wakeUp = std::move(wakeUp);
}

void EIxManager::Post(Result result) {
  std::function<void()> wakeUp;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_results.push_back(std::move(result));
    wakeUp = m_wakeUp;
  }
  if (wakeUp) wakeUp();
}

void EIxManager::Forget(EIxINotify* target) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::erase_if(m_results, [target](const Result& r) { return r.target == target; });
}

void EIxManager::Notify() {
  for (;;) {
    Result result;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_results.empty()) return;
      result = std::move(m_results.front());
      m_results.pop_front();
    }
    // The target may start another build or go away from its handler: the
    // lock is not held while it runs.
    if (result.done)
      result.target->OnDone(result.index);
    else
      result.target->OnError(result.error);
  }
}

int EIxIndexer::BuildKey(EDataTable& table, const EIxIndex& wanted, int& status) {
  status = 0;
  // Another program may have built it meanwhile.
  table.SyncBuiltKeys();
  // Key numbers may leave gaps: every key is looked at by its own.
  auto chercher = [&] {
    for (int k : table.GetKeyNumbers()) {
      const DKey* key = table.GetKeyDesc(k);
      EIxIndex existing(k, {});
      for (int s = 0; s < key->GetNbSegments(); ++s)
        existing.AddField(key->GetSegment(s).variable ? key->GetSegment(s).variable->GetAccelerator() : 0);
      if (existing.IsStrongerThan(wanted)) return k;
    }
    return -1;
  };
  int found = chercher();
  if (found >= 0) return found;
  std::vector<uint32_t> flags;
  for (int i = 0; i < wanted.Count(); ++i)
    flags.push_back(DKey::keyDuplicates | DKey::keyModifiable | (i + 1 < wanted.Count() ? DKey::segNext : 0));
  if (table.CreateIndex(wanted.Fields(), flags)) {
    found = chercher();
  } else {
    // Refused because another program added it meanwhile: that one serves.
    status = table.IsError();
    table.SyncBuiltKeys();
    found = chercher();
  }
  if (found < 0 && !status) status = table.IsError();
  return found;
}

EIxIndexer::EIxIndexer(EIxINotify* notify, DRubricTable* rubric, const Chaine& path)
    : m_notify(notify), m_rubric(rubric), m_path(path), m_thread([this] { Run(); }) {}

EIxIndexer::~EIxIndexer() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_requests.clear();
  }
  m_wake.notify_all();
  m_thread.join();
  EIxManager::Default().Forget(m_notify);
}

void EIxIndexer::Get(const EIxIndex& index) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(index);
  }
  m_wake.notify_all();
}

bool EIxIndexer::IsBusy() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_building || !m_requests.empty();
}

void EIxIndexer::Run() {
  for (;;) {
    EIxIndex wanted;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stop || !m_requests.empty(); });
      if (m_stop) return;
      wanted = m_requests.front();
      m_requests.pop_front();
      m_building = true;
    }
    EIxManager::Result result{m_notify, false, wanted, {}};
    // A connection of this thread's own: the asking thread's tables are
    // not touched here.
    {
      const std::lock_guard<std::mutex> building(BuildLock());
      EDataTable table;
      if (wanted.Count() == 0) {
        result.error = {EIxError::kindFields, 0, Chaine("Index sans champ")};
      } else if (!table.Open(m_rubric, m_path, 0, false, nullptr)) {
        result.error = {EIxError::kindOpen, table.IsError(), m_path};
      } else {
        int status = 0;
        const int found = BuildKey(table, wanted, status);
        if (found >= 0) {
          result.done = true;
          result.index.SetKeyNumber(found);
        } else {
          result.error = {EIxError::kindBuild, status, m_path};
        }
      }
    }  // the connection closes before the result is told
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_building = false;
    }
    EIxManager::Default().Post(std::move(result));
  }
}
