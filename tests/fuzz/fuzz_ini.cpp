// Ini files: the file read, its sections and keys looked up, one key written.
#include "framework/quenti/EIniFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "fuzz.ini");
  EIniFile file(Chaine(path.c_str()));
  char buffer[64];
  for (const char* section : {"General", "general", "", "Section"}) {
    for (const Chaine& key : file.GetKeys(section)) {
      file.GetString(section, key);
      file.GetPrivateProfileStringA(section, key, "défaut", buffer, sizeof buffer);
    }
  }
  file.WritePrivateProfileStringA("Général", "Clé", "valeur");
  file.WritePrivateProfileStringA("General", "Key", nullptr);
  return 0;
}
