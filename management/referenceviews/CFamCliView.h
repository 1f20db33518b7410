#pragma once
// CFamCliView: the record window of one customer family, whose settings its
// customers take over: the page "Général" (customer type, account root and
// how account numbers are made, tariff, discounts, customer relation,
// loyalty, auto-liquidation), its turnover month by month ("Statistiques")
// and the page "D.E.B." (intra-EU codes of sales). Right 72.
#include "management/referenceviews/CFamTiersView.h"

class CFamCliGeneral;

class CFamCliView : public CFamTiersView {
 public:
  enum { IDD = 4009 };
  static constexpr int kRightFamCli = 72;
  // Templates of the pages.
  enum { IDD_GENERAL = 4281, IDD_DEB = 4349 };

  // `statistiques`: the family's statistics (not owned; null: none).
  explicit CFamCliView(IStatistiquesFiche* statistiques = nullptr, QWidget* parent = nullptr);
  CFamCliGeneral* GetGeneral() const { return m_general; }

 protected:
  void AjouterPages() override;

 private:
  CFamCliGeneral* m_general = nullptr;
};
