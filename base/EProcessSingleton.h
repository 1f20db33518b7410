#pragma once
// Objects that exist once per process, found by name.
//
// The base library is one shared library, so one table of named entries
// serves the whole process. A holder attaches to the entry of its name; the
// first holder that finds no object creates it, and the holder that detaches
// last destroys it. One recursive lock guards the table, the entries and the
// creation and destruction of the objects.
#include <cstdint>

struct ProcessSingletonEntry {
  char* name;        // compared byte for byte, case-sensitive
  int32_t refs;      // holders attached to this name
  void* object;      // null until a holder creates it
};

struct ProcessSingletonTable {
  int32_t openCount;                 // holders attached, all names together
  int32_t slotCount;                 // slots in `entries`
  ProcessSingletonEntry** entries;   // a null slot is free
};

// Takes and releases the process-wide lock of the table. The lock is
// recursive: a thread that holds it may take it again.
void LockProcessSingletons();
void UnlockProcessSingletons();

// A copy of the table's counters, and the reference count of one name
// (0 when absent); taken under the lock.
ProcessSingletonTable GetProcessSingletonTable();
int32_t GetProcessSingletonRefs(const char* name);

// How a shared object of type T is made and destroyed. Specialise for types
// that take their memory elsewhere than from the heap.
template <class T>
struct EProcessSingletonTraits {
  static T* Create() { return new T; }
  static void Destroy(T* object) { delete object; }
};

class EProcessSingletonBase {
 public:
  EProcessSingletonBase(const EProcessSingletonBase&) = delete;
  EProcessSingletonBase& operator=(const EProcessSingletonBase&) = delete;

 protected:
  EProcessSingletonBase() = default;
  ~EProcessSingletonBase() = default;
  // Attaches to the entry of `name`, creating the entry when absent.
  void Attach(const char* name);
  // Detaches; the last holder of a name frees its entry, the last holder of
  // all frees the table.
  void Detach();
  void* GetObject() const;
  void SetObject(void* object);
  int32_t Refs() const;

 private:
  ProcessSingletonEntry* m_entry = nullptr;
};

template <class T>
class EProcessSingleton : public EProcessSingletonBase {
 public:
  // Attaches to `name` and creates the object when no holder did yet.
  // An exception of the creation leaves the holder detached.
  explicit EProcessSingleton(const char* name) {
    Attach(name);
    LockProcessSingletons();
    try {
      if (!GetObject()) SetObject(EProcessSingletonTraits<T>::Create());
    } catch (...) {
      UnlockProcessSingletons();
      Detach();
      throw;
    }
    UnlockProcessSingletons();
  }

  // The last holder of the name destroys the object, then every holder detaches.
  ~EProcessSingleton() {
    LockProcessSingletons();
    if (Refs() == 1) {
      T* object = Get();
      SetObject(nullptr);
      EProcessSingletonTraits<T>::Destroy(object);
    }
    UnlockProcessSingletons();
    Detach();
  }

  T* Get() const {
    LockProcessSingletons();
    T* object = static_cast<T*>(GetObject());
    UnlockProcessSingletons();
    return object;
  }
};
