#pragma once
// What a record window's telephone buttons run: the menu that calls a
// number or sends it an SMS, at the button. The application installs the
// action (SetPhoneAction) when it starts; until then the buttons offer no
// menu. User-interface thread.
#include <cstdint>
#include <functional>

#include "base/Chaine.h"

class QWidget;

// One click on a telephone button: the number and whom it reaches.
struct SPhoneCall {
  Chaine number;
  Chaine partyName;    // the company
  Chaine contactName;  // the contact, when the number is a contact's
  int16_t countryId = 0;  // the country chosen in the window (0: the dossier's)
};

using PhoneAction = std::function<void(QWidget* button, const SPhoneCall& call)>;

void SetPhoneAction(PhoneAction action);
// Runs the installed action; false when none is installed.
bool RunPhoneAction(QWidget* button, const SPhoneCall& call);
