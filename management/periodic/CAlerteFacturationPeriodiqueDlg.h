#pragma once
// The alerts of periodic invoicing. CVerificationAlertes raises the alerts
// that have come: the pending alerts are deleted, then every customer
// setting with alerts on gets its alert date recomputed and, when that
// date has come and its customer exists and is not dormant, one pending
// alert of its own (customer, model document, frequency). The check runs
// in steps, a bounded number of settings each, so that it can go through
// the idle time without holding the window; each setting's alert and flag
// are written in one transaction.
//
// CAlerteFacturationPeriodiqueDlg "Alertes sur la facturation périodique"
// lists the pending alerts, each checked as its flag says; "&Supprimer"
// closes the highlighted ones; OK asks what to print (CChoixPrintAlerteDlg
// "Imprimer les alertes") and keeps the checked alerts' positions.
// CloturerAlertes then marks them done and gives their customers, each
// once. User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "business/parties/CFactPeriode.h"
#include "framework/orvasse/EDate.h"
#include "framework/palvik/ERegKey.h"
#include "ui/GDialog.h"

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class IProgressDlg;

class CVerificationAlertes {
 public:
  explicit CVerificationAlertes(const EDate& today);

  // Deletes the pending alerts (one transaction) and starts the walk of
  // the customer settings with alerts on. False when the deletion failed.
  bool Commencer();
  // Checks up to `nombre` more settings, and with `budgetMs` stops once
  // that time has gone; true while some are left. A setting whose write
  // failed is left as it was and counted.
  bool Etape(int nombre, IProgressDlg* progression = nullptr, int budgetMs = 0);
  // The whole check, with the progress window's texts when given.
  bool Executer(IProgressDlg* progression = nullptr);

  int GetLevees() const { return m_levees; }
  int GetEchecs() const { return m_echecs; }
  bool IsTerminee() const { return m_terminee; }
  // Whether a pending alert exists.
  static bool AlertesEnAttente();

 private:
  EDate m_today;
  CFactPeriode m_lecture;
  CFactPeriode m_ecriture;
  CFAlerte m_alertes;
  GDataTable m_clients;
  bool m_commencee = false;
  bool m_premier = false;
  bool m_terminee = false;
  int m_levees = 0;
  int m_echecs = 0;
};

class CChoixPrintAlerteDlg : public GDialog {
 public:
  enum { IDD = 4766, IDC_ICONE = 4057, IDC_CLIENTS = 27578, IDC_COURRIER = 27579 };
  explicit CChoixPrintAlerteDlg(QWidget* parent = nullptr);
  int DoModal() { return exec(); }
  QCheckBox* GetClients() const { return m_clients; }
  QCheckBox* GetCourrier() const { return m_courrier; }
  QPushButton* GetOK() const { return m_ok; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void MajOK();
  ERegKey m_reglages;
  QCheckBox* m_clients;
  QCheckBox* m_courrier;
  QPushButton* m_ok;
};

class CAlerteFacturationPeriodiqueDlg : public GDialog {
 public:
  enum {
    IDD = 4765,
    IDC_LISTE = 25675,
    IDC_TOUT = 25693,
    IDC_RIEN = 25696,
    IDC_SUPPRIMER = 25676,
  };
  explicit CAlerteFacturationPeriodiqueDlg(QWidget* parent = nullptr);
  ~CAlerteFacturationPeriodiqueDlg() override;

  int DoModal() { return exec(); }
  QListWidget* GetListe() const { return m_liste; }
  QPushButton* GetTout() const { return m_tout; }
  QPushButton* GetRien() const { return m_rien; }
  QPushButton* GetSupprimer() const { return m_supprimer; }
  QPushButton* GetOK() const { return m_ok; }

  // After OK: the checked alerts, in the list's order, and the print
  // choices read from the settings.
  const std::vector<long>& GetCochees() const { return m_cochees; }
  bool m_imprimerClients = true;
  bool m_imprimerCourrier = true;

  void OnTout();
  void OnRien();
  // Asks 5653, then closes the highlighted alerts (last to first): each
  // marked done with its setting's flag kept set, in one transaction.
  void OnSupprimer();

  // The checked alerts after OK: each one found again is marked done and
  // its customer's record position given, each customer once, all in one
  // transaction. Empty when it failed (nothing is marked then).
  static std::vector<int32_t> CloturerAlertes(const std::vector<long>& alertes);

  // The choice dialog of OK (tests answer it themselves).
  std::function<int(CChoixPrintAlerteDlg&)> m_choix;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Remplir();
  void OnCoche(QListWidgetItem* item);
  void MajBoutons();

  CFAlerte m_alertes;
  QListWidget* m_liste;
  QPushButton* m_tout;
  QPushButton* m_rien;
  QPushButton* m_supprimer;
  QPushButton* m_ok;
  std::vector<long> m_cochees;
  bool m_remplissage = false;
};

namespace alertes_periodiques {

// Settings checked in one step of the idle time, at most, and the time
// one step may take.
constexpr int kParTranche = 200;
constexpr int kTrancheMs = 15;

// What OK leads to: the customer list print and the letters, given the
// customers' record positions (installed by the program).
struct Suites {
  std::function<void(const std::vector<int32_t>&, QWidget*)> listeClients;
  std::function<void(const std::vector<int32_t>&, QWidget*)> courrier;
};
Suites& GetSuites();

// The menu command: the check with its progress window, then the dialog
// when an alert is pending and, after its OK, the alerts closed and the
// chosen prints. The number of alerts raised.
int Executer(QWidget* parent);
// The dialog and its follow-up alone, after a check already made (the one
// run through the idle time). Nothing when no alert is pending.
void Montrer(QWidget* parent);

}  // namespace alertes_periodiques
