#pragma once
// GGridGammeMsg: the grid handler of the variant grids, in one of two
// forms. In the list form a line is a variant, titled by the most detailed
// axis value that the selected node does not already name, its fixed
// columns read-only, and each edit hands the whole record to the tree's
// cursor cache. In the matrix form a line is a value of the first level
// below the node, titled from the builder's labels, a cell of a crossing
// without variant greyed and read-only, and each edit hands the cell's
// value to every variant of its crossing. Without a tree it is a plain
// grid handler whose lines carry the stored title. Each change posts
// message 2125 (a value was modified) to the grid window's parent.
// User-interface thread.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/orvasse/grid/EStyle.h"

class GSelectPieceDataTreeCtrl;

class GGridGammeMsg : public EGridMsg {
 public:
  enum { WM_VALUE_MODIFIED = 2125 };

  GGridGammeMsg();
  explicit GGridGammeMsg(GSelectPieceDataTreeCtrl* arbre);
  ~GGridGammeMsg() override;

  GSelectPieceDataTreeCtrl* GetArbre() const { return m_arbre; }
  // 1 the list form, 0 the matrix (the start).
  void SetModeListe(bool liste) { m_liste = liste; }
  bool IsModeListe() const { return m_liste; }
  // The title of the lines without a tree (and the last one given).
  void SetTitre(const Chaine& titre) { m_titre = titre; }
  const Chaine& GetTitre() const { return m_titre; }
  void SetTitresLignes(const std::vector<Chaine>& titres) { m_titres = titres; }
  // The list form's columns (dictionary ids) that may not be edited.
  void AjouterColonneFixe(uint32_t id);
  bool ColonneModifiable(uint32_t id) const;
  const EStyle& GetStyleGrise() const { return m_grise; }

  int IsEditCol(uint32_t column) override;
  const EStyle* GetStyleInLineCol(long line, uint32_t column) override;
  Chaine GetTitleLine(long line) override;
  void OnModifyControl(uint32_t column, long value) override;

  // The title the value of axis `niveau` of the grid's current record
  // gives its line: empty when the record has none or the selected node
  // already names it.
  Chaine GetTitreLigneGamme(int niveau);

 private:
  // The label of the code `code` of axis `axe` in its table of values;
  // empty when it has none.
  Chaine LibelleValeur(int axe, const Chaine& code);

  Chaine m_titre;
  EStyle m_grise;
  bool m_liste = false;
  GSelectPieceDataTreeCtrl* m_arbre = nullptr;
  std::vector<Chaine> m_titres;
  std::vector<uint32_t> m_fixes;
  std::map<std::pair<int, std::string>, Chaine> m_libelles;
};
