#include "business/documents/CDetailsEtatDevis.h"
#include "base/StringText.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/ListeChoix.h"

namespace {

// Messages: "all quotes", then the states 0 to 3.
constexpr unsigned kTousLesDevis = 6958;
constexpr unsigned kEtats[] = {4510, 4513, 6956, 6957};
constexpr uint8_t kDernierEtat = 3;

}  // namespace

CDetailsEtatDevis::CDetailsEtatDevis() : GDataTable(kTableId) {}

long CDetailsEtatDevis::Ajouter(const char* texte) {
  if (!texte) return -1;
  InitBuffer();
  char* r = static_cast<char*>(GetBuffer());
  std::strncpy(r + kCommentaire, texte, kTailleCommentaire - 1);
  r[kCommentaire + kTailleCommentaire - 1] = 0;
  return Insert();
}

void CDetailsEtatDevis::RemplirCombo(ListeChoix* combo, const char* selection) {
  if (!combo) return;
  const Chaine choisi(selection ? selection : "");
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  combo->Vider();
  int index = 0, trouve = -1;
  for (long pos = GetFirst(0); pos >= 0; pos = GetNext(), ++index) {
    const char* r = static_cast<const char*>(GetBuffer());
    const Chaine texte(r + kCommentaire, kTailleCommentaire, true);
    combo->Ajouter(texte, static_cast<int>(pos));
    if (trouve < 0 && !choisi.IsEmpty() && texte.EqualsNoCase(choisi)) trouve = index;
  }
  if (trouve >= 0) {
    combo->Selectionner(trouve);
  } else if (!choisi.IsEmpty()) {
    combo->Ajouter(choisi, -1);
    combo->Selectionner(index);
  }
}

void RemplirComboEtatsDevis(ListeChoix* combo, uint8_t premier, bool tous) {
  if (!combo) return;
  combo->Vider();
  bool rempli = false;
  if (tous) {
    combo->Ajouter(Texte(kTousLesDevis), -1);
    premier = 0;
    rempli = true;
  }
  for (unsigned etat = premier; etat <= kDernierEtat; ++etat) {
    combo->Ajouter(Texte(kEtats[etat]), static_cast<int>(etat));
    rempli = true;
  }
  if (rempli) combo->Selectionner(0);
}

TRALON_TABLE_CLASS(CDetailsEtatDevis);
