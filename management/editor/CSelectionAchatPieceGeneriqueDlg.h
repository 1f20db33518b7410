#pragma once
// CSelectionAchatPieceGeneriqueDlg: the quantities and other line values of
// the variants of one generic article, per depot, for a document. A tree
// groups the variants by the axes the generic article uses, in its own
// order; the grid shows the values of the depot of the chosen tab, in one
// of two forms. While two levels or more remain below the chosen node it is
// a matrix: its rows are the values of the next level, its columns those of
// the level after it, and each cell the value chosen in the value list of
// the variants at that crossing (shared by them, or summed for the
// inventory's stock figures); a crossing without variant is greyed and
// read-only. Otherwise it is a list: one row per variant under the node,
// one column per value. Each variant holds one line per
// depot, priced for the document when the dialog opens. After OK the
// result holds one line record per variant changed and depot with a
// quantity (in an inventory: with any quantity), ready to be inserted in
// the document; the dialog itself writes nothing.
// User-interface thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/orvasse/grid/EStyle.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

struct DFieldLayout;
class EControl;
class EGrid;
class GGridWnd;
class QComboBox;
class QGroupBox;
class QLabel;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class CSelectionAchatPieceGeneriqueDlg : public GDialog {
 public:
  enum {
    IDD = 4741, IDC_ONGLETS = 28072, IDC_LIBELLE = 4561, IDC_CODE = 25262, IDC_ARBRE = 27574,
    IDC_GRILLE = 27597, IDC_GROUPE_ARBRE = 27571, IDC_AIDE = 25628, IDC_VALEUR = 26241, IDC_LIBELLE_VALEUR = 27622
  };
  // Captions.
  enum : unsigned { kTitreAchat = 62500, kTitreVente = 62501, kTous = 62502, kVariantes = 62503, kValeur = 61843 };
  using Lignes = std::vector<std::vector<uint8_t>>;

  // For the generic article `generique` in the document whose header is
  // `entete` (copied); an empty `titre` gives the caption of the
  // document's kind.
  CSelectionAchatPieceGeneriqueDlg(const Chaine& generique, const uint8_t* entete, const Chaine& titre,
                                   QWidget* parent);
  ~CSelectionAchatPieceGeneriqueDlg() override;

  // Before the dialog runs: the depot shown first (its exact code; none
  // matching: the first depot; empty: no change), and a depot left out of
  // the list (the last of that code, only while two or more remain).
  void SetDepotCourant(const Chaine& depot);
  void RetirerDepot(const Chaine& depot);
  // The stock figures of the variants shown, for inventories, stock
  // entries and exits: `zone` goes above the grid (the dialog owns it),
  // and `afficher` gets the article record and the line of the depot
  // shown of each variant under the chosen node whenever the node, the
  // depot or a quantity changes.
  using Variantes = std::vector<std::pair<const uint8_t*, const uint8_t*>>;
  void SetTotauxStock(QWidget* zone, std::function<void(const Variantes&)> afficher);
  QWidget* GetZoneStocks() const { return m_zoneStocks; }

  // Builds the tabs, the tree and the grid (once; the dialog's first
  // showing does it too).
  void Ouvrir();

  // The lines chosen (after OK; empty after Annuler).
  const Lignes& GetResultat() const { return m_resultat; }

  int GetNbDepots() const { return static_cast<int>(m_depots.size()); }
  Chaine GetCodeDepot(int index) const;
  int GetDepotCourant() const { return m_depotCourant; }
  // The depot of tab `index` becomes the one shown.
  void ChoisirDepot(int index);
  int GetNbVariantes() const { return static_cast<int>(m_variantes.size()); }
  int GetNbNiveaux() const { return m_nbNiveaux; }
  EGrid& GetGrille() { return *m_grille; }
  QTreeWidget* GetArbre() const { return m_arbre; }
  QTabBar* GetOnglets() const { return m_onglets; }
  // The values the grid offers (the list's columns, the value list's
  // entries), in their order.
  const std::vector<uint32_t>& GetColonnes() const { return m_colonnes; }
  // The grid shows the matrix; the value list that chooses what its cells
  // show.
  bool IsMatrice() const { return m_matrice; }
  QComboBox* GetChoixValeur() const { return m_choix; }
  // The article code of the grid's row `row` (list form).
  Chaine GetCodeVariante(int row) const;
  QString GetLibelleCombinaison() const;

