#pragma once
// CFamCliView: the record window of one customer family, whose settings its
// customers take over: the page "Général" (customer type, account root and
// how account numbers are made, tariff, discounts, customer relation,
// loyalty, auto-liquidation), "Modèles d'impression" (while the dossier
// keeps print models per customer), its turnover month by month ("Statistiques")
// and the page "D.E.B." (intra-EU codes of sales). Right 72.
#include <memory>

#include "management/referenceviews/CFamCliModeles.h"
#include "management/referenceviews/CFamTiersView.h"

class CFamCliGeneral;
class IModelLibrary;

class CFamCliView : public CFamTiersView {
 public:
  enum { IDD = 4009 };
  static constexpr int kRightFamCli = 72;
  // Templates of the pages.
  enum { IDD_GENERAL = 4281, IDD_DEB = 4349 };

  // `statistiques`: the family's statistics (not owned; null: none).
  explicit CFamCliView(IStatistiquesFiche* statistiques = nullptr, QWidget* parent = nullptr);
  ~CFamCliView() override;
  // The report model library and the model family of each document type
  // and tax mode the print-model page offers; set before the window opens.
  void SetModeles(std::unique_ptr<IModelLibrary> library, CFamCliModeles::FamilleModeles familles);
  CFamCliGeneral* GetGeneral() const { return m_general; }
  // Null unless the dossier keeps print models per customer.
  CFamCliModeles* GetModeles() const { return m_modeles; }

 protected:
  void AjouterPages() override;

 private:
  CFamCliGeneral* m_general = nullptr;
  CFamCliModeles* m_modeles = nullptr;
  std::unique_ptr<IModelLibrary> m_library;
  CFamCliModeles::FamilleModeles m_familles;
};
