#pragma once
// CDlgMethodeMiseAJourTVA "Mise à jour de la TVA": how documents are
// brought to new VAT rates. After OK, the full-copy flag says "Copie
// complète du tarif des articles" (the lines take the articles' whole
// current tariff); cleared, "Copie du nouveau taux de TVA des articles"
// (the lines only take the new rates).
#include "ui/GDialog.h"

class QRadioButton;

class CDlgMethodeMiseAJourTVA : public GDialog {
 public:
  enum { IDD = 28189, IDC_COPIE_COMPLETE = 28138, IDC_COPIE_TAUX = 28139 };
  explicit CDlgMethodeMiseAJourTVA(QWidget* parent = nullptr);

  int DoModal() { return exec(); }
  bool m_copieComplete = false;

  QRadioButton* GetRadio(int id) const { return id == IDC_COPIE_COMPLETE ? m_complete : m_taux; }

 protected:
  bool OnInitDialog() override;

 private:
  QRadioButton* m_taux;
  QRadioButton* m_complete;
};
