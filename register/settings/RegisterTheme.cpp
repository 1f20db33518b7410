#include "register/settings/RegisterTheme.h"

#include <QDir>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "base/RegularFile.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "register/settings/ScreenSettingsStore.h"
#include "trace/Vistrel.h"
#include "ui/ScreenSettingsNames.h"

namespace {

constexpr uint16_t kTraceTheme = 0x01;
const char kLayout[] = "DockingPaneLayouts\\EditorLayout";

std::vector<ERegKey> Trees() { return {ERegKey(screen_settings::kEcranDeVentes), ERegKey(kLayout)}; }

void Trace(const Chaine& path, const char* why) {
  Chaine text;
  text.Format("Thème de la caisse refusé (%s), l'écran des ventes reste tel quel : %s", why, path);
  Vistrel("ApplyRegisterTheme", kTraceTheme).Print(text);
}

std::vector<std::string> Split(const Chaine& path) {
  std::vector<std::string> parts;
  std::string part;
  for (int i = 0; i < path.GetLength(); ++i) {
    if (path[i] == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part += path[i];
    }
  }
  parts.push_back(part);
  return parts;
}

// Whether `name` is "Colonne <n> <what>".
bool IsColumnValue(const std::string& name, const char* what) {
  unsigned column;
  char rest[32];
  int used = 0;
  return std::sscanf(name.c_str(), "Colonne %u %31s%n", &column, rest, &used) == 2 &&
         static_cast<size_t>(used) == name.size() && std::string(rest) == what;
}

// The store's entry of a value of the file, null for a value the store does
// not describe.
const screen_store::Entry* EntryOf(const ERegKey::RegFileValue& value) {
  const std::vector<std::string> keys = Split(value.key.GetPath());
  if (keys.size() < 2 || keys[0] != screen_settings::kEcranDeVentes || keys[1] != screen_settings::kParametrageEcran)
    return nullptr;
  const std::string pane = keys.size() > 2 ? keys[2] : "";
  const std::string sub = keys.size() > 3 ? keys[3] : "";
  if (keys.size() > 4) return nullptr;
  std::string name(value.name.GetString(), value.name.GetLength());
  for (const char* what : {"visible", "alignement", "largeur"})
    if (pane == "Ticket" && IsColumnValue(name, what)) name = std::string("Colonne 0 ") + what;
  const screen_store::Entry* entry = screen_store::FindEntry(pane.c_str(), sub.c_str(), name.c_str());
  // The fields of the display preview share one set of values.
  if (!entry && pane == "Afficheur" && !sub.empty())
    entry = screen_store::FindEntry(pane.c_str(), "Client", name.c_str());
  return entry;
}

bool KindMatches(const screen_store::Entry& entry, const ERegKey::RegFileValue& value) {
  switch (entry.kind) {
    case screen_store::Kind::kFont: return value.type == 'x' && value.bytes.size() == sizeof(screen_store::LogFont);
    case screen_store::Kind::kRect: return value.type == 'x' && value.bytes.size() == 16;
    case screen_store::Kind::kPath: return value.type == 't' && value.bytes.size() <= size_t(kMaxThemePath);
    default: return value.type == 'n';
  }
}

bool IsLayoutValue(const ERegKey::RegFileValue& value) { return value.key.GetPath() == kLayout; }

// A picture or sound path of the file: empty, or a file inside `images`
// once "." and ".." are resolved; with `bare`, a file name alone too.
bool PathAllowed(const std::string& text, const QString& images, bool bare) {
  if (text.empty()) return true;
  if (text.find('\0') != std::string::npos) return false;
  const QString path = ToQString(Chaine(text.data(), static_cast<int>(text.size())));
  if (bare && !path.contains(u'/') && !path.contains(u'\\') && path != u"." && path != u"..") return true;
  if (images.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(u'\\')) return false;
  const QString root = QDir::cleanPath(images) + u'/';
  return QDir::cleanPath(path).startsWith(root) && QDir::cleanPath(path).size() > root.size();
}

}  // namespace

