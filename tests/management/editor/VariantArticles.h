#pragma once
// The variants dialog in the document line tests: its tree, the offsets of
// its grid's columns, and values typed in it; the generic article "TEE" and
// its variants (GenericArticles.h).
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QModelIndex>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "management/editor/CSelectionAchatPieceGeneriqueDlg.h"
#include "management/variants/GSelectPieceDataTreeCtrl.h"
#include "tests/management/variants/GenericArticles.h"

// The variant tree of the dialog: its root ("Tous"), the child `i` of a
// node, the nodes depth first.
inline QModelIndex Racine(CSelectionAchatPieceGeneriqueDlg& d) { return d.GetArbre()->model()->index(0, 0); }
inline QModelIndex Enfant(const QModelIndex& noeud, int i) { return noeud.model()->index(i, 0, noeud); }
inline std::vector<QModelIndex> Noeuds(const QModelIndex& noeud) {
  std::vector<QModelIndex> tous{noeud};
  for (int i = 0; i < noeud.model()->rowCount(noeud); ++i)
    for (const QModelIndex& n : Noeuds(Enfant(noeud, i))) tous.push_back(n);
  return tous;
}
// The offset, in the grid's records, of the column of the line field `champ`.
template <class Champ>
inline int Decalage(EGrid& g, const Champ& champ) {
  const EFieldDesc* colonne = g.GetColField(champ.id);
  return colonne ? colonne->offset : -1;
}

// A value typed in a cell of the variant's row, as the grid's editor does:
// in the list of the node shown, else of the first node whose list holds
// the variant.
template <class Champ>
inline bool Saisir(CSelectionAchatPieceGeneriqueDlg& d, const std::string& code, const Champ& champ, double valeur) {
  const auto taper = [&]() -> std::optional<bool> {
    EGrid& g = d.GetGrille();
    for (int row = 0; row < g.GetNbRows(); ++row) {
      if (d.GetCodeVariante(row) != Chaine(code.c_str())) continue;
      if (!g.SetFocus(row, champ.id)) return false;
      RecordPut<double>(static_cast<uint8_t*>(g.GetBuffer()), Decalage(g, champ), valeur);
      g.GetMsg()->OnModifyControl(champ.id, 0);
      return g.SaveCurrent();
    }
    return std::nullopt;
  };
  std::optional<bool> fait = taper();
  for (const QModelIndex& n : Noeuds(Racine(d))) {
    if (fait) break;
    d.GetArbre()->setCurrentIndex(n);
    fait = taper();
  }
  return fait.value_or(false);
}
