#pragma once
// The dossier a benchmark works on: a new one of the real dictionary, made
// in its own folder and current for the whole process.
#include <string>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "tests/data/TestAppServices.h"

namespace bench {

// Makes the dossier in `folder` from the built dictionary (TRALON_DIC, given
// by the benchmark's target), makes it current and registers `app` as the
// application that holds it open. False when it cannot be made.
inline bool OpenDossier(DDicoHandler& dico, ESchema& schema, TestAppServices& app, const std::string& folder) {
  if (!dico.Load(TRALON_DIC) || !schema.Open(&dico, folder.c_str(), true)) return false;
  ESchema::SetCurrent(&schema);
  app.SetDossierOpen(true);
  EAppServices::Register(&app);
  return true;
}

}  // namespace bench
