#pragma once
// The grid pages of the generic article window that edit fields of its
// variant articles: "Tarifs" (the purchase, landed and cost prices and,
// per sale tariff, the coefficient, the prices without and with tax, the
// margin, the margin rate and the VAT code, the parafiscal tax code),
// "Complément" (the main supplier with its reference, price, multiple and
// delay, the weights, packing and volume, the bar code, the customs
// nomenclature and the dossier's custom fields of the articles) and
// "Web::Infos" (the web shop's display and availability settings and the
// three web texts). The grid
// follows the variant tree: one line per variant (list form) or one cell
// per crossing of the two levels below the selected node (matrix form, the
// value of "Sélection :"), as the tree decides; the level combo chooses the
// level whose common values the grid shows.
//
// On the tariffs page a price typed on a line is recomputed at once by the
// article price calculator bound to the line; a value typed in a cell of
// the matrix goes to every variant of its crossing, and the cursor cache's
// notifier (GNotifierCacheArtMaster) recomputes each of them from its own
// purchase price and family. The landed-cost command ("&Frais d'approche")
// asks the formula once and applies it to every variant of a crossing.
// A supplier code typed on the complement page becomes the variant's main
// supplier. Everything stays pending in the cursor cache until the window
// saves. User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QComboBox>
#include <QPoint>

#include "base/Chaine.h"
#include "data/ErFieldComposite.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "management/variants/GGridGammeMsg.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/GResizablePage.h"

class ArticlePriceCalculator;
class CArtMasterGammeDataTreeCtrl;
class CComboAxeArbre;
class DRubricTable;
class EDataExplorerListData;
class EFieldSet;
class EGrid;
class GGridWnd;
class QLabel;
class QTabBar;

class CArtMasterGestionGrille : public GResizablePage {
 public:
  enum { IDC_GRILLE = 25116, IDC_SELECTION = 26241, IDC_NIVEAU = 26242, IDC_ONGLETS = 27627 };
  // A field of the rows the page shows: its variable (with `parTarif`, the
  // name followed by the tariff of the tab), its heading, its decimals, and
  // whether the list form leaves it read-only.
  struct Colonne {
    Chaine nom;
    bool parTarif;
    Chaine entete;
    int decimales;
    bool fixe = false;
  };

  ~CArtMasterGestionGrille() override;

  // The values of the tab shown to the tree, the node drawn again.
  void Construire();
  void Rafraichir();

  // The tab shown (0 with one tab).
  int GetOnglet() const;
  // The variable of column `colonne` of the list form (from 1), or of the
  // field "Sélection :" shows in the matrix; empty when none.
  Chaine VariableColonne(uint32_t colonne) const;
  Chaine VariableSelection() const;
  bool IsMatrice() const { return m_matrice; }
  EGrid* GetGrille() const { return m_grille.get(); }
  GGridWnd* GetFenetreGrille() const { return m_fenetre; }
  QTabBar* GetOnglets() const { return m_onglets; }
  QComboBox* GetSelection() const { return m_selection; }
  CComboAxeArbre* GetNiveau() const { return m_niveau; }
  CArtMasterGammeDataTreeCtrl* GetArbre() const { return m_arbre; }
  GGridGammeMsg* GetHandler() const { return m_msg.get(); }
  // The fields of the cursor cache's rows bound to `buffer`, kept for the
  // row layout (the calculators bind to them).
  ErFieldComposite& ChampsLigne(void* buffer);
  // A price calculator bound to the row record `buffer` of `taille` bytes
  // (bound by name once for the row layout, then moved from row to row).
  ArticlePriceCalculator& CalculLigne(void* buffer, size_t taille);

