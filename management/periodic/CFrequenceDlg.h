#pragma once
// The dialogs of the frequencies of a periodic-invoicing schedule entry
// (weekly, monthly, bimonthly, quarterly, half-yearly, annual). Each edits
// a copy of the entry's record: OK checks the day of the month, then
// writes the settings back into the caller's record with the next invoice
// date and the alert date recomputed by the schedule table; Cancel, or a
// refusal, leaves the record as it was. The caller saves. User-interface
// thread.
#include <array>
#include <cstdint>
#include <memory>

#include "business/parties/CFactPeriode.h"
#include "ui/GDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CFrequenceDlg : public GDialog {
 public:
  enum {
    IDC_LE = 25599, IDC_LE_MENSUEL = 25636, IDC_JOUR_FIXE_MODE = 25607, IDC_JOUR_FIXE_MODE_MENSUEL = 25640,
    IDC_RANG = 25655, IDC_RANG_MENSUEL = 25637, IDC_JOUR_SEMAINE = 25638, IDC_JOUR = 25641,
    IDC_LIBELLE_JOUR = 25661, IDC_LIBELLE_JOUR_MENSUEL = 25659, IDC_DU_MOIS = 25660,
    IDC_MOIS_COMBO = 25639, IDC_MOIS1 = 25616, IDC_MOIS2 = 25656, IDC_MOIS3 = 25657,
    IDC_LUNDI = 25645, IDC_MARDI = 25647, IDC_MERCREDI = 25649, IDC_JEUDI = 25650, IDC_VENDREDI = 25651,
    IDC_SAMEDI = 25653, IDC_DIMANCHE = 25654, IDC_TEXTE = 25600,
  };
  // "Vérifiez la date du jour..."
  static constexpr unsigned kJourInvalide = 5945;

  // The dialog of the entry's frequency (its record's byte), or null for
  // an unknown one.
  static std::unique_ptr<CFrequenceDlg> Creer(uint8_t* record, bool nouveau, QWidget* parent);
  // The settings step of OK run without the dialog (the frequency just
  // switched in the record view): the month of the period brought within
  // the frequency, the next and alert dates recomputed.
  static void Appliquer(uint8_t* record, bool nouveau);

  int DoModal() { return exec(); }
  bool IsModifie() const { return m_modifie; }
  // The copy being edited.
  const uint8_t* GetCopie() const { return m_copie.data(); }

  QRadioButton* GetModeRang() const { return m_modeRang; }
  QRadioButton* GetModeJourFixe() const { return m_modeJourFixe; }
  QComboBox* GetRang() const { return m_rang; }
  QComboBox* GetJourSemaine() const { return m_jourSemaine; }
  QLineEdit* GetJour() const { return m_jour; }
  QComboBox* GetMoisCombo() const { return m_moisCombo; }
  QRadioButton* GetMoisRadio(int i) const { return m_moisRadios[static_cast<size_t>(i)]; }
  QCheckBox* GetJourCoche(int dayOfWeek) const { return m_jours[static_cast<size_t>(dayOfWeek)]; }

  void OnModeRang();
  void OnModeJourFixe();

 protected:
  CFrequenceDlg(uint8_t frequence, unsigned templateId, uint8_t* record, bool nouveau, QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Construire();
  void Activer();
  void LireControles();
  void Modifie() { m_modifie = true; }

  uint8_t m_frequence;
  uint8_t* m_record;
  bool m_nouveau;
  bool m_modifie = false;
  std::array<uint8_t, CFactPeriode::kStoredSize> m_copie{};
  QRadioButton* m_modeRang = nullptr;
  QRadioButton* m_modeJourFixe = nullptr;
  QComboBox* m_rang = nullptr;
  QComboBox* m_jourSemaine = nullptr;
  QLineEdit* m_jour = nullptr;
  QLabel* m_libelleJour = nullptr;
  QComboBox* m_moisCombo = nullptr;
  std::array<QRadioButton*, 3> m_moisRadios{};
  std::array<QCheckBox*, 7> m_jours{};  // Sunday first
};

class CFrequenceHebdo : public CFrequenceDlg {
 public:
  enum { IDD = 4040 };
  CFrequenceHebdo(uint8_t* record, bool nouveau, QWidget* parent = nullptr)
      : CFrequenceDlg(CFactPeriode::hebdomadaire, IDD, record, nouveau, parent) {}
};
class CFrequenceMensuelle : public CFrequenceDlg {
 public:
  enum { IDD = 4039 };
  CFrequenceMensuelle(uint8_t* record, bool nouveau, QWidget* parent = nullptr)
      : CFrequenceDlg(CFactPeriode::mensuelle, IDD, record, nouveau, parent) {}
};
class CFrequenceBimestrielle : public CFrequenceDlg {
 public:
  enum { IDD = 4627 };
  CFrequenceBimestrielle(uint8_t* record, bool nouveau, QWidget* parent = nullptr)
      : CFrequenceDlg(CFactPeriode::bimestrielle, IDD, record, nouveau, parent) {}
};
class CFrequenceTrimestrielle : public CFrequenceDlg {
 public:
  enum { IDD = 4041 };
  CFrequenceTrimestrielle(uint8_t* record, bool nouveau, QWidget* parent = nullptr)
      : CFrequenceDlg(CFactPeriode::trimestrielle, IDD, record, nouveau, parent) {}
};
class CFrequenceSemestrielle : public CFrequenceDlg {
 public:
  enum { IDD = 4371 };
  CFrequenceSemestrielle(uint8_t* record, bool nouveau, QWidget* parent = nullptr)
      : CFrequenceDlg(CFactPeriode::semestrielle, IDD, record, nouveau, parent) {}
};
class CFrequenceAnnuelle : public CFrequenceDlg {
 public:
  enum { IDD = 4372 };
  CFrequenceAnnuelle(uint8_t* record, bool nouveau, QWidget* parent = nullptr)
      : CFrequenceDlg(CFactPeriode::annuelle, IDD, record, nouveau, parent) {}
};
