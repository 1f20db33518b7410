#pragma once
// CPopupFacture: the popup of the desktop's corner saying that documents
// sent by another installation wait in the exchange mailbox
// ("PopupFacture", "Pièces en attente"): the program's title, the text (a
// link to their reception), the close button. User-interface thread.
#include <functional>

#include "base/Chaine.h"
#include "framework/embrel/EPopupControl.h"

class CPopupFacture : public EPopupControl {
 public:
  enum { kLienReception = 11 };
  // `reception`: what the link runs once the popup is closed (none: the
  // link only closes it).
  CPopupFacture(const Chaine& title, std::function<void()> reception);

 protected:
  void OnItemClick(int id) override;

 private:
  std::function<void()> m_reception;
};
