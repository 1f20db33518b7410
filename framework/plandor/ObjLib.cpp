#include "framework/plandor/ObjLib.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <algorithm>

#include "framework/plandor/PlandorModel.h"
#include "framework/qt/QtText.h"

namespace {

QString Key(const QString& family, const QString& name) { return family.toLower() + u'\n' + name.toLower(); }

// FNV-1a of the family and name, never 0.
uint64_t MadeMuid(const QString& family, const QString& name) {
  const QByteArray bytes = Key(family, name).toUtf8();
  uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash ? hash : 1;
}

bool ForCountry(const QString& countries, const QString& country) {
  if (countries.isEmpty() || country.isEmpty()) return true;
  for (const QString& code : countries.split(u','))
    if (code.trimmed().compare(country, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

const DEROzideve::Entry* DEROzideve::Find(const Chaine& family, const Chaine& model) const {
  for (const Entry& entry : m_models)
    if (entry.family.CompareNoCase(family) == 0 && entry.name.CompareNoCase(model) == 0) return &entry;
  return nullptr;
}

Chaine DEROzideve::GetPath(const Chaine& family, const Chaine& model) const {
  const Entry* entry = Find(family, model);
  return entry ? entry->path : Chaine();
}

bool DEROzideve::IsEtiquette(const Chaine& family, const Chaine& model) const {
  const Entry* entry = Find(family, model);
  return entry && entry->label;
}

bool DEROzideve::IsForPreview(const Chaine& family, const Chaine& model) const {
  const Entry* entry = Find(family, model);
  return entry && entry->previewOnly;
}

uint64_t DEROzideve::GetMUID(const Chaine& family, const Chaine& model) const {
  const Entry* entry = Find(family, model);
  return entry ? entry->muid : 0;
}

bool DEROzideve::MUIDExist(uint64_t muid) const {
  return muid && std::any_of(m_models.begin(), m_models.end(), [&](const Entry& e) { return e.muid == muid; });
}

bool DEROzideve::GetModeleInfos(uint64_t muid, Chaine& family, Chaine& model) const {
  for (const Entry& entry : m_models)
    if (entry.muid == muid && muid) {
      family = entry.family;
      model = entry.name;
      return true;
    }
  return false;
}

ObjLib::ObjLib(const Chaine& folder, const Chaine& country, bool programModels)
    : m_folder(folder), m_country(country), m_programModels(programModels) {
  Refresh();
}

ObjLib::~ObjLib() = default;

void ObjLib::Refresh() {
  // Ids given before stay with their models.
  std::map<QString, uint64_t> previous;
  for (const Entry& entry : m_models) previous[Key(ToQString(entry.family), ToQString(entry.name))] = entry.muid;

  std::vector<Entry> models;
  std::map<QString, size_t> byKey;
  const QString country = ToQString(m_country);
  QStringList roots;
  if (!m_folder.IsEmpty()) roots << QDir(ToQString(m_folder)).filePath(QStringLiteral("Modeles"));
  if (m_programModels && QCoreApplication::instance())
    roots << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("modeles"));
  int read = 0;
  for (const QString& root : roots) {
    QStringList files;
    QDirIterator walk(root, {QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (walk.hasNext() && files.size() < kMaxModels) files << walk.next();
    files.sort();
    for (const QString& file : files) {
      if (++read > kMaxModels) break;
      plandor::Model head;
      if (!plandor::ReadModelHead(file, head) || head.family.isEmpty() || head.name.isEmpty()) continue;
      if (!ForCountry(head.country, country)) continue;
      const QString key = Key(head.family, head.name);
      if (byKey.count(key)) continue;  // the dossier's model wins
      Entry entry;
      entry.family = FromQString(head.family);
      entry.name = FromQString(head.name);
      entry.path = FromQString(file);
      entry.label = head.label;
      entry.previewOnly = head.previewOnly;
      entry.muid = head.muid ? *head.muid : 0;
      byKey[key] = models.size();
      models.push_back(entry);
    }
  }
  // Ids: the file's, else the one the model had, else one made from its
  // family and name; a taken id moves on to the next free one.
  std::map<uint64_t, bool> taken;
  for (const Entry& entry : models)
    if (entry.muid) taken[entry.muid] = true;
  for (Entry& entry : models) {
    if (entry.muid) continue;
    const QString key = Key(ToQString(entry.family), ToQString(entry.name));
    const auto before = previous.find(key);
    if (before != previous.end() && !taken.count(before->second)) entry.muid = before->second;
    else {
      uint64_t muid = MadeMuid(ToQString(entry.family), ToQString(entry.name));
      while (!muid || taken.count(muid)) ++muid;
      entry.muid = muid;
    }
    taken[entry.muid] = true;
  }
  m_models = std::move(models);
}

std::unique_ptr<std::vector<Chaine>> ObjLib::GetListeModele(const Chaine& family) const {
  auto names = std::make_unique<std::vector<Chaine>>();
  for (const Entry& entry : m_models)
    if (entry.family.CompareNoCase(family) == 0) names->push_back(entry.name);
  if (names->empty()) return nullptr;
  std::sort(names->begin(), names->end(), [](const Chaine& a, const Chaine& b) { return a.CompareNoCase(b) < 0; });
  return names;
}
