#include "device/CDeviceInifile.h"

#include "device/CMigrationBase.h"

CDeviceInifile::CDeviceInifile(unsigned long requiredVersion) : m_requiredVersion(requiredVersion) {}

CDeviceInifile::~CDeviceInifile() { Close(false); }

bool CDeviceInifile::Open(const Chaine& path, bool newFile) {
  m_path = path;
  m_newFile = newFile;
  return OpenAndCheck();
}

bool CDeviceInifile::iOpen() {
  if (m_opened) Close(false);
  if (!m_newFile && !m_path.FileExists()) return false;
  EIniFile ini;
  if (!ini.Open(m_path, true)) return false;
  m_opened = true;
  m_preamble = ini.GetPreamble();
  // A section repeated in the file is one section here: the first one, the
  // lines of the later ones after its own, so that nothing read is lost and
  // the first line of a key still wins.
  for (int i = 0; i < ini.GetSectionNB(); ++i) {
    const int s = FindSection(ini.GetSectionName(i));
    if (s < 0) {
      m_sections.emplace_back(ini.GetSectionName(i), ini.GetSectionAt(i));
    } else {
      for (const Chaine& line : ini.GetSectionAt(i).GetLines()) m_sections[s].second.AddLine(line);
    }
  }
  ini.Close();
  if (!m_newFile && !IsValid()) Close(false);
  return m_opened;
}

bool CDeviceInifile::OpenAndCheck() {
  if (!iOpen()) return false;
  if (m_newFile || GetVersion() >= m_requiredVersion) return true;
  std::unique_ptr<CMigrationBase> migration = GetMigration();
  if (!migration) {
    Close(false);
    return false;
  }
  migration->Migrate();
  const int state = migration->GetState();
  if (state == CMigrationBase::kConverted) {
    m_path = migration->GetConvertedPath();
    return iOpen();
  }
  if (state >= CMigrationBase::kMissing && state <= CMigrationBase::kFailed) {
    Close(false);
    return false;
  }
  return true;
}

void CDeviceInifile::Close(bool save) {
  if (save) Save();
  m_preamble = EIniFile::SectionDesc();
  m_sections.clear();
  m_opened = false;
}

bool CDeviceInifile::Save() { return SaveAs(m_path); }

bool CDeviceInifile::SaveAs(const Chaine& path) {
  // Sections never read are not written over a file.
  if (!m_opened) return false;
  EIniFile ini;
  if (!ini.Open(path, false)) return false;
  ini.RemoveAllSections();
  ini.Preamble() = m_preamble;
  for (const auto& [name, desc] : m_sections) ini.Section(name) = desc;
  if (!ini.Close()) return false;
  m_newFile = false;
  return true;
}

int CDeviceInifile::FindSection(const Chaine& name) const {
  for (size_t i = 0; i < m_sections.size(); ++i)
    if (EIniFile::IsSameName(m_sections[i].first, name)) return static_cast<int>(i);
  return -1;
}

const EIniFile::SectionDesc& CDeviceInifile::Section(const Chaine& name) const {
  const int s = FindSection(name);
  return s < 0 ? m_empty : m_sections[s].second;
}

EIniFile::SectionDesc& CDeviceInifile::Section(const Chaine& name) {
  const int s = FindSection(name);
  if (s >= 0) return m_sections[s].second;
  m_sections.emplace_back(name, EIniFile::SectionDesc());
  return m_sections.back().second;
}

bool CDeviceInifile::HasSection(const Chaine& name) const { return FindSection(name) >= 0; }

void CDeviceInifile::RemoveSection(const Chaine& name) {
  const int s = FindSection(name);
  if (s >= 0) m_sections.erase(m_sections.begin() + s);
}

std::vector<Chaine> CDeviceInifile::GetSectionOrder() const {
  std::vector<Chaine> names;
  for (const auto& section : m_sections) names.push_back(section.first);
  return names;
}
