#pragma once
// CNewPrefTiers: the preferences page "Tiers": the civilities offered in
// the party records, and for customers or suppliers (one kind shown at a
// time) the automatic codes, whether the account number may be changed and
// the length of the automatic codes. The page edits the application's
// company record in place.
#include "management/app/preferences/CNewPrefPage.h"

class EListBox;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class CNewPrefTiers : public CNewPrefPage {
 public:
  enum {
    IDD = 4361, IDC_CIVILITES = 27084, IDC_CLIENTS = 27025, IDC_FOURNISSEURS = 27026, IDC_CODIFICATION = 27027,
    IDC_MODIF_COMPTE = 27028, IDC_LONGUEUR = 25457, IDC_SPIN_LONGUEUR = 25458
  };
  // The list holds at most this many lines.
  static constexpr int kMaxLignes = 15;
  // The longest automatic code.
  static constexpr int kMaxLongueur = 10;

  explicit CNewPrefTiers(uint8_t* record, QWidget* parent = nullptr);

  EListBox* GetCivilites() const { return m_civilites; }
  QRadioButton* GetClients() const { return m_clients; }
  QRadioButton* GetFournisseurs() const { return m_fournisseurs; }
  QCheckBox* GetCodification() const { return m_codification; }
  QCheckBox* GetModifCompte() const { return m_modifCompte; }
  QLineEdit* GetLongueur() const { return m_longueur; }
  QSpinBox* GetSpinLongueur() const { return m_spin; }
  // The list's lines into the sixteen civilities, each at its line's place.
  void StoreCivilites();
  // Stores the code length typed, kept to the longest code.
  void OnLongueurChanged();

 protected:
  void OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the values of the party kind chosen.
  void ShowKind();
  int Offset(int customers, int suppliers) const;

  uint8_t* m_record;
  EListBox* m_civilites = nullptr;
  QRadioButton* m_clients = nullptr;
  QRadioButton* m_fournisseurs = nullptr;
  QCheckBox* m_codification = nullptr;
  QCheckBox* m_modifCompte = nullptr;
  QLineEdit* m_longueur = nullptr;
  QSpinBox* m_spin = nullptr;
  bool m_showing = false;
};

// CNewPrefDevis: the preferences page "Devis": how long quotes stay valid
// and whether quotes in progress may be modified.
class CNewPrefDevis : public CNewPrefPage {
 public:
  enum { IDD = 28031, IDC_DUREE = 26692, IDC_SPIN_DUREE = 26782, IDC_MODIFICATION = 28134 };
  static constexpr int kMaxDuree = 200;

  explicit CNewPrefDevis(uint8_t* record, QWidget* parent = nullptr);

  QSpinBox* GetDuree() const { return m_duree; }
  QCheckBox* GetModification() const { return m_modification; }

 protected:
  void OnInitDialog() override;

 private:
  uint8_t* m_record;
  QSpinBox* m_duree = nullptr;
  QCheckBox* m_modification = nullptr;
};
