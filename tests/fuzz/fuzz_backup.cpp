// Backup archives: checked, then restored into a folder of their own, with
// limits small enough that no input unpacks for long.
#include <filesystem>

#include "framework/barquel/ESaveEngine.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ESaveEngine::Limits limits = {64, 1 << 20};
  ESaveEngine::SetLimits(&limits);
  const std::string path = InputFile(data, size, "fuzz.zip");
  const Chaine archive(path.c_str());
  if (ESaveEngine::CheckArchive(archive) == ESaveEngine::resultOk) {
    const std::string folder = WorkFolder() + "/dossier";
    ESaveEngine::Restore(archive, Chaine(folder.c_str()));
    std::filesystem::remove_all(folder);
  }
  return 0;
}
