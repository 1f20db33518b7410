#pragma once
// CPopupSynchro: the popup of the desktop's corner saying that data of the
// other side wait in the exchange mailbox ("PopupSynchro"): the program's
// title, the text (a link to their import), the close button.
// User-interface thread.
#include <functional>

#include "base/Chaine.h"
#include "framework/embrel/EPopupControl.h"

class CPopupSynchro : public EPopupControl {
 public:
  enum { kLienImport = 11 };
  // `frontOffice`: the register program's text; `importer`: what the link
  // runs once the popup is closed.
  CPopupSynchro(const Chaine& title, bool frontOffice, std::function<void()> importer);

 protected:
  void OnItemClick(int id) override;

 private:
  std::function<void()> m_importer;
};
