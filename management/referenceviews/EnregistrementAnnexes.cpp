#include "management/referenceviews/EnregistrementAnnexes.h"

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CDescArt.h"
#include "business/catalogue/pictures/CImages.h"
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

Chaine LireDescription(int kind, const Chaine& code) {
  CDescArt textes;
  std::string rtf;
  if (code.IsEmpty() || textes.Find(kind, code) < 0 || !textes.GetBlobValue(CDescArt::kVarTexte, rtf)) return Chaine();
  return Chaine(rtf.c_str());
}

bool EcrireDescription(int kind, const Chaine& code, const Chaine& rtf) {
  CDescArt textes;
  const bool existe = textes.Find(kind, code) >= 0;
  if (rtf.IsEmpty() && !existe) return true;
  textes.InitBuffer();
  textes.SetTexte(rtf);
  return textes.Enregistrer(kind, code, !rtf.IsEmpty()) >= 0 || rtf.IsEmpty();
}

void LireImage(CImages& images, int kind, const Chaine& code) {
  if (code.IsEmpty() || images.Find(kind, code) < 0) images.InitBuffer();
}

bool EcrireImage(CImages& images, int kind, const Chaine& code) {
  const bool vide = images.GetBytes().empty();
  return images.Enregistrer(kind, code) >= 0 || vide;
}
