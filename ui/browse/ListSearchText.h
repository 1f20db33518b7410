#pragma once
#include "base/Chaine.h"

class CFichiersView;

// The text typed in the search box of the list window of `view`'s
// document; empty when there is none.
Chaine ListSearchText(const CFichiersView& view);
