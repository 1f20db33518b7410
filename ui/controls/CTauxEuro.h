#pragma once
// CTauxEuro: the choice of the company currency (the dossier's local
// currency) while the dossier is still empty; the chosen currency gets its
// unit rate in the rate history.
#include "business/company/CDevises.h"
#include "ui/GDialog.h"

class CSociete;
class QComboBox;

class CTauxEuro : public GDialog {
 public:
  static constexpr unsigned kTemplateId = 4044;
  static constexpr int kComboDevise = 25506;

  // `societe`: the company object of the open dossier.
  CTauxEuro(CSociete* societe, QWidget* parent);

 protected:
  // Fills the combo with the currencies that have a rate, the company
  // currency selected; enabled only in an empty dossier.
  bool OnInitDialog() override;
  // Stores the chosen currency with its unit rate, then closes.
  void OnOK() override;

 private:
  CSociete* m_societe;
  CDevises m_devises;
  QComboBox* m_combo;
};
