#pragma once
// The register's ticket list without its window: the rule of each tab over
// the ticket headers, the deletion of tickets with its checks, the event
// each deletion leaves and the numbering set back, and the settling of a
// ticket whose balance is nil. CListeTicketsView shows it. User-interface
// thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "ui/browse/COpenPiece.h"

class CPrintTicketDlg;
class CRegisterSettings;
class QWidget;

namespace liste_tickets {

// The tabs, in their order.
enum Onglet { kValides = 0, kRegles = 1, kEnCompte = 2, kTransferes = 3, kEnAttente = 4, kNombreOnglets = 5 };
// The filter number of a tab (0 for the pending tickets, which have none).
int FiltreOnglet(int onglet);
// The caption's string id of a tab.
unsigned LibelleOnglet(int onglet);

// Texts.
enum : unsigned {
  IDS_TITRE = 5953, IDS_ONGLET_VALIDES = 64750, IDS_CETTE_CAISSE = 64755, IDS_CLOTURES = 64756,
  IDS_REGROUPE = 64757, IDS_COMPTABILISEE = 64758, IDS_CLOTUREE = 64759, IDS_POINTE = 64760, IDS_ORDRE = 64761,
  IDS_CONFIRMER = 64762, IDS_EVENEMENT = 64763, IDS_DROIT = 64764, IDS_LISTE_TICKETS = 64765,
  IDS_IMPRESSION_TICKET = 64766, IDS_AVOIR_UTILISE = 64777, IDS_DESCRIPTION = 64778, IDS_DETAILS = 64779,
};

}  // namespace liste_tickets

// What the tabs keep of the tickets (document type 24), with the two
// options of the search pane.
struct SFiltreTickets {
  // 1 every ticket, 2 on account, 3 settled, 4 grouped into an invoice;
  // any other number the tickets not grouped into one.
  int filtre = 1;
  // Only the tickets whose prefix is `caisse`.
  bool cetteCaisse = true;
  // 0 no condition, 1 only the tickets a Z closed, 2 only those it did not.
  int clotures = 0;
  Chaine caisse;
  // The register's default customer.
  Chaine clientDefaut;

  bool Passe(const uint8_t* r) const;
  // A ticket grouped into an invoice.
  static bool Regroupe(const uint8_t* r);
};

// The ticket table of the list: while the list gives it its rule, each
// ticket read is tested against it.
class COpenTicket : public COpenPiece {
 public:
  enum { kFiltreTickets = 24 };
  void SetFiltreTickets(const SFiltreTickets* filtre);
  bool IsInFilter() override;
};

class CListeTickets {
 public:
  // What a deletion did.
  struct SSuppression {
    // The positions of the tickets deleted, in the order of deletion.
    std::vector<long> supprimes;
    // A check refused a ticket and ended the deletion.
    bool refus = false;
    // The next number was set back to the lowest deleted one.
    bool numerotation = false;
  };

  // Deletes the tickets at `positions` (in selection order) from the last
  // one to the first, asking each time with the ticket's number and
  // amount; `enAttente`: the positions are those of held tickets, which
  // pass no check and leave the numbering. A stored ticket needs the
  // deletion right of invoices; it goes in one transaction with its event
  // (the register, its number and amount beside the user and the time),
  // its payments and the credit notes it issued, which none may have used.
  // Each ticket's caption titles its messages; `settings` (may be null)
  // holds the register's next ticket number.
  static SSuppression Supprimer(const std::vector<long>& positions, bool enAttente, CRegisterSettings* settings,
                                QWidget* parent);

  // The check of one ticket before its deletion: its refusal shown and
  // false when it may not go. The header is current in `pieces`.
  static bool PeutSupprimer(CPiece& pieces, const Chaine& caption, QWidget* parent);

  // The ticket record may be settled as nil: on account with nothing due.
  static bool PeutSolder(const uint8_t* r);
  // Clears the on-account flag of the ticket at `position` and saves it.
  static bool Solder(long position);

  // The last ticket number of `prefixe` in key order; 0 without one.
  static int32_t DernierNumero(const char* prefixe);

  // How the print runs its dialog and waits between tickets; empty: the
  // dialog modal, a 500 ms pause on a timer.
  struct SImpression {
    std::function<int(CPrintTicketDlg& dialogue)> executerDialogue;
    std::function<void()> pause;
  };
  // Prints the tickets at `positions` (held tickets with `attente`) as the
  // ticket print dialog chooses: on the ticket printer, each its own
  // ticket or all as one; else with a page model, gathered into one
  // document for the print and the PDF. The dialog's command, 0 when
  // cancelled; `imprimes` counts the tickets sent.
  static int Imprimer(const std::vector<long>& positions, bool attente, const CRegisterSettings* settings,
                      const SImpression& impression, QWidget* parent, int* imprimes = nullptr);

  // The register's default customer, as the register settings give it.
  static Chaine ClientDefaut(const CRegisterSettings* settings);
};
