#include "base/EProcessSingleton.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// The lock and the table are never destroyed: holders of other libraries
// may detach during the process's exit after this library's statics are gone.
std::recursive_mutex& TheLock() {
  static std::recursive_mutex* lock = new std::recursive_mutex;
  return *lock;
}

ProcessSingletonTable g_table = {0, 0, nullptr};

struct Guard {
  Guard() { LockProcessSingletons(); }
  ~Guard() { UnlockProcessSingletons(); }
};

}  // namespace

void LockProcessSingletons() { TheLock().lock(); }
void UnlockProcessSingletons() { TheLock().unlock(); }

ProcessSingletonTable GetProcessSingletonTable() {
  Guard guard;
  return g_table;
}

int32_t GetProcessSingletonRefs(const char* name) {
  Guard guard;
  for (int32_t i = 0; i < g_table.slotCount; ++i) {
    ProcessSingletonEntry* e = g_table.entries[i];
    if (e && std::strcmp(e->name, name) == 0) return e->refs;
  }
  return 0;
}

void EProcessSingletonBase::Attach(const char* name) {
  Guard guard;
  ++g_table.openCount;
  ProcessSingletonEntry** freeSlot = nullptr;
  for (int32_t i = 0; i < g_table.slotCount; ++i) {
    ProcessSingletonEntry* e = g_table.entries[i];
    if (!e) {
      if (!freeSlot) freeSlot = &g_table.entries[i];
    } else if (std::strcmp(e->name, name) == 0) {
      ++e->refs;
      m_entry = e;
      return;
    }
  }
  try {
    if (!freeSlot) {
      auto** grown = new ProcessSingletonEntry*[g_table.slotCount + 1];
      if (g_table.slotCount)
        std::memcpy(grown, g_table.entries, sizeof(*grown) * g_table.slotCount);
      delete[] g_table.entries;
      g_table.entries = grown;
      freeSlot = &grown[g_table.slotCount++];
      *freeSlot = nullptr;
    }
    auto* e = new ProcessSingletonEntry{nullptr, 1, nullptr};
    e->name = new char[std::strlen(name) + 1];
    std::strcpy(e->name, name);
    *freeSlot = e;
    m_entry = e;
  } catch (...) {
    --g_table.openCount;
    throw;
  }
}

void EProcessSingletonBase::Detach() {
  Guard guard;
  if (!m_entry) return;
  --g_table.openCount;
  if (--m_entry->refs == 0) {
    for (int32_t i = 0; i < g_table.slotCount; ++i)
      if (g_table.entries[i] == m_entry) g_table.entries[i] = nullptr;
    delete[] m_entry->name;
    delete m_entry;
    if (g_table.openCount == 0) {
      delete[] g_table.entries;
      g_table.entries = nullptr;
      g_table.slotCount = 0;
    }
  }
  m_entry = nullptr;
}

void* EProcessSingletonBase::GetObject() const { return m_entry ? m_entry->object : nullptr; }
void EProcessSingletonBase::SetObject(void* object) { m_entry->object = object; }
int32_t EProcessSingletonBase::Refs() const { return m_entry ? m_entry->refs : 0; }
