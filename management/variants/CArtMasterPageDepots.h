#pragma once
// CArtMasterPageDepots: the pages of the generic article window that edit
// values of the variants depot by depot (reorder levels, initial
// quantities): a grid driven by the variant tree, in list or matrix form
// as the tree decides for its selected node, a tab per depot (with two
// depots or more), the value the matrix shows ("Sélection :") and the tree
// level at which the grid shows common values. On activation, on a depot or
// value change and on a new selection in the tree, the page gives the tree
// the values of the depot shown and draws the node again; a value typed
// tells the record view (2125). User-interface thread.
#include <QComboBox>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/GResizablePage.h"

class CArtMasterGammeDataTreeCtrl;
class GSelectPieceDataTreeCtrl;
class EDataExplorerListData;
class EGrid;
class GGridGammeMsg;
class GGridWnd;
class QLabel;
class QTabBar;

// The level combo of the grid pages: how many levels below the selected
// node the grid lays out its common values over (0: one value for every
// combination; 2 at the root of three levels: the crossings of the first
// two; 2 elsewhere: one line per variant). Hidden when the node already
// shows one line per variant; otherwise its items, by the node and the
// tree's number of levels (levels named from the first, 0):
//   below the root, 3 levels: 6695; 6691 cut, level 2; 6692   ("Axe3")
//   root, 3 levels:           6695; 6691, levels 1 and 2; 6691 cut, level 2 ("Axe0")
//   root, 2 levels:           6695; 6691 cut, level 1; 6692   ("Axe2")
// The choice a user makes is kept under the value of its row, in the
// generic article window's settings key, and comes back at each fill
// (default 2; outside the items, item 0).
class CComboAxeArbre : public QComboBox {
 public:
  enum : unsigned { kValeurCommune = 6695, kValeursCommunes = 6691, kArticlesFinaux = 6692 };
  explicit CComboAxeArbre(QWidget* parent = nullptr);
  // Filled for the node selected in `arbre`, the stored choice selected;
  // true when the selection differs from the one before.
  bool Remplir(const GSelectPieceDataTreeCtrl& arbre);
  // The levels laid out: the selection; none counts as 2.
  int GetNiveau() const;
  // The value the choice is kept under; empty while hidden.
  const Chaine& GetValeur() const { return m_valeur; }

 private:
  void Enregistrer();
  Chaine m_valeur;
};

class CArtMasterPageDepots : public GResizablePage {
 public:
  enum { IDC_GRILLE = 25116, IDC_ONGLETS = 28072, IDC_SELECTION = 26241, IDC_NIVEAU = 26242, IDC_LABEL_SELECTION = 1 };
  // A value of the page: the prefix of its per-depot variable, its type and
  // its heading.
  struct Valeur {
    const char* prefixe;
    int16_t type;
    int taille;
    Chaine entete;
    int decimales;
  };

  ~CArtMasterPageDepots() override;

  // The values of the depot shown to the tree, the node drawn again.
  void Construire();
  void Rafraichir();

  int GetDepot() const;
  EGrid* GetGrille() const { return m_grille.get(); }
  GGridWnd* GetFenetreGrille() const { return m_fenetre; }
  QTabBar* GetOnglets() const { return m_onglets; }
  QComboBox* GetSelection() const { return m_selection; }
  CComboAxeArbre* GetNiveau() const { return m_niveau; }
  bool IsMatrice() const { return m_matrice; }

 protected:
  CArtMasterPageDepots(unsigned templateId, const Chaine& titre, CArtMasterGammeDataTreeCtrl* arbre,
                       std::vector<Valeur> valeurs, QWidget* parent);
  void showEvent(QShowEvent* event) override;

 private:
  CArtMasterGammeDataTreeCtrl* m_arbre;
  std::vector<Valeur> m_valeurs;
  std::unique_ptr<GGridGammeMsg> m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre;
  QTabBar* m_onglets;
  QComboBox* m_selection;
  QLabel* m_libelleSelection;
  CComboAxeArbre* m_niveau;
  GLayoutSettings m_layout;
  EDataExplorerListData* m_liste = nullptr;
  bool m_matrice = false;
  bool m_charge = false;
};

// "Réapprovisionnement": the safety level, threshold and multiple of each
// depot (the page exists with two depots or more).
class CArtMasterReappro : public CArtMasterPageDepots {
 public:
  enum { IDD = 28127, IDI_ICONE = 4013 };
  explicit CArtMasterReappro(CArtMasterGammeDataTreeCtrl* arbre, QWidget* parent = nullptr);
};

// "Quantité initiale": the initial quantity and its date in each depot.
class CArtMasterQteInitiale : public CArtMasterPageDepots {
 public:
  enum { IDD = 4623, IDI_ICONE = 4252 };
  explicit CArtMasterQteInitiale(CArtMasterGammeDataTreeCtrl* arbre, QWidget* parent = nullptr);
};
