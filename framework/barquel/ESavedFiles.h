#pragma once
// ESavedFiles: the files a backup wrote into its archive, by their names
// inside the archive (relative to the dossier folder, "/" between folders).
#include <vector>

#include "base/Chaine.h"

class ESavedFiles {
 public:
  void Add(const Chaine& name) { m_names.push_back(name); }
  void RemoveAll() { m_names.clear(); }
  int GetCount() const { return static_cast<int>(m_names.size()); }
  const Chaine& GetAt(int i) const { return m_names[i]; }

 private:
  std::vector<Chaine> m_names;
};
