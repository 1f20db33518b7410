#pragma once
// CCliFidelite: the loyalty page of the customer record view: the card
// (membership, opening date, bar code, validity and expiry), the birthday
// and three counters (points, turnover including tax, visits), each with
// its carry-forward (typed), its current value and its total. A customer
// without a valid opening date gets today's on showing the page. Switching
// the card off while it holds values clears them and restarts the card
// today. Carry-forwards changed and saved today stay closed until
// tomorrow. The page edits the view's record. User-interface thread.
#include <array>

#include "ui/views/GResizablePage.h"

class CClientFiche;
class EEdit;
class QCheckBox;
class QDateEdit;
class QLabel;
class QSpinBox;
class QTabWidget;

// One counter of the loyalty page: kind 0 points, 1 turnover, 2 visits;
// the points and visits show the turnover counted for them too.
class CCliFideliteDetail : public QWidget {
 public:
  enum { IDC_TITRE = 28152, IDC_REPORT = 27295, IDC_EN_COURS = 27296, IDC_TOTAL = 27319, IDC_CA_ENTETE = 25285,
         IDC_REPORT_CA = 27297, IDC_EN_COURS_CA = 27298, IDC_TOTAL_CA = 27320 };
  CCliFideliteDetail(int kind, CClientFiche& fiche, QWidget* page);
  // The carry-forward edits open when `enable` and the customer's
  // carry-forwards may be typed.
  void EnableCarryForward(bool enable);
  void Redisplay();
  EEdit* GetReport(bool ca) const { return ca ? m_reportCa : m_report; }

 private:
  int m_kind;
  CClientFiche& m_fiche;
  EEdit* m_report = nullptr;
  EEdit* m_reportCa = nullptr;
  std::array<QLabel*, 4> m_valeurs{};  // current, total; current, total of the turnover column
};

class CCliFidelite : public GResizablePage {
 public:
  enum { IDD = 4535, IDC_MEMBRE = 27293, IDC_DATE = 27298, IDC_CODE_BARRE = 27294, IDC_DUREE = 26692,
         IDC_EXPIRATION = 27358, IDC_JOUR = 26693, IDC_MOIS = 26694, IDC_ANNEE = 26695, IDC_DETAILS = 28151 };
  CCliFidelite(CClientFiche& fiche, QWidget* parent);
  void OnSetActive();
  void RefreshStates();

  QCheckBox* GetMembre() const { return m_membre; }
  QDateEdit* GetDate() const { return m_date; }
  QSpinBox* GetDuree() const { return m_duree; }
  QSpinBox* GetAnniversaire(int part) const { return m_anniversaire[part]; }
  QLabel* GetExpiration() const { return m_expiration; }
  CCliFideliteDetail* GetDetail(int kind) const { return m_details[kind]; }

 private:
  void Afficher();
  void MembreChange();
  void Expiration();

  CClientFiche& m_fiche;
  QCheckBox* m_membre = nullptr;
  QDateEdit* m_date = nullptr;
  EEdit* m_codeBarre = nullptr;
  QSpinBox* m_duree = nullptr;
  QLabel* m_expiration = nullptr;
  std::array<QSpinBox*, 3> m_anniversaire{};
  std::array<CCliFideliteDetail*, 3> m_details{};
  bool m_filling = false;
};
