// The saved configuration of the automatic transfer ("param.ini"): the
// bounded reader over any text; every file name it keeps is a plain name,
// no section is past the bound, and the company journals it gives fit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "business/accounting/ParamIni.h"
#include "dict/Societe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const param_ini::Lecture lecture = param_ini::LireTexte(text);
  if (lecture.sections.size() > static_cast<size_t>(param_ini::kSectionsMax)) std::abort();
  if (size > param_ini::kTailleMax && !lecture.sections.empty()) std::abort();
  uint8_t societe[dict::Societe::kSize] = {};
  for (const param_ini::Section& section : lecture.sections) {
    for (const Chaine* nom : {&section.fichierResultat, &section.fichierLog, &section.fichierErreur})
      if (!nom->IsEmpty() && !param_ini::IsNomSimple(*nom)) std::abort();
    if (section.param.PieceCommune().GetLength() > ParamTransfert::kTaillePiece) std::abort();
    param_ini::AppliquerJournaux(section, societe);
  }
  return 0;
}
