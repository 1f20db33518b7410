// The look of the program: the style computed from the skin, the system's
// colour scheme and the installed colour tables, and what each kind of
// window takes from it.
#include "base/Path.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/app/CTralonApp.h"
#include "ui/CSkinManager.h"
#include "ui/CThemePaint.h"

namespace {

constexpr const char* kBlueTralonAppTheme = "Office2007Blue.ini";
constexpr const char* kSilver = "Office2007Silver.ini";

Chaine StylesFolder() { return SpecialZelkPath::GetRulePath("Styles"); }

bool StyleInstalled(const char* name) {
  const Chaine folder = StylesFolder();
  return !folder.IsEmpty() && CombinePath(folder, name).FileExists();
}

}  // namespace

int CTralonApp::GetLookStyle() const {
  const CSkinManager& skins = CSkinManager::Instance();
  const int scheme = skins.GetCurrentSystemTheme();
  const bool officeSkin = skins.GetResourcePath().Find("Office2007") > 0;
  if (!officeSkin && scheme != 1 && scheme != 3 && scheme != 5) return kLookClassic;
  return StyleInstalled(kBlueTralonAppTheme) && StyleInstalled(kSilver) ? kLookOffice2007 : kLookClassic;
}

int CTralonApp::GetThemeStyle(unsigned kind) const {
  const bool office = GetLookStyle() == kLookOffice2007;
  switch (kind) {
    case 0: return office ? 6 : 2;
    case 1: return office ? 10 : 2;
    case 2: return office ? 4 : 2;
    case 4: return 1;
    default: return 0;
  }
}

std::unique_ptr<CThemePaint> CTralonApp::CreateTabPaintManager(unsigned kind) const {
  const bool office = GetLookStyle() == kLookOffice2007;
  auto paint = std::make_unique<CThemePaint>();
  switch (kind) {
    case 0:
      paint->appearance = 3;
      if (office) paint->colorSet = 32;
      paint->toolTips = true;
      paint->oneNoteColors = true;
      paint->options = {true, false, true};
      paint->appearanceMargins = QMargins(2, 6, 2, 0);
      paint->clientMargins = QMargins(2, 2, 2, 2);
      paint->buttonMargins = QMargins(4, 1, 4, 1);
      return paint;
    case 1:
      paint->appearance = office ? 10 : 3;
      paint->options = {true, true, false};
      return paint;
    case 2:
    case 3:
      if (!office) return nullptr;
      paint->kind = kind == 2 ? CThemePaint::CalendarOffice2007 : CThemePaint::DatePickerOffice2007;
      return paint;
    default:
      return nullptr;
  }
}

const Chaine* CTralonApp::LoadStyleLibrary(const Chaine& name) {
  const std::string key = name.GetString();
  if (auto found = m_styleLibraries.find(key); found != m_styleLibraries.end()) return &found->second;
  // A library is a file of the folder itself.
  if (name.IsEmpty() || name.Find("/") >= 0 || StylesFolder().IsEmpty()) return nullptr;
  Chaine text;
  if (!text.LoadFromFile(CombinePath(StylesFolder(), name))) return nullptr;
  return &(m_styleLibraries[key] = text);
}
