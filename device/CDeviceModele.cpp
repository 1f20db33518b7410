#include "device/CDeviceModele.h"

#include <limits>

#include "device/CMigrationBase.h"
#include "device/migration/CMigrationModele.h"

CDeviceModele::CDeviceModele() : CDeviceInifile(kVersion) {}

bool CDeviceModele::SetHeader(const char* key, const Chaine& value) {
  return IsOpen() && Section(kHeader).SetValue(key, value.GetString());
}

Chaine CDeviceModele::GetFamilly() const { return IsOpen() ? Section(kHeader).GetValue(kFamille) : Chaine(); }

bool CDeviceModele::SetFamilly(const Chaine& family) { return SetHeader(kFamille, family); }

Chaine CDeviceModele::GetName() const {
  if (!IsOpen()) return Chaine();
  const Chaine name = Section(kHeader).GetValue(kModele);
  return name.IsEmpty() ? GetFilePath().GetFileTitle() : name;
}

bool CDeviceModele::SetName(const Chaine& name) { return SetHeader(kModele, name); }

Chaine CDeviceModele::GetDisplayName() const {
  if (!IsOpen()) return Chaine();
  return GetFamilly() + " : " + GetName();
}

bool CDeviceModele::GetPrintTraining() const {
  return IsOpen() ? Section(kHeader).GetValue(kPrintFormation).ToBool() : true;
}

bool CDeviceModele::SetPrintTraining(bool print) { return SetHeader(kPrintFormation, print ? "1" : "0"); }

unsigned long CDeviceModele::GetVersion() const {
  if (!IsOpen()) return 1;
  const Chaine text = Section(kHeader).GetValue(kVersionKey);
  // The leading digits; a number too large for the type stays the largest.
  unsigned long version = 0;
  for (const char* c = text.GetString(); *c >= '0' && *c <= '9'; ++c) {
    const unsigned digit = *c - '0';
    if (version > (std::numeric_limits<unsigned long>::max() - digit) / 10)
      return std::numeric_limits<unsigned long>::max();
    version = version * 10 + digit;
  }
  return version;
}

bool CDeviceModele::SetVersion(unsigned long version) {
  Chaine text;
  text.Format("%lu", version);
  return SetHeader(kVersionKey, text);
}

bool CDeviceModele::IsSystem() const { return GetFilePath().GetExtension().CompareNoCase("krd") == 0; }

bool CDeviceModele::SectionExist(const Chaine& name) const { return IsOpen() && HasSection(name); }

PTableau<Chaine> CDeviceModele::GetSection(const Chaine& name) const {
  PTableau<Chaine> lines;
  if (!IsOpen()) return lines;
  if (!HasSection(name)) {
    lines.Add(kEmptyLine);
    return lines;
  }
  // Every line that holds something, a "=" in it or not: a line of a
  // template is text, never a key.
  for (const Chaine& line : Section(name).GetContentLines())
    lines.Add(line.GetLength() > 0 && line[0] == '*' ? line.Mid(1, line.GetLength() - 1) : line);
  return lines;
}

bool CDeviceModele::SetSection(const Chaine& name, PTableau<Chaine>& lines) {
  if (!IsOpen()) return false;
  EIniFile::SectionDesc& section = Section(name);
  if (lines.GetSize() == 0) lines.Add(kEmptyLine);
  bool all = true;
  for (int i = 0; i < lines.GetSize(); ++i) all = section.AddLine("*" + lines[i]) && all;
  return all;
}

void CDeviceModele::RemoveAllSections() {
  for (const Chaine& name : GetSectionOrder())
    if (!EIniFile::IsSameName(name, kHeader)) RemoveSection(name);
}

std::vector<Chaine> CDeviceModele::GetSectionNames() const {
  std::vector<Chaine> names;
  for (const Chaine& name : GetSectionOrder())
    if (!EIniFile::IsSameName(name, kHeader)) names.push_back(name);
  return names;
}

bool CDeviceModele::IsValid() const {
  const std::vector<Chaine> order = GetSectionOrder();
  return !order.empty() && order.front() == kHeader && Section(kHeader).Exist(kFamille);
}

std::unique_ptr<CMigrationBase> CDeviceModele::GetMigration() const {
  return std::make_unique<CMigrationModele>(GetFilePath());
}