Chaine RegisterThemePath(const Chaine& folder, const Chaine& numCaisse) {
  if (numCaisse.IsEmpty() || numCaisse == "." || numCaisse == ".." || numCaisse.FindChar('/') >= 0 ||
      numCaisse.FindChar('\\') >= 0)
    return Chaine();
  Chaine path(folder);
  const int n = path.GetLength();
  if (n > 0 && path[n - 1] != '/' && path[n - 1] != '\\') path += "/";
  path += numCaisse;
  path += ".theme";
  return path;
}

Chaine RegisterImagesFolder() {
  const Chaine rule = SpecialZelkPath::GetRulePath("Images");
  return rule.IsEmpty() ? CombinePath(SpecialZelkPath::Get(0), "Images") : rule;
}

ThemeResult ApplyRegisterTheme(const Chaine& path) { return ApplyRegisterTheme(path, RegisterImagesFolder()); }

ThemeResult ApplyRegisterTheme(const Chaine& path, const Chaine& images) {
  Chaine text;
  const ThemeResult read = ReadRegisterTheme(path, images, text);
  if (read == ThemeResult::kDefaults) {
    ERegBatch batch;
    for (const ERegKey& tree : Trees()) tree.Delete();
    batch.Close();
    return ThemeResult::kDefaults;
  }
  if (read != ThemeResult::kApplied) return read;
  return ReplaceRegisterTrees(text) ? ThemeResult::kApplied : ThemeResult::kRefused;
}

ThemeResult ReadRegisterTheme(const Chaine& path, const Chaine& images, Chaine& text) {
  text.Empty();
  const std::vector<ERegKey> trees = Trees();
  std::string bytes;
  const int error = path.IsEmpty() ? ENOENT : ReadRegularFile(ToNativePath(path), ERegKey::kMaxRegFileSize, bytes);
  if (error == ENOENT) return ThemeResult::kDefaults;
  if (error != 0) {
    Trace(path, "illisible");
    return ThemeResult::kRefused;
  }
  const Chaine read(bytes.data(), static_cast<int>(bytes.size()));
  std::vector<ERegKey::RegFileValue> values;
  if (!ERegKey::ParseRegText(read, trees, values)) {
    Trace(path, "texte invalide");
    return ThemeResult::kRefused;
  }
  const QString imagesFolder = ToQString(images);
  for (const ERegKey::RegFileValue& value : values) {
    if (IsLayoutValue(value)) {
      // The arrangement, and the sizes of the frame and panes it was saved
      // at: numbers apart.
      const bool state = value.name == "State" && value.type == 'x' && value.bytes.size() <= size_t(kMaxThemeLayout);
      const bool sizes = value.name == "Tailles" && value.type == 't' && value.bytes.size() <= size_t(kMaxThemeLayoutSizes) &&
                         value.bytes.find_first_not_of("0123456789 ") == std::string::npos;
      if (!state && !sizes) {
        Trace(path, "disposition inconnue");
        return ThemeResult::kRefused;
      }
      continue;
    }
    const screen_store::Entry* entry = EntryOf(value);
    if (!entry) {
      Trace(path, "valeur inconnue");
      return ThemeResult::kRefused;
    }
    if (!KindMatches(*entry, value)) {
      Trace(path, "valeur d'un autre type");
      return ThemeResult::kRefused;
    }
    if (entry->kind == screen_store::Kind::kPath &&
        !PathAllowed(value.bytes, imagesFolder, std::string(entry->value) == "Fichier image")) {
      Trace(path, "chemin hors du dossier des images");
      return ThemeResult::kRefused;
    }
  }
  text = read;
  return ThemeResult::kApplied;
}

bool ReplaceRegisterTrees(const Chaine& text) {
  const std::vector<ERegKey> trees = Trees();
  ERegBatch batch;
  bool ok = true;
  for (const ERegKey& tree : trees) ok = tree.Delete() && ok;
  ok = ERegKey::LoadRegText(text, false, trees) && ok;
  ok = batch.Close() && ok;
  return ok;
}

bool SaveRegisterTheme(const Chaine& path) {
  if (path.IsEmpty()) return false;
  Chaine text;
  for (const ERegKey& tree : Trees()) text += tree.AsRegFile();
  return ReplaceFileContent(ToNativePath(path), text.GetString(), static_cast<size_t>(text.GetLength())) == 0;
}