 protected:
  CArtMasterGestionGrille(unsigned templateId, const Chaine& titre, CArtMasterGammeDataTreeCtrl* arbre,
                          std::unique_ptr<GGridGammeMsg> msg, std::vector<Chaine> onglets,
                          std::vector<Colonne> colonnes, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  // The variable of a column for the tab shown.
  Chaine NomVariable(const Colonne& colonne) const;

 private:
  CArtMasterGammeDataTreeCtrl* m_arbre;
  std::vector<Colonne> m_colonnes;
  std::unique_ptr<GGridGammeMsg> m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre;
  QTabBar* m_onglets;
  QComboBox* m_selection;
  QLabel* m_libelleSelection;
  CComboAxeArbre* m_niveau;
  GLayoutSettings m_layout;
  // The list form's columns, from 1: their variables.
  std::vector<Chaine> m_variables;
  ErFieldComposite m_champs;
  const DRubricTable* m_rubriqueChamps = nullptr;
  std::unique_ptr<ArticlePriceCalculator> m_calcul;
  const DRubricTable* m_rubriqueCalcul = nullptr;
  void* m_baseCalcul = nullptr;
  size_t m_tailleCalcul = 0;
  bool m_matrice = false;
  bool m_charge = false;
};

// A code cell picked in a list: each item's data is the code kept in the
// cell; a code the list lacks is shown as its number.
class CComboCodeCellule : public QComboBox, public EControl {
 public:
  CComboCodeCellule(int id, QWidget* parent);
  void UpdateFromRecord() override;
};

// A VAT code cell: the company's VAT rates by name (with `parafiscale`,
// its parafiscal tax rates), the code they stand for kept in the cell.
class CComboCodeTVA : public CComboCodeCellule {
 public:
  CComboCodeTVA(int id, QWidget* parent, bool parafiscale = false);
};

// The handler of the tariffs grid: the prices with and without tax
// editable as the tariff is entered, each line recomputed as it is typed.
class CArtMasterTarifs;
class GGridArtMasterTarifMsg : public GGridGammeMsg {
 public:
  explicit GGridArtMasterTarifMsg(CArtMasterGammeDataTreeCtrl* arbre);
  void SetPage(CArtMasterTarifs* page) { m_page = page; }
  int IsEditCol(uint32_t column) override;
  // The VAT code cells in a combo of the company's rates.
  EControl* GetControl(uint32_t column, QWidget* parent) override;
  void OnModifyControl(uint32_t column, long value) override;
  void OnMenu(int zone, QPoint point) override;

 private:
  CArtMasterTarifs* m_page = nullptr;
};

// The handler of the complement and web grids: the supplier reference,
// which is a variant's own, edited only on the lines of the list form.
// The main supplier and the customs nomenclature are typed in combos over
// their tables, the purchase VAT code and the label shown when the
// article is unavailable picked in lists.
class GGridArtMasterComplementMsg : public GGridGammeMsg {
 public:
  explicit GGridArtMasterComplementMsg(CArtMasterGammeDataTreeCtrl* arbre);
  void SetPage(CArtMasterGestionGrille* page) { m_page = page; }
  int IsEditCol(uint32_t column) override;
  // The main supplier's cell edits its code in a combo over the suppliers,
  // the purchase VAT code in a combo of the company's rates, on a line or
  // in the matrix; the other cells take the grid's editor.
  EControl* GetControl(uint32_t column, QWidget* parent) override;

 private:
  CArtMasterGestionGrille* m_page = nullptr;
};

// "Tarifs": a tab per sale tariff, named as the company names them.
class CArtMasterTarifs : public CArtMasterGestionGrille {
 public:
  enum { IDD = 4622, IDI_ICONE = 4814, ID_FRAIS_APPROCHE = 20455 };
  // What the page needs of the window: the generic article's family record
  // (empty without one), whether the generic article is new, the window
  // marked modified and busy.
  struct Contexte {
    std::function<std::vector<uint8_t>()> famille;
    std::function<bool()> nouveau;
    std::function<void()> modifie;
    std::function<void(bool)> occupe;
  };
  // The landed-cost dialog on the fields of a row: true on OK.
  using DialogueFrais = std::function<bool(ErFieldComposite& champs)>;

