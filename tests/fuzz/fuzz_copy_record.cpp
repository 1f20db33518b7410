// Records of another dossier moved into this dossier's layout, field by
// field by dictionary id: the source dictionary is the input (as a dossier
// copied from elsewhere brings it), the target the test dictionary. Every
// table of the same id is compared and a record of the source's size,
// filled from the input, is moved: no field may be read or written outside
// its record, whatever the two layouts say.
#include <cstdlib>
#include <vector>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EReOrgLauncher.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DDicoHandler* cible = [] {
    auto* handler = new DDicoHandler;
    if (!handler->Load(FUZZ_TARGET_DIC)) std::abort();
    return handler;
  }();
  DDicoHandler source;
  if (!source.LoadBuffer(data, size, "source.dic")) return 0;
  DDico* dico = cible->GetDico();
  for (int i = 0; i < dico->GetChildCount(); ++i) {
    DDicoBase* item = dico->GetChild(i);
    if (item->GetKind() != DDicoBase::kindTable) continue;
    auto* vers = static_cast<DRubricTable*>(item);
    DDicoBase* la = source.GetItem(vers->GetAccelerator());
    if (!la || la->GetKind() != DDicoBase::kindTable) continue;
    auto* de = static_cast<DRubricTable*>(la);
    vers->CanCopyBufferFrom(*de, true);
    de->CanCopyBufferFrom(*vers, false);
    std::vector<uint8_t> enregistrement(static_cast<size_t>(de->GetRecordSize()));
    for (size_t k = 0; k < enregistrement.size(); ++k) enregistrement[k] = data[k % size];
    std::vector<uint8_t> resultat(static_cast<size_t>(vers->GetRecordSize()));
    EReOrgLauncher::CopyById(*de, enregistrement.data(), static_cast<int>(enregistrement.size()), *vers,
                             resultat.data(), static_cast<int>(resultat.size()));
  }
  return 0;
}
