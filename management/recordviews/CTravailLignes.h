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
#include <memory>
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

class CGridCodeMsg;
class EGrid;
class GGridWnd;
class GLayoutSettings;
class QWidget;

// The grids of a record window that edits its rows by kind (a price
// grid's article and family lines, a promotion's items of three kinds):
// one editable grid a kind over the working copy of that kind, its rows
// naming a record of the kind's table by its code (CGridCodeMsg). A new
// row takes the record's code and its kind; rows belong to a record that
// has its code. The grids' layouts are kept when they go.
class CGrillesTravail {
 public:
  // Rows of the stored table `stockee`, of `taille` bytes, whose code is
  // the record's (`largeurCode` bytes at their start) followed by their
  // kind byte; `code` gives the record's code.
  CGrillesTravail(QWidget& owner, int stockee, int largeurCode, int taille, std::function<Chaine()> code);
  ~CGrillesTravail();
  CGrillesTravail(const CGrillesTravail&) = delete;
  CGrillesTravail& operator=(const CGrillesTravail&) = delete;

  // The grid of the next kind (0 first): over `travail` (the window's),
  // in `window`, with `msg`'s rules, its columns those its layout kept
  // under `layoutKey`, else `defaults` (`cases` ticked in place); `edit`
  // false shows it only.
  void Ajouter(GDataTable& travail, std::unique_ptr<CGridCodeMsg> msg, GGridWnd* window, const char* layoutKey,
               const std::vector<uint32_t>& defaults, const std::vector<uint32_t>& cases, bool edit);
  int Nombre() const { return static_cast<int>(m_grilles.size()); }
  EGrid& Grille(int genre);
  CGridCodeMsg& Msg(int genre);
  CTravailLignes& Lignes(int genre);

  // The rows of `code` in every grid (CTravailLignes::Charger).
  void Charger(const Chaine& code, bool stocke);
  // The rows held follow a new code, typed in a new record.
  void Suivre(const Chaine& code);
  // The rows being typed written in their copy: false when one is refused.
  bool Valider();
  // The stored rows of `code` replaced by every grid's (`ligne` as for
  // CTravailLignes::Ecrire).
  bool Ecrire(const Chaine& code, const std::function<bool(std::vector<uint8_t>&)>& ligne);
  // Records of `table` chosen at once in its list: a row each in the grid
  // of that table. False when no grid looks codes up in it.
  bool AjouterChoisis(uint32_t table, const std::vector<int32_t>& positions);
  // The column titles drawn again (they follow the record).
  void Retitrer();
  // Every row of every grid through `change`, written back in its copy
  // (each copy stops at its first failed write); the rows being typed are
  // taken first. False, nothing changed, when one of them is refused.
  bool Changer(const std::function<void(uint8_t*)>& change);

 private:
  struct Entree;
  QWidget& m_owner;
  int m_stockee, m_largeur, m_taille;
  std::function<Chaine()> m_code;
  std::vector<std::unique_ptr<Entree>> m_grilles;
};
