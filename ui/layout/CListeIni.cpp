#include "ui/layout/CListeIni.h"

#include <cstdlib>

#include "base/Path.h"
#include "framework/quenti/EIniFile.h"

namespace {
Chaine& Folder() {
  static Chaine folder;
  return folder;
}
}  // namespace

CListeIni::CListeIni(const Chaine& section) : m_section(section), m_file(std::make_unique<EIniFile>(GetPath())) {}

CListeIni::~CListeIni() = default;

void CListeIni::SetFolder(const Chaine& folder) { Folder() = folder; }

Chaine CListeIni::GetPath() {
  return CombinePath(Folder().IsEmpty() ? GetModuleDirectory() : Folder(), "Liste.ini");
}

int CListeIni::GetColumn(int n) const {
  Chaine key;
  key.Format("Column%d", n);
  return GetInt(key.GetString());
}

int CListeIni::GetInt(const char* key) const {
  Chaine value = m_file->GetString(m_section.GetString(), key, "");
  value.Remove(" ");
  return std::atoi(value.GetString());
}
