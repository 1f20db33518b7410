#pragma once
// CArticleView: the record window of one article: code, designation and
// family above a sheet of pages (prices, new prices, coefficient formula)
// chosen by the record (CArticleFiche), its statistics among them. A new article opened from the
// article list takes the list's search text as code and designation.
// Choosing a family offers to apply its settings. Without right 50 the
// article cannot be changed; an article is never deleted from here. The
// register program shows fewer pages, does not edit the code, designation
// and family, and hides purchase data from a user without right 258
// while a save keeps the stored ones. A save writes the article and the
// rows its pages changed (suppliers, components, linked articles, reorder
// quantities, initial stock) in one transaction: when one write fails
// nothing is kept and the window keeps what was typed. A save that
// changes the weight unit of a stored article is made under the exclusive
// use of the database, and the prices are then converted to the new unit.
#include <functional>
#include <memory>
#include <vector>

#include "management/recordviews/CArticleFiche.h"
#include "ui/views/CFichiersView.h"

class CArtComplement;
class CArtComptes;
class CArtDivers;
class CArtEtatStock;
class CArtStat;
class CArtComposants;
class CArtDesc;
class CArtInfos;
class CArtVignette;
class CChampPerso;
class CArtWebPresentation;
class CArtWebPrincipal;
class CArtWebReferencement;
class CFamWebStockDispo;
class CArtFormuleCalcul;
class CArtFrn;
class CArtPageLies;
class CArtQteInitiale;
class CArtTarifs;
class QAction;
class QDateEdit;
class QLabel;
class EEdit;
class GEditCombo;
class EPropertySheet;
class IStatistiquesFiche;

class CArticleView : public CFichiersView {
 public:
  enum { IDD = 4119, IDC_CODE = 25113, IDC_DESIGNATION = 25114, IDC_FAMILLE = 25115 };
  enum { IDC_CODE_LABEL = 25271, IDC_QTE_INITIALE = 25431, IDC_DATE_QTE = 26841, IDC_COLLECTION = 27502 };
  // The stock summary's values: inventory, entries, exits, current stock,
  // customer orders, supplier orders, virtual stock, average cost price.
  static constexpr int kResume[8] = {25176, 25170, 25171, 25172, 25173, 25174, 25175, 25473};
  enum { WM_VALUE_CHOSEN = 2132 };
  enum { ID_DELETE = 5580 };
  static constexpr int kRightArticles = 50;

  // `statistiques`: the article statistics the statistics pages fill (not
  // owned; null: none).
  explicit CArticleView(IStatistiquesFiche* statistiques = nullptr, QWidget* parent = nullptr);
  ~CArticleView() override;
  // Statistics the view keeps while it lives, in place of those given;
  // before the view is first shown.
  void SetStatistiquesPropres(std::unique_ptr<IStatistiquesFiche> statistiques);
  // `exclusif(on)` asks for or gives back the exclusive use of the
  // database, which a save changing the weight unit holds until the
  // prices were converted (null: never granted).
  void SetExclusif(std::function<bool(bool)> exclusif) { m_exclusif = std::move(exclusif); }

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  // A save refused or given up: the article's working rows go.
  bool AfterQuerySave() override;
  // A change in the window or a page; the initial quantity's controls
  // follow what the record asks for.
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  // The families' list closed without a choice: a family typed that names
  // none is cleared.
  intptr_t OnListeClosed(intptr_t wParam, intptr_t lParam) override;
  // The record checked and completed first (its refusals put the focus on
  // the control or page at fault), then written with its rows in one
  // transaction; hidden purchase data: the stored ones are put back before
  // the update and hidden again after it, whatever its outcome.
  bool Save() override;
  bool Validate() override;
  // The rows the pages changed, in the save's transaction.
  void AfterSave() override;
  // The delete command stays disabled: nothing is deleted.
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  // The pages follow the record; every page hears that the record changed
  // (2129); the shown page is refreshed. `keepGrids`: the same record, whose
  // pages keep what they loaded.
  void RefreshPages(bool keepGrids);

