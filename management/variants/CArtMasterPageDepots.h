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
class EDataExplorerListData;
class EGrid;
class GGridGammeMsg;
class GGridWnd;
class QLabel;
class QTabBar;

// The tree level (0, 1 or 2) at which the grid pages show common values;
// no selection counts as 2.
class CComboAxeArbre : public QComboBox {
 public:
  explicit CComboAxeArbre(QWidget* parent = nullptr);
  // One entry per level the tree shows, named by its axis.
  void Remplir(const std::vector<Chaine>& axes);
  int GetNiveau() const;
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
