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
// The folder of the register's pictures and sounds: rule "Images" when the
// program declared it, else "Images" in the program's data folder.
Chaine RegisterImagesFolder();

// The bounds of a theme file's values.
inline constexpr int kMaxThemePath = 1024;          // bytes of a picture or sound path
inline constexpr int kMaxThemeLayout = 64 << 10;    // bytes of the pane layout
inline constexpr int kMaxThemeLayoutSizes = 1024;   // characters of the sizes it was saved at

// Reads the whole file first and checks it: only the two trees and in them
// only the values the store knows (and the layout's "State" and "Tailles"), each of the
// kind the store gives it (fonts of 60 bytes, rectangles of 16, numbers for
// colours, sizes, choices and flags, texts for paths) and within its
// bounds; a picture or sound path is empty or a file inside `images` (the
// banner's picture may also be a bare file name). Only then both trees are
// replaced by the file's, in one write. A file refused changes nothing.
ThemeResult ApplyRegisterTheme(const Chaine& path, const Chaine& images);
ThemeResult ApplyRegisterTheme(const Chaine& path);
// The same checks without any write: kApplied with the file's text in
// `text`, kDefaults when there is no file, kRefused (a trace line written)
// for a file ApplyRegisterTheme would refuse.
ThemeResult ReadRegisterTheme(const Chaine& path, const Chaine& images, Chaine& text);
// Replaces both trees by `text`, which ReadRegisterTheme accepted, in one
// write; false, the trees as they were, when the store cannot be written.
bool ReplaceRegisterTrees(const Chaine& text);
// Writes both trees to the file through a new file put in its place; false,
// the file as it was, when it cannot be written.
bool SaveRegisterTheme(const Chaine& path);
