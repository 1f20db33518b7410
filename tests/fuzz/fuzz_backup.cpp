// Backup archives: checked, then restored into a folder of their own.
#include <filesystem>

#include "framework/barquel/ESaveEngine.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "fuzz.zip");
  const Chaine archive(path.c_str());
  if (ESaveEngine::CheckArchive(archive) == ESaveEngine::resultOk) {
    const std::string folder = WorkFolder() + "/dossier";
    ESaveEngine::Restore(archive, Chaine(folder.c_str()));
    std::filesystem::remove_all(folder);
  }
  return 0;
}
