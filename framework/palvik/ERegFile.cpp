// The export text of a key tree (ERegKey::AsRegFile) and its import
// (ERegKey::LoadRegFile). One export:
//
//   @Ecran de Ventes                  the exported key, "/" between its keys
//   []                                the exported key's own values
//   Afficher Code=n:1                 a number (32 bits, decimal)
//   [Paramétrage Ecran/Bandeau]       a key below it, by its relative path
//   Texte=t:Bonjour\n=]               a text
//   Bouton Police=x:0C000000...       bytes, two hexadecimal digits each
//
// Lines end with LF (a CR before it is dropped); blank lines and lines
// beginning with ";" are skipped. In names and texts "\\", "\n", "\r", "\t"
// and "\xHH" stand for the bytes that cannot be written as they are.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/palvik/RegStore.h"
#include "framework/qt/QtText.h"

namespace {

const char kHex[] = "0123456789ABCDEF";

// `extra`: bytes written as "\xHH" although they could stand as they are
// (the "=" that ends a value's name, the "/" between keys). A value's name
// (`isName`) does not begin like a section, an export or a comment line.
void Escape(const std::string& text, const char* extra, std::string& out, bool isName = false) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = text[i];
    const bool leading = isName && i == 0 && (c == '[' || c == '@' || c == ';');
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F || leading || (c && std::strchr(extra, c))) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The reverse of Escape; false for an unknown escape or a NUL byte.
bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      if (++i == text.size()) return false;
      switch (text[i]) {
        case '\\': c = '\\'; break;
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case 'x': {
          if (i + 2 >= text.size()) return false;
          const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
          if (high < 0 || low < 0) return false;
          c = static_cast<char>(high * 16 + low);
          i += 2;
          break;
        }
        default: return false;
      }
    }
    if (c == 0) return false;
    out += c;
  }
  return true;
}

std::string Bytes(const Chaine& text) { return std::string(text.GetString(), text.GetLength()); }
Chaine FromBytes(const std::string& text) { return Chaine(text.data(), static_cast<int>(text.size())); }

// A number as AsRegFile writes it: the decimal of a 32-bit value, no sign,
// no leading zero.
bool IsCanonicalNumber(const std::string& text) {
  if (text.empty() || text.size() > 10) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  if (text.size() > 1 && text[0] == '0') return false;
  return std::stoull(text) <= 0xFFFFFFFFull;
}

// The keys of a path, given with "\" or "/"; empty elements dropped.
std::vector<std::string> PathKeys(const std::string& path) {
  std::vector<std::string> keys;
  std::string key;
  for (char c : path + '/') {
    if (c == '/' || c == '\\') {
      if (!key.empty()) keys.push_back(key);
      key.clear();
    } else {
      key += c;
    }
  }
  return keys;
}

void ExportKey(QSettings& settings, const QString& group, const std::string& relative, int depth,
               std::string& out) {
  settings.beginGroup(group);
  QStringList values = settings.childKeys();
  QStringList subKeys = settings.childGroups();
  values.sort(Qt::CaseSensitive);
  subKeys.sort(Qt::CaseSensitive);
  if (!values.isEmpty()) {
    out += '[';
    out += relative;
    out += "]\n";
  }
  for (const QString& name : values) {
    const QVariant value = settings.value(name);
    Escape(Bytes(FromQString(name)), "=", out, true);
    if (value.typeId() == QMetaType::QByteArray) {
      out += "=x:";
      for (const unsigned char c : value.toByteArray()) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    } else {
      // Numbers and texts are one kind of text in the file: a text that
      // reads as a number goes as one and imports back to the same text.
      const std::string text = Bytes(FromQString(value.toString()));
      if (IsCanonicalNumber(text)) {
        out += "=n:" + text;
      } else {
        out += "=t:";
        Escape(text, "", out);
      }
    }
    out += '\n';
  }
  settings.endGroup();
  // Deeper keys than an import takes are not written.
  if (depth >= ERegKey::kMaxRegFileDepth) return;
  for (const QString& name : subKeys) {
    std::string path = relative;
    if (!path.empty()) path += '/';
    Escape(Bytes(FromQString(name)), "/", path);
    ExportKey(settings, group.isEmpty() ? name : group + QLatin1Char('/') + name, path, depth + 1, out);
  }
}

// One value of an import.
struct Item {
  ERegKey key;
  Chaine name;
  char type = 0;  // 'n', 't' or 'x'
  uint32_t number = 0;
  std::string bytes;
};

struct Import {
  std::vector<ERegKey> exported;
  std::vector<Item> items;
};

