#include "reports/sending/SendingSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/Path.h"
#include "framework/palvik/ERegKey.h"
#include "framework/quenti/EIniFile.h"

namespace sending {

namespace {
constexpr const char* kSendingSection = "Envoi";
}

Chaine FormatName(int format) {
  static const char* const names[] = {"PDF", "HTML", "RTF", "JPEG", "Excel", "TIFF"};
  return format >= 1 && format <= 6 ? Chaine(names[format - 1]) : Chaine();
}

Chaine FormatExtension(int format) {
  static const char* const extensions[] = {".pdf", ".htm", ".rtf", ".jpg", ".xls", ".tif"};
  return format >= 1 && format <= 6 ? Chaine(extensions[format - 1]) : Chaine(".pdf");
}

std::vector<int> OfferedFormats() { return {kFormatPdf}; }

Chaine ReminderCaption(const EDate& date) { return Chaine("Relance au ") + date.DateToString(EDate::formatFull); }

Chaine BaseName(const Chaine& caption) {
  Chaine name = caption;
  name.Replace("\r\n", " ");
  name.Replace("\n", " ");
  name.Replace("\r", " ");
  name.MakeValidFileName(true);
  return name;
}

Chaine SettingsPath(const Chaine& baseName) {
  const Chaine name = BaseName(baseName);
  const Chaine folder = ERegKey::GetSettingsFolder();
  if (folder.IsEmpty() || baseName.IsEmpty()) return Chaine();
  return CombinePath(folder, name + ".ini");
}

bool ReadSettings(const Chaine& path, const Chaine& defaultText, MailSettings& settings) {
  settings = MailSettings{};
  settings.subject = defaultText;
  settings.message = defaultText;
  if (path.IsEmpty()) return false;
  EIniFile ini;
  if (!ini.Open(path, true)) return false;
  const EIniFile::SectionDesc* section = ini.FindSectionDesc(kSendingSection);
  if (!section) return true;
  const Chaine format = section->GetValue("Format", "1");
  const int number = atoi(format.GetString());
  // A number outside the formats, or one the engine cannot write, keeps PDF.
  for (int offered : OfferedFormats())
    if (offered == number) settings.format = number;
  const Chaine subject = section->GetValue("Subject");
  if (!subject.IsEmpty()) settings.subject = subject;
  const Chaine message = section->GetValue("Message");
  if (!message.IsEmpty()) settings.message = message;
  const Chaine resend = section->GetValue("ReEnvoyerFichiers");
  settings.resendFiles = atoi(resend.GetString()) != 0;
  if (settings.resendFiles) {
    const std::string files = section->GetValue("Fichiers").GetString();
    size_t start = 0;
    while (start <= files.size()) {
      const size_t end = std::min(files.find('|', start), files.size());
      if (end > start) settings.files.emplace_back(files.substr(start, end - start).c_str());
      start = end + 1;
    }
  }
  settings.model = section->GetValue("Modele");
  return true;
}

bool WriteSettings(const Chaine& path, const Chaine& defaultText, const MailSettings& settings) {
  if (path.IsEmpty()) return false;
  // The settings folder of a new user is made at the first sending.
  std::error_code made;
  std::filesystem::create_directories(std::filesystem::path(path.GetString()).parent_path(), made);
  EIniFile ini;
  if (!ini.Open(path, false)) return false;
  EIniFile::SectionDesc& section = ini.Section(kSendingSection);
  section.SetValue("Format", std::to_string(settings.format).c_str());
  // Texts on one line only: a line break would start another key.
  auto oneLine = [](Chaine text) {
    text.Replace("\r\n", " ");
    text.Replace("\n", " ");
    text.Replace("\r", " ");
    return text;
  };
  for (auto [key, value] : {std::pair{"Subject", &settings.subject}, std::pair{"Message", &settings.message}}) {
    if (*value != defaultText && !value->IsEmpty())
      section.SetValue(key, oneLine(*value).GetString());
    else
      section.RemoveLine(key);
  }
  section.SetValue("ReEnvoyerFichiers", settings.resendFiles ? "1" : "0");
  if (settings.resendFiles) {
    Chaine files;
    for (const Chaine& file : settings.files) {
      if (file.Find("|") >= 0 || !IsSendableFile(file)) continue;
      if (!files.IsEmpty()) files += "|";
      files += oneLine(file);
    }
    section.SetValue("Fichiers", files.GetString());
  }
  section.SetValue("Modele", oneLine(settings.model).GetString());
  return ini.Close();
}

bool IsSendableFile(const Chaine& path) {
  struct stat info {};
  if (path.IsEmpty() || stat(path.GetString(), &info) != 0) return false;
  return S_ISREG(info.st_mode) && access(path.GetString(), R_OK) == 0;
}

}  // namespace sending
