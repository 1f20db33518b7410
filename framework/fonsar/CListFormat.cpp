#include "framework/fonsar/CListFormat.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

#include "framework/qt/QtText.h"

namespace {

constexpr int kMaxDepth = 4;

bool ReadFile(const Chaine& path, QByteArray& out, bool& exists) {
  QFile file(ToQString(path));
  exists = file.exists();
  if (!exists) return true;
  if (!file.open(QIODevice::ReadOnly)) return false;
  if (file.size() > static_cast<qint64>(CListFormat::kMaxFileSize)) return false;
  out = file.read(static_cast<qint64>(CListFormat::kMaxFileSize) + 1);
  return out.size() <= static_cast<qsizetype>(CListFormat::kMaxFileSize);
}

bool ParseColour(const QStringView text, uint32_t& out) {
  if (text.isEmpty()) return true;
  if (text.size() != 7 || text[0] != u'#') return false;
  bool ok = false;
  const uint v = text.mid(1).toUInt(&ok, 16);
  if (!ok) return false;
  out = v;
  return true;
}

// Control characters cannot be written back into XML: dropped on reading.
QString Clean(QString text) {
  text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
  return text;
}

QString Colour(uint32_t value) { return QStringLiteral("#%1").arg(value & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

void CListFormat::SetPaths(const Chaine& systemFile, const Chaine& userFile) {
  m_systemFile = systemFile;
  m_userFile = userFile;
}

std::vector<CFormat> CListFormat::BuiltInFormats() {
  struct Row {
    const char* name;
    const char* description;
    int type;
    uint8_t decimales;
    bool grouping;
  };
  static const Row rows[] = {
      {"Texte", "Texte tel qu'il est saisi", CFormat::kTexte, 0, false},
      {"Entier", "Nombre entier", CFormat::kEntier, 0, false},
      {"Entier groupé", "Nombre entier avec séparateur de milliers", CFormat::kEntier, 0, true},
      {"Décimal 2", "Nombre à deux décimales", CFormat::kDouble, 2, false},
      {"Montant", "Montant à deux décimales avec séparateur de milliers", CFormat::kDouble, 2, true},
      {"Décimal libre", "Nombre avec ses décimales", CFormat::kDouble, CFormat::kDecimalesLibres, false},
      {"Date", "Date jj/mm/aaaa", CFormat::kDate, 0, false},
      {"Heure", "Heure hh:mm:ss", CFormat::kHeure, 0, false},
      {"Booléen", "Oui ou Non", CFormat::kBooleen, 0, false},
  };
  std::vector<CFormat> out;
  for (const Row& row : rows) {
    CFormat format;
    format.name = row.name;
    format.description = row.description;
    format.type = row.type;
    format.decimales = row.decimales;
    format.separateurMilliers = row.grouping;
    format.systeme = true;
    if (row.type == CFormat::kBooleen) {
      format.couleurNegatif = 0xFF0000;
      format.couleurPositif = 0x008000;
    }
    out.push_back(format);
  }
  return out;
}

bool CListFormat::ParseXml(const QByteArray& bytes, bool system, std::vector<CFormat>& out,
                           std::vector<std::pair<int, Chaine>>& defaults) {
  if (bytes.size() > static_cast<qsizetype>(kMaxFileSize)) return false;
  std::vector<CFormat> formats;
  std::vector<std::pair<int, Chaine>> choices;
  QXmlStreamReader xml(bytes);
  int depth = 0;
  bool root = false;
  CFormat* current = nullptr;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) return false;
    if (token == QXmlStreamReader::EndElement) {
      --depth;
      if (xml.name() == u"format") current = nullptr;
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    if (++depth > kMaxDepth) return false;
    const QStringView name = xml.name();
    const QXmlStreamAttributes attributes = xml.attributes();
    if (depth == 1) {
      if (name != u"formats" || root) return false;
      root = true;
    } else if (depth == 2 && name == u"format") {
      if (formats.size() >= kMaxFormats) return false;
      CFormat format;
      const QString formatName = Clean(attributes.value(QLatin1String("name")).toString());
      bool ok = false;
      format.type = attributes.value(QLatin1String("type")).toInt(&ok);
      if (!ok || !CFormat::IsKnownType(format.type)) return false;
      if (formatName.isEmpty() || formatName.size() > kMaxName) return false;
      format.name = FromQString(formatName);
      const QStringView decimals = attributes.value(QLatin1String("decimals"));
      if (!decimals.isEmpty()) {
        const uint d = decimals.toUInt(&ok);
        if (!ok || (d > 9 && d != CFormat::kDecimalesLibres)) return false;
        format.decimales = static_cast<uint8_t>(d);
      }
      format.separateurMilliers = attributes.value(QLatin1String("grouping")) == u"1";
      if (!ParseColour(attributes.value(QLatin1String("negative")), format.couleurNegatif) ||
          !ParseColour(attributes.value(QLatin1String("zero")), format.couleurZero) ||
          !ParseColour(attributes.value(QLatin1String("positive")), format.couleurPositif))
        return false;
      format.systeme = system;
      // A name given twice: the later one holds.
      formats.erase(std::remove_if(formats.begin(), formats.end(),
                                   [&](const CFormat& f) { return f.name == format.name; }),
                    formats.end());
      formats.push_back(format);
      current = &formats.back();
    } else if (depth == 3 && name == u"description" && current) {
      const QString text = Clean(xml.readElementText(QXmlStreamReader::SkipChildElements));
      --depth;
      if (xml.hasError()) return false;
      if (text.size() > kMaxDescription) return false;
      current->description = FromQString(text);
    } else if (depth == 2 && name == u"default") {
      if (choices.size() >= kMaxFormats) return false;
      bool ok = false;
      const int type = attributes.value(QLatin1String("type")).toInt(&ok);
      const QString formatName = Clean(attributes.value(QLatin1String("name")).toString());
      if (!ok || !CFormat::IsKnownType(type) || formatName.isEmpty() || formatName.size() > kMaxName) return false;
      choices.emplace_back(CFormat::Categorie(type), FromQString(formatName));
    }
  }
  if (xml.hasError() || !root) return false;
  out = std::move(formats);
  defaults = std::move(choices);
  return true;
}

QByteArray CListFormat::WriteXml(const std::vector<CFormat>& formats,
                                 const std::vector<std::pair<int, Chaine>>& defaults) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("formats"));
  xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
  for (const CFormat& format : formats) {
    xml.writeStartElement(QStringLiteral("format"));
    xml.writeAttribute(QStringLiteral("name"), ToQString(format.name));
    xml.writeAttribute(QStringLiteral("type"), QString::number(format.type));
    xml.writeAttribute(QStringLiteral("decimals"), QString::number(format.decimales));
    xml.writeAttribute(QStringLiteral("grouping"), format.separateurMilliers ? QStringLiteral("1") : QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("negative"), Colour(format.couleurNegatif));
    xml.writeAttribute(QStringLiteral("zero"), Colour(format.couleurZero));
    xml.writeAttribute(QStringLiteral("positive"), Colour(format.couleurPositif));
    xml.writeTextElement(QStringLiteral("description"), ToQString(format.description));
    xml.writeEndElement();
  }
  for (const auto& [type, name] : defaults) {
    xml.writeStartElement(QStringLiteral("default"));
    xml.writeAttribute(QStringLiteral("type"), QString::number(type));
    xml.writeAttribute(QStringLiteral("name"), ToQString(name));
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndDocument();
  return bytes;
}

bool CListFormat::LoadXml() {
  QByteArray systemBytes, userBytes;
  bool systemExists = false, userExists = false;
  if (!ReadFile(m_systemFile, systemBytes, systemExists) || !ReadFile(m_userFile, userBytes, userExists))
    return false;
  std::vector<CFormat> system, user;
  std::vector<std::pair<int, Chaine>> unused, defaults;
  if (systemExists) {
    if (!ParseXml(systemBytes, true, system, unused)) return false;
  } else {
    system = BuiltInFormats();
  }
  if (userExists && !ParseXml(userBytes, false, user, defaults)) return false;
  m_formats = std::move(system);
  for (CFormat& format : user)
    if (!GetFormat(format.name)) m_formats.push_back(std::move(format));
  m_defaults = std::move(defaults);
  ApplyDefaults();
  return true;
}

bool CListFormat::SaveXml() const {
  if (m_userFile.IsEmpty()) return false;
  std::vector<CFormat> user;
  for (const CFormat& format : m_formats)
    if (!format.systeme) user.push_back(format);
  QSaveFile file(ToQString(m_userFile));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = WriteXml(user, m_defaults);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

CFormat* CListFormat::Find(const Chaine& name) {
  for (CFormat& format : m_formats)
    if (format.name == name) return &format;
  return nullptr;
}

const CFormat* CListFormat::GetFormat(const Chaine& name) const {
  return const_cast<CListFormat*>(this)->Find(name);
}

const CFormat* CListFormat::GetDefault(int type) const {
  const int category = CFormat::Categorie(type);
  for (const CFormat& format : m_formats)
    if (format.defaut && CFormat::Categorie(format.type) == category) return &format;
  return nullptr;
}

bool CListFormat::SetUserFormat(const CFormat& format) {
  if (format.name.IsEmpty() || format.name.GetLength() > kMaxName || !CFormat::IsKnownType(format.type)) return false;
  CFormat* existing = Find(format.name);
  if (existing && existing->systeme) return false;
  CFormat copy = format;
  copy.systeme = false;
  if (existing) {
    copy.defaut = existing->defaut && CFormat::Categorie(existing->type) == CFormat::Categorie(copy.type);
    *existing = copy;
  } else {
    copy.defaut = false;
    m_formats.push_back(copy);
  }
  ApplyDefaults();
  return true;
}

bool CListFormat::RemoveUserFormat(const Chaine& name) {
  const auto it = std::find_if(m_formats.begin(), m_formats.end(), [&](const CFormat& f) { return f.name == name; });
  if (it == m_formats.end() || it->systeme) return false;
  m_formats.erase(it);
  m_defaults.erase(std::remove_if(m_defaults.begin(), m_defaults.end(), [&](const auto& d) { return d.second == name; }),
                   m_defaults.end());
  ApplyDefaults();
  return true;
}

bool CListFormat::SetDefault(const Chaine& name) {
  const CFormat* format = Find(name);
  if (!format) return false;
  const int category = CFormat::Categorie(format->type);
  m_defaults.erase(std::remove_if(m_defaults.begin(), m_defaults.end(),
                                  [&](const auto& d) { return d.first == category; }),
                   m_defaults.end());
  m_defaults.emplace_back(category, name);
  ApplyDefaults();
  return true;
}

void CListFormat::ApplyDefaults() {
  for (CFormat& format : m_formats) format.defaut = false;
  for (int category : {CFormat::kTexte, CFormat::kEntier, CFormat::kDouble, CFormat::kDate, CFormat::kHeure,
                       CFormat::kBooleen}) {
    CFormat* chosen = nullptr;
    for (const auto& [type, name] : m_defaults)
      if (type == category)
        if (CFormat* f = Find(name); f && CFormat::Categorie(f->type) == category) chosen = f;
    if (!chosen)
      for (CFormat& f : m_formats)
        if (CFormat::Categorie(f.type) == category) {
          chosen = &f;
          break;
        }
    if (chosen) chosen->defaut = true;
  }
}
