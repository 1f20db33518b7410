#pragma once
// CFamilleView: the record window of one article family: code (typed once)
// and label above a sheet of pages: "Généralités", "Infos." (the memo),
// the statistics and, with at least two depots, the stock state depot by
// depot, "TVA / TPF", "Frais d'approche", the coefficient formula,
// "Coefficients / Arrondis", the accounts, "Fidélité" and "Web", with the other
// web-shop pages while the family is sold on the web shop.
// A new family opened from the list takes its search text as code and
// label, unless a family has that code, and the company's price defaults.
// A save whose changes since the family was loaded concern its articles
// offers the article update dialog while the family has articles; the
// dialog cancelled refuses the save, confirmed it is applied once the
// family is stored. The family, its memo and its web texts and picture
// are written in one transaction; a change of the barcode weight unit is saved under the
// exclusive use of the database. Right 68; a family is never deleted from
// here. The register program shows only the general, memo, statistics,
// stock-state and tax pages, the general and tax pages read-only, and its
// stock state computes nothing.
#include <functional>
#include <memory>

#include "management/referenceviews/CFamilleFiche.h"
#include "ui/views/CFichiersView.h"

class CFamArrondi;
class CFamComptes;
class CFamFidelite;
class CFamEtatStock;
class CFamilleStat;
class CFamFormulaEditor;
class CFamFraisApproche;
class CFamGeneralites;
class CFamInfo;
class CFamTVATPF;
class CFamWeb;
class CFamWebDonnees;
class CFamWebPrincipal;
class CFamWebReferencement;
class CFamWebStockDispo;
class EEdit;
class EPropertySheet;
class IModifParams;
class IStatistiquesFiche;
class QAction;

class CFamilleView : public CFichiersView {
 public:
  enum { IDD = 4105, IDC_CODE = 26991, IDC_LIBELLE = 26993, IDC_ONGLETS = 27249 };
  static constexpr int kRightFamilles = 68;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // "Il y a une erreur dans la formule de calcul du coefficient:\n%s"
  static constexpr unsigned kErreurFormule = 65500;

  // `exclusif(on)` asks for or gives back the exclusive use of the
  // database (null: never granted); `statistiques`: the family statistics
  // (not owned; null: none, the pages show zeros).
  explicit CFamilleView(std::function<bool(bool)> exclusif = nullptr, IStatistiquesFiche* statistiques = nullptr,
                        QWidget* parent = nullptr);
  ~CFamilleView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
  bool Save() override;
  void AfterSave() override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  CFamilleFiche* GetFiche() const { return m_fiche.get(); }
  EEdit* GetCodeEdit() const { return m_code; }
  EEdit* GetLibelleEdit() const { return m_libelle; }
  EPropertySheet* GetSheet() const { return m_sheet; }
  CFamGeneralites* GetGeneralites() const { return m_generalites; }
  CFamInfo* GetInfo() const { return m_info; }
  CFamTVATPF* GetTVATPF() const { return m_tvatpf; }
  CFamArrondi* GetArrondi() const { return m_arrondi; }
  CFamFraisApproche* GetFraisApproche() const { return m_fraisApproche; }
  CFamComptes* GetComptes() const { return m_comptes; }
  CFamFidelite* GetFidelite() const { return m_fidelite; }
  CFamilleStat* GetStatPage() const { return m_stat; }
  // Null in a dossier of one depot.
  CFamEtatStock* GetEtatStockPage() const { return m_etatStock; }
  // Null in the register program.
  CFamWeb* GetWeb() const { return m_web; }
  CFamWebPrincipal* GetWebPrincipal() const { return m_webPrincipal; }
  CFamWebStockDispo* GetWebStockDispo() const { return m_webStock; }
  CFamWebReferencement* GetWebReferencement() const { return m_webReferencement; }

 private:
  // The register program's window: fewer pages, nothing checked but the
  // code.
  static bool Caisse();
  Chaine Code() const;
  void ChargerMemo();
  bool EnregistrerMemo();
  void RafraichirPageActive();
  // The three web pages after "Web" while the family is sold on the web;
  // the page at the same place stays active, or the last one.
  void PagesWeb();

  std::function<bool(bool)> m_exclusif;
  IStatistiquesFiche* m_statistiques;
  std::unique_ptr<CFamilleFiche> m_fiche;
  std::unique_ptr<IModifParams> m_modifParams;
  Chaine m_memo;
  bool m_memoCharge = false;
  bool m_annexesEcrites = false;
  std::unique_ptr<CFamWebDonnees> m_webDonnees;
  EEdit* m_code = nullptr;
  EEdit* m_libelle = nullptr;
  EPropertySheet* m_sheet = nullptr;
  CFamGeneralites* m_generalites = nullptr;
  CFamInfo* m_info = nullptr;
  CFamTVATPF* m_tvatpf = nullptr;
  CFamFraisApproche* m_fraisApproche = nullptr;
  CFamFormulaEditor* m_formule = nullptr;
  CFamArrondi* m_arrondi = nullptr;
  CFamComptes* m_comptes = nullptr;
  CFamFidelite* m_fidelite = nullptr;
  CFamilleStat* m_stat = nullptr;
  CFamEtatStock* m_etatStock = nullptr;
  CFamWeb* m_web = nullptr;
  CFamWebPrincipal* m_webPrincipal = nullptr;
  CFamWebStockDispo* m_webStock = nullptr;
  CFamWebReferencement* m_webReferencement = nullptr;
};
