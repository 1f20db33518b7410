#pragma once
// CSelectionAchatPieceGeneriqueDlg: the quantities and other line values of
// the variants of one generic article, per depot, for a document. The
// variant tree (GSelectPieceDataTreeCtrl) groups the variants by the axes
// the generic article uses, in its own order; the grid shows the values of
// the depot of the chosen tab, in one of two forms. While two levels or
// more remain below the chosen node (the node names fewer than all the
// levels but one) it is a matrix: its rows are the values of the next
// level, its columns those of the level after it, and each cell the value
// chosen in the value list over the variants at that crossing (the one
// they share, or the sum for the inventory's stock figures); a crossing
// without variant is greyed and read-only, a value typed there goes to
// every variant of the crossing. Otherwise it is a list: one row per
// variant under the node, one column per value. The variants and their
// line per depot, priced for the document when the dialog opens, are the
// rows of the cursor EDataTreeCursorLigne; every change of a value is
// recomputed at once. OK saves the tree's changes, which makes the
// cursor build one line record per variant changed and depot with a
// quantity (in an inventory: with any quantity), ready to be inserted in
// the document; the dialog itself writes nothing, and stays open, saying
// so, when the lines could not be built. User-interface thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "management/variants/EDataTreeCursorLigne.h"
#include "management/variants/GGridGammeMsg.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CLigne;
class CSelectionAchatPieceGeneriqueDlg;
class EControl;
class EDataExplorerListData;
class EGrid;
class GGridWnd;
class GSelectPieceDataTreeCtrl;
class QComboBox;
class QGroupBox;
class QLabel;
class QTabBar;
class QVBoxLayout;

// The dialog's grid handler: a value typed is recomputed with the values
// that follow from it, the VAT code's cells choose among the company's
// rates, and the stock figures follow the quantities.
class GGridMsgSelectPiece : public GGridGammeMsg {
 public:
  GGridMsgSelectPiece(CSelectionAchatPieceGeneriqueDlg& dialogue, GSelectPieceDataTreeCtrl* arbre);
  ~GGridMsgSelectPiece() override;
  void OnModifyControl(uint32_t column, long value) override;
  EControl* GetControl(uint32_t column, QWidget* parent) override;
  Chaine GetTextCell(long line, uint32_t column, const Chaine& text) override;

 private:
  CSelectionAchatPieceGeneriqueDlg& m_dialogue;
};

// The dialog's notifier of the cursor cache: a value changed in the cache
// (a matrix cell's, a pre-filled count) is recomputed and stored in the
// variant's lines. The other notifications do nothing.
class GNotifierCacheSelectPiece : public EDataExplorerCursorCache::INotifier {
 public:
  explicit GNotifierCacheSelectPiece(CSelectionAchatPieceGeneriqueDlg& dialogue) : m_dialogue(dialogue) {}
  void OnValueChanged(const EDataExplorerVariableID& variable, EFieldSet& row) override;

 private:
  CSelectionAchatPieceGeneriqueDlg& m_dialogue;
};

class CSelectionAchatPieceGeneriqueDlg : public GDialog, public EDataTreeCursorLigne::IDepots {
 public:
  enum {
    IDD = 4741, IDC_ONGLETS = 28072, IDC_LIBELLE = 4561, IDC_CODE = 25262, IDC_ARBRE = 27574,
    IDC_GRILLE = 27597, IDC_GROUPE_ARBRE = 27571, IDC_AIDE = 25628, IDC_VALEUR = 26241, IDC_LIBELLE_VALEUR = 27622
  };
  // Captions and messages.
  enum : unsigned {
    kTitreAchat = 62500, kTitreVente = 62501, kTous = 62502, kVariantes = 62503, kValeur = 61843,
    kLignesNonPreparees = 62504
  };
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
  const Lignes& GetResultat() const;

  int GetNbDepots() const override { return static_cast<int>(m_depots.size()); }
  Chaine GetCodeDepot(int index) const override;
  int GetDepotCourant() const override { return m_depotCourant; }
  // The depot of tab `index` becomes the one shown.
  void ChoisirDepot(int index);
  // The variants the document offers.
  int GetNbVariantes() const;
  int GetNbNiveaux() const { return m_nbNiveaux; }
  EGrid& GetGrille() { return *m_grille; }
  GSelectPieceDataTreeCtrl* GetArbre() const { return m_arbre; }
  EDataTreeCursorLigne* GetCurseur() const { return m_curseur; }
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

 protected:
  bool event(QEvent* e) override;

 private:
  friend class GGridMsgSelectPiece;
  friend class GNotifierCacheSelectPiece;
  struct Depot {
    Chaine code, nom;
  };
  bool OnInitDialog() override;
  void OnOK() override;

  uint8_t Type() const { return m_entete[0]; }
  bool IsPieceStock() const;
  // The value list and the calculations of the depot shown; the first
  // time the value list is filled.
  void ConstruireCalculs(bool premiereFois);
  uint32_t IdChoisi() const;
  void OnArbreSelChange();
  void OnChoixValeur(int index);
  void MajLibelleCombinaison();
  void MajLegendeArbre();
  // A value of the cache changed (its variable's name tells the field and
  // the depot).
  void OnValeurModifiee(const EDataExplorerVariableID& variable, EFieldSet& row);
  // The values of depot `depot` of the row `row` that follow from the
  // value `id` typed.
  void RecalculerValeurs(uint32_t id, EFieldSet& row, int depot);
  // The VAT code's cells choose among the company's rates.
  EControl* ControleCellule(uint32_t colonne, QWidget* parent);
  Chaine LibelleTVA(int64_t code) const;
  bool IsTVAChoisie() const;
  void PreRemplirInventaire();
  void CalculerStocks();

  Chaine m_generique;
  Chaine m_designation;
  std::vector<uint8_t> m_entete;
  Chaine m_titre;
  bool m_ouvert = false;
  bool m_pret = false;
  bool m_stockReel = true;
  int m_nbNiveaux = 0;
  std::vector<Depot> m_depots;
  int m_depotCourant = 0;
  // The variants (the cursor's table) and the articles read by code.
  CArticle m_articles;
  CArticle m_lecture;
  std::unique_ptr<CLigne> m_calculs;
  std::vector<uint32_t> m_colonnes;  // the value list's ids
  std::vector<uint32_t> m_fixes;     // those summed, not typed
  int m_calcul = 0;                  // the value the matrix shows (index in m_colonnes)
  bool m_matrice = false;
  bool m_grilleConstruite = false;
  EDataExplorerListData* m_liste = nullptr;  // the list shown (the tree's)
  std::vector<std::pair<int64_t, Chaine>> m_tauxTVA;  // code, text
  GSelectPieceDataTreeCtrl* m_arbre;
  EDataTreeCursorLigne* m_curseur = nullptr;  // the tree's
  GNotifierCacheSelectPiece m_notifier;
  std::unique_ptr<GGridMsgSelectPiece> m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre;
  QTabBar* m_onglets;
  QGroupBox* m_groupeArbre;
  QLabel* m_libelle;
  QLabel* m_libelleChoix;
  QComboBox* m_choix;
  QVBoxLayout* m_droite = nullptr;
  GLayoutSettings m_layout;
  QWidget* m_zoneStocks = nullptr;
  std::function<void(const Variantes&)> m_afficherStocks;
  Lignes m_aucune;
};
