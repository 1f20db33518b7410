#pragma once
// IEcranVente: what the dialogs of a sale reach of the sales screen while
// it exists: its ticket and its host (message box, current salesperson),
// and its inactivity lock. The sales screen registers itself for as long
// as its window lives. User-interface thread.
#include "base/Chaine.h"

class CTicket;
class ITicketHost;

class IEcranVente {
 public:
  virtual ~IEcranVente() = default;

  virtual CTicket& GetTicket() = 0;
  virtual ITicketHost& GetHote() = 0;
  // Stops (false) or restarts (true) the inactivity-lock timer.
  virtual void RelancerTimerVerrou(bool relancer) = 0;
  // Starts the timer again after a dialog that had stopped it.
  virtual void ReprendreTimerVerrou(bool relancer, bool reinitialiser) = 0;

  // The sales screen of the process; null while none exists.
  static IEcranVente* Get();
  static void Set(IEcranVente* ecran);
};
