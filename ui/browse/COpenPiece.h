#pragma once
// COpenPiece: the document table of the document lists. While a list has a
// state set in its "Filtres" group, the list's filter state is the table's
// filter and each record read is tested against it; a register ticket
// already turned into an invoice is then always left out.
#include <cstdint>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"

class CBrowseGridMethod;

// The states of the sales list's "Filtres" group. A tri-state is 0 (no
// condition), 1 (only the documents that have the property) or 2 (only
// those that lack it), as the three-state check boxes give them.
struct SFiltresPieceVente {
  int imprime = 0;
  int transfere = 0;
  int regle = 0;
  int avoir = 0;
  int valide = 0;
  int partiel = 0;
  int deviseChoisie = 0;  // index in the currency combo; 0 "Toutes Devises"
  Chaine codeDevise;
  int etatDevisChoisi = 0;  // index in the quote-status combo; 0 all
  int etatDevis = 0;        // 0 in preparation, 1 in progress, 2 accepted, 3 refused

  // Some condition is set: the list then filters its table.
  bool IsSet() const {
    return imprime || transfere || regle || avoir || valide || partiel || deviseChoisie || etatDevisChoisi;
  }
  // Whether a document with (`has`) or without the property passes `state`.
  static bool Passe(int state, bool has) { return state == 0 || (state == 1) == has; }
};

class COpenPiece : public CPiece {
 public:
  // The list's browse method (not owned).
  void SetBrowseMethod(CBrowseGridMethod* method) { m_method = method; }
  CBrowseGridMethod* GetBrowseMethod() const { return m_method; }

  // `filtres` becomes the table's filter (null: none).
  void SetFiltres(const SFiltresPieceVente* filtres);
  const SFiltresPieceVente* GetFiltres() const;

  // The current record passes the filter state (every record without one).
  bool IsInFilter() override;
  // The same test on a header record.
  static bool PasseFiltres(const uint8_t* r, const SFiltresPieceVente& f);
  // A walk that keeps only positions may skip CalcExtensions: the lists'
  // filters test stored fields that it leaves as they are, and the rows
  // shown read their records again. Not while the range's minimum alone is
  // tested on the record (a saved filter's condition always computes).
  bool ExtensionsSkippable() const override { return !(m_rangeActive && m_minOnly && !m_lowExact); }
  // Without a filter state every record passes, unread.
  bool FilterReadsRecord() const override { return GetFilter() != nullptr; }

 private:
  CBrowseGridMethod* m_method = nullptr;
};
