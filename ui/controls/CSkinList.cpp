#include "ui/controls/CSkinList.h"

#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/NativePath.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace {

bool StartsNoCase(const Chaine& text, const char* head) {
  const int n = static_cast<int>(strlen(head));
  return text.GetLength() >= n && text.Left(n).EqualsNoCase(head);
}

// The section name between a head of `skip` characters and the closing
// bracket (the line's last character).
Chaine SectionName(const Chaine& line, int skip) {
  const int length = line.GetLength() - skip - 1;
  return length > 0 ? line.Mid(skip, length) : Chaine();
}

}  // namespace

void ReadThemesIni(const std::string& text, SkinEntry& entry) {
  std::map<Chaine, Chaine> schemes, sizes;  // display names by name
  Chaine file, schemeSection, sizeSection, scheme, size;
  bool inScheme = false, inSize = false;
  std::istringstream in(text.substr(0, kMaxThemesIni));
  std::string raw;
  while (std::getline(in, raw)) {
    Chaine line(raw.c_str());
    line.TrimLeftChars(" \t");
    line.TrimRightChar('\r');
    if (line.IsEmpty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const Chaine closed = line;
      if (StartsNoCase(closed, "[file")) {
        file = SectionName(closed, 6) + ".ini";
        schemeSection.Empty(), sizeSection.Empty(), scheme.Empty(), size.Empty();
        inScheme = inSize = false;
      } else if (StartsNoCase(closed, "[ColorScheme")) {
        schemeSection = SectionName(closed, 13);
        inScheme = true, inSize = false;
        file.Empty(), scheme.Empty(), size.Empty(), sizeSection.Empty();
      } else if (StartsNoCase(closed, "[Size")) {
        sizeSection = SectionName(closed, 6);
        inSize = true, inScheme = false;
        file.Empty(), scheme.Empty(), size.Empty(), schemeSection.Empty();
      } else {
        file.Empty(), schemeSection.Empty(), sizeSection.Empty(), scheme.Empty(), size.Empty();
        inScheme = inSize = false;
      }
      continue;
    }
    const int equal = line.Find("=");
    if (equal < 1) continue;
    const Chaine key = line.Left(equal);
    Chaine value = line.MidFrom(equal + 1);
    value.TrimLeftChars(" \t");
    if (file.IsEmpty()) {
      if (!StartsNoCase(key, "DisplayName")) continue;
      if (inScheme) {
        schemes[schemeSection] = value;
        inScheme = false;
      } else if (inSize) {
        sizes[sizeSection] = value;
        inSize = false;
      }
      continue;
    }
    auto displayName = [&value](const std::map<Chaine, Chaine>& names, const char* normal) {
      if (auto found = names.find(value); found != names.end()) return found->second;
      if (auto found = names.find(Chaine(normal)); found != names.end()) return found->second;
      return value;
    };
    if (StartsNoCase(key, "ColorSchemes"))
      scheme = displayName(schemes, "NormalColor");
    else if (StartsNoCase(key, "Sizes"))
      size = displayName(sizes, "NormalSize");
    if (!scheme.IsEmpty() && !size.IsEmpty()) {
      auto theme = std::make_unique<THEMEINFO>();
      theme->iniFile = file;
      theme->colorScheme = scheme;
      theme->size = size;
      theme->skin = &entry;
      entry.themes.push_back(std::move(theme));
      file.Empty(), scheme.Empty(), size.Empty();
    }
  }
}

std::unique_ptr<SkinEntry> LoadSkinFolder(const Chaine& path) {
  std::ifstream in(ToNativePath(path + "/Themes.ini"), std::ios::binary);
  if (!in) return nullptr;
  std::string text(static_cast<size_t>(kMaxThemesIni), '\0');
  in.read(text.data(), kMaxThemesIni);
  text.resize(static_cast<size_t>(in.gcount()));
  auto entry = std::make_unique<SkinEntry>();
  entry->path = path;
  Chaine name = path;
  entry->displayName = name.RemoveTrailingSeparator().GetFileName();
  ReadThemesIni(text, *entry);
  if (entry->displayName.IsEmpty() || entry->themes.empty()) return nullptr;
  return entry;
}

namespace {

void Scan(const std::filesystem::path& folder, bool recurse, int depth,
          std::vector<std::unique_ptr<SkinEntry>>& skins) {
  std::error_code error;
  std::vector<std::filesystem::path> subFolders;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (skins.size() >= kMaxSkins) return;
    const std::filesystem::path& path = it->path();
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) {
      subFolders.push_back(path);
    } else if (Chaine(path.filename().string().c_str()).EqualsNoCase("Themes.ini")) {
      if (auto entry = LoadSkinFolder(FromNativePath(folder.string()))) skins.push_back(std::move(entry));
    }
  }
  if (!recurse || depth >= kMaxSkinDepth) return;
  for (const auto& sub : subFolders) Scan(sub, recurse, depth + 1, skins);
}

}  // namespace

void ScanSkinFolder(const Chaine& folder, bool recurse, std::vector<std::unique_ptr<SkinEntry>>& skins) {
  Scan(std::filesystem::path(ToNativePath(folder)), recurse, 0, skins);
}

void FillSkinCombo(QComboBox& combo, const std::vector<std::unique_ptr<SkinEntry>>& skins) {
  combo.clear();
  for (size_t i = 0; i < skins.size(); ++i)
    combo.addItem(ToQString(skins[i]->displayName), static_cast<int>(i));
  combo.setCurrentIndex(-1);
}

void FillSkinList(QComboBox& combo, std::vector<std::unique_ptr<SkinEntry>>& skins) {
  combo.clear();
  skins.clear();
  const Chaine styles = SpecialZelkPath::GetRulePath("Styles");
  if (!styles.IsEmpty()) ScanSkinFolder(styles, true, skins);
  FillSkinCombo(combo, skins);
}
