#include "business/parties/CFormule.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "base/Chaine.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"

namespace {

// Texts of the formulas.
constexpr unsigned kTexteGlobale = 5253;
constexpr unsigned kTextesPortee[] = {5254, 5255, 5256};  // scopes 1 to 3
constexpr unsigned kTextePorteeClassification = 6599;
constexpr unsigned kTextesBase[] = {5257, 5258, 5259, 5260, 7045};  // bases 1 to 5
constexpr unsigned kTextesMode[] = {5261, 5262, 5263};  // modes 1 to 3

// `text` into a computed field of `size` bytes, cut to it.
void Ecrire(uint8_t* record, int offset, int size, const Chaine& text) {
  std::memset(record + offset, 0, static_cast<size_t>(size));
  text.Left(size - 1).CopyToBuffer(reinterpret_cast<char*>(record + offset), size);
}

}  // namespace

CFormule::CFormule() : GDataTable(kTableId) {}

CFormule::CFormule(unsigned id, const char* path, int option1, int option2, bool option3)
    : GDataTable(id, path, option1, option2, option3) {}

CFormuleTemp::CFormuleTemp() : CFormule(kTableId, nullptr, -1, 0, true) {}

void CFormule::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  if (!r) return;
  r[kBaseCalcul] = baseQuantite;
  r[kPortee] = porteeTous;
  r[kModeCalcul] = modeMontant;
}

void CFormule::SetRangeRepresentant(const void* code) {
  char key[kCodeRepresentantSize] = {};
  if (code) std::memcpy(key, code, strnlen(static_cast<const char*>(code), kCodeRepresentantSize - 1));
  SetKeyRange(0, key, kCodeRepresentantSize, nullptr, 0);
}

void CFormule::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  const EAppServices::Decimals& decimals = EAppServices::CurrentDecimals();

  // Scope.
  Chaine portee;
  const int codePortee = r[kPortee];
  if (r[kGlobale]) {
    portee = Libelle(kTexteGlobale);
  } else if (codePortee == porteeClassification) {
    Chaine table;
    if (GetSchema())
      if (const DRubricTable* rubric = GetSchema()->GetRubric(kTableClassification))
        table = rubric->GetNativeDescription().IsEmpty() ? rubric->GetName() : rubric->GetNativeDescription();
    portee.Format(Libelle(kTextePorteeClassification).GetString(), table.GetString(),
                  parties::Texte(r, kCodeClassification, kCodeClassificationSize).GetString());
  } else if (codePortee == porteeArticle) {
    portee.Format(Libelle(kTextesPortee[1]).GetString(), parties::Texte(r, kCodeArticle, kCodeArticleSize).GetString());
  } else if (codePortee == porteeFamille) {
    portee.Format(Libelle(kTextesPortee[2]).GetString(), parties::Texte(r, kCodeFamille, kCodeFamilleSize).GetString());
  } else {
    portee = Libelle(kTextesPortee[0]);
  }
  portee += " ";

  // Basis and bounds.
  const int base = r[kBaseCalcul];
  Chaine texteBase = base >= baseQuantite && base <= baseCATTCEncaisse ? Libelle(kTextesBase[base - 1]) : Chaine();
  const int precision = base == baseQuantite ? decimals.quantities : decimals.formulas;
  Chaine unite;
  if (base != baseQuantite) {
    if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
      unite = parties::Texte(societe, CSociete::kLibelleDevise, CSociete::kTailleLibelleDevise);
  }
  Chaine bornes;
  bornes.Format(" %.*f %s à %.*f %s ", precision, RecordGet<double>(r, kMinimum), unite.GetString(), precision,
                RecordGet<double>(r, kMaximum), unite.GetString());
  texteBase += bornes;

  // What it pays.
  Chaine commission;
  const int mode = r[kModeCalcul];
  if (mode == modeMontant) {
    double valeur = RecordGet<double>(r, kValeur);
    if (m_convertir) MultiplyRounded(RecordGet<double>(r, kValeur), valeur, m_taux, decimals.amounts);
    commission.Format(Libelle(kTextesMode[0]).GetString(), decimals.amounts, valeur, unite.GetString());
  } else if (mode == modePourcentageCA || mode == modePourcentageMarge) {
    commission.Format(Libelle(kTextesMode[mode - 1]).GetString(), decimals.formulas, RecordGet<double>(r, kValeur));
  }

  Ecrire(r, kTextePortee, kTailleTexte, portee);
  Ecrire(r, kTexteBase, kTailleTexte, texteBase);
  Ecrire(r, kTexteCommission, kTailleTexte, commission);
  Ecrire(r, kTexteFormule, kTailleTexteFormule, portee + texteBase + commission);
}

TRALON_TABLE_CLASS(CFormule);
