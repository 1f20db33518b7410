#pragma once
// CSelectionAchatPieceGeneriqueDlg: the quantities and other line values of
// the variants of one generic article, per depot, for a document. A tree
// groups the variants by the axes the generic article uses, in its own
// order; the grid shows one row per variant under the chosen node with the
// values of the depot of the chosen tab. Each variant holds one line per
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
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

class EGrid;
class GGridWnd;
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
    IDC_GRILLE = 27597, IDC_GROUPE_ARBRE = 27571, IDC_AIDE = 25628
  };
  // Captions.
  enum : unsigned { kTitreAchat = 62500, kTitreVente = 62501, kTous = 62502, kVariantes = 62503 };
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
  // The grid's columns, in their order.
  const std::vector<uint32_t>& GetColonnes() const { return m_colonnes; }
  // The article code of the grid's row `row`.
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
  void ConstruireColonnes();
  // The rows of the selected node and the depot shown go into the grid;
  // RangerGrille puts the grid's rows back into their variants.
  void AfficherGrille();
  void RangerGrille();
  void OnArbreSelChange();
  // The grid's buffer: `colonne` changed on its focused row.
  void OnValeurModifiee(uint32_t colonne);
  Chaine TitreLigne(long ligne) const;
  bool IsColonneFixe(uint32_t colonne) const;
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
  std::vector<uint32_t> m_fixes;
  CArticle m_articles;
  std::unique_ptr<Msg> m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre;
  QTabBar* m_onglets;
  QTreeWidget* m_arbre;
  QGroupBox* m_groupeArbre;
  QLabel* m_libelle;
  QVBoxLayout* m_droite = nullptr;
  GLayoutSettings m_layout;
  QWidget* m_zoneStocks = nullptr;
  std::function<void(const Variantes&)> m_afficherStocks;
  Lignes m_resultat;
};
