#pragma once
// GSelectPieceDataTreeCtrl: the variant tree that also gives the grid
// beside it its data for the selected node, in one of two forms: the list
// (one record per variant under the node, AllocEData of its cursor cache)
// or the matrix (the crossings of the two levels below the node, through
// a grid filler and a grid builder). Its owner calls AttacherFiller once
// the tree is initialised, SetCalculs whenever the values shown change,
// then at each selection change DonneesListe or DonneesMatrice, and hands
// the result to its grid; each call frees what the previous one made of
// the other form. Which form: ModeGrille (the generic article's pages);
// the variants dialog of a document line has a rule of its own.
//
// The cursor may be read by the tree's worker thread (a background fill):
// the tree reads the cache and sends the filler's layout only under the
// cursor lock, and sets the filler's parameters under the exclusive cursor.
// It takes the lock at most once (and keeps it while the list data it
// made is shown); only the call that took it releases it; a browse start
// frees the list data and releases it. The grids given must not show the
// tree's data once it is destroyed (their owner frees them first).
// User-interface thread.
#include <memory>
#include <vector>

#include "framework/vashti/EDataExplorerCursorCache.h"
#include "framework/vashti/EDataExplorerGridFiller.h"
#include "framework/vashti/EDataExplorerGridUIBuildEData.h"
#include "framework/vashti/EDataExplorerListData.h"
#include "ui/controls/gammes/GGammeDataTreeCtrl.h"

class EGrid;
class GGridGammeMsg;

class GSelectPieceDataTreeCtrl : public GGammeDataTreeCtrl {
 public:
  explicit GSelectPieceDataTreeCtrl(QWidget* parent = nullptr);
  ~GSelectPieceDataTreeCtrl() override;

  // Builds the grid filler over the tree's cursor cache and adds it to the
  // cursor's notifiers.
  void AttacherFiller();
  EDataExplorerGridFiller* GetFiller() const { return m_filler.get(); }
  // The calculations the grids show and how many levels the matrix lays
  // out (2 at construction); nothing without a filler.
  void SetCalculs(const EDataExplorerCalculations& calculs, int niveaux);
  int GetNiveauxDisposes() const { return m_niveaux; }
  // Registers a notifier of the cursor cache (removed at destruction).
  void AjouterNotifierCache(EDataExplorerCursorCache::INotifier* notifier);

  // Takes the cursor lock unless the tree holds it already: true when this
  // call took it. DeverrouillerCurseur releases it only for `pris`.
  bool VerrouillerCurseur();
  void DeverrouillerCurseur(bool pris);
  bool IsCurseurVerrouille() const { return m_verrouille; }

  // The levels i, from 1 to the company's number of axes, that the tree's
  // mask shows.
  int NbNiveauxActifs() const;
  // The selected node names at least all active levels but one.
  bool ModeListe() const;
  // True for the list form: when ModeListe holds; otherwise, with two
  // levels laid out, unless exactly three levels are active and the root is
  // selected; otherwise the matrix.
  bool ModeGrille() const;

  // The records of the selected node (the root first when `racine`), under
  // the cursor lock, which stays taken (`pris`: this call took it); null
  // without a cursor cache.
  std::unique_ptr<EDataExplorerListData> AllouerDonneesListe(bool racine, bool& pris);
  // The list data of the selected node, which the tree keeps: the matrix
  // data freed; with `grille`, that grid becomes the list grid.
  EDataExplorerListData* DonneesListe(EGrid* grille);
  // The matrix data of the selected node (null without a filler): the
  // previous builder freed (its grid given nothing first), the filler's
  // layout sent under the lock; `grille` becomes the matrix grid and
  // `handler` gets the lines' titles.
  EDataExplorerGridUIBuildEData* DonneesMatrice(EGrid* grille, GGridGammeMsg* handler);
  EDataExplorerGridUIBuildEData* GetMatrice() const { return m_matrice.get(); }
  // The grid `grille` is going (its page removed): the tree no longer
  // gives it anything, and the matrix data it showed go.
  void OublierGrille(const EGrid* grille);

  // The variable and tag a cell of the matrix (column from 0) shows;
  // false when it maps to nothing.
  bool GetSelectionCellule(int colonne, long ligne, EDataExplorerVariableID& variable, EDataExplorerTag& tag) const;
  // A record of the row layout into the cursor cache; -1 without one.
  int MajCache(const EFieldSet& champs);
  // `valeur` typed in a matrix cell into every row of its crossing, the
  // cell read again; false when the cell maps to nothing.
  bool MajCellule(int colonne, long ligne, const Chaine& valeur);
  // No row at the crossing of a matrix cell (true without a filler or for
  // a cell that maps to nothing).
  bool CelluleVide(int colonne, long ligne);

 protected:
  void OnBrowseStart() override;

 private:
  void LibererListes();
  void LibererMatrice();

  std::unique_ptr<EDataExplorerGridFiller> m_filler;
  EDataExplorerCursorCache::INotifier* m_notifier = nullptr;
  std::vector<std::unique_ptr<EDataExplorerListData>> m_listes;
  EGrid* m_grilleListe = nullptr;
  std::unique_ptr<EDataExplorerGridUIBuildEData> m_matrice;
  EGrid* m_grilleMatrice = nullptr;
  bool m_verrouille = false;
  int m_niveaux = 2;
};
