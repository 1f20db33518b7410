#include "management/app/TralonSchema.h"

#include <filesystem>

#include "base/NativePath.h"
#include "framework/quenti/QuentiFolders.h"
#include "management/app/CTralonApp.h"

Chaine TralonSchema::GetTempFolder() const {
  const bool clientServer = CTralonApp::GetClientServerMode() != 0;
  if (clientServer && !GetPathFile().IsEmpty()) {
    const Chaine folder = GetPathFile() + "/temp/";
    std::error_code error;
    const std::string native = ToNativePath(folder);
    std::filesystem::create_directories(native, error);
    if (std::filesystem::is_directory(native, error)) return folder;
  }
  return GetTempAppDirectory();
}