  CArtMasterTarifs(CArtMasterGammeDataTreeCtrl* arbre, Contexte contexte, QWidget* parent = nullptr);
  // The dialog the landed-cost command shows (by default CDlgFraisApproche).
  void SetDialogueFrais(DialogueFrais dialogue) { m_dialogue = std::move(dialogue); }

  // The tariff of the tab shown is entered with tax: the family's choice
  // for it, or without a family the company's.
  bool TarifTTC(int tarif) const;
  // May the field `variable` of the tab shown be typed (prices with or
  // without tax as the tariff is entered)?
  bool PrixModifiable(const Chaine& variable) const;

  // The row's prices recomputed after its field `variable` changed, by a
  // price calculator bound to the row's fields: see the rules in the
  // source. Any other field changes nothing.
  void RecalculerPrix(const Chaine& variable, void* record, size_t taille);
  void RecalculerPrix(const Chaine& variable, EFieldSet& ligne);
  // The landed-cost command on the cell under the point of the last menu
  // (the focused line in list form).
  void OnFraisApproche();
  void SetPointMenu(QPoint point) { m_pointMenu = point; }
  QPoint GetPointMenu() const { return m_pointMenu; }
  // A recomputed line being handed to the cursor cache: the notifier lets
  // it pass.
  bool IsEnPoussee() const { return m_enPoussee; }
  void SetEnPoussee(bool poussee) { m_enPoussee = poussee; }
  bool IsDemande() const { return m_demande; }
  // The window marked modified.
  void Modifie() const {
    if (m_contexte.modifie) m_contexte.modifie();
  }

 private:
  // The landed-cost rule on one row (its record `record` of `taille`
  // bytes, restored when the dialog is cancelled): false when cancelled.
  bool FraisApproche(ErFieldComposite& champs, uint8_t* record, size_t taille);
  void TarifsDepuisRevient(ArticlePriceCalculator& calcul, bool recalculerCoeff);
  // The coefficients recomputed first when the prices follow the cost: the
  // family's choice for an existing generic article.
  bool RecalculCoeffFamille() const;

  Contexte m_contexte;
  DialogueFrais m_dialogue;
  QPoint m_pointMenu{-1, -1};
  // The landed-cost formula of the last row handled, and whether the next
  // row asks for it.
  double m_operandes[4] = {};
  uint8_t m_operateurs[6] = {};
  bool m_demande = true;
  bool m_enPoussee = false;
};

// "Complément".
class CArtMasterComplements : public CArtMasterGestionGrille {
 public:
  enum { IDD = 4624 };
  explicit CArtMasterComplements(CArtMasterGammeDataTreeCtrl* arbre, QWidget* parent = nullptr);
  // The row's field `variable` changed: a main supplier code becomes the
  // article's main supplier; other fields change nothing else.
  void OnValeurModifiee(const Chaine& variable, EFieldSet& ligne);
};

// "Web::Infos".
class CArtMasterWebInfos : public CArtMasterGestionGrille {
 public:
  enum { IDD = 28035 };
  explicit CArtMasterWebInfos(CArtMasterGammeDataTreeCtrl* arbre, QWidget* parent = nullptr);
};

// The notifier of the cursor cache of the generic article window: a value
// changed in a row goes to the page shown, the tariffs (recomputed) or the
// complements.
class GNotifierCacheArtMaster : public EDataExplorerCursorCache::INotifier {
 public:
  // `pageActive`: the page the window shows.
  GNotifierCacheArtMaster(CArtMasterTarifs* tarifs, CArtMasterComplements* complements,
                          std::function<QWidget*()> pageActive)
      : m_tarifs(tarifs), m_complements(complements), m_pageActive(std::move(pageActive)) {}
  void OnValueChanged(const EDataExplorerVariableID& variable, EFieldSet& row) override;

 private:
  CArtMasterTarifs* m_tarifs;
  CArtMasterComplements* m_complements;
  std::function<QWidget*()> m_pageActive;
};
