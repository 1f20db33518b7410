#pragma once
// CSkinManager: the look of every window of the program. A skin is a theme
// folder (holding "Themes.ini") and one of its variant files, a colour
// table that may also name a Qt style; colour filters then tint every
// colour of the palette. One skin manager per process.
#include <QColor>
#include <QPalette>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/Chaine.h"

// A table of colours by palette role, and the Qt style it asks for (empty:
// the program's own style). Read from a section of an ini file:
// "Window=#d6e4f2" or "Window=214,228,242", "Style=Fusion".
struct CColourTable {
  std::map<QPalette::ColorRole, QColor> colours;
  Chaine style;

  bool IsEmpty() const { return colours.empty() && style.IsEmpty(); }
  // `base` with the table's colours in every colour group.
  QPalette Apply(QPalette base) const;
};

// The table of `section` in the ini text `text`; unknown keys and values
// that are no colour are passed over.
CColourTable ReadColourTable(const std::string& text, const char* section);
// The same from the file `path`; nullopt when it cannot be read.
std::optional<CColourTable> LoadColourTable(const Chaine& path, const char* section);

// A colour filter: colorize gives every colour the hue (0 to 255) and the
// saturation (0 to 255) with its own lightness, blended with the colour by
// `blend` (0.0 the colour, 1.0 the tint); shift adds to each channel (-255
// to 255), kept within 0 to 255.
struct CColorFilter {
  enum Kind { Colorize, ShiftRGB };
  Kind kind = Colorize;
  int hue = 0, saturation = 0;
  double blend = 0.0;
  int red = 0, green = 0, blue = 0;

  static CColorFilter MakeColorize(int hue, int saturation, double blend);
  static CColorFilter MakeShiftRGB(int red, int green, int blue);
  QColor Apply(const QColor& colour) const;
  bool operator==(const CColorFilter&) const = default;
};

class CSkinManager {
 public:
  static CSkinManager& Instance();

  // Loads the variant `iniFileName` of the theme folder `resourcePath`;
  // empty names unload the skin. False, the skin unchanged, when the
  // variant is no file name of its own, or cannot be read.
  bool LoadSkin(const Chaine& resourcePath, const Chaine& iniFileName);
  // The loaded skin's theme folder and variant file; empty without a skin.
  const Chaine& GetResourcePath() const { return m_resourcePath; }
  const Chaine& GetIniFileName() const { return m_iniFileName; }
  // True while a skin is loaded.
  bool IsEnabled() const { return !m_resourcePath.IsEmpty(); }

  void RemoveColorFilters() { m_filters.clear(); }
  void AddColorFilter(const CColorFilter& filter) { m_filters.push_back(filter); }
  bool IsColorFilterExists() const { return !m_filters.empty(); }
  const std::vector<CColorFilter>& GetColorFilters() const { return m_filters; }
  // `colour` through every filter, in the order they were added.
  QColor FilterColor(QColor colour) const;

  // The system's colour scheme: 1 blue, 3 silver, 2 any other, from the
  // highlight of the system's palette.
  int GetCurrentSystemTheme() const;
  // Takes the system's palette again, after the system changed its colours.
  void RefreshSystemColors();
  // The system's palette, as the program found it.
  const QPalette& GetSystemPalette() const;
  void SetSystemPalette(const QPalette& palette);

  // The palette of the skin (the system's without one), through the
  // filters.
  QPalette GetPalette() const;
  // `palette` through the filters.
  QPalette FilterPalette(QPalette palette) const;
  // Gives every window the skin's style and palette, then calls the
  // listeners, for the windows that paint parts with colours of their own.
  void RedrawAllControls();
  // A listener's number, for RemoveListener.
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);

 private:
  CSkinManager() = default;

  Chaine m_resourcePath;
  Chaine m_iniFileName;
  CColourTable m_skin;
  std::vector<CColorFilter> m_filters;
  std::map<int, std::function<void()>> m_listeners;
  int m_nextListener = 1;
  mutable std::optional<QPalette> m_systemPalette;
  mutable Chaine m_systemStyle;
};

// The system colour scheme of a palette, as GetCurrentSystemTheme says it.
int SystemThemeOfPalette(const QPalette& palette);
