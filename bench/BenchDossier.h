#pragma once
// The dossier a benchmark works on: a new one of the real dictionary, made
// in its own folder and current for the whole process.
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "business/catalogue/CDepot.h"
#include "business/company/CSociete.h"
#include "dict/Depot.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "tests/data/TestAppServices.h"

namespace bench {

// Makes the dossier in `folder` from the built dictionary (TRALON_DIC, given
// by the benchmark's target), makes it current and registers `app` as the
// application that holds it open. False when it cannot be made.
// `dic`: the dictionary file to load (one the benchmark may save).
inline bool OpenDossier(DDicoHandler& dico, ESchema& schema, TestAppServices& app, const std::string& folder,
                        const char* dic = TRALON_DIC) {
  if (!dico.Load(dic) || !schema.Open(&dico, folder.c_str(), true)) return false;
  ESchema::SetCurrent(&schema);
  app.SetDossierOpen(true);
  EAppServices::Register(&app);
  return true;
}

// A dossier made in a folder of its own (`pattern`, ending in XXXXXX),
// current for the process, with its company record; removed with it.
// `prepare`, when given, runs on the new folder before the dossier is made
// there (a connection file that puts it on a server). `ownDictionary`: the
// dossier loads a copy of the dictionary kept in its folder, which the
// work measured may save.
struct CompanyDossier {
  std::string folder;
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  std::unique_ptr<CSociete> societe;

  explicit CompanyDossier(std::string pattern, const std::function<void(const std::string&)>& prepare = {},
                          bool ownDictionary = false)
      : folder(std::move(pattern)) {
    if (!mkdtemp(folder.data())) std::abort();
    if (prepare) prepare(folder);
    const std::string dic = ownDictionary ? folder + "/tralon.dic" : std::string(TRALON_DIC);
    if (ownDictionary) std::filesystem::copy_file(TRALON_DIC, dic);
    if (!OpenDossier(dico, schema, app, folder, dic.c_str())) std::abort();
    societe = std::make_unique<CSociete>();
    if (societe->InitSociete() < 0) std::abort();
    app.SetSociete(societe.get());
  }
  ~CompanyDossier() {
    app.SetSociete(nullptr);
    societe.reset();
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
    std::filesystem::remove_all(folder);
  }
};

// The depots `codes` of the open dossier, those missing added, then the
// depot cache loaded again; false when one cannot be written.
inline bool AddDepots(std::initializer_list<const char*> codes) {
  EDataTable depots(dict::Depot::kTableId, nullptr);
  for (const char* code : codes) {
    char key[dict::Depot::Code.width] = {};
    std::strncpy(key, code, sizeof key - 1);
    if (depots.GetEqual(0, key, sizeof key) >= 0) continue;
    depots.InitBuffer();
    std::strncpy(static_cast<char*>(depots.GetBuffer()), code, sizeof key - 1);
    if (depots.Insert() < 0) return false;
  }
  CDepot().ChargerCache();
  return true;
}

}  // namespace bench
