#pragma once
// CDetailsEtatDevis: the stored comments the user picks when a quote
// changes state, one per record, the record beginning with the text
// (zero-ended); listed in key-0 order. Also the combo of the quote states.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/DetailsEtatDevis.h"

class ListeChoix;

class CDetailsEtatDevis : public GDataTable {
 public:
  static constexpr int kTableId = dict::DetailsEtatDevis::kTableId;
  static constexpr int kCommentaire = dict::DetailsEtatDevis::Commentaire.offset;
  static constexpr int kTailleCommentaire =
      dict::DetailsEtatDevis::Commentaire.width;  // 32 characters and the terminator

  CDetailsEtatDevis();

  // Inserts a record holding `texte` (cut to 32 characters): the
  // insertion's result; -1 without a text.
  long Ajouter(const char* texte);
  // Fills `combo` with the comments, each with its record position as item
  // data, and selects the one equal to `selection` (case aside). A
  // selection not stored is added last with item data -1 and selected; an
  // empty one selects nothing.
  void RemplirCombo(ListeChoix* combo, const char* selection);
};

// Fills `combo` with the quote states from `premier` to 3, each with its
// value as item data; with `tous`, "all quotes" comes first (item data -1)
// and every state follows. The first item is selected.
void RemplirComboEtatsDevis(ListeChoix* combo, uint8_t premier, bool tous);