  CArticleFiche* GetFiche() const { return m_fiche.get(); }
  EPropertySheet* GetSheet() const { return m_sheet; }
  // The template numbers of the pages in the sheet, in order.
  std::vector<int> GetPagesShown() const;
  CArtTarifs* GetTarifsPage() const { return m_tarifs; }
  CArtTarifs* GetNouveauxTarifsPage() const { return m_nouveauxTarifs; }
  CArtFormuleCalcul* GetFormulePage() const { return m_formule; }
  CArtComposants* GetComposantsPage() const { return m_composants; }
  CArtFrn* GetFournisseursPage() const { return m_fournisseurs; }
  CArtPageLies* GetLiesPage() const { return m_lies; }
  CArtQteInitiale* GetQteInitialePage() const { return m_qtesInitiales; }
  CArtInfos* GetInfosPage() const { return m_infos; }
  CArtComplement* GetComplementPage() const { return m_complement; }
  CArtComptes* GetComptesPage() const { return m_comptes; }
  CArtDivers* GetDiversPage() const { return m_divers; }
  CArtWebPresentation* GetWebPage() const { return m_web; }
  CArtWebPrincipal* GetWebPrincipalPage() const { return m_webPrincipal; }
  CFamWebStockDispo* GetWebStockPage() const { return m_webStock; }
  CArtWebReferencement* GetWebReferencementPage() const { return m_webReferencement; }
  CArtDesc* GetDescPage() const { return m_desc; }
  CArtVignette* GetVignettePage() const { return m_vignette; }
  CChampPerso* GetChampsPersoPage() const { return m_champs; }
  CArtStat* GetStatPage() const { return m_stat; }
  // Null in a dossier of one depot.
  CArtEtatStock* GetEtatStockPage() const { return m_etatStock; }
  EEdit* GetCodeEdit() const { return m_code; }
  EEdit* GetDesignationEdit() const { return m_designation; }
  GEditCombo* GetFamilleEdit() const { return m_famille; }
  GEditCombo* GetCollectionEdit() const { return m_collection; }
  QLabel* GetCollectionLabel() const { return m_collectionLabel; }
  QLabel* GetCodeLabel() const { return m_codeLabel; }
  EEdit* GetQteInitialeEdit() const { return m_qteInitiale; }
  QDateEdit* GetDateQteInitiale() const { return m_dateQte; }
  // The stock summary (shown for a stored stock article only).
  QWidget* GetResume() const { return m_resume; }
  // The initial quantity and its date shown as the record asks, while the
  // depots are few enough for the header to hold them.
  void ShowInitialQuantity();

 protected:
  bool event(QEvent* event) override;

 private:
  // The snapshot of a stored article: its record as stored, read without
  // applying due pending prices, so that a save can take back prices
  // applied on reading.
  void PrendreCliche();
  QWidget* PageOf(int templateId) const;
  // The code, designation and family edits as the record and the program
  // allow.
  void EnableHeader();
  // The family `code` names none (or one without a label): the article
  // keeps no family code.
  void CheckFamille(const Chaine& code);
  // The stock summary shown for a stored stock article only.
  void ShowResume();
  // The write of the record (its rows follow in AfterSave), inside the
  // save's transaction.
  bool SaveInTransaction();
  // The page shown reads the record again.
  void RafraichirPage(QWidget* page);
  // The save's refusal `refus` puts the focus where it is due.
  void FocusRefus(int refus);

  std::unique_ptr<IStatistiquesFiche> m_statistiquesPropres;
  IStatistiquesFiche* m_statistiques;
  std::function<bool(bool)> m_exclusif;
  std::unique_ptr<CArticleFiche> m_fiche;
  EPropertySheet* m_sheet = nullptr;
  EEdit* m_code = nullptr;
  EEdit* m_designation = nullptr;
  GEditCombo* m_famille = nullptr;
  GEditCombo* m_collection = nullptr;
  QLabel* m_collectionLabel = nullptr;
  QLabel* m_codeLabel = nullptr;
  QLabel* m_qteLabel = nullptr;
  QLabel* m_dateLabel = nullptr;
  EEdit* m_qteInitiale = nullptr;
  QDateEdit* m_dateQte = nullptr;
  QWidget* m_resume = nullptr;
  CArtTarifs* m_tarifs = nullptr;
  CArtTarifs* m_nouveauxTarifs = nullptr;
  CArtFormuleCalcul* m_formule = nullptr;
  CArtComposants* m_composants = nullptr;
  CArtFrn* m_fournisseurs = nullptr;
  CArtPageLies* m_lies = nullptr;
  CArtQteInitiale* m_qtesInitiales = nullptr;
  CArtInfos* m_infos = nullptr;
  CArtComplement* m_complement = nullptr;
  CArtComptes* m_comptes = nullptr;
  CArtDivers* m_divers = nullptr;
  CArtWebPresentation* m_web = nullptr;
  CArtWebPrincipal* m_webPrincipal = nullptr;
  CFamWebStockDispo* m_webStock = nullptr;
  CArtWebReferencement* m_webReferencement = nullptr;
  CArtDesc* m_desc = nullptr;
  CArtVignette* m_vignette = nullptr;
  CChampPerso* m_champs = nullptr;
  CArtStat* m_stat = nullptr;
  CArtEtatStock* m_etatStock = nullptr;
  // Set while the checks already passed for the save under way.
  bool m_valide = false;
  bool m_liensEcrits = false;
  // Set while a failed save puts back what was typed.
  bool m_garderTravail = false;
};
