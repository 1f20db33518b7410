#pragma once
// CFamTiersView: what the customer and supplier family record views share:
// the code (read-only once stored) and the label above a sheet of pages
// (the family's turnover month by month among them),
// a new family named from the list's search text, the save checks (code,
// account root, intra-EU codes, each refusal with its message and the
// focus on the field at fault) and, after a save that changed settings the
// members take over, the dialog "Appliquer les modifications..." with
// those groups pre-checked, while the family has members. Modifying needs
// the view's right; a family is never deleted from here.
#include <memory>

#include "management/referenceviews/CFamTiersFiche.h"
#include "management/referenceviews/IModifParams.h"
#include "ui/views/CFichiersView.h"

class CFamDEBPage;
class CFamPage;
class CStatCAPage;
class EEdit;
class EPropertySheet;
class IStatistiquesFiche;
class QAction;

class CFamTiersView : public CFichiersView {
 public:
  enum { IDC_CODE = 25262, IDC_LIBELLE = 25264, IDC_ONGLETS = 27249 };
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
  void AfterSave() override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  CFamTiersFiche& GetFiche() { return m_fiche; }
  EEdit* GetCodeEdit() const { return m_code; }
  EEdit* GetLibelleEdit() const { return m_libelle; }
  EPropertySheet* GetSheet() const { return m_sheet; }
  CFamDEBPage* GetDEBPage() const { return m_deb; }
  CStatCAPage* GetStatPage() const { return m_stat; }
  // Statistics the view owns, for its statistics page (before the pages
  // are made).
  void SetStatistiquesPropres(std::unique_ptr<IStatistiquesFiche> statistiques);

 protected:
  // `memberTable`/`memberKey`: the members, found by the family code at the
  // start of that key; `statistiques`: the family statistics (not owned;
  // null: none, the statistics show zeros).
  CFamTiersView(unsigned templateId, CFamTiersLayout layout, int right, IModifParams::Kind kind,
                uint32_t memberTable, int memberKey, IStatistiquesFiche* statistiques, QWidget* parent);
  ~CFamTiersView() override;
  // The pages, in their order, once the record exists; the D.E.B. page is
  // one of them.
  virtual void AjouterPages() = 0;
  void AjouterPage(CFamPage* page);
  // The statistics page, on the record shown, after the pages added so far.
  void AjouterStatistiques(CStatCAPage* page);
  IStatistiquesFiche* GetStatistiques() const { return m_statistiques; }
  void SetDEBPage(CFamDEBPage* page) { m_deb = page; }

 private:
  void RafraichirPageActive();
  bool AMembres() const;

  CFamTiersFiche m_fiche;
  int m_right;
  IModifParams::Kind m_kind;
  uint32_t m_memberTable;
  int m_memberKey;
  IStatistiquesFiche* m_statistiques;
  std::unique_ptr<IStatistiquesFiche> m_statistiquesPropres;
  CStatCAPage* m_stat = nullptr;
  EEdit* m_code = nullptr;
  EEdit* m_libelle = nullptr;
  EPropertySheet* m_sheet = nullptr;
  CFamDEBPage* m_deb = nullptr;
};
