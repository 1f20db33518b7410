#pragma once
// CTravailLignes: the working copy of the rows a record window edits with
// its record (a discount code's price-grid lines, a price grid's article
// or family lines, a promotion's items of one kind): the stored rows whose
// key 0 begins with the record's code (padded with zero bytes to its
// width) and, for tables that keep several kinds of rows under one code,
// the kind byte after it. The copy lives in a temporary table restricted
// to that range; the save writes it back in its own transaction.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"

class GDataTable;

class CTravailLignes {
 public:
  // `travail`: the temporary table; `stockee`: the id of the stored
  // table; rows of `taille` bytes are copied; `genre` the kind byte (-1:
  // the code alone makes the range).
  CTravailLignes(GDataTable& travail, int stockee, int largeurCode, int taille, int genre = -1);

  // The code whose rows the copy holds (empty: none).
  const Chaine& Code() const { return m_code; }
  // The rows of `code`: those of the code held before are forgotten, then
  // those of `code` too, and, for a stored record (`stocke`), its stored
  // rows copied in until a read or a copy fails. The copy is left
  // restricted to `code`.
  void Charger(const Chaine& code, bool stocke);
  // The rows held follow a new code, typed in a new record: each gets the
  // code (its first bytes) and the copy is restricted to it. An empty code
  // forgets them.
  void Suivre(const Chaine& code);
  // Forgets the rows held.
  void Oublier();
  // The stored rows of `code` replaced by those of the copy: false at the
  // first failure (the caller's transaction undoes the rest). `ligne`
  // prepares each row before it is written; false passes it over.
  bool Ecrire(const Chaine& code, const std::function<bool(std::vector<uint8_t>&)>& ligne = {});
  // The copy restricted to the code held.
  void Restreindre();
  // The number of rows held.
  int Nombre();

 private:
  std::vector<uint8_t> Cle(const Chaine& code) const;
  void Vider(const Chaine& code);

  GDataTable& m_travail;
  int m_stockee;
  int m_largeur;
  int m_taille;
  int m_genre;
  Chaine m_code;
};
