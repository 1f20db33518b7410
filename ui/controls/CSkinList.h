#pragma once
// The skins of the appearance dialog: folders holding a "Themes.ini" that
// names the skin's theme files (colour tables the skin manager loads), each
// with its colour scheme and size. Only those files are read: skin modules
// (".msstyles", ".cjstyles") are compiled resources and are not loaded.
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"

class QComboBox;
struct SkinEntry;

// One theme: a theme file with its colour scheme and size.
struct THEMEINFO {
  Chaine iniFile;      // "<section name>.ini"
  Chaine colorScheme;  // display name
  Chaine size;         // display name
  SkinEntry* skin = nullptr;
};

struct SkinEntry {
  Chaine path;  // the skin folder, without trailing separator
  Chaine displayName;
  std::vector<std::unique_ptr<THEMEINFO>> themes;
};

// Reads the text of a "Themes.ini" into `entry`'s themes, in the order of
// its file sections. At most kMaxThemesIni bytes are read; the rest is
// ignored.
constexpr int kMaxThemesIni = 1 << 20;
void ReadThemesIni(const std::string& text, SkinEntry& entry);

// The skin of folder `path` (holding "Themes.ini"): null when the file
// cannot be read or names no complete theme. Listed under the folder's name.
std::unique_ptr<SkinEntry> LoadSkinFolder(const Chaine& path);

// Adds the skins found in `folder` (and below it, with `recurse`, at most
// kMaxSkinDepth levels and kMaxSkins skins) to `skins`.
constexpr int kMaxSkinDepth = 16;
constexpr size_t kMaxSkins = 1000;
void ScanSkinFolder(const Chaine& folder, bool recurse, std::vector<std::unique_ptr<SkinEntry>>& skins);

// The skin combo (1000) of the appearance dialog: one item per skin, under
// its display name, with its index in `skins` as item data; no selection.
void FillSkinCombo(QComboBox& combo, const std::vector<std::unique_ptr<SkinEntry>>& skins);

// The skins of the program's special folder "Styles", searched at any depth,
// in place of those of `skins` and `combo`.
void FillSkinList(QComboBox& combo, std::vector<std::unique_ptr<SkinEntry>>& skins);
