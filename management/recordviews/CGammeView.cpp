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
namespace GammeG = dict::Gamme1;
static_assert(dict::Gamme2::Code.offset == GammeG::Code.offset && dict::Gamme3::Code.width == GammeG::Code.width &&
              dict::Gamme2::Libelle.offset == GammeG::Libelle.offset && dict::Gamme3::Libelle.width == GammeG::Libelle.width);
constexpr int kPrefixeGammeView = 9;
const CFicheCodeView::Champ kCodeGammeView{"&Code :", CGammeView::IDC_CODE, GammeG::Code};
}  // namespace

CGammeView::CGammeView(QWidget* parent)
    : CFicheCodeView(IDD, 0, &kCodeGammeView, true, {{"&Libellé :", IDC_LIBELLE, GammeG::Libelle}}, parent) {
  SetKeyText(GammeG::Code.offset, GammeG::Code.width);
  SetNonCopie(GammeG::Code);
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
    if (longueur > 0 && longueur < GammeG::Code.width) code->setMaxLength(longueur);
  }
  if (GetPosition() == -1 && !IsModified()) {
    const Chaine recherche = ListSearchText(*this);
    if (!recherche.IsEmpty()) {
      uint8_t* r = GetBuffer();
      RecordPutText(r, GammeG::Libelle.offset, GammeG::Libelle.width, recherche.GetString());
      RecordPutText(r, GammeG::Code.offset, GammeG::Code.width, recherche.Left(kPrefixeGammeView).GetString());
      GDataTable valeurs(static_cast<int>(GetTableId()));
      char key[GammeG::Code.width] = {};
      std::memcpy(key, r + GammeG::Code.offset, sizeof key);
      if (valeurs.GetEqual(0, key, sizeof key) >= 0) {
        std::memset(r + GammeG::Code.offset, 0, GammeG::Code.width);
        std::memset(r + GammeG::Libelle.offset, 0, GammeG::Libelle.width);
      }
      if (r[GammeG::Code.offset] || r[GammeG::Libelle.offset]) {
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

