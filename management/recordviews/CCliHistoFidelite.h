#pragma once
// CCliHistoFidelite: the loyalty history page of the customer record view,
// shown while the customer is a loyalty member: its till tickets that
// moved loyalty figures, the rewards it obtained and the changes of its
// carry-forwards, newest first, one list per tab (only the chosen one
// shown). Each list keeps its columns under its own key. The page writes
// nothing. User-interface thread.
#include <memory>

#include "ui/views/GResizablePage.h"

class CClientFiche;
class CClientListe;
class CHistFid;
class CHistReportCFClient;
class CTicketFidelite;
class QTabBar;

class CCliHistoFidelite : public GResizablePage {
 public:
  enum { IDD = 28037, IDC_ONGLETS = 26752, IDC_TICKETS = 27377, IDC_GAINS = 27207, IDC_REPORTS = 27378 };
  enum { ongletTickets = 0, ongletGains = 1, ongletReports = 2, kNbOnglets = 3 };

  CCliHistoFidelite(CClientFiche& fiche, QWidget* parent);
  ~CCliHistoFidelite() override;
  // The three lists read again on the customer shown.
  void SetRanges();

  QTabBar* GetOnglets() const { return m_onglets; }
  CClientListe* GetListe(int onglet) const { return m_listes[onglet].get(); }

 private:
  void MontrerOnglet();

  CClientFiche& m_fiche;
  QTabBar* m_onglets;
  std::unique_ptr<CTicketFidelite> m_tickets;
  std::unique_ptr<CHistFid> m_gains;
  std::unique_ptr<CHistReportCFClient> m_reports;
  std::unique_ptr<CClientListe> m_listes[kNbOnglets];
};
