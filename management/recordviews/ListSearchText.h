#pragma once
// The text typed in the search box of the list window of a record view's
// document (the record view being opened from it); empty without one.
#include "base/Chaine.h"

class CFichiersView;

Chaine ListSearchText(const CFichiersView& view);
