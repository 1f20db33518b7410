#pragma once
// The process dictionary: one map of texts per process, with keys without
// case, shared by every library of the process. Any thread may call it; one
// lock serialises the operations.
#include <mutex>

#include "base/Chaine.h"
#include "base/FDictionnary.h"

class GlobalDico : public FDictionnaryNoCase<Chaine> {
 public:
  GlobalDico() = default;
  GlobalDico(const GlobalDico&) = delete;
  GlobalDico& operator=(const GlobalDico&) = delete;

  // The dictionary of the process ("ProcessDico"), created empty on first use.
  static GlobalDico* Instance();

  bool Exists(const Chaine& key);
  // A copy of the value of `key`, or of `defaultValue` when absent; an absent
  // key is not inserted.
  Chaine GetValue(const Chaine& key, const Chaine& defaultValue = Chaine());
  // Inserts the key when absent and replaces its value.
  void SetValue(const Chaine& key, const Chaine& value);
  // Removes the key when present; true in every case.
  bool Remove(const Chaine& key);

 private:
  std::mutex m_lock;
};
