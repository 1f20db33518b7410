#include "management/recordviews/CGammeView.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "management/referenceviews/RecordPageControls.h"

namespace {
// The three axis tables share one layout.
namespace G = dict::Gamme1;
static_assert(dict::Gamme2::Code.offset == G::Code.offset && dict::Gamme3::Code.width == G::Code.width &&
              dict::Gamme2::Libelle.offset == G::Libelle.offset && dict::Gamme3::Libelle.width == G::Libelle.width);
constexpr int kPrefixeGammeView = 9;
const CFicheCodeView::Champ kCodeGammeView{"&Code :", CGammeView::IDC_CODE, G::Code};
}  // namespace

CGammeView::CGammeView(QWidget* parent)
    : CFicheCodeView(IDD, 0, &kCodeGammeView, true, {{"&Libellé :", IDC_LIBELLE, G::Libelle}}, parent) {
  SetKeyText(G::Code.offset, G::Code.width);
  SetNonCopie(G::Code);
}

int CGammeView::GetAxe() const {
  switch (GetTableId()) {
    case dict::Gamme1::kTableId: return 1;
    case dict::Gamme2::kTableId: return 2;
    case dict::Gamme3::kTableId: return 3;
    default: return 0;
  }
}

void CGammeView::OnInitialUpdate() {
  CFicheCodeView::OnInitialUpdate();
  if (!GetTable()) return;
  EEdit* code = GetCodeEdit();
  // The code as long as the company's codes of this axis.
  const int axe = GetAxe();
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord(); societe && axe) {
    const int longueur = RecordGet<int16_t>(societe, CSociete::kLgGamme + 2 * (axe - 1));
    if (longueur > 0 && longueur < G::Code.width) code->setMaxLength(longueur);
  }
  if (GetPosition() == -1 && !IsModified()) {
    const Chaine recherche = ListSearchText(*this);
    if (!recherche.IsEmpty()) {
      uint8_t* r = GetBuffer();
      RecordPutText(r, G::Libelle.offset, G::Libelle.width, recherche.GetString());
      RecordPutText(r, G::Code.offset, G::Code.width, recherche.Left(kPrefixeGammeView).GetString());
      GDataTable valeurs(static_cast<int>(GetTableId()));
      char key[G::Code.width] = {};
      std::memcpy(key, r + G::Code.offset, sizeof key);
      if (valeurs.GetEqual(0, key, sizeof key) >= 0) {
        std::memset(r + G::Code.offset, 0, G::Code.width);
        std::memset(r + G::Libelle.offset, 0, G::Libelle.width);
      }
      if (r[G::Code.offset] || r[G::Libelle.offset]) {
        EControl::SetOrigin(this, r);
        SetModified(true);
      }
    }
  }
  m_nFirstControlId = IDC_CODE;
  code->setFocus();
}

bool CGammeView::CanModify() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int axes = societe ? RecordGet<int16_t>(societe, CSociete::kNbGammes) : 0;
  if (GetAxe() > 0 && axes >= GetAxe()) return true;
  Chaine text;
  text.LoadString(kAxeInutilise);
  EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation,
                                0);
  return false;
}

