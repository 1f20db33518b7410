#include "management/app/CDemoDossier.h"

#include <filesystem>

#include "base/NativePath.h"
#include "base/Path.h"
#include "data/CFolder.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/app/CTralonApp.h"

namespace {

constexpr const char* kName = "Demonstration";
enum { kSociete = 1540 };
enum { kCannotCreate = 61219 };

bool Build(const Chaine& folder) {
  const Chaine data = CombinePath(folder, CTralonApp::GetDefaultFolderName());
  std::error_code error;
  if (!std::filesystem::create_directories(ToNativePath(data), error)) return false;
  DDicoHandler dico;
  if (!dico.Load(CombinePath(GetModuleDirectory(), ESchema::kDictionaryFile))) return false;
  if (!dico.Save(0, CombinePath(data, ESchema::kDictionaryFile).GetString(), 0)) return false;
  {
    ESchema schema;
    if (!schema.Open(&dico, data, true)) return false;
    const bool company = CDemoDossier::InitCompany(schema);
    schema.Close();
    if (!company) return false;
  }
  CFolder dossier;
  return dossier.Create(folder, kName, 1, 0, "");
}

}  // namespace

Chaine CDemoDossier::GetPath() {
  return EFolder::MakeIniPath(CombinePath(SpecialZelkPath::Get(0), kName), kName);
}

bool CDemoDossier::InitCompany(ESchema& schema) {
  // The company record at its dictionary defaults; the company's own
  // initialisation takes over here once the company tables exist.
  EDataTable company(kSociete, &schema);
  company.InitBuffer();
  return company.Insert() >= 0;
}

Chaine CDemoDossier::Ensure() {
  const Chaine path = GetPath();
  if (path.FileExists()) return path;
  const Chaine folder = CombinePath(SpecialZelkPath::Get(0), kName);
  const Chaine building = folder + ".new";
  std::error_code error;
  std::filesystem::remove_all(ToNativePath(building), error);
  std::filesystem::create_directories(ToNativePath(SpecialZelkPath::Get(0)), error);
  bool made = Build(building);
  if (made) {
    std::filesystem::rename(ToNativePath(building), ToNativePath(folder), error);
    made = !error && path.FileExists();
  }
  std::filesystem::remove_all(ToNativePath(building), error);
  if (made) return path;
  Chaine message;
  message.LoadString(kCannotCreate);
  message.Replace("%1", folder);
  EAppServices::ShowTaskMessage(nullptr, message, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return Chaine();
}
