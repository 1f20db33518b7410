#include "framework/wistral/ERightsDescriptions.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

#include "framework/qt/QtText.h"

namespace {

std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(separator, start);
    parts.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool Number(std::string_view text, int low, int high, int& value) {
  if (text.empty() || text.size() > 6) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// A field of text: not empty, within its bound, without control characters.
bool Texte(std::string_view text, size_t bound) {
  if (text.empty() || text.size() > bound) return false;
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

bool IsUtf8(std::string_view text) {
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// The program's texts are in its own character set.
Chaine FromUtf8(std::string_view text) {
  return FromQString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::set<Chaine>& Macros() {
  static std::set<Chaine> macros;
  return macros;
}

}  // namespace

bool ERightsDescriptions::Read(std::string_view text, Chaine* error) {
  m_rights.clear();
  const auto fail = [&](int line, const char* why) {
    m_rights.clear();
    if (error) error->Format("ligne %d : %s", line, why);
    return false;
  };
  if (text.size() > kMaxSize) return fail(0, "fichier trop long");
  if (!IsUtf8(text)) return fail(0, "texte qui n'est pas de l'UTF-8");
  std::set<std::pair<int, int>> seen;
  std::vector<ERightDescription> rights;
  int number = 0;
  for (std::string_view line : Split(text, '\n')) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = Split(line, '\t');
    if (fields.size() < 4 || fields.size() > 5) return fail(number, "nombre de champs");
    ERightDescription right;
    if (!Number(fields[0], 0, kMaxKind, right.kind)) return fail(number, "genre");
    if (!Number(fields[1], 1, kMaxRight, right.right)) return fail(number, "numéro de droit");
    if (!Texte(fields[2], kMaxTextBytes) || !Texte(fields[3], kMaxTextBytes)) return fail(number, "groupe ou texte");
    if (!seen.insert({right.kind, right.right}).second) return fail(number, "droit décrit deux fois");
    right.group = FromUtf8(fields[2]);
    right.text = FromUtf8(fields[3]);
    if (fields.size() == 5) {
      const std::vector<std::string_view> macros = Split(fields[4], ',');
      if (macros.size() > kMaxMacros) return fail(number, "trop de macros");
      for (std::string_view macro : macros) {
        if (!Texte(macro, kMaxTextBytes)) return fail(number, "macro");
        right.macros.push_back(FromUtf8(macro));
      }
    }
    if (rights.size() == kMaxRights) return fail(number, "trop de droits");
    rights.push_back(std::move(right));
  }
  m_rights = std::move(rights);
  return true;
}

bool ERightsDescriptions::Load(const Chaine& path, Chaine* error) {
  m_rights.clear();
  QFile file(ToQString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) error->Format("%s ne peut pas être lu", path.GetString());
    return false;
  }
  const QByteArray bytes = file.read(static_cast<qint64>(kMaxSize) + 1);
  return Read(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), error);
}

std::vector<ERightDescription> ERightsDescriptions::OfKind(int kind, const std::set<Chaine>& defined) const {
  std::vector<ERightDescription> rights;
  for (const ERightDescription& right : m_rights) {
    if (right.kind != kind) continue;
    if (!right.macros.empty() &&
        std::none_of(right.macros.begin(), right.macros.end(), [&](const Chaine& m) { return defined.count(m); }))
      continue;
    rights.push_back(right);
  }
  return rights;
}

void EGlobalMacros::Define(const Chaine& name) { Macros().insert(name); }
void EGlobalMacros::Undefine(const Chaine& name) { Macros().erase(name); }
std::set<Chaine> EGlobalMacros::GetDefinedMacros() { return Macros(); }
