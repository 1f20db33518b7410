#include "management/app/CDemoDossier.h"

#include <filesystem>

#include "base/NativePath.h"
#include "base/Path.h"
#include "business/company/CSociete.h"
#include "business/company/CSocieteCompta.h"
#include "data/CFolder.h"
#include "data/CModelData.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/app/CTralonApp.h"

namespace {

constexpr const char* kName = "Demonstration";
enum { kCannotCreate = 61219 };

bool Build(const Chaine& folder) {
  const Chaine data = CombinePath(folder, CTralonApp::GetDefaultFolderName());
  DDicoHandler dico;
  // The model data bring the reference tables (countries, currencies,
  // departments); without a model the dossier starts from the dictionary.
  if (CModelData::CopyTo(CModelData::GetFolder(), data)) {
    if (!dico.Load(CombinePath(data, ESchema::kDictionaryFile))) return false;
  } else {
    std::error_code error;
    if (!std::filesystem::create_directories(ToNativePath(data), error)) return false;
    if (!dico.Load(CombinePath(GetModuleDirectory(), ESchema::kDictionaryFile))) return false;
    if (!dico.Save(0, CombinePath(data, ESchema::kDictionaryFile).GetString(), 0)) return false;
  }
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

bool CDemoDossier::IsDemo(const Chaine& path) {
  if (path.IsEmpty()) return false;
  std::error_code error;
  return std::filesystem::equivalent(ToNativePath(path), ToNativePath(GetPath()), error) && !error;
}

bool CDemoDossier::InitCompany(ESchema& schema) {
  // The company's own initialisation, as at the opening of an empty
  // dossier: the record with every default, the standard texts, the main
  // depot, then the accounting settings.
  ESchema* const previous = ESchema::GetCurrent();
  ESchema::SetCurrent(&schema);
  EAppServices* const app = EAppServices::Get();
  bool made;
  {
    CSociete societe;
    if (app) app->SetSociete(&societe);
    made = societe.InitSociete() >= 0;
    if (app) app->SetSociete(nullptr);
  }
  if (made) {
    CSocieteCompta compta;
    made = compta.InitSocieteCompta(CSociete::kNumero) >= 0;
  }
  ESchema::SetCurrent(previous);
  return made;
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
