#include "framework/quenti/SpecialZelkPath.h"

#include <cstdlib>
#include <map>
#include <string>

#include "base/NativePath.h"
#include "base/Path.h"

namespace {

struct Rule {
  int id;
  Chaine subFolder;
};

struct Folders {
  Chaine legacy;
  std::map<int, Chaine> set;
  std::map<std::string, Rule> rules;
};

Folders& State() {
  static Folders folders;
  return folders;
}

Chaine ConfigHome() {
  const char* config = getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return FromNativePath(config);
  const char* home = getenv("HOME");
  return home ? CombinePath(FromNativePath(home), ".config") : Chaine();
}

}  // namespace

void SpecialZelkPath::SetLegacyDefaultAppFolder(const Chaine& folder) { State().legacy = folder; }

Chaine SpecialZelkPath::Get(int id) {
  Folders& state = State();
  if (auto found = state.set.find(id); found != state.set.end()) return found->second;
  const Chaine app = state.legacy.IsEmpty() ? Chaine("Fenk") : state.legacy;
  const Chaine data = CombinePath(Chaine::GetAppDataFolder(), app);
  switch (id) {
    case 0:
    case 6:
    case 7:
    case 12: return data;
    case 1: return GetModuleDirectory();
    case 8: return CombinePath(Chaine::GetDocumentsFolder(), app);
    case SpecialZelkPath::kBackups: return CombinePath(CombinePath(Chaine::GetDocumentsFolder(), app), "Sauvegardes");
    case SpecialZelkPath::kArchives: return CombinePath(CombinePath(Chaine::GetDocumentsFolder(), app), "Archives");
    case 9: return CombinePath(data, "Formats");
    case 13: return CombinePath(CombinePath(ConfigHome(), app), "Formats");
    case kSystemTemplates: return CombinePath(GetModuleDirectory(), "Modeles");
    case kSharedTemplates: return CombinePath(data, "Modeles");
    case kLegacyTemplates: return CombinePath(data, "Anciens modeles");
    default: return Chaine();
  }
}

void SpecialZelkPath::Set(int id, const Chaine& path) { State().set[id] = path; }

bool SpecialZelkPath::IsSet(int id) { return State().set.count(id) != 0; }

void SpecialZelkPath::AddRule(const Chaine& name, int id, const Chaine& subFolder) {
  State().rules[std::string(name.GetString())] = Rule{id, subFolder};
}

Chaine SpecialZelkPath::GetRulePath(const Chaine& name) {
  Folders& state = State();
  auto found = state.rules.find(std::string(name.GetString()));
  if (found == state.rules.end()) return Chaine();
  const Chaine base = Get(found->second.id);
  return base.IsEmpty() ? base : CombinePath(base, found->second.subFolder);
}

void SpecialZelkPath::Reset() { State() = Folders(); }
