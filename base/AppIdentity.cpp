#include "base/AppIdentity.h"

#include <cstdio>

#include "base/GlobalDico.h"
#include "base/Path.h"

namespace {

const char kDefaultSociety[] = "Zelk";

Chaine Value(const char* key) { return GlobalDico::Instance()->GetValue(key); }
bool Has(const char* key) { return GlobalDico::Instance()->Exists(key); }
void Set(const char* key, const Chaine& value) { GlobalDico::Instance()->SetValue(key, value); }
void Remove(const char* key) { GlobalDico::Instance()->Remove(key); }

// A value read once and kept from its first non-empty answer.
template <class Read>
Chaine Cached(Chaine& cache, Read read) {
  if (cache.IsEmpty()) cache = read();
  return cache;
}

bool IsBlankOrReturn(char c) { return c == ' ' || c == '\t' || c == '\r'; }

Chaine Trimmed(const char* begin, const char* end) {
  while (begin < end && IsBlankOrReturn(*begin)) ++begin;
  while (end > begin && IsBlankOrReturn(end[-1])) --end;
  return Chaine(begin, static_cast<int>(end - begin));
}

// The value of `key` in `section` of ini-style text: sections and keys
// without case, the first match wins, lines starting with ';' are comments.
bool FindIniValue(const Chaine& content, const char* section, const char* key, Chaine* value) {
  bool inSection = false;
  const char* p = content.GetString();
  const char* end = p + content.GetLength();
  while (p < end) {
    const char* eol = p;
    while (eol < end && *eol != '\n') ++eol;
    const Chaine line = Trimmed(p, eol);
    p = eol + 1;
    if (line.IsEmpty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const char* close = line.GetString() + 1;
      while (*close && *close != ']') ++close;
      inSection = Trimmed(line.GetString() + 1, close).EqualsNoCase(section);
      continue;
    }
    if (!inSection) continue;
    const char* s = line.GetString();
    const char* equal = s;
    while (*equal && *equal != '=') ++equal;
    if (*equal && Trimmed(s, equal).EqualsNoCase(key)) {
      *value = Trimmed(equal + 1, s + line.GetLength());
      return true;
    }
  }
  return false;
}

Chaine g_shortName, g_webShortName, g_countryCode, g_societyId, g_packageGuid;

struct SkinFile {
  bool tried = false;
  bool found = false;
  Chaine content;
};

SkinFile& Skin() {
  static SkinFile skin;
  if (!skin.tried) {
    skin.tried = true;
    skin.found = skin.content.LoadFromFile(GetSkinFolder() + "Editor.skn");
  }
  return skin;
}

}  // namespace

void SetAppShortName(const Chaine& value) { Set("App.ShortName", value); }
void SetAppWebShortName(const Chaine& value) { Set("App.WebShortName", value); }
void SetAppName(const Chaine& value) { Set("App.Name", value); }
void SetAppDisplayName(const Chaine& value) {
  if (value.IsEmpty()) Remove("App.DisplayName");
  else Set("App.DisplayName", value);
}
void SetAppCountryCode(const Chaine& value) { Set("App.CountryCode", value); }
void SetAppSocietyID(const Chaine& value) { Set("App.SocietyID", value); }
void SetSiteName(const Chaine& value) { Set("Site.Name", value); }
void SetAppPackageGuid(const Chaine& value) { Set("App.PackageGuid", value); }

void SetAppSocietyName(const Chaine& value) {
  if (value.EqualsNoCase("-")) Remove("App.SocietyName");
  else Set("App.SocietyName", value);
}

void SetAppSocietyNameAbrev(const Chaine& value) {
  if (value.EqualsNoCase("-")) Remove("App.SocietyNameAbrev");
  else Set("App.SocietyNameAbrev", value);
}

void SetProductLineName(const Chaine& value) {
  if (value.EqualsNoCase("-")) Remove("ProductLine.Name");
  else Set("ProductLine.Name", value);
}

void SetFolderSociety(const Chaine& value) {
  if (value.IsEmpty()) Remove("Folder.Society");
  else Set("Folder.Society", value);
}

void SetVremActivate(bool active) { Set("VremActivate", active ? "Y" : "N"); }

bool HasAppShortName() { return Has("App.ShortName"); }
bool HasAppPackageGuid() { return Has("App.PackageGuid"); }

Chaine GetAppShortName() {
  return Cached(g_shortName, [] { return Value("App.ShortName"); });
}

Chaine GetAppWebShortName(bool orShortName) {
  const Chaine web = Cached(g_webShortName, [] { return Value("App.WebShortName"); });
  if (!web.IsEmpty() || Has("App.WebShortName")) return web;
  return orShortName ? GetAppShortName() : Chaine();
}

Chaine GetAppName() {
  if (Has("App.Name")) return Value("App.Name");
  Chaine title;
  title.LoadString(57344);
  return title;
}

Chaine GetAppDisplayName() { return Has("App.DisplayName") ? Value("App.DisplayName") : GetAppName(); }

Chaine GetAppCountryCode() {
  return Cached(g_countryCode, [] {
    Chaine ini;
    Chaine code;
    const Chaine path = GetModuleFilePath().GetDirectoryWithSeparator() + GetModuleFilePath().GetFileTitle() + ".ini";
    if (ini.LoadFromFile(path) && FindIniValue(ini, "Countries", "ISOCountry", &code)) {
      if (code.GetLength() > 3) code = Chaine(code.GetString(), 3);  // the room the value was read into
      if (!code.IsEmpty()) return code;
    }
    return GlobalDico::Instance()->GetValue("App.CountryCode", "FR");
  });
}

Chaine GetAppSocietyID() {
  return Cached(g_societyId, [] {
    Chaine text;
    if (LoadSkinString(1, text)) return text;
    return GlobalDico::Instance()->GetValue("App.SocietyID", kDefaultSociety);
  });
}

Chaine GetAppSocietyName() {
  Chaine text;
  if (LoadSkinString(100, text)) return text;
  return Has("App.SocietyName") ? Value("App.SocietyName") : GetAppSocietyID();
}

Chaine GetAppSocietyNameAbrev() {
  Chaine text;
  if (LoadSkinString(101, text)) return text;
  return Has("App.SocietyNameAbrev") ? Value("App.SocietyNameAbrev") : GetAppSocietyName();
}

Chaine GetProductLineName() {
  Chaine text;
  if (LoadSkinString(200, text)) return text;
  return Has("ProductLine.Name") ? Value("ProductLine.Name") : GetAppSocietyNameAbrev();
}

Chaine GetSiteName() {
  if (Has("Site.Name")) return Value("Site.Name");
  Chaine name;
  name.GetComputerName();
  return name;
}

Chaine GetFolderSociety() { return Value("Folder.Society"); }

Chaine GetAppPackageGuid() {
  return Cached(g_packageGuid, [] { return Value("App.PackageGuid"); });
}

bool IsVremActivate() { return Has("VremActivate") && Value("VremActivate") == "Y"; }

Chaine GetSkinFolder() { return GetModuleFilePath().GetDirectoryWithSeparator(); }

bool LoadSkinString(unsigned id, Chaine& text) {
  text.Empty();
  const SkinFile& skin = Skin();
  if (!skin.found) return false;
  char key[16];
  std::snprintf(key, sizeof key, "%u", id);
  return FindIniValue(skin.content, "Strings", key, &text) && !text.IsEmpty();
}
