#pragma once
// Shared libraries loaded at run time, and procedures found in them.
//
// Only libraries of the program's own folder are ever loaded: a name must be
// an absolute path that lies, once links are resolved, inside that folder;
// anything else is refused as a failed load (null handle). Module handles
// are those of dlopen; null stands for none.
#include "base/Chaine.h"

class DynLib {
 public:
  DynLib() = default;
  // With `inProgramFolder`, the name becomes the program's folder joined
  // with the file name part of `name`. Nothing is loaded yet.
  DynLib(const Chaine& name, bool inProgramFolder);
  // A loaded other is loaded again, so that each copy holds its own reference.
  DynLib(const DynLib& other);
  DynLib& operator=(const DynLib&) = delete;
  ~DynLib();

  // Loads the library; a refused or failed load leaves a null handle. Either
  // way the library counts as tried.
  void Load();
  // Loads once (a failed load is not retried); whether a handle is held.
  bool EnsureLoaded();
  // Whether the library is loaded, or else could be (an allowed, readable file).
  bool Exists();
  // Takes another name (case ignored in the comparison), freeing an owned library.
  void SetName(const Chaine& name);
  // The full path of the loaded library (loaded once first); empty when not loaded.
  Chaine GetPath();
  // Frees an owned library.
  void Free();

  const Chaine& GetName() const { return m_name; }
  void* GetHandle() const { return m_module; }

 private:
  Chaine m_name;
  void* m_module = nullptr;
  bool m_owns = false;
};

class DynProc {
 public:
  DynProc() = default;
  // Loads the library (owned) and looks the procedure up.
  DynProc(const char* procName, const Chaine& libraryName);
  // Looks the procedure up in a module held by someone else.
  DynProc(const char* procName, void* module);
  // An owning other: this one loads the same library again and owns that
  // reference; otherwise it shares the handle without owning it.
  DynProc(const DynProc& other);
  DynProc& operator=(const DynProc& other);
  ~DynProc();

  bool Set(const char* procName, const Chaine& libraryName);
  bool Set(const char* procName, void* module);
  // Looks a procedure up in the held module and keeps it.
  void Resolve(const char* procName);
  bool IsValid() const { return m_proc != nullptr; }
  // Frees an owned library and forgets everything; true.
  bool Clear();
  // Forgets everything without freeing.
  void Reset();

  void* GetAddress() const { return m_proc; }
  void* GetModule() const { return m_module; }
  // The procedure as a function pointer of the caller's type.
  template <class F>
  F As() const {
    return reinterpret_cast<F>(m_proc);
  }

 private:
  void CopyFrom(const DynProc& other);

  void* m_proc = nullptr;
  void* m_module = nullptr;
  bool m_owns = false;
};

// The handle of a library already loaded in the process, or null; nothing is loaded.
void* GetModuleHandleByName(const char* name);
bool IsModuleLoaded(const char* name);
