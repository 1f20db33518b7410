#include "device/CDeviceReportList.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/NativePath.h"
#include "base/Path.h"
#include "device/CDeviceModele.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace fs = std::filesystem;

namespace {

// The most names tried for a new template before giving up.
constexpr int kMaxCandidates = 100000;

// Whether anything (a file, a folder, a dangling link) has this name: 1
// yes, 0 no, -1 the name cannot be asked about (too long, a folder that
// cannot be read), nor then any longer one.
int Exists(const Chaine& path) {
  struct stat info {};
  if (::lstat(ToNativePath(path).c_str(), &info) == 0) return 1;
  return errno == ENOENT ? 0 : -1;
}

// Moves `from` to `to` unless `to` exists: with a file system that cannot
// refuse to replace in the move itself, a link made then the old name
// removed.
bool MoveNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) == 0) return true;
  ::unlink(to.c_str());
  return false;
}

}  // namespace

CDeviceReportList::CDeviceReportList(bool update, bool withSystem)
    : CDeviceReportList(DefaultFolders(), update, withSystem) {}

CDeviceReportList::CDeviceReportList(Folders folders, bool update, bool withSystem) : m_folders(std::move(folders)) {
  m_extensions.push_back(kUserExtension);
  if (withSystem) m_extensions.push_back(kSystemExtension);
  if (update) Update();
}

CDeviceReportList::Folders CDeviceReportList::DefaultFolders() {
  return Folders{{DirSystem, SpecialZelkPath::Get(SpecialZelkPath::kSystemTemplates)},
                 {DirShared, SpecialZelkPath::Get(SpecialZelkPath::kSharedTemplates)},
                 {DirLegacy, SpecialZelkPath::Get(SpecialZelkPath::kLegacyTemplates)}};
}

bool CDeviceReportList::Matches(const Chaine& path) const {
  const Chaine extension = path.GetExtension();
  for (const Chaine& wanted : m_extensions)
    if (extension.CompareNoCase(wanted) == 0) return true;
  return false;
}

void CDeviceReportList::FindFiles(DirType kind, std::vector<Chaine>& paths) const {
  const auto folder = m_folders.find(kind);
  if (folder == m_folders.end() || folder->second.IsEmpty()) return;
  std::error_code error;
  fs::directory_iterator it(ToNativePath(folder->second), error);
  std::vector<std::string> names;
  for (; !error && it != fs::directory_iterator() && static_cast<int>(names.size()) < kMaxFiles;
       it.increment(error)) {
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    const Chaine path = FromNativePath(it->path().string());
    if (!Matches(path)) continue;
    // An earlier version's read-only templates are not offered.
    if (kind == DirLegacy) {
      struct stat info {};
      if (::stat(it->path().c_str(), &info) != 0 || (info.st_mode & 0222) == 0) continue;
    }
    names.push_back(it->path().string());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) paths.push_back(FromNativePath(name));
}

std::vector<Chaine> CDeviceReportList::FindFiles() const {
  std::vector<Chaine> paths;
  for (DirType kind : {DirSystem, DirShared, DirLegacy}) FindFiles(kind, paths);
  return paths;
}

void CDeviceReportList::Update() {
  m_templates.clear();
  for (const Chaine& path : FindFiles()) {
    CDeviceModele modele;
    if (!modele.Open(path, false)) continue;
    NameList& names = m_templates[modele.GetFamilly()];
    const Chaine name = modele.GetName();
    if (names.Find(name, 0) < 0) names.Add(name);
  }
}

void CDeviceReportList::GetListeModele(std::vector<Chaine>& names, const Chaine& family) const {
  names.clear();
  const auto found = m_templates.find(family);
  if (found == m_templates.end()) return;
  for (int i = 0; i < found->second.GetSize(); ++i) names.push_back(found->second[i]);
}

int CDeviceReportList::IsModelNameAvailable(const Chaine& name, const Chaine& family) const {
  const auto found = m_templates.find(family);
  if (found == m_templates.end()) return 1;
  for (int i = 0; i < found->second.GetSize(); ++i)
    if (found->second[i].CompareNoCase(name) == 0) return 0;
  return 1;
}

Chaine CDeviceReportList::GetModelePathName(const Chaine& family, const Chaine& name) const {
  if (family.IsEmpty() || name.IsEmpty()) return Chaine();
  for (const Chaine& path : FindFiles()) {
    CDeviceModele modele;
    if (modele.Open(path, false) && modele.GetName().CompareNoCase(name) == 0 &&
        modele.GetFamilly().CompareNoCase(family) == 0)
      return path;
  }
  return Chaine();
}

Chaine CDeviceReportList::GenerateModelePath(const Chaine& name, const Chaine& family, bool system) const {
  const auto folder = m_folders.find(system ? DirSystem : DirShared);
  if (folder == m_folders.end() || folder->second.IsEmpty()) return Chaine();
  // Made valid, neither part can hold a "/" nor be "." or "..": the file
  // stays in its folder.
  Chaine validFamily(family), validName(name);
  validFamily.MakeValidFileName(false);
  validName.MakeValidFileName(false);
  const Chaine base =
      (validFamily.IsEmpty() ? Chaine("Mod") : validFamily) + " # " + (validName.IsEmpty() ? Chaine("0000") : validName);
  const char* extension = system ? kSystemExtension : kUserExtension;
  for (int n = 0; n < kMaxCandidates; ++n) {
    Chaine candidate = base;
    if (n > 0) candidate.Format("%s (%d)", base.GetString(), n);
    const Chaine path = CombinePath(folder->second, candidate + "." + extension);
    const int exists = Exists(path);
    if (exists == 0) return path;
    if (exists < 0) break;
  }
  return Chaine();
}

int CDeviceReportList::ChangeModelePath(const char* newPath, const Chaine& name, const Chaine& family,
                                        bool system) const {
  if (!newPath || !*newPath) return 0;
  const Chaine current = GetModelePathName(family, name);
  if (current.IsEmpty()) return 0;
  Chaine target(newPath);
  const char* extension = system ? kSystemExtension : kUserExtension;
  if (target.GetExtension().CompareNoCase(extension) != 0) target += Chaine(".") + extension;
  return MoveNoReplace(ToNativePath(current), ToNativePath(target)) ? 1 : 0;
}
