#pragma once
// The period pages of the till statistics, whose values are kept under the
// key "StatCA": COptionPeriodeHoraire adds the opening hours and the
// choice of tables, COptionPeriodeSousTotaux the weekly and monthly
// subtotals. Both save their values when they go, whatever button closed
// the dialog.
#include "reports/framework/COptionPeriode.h"

class QCheckBox;
class QTimeEdit;

class COptionPeriodeHoraire : public COptionPeriode {
 public:
  enum { IDD = 4655, IDC_OUVERTURE = 26335, IDC_FERMETURE = 26336, IDC_RECAP_JOUR = 26540, IDC_TAB_VENDEUR = 27365,
         IDC_AFFICHER_TOUT = 27366 };
  static constexpr int kOuvertureDefaut = 8 * 60, kFermetureDefaut = 20 * 60;

  explicit COptionPeriodeHoraire(QWidget* parent = nullptr);
  ~COptionPeriodeHoraire() override;
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  void OnRecapJour();
  void OnTabVendeur();

  // A stored hour as minutes since midnight: minutes as such; an older
  // value (a 32-bit time stamp, sign-extended) as its local hour and
  // minute, `ancien` then set; anything else `defaut`.
  static int LireMinutes(uint32_t stocke, int defaut, bool& ancien);
  // Reads the controls into the values.
  void Echanger();
  // Writes the values into the registry.
  void Sauver() const;

  bool RecapJour = true;
  bool TabVendeur = true;
  bool AfficherTout = true;
  int Ouverture = kOuvertureDefaut;  // minutes since midnight
  int Fermeture = kFermetureDefaut;
  QTimeEdit* GetOuverture() const { return m_ouverture; }
  QTimeEdit* GetFermeture() const { return m_fermeture; }
  QCheckBox* GetRecapJour() const { return m_recap; }
  QCheckBox* GetTabVendeur() const { return m_vendeur; }
  QCheckBox* GetAfficherTout() const { return m_tout; }

 private:
  void Montrer();
  void UnTableauAuMoins(bool recapClique);
  QTimeEdit* m_ouverture = nullptr;
  QTimeEdit* m_fermeture = nullptr;
  QCheckBox* m_recap = nullptr;
  QCheckBox* m_vendeur = nullptr;
  QCheckBox* m_tout = nullptr;
};

class COptionPeriodeSousTotaux : public COptionPeriode {
 public:
  enum { IDD = 4656, IDC_SEMAINE = 27367, IDC_MOIS = 27368 };
  explicit COptionPeriodeSousTotaux(QWidget* parent = nullptr);
  ~COptionPeriodeSousTotaux() override;
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  void Echanger();
  void Sauver() const;

  bool Semaine = true;
  bool Mois = true;
  QCheckBox* GetSemaine() const { return m_semaine; }
  QCheckBox* GetMois() const { return m_mois; }

 private:
  QCheckBox* m_semaine = nullptr;
  QCheckBox* m_mois = nullptr;
};
