#pragma once
// The in-place editors the payments grids share: the payment date's
// picker, the payment mode's and the currency's edit combos bound to their
// tables, and the mandate sequence's drop-down. A combo is null when it
// cannot be made (its table cannot be read); the grid then keeps its own
// editor.
#include <cstdint>

#include "framework/ketrine/DLayout.h"

class EControl;
class QWidget;

namespace editeurs_reglements {

// The date `champ` typed or picked in a calendar 200 pixels wide.
EControl* DateReglement(int id, QWidget* parent, const DFieldLayout& champ);
// The payment-mode code `champ` typed or chosen among the payment modes.
EControl* ModeReglement(int id, QWidget* parent, const DFieldLayout& champ);
// The currency code `champ` typed or chosen among the currencies.
EControl* Devise(int id, QWidget* parent, const DFieldLayout& champ);
// The sequence byte `champ` chosen among the four sequences, each item
// carrying its value; with `avecVide` an empty first item, value 0.
EControl* SequenceMandat(int id, QWidget* parent, const DFieldLayout& champ, bool avecVide);

}  // namespace editeurs_reglements