// The keys of a section or export line's path, unescaped and checked.
bool ParseKeys(const std::string& text, std::vector<std::string>& keys) {
  keys.clear();
  if (text.empty()) return true;
  size_t start = 0;
  while (true) {
    const size_t slash = text.find('/', start);
    std::string key;
    if (!Unescape(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start), key))
      return false;
    // No empty key, none the store would take for a separator.
    if (key.empty() || key.size() > static_cast<size_t>(ERegKey::kMaxRegFileName) ||
        key.find_first_of("/\\") != std::string::npos)
      return false;
    keys.push_back(key);
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

Chaine JoinKeys(const std::vector<std::string>& keys) {
  std::string path;
  for (const std::string& key : keys) {
    if (!path.empty()) path += '\\';
    path += key;
  }
  return FromBytes(path);
}

// The key of `within` that holds the path, or null.
const ERegKey* Holder(const std::vector<std::string>& keys, const std::vector<ERegKey>& within) {
  for (const ERegKey& key : within) {
    const std::vector<std::string> base = PathKeys(Bytes(key.GetPath()));
    if (base.size() <= keys.size() && std::equal(base.begin(), base.end(), keys.begin())) return &key;
  }
  return nullptr;
}

bool ParseValue(const std::string& line, const ERegKey& key, Item& item) {
  const size_t equal = line.find('=');
  if (equal == std::string::npos || equal + 2 >= line.size() || line[equal + 2] != ':') return false;
  std::string name;
  if (!Unescape(line.substr(0, equal), name) || name.empty() ||
      name.size() > static_cast<size_t>(ERegKey::kMaxRegFileName) || name.find_first_of("/\\") != std::string::npos)
    return false;
  item.key = key;
  item.name = FromBytes(name);
  item.type = line[equal + 1];
  const std::string data = line.substr(equal + 3);
  switch (item.type) {
    case 'n':
      if (!IsCanonicalNumber(data)) return false;
      item.number = static_cast<uint32_t>(std::stoull(data));
      return true;
    case 't':
      return Unescape(data, item.bytes);
    case 'x': {
      if (data.size() % 2 || data.size() / 2 > static_cast<size_t>(ERegKey::kMaxRegFileBinary)) return false;
      for (size_t i = 0; i < data.size(); i += 2) {
        const int high = HexDigit(data[i]), low = HexDigit(data[i + 1]);
        if (high < 0 || low < 0) return false;
        item.bytes += static_cast<char>(high * 16 + low);
      }
      return true;
    }
    default:
      return false;
  }
}

bool Parse(const std::string& text, const std::vector<ERegKey>& within, Import& import) {
  if (text.size() > ERegKey::kMaxRegFileSize) return false;
  const ERegKey* holder = nullptr;  // of the current export
  std::vector<std::string> exportKeys, keys;
  bool inSection = false;
  ERegKey section;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > static_cast<size_t>(ERegKey::kMaxRegFileLine)) return false;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '@') {
      if (!ParseKeys(line.substr(1), exportKeys) || exportKeys.size() > static_cast<size_t>(ERegKey::kMaxRegFileDepth))
        return false;
      holder = Holder(exportKeys, within);
      if (!holder) return false;
      import.exported.emplace_back(JoinKeys(exportKeys), holder->GetRoot());
      inSection = false;
    } else if (line[0] == '[') {
      if (!holder || line.back() != ']' || line.size() < 2 || !ParseKeys(line.substr(1, line.size() - 2), keys))
        return false;
      keys.insert(keys.begin(), exportKeys.begin(), exportKeys.end());
      if (keys.size() > static_cast<size_t>(ERegKey::kMaxRegFileDepth)) return false;
      section = ERegKey(JoinKeys(keys), holder->GetRoot());
      inSection = true;
    } else {
      if (!inSection || import.items.size() >= static_cast<size_t>(ERegKey::kMaxRegFileValues)) return false;
      import.items.emplace_back();
      if (!ParseValue(line, section, import.items.back())) return false;
    }
  }
  return true;
}

}  // namespace

Chaine ERegKey::AsRegFile() const {
  std::string out = "@";
  bool first = true;
  for (const std::string& key : PathKeys(Bytes(m_path))) {
    if (!first) out += '/';
    first = false;
    Escape(key, "/", out);
  }
  out += '\n';
  RegStore store(*this);
  ExportKey(store.Settings(), store.Path(), std::string(), static_cast<int>(PathKeys(Bytes(m_path)).size()), out);
  return FromBytes(out);
}

bool ERegKey::LoadRegFile(const Chaine& path, bool replace) const {
  return LoadRegFile(path, replace, std::vector<ERegKey>{*this});
}

bool ERegKey::LoadRegFile(const Chaine& path, bool replace, const std::vector<ERegKey>& within) {
  std::string text;
  if (path.IsEmpty() || ReadRegularFile(ToNativePath(path), kMaxRegFileSize, text) != 0) return false;
  return LoadRegText(FromBytes(text), replace, within);
}

bool ERegKey::ParseRegText(const Chaine& text, const std::vector<ERegKey>& within, std::vector<RegFileValue>& values) {
  Import import;
  if (!Parse(Bytes(text), within, import)) return false;
  values.clear();
  values.reserve(import.items.size());
  for (Item& item : import.items)
    values.push_back(RegFileValue{item.key, item.name, item.type, item.number, std::move(item.bytes)});
  return true;
}

bool ERegKey::LoadRegText(const Chaine& text, bool replace, const std::vector<ERegKey>& within) {
  Import import;
  if (!Parse(Bytes(text), within, import)) return false;
  ERegBatch batch;
  bool ok = true;
  // Every tree goes before anything is written, so that an export of a key
  // below another one is not removed by the other's replacement.
  if (replace)
    for (const ERegKey& key : import.exported)
      if (!key.GetPath().IsEmpty()) ok = key.Delete() && ok;
  for (const Item& item : import.items) {
    ERegValue value(item.key, item.name);
    switch (item.type) {
      case 'n': ok = value.Set(item.number) && ok; break;
      case 't': ok = value.Set(FromBytes(item.bytes)) && ok; break;
      default: ok = value.Set(item.bytes.data(), static_cast<int>(item.bytes.size())) && ok; break;
    }
  }
  return batch.Close() && ok;
}
