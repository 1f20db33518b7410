#include "register/settings/RegisterTheme.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "base/RegularFile.h"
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
    case screen_store::Kind::kPath: return value.type == 't';
    default: return value.type == 'n';
  }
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

ThemeResult ApplyRegisterTheme(const Chaine& path) {
  const std::vector<ERegKey> trees = Trees();
  std::string bytes;
  const int error = path.IsEmpty() ? ENOENT : ReadRegularFile(ToNativePath(path), ERegKey::kMaxRegFileSize, bytes);
  if (error == ENOENT) {
    ERegBatch batch;
    for (const ERegKey& tree : trees) tree.Delete();
    batch.Close();
    return ThemeResult::kDefaults;
  }
  if (error != 0) {
    Trace(path, "illisible");
    return ThemeResult::kRefused;
  }
  const Chaine text(bytes.data(), static_cast<int>(bytes.size()));
  std::vector<ERegKey::RegFileValue> values;
  if (!ERegKey::ParseRegText(text, trees, values)) {
    Trace(path, "texte invalide");
    return ThemeResult::kRefused;
  }
  for (const ERegKey::RegFileValue& value : values) {
    const screen_store::Entry* entry = EntryOf(value);
    if (entry && !KindMatches(*entry, value)) {
      Trace(path, "valeur d'un autre type");
      return ThemeResult::kRefused;
    }
  }
  ERegBatch batch;
  bool ok = true;
  for (const ERegKey& tree : trees) ok = tree.Delete() && ok;
  ok = ERegKey::LoadRegText(text, false, trees) && ok;
  ok = batch.Close() && ok;
  return ok ? ThemeResult::kApplied : ThemeResult::kRefused;
}

bool SaveRegisterTheme(const Chaine& path) {
  if (path.IsEmpty()) return false;
  Chaine text;
  for (const ERegKey& tree : Trees()) text += tree.AsRegFile();
  return ReplaceFileContent(ToNativePath(path), text.GetString(), static_cast<size_t>(text.GetLength())) == 0;
}
