#include "reports/dashboard/DashboardFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/NativePath.h"
#include "base/Path.h"
#include "base/Wildcard.h"
#include "data/GDataTable.h"
#include "dict/Infos.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace fs = std::filesystem;

namespace dashboard {

namespace {

// The rule of this program's template root.
const char* g_templateRule = kTemplateRule;

// The shipped templates, beside the program.
Chaine InstalledTemplates() { return CombinePath(GetModuleDirectory(), g_templateRule); }

// A folder of the user's own, made when missing, reached without a link.
bool OwnFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

}  // namespace

const char* DashboardTemplateRule() { return g_templateRule; }
void SetDashboardTemplateRule(const char* rule) { g_templateRule = rule ? rule : kTemplateRule; }

Chaine ReadModeleHtml() { return ERegValue(ERegKey(kRegistryKey), kModeleHtml).Get(Chaine()); }
bool WriteModeleHtml(const Chaine& name) { return ERegValue(ERegKey(kRegistryKey), kModeleHtml).Set(name); }
bool ReadLancerAuDemarrage() { return ERegValue(ERegKey(kRegistryKey), kLancerAuDemarrage).GetBool(true); }
bool WriteLancerAuDemarrage(bool on) { return ERegValue(ERegKey(kRegistryKey), kLancerAuDemarrage).SetBool(on); }

Chaine CompanyFolderName(const Chaine& company) {
  std::string kept;
  for (int i = 0; i < company.GetLength(); ++i) {
    const char c = company[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) kept += c;
  }
  return Chaine(kept.c_str());
}

bool IsUsableFolderName(const Chaine& name) {
  return !name.IsEmpty() && name != "." && name != ".." && name.FindChar('/') < 0 && name.FindChar('\\') < 0;
}

Chaine DashboardTemplateRoot() {
  const Chaine root = SpecialZelkPath::GetRulePath(g_templateRule);
  if (root.IsEmpty()) return root;
  std::error_code error;
  const fs::path target = fs::path(ToNativePath(root)) / kDefaultTemplate;
  const fs::path shipped = fs::path(ToNativePath(InstalledTemplates())) / kDefaultTemplate;
  if (!fs::exists(target, error) && fs::is_directory(shipped, error) && fs::create_directories(target, error))
    fs::copy(shipped, target, fs::copy_options::recursive, error);
  return root;
}

Chaine GetDashboardTemplateFolder(bool useStored, const Chaine& company) {
  const Chaine root = DashboardTemplateRoot();
  Chaine name = ReadModeleHtml();
  if (!useStored) {
    const Chaine own = CompanyFolderName(company);
    std::error_code error;
    if (IsUsableFolderName(own) && fs::is_directory(fs::path(ToNativePath(CombinePath(root, own))), error))
      name = own;
    else if (name.IsEmpty())
      name = kDefaultTemplate;
  }
  if (!name.IsEmpty() && !IsUsableFolderName(name)) name = kDefaultTemplate;
  return name.IsEmpty() ? root : CombinePath(root, name);
}

Chaine OpenDossierCompanyName() {
  GDataTable infos(dict::Infos::kTableId);
  if (infos.IsError() != 0 || infos.GetNextPhysical(-1) < 0) return Chaine();
  return Chaine(static_cast<const char*>(infos.GetBuffer()) + dict::Infos::NomSociete.offset,
                dict::Infos::NomSociete.width, true);
}

Chaine TemplatePage(const Chaine& folder) { return CombinePath(folder, Chaine(kPageName) + kPageExtension); }

std::vector<Chaine> ListTemplateFolders(const Chaine& root) {
  std::vector<Chaine> names;
  std::error_code error;
  for (fs::directory_iterator it(fs::path(ToNativePath(root)), error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (!it->is_directory(kind)) continue;
    const Chaine name = FromNativePath(it->path().filename().string());
    if (IsUsableFolderName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const Chaine& a, const Chaine& b) {
    const int c = a.CompareNoCase(b);
    return c != 0 ? c < 0 : std::strcmp(a.GetString(), b.GetString()) < 0;
  });
  return names;
}

Chaine DashboardWorkFolder(const Chaine& company) {
  std::string base;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') {
    base = cache;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return Chaine();
    base = std::string(home) + "/.cache";
  }
  Chaine name = CompanyFolderName(company);
  if (!IsUsableFolderName(name)) name = "Societe";
  // The cache itself may be a link of the user's; the levels below it are
  // the program's and are never followed.
  struct stat info {};
  if ((::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) || ::stat(base.c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode))
    return Chaine();
  std::string path = base;
  for (const std::string& level : {std::string("Fenk"), std::string(kPageName), ToNativePath(name)}) {
    path += "/" + level;
    if (!OwnFolder(path)) return Chaine();
  }
  // The last level is the user's alone, whatever a previous run left.
  if (::chmod(path.c_str(), 0700) != 0) return Chaine();
  return FromNativePath(path);
}

int CopyFiles(const Chaine& source, const Chaine& destination, const Chaine& pattern, bool overwrite) {
  int copied = 0;
  std::error_code error;
  const fs::path to(ToNativePath(destination));
  for (fs::directory_iterator it(fs::path(ToNativePath(source)), error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    const Chaine name = FromNativePath(it->path().filename().string());
    if (WildcardMatch(name.GetString(), pattern.GetString(), true, true, nullptr) <= 0) continue;
    const fs::path target = to / it->path().filename();
    if (fs::is_symlink(fs::symlink_status(target, kind))) fs::remove(target, kind);
    std::error_code copy;
    if (fs::copy_file(it->path(), target, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing, copy) && !copy)
      ++copied;
  }
  return copied;
}

}  // namespace dashboard
