#pragma once
// The register's own theme file: the look of its sales screen ("Ecran de
// Ventes") and the layout of its panes ("DockingPaneLayouts\EditorLayout"),
// kept as settings export text beside the dossier, named after the till.
// The settings store is a working copy of it: the sales screen writes the
// file when it closes, and the file is applied when the dossier opens and
// when the sales screen is built.
#include "base/Chaine.h"

// "<till number>.theme" in `folder`; empty when the till number cannot name
// a file there (empty, "." or "..", or holding a separator).
Chaine RegisterThemePath(const Chaine& folder, const Chaine& numCaisse);

enum class ThemeResult {
  kApplied,   // the two trees are those of the file
  kDefaults,  // no file: the two trees were emptied, every reader its default
  kRefused,   // the file is damaged: nothing changed, a trace line written
};
// Reads the whole file first and checks it: only the two trees, each value
// of the store of the kind the store gives it (fonts of 60 bytes, rectangles
// of 16, numbers for colours, sizes, choices and flags, texts for paths).
// Only then both trees are replaced by the file's, in one write.
ThemeResult ApplyRegisterTheme(const Chaine& path);
// Writes both trees to the file through a new file put in its place; false,
// the file as it was, when it cannot be written.
bool SaveRegisterTheme(const Chaine& path);
