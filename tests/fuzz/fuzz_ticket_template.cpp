// Ticket templates: the input is a template file, opened with the checks and
// as a new file; its header and sections read, its sections rewritten and
// saved, the copy opened again; then the folder holding it listed and
// searched.
#include <string>

#include "base/NativePath.h"
#include "device/CDeviceModele.h"
#include "device/CDeviceReportList.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

const char* const kSections[] = {"Entete", "Lignes", "Pied", "KRD", "krd", ""};

void ReadAll(CDeviceModele& modele) {
  modele.GetFamilly();
  modele.GetName();
  modele.GetDisplayName();
  modele.GetPrintTraining();
  modele.GetVersion();
  modele.IsSystem();
  for (const char* name : kSections)
    if (modele.SectionExist(name)) modele.GetSection(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Chaine path = FromNativePath(InputFile(data, size, "Ticket # Fuzz.krv"));
  CDeviceModele checked;
  if (checked.Open(path, false)) ReadAll(checked);

  CDeviceModele modele;
  if (!modele.Open(path, true)) return 0;
  ReadAll(modele);
  PTableau<Chaine> lines = modele.GetSection("Entete");
  modele.RemoveAllSections();
  modele.SetSection("Entete", lines);
  modele.SetSection("Pied", lines);
  modele.SetName(modele.GetName());
  const Chaine copy = FromNativePath(WorkFolder() + "/Ticket # Copie.krv");
  if (modele.SaveAs(copy)) {
    CDeviceModele again;
    if (again.Open(copy, false)) ReadAll(again);
  }

  const CDeviceReportList list({{CDeviceReportList::DirShared, FromNativePath(WorkFolder())}});
  list.GetModelePathName(modele.GetFamilly(), modele.GetName());
  list.IsModelNameAvailable(modele.GetName(), modele.GetFamilly());
  list.GenerateModelePath(modele.GetName(), modele.GetFamilly(), false);
  return 0;
}
