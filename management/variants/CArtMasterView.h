#pragma once
// CArtMasterView: the record window of a generic article ("article
// collectif"): its code, designation, family, collection and location,
// the stock figures of all its variants, the tree of its combinations (the
// variant articles) and a sheet of pages: statistics, long description,
// Infos text and pictures, web, and with two depots or more the stock
// state and the reorder levels, and the initial quantities while the generic article is new.
//
// A save checks the code first (an empty one is refused before anything
// starts), then writes the record, its texts and pictures and the tree's
// pending rows in one transaction: any failure takes everything back and
// the window keeps what was typed. The changed common data are then
// carried to the variants in a transaction of their own, after the user
// chose which in "Modification des articles" (the family code alone
// without asking); when the copy fails the marks stay, so that the next
// save offers it again. Choosing a family offers to reprice every variant
// row at once. A generic article is never deleted from here.
// User-interface thread.
#include <memory>
#include <vector>

#include "management/variants/CArtMasterFiche.h"
#include "management/variants/CPropagationArtMaster.h"
#include "ui/views/CFichiersView.h"

class CArticle;
class CArtMasterDesc;
class CArtMasterGammeDataTreeCtrl;
class CArtMasterInfos;
class CArtMasterQteInitiale;
class CArtMasterReappro;
class CArtMasterEtatStock;
class CArtMasterStat;
class CStatArtMasterCumul;
class IStatistiquesFiche;
class CArtMasterWeb;
class CArtMasterWebPrincipal;
class CArtMasterTarifs;
class CArtMasterComplements;
class CArtMasterWebInfos;
class GNotifierCacheArtMaster;
class EEdit;
class EPropertySheet;
class GEditCombo;
class QAction;
class QGroupBox;

class CArtMasterView : public CFichiersView {
 public:
  enum {
    IDD = 4610, IDC_CODE = 25262, IDC_DESIGNATION = 4561, IDC_FAMILLE = 26713, IDC_COLLECTION = 27607,
    IDC_LABEL_COLLECTION = 27498, IDC_LIEU = 25317, IDC_COMBINAISONS = 27571, IDC_ARBRE = 27574, IDC_ONGLETS = 27249
  };
  // The stock figures: inventory, entries, exits, current stock, customer
  // orders, supplier orders, virtual stock, average cost price.
  static constexpr int kFigures[8] = {25176, 25170, 25171, 25172, 25173, 25174, 25175, 25473};
  static constexpr unsigned kCodeVide = 5652, kAppliquerFamille = 5594, kEnregistrement = 6696,
                            kMajArticles = 64807, kMajArticlesEnCours = 64808;
  enum { WM_VALUE_CHOSEN = 2132 };

  explicit CArtMasterView(QWidget* parent = nullptr);
  ~CArtMasterView() override;

  // The dialog of the data to carry to the variants (by default
  // CDlgMajArticles); before the window is shown.
  void SetDialogue(CPropagationArtMaster::Dialogue dialogue) { m_dialogue = std::move(dialogue); }
  // The window is opened to type the initial quantities of a stored
  // generic article; before it is shown.
  void SetDemandeQteInitiale(bool demande) { m_demandeQte = demande; }
  // The statistics of one article that the figures pages add up over the
  // variants (by default the dossier's); before the window is shown.
  void SetStatistiquesArticles(std::unique_ptr<IStatistiquesFiche> statistiques);

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool Validate() override;
  bool Save() override;
  void AfterSave() override;
  void RestoreFiche() override;
  bool CanModify() override { return true; }
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  // The tree's commands (20442 to 20454) go to the tree.
  bool OnFrameCommand(int id) override;
  void UpdateCommand(int id, QAction* action) const;

  // The family now in the record chosen: repricing every variant row at
  // once, or (declined) the family code copied at the save.
  void ApplyFamilyToVariants();
  // The web byte changed: every variant row takes it, the web pages follow.
  void OnWebChange();
  // A new node selected in the variant tree: the figures page shown is
  // computed again for it.
  void OnSelectionArbre();

