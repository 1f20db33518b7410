#pragma once
// CFamCliGeneral: the page "Général" of the customer family record view.
// The additional discount is not offered while discounts are given on
// prices including tax; the analytic allocation is CFamAnalytique's.
#include <memory>

#include "management/referenceviews/CFamPage.h"

class CFamAnalytique;
class EEdit;
class RecordCheck;
class RecordChoice;
class RecordCombo;

class CFamCliGeneral : public CFamPage {
 public:
  enum {
    IDC_RACINE = 25221, IDC_TARIF = 25309, IDC_REMISE = 25507, IDC_REMISE_SUPP = 25789, IDC_NATIONAL = 25310,
    IDC_UE = 25311, IDC_INTERNATIONAL = 25312, IDC_EXONERE = 25884, IDC_RACINE_SEULE = 26151,
    IDC_RACINE_CODE = 26155, IDC_RACINE_RAISON = 26159, IDC_HT = 25582, IDC_TTC = 25583, IDC_RELATION = 26464,
    IDC_FIDELITE = 27293, IDC_AUTOLIQUIDATION = 28373, IDC_CODE_REMISE = 26070, IDC_GRILLE_TARIFS = 25039
  };

  explicit CFamCliGeneral(CFichiersView& view, QWidget* parent = nullptr);
  void OnSetActive() override;

  EEdit* GetRemiseSupp() const { return m_remiseSupp; }
  CFamAnalytique* GetAnalytique() const { return m_analytique; }

 private:
  void EnableRemise();

  RecordChoice* m_type = nullptr;
  RecordChoice* m_modeCompte = nullptr;
  RecordChoice* m_modeRemise = nullptr;
  RecordCombo* m_tarif = nullptr;
  RecordCheck* m_checks[3] = {};
  EEdit* m_remiseSupp = nullptr;
  CFamAnalytique* m_analytique = nullptr;
};
