#pragma once
// CRechercheLigneTicketsView: the register's line search: the line search
// of the document lists on the register's tickets, the ticket of the line
// chosen opened in the sales screen. User-interface thread.
#include "register/till/CListeTicketsView.h"
#include "ui/browse/CRechercheLignesView.h"

class CRechercheLigneTicketsView : public CRechercheLignesView {
 public:
  enum { ID_RECHERCHE_LIGNES = 20392 };
  // `type`: the application's document type; 0 gives the tickets.
  CRechercheLigneTicketsView(CLigSearchPanel* panel, uint8_t type = 0, QWidget* parent = nullptr);

  // What opens the ticket in the sales screen; without it nothing opens.
  void SetServices(SListeTicketsServices services) { m_services = std::move(services); }

  // The ticket of the line, read and held while the sales screen opens,
  // then taken back into it.
  bool OuvrirPieceLigne(uint8_t type, const Chaine& prefixe, int32_t numero) override;
  std::vector<uint32_t> ColonnesParDefaut() const override;
  // The ticket of the first selected line; nothing without a selected row.
  bool OnCommand(int id) override;

 private:
  SListeTicketsServices m_services;
};

// The line search in a window of its own over `parent`, the search pane
// beside it, until the user closes it.
void OuvrirRechercheLignesTickets(SListeTicketsServices services, QWidget* parent);