  CArtMasterFiche* GetFiche() const { return m_fiche.get(); }
  EPropertySheet* GetSheet() const { return m_sheet; }
  // The pages in the sheet, in order (their CArtMasterFiche::Page).
  std::vector<int> GetPagesShown() const;
  EEdit* GetCodeEdit() const { return m_code; }
  EEdit* GetDesignationEdit() const { return m_designation; }
  GEditCombo* GetFamilleEdit() const { return m_famille; }
  GEditCombo* GetCollectionEdit() const { return m_collection; }
  GEditCombo* GetLieuEdit() const { return m_lieu; }
  QGroupBox* GetCombinaisons() const { return m_combinaisons; }
  CArtMasterGammeDataTreeCtrl* GetArbre() const { return m_arbre; }
  CArtMasterStat* GetStatPage() const { return m_stat; }
  CArtMasterEtatStock* GetEtatStockPage() const { return m_etatStock; }
  CArtMasterDesc* GetDescPage() const { return m_desc; }
  CArtMasterInfos* GetInfosPage() const { return m_infos; }
  CArtMasterWeb* GetWebPage() const { return m_web; }
  CArtMasterWebPrincipal* GetWebPrincipalPage() const { return m_webPrincipal; }
  CArtMasterReappro* GetReapproPage() const { return m_reappro; }
  CArtMasterQteInitiale* GetQteInitialePage() const { return m_qteInitiale; }
  CArtMasterTarifs* GetTarifsPage() const { return m_tarifs; }
  CArtMasterComplements* GetComplementsPage() const { return m_complements; }
  CArtMasterWebInfos* GetWebInfosPage() const { return m_webInfos; }

 protected:
  bool event(QEvent* event) override;

 private:
  Chaine Code() const;
  QWidget* PageOf(CArtMasterFiche::Page page) const;
  // The sheet holds the pages the record calls for; the one shown stays
  // when it still is there, else the statistics.
  void AjusterPages();
  // The tree read again for the record shown, from its level mask, axis
  // order, sort and display; the texts and pictures read again when asked.
  void ReloadVariantTree();
  void MajTitreArbre();
  // The tree's settings into the record.
  void EcrireReglagesArbre();
  // The article records of the variants under the selected node.
  std::vector<std::vector<uint8_t>> ArticlesDuNoeud();
  // The generic article's family record; empty without one.
  std::vector<uint8_t> Famille();

  std::unique_ptr<CArtMasterFiche> m_fiche;
  std::unique_ptr<CArticle> m_articles;  // the variants, for the tree
  CPropagationArtMaster::Dialogue m_dialogue;
  EEdit* m_code = nullptr;
  EEdit* m_designation = nullptr;
  GEditCombo* m_famille = nullptr;
  GEditCombo* m_collection = nullptr;
  GEditCombo* m_lieu = nullptr;
  std::vector<EEdit*> m_figures;
  QGroupBox* m_combinaisons = nullptr;
  CArtMasterGammeDataTreeCtrl* m_arbre = nullptr;
  EPropertySheet* m_sheet = nullptr;
  std::unique_ptr<IStatistiquesFiche> m_statArticles;
  std::unique_ptr<CStatArtMasterCumul> m_cumul;
  CArtMasterStat* m_stat = nullptr;
  CArtMasterEtatStock* m_etatStock = nullptr;
  CArtMasterDesc* m_desc = nullptr;
  CArtMasterInfos* m_infos = nullptr;
  CArtMasterWeb* m_web = nullptr;
  CArtMasterWebPrincipal* m_webPrincipal = nullptr;
  CArtMasterReappro* m_reappro = nullptr;
  CArtMasterQteInitiale* m_qteInitiale = nullptr;
  CArtMasterTarifs* m_tarifs = nullptr;
  CArtMasterComplements* m_complements = nullptr;
  CArtMasterWebInfos* m_webInfos = nullptr;
  std::unique_ptr<GNotifierCacheArtMaster> m_notifier;
  bool m_demandeQte = false;
  bool m_pret = false;
  bool m_occupe = false;       // a dialog of a page is up
  bool m_valide = false;       // the checks made, before the transaction
  bool m_enSauvegarde = false;
  bool m_ecrit = true;         // the texts, pictures and tree rows written
};
