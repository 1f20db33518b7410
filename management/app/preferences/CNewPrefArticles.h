#pragma once
// CNewPrefArticles: the preferences page "Articles": the five sale tariffs
// (name, coefficient, rounding method and VAT rate, one tariff shown at a
// time), the automatic article codes and their length, the labels of the
// price-formula variables and of the sub-family. The tariffs and codes are
// edited in the application's company record in place; the labels in the
// sheet's label area, which only the sheet's OK puts into the dictionary.
#include "management/app/preferences/CNewPrefPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The labels the articles page edits, laid out as the sheet keeps them.
struct SLibellesArticles {
  static constexpr int kTailleVariable = 16;
  static constexpr int kTailleSousFamille = 32;
  char variables[3][kTailleVariable] = {};
  char singulier[kTailleSousFamille] = {};
  char pluriel[kTailleSousFamille] = {};
};

class CNewPrefArticles : public CNewPrefPage {
 public:
  enum {
    IDD = 4368, IDC_TTC_COEFF = 27578, IDC_NOM = 26923, IDC_COEFF = 25364, IDC_ARRONDI = 26241, IDC_TVA = 27134,
    IDC_CODIFICATION = 27027, IDC_LONGUEUR = 25459, IDC_SPIN_LONGUEUR = 25460, IDC_VARIABLE_A = 27474,
    IDC_VARIABLE_B = 27475, IDC_VARIABLE_C = 27476, IDC_SINGULIER = 27515, IDC_PLURIEL = 27516,
    IDC_SOUS_FAMILLE = 27497, IDC_MOBILIER = 28337
  };
  // The radio buttons "&1" to "&5".
  static constexpr int kTarifs[5] = {26910, 26911, 26914, 26917, 26920};
  // The dictionary items whose headers name the formula variables A, B, C,
  // and the item of the sub-family (description singular, header plural).
  static constexpr uint32_t kItemsVariables[3] = {13758, 13757, 13759};
  static constexpr uint32_t kItemSousFamille = 20023;
  // The longest automatic article code.
  static constexpr int kMaxLongueur = 16;

  CNewPrefArticles(uint8_t* record, SLibellesArticles* libelles, QWidget* parent = nullptr);

  QRadioButton* GetTarif(int index) const { return m_tarifs[index]; }
  QLineEdit* GetNom() const { return m_nom; }
  QLineEdit* GetCoefficient() const { return m_coeff; }
  QComboBox* GetArrondi() const { return m_arrondi; }
  QComboBox* GetTva() const { return m_tva; }
  QLineEdit* GetLongueur() const { return m_longueur; }
  QLineEdit* GetVariable(int index) const { return m_variables[index]; }
  QRadioButton* GetSingulier() const { return m_singulier; }
  QRadioButton* GetPluriel() const { return m_pluriel; }
  QLineEdit* GetSousFamille() const { return m_sousFamille; }
  // The tariff the four tariff controls show (0 to 4).
  void ShowTarif(int index);
  // The code length typed: stored when it differs, then kept to the
  // longest code.
  void OnLongueurChanged();

 protected:
  void OnInitDialog() override;

 private:
  // Shows the sub-family label of the radio chosen.
  void ShowSousFamille();
  char* SousFamille() const;

  uint8_t* m_record;
  SLibellesArticles* m_libelles;
  int m_tarif = 0;
  bool m_showing = false;
  QRadioButton* m_tarifs[5] = {};
  QLineEdit* m_nom = nullptr;
  QLineEdit* m_coeff = nullptr;
  QComboBox* m_arrondi = nullptr;
  QComboBox* m_tva = nullptr;
  QLineEdit* m_longueur = nullptr;
  QSpinBox* m_spin = nullptr;
  QLineEdit* m_variables[3] = {};
  QRadioButton* m_singulier = nullptr;
  QRadioButton* m_pluriel = nullptr;
  QLineEdit* m_sousFamille = nullptr;
};
