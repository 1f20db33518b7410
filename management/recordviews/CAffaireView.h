#pragma once
// CAffaireView: the record window of one business deal of customer
// relations: code (typed once), label, creation and closing dates,
// chance of success, expected turnover, notes and state. The deal states "En cours", "Gagnée" and "Perdue" are created
// when the table has none; a state label typed in the combo becomes a new
// state at the save. The closing date may not come before the creation
// date. Changes need right 180, the right to work with deals.
#include <memory>

#include "ui/views/CFichiersView.h"

class CEtatAffaire;
class EEdit;
class QComboBox;
class QDateEdit;

class CAffaireView : public CFichiersView {
 public:
  enum { IDD = 4519, IDC_CODE = 25262, IDC_LIBELLE = 25264, IDC_CREATION = 26458, IDC_CLOTURE = 26459 };
  enum { IDC_ETAT = 26230, IDC_POURCENTAGE = 26373, IDC_CA = 26377, IDC_NOTES = 26827 };
  static constexpr int kRightAffaires = 180;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // "Attention, La date de clôture est inférieure à la date de création..."
  static constexpr unsigned kDatesInversees = 4876;

  explicit CAffaireView(QWidget* parent = nullptr);
  ~CAffaireView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;

  EEdit* GetCodeEdit() const { return m_code; }
  QComboBox* GetEtat() const { return m_etat; }
  QDateEdit* GetDate(bool cloture) const { return cloture ? m_cloture : m_creation; }

 private:
  void ShowEtat();

  std::unique_ptr<CEtatAffaire> m_etats;
  EEdit* m_code = nullptr;
  QDateEdit* m_creation = nullptr;
  QDateEdit* m_cloture = nullptr;
  QComboBox* m_etat = nullptr;
};
