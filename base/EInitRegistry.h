#pragma once
// The registry of the objects that the base library creates on first use and
// releases at the end of the process: each registers with an identifier and
// the identifiers of the objects it uses. The registry orders the objects so
// that each comes after those it depends on and, at the end, calls them back
// in the reverse order, so that an object goes before the objects it uses.
//
// No locking: objects register on the thread that first creates them and
// the end runs during the process's exit.
#include "base/ESortedMap.h"
#include "base/PTableau.h"

// An identifier: at most 63 characters, compared without case (ASCII letters
// only, as in the "C" locale).
struct EInitObjectID {
  static constexpr int kSize = 64;
  char text[kSize] = {};

  EInitObjectID() = default;
  // `id` cut to 63 characters.
  EInitObjectID(const char* id);
  // The identifier of a registration made at a source position: the file
  // name (55 characters at most) and the line as "(000042)"; with line 0,
  // the file name alone.
  static EInitObjectID FromSource(const char* sourceFile, int line);

  const char* GetString() const { return text; }
  int Compare(const EInitObjectID& other) const;  // -1, 0 or 1, without case
  friend bool operator<(const EInitObjectID& a, const EInitObjectID& b) { return a.Compare(b) < 0; }
  friend bool operator==(const EInitObjectID& a, const EInitObjectID& b) { return a.Compare(b) == 0; }
};

// Called with each level the registry reaches; the result of the end level
// tells whether the object was released.
using EInitCallback = bool (*)(int level, void* data);

struct EInitInfos {
  EInitCallback callback = nullptr;
  void* data = nullptr;  // handed to the callback, usually the object
  EInitObjectID id;
  // Identifiers separated by ";" (null or empty: none); not copied, so it
  // must outlive the registration.
  const char* dependencies = nullptr;
  unsigned ordered : 1 = 0;  // the object has its place in the order

  EInitInfos() = default;
  EInitInfos(EInitCallback callback, void* data, const char* sourceFile, const char* dependencies,
             int line);
};

class EInitRegistry : public FSortedMap<EInitObjectID, EInitInfos> {
 public:
  // The level of the process's end, at which every object is released.
  static constexpr int kEndLevel = 4;

  // An empty registry: constant data, usable before any static constructor.
  constexpr EInitRegistry() = default;
  EInitRegistry(const EInitRegistry&) = delete;
  EInitRegistry& operator=(const EInitRegistry&) = delete;
  // Ends every object still registered (Term at the end level).
  ~EInitRegistry() override;

  // The registry of the process, ended among the last steps of its exit.
  static EInitRegistry& Instance();

  // Registers a copy of `infos`; false, changing nothing, when its
  // identifier is registered already.
  bool Register(const EInitInfos& infos);
  // Raises the level to `level` and calls every object, first to last;
  // true (at once when the level is reached already).
  bool Init(int level);
  // Raises the level to `level` and calls every object, last to first;
  // true when every callback returned true. When the level is reached
  // already, calls nothing and tells whether it equals `level`.
  bool Term(int level);

 private:
  // Places every record not yet ordered. A dependency cycle is broken at
  // the dependency that closes it, and reported on stderr.
  void Order();
  void Visit(int index, PTableau<int>& path);
  bool Call(int position, int level);

  PTableau<EInitObjectID> m_order;  // identifiers in init order
  int m_level = 0;
};

// The callback of RegisterInitObject: deletes the object at the end level.
template <class T>
bool ReleaseInitObject(int level, void* data) {
  if (level == EInitRegistry::kEndLevel) delete static_cast<T*>(data);
  return true;
}

// Registers a heap object for release at the end of the process, under the
// identifier of its source position; false when that identifier is taken
// (the object is then not released by the registry).
template <class T>
bool RegisterInitObject(const char* sourceFile, T* object, const char* dependencies, int line) {
  return EInitRegistry::Instance().Register(
      EInitInfos(&ReleaseInitObject<T>, object, sourceFile, dependencies, line));
}
