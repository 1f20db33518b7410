#pragma once
// ETralonMailEdit: the e-mail address field of the exchange dialogs. On
// leaving it (or Return) the addresses are checked, then its owner window
// hears of the text through the application's "ZKTQValidate" message
// (EAppMessages::validated): the control number, and the text or null when
// it is empty.
#include <QLineEdit>

#include "base/Chaine.h"

class ETralonMailEdit : public QLineEdit {
 public:
  ETralonMailEdit(int id, QWidget* parent);

  // Addresses the field completes from those typed before.
  bool CanAutoComplete() const { return true; }
  // True when `text` is empty or a list of addresses "name@domain"
  // separated by ';' or ','; then tells the owner, unless the call comes
  // from inside the owner's own handling of that message.
  bool Validate(const Chaine& text);
  // The address check alone.
  static bool IsValidAddressList(const Chaine& text);

 private:
  bool m_inValidate = false;
};
