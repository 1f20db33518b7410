#include "device/migration/CMigrationFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "base/NativePath.h"
#include "device/DeviceResources.h"
#include "framework/quenti/EIniFile.h"

namespace CMigrationFileLocal {

// Older command name and the string of its current name.
struct SOlderName {
  const char* older;
  unsigned current;
};

constexpr SOlderName kOlderNames[] = {
    {"AlignementCentre", 8911}, {"AlignementDroite", 8912}, {"AlignementGauche", 8913},
    {"Coupure", 8894},          {"DblHaut", 8905},          {"DblLarg", 8904},
    {"DblTaille", 8906},        {"DebutCodeBarre", 8915},   {"DetecteCheque", 8953},
    {"DetecteFinCheque", 8954}, {"EffaceAfficheur", 8958},  {"FinAfficheur", 8961},
    {"FinCheque", 8963},        {"FinCodeBarre", 8916},     {"Gras", 8892},
    {"Init", 8972},             {"InitAfficheur", 8960},    {"Langage", 8973},
    {"Langue", 8973},           {"LineFeed", 8895},         {"Logo", 8914},
    {"Maigre", 8893},           {"Noir", 8899},             {"PageMode", 8962},
    {"Rouge", 8900},            {"SautDeLigne", 8895},      {"SelectCheque", 8951},
    {"SelectJournal", 8956},    {"SelectTicket", 8957},     {"SensImpression", 8936},
    {"SimpTaille", 8903},       {"Taille 12", 8903},        {"Taille police", 8890},
    {"Tiroir", 8959},
};

}  // namespace CMigrationFileLocal

void CMigrationFile::SetPath(const Chaine& path) {
  m_path = path;
  m_convertedPath.Empty();
  m_state = kNotRun;
}

bool CMigrationFile::HasCurrentVersion(const EIniFile& ini, const char* section) {
  const EIniFile::SectionDesc* desc = ini.FindSectionDesc(section);
  return desc && desc->Exist("Version") && desc->GetValue("Version") == "2";
}

Chaine CMigrationFile::CurrentCommandName(const Chaine& older) {
  static FDictionnaryNoCase<Chaine> names = [] {
    FDictionnaryNoCase<Chaine> table;
    for (const auto& row : CMigrationFileLocal::kOlderNames) table.SetAt(row.older, DeviceText(row.current));
    return table;
  }();
  const int found = older.IsEmpty() ? -1 : names.Find(older);
  return found < 0 ? Chaine() : names[found].value;
}

int CMigrationFile::ReadAndConvert(int (*convert)(const std::string&, std::string&), std::string& bytes,
                                   std::string& converted) {
  m_convertedPath = m_path;
  if (!ReadBounded(m_path, bytes)) {
    m_state = kMissing;
    return kMissing;
  }
  m_state = kFailed;
  return convert(bytes, converted);
}

bool CMigrationFile::ReadBounded(const Chaine& name, std::string& bytes) {
  bytes.clear();
  const std::string path = ToNativePath(name);
  struct stat info {};
  std::unique_ptr<FILE, int (*)(FILE*)> file(path.empty() ? nullptr : std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<size_t>(info.st_size) > kMaxFileSize) {
    return false;
  }
  char buffer[8192];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    bytes.append(buffer, got);
    if (bytes.size() > kMaxFileSize) break;
  }
  if (std::ferror(file.get()) || bytes.size() > kMaxFileSize) {
    bytes.clear();
    return false;
  }
  return true;
}

int64_t OlderDeviceType(const Chaine& code) {
  std::string digits;
  for (const char* c = code.GetString(); *c; ++c)
    if (*c != ' ' && *c != '\t') digits += *c;
  // Read as an integer: an optional sign and the leading digits.
  size_t pos = 0;
  bool negative = false;
  if (pos < digits.size() && (digits[pos] == '+' || digits[pos] == '-')) negative = digits[pos++] == '-';
  int value = 0;
  for (; pos < digits.size() && digits[pos] >= '0' && digits[pos] <= '9' && value < 10; ++pos)
    value = value * 10 + (digits[pos] - '0');
  if (negative || (pos < digits.size() && digits[pos] >= '0' && digits[pos] <= '9')) return 0;
  switch (value) {
    case 1: return 0x4000000000800000LL;
    case 2: return 0x4000000000008000LL;
    case 3: return 0x4000000000000040LL;
    default: return 0;
  }
}
