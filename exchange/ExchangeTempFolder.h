#pragma once
// A private folder of one sending (mode 0700) in the application's
// temporary folder, removed with everything in it when the object goes.
#include <stdlib.h>

#include <string>

#include "base/Chaine.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "framework/quenti/QuentiFiles.h"
#include "framework/quenti/QuentiFolders.h"

class ExchangeTempFolder {
 public:
  // `prefix`: the start of the folder's name.
  explicit ExchangeTempFolder(const char* prefix) {
    std::string pattern = ToNativePath(GetTempAppDirectory()) + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data())) m_path = FromNativePath(pattern);
  }
  ~ExchangeTempFolder() {
    if (!m_path.IsEmpty()) DelTree(m_path, true);
  }
  ExchangeTempFolder(const ExchangeTempFolder&) = delete;
  ExchangeTempFolder& operator=(const ExchangeTempFolder&) = delete;
  bool IsReady() const { return !m_path.IsEmpty(); }
  const Chaine& GetPath() const { return m_path; }
  Chaine Fichier(const Chaine& name) const { return CombinePath(m_path, name); }

 private:
  Chaine m_path;
};