 private:
  class Msg;
  friend class Msg;
  bool OnInitDialog() override;
  void OnOK() override;
  struct Variante {
    std::vector<uint8_t> article;
    Chaine code;
    Chaine valeurs[3];          // by axis
    Lignes lignes;              // one per depot
    bool modifiee = false;
  };
  struct Depot {
    Chaine code, nom;
  };

  uint8_t Type() const { return m_entete[0]; }
  bool IsPieceStock() const;
  bool IsAccepte(const uint8_t* article) const;
  void LireVariantes();
  void PreparerLignes(Variante& variante);
  void ConstruireArbre();
  void ConstruireCalculs();
  void ColonnesListe();
  // The rows of the selected node and the depot shown go into the grid;
  // RangerGrille puts the grid's rows back into their variants.
  void AfficherGrille();
  void AfficherMatrice();
  void RangerGrille();
  void OnArbreSelChange();
  void OnChoixValeur(int index);
  // The grid's buffer: `colonne` changed on its focused row.
  void OnValeurModifiee(uint32_t colonne);
  // The values of `ligne` (the line of `variante`) that follow from the
  // value `id` typed.
  void RecalculerValeurs(Variante& variante, uint8_t* ligne, uint32_t id);
  Chaine TitreLigne(long ligne) const;
  bool IsColonneFixe(uint32_t colonne) const;
  bool IsEditable(uint32_t colonne) const;
  // The variants at the crossing of the matrix's row `ligne` and column
  // `colonne` (from 1); null outside the matrix.
  const std::vector<int>* Croisement(long ligne, uint32_t colonne) const;
  Chaine TexteCellule(const std::vector<int>& variantes) const;
  // The VAT code's cells choose among the company's rates.
  EControl* ControleCellule(uint32_t colonne, QWidget* parent);
  Chaine LibelleTVA(int64_t code) const;
  const DFieldLayout& ChampChoisi() const { return *m_champs[static_cast<size_t>(m_calcul)]; }
  void PreRemplirInventaire();
  void CalculerStocks();
  std::vector<uint8_t> LigneResultat(const Variante& variante, int depot);

  Chaine m_generique;
  Chaine m_designation;
  std::vector<uint8_t> m_entete;
  Chaine m_titre;
  bool m_ouvert = false;
  bool m_stockReel = true;
  int m_nbNiveaux = 0;
  std::vector<int> m_axes;  // the axes of the tree's levels, in order
  std::vector<Depot> m_depots;
  int m_depotCourant = 0;
  std::vector<Variante> m_variantes;
  // The variants shown (indexes), and their lines of the depot shown.
  std::vector<int> m_visibles;
  std::vector<uint8_t> m_lignesGrille;
  std::vector<Chaine> m_chemin;  // the values of the selected node, by level
  std::vector<uint32_t> m_colonnes;
  std::vector<const DFieldLayout*> m_champs;  // of m_colonnes
  std::vector<uint32_t> m_fixes;
  int m_calcul = 0;  // the value the matrix shows (index in m_colonnes)
  bool m_matrice = false;
  // The matrix: its rows' and columns' values, the variants at each
  // crossing (row by row), and its rows of cell texts.
  std::vector<Chaine> m_valeursLignes, m_valeursColonnes;
  std::vector<std::vector<int>> m_croisements;
  std::vector<uint8_t> m_cellules;
  EStyle m_grise;
  std::vector<std::pair<int64_t, Chaine>> m_tauxTVA;  // code, text
  CArticle m_articles;
  std::unique_ptr<Msg> m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre;
  QTabBar* m_onglets;
  QTreeWidget* m_arbre;
  QGroupBox* m_groupeArbre;
  QLabel* m_libelle;
  QLabel* m_libelleChoix;
  QComboBox* m_choix;
  QVBoxLayout* m_droite = nullptr;
  GLayoutSettings m_layout;
  QWidget* m_zoneStocks = nullptr;
  std::function<void(const Variantes&)> m_afficherStocks;
  Lignes m_resultat;
};
