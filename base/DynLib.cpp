#include "base/DynLib.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/NativePath.h"
#include "base/Path.h"

namespace {

// The resolved path of `name` when it is an absolute path inside the
// program's folder; empty otherwise. A name from data or settings must never
// make the program load code from elsewhere.
Chaine AllowedPath(const Chaine& name) {
  if (!name.IsAbsolutePath()) return Chaine();
  char* real = realpath(ToNativePath(name).c_str(), nullptr);
  char* folder = realpath(ToNativePath(GetModuleDirectory()).c_str(), nullptr);
  Chaine path;
  if (real && folder) {
    const Chaine resolved = FromNativePath(real), programFolder = FromNativePath(folder);
    if (resolved.IsInside(programFolder) && resolved != programFolder) path = resolved;
  }
  free(real);
  free(folder);
  return path;
}

void* LoadAllowed(const Chaine& name) {
  const Chaine path = AllowedPath(name);
  return path.IsEmpty() ? nullptr : dlopen(ToNativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

// ---------------------------------------------------------------------------
// DynLib

DynLib::DynLib(const Chaine& name, bool inProgramFolder)
    : m_name(inProgramFolder ? CombinePath(GetModuleDirectory(), name.GetFileName()) : name) {}

DynLib::DynLib(const DynLib& other) : m_name(other.m_name) {
  if (other.m_owns) Load();
}

DynLib::~DynLib() { Free(); }

void DynLib::Load() {
  m_module = LoadAllowed(m_name);
  m_owns = true;
}

bool DynLib::EnsureLoaded() {
  if (!m_owns) Load();
  return m_module != nullptr;
}

bool DynLib::Exists() {
  if (m_owns) return m_module != nullptr;
  const Chaine path = AllowedPath(m_name);
  struct stat info;
  const std::string native = ToNativePath(path);
  return !path.IsEmpty() && stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(native.c_str(), R_OK) == 0;
}

void DynLib::SetName(const Chaine& name) {
  if (m_name.EqualsNoCase(name)) return;
  Free();
  m_module = nullptr;
  m_owns = false;
  m_name = name;
}

Chaine DynLib::GetPath() {
  if (!EnsureLoaded()) return Chaine();
  return Chaine::GetModuleFileName(m_module);
}

void DynLib::Free() {
  if (m_owns && m_module) {
    dlclose(m_module);
    m_module = nullptr;
    m_owns = false;
  }
}

// ---------------------------------------------------------------------------
// DynProc

DynProc::DynProc(const char* procName, const Chaine& libraryName) { Set(procName, libraryName); }

DynProc::DynProc(const char* procName, void* module) { Set(procName, module); }

DynProc::DynProc(const DynProc& other) { CopyFrom(other); }

DynProc& DynProc::operator=(const DynProc& other) {
  if (this != &other) {
    Clear();
    CopyFrom(other);
  }
  return *this;
}

DynProc::~DynProc() { Clear(); }

// The copy loads the other's library by its full path (already checked when
// the other loaded it), never by a bare name.
void DynProc::CopyFrom(const DynProc& other) {
  if (other.m_owns && other.m_module) {
    m_module = LoadAllowed(Chaine::GetModuleFileName(other.m_module));
    m_owns = true;
  } else {
    m_module = other.m_module;
    m_owns = false;
  }
  m_proc = m_module ? other.m_proc : nullptr;
}

bool DynProc::Set(const char* procName, const Chaine& libraryName) {
  Clear();
  m_module = LoadAllowed(libraryName);
  m_owns = true;
  Resolve(procName);
  return IsValid();
}

bool DynProc::Set(const char* procName, void* module) {
  Clear();
  m_module = module;
  Resolve(procName);
  return IsValid();
}

void DynProc::Resolve(const char* procName) {
  m_proc = m_module && procName ? dlsym(m_module, procName) : nullptr;
}

bool DynProc::Clear() {
  if (m_owns && m_module) dlclose(m_module);
  Reset();
  return true;
}

void DynProc::Reset() {
  m_proc = nullptr;
  m_module = nullptr;
  m_owns = false;
}

void* GetModuleHandleByName(const char* name) {
  if (!name || !*name) return nullptr;
  void* module = dlopen(ToNativePath(name).c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (module) dlclose(module);  // only asked; the library stays loaded
  return module;
}

bool IsModuleLoaded(const char* name) { return GetModuleHandleByName(name) != nullptr; }
