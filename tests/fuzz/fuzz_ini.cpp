// Ini files: "<section>=<key>\0<file>": the file read, the section's keys
// and the key looked up, then the key written and removed; then the file
// opened for changes, its sections walked, a line added and written back.
// A file of one kind of line end, opened for changes and closed with its
// text lines put back as they were, keeps every byte.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/quenti/EIniFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string names = input.substr(0, zero);
  const std::string content = zero == std::string::npos ? std::string() : input.substr(zero + 1);
  const size_t equal = names.find('=');
  const std::string section = names.substr(0, equal);
  const std::string key = equal == std::string::npos ? std::string() : names.substr(equal + 1);

  const std::string path =
      InputFile(reinterpret_cast<const uint8_t*>(content.data()), content.size(), "fuzz.ini");
  const size_t firstEnd = content.find('\n');
  const bool crlf = firstEnd != std::string::npos && firstEnd > 0 && content[firstEnd - 1] == '\r';
  bool oneKind = content.empty() || content.back() != '\r';
  for (size_t i = 0; i < content.size() && oneKind; ++i)
    if (content[i] == '\n') oneKind = (i > 0 && content[i - 1] == '\r') == crlf;
  EIniFile same;
  if (same.Open(Chaine(path.c_str()), false)) {
    for (int i = 0; i < same.GetSectionNB(); ++i) {
      EIniFile::SectionDesc& desc = same.SectionAt(i);
      for (int n = 0; n < desc.GetNamedLinesNB(); ++n) desc.GetLineValue(n), desc.GetLineName(n);
      desc.SetUnNamedLines(desc.GetUnNamedLines());
    }
    if (same.Close() && oneKind) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream back;
      back << in.rdbuf();
      if (back.str() != content) {
        std::fprintf(stderr, "the file changed on a close without change\n");
        std::abort();
      }
    }
  }

  EIniFile file(Chaine(path.c_str()));
  char buffer[64];
  for (const Chaine& name : file.GetKeys(section.c_str())) {
    file.GetString(section.c_str(), name);
    file.GetPrivateProfileStringA(section.c_str(), name, "défaut", buffer, sizeof buffer);
  }
  file.GetPrivateProfileStringA(section.c_str(), key.c_str(), nullptr, buffer, sizeof buffer);
  file.WritePrivateProfileStringA(section.c_str(), key.c_str(), "valeur");
  file.WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr);

  EIniFile sections;
  if (sections.Open(Chaine(path.c_str()), false)) {
    for (int i = 0; i < sections.GetSectionNB(); ++i) {
      const EIniFile::SectionDesc& desc = sections.GetSectionAt(i);
      for (const Chaine& name : desc.GetKeys()) desc.GetValue(name);
      desc.GetContentLines();
      sections.FindSectionDesc(sections.GetSectionName(i));
    }
    EIniFile::SectionDesc& desc = sections.Section(section.c_str());
    desc.AddLine(Chaine(key.c_str()));
    desc.SetValue(key.c_str(), "valeur");
    desc.RemoveLine(key.c_str());
    sections.Close();
  }
  return 0;
}
