#pragma once
// CPiedFrnTabView: the footer tab of a purchase document window. It is
// the sales footer with the differences of purchases: the supplier as the
// party, the due date of a supplier invoice, a tax breakdown of VAT only
// (per VAT code, or the self-assessed VAT under reverse charge), the
// reverse-charge captions, and no recomputation of the document of its
// own on an update.
#include "management/editor/CPiedTabView.h"

class CPiedFrnTabView : public CPiedTabView {
 public:
  CPiedFrnTabView(CFactureDoc* document, QWidget* parent);
  // The page of a document window, initialised (the tabbed view's factory).
  static CFacturePage* Creer(CFactureDoc* document, QWidget* parent);

  void OnInitialUpdate();
  int CompterTaux() const override;
  LigneTaux GetLigneTaux(int n) const override;

 protected:
  bool EstFactureVue() const override;
  bool EstAchat() const override { return true; }
  void MajAutoLiquidation() override;
  // The supplier's own setting.
  bool MasqueEcoMobilierTiers() const override;
};
