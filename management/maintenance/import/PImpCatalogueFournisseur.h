#pragma once
// The option page of the supplier-catalogue import: whether the main
// supplier's imported purchase price is copied into the article's prices,
// and then what is recomputed. The options live in the import format's
// user text ("copy,prices,coefficients", e.g. "1,0,1"), read when the page
// is shown and written when it is left either way; they go to the
// article-supplier table's import (CArtFournImport) as bMajPxAchat,
// bGarderCoeff (the sale prices follow the kept coefficients) and
// bRecalculCoeff (the coefficients follow the kept prices).
#include "reports/framework/ImportWizard.h"

class CArtFournImport;
class QCheckBox;
class QLabel;
class QRadioButton;

class PImpCatalogueFournisseur : public ImportOptionPage {
 public:
  enum { IDD = 4628 };
  // `options`: the import's options, kept by the caller.
  PImpCatalogueFournisseur(CArtFournImport* options, QWidget* parent = nullptr);

  void initializePage() override;
  void LeavePage() override;
  void OnRecopieClicked();

  QCheckBox* GetRecopie() const { return m_recopie; }
  QRadioButton* GetPrixVente() const { return m_prixVente; }
  QRadioButton* GetCoefs() const { return m_coefs; }
  QLabel* GetAvertissement() const { return m_avertissement; }

 private:
  CArtFournImport* m_options;
  QCheckBox* m_recopie;
  QRadioButton* m_prixVente;
  QRadioButton* m_coefs;
  QLabel* m_avertissement;
};
