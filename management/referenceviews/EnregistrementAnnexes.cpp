#include "management/referenceviews/EnregistrementAnnexes.h"

#include <cstring>
#include <vector>

#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "framework/orvasse/controls/EControl.h"
#include "ui/views/CFichiersView.h"

namespace {
void Erreur(CFichiersView& view, unsigned id) {
  Chaine text;
  text.LoadString(id);
  EAppServices::ShowTaskMessage(&view, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}
}  // namespace

bool EnregistrerAvecAnnexes(CFichiersView& view, const std::function<bool()>& save,
                            const std::function<bool()>& annexes) {
  GDataTable* table = view.GetTable();
  const bool nouveau = view.GetPosition() == -1;
  const std::vector<uint8_t> saisie(view.GetBuffer(), view.GetBuffer() + table->GetSizeBuffer());
  if (!table->StartTransaction()) {
    Erreur(view, CFichiersView::IDS_UPDATE_FAILED);
    return false;
  }
  const bool saved = save();
  if (saved && annexes() && table->CloseTransaction()) return true;
  if (table->IsInTransaction()) table->AbortTransaction();
  if (!saved) return false;
  Erreur(view, nouveau ? CFichiersView::IDS_INSERT_FAILED : CFichiersView::IDS_UPDATE_FAILED);
  if (nouveau) view.OnUpdate(&view, -1);
  std::memcpy(view.GetBuffer(), saisie.data(), saisie.size());
  EControl::SetOrigin(&view, view.GetBuffer());
  view.SetModified(true);
  return false;
}
