#include "management/app/TralonSchema.h"

#include <filesystem>

#include "base/NativePath.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/QuentiFolders.h"

Chaine TralonSchema::GetTempFolder() const {
  Chaine key;
  key.LoadString(5955);
  const bool clientServer = ERegValue(ERegKey(key), "Mode").Get(0u) != 0;
  if (clientServer && !GetPathFile().IsEmpty()) {
    const Chaine folder = GetPathFile() + "/temp/";
    std::error_code error;
    const std::string native = ToNativePath(folder);
    std::filesystem::create_directories(native, error);
    if (std::filesystem::is_directory(native, error)) return folder;
  }
  return GetTempAppDirectory();
}
