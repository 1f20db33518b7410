#pragma once
// What the letters hand to the desktop: a merged letter or a template
// opened with the desktop's opener, and a letter printed, converted to
// PDF by the office suite ("soffice --headless --convert-to pdf", into the
// program's private folder) and sent to the printer with "lp". Programs
// are started with their arguments as a list, never through a shell. The
// tests install recording functions in place of the desktop.
#include <functional>

#include "base/Chaine.h"

struct LetterShell {
  // Opens `path`: the desktop opener's code (above 32 on success).
  std::function<int(const Chaine& path)> open;
  // Prints `path`; false with `failure` set to the message to show.
  std::function<bool(const Chaine& path, Chaine& failure)> print;

  static LetterShell& Get();
  // The desktop's own: DesktopOpen, and soffice then lp.
  static LetterShell Desktop();
};
